// Everything on the picture that is text is drawn by the renderer, each bundled font by
// draw_text.
#include "tools/bundled_font_sheet.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "renderer/font.h"
#include "renderer/low_level_renderer.h"
#include "tools/bundled_fonts/bundled_fonts.h"
#include "tools/utf8_encoding.h"

namespace {

// One section of the sheet: name is drawn as its heading, source as the small line under it. font
// points to a table that lives elsewhere and is not owned here.
struct BundledFont {
    const char* name;
    const char* source;
    const Font* font;
};

// The order here is the order of the sections from top to bottom. The measuring pass and the
// drawing pass both walk this table, so a font added here gets its room and its picture together.
const BundledFont bundled[] = {
    {"font_sans_14", "DejaVu Sans at 14 px (fonts-dejavu-core), licence LICENSE.dejavu",
     &font_sans_14},
    {"font_bold_24", "Terminus Bold 24 (xfonts-terminus), licence LICENSE.terminus", &font_bold_24},
    {"font_sans_bold_56", "DejaVu Sans Bold at 56 px (fonts-dejavu-core), licence LICENSE.dejavu",
     &font_sans_bold_56},
};

// UTF-8 bytes written as hex escapes. The literal is cut in two places because a hex escape takes
// in all the hex digits that follow: without the cuts, the e after \x9f and the C after \xb0 would
// become part of the escape.
constexpr const char* sample =
    "Gr\xc3\xbc\xc3\x9f"
    "e! 21.5 \xc2\xb0"
    "C  \xe2\x82\xac 3,99  Caf\xc3\xa9";

constexpr int margin = 16;
constexpr int gap = 24;
constexpr int padding = 6;
// Colours are red, green, blue, alpha from the highest byte to the lowest, so the ff at the end is
// full opacity.
constexpr std::uint32_t sheet_colour = 0x262b33ffu;
constexpr std::uint32_t cell_colour = 0x000000ffu;
constexpr std::uint32_t glyph_colour = 0xffffffffu;
constexpr std::uint32_t label_colour = 0xffd24affu;
constexpr std::uint32_t header_colour = 0x8c9cb0ffu;

// Glyph after glyph from x, wrapped within width; returns the height the rows take. Draws only
// when renderer is given.
int lay_out_glyphs(LowLevelRenderer* renderer, const Font& font,
                   const std::vector<std::uint32_t>& codes, int x, int y, int width) {
    int pen = x;
    // y is the top edge of the first row, while draw_text is given a baseline; the ascent is the
    // distance between them.
    int baseline = y + font.ascent;
    for (const std::uint32_t code : codes) {
        const std::string text = utf8_encoded(code);
        const int advance = text_width(font, text.c_str()) + 2;
        // The advance holds the glyph and two columns of space. The test comes before drawing, so
        // a glyph that would cross the right edge starts the next row instead of being cut.
        if (pen + advance > x + width) {
            pen = x;
            baseline += font.line_height;
        }
        // Measuring and drawing run through this one loop, so the measured height and the drawn
        // rows break at the same glyphs.
        if (renderer != nullptr) {
            renderer->draw_text(pen, baseline, text.c_str(), font);
        }
        pen += advance;
    }
    // From the top of the first row to the bottom of the last. With ascent 11, descent 3, line
    // height 16 and two rows this is 11 + 16 + 3 = 30. y cancels out, so a height measured at y 0
    // holds at another y.
    return baseline + font.descent - y;
}

// 95 codes from 32 to 126, 96 from 160 to 255 and the euro sign, 192 in total. The control codes
// 127 to 159 between the ranges are left out.
std::vector<std::uint32_t> sheet_codes() {
    std::vector<std::uint32_t> codes;
    for (std::uint32_t code = 32; code < 127; ++code) {
        codes.push_back(code);
    }
    for (std::uint32_t code = 160; code < 256; ++code) {
        codes.push_back(code);
    }
    codes.push_back(0x20ac);
    return codes;
}

// A one-bit drawing surface with its own memory, eight pixels to a byte rounded up: 5 x 3 pixels
// are 15 bits and take 2 bytes. bits has to stay declared before renderer, because members are
// built in order of declaration and the renderer is given bits.data().
struct Layer {
    std::vector<std::uint8_t> bits;
    LowLevelRenderer renderer;
    Layer(int width, int height)
        : bits((std::size_t(width) * std::size_t(height) + 7) / 8, 0),
          renderer(bits.data(), width, height) {}
};

// The height of one font's section, or draws it.
int section(const BundledFont& font, int left, int top, int width, emulator::RgbaImage* image,
            Layer* glyphs, Layer* labels, Layer* headers) {
    int y = top;
    // labels and headers are given together or are both null, since headers is used on the
    // strength of this test; image and glyphs pair up in the same way below.
    if (labels != nullptr) {
        labels->renderer.set_font(&font_BMplain);
        labels->renderer.draw_string_scaled(left, y, font.name, 2, 0);
        headers->renderer.draw_text(left, y + 28, font.source, font_5x5_text);
    }
    // The room for the two heading lines is added in the measuring pass too, or the picture would
    // come out too short for what is drawn.
    y += 34;
    const int inner = width - 2 * padding;
    const int glyph_height =
        lay_out_glyphs(nullptr, *font.font, sheet_codes(), left + padding, 0, inner);
    const int sample_height = font.font->ascent + font.font->descent;
    // Padding above the glyphs, between glyphs and sample, and below the sample, with 4 more rows
    // before the sample. Glyph rows of 100 and a sample of 17 give 100 + 17 + 18 + 4 = 139.
    const int box_height = glyph_height + sample_height + 3 * padding + 4;
    if (image != nullptr) {
        for (int row = y; row < y + box_height; ++row) {
            for (int column = left; column < left + width; ++column) {
                image->set(column, row, cell_colour);
            }
        }
        // The cell ground goes into the image at once, while the glyphs go to a one-bit layer that
        // is coloured later.
        lay_out_glyphs(&glyphs->renderer, *font.font, sheet_codes(), left + padding, y + padding,
                       inner);
        glyphs->renderer.draw_text(left + padding,
                                   y + 2 * padding + glyph_height + 4 + font.font->ascent, sample,
                                   *font.font);
    }
    return y + box_height - top;
}

}  // namespace

