// Fonts are written as pictures, not hex: a sheet of twelve bands, each band eight text rows
// that show eight glyphs side by side, six characters a glyph ('#' lit, '.' dark) and one space
// between glyphs. The column bytes are computed from the picture at compile time, so a table
// is still constant data, and a row of the wrong length or an unknown character fails the build.
#ifndef RENDERER_GLYPH_SHEET_H
#define RENDERER_GLYPH_SHEET_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "renderer/font.h"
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

// The ascent of the sheet's font as a Font: the rows down to the bottom row of its 'H'
// (glyph 40), which is the baseline; 7 (row 6) when H has no pixels.
constexpr int ascent(const Sheet& sheet) {
    for (int row = glyph_rows - 1; row >= 0; --row) {
        for (int column = 0; column < glyph_columns; ++column) {
            if ((column_byte(sheet, 40, column) >> row) & 1u) {
                return row + 1;
            }
        }
    }
    return 7;
}

// The sheet's glyphs as the tables of a Font (renderer/font.h) in the rows encoding: every
// glyph the whole 6 x 8 cell, its top row ascent - 1 rows above the baseline, advancing 6.
constexpr int cell_record_bits = 13 + 3 + 4;  // offset, width 6, height 8

struct CellFontTables {
    std::uint8_t bitmaps[96 * 6 + 3];
    std::uint8_t records[(96 * cell_record_bits + 7) / 8 + 3];
    std::uint8_t advances[96];
};

constexpr void put_bits(std::uint8_t* bytes, int bit, unsigned value, int count) {
    for (int i = 0; i < count; ++i) {
        if ((value >> (count - 1 - i)) & 1u) {
            bytes[(bit + i) / 8] =
                static_cast<std::uint8_t>(bytes[(bit + i) / 8] | (0x80u >> ((bit + i) % 8)));
        }
    }
}

constexpr CellFontTables cell_font_tables(const Sheet& sheet) {
    CellFontTables tables{};
    for (int glyph = 0; glyph < 96; ++glyph) {
        const int offset = glyph * glyph_columns * glyph_rows;
        put_bits(tables.records, glyph * cell_record_bits, static_cast<unsigned>(offset), 13);
        put_bits(tables.records, glyph * cell_record_bits + 13, glyph_columns, 3);
        put_bits(tables.records, glyph * cell_record_bits + 16, glyph_rows, 4);
        tables.advances[glyph] = glyph_columns;
        for (int row = 0; row < glyph_rows; ++row) {
            for (int column = 0; column < glyph_columns; ++column) {
                if ((column_byte(sheet, glyph, column) >> row) & 1u) {
                    put_bits(tables.bitmaps, offset + row * glyph_columns + column, 1, 1);
                }
            }
        }
    }
    return tables;
}

inline constexpr FontRange cell_font_range[] = {{32, 96, 0}};

constexpr Font cell_font(const CellFontTables& tables, int ascent) {
    return Font{tables.bitmaps,
                tables.records,
                tables.advances,
                cell_font_range,
                nullptr,
                renderer_detail::paint_rows,
                1,
                0,
                '?' - 32,
                static_cast<std::int16_t>(ascent),
                static_cast<std::int16_t>(glyph_rows - ascent),
                glyph_rows,
                0,
                static_cast<std::int16_t>(1 - ascent),
                {13, 3, 4, 0, 0},
                cell_record_bits,
                GlyphEncoding::rows,
                0,
                0};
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

// Defines the font table `name` from the sheet `sheet`, checking the picture first, and the
// same glyphs as the Font `name_text`.
#define DEFINE_FONT_FROM_SHEET(name, sheet)                                                       \
    static_assert(glyph_sheet::is_well_formed(sheet),                                             \
                  "every sheet row must show 8 glyphs of 6 '#'/'.' characters, one space apart"); \
    constexpr FontTable name = {                                                                  \
        GLYPH_SHEET_BAND(sheet, 0), GLYPH_SHEET_BAND(sheet, 1),  GLYPH_SHEET_BAND(sheet, 2),      \
        GLYPH_SHEET_BAND(sheet, 3), GLYPH_SHEET_BAND(sheet, 4),  GLYPH_SHEET_BAND(sheet, 5),      \
        GLYPH_SHEET_BAND(sheet, 6), GLYPH_SHEET_BAND(sheet, 7),  GLYPH_SHEET_BAND(sheet, 8),      \
        GLYPH_SHEET_BAND(sheet, 9), GLYPH_SHEET_BAND(sheet, 10), GLYPH_SHEET_BAND(sheet, 11)};    \
    constexpr glyph_sheet::CellFontTables name##_tables = glyph_sheet::cell_font_tables(sheet);   \
    extern const Font name##_text;                                                                \
    constexpr Font name##_text = glyph_sheet::cell_font(name##_tables, glyph_sheet::ascent(sheet))

#endif  // RENDERER_GLYPH_SHEET_H
