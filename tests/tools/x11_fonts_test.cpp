// Real fonts nobody here drew: the X11 misc fonts of Debian's xfonts-base, read by our PCF
// reader and checked, glyph by glyph, against pcf2bdf's BDF of the same file read by a parse
// of its own below (not our BDF reader). 4x6, 5x7 and 5x8 fit the cell; 6x9 does not.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/external_tools.h"
#include "tests/tools/font_import_support.h"
#include "tests/tools/plain_bdf.h"
#include "tools/font_files/pcf_reader.h"

namespace {

ImportResult import_x11_font(const std::string& name, const font_files::PlacementOptions& options) {
    const std::string bytes = file_contents(x11_misc_fonts + name + ".pcf.gz");
    EXPECT_FALSE(bytes.empty()) << name << ".pcf.gz is missing (make test installs xfonts-base)";
    return import_font(bytes, options);
}

// The cell picture of a glyph of the plain parse when the font box's top row is top_row and its
// left edge column 0; pixels outside the cell are counted in lost.
std::string expected_picture(const PlainFont& font, const PlainGlyph& glyph, int top_row,
                             int& lost) {
    std::vector<std::string> cell(8, "......");
    const int box_top = font.box_height + font.box_y;  // rows above the baseline
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if (glyph.rows[std::size_t(row)][std::size_t(column)] != '#') {
                continue;
            }
            const int x = glyph.x - font.box_x + column;
            const int y = top_row + box_top - (glyph.y + glyph.height) + row;
            if (x < 0 || x >= 6 || y < 0 || y >= 8) {
                ++lost;
            } else {
                cell[std::size_t(y)][std::size_t(x)] = '#';
            }
        }
    }
    return joined(cell);
}

int lowest_lit_row(const FontTable& table, char c) {
    int lowest = -1;
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 8; ++row) {
            lowest = ((table[c - 32][column] >> row) & 1u) ? std::max(lowest, row) : lowest;
        }
    }
    return lowest;
}

struct FittingFont {
    const char* name;
    int box_top_row;  // where the default placement must put the top of the font's box
};

void PrintTo(const FittingFont& font, std::ostream* out) {
    *out << font.name;
}

class FittingX11Font : public testing::TestWithParam<FittingFont> {};

TEST_P(FittingX11Font, ImportsEveryGlyphAsPcf2bdfReadsItWithTheCapitalsEndingOnRow6) {
    const FittingFont& font = GetParam();
    const PlainFont plain = plain_font_of(font.name);
    const ImportResult result = import_x11_font(font.name, {});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.report.baseline_row, 6);
    EXPECT_TRUE(result.report.cropped.empty());
    EXPECT_EQ(result.report.missing_codes, std::vector<int>{127});  // these fonts have no DEL

    int compared = 0;
    for (int code = 32; code < 127; ++code) {
        const auto glyph = plain.glyphs.find(code);
        ASSERT_NE(glyph, plain.glyphs.end()) << code;
        int lost = 0;
        EXPECT_EQ(glyph_picture(result.table, code),
                  expected_picture(plain, glyph->second, font.box_top_row, lost))
            << font.name << " " << font_files::glyph_label(code);
        EXPECT_EQ(lost, 0);
        ++compared;
    }
    EXPECT_EQ(compared, 95);
    int outside = 0;
    for (const auto& entry : plain.glyphs) {
        outside += entry.first < 32 || entry.first > 127;
    }
    EXPECT_EQ(result.report.ignored_glyphs, outside);
    // Where the built-in fonts put their capitals: the lowest row of an H, an E, a 0 is row 6.
    for (const char c : {'H', 'E', 'Z', '0'}) {
        EXPECT_EQ(lowest_lit_row(result.table, c), 6) << font.name << " " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Debian, FittingX11Font,
                         testing::Values(FittingFont{"4x6", 2}, FittingFont{"5x7", 1},
                                         FittingFont{"5x8", 0}),
                         [](const testing::TestParamInfo<FittingFont>& info) {
                             return "x" + std::string(info.param.name);
                         });

