/*
 * Converts a renderer Font back into a BitmapFont by drawing its glyphs and reading the pixels, so
 * the result shows what draw_text produces. decoded_font walks the font's ranges, has drawn_glyph
 * render each code point, then translates kerning from glyph indices to code points and sets the
 * font box from the finished glyphs.
 */
#include "tools/font_files/font_decoding.h"

#include <algorithm>
#include <vector>

#include "renderer/low_level_renderer.h"
#include "tools/utf8_encoding.h"

namespace font_files {

namespace {

// The glyph as draw_text draws it, read back pixel by pixel from a buffer of its box.
BitmapGlyph drawn_glyph(const Font& font, std::uint32_t code, const GlyphBox& box) {
    BitmapGlyph glyph;
    glyph.code = int(code);
    glyph.width = box.width;
    glyph.height = box.height;
    glyph.x_offset = box.left;
    // Flips the axis from y down to y up: the bottom row is top + height - 1, negated. A top of -6
    // and a height of 8 give 6 - 8 + 1 = -1, one row below the baseline.
    glyph.y_offset = -box.top - box.height + 1;
    glyph.advance = box.advance;
    glyph.pixels.assign(std::size_t(box.width) * std::size_t(box.height), false);
    if (box.width == 0 || box.height == 0) {
        return glyph;
    }
    // One bit per pixel, rounded up to whole bytes: 5 x 7 takes (35 + 7) / 8 = 5. The renderer
    // draws into this memory, so it must outlive it.
    std::vector<std::uint8_t> bits((std::size_t(box.width) * std::size_t(box.height) + 7) / 8, 0);
    LowLevelRenderer renderer(bits.data(), box.width, box.height);
    // Shifts the origin so that the box's top left corner lands on pixel (0, 0).
    renderer.draw_text(-box.left, -box.top, utf8_encoded(code).c_str(), font);
    for (int row = 0; row < box.height; ++row) {
        for (int column = 0; column < box.width; ++column) {
            glyph.pixels[std::size_t(row * box.width + column)] = renderer.get_pixel(column, row);
        }
    }
    return glyph;
}

}  // namespace

BitmapFont decoded_font(const Font& font) {
    BitmapFont result;
    result.ascent = font.ascent;
    result.descent = font.descent;
    result.encoding = "ISO10646-1";
    std::uint32_t glyph_count = 0;
    for (std::uint32_t r = 0; r < font.range_count; ++r) {
        glyph_count =
            std::max<std::uint32_t>(glyph_count, font.ranges[r].glyph + font.ranges[r].count);
    }
    // Filled for all ranges before the kerning loop, whose pairs name glyph indices.
    std::vector<std::uint32_t> code_of_glyph(glyph_count, 0);
    for (std::uint32_t r = 0; r < font.range_count; ++r) {
        const FontRange& range = font.ranges[r];
        for (std::uint32_t i = 0; i < range.count; ++i) {
            const std::uint32_t glyph = range.glyph + i;
            code_of_glyph[glyph] = range.first + i;
            result.glyphs.push_back(
                drawn_glyph(font, range.first + i, font_glyph_box(font, glyph)));
        }
    }
    for (std::uint32_t k = 0; k < font.kerning_count; ++k) {
        const FontKerningPair& pair = font.kerning[k];
        result.kerning.push_back(
            {int(code_of_glyph[pair.left]), int(code_of_glyph[pair.right]), pair.adjust});
    }
    // Sorted again by code point, since the order of glyph indices need not follow that of the
    // codes.
    std::sort(result.kerning.begin(), result.kerning.end(),
              [](const KerningPair& a, const KerningPair& b) {
                  return a.left != b.left ? a.left < b.left : a.right < b.right;
              });
    set_font_box(result);
    return result;
}

}  // namespace font_files
