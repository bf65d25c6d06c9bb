// What the font tests share: a font's bytes read and placed as font-import does it, and a
// glyph of a table as a picture of eight rows of '#' (lit) and '.'.
#ifndef TESTS_TOOLS_FONT_IMPORT_SUPPORT_H
#define TESTS_TOOLS_FONT_IMPORT_SUPPORT_H

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "renderer/fonts.h"
#include "tools/font_files/font_input.h"
#include "tools/font_files/glyph_placement.h"

struct ImportResult {
    bool ok = false;
    FontTable table = {};
    font_files::PlacementReport report;
    std::vector<std::string> warnings;
    std::string error;  // from reading or from placing
};

inline ImportResult import_font(std::string_view bytes,
                                const font_files::PlacementOptions& options = {}) {
    ImportResult result;
    font_files::BitmapFont font;
    std::string kind;
    if (!font_files::read_font(bytes, font, kind, result.error) ||
        !font_files::place_glyphs(font, options, result.table, result.report, result.error)) {
        return result;
    }
    result.warnings = font_files::placement_warnings(result.report);
    result.ok = true;
    return result;
}

// Rows top to bottom, joined by '\n', so a failed comparison prints the two pictures.
inline std::string glyph_picture(const FontTable& table, int code) {
    std::string picture;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 6; ++column) {
            picture += ((table[code - 32][column] >> row) & 1u) ? '#' : '.';
        }
        picture += row < 7 ? "\n" : "";
    }
    return picture;
}

inline std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += rows[i] + (i + 1 < rows.size() ? "\n" : "");
    }
    return text;
}

inline bool same_table(const FontTable& a, const FontTable& b) {
    return std::memcmp(a, b, sizeof(FontTable)) == 0;
}

#endif  // TESTS_TOOLS_FONT_IMPORT_SUPPORT_H
