// A bitmap font as a reader finds it, before it is placed in the renderer's 6 x 8 cell or
// written as a Font: every glyph with a box of its own and that box's offset from the glyph
// origin, in the coordinates of BDF (x to the right, y up, the baseline between y = -1 and
// y = 0), and its code as a Unicode code point.
#ifndef TOOLS_FONT_FILES_BITMAP_FONT_H
#define TOOLS_FONT_FILES_BITMAP_FONT_H

#include <cstddef>
#include <string>
#include <vector>

namespace font_files {

// The characters a FontTable (the 6 x 8 cell format) holds.
constexpr int first_code = 32;
constexpr int last_code = 127;
// The largest Unicode code point.
constexpr int last_code_point = 0x10ffff;

struct BitmapGlyph {
    int code = 0;  // a Unicode code point
    int width = 0;
    int height = 0;
    int x_offset = 0;          // of the box's left column from the origin
    int y_offset = 0;          // of the box's bottom row from the baseline (negative below it)
    int advance = 0;           // pen movement after the glyph (DWIDTH's x), in pixels
    std::vector<bool> pixels;  // width * height, row by row from the top; true is lit

    bool lit(int column, int row) const { return pixels[std::size_t(row * width + column)]; }
};

// A kerning adjustment between two code points, in whole pixels, added to the advance of left
// when right follows it.
struct KerningPair {
    int left = 0;
    int right = 0;
    int adjust = 0;
};

struct BitmapFont {
    // The font's bounding box (FONTBOUNDINGBOX in BDF), which places every glyph.
    int box_width = 0;
    int box_height = 0;
    int box_x_offset = 0;
    int box_y_offset = 0;
    std::vector<BitmapGlyph> glyphs;  // at most one for each code point, in file order
    int ignored_glyphs = 0;           // glyphs without a code point, left out
    std::string copyright;            // the source's COPYRIGHT property, if it has one
    std::string encoding;             // CHARSET_REGISTRY-CHARSET_ENCODING as the file names it
    int ascent = 0;                   // rows above the baseline (FONT_ASCENT), the baseline row out
    int descent = 0;                  // rows below the baseline (FONT_DESCENT)
    std::vector<KerningPair> kerning;  // sorted by (left, right), at most one each
};

// The smallest box holding every glyph's own box, in BitmapFont's box terms; glyphs without
// pixels do not count, and a font of none has an empty box at the origin.
struct GlyphsBox {
    int x_offset = 0;
    int y_offset = 0;
    int width = 0;
    int height = 0;
};
GlyphsBox box_of_glyphs(const std::vector<BitmapGlyph>& glyphs);

// Sets the font's box to box_of_glyphs of its glyphs.
void set_font_box(BitmapFont& font);

// "'A' (65)", "space (32)", "DEL (127)": how messages name a character.
std::string glyph_label(int code);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_BITMAP_FONT_H