// Works in two passes over the same fonts: section with null targets adds up the height, then the
// image and layers are made at that size and section draws into them.
emulator::RgbaImage with_bundled_fonts(const emulator::RgbaImage& above) {
    const int width = above.width;
    const int inner = width - 2 * margin;
    int height = above.height;
    for (const BundledFont& font : bundled) {
        height += section(font, margin, 0, inner, nullptr, nullptr, nullptr, nullptr) + gap;
    }
    // The gap counted after the last section is taken back and a bottom margin put in its place.
    height += margin - gap;
    emulator::RgbaImage image(width, height, sheet_colour);
    // The same width and four bytes a pixel: the picture above is the first rows, as they are.
    std::copy(above.pixels.begin(), above.pixels.end(), image.pixels.begin());
    // The renderer draws single bits without colour, so there is one layer for each text colour.
    // They are as large as the whole image, which lets the same coordinates serve for all of them.
    Layer glyphs(width, height);
    Layer labels(width, height);
    Layer headers(width, height);
    int top = above.height;
    for (const BundledFont& font : bundled) {
        top += section(font, margin, top, inner, &image, &glyphs, &labels, &headers) + gap;
    }
    // Starts below the given picture, which stays as it was copied. Where layers overlap, glyphs
    // win over labels and labels over headers; a pixel set in none keeps its ground.
    for (int y = above.height; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (glyphs.renderer.get_pixel(x, y)) {
                image.set(x, y, glyph_colour);
            } else if (labels.renderer.get_pixel(x, y)) {
                image.set(x, y, label_colour);
            } else if (headers.renderer.get_pixel(x, y)) {
                image.set(x, y, header_colour);
            }
        }
    }
    return image;
}
