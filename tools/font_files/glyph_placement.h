// Placing a read font's glyphs in the renderer's 6 x 8 cell, by the font's baseline and box.
//
// The baseline row is the cell row that holds the lowest row of a capital (BDF's y = 0); the
// left column is the cell column of the left edge of the font's box. By default the baseline
// is row 6 and the left column 0, where most built-in fonts end their capitals, with one row
// left below for descenders; a font box of at most 8 rows is moved up or down just enough to
// fit whole.
#ifndef TOOLS_FONT_FILES_GLYPH_PLACEMENT_H
#define TOOLS_FONT_FILES_GLYPH_PLACEMENT_H

#include <optional>
#include <string>
#include <vector>

#include "renderer/fonts.h"
#include "tools/font_files/bitmap_font.h"

namespace font_files {

struct PlacementOptions {
    std::optional<int> baseline_row;  // 0 to 7
    std::optional<int> left_column;   // 0 to 5
    bool crop = false;                // cut glyphs to the cell instead of refusing them
};

struct CroppedGlyph {
    int code = 0;
    int lost_pixels = 0;  // lit pixels that fell outside the cell
};

struct PlacementReport {
    int baseline_row = 0;
    int left_column = 0;
    std::vector<int> missing_codes;     // characters 32 to 127 the font has no glyph for
    int ignored_glyphs = 0;             // glyphs for other characters
    std::vector<CroppedGlyph> cropped;  // with crop: glyphs whose box was cut, in code order
};

// Fills table from font. Without crop, a glyph whose box does not lie inside the cell is an
// error naming it, its size and where it lands; false then, with that one line in error.
bool place_glyphs(const BitmapFont& font, const PlacementOptions& options, FontTable& table,
                  PlacementReport& report, std::string& error);

// Whether every glyph of the font, whatever its code, lies inside the cell where place_glyphs
// would put it.
bool fits_cell(const BitmapFont& font, const PlacementOptions& options);

// The warnings a placement leaves, one line each: the missing characters, the ignored glyphs
// and what was cropped. Empty when there is nothing to say.
std::vector<std::string> placement_warnings(const PlacementReport& report);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_GLYPH_PLACEMENT_H
