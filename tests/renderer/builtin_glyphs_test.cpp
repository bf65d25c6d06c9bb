// Every glyph of every built-in font against one checked-in fixture, so that a changed pixel in
// any glyph fails and names the font and the character. The fixture holds one line per glyph:
// the font's name, the character code and its six column bytes, in hex.
//
// After a deliberate change to a font, rewrite the fixture from the tables with
//   GLYPH_FIXTURE_UPDATE=1 build/tests/renderer_tests --gtest_filter='BuiltinGlyphs.*'
// and review the difference of tests/fixtures/builtin_glyphs.txt.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "renderer/font_registry.h"

namespace {

const std::string fixture_path = std::string(TEST_FIXTURE_DIR) + "/builtin_glyphs.txt";

using GlyphBytes = std::array<unsigned, 6>;
using GlyphKey = std::pair<std::string, unsigned>;  // font name, character code

std::string glyph_line(const char* font_name, unsigned code, const std::uint8_t* columns) {
    char line[64];
    std::snprintf(line, sizeof line, "%s 0x%02X %02X %02X %02X %02X %02X %02X", font_name, code,
                  columns[0], columns[1], columns[2], columns[3], columns[4], columns[5]);
    return line;
}

// The glyph as eight rows of '#' and '.', bit 0 of each column the top row.
std::string picture_of(const GlyphBytes& columns) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        for (const unsigned column : columns) {
            text += ((column >> row) & 1u) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

std::string shown(unsigned code) {
    return code == '\'' || code == '\\' || code < 33 || code > 126
               ? "code " + std::to_string(code)
               : "'" + std::string(1, static_cast<char>(code)) + "'";
}

bool read_fixture(std::map<GlyphKey, GlyphBytes>& glyphs, std::string& problem) {
    std::ifstream file(fixture_path);
    if (!file) {
        problem = "cannot open " + fixture_path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream fields(line);
        std::string font;
        unsigned code = 0;
        GlyphBytes columns{};
        fields >> font >> std::hex >> code;
        for (unsigned& column : columns) {
            fields >> column;
        }
        std::string rest;
        if (!fields || (fields >> rest) || columns[5] > 0xFF ||
            !glyphs.emplace(GlyphKey{font, code}, columns).second) {
            problem = fixture_path + ":" + std::to_string(number) + ": malformed or repeated";
            return false;
        }
    }
    return true;
}

TEST(BuiltinGlyphs, EveryGlyphOfEveryFontMatchesTheFixture) {
    if (const char* update = std::getenv("GLYPH_FIXTURE_UPDATE"); update && *update == '1') {
        std::ofstream file(fixture_path);
        for (const BuiltinFont& font : builtin_fonts) {
            for (unsigned g = 0; g < 96; ++g) {
                file << glyph_line(font.name, g + 32, (*font.table)[g]) << '\n';
            }
        }
        ASSERT_TRUE(file.flush()) << "cannot write " << fixture_path;
    }

    std::map<GlyphKey, GlyphBytes> fixture;
    std::string problem;
    ASSERT_TRUE(read_fixture(fixture, problem)) << problem;
    EXPECT_EQ(fixture.size(), builtin_font_count * 96) << "glyphs in the fixture";

    for (const BuiltinFont& font : builtin_fonts) {
        for (unsigned g = 0; g < 96; ++g) {
            const unsigned code = g + 32;
            const auto found = fixture.find({font.name, code});
            if (found == fixture.end()) {
                ADD_FAILURE() << font.name << " " << shown(code) << " is not in the fixture";
                continue;
            }
            GlyphBytes actual{};
            for (int column = 0; column < 6; ++column) {
                actual[column] = (*font.table)[g][column];
            }
            EXPECT_EQ(actual, found->second)
                << font.name << " " << shown(code) << " differs from the fixture\n"
                << "drawn:\n"
                << picture_of(actual) << "fixture:\n"
                << picture_of(found->second);
        }
    }
}

}  // namespace
