// Glyph lookup, UTF-8 decoding, measuring and the lines of text boxes.
#include "renderer/font.h"

#include "renderer/detail/font_tables.h"
#include "renderer/detail/saturate.h"

using renderer_detail::glyph_advance;
using renderer_detail::no_glyph;
using renderer_detail::pair_kerning;

namespace {

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

}  // namespace

// The lead byte gives the length; the least value a sequence of that length may carry (shorter
// forms are overlong) is 2^(5 * length - 4), below which a two-byte lead of C2 or more never
// falls. A malformed sequence moves text by its first byte only.
std::uint32_t decode_utf8(const char*& text, const char* end) {
    const char* const first = text++;
    const unsigned lead = static_cast<unsigned char>(*first);
    if (lead < 0x80u) {
        return lead;
    }
    if (lead - 0xC2u > 0xF4u - 0xC2u) {
        return invalid_code_point;
    }
    const unsigned length = 2u + (lead >= 0xE0u) + (lead >= 0xF0u);
    std::uint32_t code = lead & (0x7Fu >> length);
    // A continuation byte is never the NUL, so the test stops at the end of the string too.
    for (const char* byte = text; byte != first + length; ++byte) {
        if (byte == end || !is_continuation(*byte)) {
            return invalid_code_point;
        }
        code = code << 6 | (static_cast<unsigned char>(*byte) & 0x3Fu);
    }
    // 0x1B << 11 .. (0x1C << 11) - 1 are the surrogates D800 to DFFF.
    if (code < (std::uint32_t{1} << (5 * length - 4)) || code > 0x10FFFFu || code >> 11 == 0x1Bu) {
        return invalid_code_point;
    }
    text = first + length;
    return code;
}

std::uint32_t font_glyph_index(const Font& font, std::uint32_t code_point) {
    return renderer_detail::range_glyph(font, code_point);
}

GlyphBox font_glyph_box(const Font& font, std::uint32_t glyph) {
    const renderer_detail::GlyphRecord record = renderer_detail::glyph_record(font, glyph);
    return GlyphBox{record.left(), record.top(), record.width(), record.height(),
                    glyph_advance(font, glyph)};
}

int font_kerning(const Font& font, std::uint32_t left, std::uint32_t right) {
    const FontKerningPair* pair = font.kerning;
    std::uint32_t count = font.kerning_count;
    const std::uint32_t key = left << 16 | right;
    while (count > 0) {
        const std::uint32_t half = count / 2;
        const std::uint32_t probe = std::uint32_t{pair[half].left} << 16 | pair[half].right;
        if (probe == key) {
            return pair[half].adjust;
        }
        if (probe < key) {
            pair += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return 0;
}

int text_width(const Font& font, const char* utf8) {
    return renderer_detail::walk_text(font, utf8, nullptr, 0, nullptr);
}

int text_width(const Font& font, const char* utf8, std::size_t length) {
    return renderer_detail::walk_text(font, utf8, utf8 + length, 0, nullptr);
}

TextLine text_box_line(const Font& font, const char* utf8, int width) {
    const char* text = utf8;
    std::int64_t line_width = 0;
    std::uint32_t previous = no_glyph;
    // The last place the line may be cut: the first of a run of spaces after some text.
    const char* cut = nullptr;
    std::int64_t width_at_cut = 0;
    while (*text != '\0' && *text != '\n') {
        const char* const here = text;
        const std::uint32_t code = decode_utf8(text);
        const std::uint32_t glyph = font_glyph_index(font, code);
        const std::int64_t grown =
            line_width + glyph_advance(font, glyph) + pair_kerning(font, previous, glyph);
        if (code == ' ') {
            if (here != utf8 && here[-1] != ' ') {
                cut = here;
                width_at_cut = line_width;
            }
        } else if (grown > width && here != utf8) {
            if (cut != nullptr) {
                const char* next = cut;
                while (*next == ' ') {
                    ++next;
                }
                return TextLine{utf8, cut, next, renderer_detail::saturate(width_at_cut)};
            }
            return TextLine{utf8, here, here, renderer_detail::saturate(line_width)};
        }
        line_width = grown;
        previous = glyph;
    }
    return TextLine{utf8, text, *text == '\n' ? text + 1 : text,
                    renderer_detail::saturate(line_width)};
}

TextBoxFit fit_text_box(const Font& font, const char* utf8, int width, int height) {
    TextBoxFit fit{0, 0, *utf8 == '\0'};
    const char* text = utf8;
    std::int64_t bottom = std::int64_t{font.ascent} + font.descent;
    while (*text != '\0' && bottom <= height) {
        text = text_box_line(font, text, width).next;
        ++fit.lines;
        bottom += font.line_height;
    }
    fit.bytes = static_cast<std::size_t>(text - utf8);
    fit.complete = *text == '\0';
    return fit;
}
