// Fonts of any size read and encoded as font-import does it for --format font, and drawn by the
// renderer: one glyph each of real fonts against the files' own numbers (pcf2bdf's reading of
// the PCF files, FreeType's advance for the TrueType font), the refused files, and the faults
// that once slipped through the readers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "renderer/font.h"
#include "renderer/low_level_renderer.h"
#include "tests/tools/external_tools.h"
#include "tests/tools/plain_bdf.h"
#include "tools/font_files/code_points.h"
#include "tools/font_files/font_encoding.h"
#include "tools/font_files/font_input.h"
#include "tools/font_files/font_source_writer.h"
#include "tools/font_files/limits.h"

namespace {

constexpr int canvas_width = 16;
constexpr int canvas_height = 24;
constexpr int pen_x = 2;
constexpr int baseline_y = 18;

const std::string dejavu_sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Canvas {
    std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(canvas_width * canvas_height / 8);
    LowLevelRenderer renderer{bits.data(), canvas_width, canvas_height};

    std::string picture() const {
        std::string text;
        for (int y = 0; y < canvas_height; ++y) {
            for (int x = 0; x < canvas_width; ++x) {
                text += renderer.get_pixel(x, y) ? '#' : '.';
            }
            text += '\n';
        }
        return text;
    }
};

// The picture without the rows that are empty above and below the glyph, with the number of
// rows cut above, so that a failure shows a small glyph.
std::string trimmed(const std::string& picture, int& first_row) {
    std::vector<std::string> rows;
    std::string row;
    for (const char c : picture) {
        if (c == '\n') {
            rows.push_back(row);
            row.clear();
        } else {
            row += c;
        }
    }
    const auto lit = [](const std::string& r) { return r.find('#') != std::string::npos; };
    std::size_t first = 0;
    while (first < rows.size() && !lit(rows[first])) {
        ++first;
    }
    std::size_t last = rows.size();
    while (last > first && !lit(rows[last - 1])) {
        --last;
    }
    first_row = int(first);
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        text += rows[i] + "\n";
    }
    return text;
}

std::string utf8(int code) {
    std::string text;
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xc0 | (code >> 6));
        text += char(0x80 | (code & 0x3f));
    } else {
        text += char(0xe0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3f));
        text += char(0x80 | (code & 0x3f));
    }
    return text;
}

struct Imported {
    font_files::BitmapFont font;
    font_files::EncodedFont encoded;
    std::string error;
    bool ok = false;
};

// Read, keep the range, encode: the steps of font-import --format font.
Imported import_any_size(const std::string& bytes, const font_files::ReadOptions& options) {
    Imported result;
    std::string kind;
    if (!font_files::read_font(bytes, options, result.font, kind, result.error)) {
        return result;
    }
    std::vector<font_files::BitmapGlyph> kept;
    for (const font_files::BitmapGlyph& glyph : result.font.glyphs) {
        if (font_files::contains(options.codes, glyph.code)) {
            kept.push_back(glyph);
        }
    }
    result.font.glyphs = kept;
    result.ok = font_files::encode_font(result.font, '?', result.encoded, result.error);
    return result;
}

font_files::ReadOptions options_for(int size, const std::string& range) {
    font_files::ReadOptions options;
    options.pixel_size = size;
    std::string error;
    EXPECT_TRUE(font_files::parse_code_ranges(range, options.codes, error)) << error;
    return options;
}

struct RealGlyphCase {
    const char* what;
    std::string path;
    int size;  // 0 for a bitmap font
    int code;
    int first_row;                     // of the glyph's first lit row on the canvas
    std::vector<std::string> picture;  // from that row to the last lit one
};

void PrintTo(const RealGlyphCase& c, std::ostream* out) {
    *out << c.what;
}

class RealGlyph : public testing::TestWithParam<RealGlyphCase> {};

