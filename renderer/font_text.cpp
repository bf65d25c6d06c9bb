// Text in Fonts: the walk over the text moves the pen and hands each glyph to its font's
// painter, which cuts the glyph to the visible window and writes its rows as words of pixels
// through the spans' put_row_bits (rows) or fill_row_bits (runs).
#include <climits>
#include <cstdint>

#include "renderer/detail/font_tables.h"
#include "renderer/detail/saturate.h"
#include "renderer/detail/spans.h"
#include "renderer/low_level_renderer.h"

using renderer_detail::GlyphRecord;
using renderer_detail::no_glyph;
using renderer_detail::pair_kerning;
using renderer_detail::Surface;
using renderer_detail::TextTarget;

namespace {

// Lit runs, gathered into words of 32 columns that are written once a run moves past them.
class RunWriter {
  public:
    RunWriter(const Surface& window, int left, int y, int width, bool on)
        : window_(window), left_(left), width_(width), on_(on), y_(y) {}

    void skip(std::uint32_t count) {
        column_ += static_cast<int>(count);
        if (column_ >= width_) {
            y_ += column_ / width_;
            column_ %= width_;
        }
    }

    void light(std::uint32_t count) {
        while (count > 0) {
            const int block = column_ & ~31;
            if (block != word_block_ || y_ != word_y_) {
                flush();
                word_block_ = block;
                word_y_ = y_;
            }
            const int block_end = block + 32 < width_ ? block + 32 : width_;
            const int room = block_end - column_;
            const int taken = static_cast<int>(count) < room ? static_cast<int>(count) : room;
            word_ |= (~std::uint32_t{0} << (32 - taken)) >> (column_ - block);
            column_ += taken;
            count -= static_cast<std::uint32_t>(taken);
            if (column_ == width_) {
                column_ = 0;
                ++y_;
            }
        }
    }

    bool below_window() const { return y_ > window_.bottom; }

    void flush() {
        if (word_ != 0) {
            const int remaining = width_ - word_block_;
            renderer_detail::fill_row_bits(window_, left_ + word_block_, word_y_, word_,
                                           static_cast<unsigned>(remaining < 32 ? remaining : 32),
                                           on_);
            word_ = 0;
        }
    }

  private:
    const Surface& window_;
    int left_;
    int width_;
    bool on_;
    int y_;
    int column_ = 0;
    std::uint32_t word_ = 0;
    int word_block_ = 0;
    int word_y_ = 0;
};

}  // namespace

void renderer_detail::paint_runs(const TextTarget& target, const Font& font, std::uint32_t glyph,
                                 int pen) {
    const Surface& window = target.window;
    const GlyphRecord record = glyph_record(font, glyph);
    const int left = pen + record.left();
    const int top = target.baseline + record.top();
    if (record.width() == 0 || left > window.right || left + record.width() <= window.left ||
        top > window.bottom || top + record.height() <= window.top) {
        return;
    }
    const std::uint32_t total =
        static_cast<std::uint32_t>(record.width()) * static_cast<std::uint32_t>(record.height());
    const unsigned dark_bits = font.dark_bits;
    const unsigned lit_bits = font.lit_bits;
    std::uint32_t bit = record.offset();
    std::uint32_t position = 0;
    RunWriter writer(window, left, top, record.width(), target.on);
    for (;;) {
        const std::uint32_t dark = renderer_detail::read_bits(font.bitmaps, bit, dark_bits);
        bit += dark_bits;
        position += dark;
        if (position >= total) {
            break;
        }
        writer.skip(dark);
        if (writer.below_window()) {
            break;
        }
        const std::uint32_t lit = renderer_detail::read_bits(font.bitmaps, bit, lit_bits);
        bit += lit_bits;
        position += lit;
        writer.light(lit);
        if (position >= total) {
            break;
        }
    }
    writer.flush();
}

