// A BDF font read by a parse of its own, apart from the project's readers, so that the tests
// compare those readers with an independent reading (of pcf2bdf's output, say).
#ifndef TESTS_TOOLS_PLAIN_BDF_H
#define TESTS_TOOLS_PLAIN_BDF_H

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/external_tools.h"

struct PlainGlyph {
    int advance = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    std::vector<std::string> rows;  // '#' lit, '.' not, top row first
};

struct PlainFont {
    int box_width = 0;
    int box_height = 0;
    int box_x = 0;
    int box_y = 0;
    std::map<int, PlainGlyph> glyphs;  // every encoded glyph, by code
};

// As little BDF as the comparison needs: FONTBOUNDINGBOX, ENCODING, BBX and the BITMAP rows.
inline PlainFont plain_parse(const std::string& bdf) {
    PlainFont font;
    std::istringstream lines(bdf);
    std::string line;
    int code = -1;
    int advance = 0;
    PlainGlyph glyph;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "FONTBOUNDINGBOX") {
            words >> font.box_width >> font.box_height >> font.box_x >> font.box_y;
        } else if (keyword == "ENCODING") {
            words >> code;
        } else if (keyword == "DWIDTH") {
            words >> advance;
        } else if (keyword == "BBX") {
            glyph = PlainGlyph{};
            glyph.advance = advance;
            words >> glyph.width >> glyph.height >> glyph.x >> glyph.y;
        } else if (keyword == "BITMAP") {
            for (int row = 0; row < glyph.height && std::getline(lines, line); ++row) {
                const unsigned long bits = std::stoul(line, nullptr, 16);
                const int bit_count = int(line.size()) * 4;
                std::string pixels;
                for (int column = 0; column < glyph.width; ++column) {
                    pixels += (bits >> (bit_count - 1 - column)) & 1u ? '#' : '.';
                }
                glyph.rows.push_back(pixels);
            }
            if (code >= 0) {
                font.glyphs[code] = glyph;
            }
        }
    }
    return font;
}

// pcf2bdf's reading of a PCF file: a misc font's name ("5x7"), or any path.
inline PlainFont plain_font_of(const std::string& name) {
    const std::string path =
        name.find('/') == std::string::npos ? x11_misc_fonts + name + ".pcf.gz" : name;
    const std::string bdf = pcf2bdf(path);
    EXPECT_FALSE(bdf.empty()) << "pcf2bdf could not read " << path
                              << " (make test installs pcf2bdf and Debian's X11 fonts)";
    return plain_parse(bdf);
}

#endif  // TESTS_TOOLS_PLAIN_BDF_H
