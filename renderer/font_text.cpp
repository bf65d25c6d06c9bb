// Text in Fonts: each glyph is cut once to the visible window by its box, and every run of lit
// pixels in a row of it is written as one span.
#include <cstdint>

#include "renderer/detail/font_tables.h"
#include "renderer/detail/saturate.h"
#include "renderer/detail/spans.h"
#include "renderer/low_level_renderer.h"

using renderer_detail::glyph_advance;
using renderer_detail::no_glyph;
using renderer_detail::pair_kerning;
using renderer_detail::Surface;

namespace {

unsigned leading_zeros(std::uint32_t word) {
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_clz(word));
#else
    unsigned count = 0;
    for (; !(word & 0x80000000u); word <<= 1) {
        ++count;
    }
    return count;
#endif
}

// `count` (1 to 24) pixels of a glyph row from column `column` on, as the top bits of a word.
std::uint32_t row_bits(const Font& font, const renderer_detail::GlyphRecord& glyph,
                       std::uint32_t row_bit, int row, int column, unsigned count) {
    if (font.cell_table != nullptr) {
        // The table holds columns, bit j for row j: gathered into a row.
        const std::uint8_t* const columns = (*font.cell_table)[glyph.offset];
        std::uint32_t bits = 0;
        for (int i = 0; i < 6; ++i) {
            bits |= ((columns[i] >> row) & 1u) << (31 - i);
        }
        return bits;
    }
    return renderer_detail::read_bits(font.bitmaps, row_bit + static_cast<std::uint32_t>(column),
                                      count)
           << (32 - count);
}

// A glyph in the run encoding: runs cover the box row after row, and a lit run that reaches the
// end of a row goes on at the start of the next one.
void draw_runs(const Surface& window, const Font& font, const renderer_detail::GlyphRecord& record,
               std::int64_t left, std::int64_t top, bool on) {
    const std::uint32_t width = static_cast<std::uint32_t>(record.width);
    const std::uint32_t total = width * static_cast<std::uint32_t>(record.height);
    const unsigned dark_bits = font.dark_bits;
    const unsigned lit_bits = font.lit_bits;
    std::uint32_t bit = record.offset;
    std::uint32_t position = 0;
    std::uint32_t column = 0;
    std::int64_t y = top;
    for (;;) {
        const std::uint32_t dark = renderer_detail::read_bits(font.bitmaps, bit, dark_bits);
        bit += dark_bits;
        position += dark;
        if (position >= total) {
            return;
        }
        column += dark;
        while (column >= width) {
            column -= width;
            ++y;
        }
        if (y > window.bottom) {
            return;
        }
        std::uint32_t lit = renderer_detail::read_bits(font.bitmaps, bit, lit_bits);
        bit += lit_bits;
        position += lit;
        while (lit > 0) {
            const std::uint32_t taken = lit < width - column ? lit : width - column;
            renderer_detail::fill_row(window, left + column, left + column + taken - 1, y, on);
            lit -= taken;
            column += taken;
            if (column == width) {
                column = 0;
                ++y;
            }
        }
        if (position >= total) {
            return;
        }
    }
}

void draw_glyph(const Surface& window, const Font& font, std::uint32_t glyph, std::int64_t pen,
                int baseline, bool on) {
    renderer_detail::GlyphRecord record;
    if (font.cell_table != nullptr) {
        record = {glyph, 6, 8, 0, 1 - font.ascent};
    } else {
        record = renderer_detail::glyph_record(font, glyph);
    }
    const std::int64_t left = pen + record.left;
    const std::int64_t top = std::int64_t{baseline} + record.top;
    // Rows and columns of the glyph that fall inside the window, if any.
    if (record.width == 0 || left > window.right || left + record.width <= window.left ||
        top > window.bottom || top + record.height <= window.top) {
        return;
    }
    if (font.encoding == GlyphEncoding::runs) {
        draw_runs(window, font, record, left, top, on);
        return;
    }
    const int first_row = top < window.top ? static_cast<int>(window.top - top) : 0;
    const int last_row = top + record.height - 1 > window.bottom
                             ? static_cast<int>(window.bottom - top)
                             : record.height - 1;
    const std::uint32_t width = static_cast<std::uint32_t>(record.width);
    std::uint32_t row_bit = record.offset + static_cast<std::uint32_t>(first_row) * width;
    for (int row = first_row; row <= last_row; ++row, row_bit += width) {
        const std::int64_t y = top + row;
        // A run may go on from one piece of the row into the next; it is written once it ends.
        int run_start = -1;
        for (int column = 0; column < record.width;) {
            const unsigned count = width - static_cast<unsigned>(column) < 24
                                       ? width - static_cast<unsigned>(column)
                                       : 24u;
            std::uint32_t bits = row_bits(font, record, row_bit, row, column, count);
            const int piece_end = column + static_cast<int>(count);
            while (column < piece_end) {
                if (run_start < 0) {
                    if (bits == 0) {
                        column = piece_end;
                        break;
                    }
                    const unsigned dark = leading_zeros(bits);
                    bits <<= dark;
                    column += static_cast<int>(dark);
                    run_start = column;
                } else {
                    // The bits past the piece are clear, so the run stops at its end at most.
                    const unsigned lit = leading_zeros(~bits);
                    bits <<= lit;
                    column += static_cast<int>(lit);
                    if (column < piece_end) {
                        renderer_detail::fill_row(window, left + run_start, left + column - 1, y,
                                                  on);
                        run_start = -1;
                    }
                }
            }
        }
        if (run_start >= 0) {
            renderer_detail::fill_row(window, left + run_start, left + record.width - 1, y, on);
        }
    }
}

}  // namespace

int LowLevelRenderer::draw_text_until(int x, int y, const char* utf8, const char* end,
                                      const Font& font, bool on) {
    const Surface window = surface();
    std::int64_t pen = x;
    std::uint32_t previous = no_glyph;
    while (utf8 != end && *utf8 != '\0') {
        const std::uint32_t glyph = font_glyph_index(font, decode_utf8(utf8, end));
        pen += pair_kerning(font, previous, glyph);
        if (!window.empty()) {
            draw_glyph(window, font, glyph, pen, y, on);
        }
        pen += glyph_advance(font, glyph);
        previous = glyph;
    }
    return renderer_detail::saturate(pen);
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
