// Fonts are written as pictures, not hex: a sheet of twelve bands, each band eight text rows
// that show eight glyphs side by side, six characters a glyph ('#' lit, '.' dark) and one space
// between glyphs. The column bytes are computed from the picture at compile time, so a table
// is still constant data, and a row of the wrong length or an unknown character fails the build.
#ifndef RENDERER_GLYPH_SHEET_H
#define RENDERER_GLYPH_SHEET_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "renderer/fonts.h"

namespace glyph_sheet {

constexpr int glyph_columns = 6;
constexpr int glyph_rows = 8;
constexpr int glyphs_per_band = 8;
constexpr int band_count = 12;
constexpr int sheet_rows = band_count * glyph_rows;  // 96
constexpr std::size_t row_length = glyphs_per_band * glyph_columns + (glyphs_per_band - 1);

using Sheet = std::string_view[sheet_rows];

constexpr bool is_well_formed(const Sheet& sheet) {
    for (const std::string_view row : sheet) {
        if (row.size() != row_length) {
            return false;
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            const bool separator = i % (glyph_columns + 1) == glyph_columns;
            if (separator ? row[i] != ' ' : (row[i] != '#' && row[i] != '.')) {
                return false;
            }
        }
    }
    return true;
}

// Byte `column` of glyph `glyph` (0 for the space, 95 for the code 127): bit j is row j.
constexpr std::uint8_t column_byte(const Sheet& sheet, int glyph, int column) {
    const int band = glyph / glyphs_per_band;
    const int slot = glyph % glyphs_per_band;
    unsigned byte = 0;
    for (int row = 0; row < glyph_rows; ++row) {
        if (sheet[band * glyph_rows + row][slot * (glyph_columns + 1) + column] == '#') {
            byte |= 1u << row;
        }
    }
    return static_cast<std::uint8_t>(byte);
}

}  // namespace glyph_sheet

#define GLYPH_SHEET_GLYPH(sheet, g)                                                       \
    {                                                                                     \
        glyph_sheet::column_byte(sheet, g, 0), glyph_sheet::column_byte(sheet, g, 1),     \
            glyph_sheet::column_byte(sheet, g, 2), glyph_sheet::column_byte(sheet, g, 3), \
            glyph_sheet::column_byte(sheet, g, 4), glyph_sheet::column_byte(sheet, g, 5)  \
    }
#define GLYPH_SHEET_BAND(sheet, b)                                                \
    GLYPH_SHEET_GLYPH(sheet, (b)*8 + 0), GLYPH_SHEET_GLYPH(sheet, (b)*8 + 1),     \
        GLYPH_SHEET_GLYPH(sheet, (b)*8 + 2), GLYPH_SHEET_GLYPH(sheet, (b)*8 + 3), \
        GLYPH_SHEET_GLYPH(sheet, (b)*8 + 4), GLYPH_SHEET_GLYPH(sheet, (b)*8 + 5), \
        GLYPH_SHEET_GLYPH(sheet, (b)*8 + 6), GLYPH_SHEET_GLYPH(sheet, (b)*8 + 7)

// Defines the font table `name` from the sheet `sheet`, checking the picture first.
#define DEFINE_FONT_FROM_SHEET(name, sheet)                                                       \
    static_assert(glyph_sheet::is_well_formed(sheet),                                             \
                  "every sheet row must show 8 glyphs of 6 '#'/'.' characters, one space apart"); \
    constexpr FontTable name = {                                                                  \
        GLYPH_SHEET_BAND(sheet, 0), GLYPH_SHEET_BAND(sheet, 1),  GLYPH_SHEET_BAND(sheet, 2),      \
        GLYPH_SHEET_BAND(sheet, 3), GLYPH_SHEET_BAND(sheet, 4),  GLYPH_SHEET_BAND(sheet, 5),      \
        GLYPH_SHEET_BAND(sheet, 6), GLYPH_SHEET_BAND(sheet, 7),  GLYPH_SHEET_BAND(sheet, 8),      \
        GLYPH_SHEET_BAND(sheet, 9), GLYPH_SHEET_BAND(sheet, 10), GLYPH_SHEET_BAND(sheet, 11)}

#endif  // RENDERER_GLYPH_SHEET_H