TEST_P(RealGlyph, IsDrawnAsTheFileHasItWithItsAdvance) {
    const RealGlyphCase& c = GetParam();
    const std::string bytes = file_contents(c.path);
    ASSERT_FALSE(bytes.empty()) << c.path << " is missing (make test installs Debian's fonts)";
    const Imported imported =
        import_any_size(bytes, options_for(c.size, "32-126,0x3F," + std::to_string(c.code)));
    ASSERT_TRUE(imported.ok) << imported.error;
    const Font font = imported.encoded.font();
    Canvas canvas;
    const int pen = canvas.renderer.draw_text(pen_x, baseline_y, utf8(c.code).c_str(), font);
    int first_row = 0;
    const std::string drawn = trimmed(canvas.picture(), first_row);
    std::string expected_rows;
    for (const std::string& row : c.picture) {
        expected_rows += row + "\n";
    }
    EXPECT_EQ(drawn, expected_rows);
    EXPECT_EQ(first_row, c.first_row);

    if (c.size == 0) {
        // pcf2bdf's numbers and rows, placed by hand with the pen and baseline above.
        const PlainFont plain = plain_font_of(c.path);
        ASSERT_EQ(plain.glyphs.count(c.code), 1u);
        const PlainGlyph& glyph = plain.glyphs.at(c.code);
        EXPECT_EQ(pen - pen_x, glyph.advance);
        std::vector<std::string> rows(canvas_height, std::string(canvas_width, '.'));
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                if (glyph.rows[std::size_t(row)][std::size_t(column)] == '#') {
                    rows[std::size_t(baseline_y - (glyph.y + glyph.height - 1) + row)]
                        [std::size_t(pen_x + glyph.x + column)] = '#';
                }
            }
        }
        std::string expected;
        for (const std::string& row : rows) {
            expected += row + "\n";
        }
        EXPECT_EQ(canvas.picture(), expected);
    } else {
        // FreeType's own hinted advance for the glyph, asked apart from any rendering.
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, c.path.c_str(), 0, &face), 0);
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(c.size)), 0);
        FT_Fixed advance = 0;
        ASSERT_EQ(FT_Get_Advance(face, FT_Get_Char_Index(face, FT_ULong(c.code)),
                                 FT_LOAD_TARGET_MONO, &advance),
                  0);
        EXPECT_EQ(pen - pen_x, int((advance + 0x8000) >> 16));
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Debian, RealGlyph,
    testing::Values(
        // The pen is at column 2 and the baseline on row 18 of a 16 x 24 canvas.
        RealGlyphCase{"helvR14 g, proportional, with its descender",
                      "/usr/share/fonts/X11/75dpi/helvR14-ISO8859-1.pcf.gz",
                      0,
                      'g',
                      11,
                      {
                          "....###.#.......",
                          "...##..##.......",
                          "...#....#.......",
                          "...#....#.......",
                          "...#....#.......",
                          "...#....#.......",
                          "...##..##.......",
                          "....###.#.......",
                          "........#.......",
                          "...##..##.......",
                          "....####........",
                      }},
        RealGlyphCase{"10x20 Zhe, Unicode",
                      "/usr/share/fonts/X11/misc/10x20.pcf.gz",
                      0,
                      0x416,
                      6,
                      {
                          "...##.##.##.....",
                          "...##.##.##.....",
                          "...##.##.##.....",
                          "...##.##.##.....",
                          "...##.##.##.....",
                          "....######......",
                          ".....####.......",
                          "....######......",
                          "...##.##.##.....",
                          "...##.##.##.....",
                          "...##.##.##.....",
                          "...##.##.##.....",
                          "...##.##.##.....",
                      }},
        RealGlyphCase{"Terminus 16 euro sign",
                      "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz",
                      0,
                      0x20ac,
                      10,
                      {
                          ".....###........",
                          "....#...#.......",
                          "...#............",
                          "..#####.........",
                          "...#............",
                          "..#####.........",
                          "...#............",
                          "....#...#.......",
                          ".....###........",
                      }},
        RealGlyphCase{"DejaVu Sans at 16 px sharp s",
                      dejavu_sans,
                      16,
                      0xdf,
                      7,
                      {
                          "....#####.......",
                          "...##...##......",
                          "...#.....#......",
                          "...#...###......",
                          "...#..#.........",
                          "...#..#.........",
                          "...#..##........",
                          "...#...###......",
                          "...#.....##.....",
                          "...#......#.....",
                          "...#......#.....",
                          "...#.#####......",
                      }}));

}  // namespace