// Each row goes to the buffer in pieces of up to 24 columns. A glyph wholly inside the window
// (or cut only by its bottom), as nearly every one is, has its rows written with no cutting, one
// buffer row apart, by put_row_bits. Otherwise rows outside the window are skipped here and each
// piece of the others is cut to the window's columns by fill_row_bits_in_columns, which in a
// panel's own layout (routines set) hands it to the panel's routine.
void renderer_detail::paint_rows(const TextTarget& text, const Font& font, std::uint32_t glyph,
                                 int pen) {
    const Surface& window = text.window;
    const GlyphRecord record = glyph_record(font, glyph);
    const int width = record.width();
    const int left = pen + record.left();
    const int right = left + width - 1;
    const int top = text.baseline + record.top();
    const int bottom = top + record.height() - 1;
    // Rows below the window are never reached, so a glyph wholly below it draws nothing too.
    if (width == 0 || left > window.right || right < window.left || bottom < window.top) {
        return;
    }
    const bool cut = left < window.left || right > window.right || top < window.top ||
                     window.routines != nullptr;
    const int last = bottom < window.bottom ? bottom : window.bottom;
    // One bit a row after the first for repeated rows, none for rows.
    static_assert(static_cast<int>(GlyphEncoding::rows) == 0 &&
                      static_cast<int>(GlyphEncoding::repeated_rows) == 1,
                  "the encoding of a rows font is its number of mark bits");
    const unsigned marks = static_cast<unsigned>(font.encoding);
    const std::uint8_t* const bitmaps = font.bitmaps;
    std::uint32_t bit = record.offset();
    std::uint32_t row_start = bit;  // where the pixels of the row being drawn begin
    // Column left's bit in row y of the buffer. It wraps around while y or left is negative,
    // and is exact again where a row and a column are in the window.
    std::size_t target = static_cast<std::size_t>(top) * static_cast<std::size_t>(window.width) +
                         static_cast<std::size_t>(left);
    const unsigned head_count = width < 24 ? static_cast<unsigned>(width) : 24;
    std::uint32_t head = 0;  // the first 24 columns of the row being drawn, left-aligned
    unsigned mark = 0;       // the bits of a repeated row's mark: none on the first row
    for (int y = top; y <= last; ++y, target += static_cast<std::size_t>(window.width)) {
        // A repeated row's mark is read with the columns that follow it; a row without one
        // reads as not repeated.
        const std::uint32_t read = read_bits(bitmaps, bit, head_count + mark);
        bit += mark;
        if ((read >> head_count) == 0) {
            row_start = bit;
            bit += static_cast<unsigned>(width);
            head = read << (32 - head_count);
        }
        mark = marks;
        // The first 24 columns are the word read above; wider rows read the rest.
        std::uint32_t bits = head;
        unsigned count = head_count;
        for (int column = 0;;) {
            if (bits != 0 && !cut) {
                put_row_bits(window.bytes, target + static_cast<unsigned>(column), bits, count,
                             text.on);
            } else if (bits != 0 && y >= window.top) {
                fill_row_bits_in_columns(window, target - static_cast<std::size_t>(left),
                                         left + column, y, bits, count, text.on);
            }
            column += 24;
            if (column >= width) {
                break;
            }
            count = static_cast<unsigned>(width - column < 24 ? width - column : 24);
            bits = read_bits(bitmaps, row_start + static_cast<unsigned>(column), count)
                   << (32 - count);
        }
    }
}

// Text is mostly ASCII: its bytes skip the decoder's call, and whether the font has kerning
// is decided once for the whole text.
int renderer_detail::walk_text(const Font& font, const char* text, const char* end, int x,
                               const TextTarget* target) {
    std::int64_t pen = x;
    const bool kerned = font.kerning_count != 0;
    std::uint32_t previous = no_glyph;
    while (text != end && *text != '\0') {
        const unsigned byte = static_cast<unsigned char>(*text);
        std::uint32_t code = byte;
        if (byte < 0x80u) {
            ++text;
        } else {
            // Through a copy, so that text itself can stay in a register.
            const char* next = text;
            code = decode_utf8(next, end);
            text = next;
        }
        const std::uint32_t glyph = renderer_detail::range_glyph(font, code);
        if (kerned && previous != no_glyph) {
            pen += font_kerning(font, previous, glyph);
        }
        previous = glyph;
        if (target != nullptr && pen > -far_pen && pen < far_pen) {
            font.painter(*target, font, glyph, static_cast<int>(pen));
        }
        pen += font.advances[glyph];
    }
    // saturate(pen), in fewer steps: pen is its low word unless it left the int range.
    const int low = static_cast<int>(static_cast<std::uint32_t>(pen));
    return low == pen ? low : pen < 0 ? INT_MIN : INT_MAX;
}

int LowLevelRenderer::draw_text_until(int x, int y, const char* utf8, const char* end,
                                      const Font& font, bool on) {
    const renderer_detail::TextTarget target{surface(), y, on};
    // An empty window is left to the painters, which cut every glyph to nothing there.
    const bool visible = y > -renderer_detail::far_pen && y < renderer_detail::far_pen;
    return renderer_detail::walk_text(font, utf8, end, x, visible ? &target : nullptr);
}

int LowLevelRenderer::draw_text(int x, int y, const char* utf8, const Font& font, bool on) {
    return draw_text_until(x, y, utf8, nullptr, font, on);
}

int LowLevelRenderer::draw_text(int x, int y, const char* utf8, std::size_t length,
                                const Font& font, bool on) {
    return draw_text_until(x, y, utf8, utf8 + length, font, on);
}

TextBoxFit LowLevelRenderer::draw_text_box(int x, int y, int width, int height, const char* utf8,
                                           const Font& font, TextAlign align, bool on) {
    const TextBoxFit fit = fit_text_box(font, utf8, width, height);
    const char* text = utf8;
    std::int64_t baseline = std::int64_t{y} + font.ascent - 1;
    for (int i = 0; i < fit.lines; ++i) {
        const TextLine line = text_box_line(font, text, width);
        std::int64_t line_x = x;
        if (align == TextAlign::centre) {
            line_x += (std::int64_t{width} - line.width) / 2;
        } else if (align == TextAlign::right) {
            line_x += std::int64_t{width} - line.width;
        }
        draw_text_until(renderer_detail::saturate(line_x), renderer_detail::saturate(baseline),
                        line.begin, line.end, font, on);
        text = line.next;
        baseline += font.line_height;
    }
    return fit;
}