TEST(TallX11Font, IsRefusedNamingTheFirstGlyphAndItsSize) {
    const ImportResult result = import_x11_font("6x9", {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "glyph space (32) is 6 x 9 pixels, larger than the 6 x 8 cell, as do 94 more; "
              "--crop cuts them to the cell");
    EXPECT_NE(import_x11_font("6x13", {}).error.find("is 6 x 13 pixels"), std::string::npos);
    EXPECT_NE(import_x11_font("7x13", {}).error.find("is 7 x 13 pixels"), std::string::npos);
}

TEST(TallX11Font, IsCutToTheCellWithCropAndTheLostPixelsCounted) {
    font_files::PlacementOptions crop;
    crop.crop = true;
    const PlainFont plain = plain_font_of("6x9");
    const ImportResult result = import_x11_font("6x9", crop);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.report.cropped.size(), 95u);
    // Seven rows above the baseline, two below: the box's top on row 0, its last row cut.
    int glyphs_with_losses = 0;
    for (const font_files::CroppedGlyph& cropped : result.report.cropped) {
        int lost = 0;
        EXPECT_EQ(glyph_picture(result.table, cropped.code),
                  expected_picture(plain, plain.glyphs.at(cropped.code), 0, lost))
            << font_files::glyph_label(cropped.code);
        EXPECT_EQ(cropped.lost_pixels, lost) << font_files::glyph_label(cropped.code);
        glyphs_with_losses += lost > 0;
    }
    EXPECT_GT(glyphs_with_losses, 0);  // the descenders of g, j, p, q, y reach the cut row
    EXPECT_GT(result.table['g' - 32][1] | result.table['g' - 32][2], 0);
}

// Every glyph of fonts in several sizes, weights and encodings (two-byte ones among them), as
// read, with the codes of the file's own encoding and before any placement, against pcf2bdf's
// reading of the same file.
TEST(X11Fonts, PcfReaderAgreesWithPcf2bdfOnEveryGlyph) {
    for (const char* name : {"4x6", "6x13B", "7x13O", "8x16rk", "9x15B", "10x20", "12x24", "clR6x8",
                             "micro", "cursor", "12x13ja", "k14"}) {
        const PlainFont plain = plain_font_of(name);
        std::string bytes;
        std::string error;
        ASSERT_TRUE(font_files::inflate_gzip(file_contents(x11_misc_fonts + name + ".pcf.gz"),
                                             bytes, error))
            << name << ": " << error;
        font_files::BitmapFont font;
        ASSERT_TRUE(font_files::read_pcf(bytes, font, error)) << name << ": " << error;
        EXPECT_EQ(font.box_width, plain.box_width) << name;
        EXPECT_EQ(font.box_height, plain.box_height) << name;
        EXPECT_EQ(font.box_x_offset, plain.box_x) << name;
        EXPECT_EQ(font.box_y_offset, plain.box_y) << name;
        EXPECT_EQ(font.glyphs.size(), plain.glyphs.size()) << name;
        for (const font_files::BitmapGlyph& glyph : font.glyphs) {
            ASSERT_EQ(plain.glyphs.count(glyph.code), 1u) << name << " " << glyph.code;
            const PlainGlyph& expected = plain.glyphs.at(glyph.code);
            std::vector<std::string> rows;
            for (int row = 0; row < glyph.height; ++row) {
                std::string pixels;
                for (int column = 0; column < glyph.width; ++column) {
                    pixels += glyph.lit(column, row) ? '#' : '.';
                }
                rows.push_back(pixels);
            }
            const std::string where = std::string(name) + " " + font_files::glyph_label(glyph.code);
            EXPECT_EQ(glyph.advance, expected.advance) << where;
            EXPECT_EQ(glyph.width, expected.width) << where;
            EXPECT_EQ(glyph.height, expected.height) << where;
            EXPECT_EQ(glyph.x_offset, expected.x) << where;
            EXPECT_EQ(glyph.y_offset, expected.y) << where;
            EXPECT_EQ(joined(rows), joined(expected.rows)) << where;
        }
    }
}

// pcf2bdf's BDF of a font, read by our BDF reader, gives the table our PCF reader gives.
TEST(X11Fonts, BdfOfAPcfFontImportsToTheSameTable) {
    for (const char* name : {"4x6", "5x7", "5x8"}) {
        const ImportResult from_pcf = import_x11_font(name, {});
        const ImportResult from_bdf = import_font(pcf2bdf(x11_misc_fonts + name + ".pcf.gz"));
        ASSERT_TRUE(from_pcf.ok && from_bdf.ok) << from_pcf.error << from_bdf.error;
        EXPECT_TRUE(same_table(from_pcf.table, from_bdf.table)) << name;
    }
}

}  // namespace
