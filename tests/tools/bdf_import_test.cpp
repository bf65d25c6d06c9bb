// Small hand-made BDF fonts, a few glyphs each, read and placed as font-import does it: where
// offsets and baselines put a glyph in the cell, and the one-line message of each fault.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/font_import_support.h"
#include "tools/font_files/bdf_reader.h"

namespace {

using font_files::PlacementOptions;

// One glyph as BDF: its BBX ("width height x y") and its bitmap rows in hex.
std::string glyph(int code, const std::string& box, const std::vector<std::string>& rows) {
    // Six lines come before the bitmap rows, with BBX the fifth and BITMAP the sixth. The line
    // numbers in the fault messages below count on this. The name is "g" and the code, so 'A' is
    // "g65", which is how faults in a glyph's header name it.
    std::string text = "STARTCHAR g" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
                       "\nSWIDTH 500 0\nDWIDTH 6 0\nBBX " + box + "\nBITMAP\n";
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text + "ENDCHAR\n";
}

// A whole font: header, FONTBOUNDINGBOX box, the glyphs and ENDFONT.
std::string font(const std::string& box, const std::vector<std::string>& glyphs) {
    std::string text = "STARTFONT 2.1\nFONT -test-small\nSIZE 8 75 75\nFONTBOUNDINGBOX " + box +
                       "\nSTARTPROPERTIES 1\nCOPYRIGHT \"drawn for this test\"\nENDPROPERTIES\n" +
                       "CHARS " + std::to_string(glyphs.size()) + "\n";
    // The glyphs are taken as ready text, so a test can pass a malformed or unusual one, while
    // CHARS still gives their true number.
    for (const std::string& g : glyphs) {
        text += g;
    }
    return text + "ENDFONT\n";
}

// The case's description as a test name.
std::string test_name(const char* what) {
    std::string name;
    for (const char* c = what; *c != '\0'; ++c) {
        // GoogleTest accepts letters, digits and underscores in a test name, so "--left 3" becomes
        // "__left_3". Descriptions that differ only in punctuation would end up with the same
        // name, and names within a suite must differ.
        const bool keep =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        name += keep ? *c : '_';
    }
    return name;
}

// A 3 x 3 ring, the same in every case below so only its placement changes.
const std::vector<std::string> ring = {"E0", "A0", "E0"};

// The expected picture is the whole cell, 8 rows of 6 characters, so a pixel in the wrong place
// fails as surely as a missing one.
struct PlacementCase {
    const char* what;
    std::string bdf;
    PlacementOptions options;
    int code;
    std::vector<std::string> expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.what;
}

class BdfPlacement : public testing::TestWithParam<PlacementCase> {};

// The import is asserted before the picture is compared, because the table of a failed import says
// nothing about placement.
TEST_P(BdfPlacement, PutsTheGlyphWhereItsOffsetsAndTheBaselineSay) {
    const PlacementCase& c = GetParam();
    const ImportResult result = import_font(c.bdf, c.options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(glyph_picture(result.table, c.code), joined(c.expected)) << c.what;
}

// Sets one option and leaves the others at their defaults. A row given here replaces the one that
// would be worked out from the font box: with row 2, a ring at y 0 fills rows 0 to 2.
PlacementOptions baseline(int row) {
    PlacementOptions options;
    options.baseline_row = row;
    return options;
}

PlacementOptions cropped() {
    PlacementOptions options;
    options.crop = true;
    return options;
}

// The column given takes the font box's left edge, so a glyph whose x offset equals that of the
// box starts there: with 3, the ring fills columns 3 to 5.
PlacementOptions left(int column) {
    PlacementOptions options;
    options.left_column = column;
    return options;
}

// The pictures follow from two sums. A glyph's bottom row is the baseline row less its y offset:
// on baseline 6 with y 3 the ring ends on row 3 and starts on row 1. Its left column is its x
// offset less that of the font box: 0 - (-2) = 2. In the last case 3F00 is ten pixels, 0011111111,
// of which the cell keeps the first six, "..####".
INSTANTIATE_TEST_SUITE_P(
    Cases, BdfPlacement,
    testing::Values(
        // A 5 x 7 box with one row of descent: the baseline stays on row 6, where the
        // built-in fonts end their capitals, and a glyph on the baseline ends there.
        PlacementCase{
            "on the baseline",
            font("5 7 0 -1", {glyph('o', "3 3 0 0", ring)}),
            {},
            'o',
            {"......", "......", "......", "......", "###...", "#.#...", "###...", "......"}},
        PlacementCase{
            "raised by its y offset and moved right by its x offset",
            font("5 7 0 -1", {glyph('o', "3 3 2 3", ring)}),
            {},
            'o',
            {"......", "..###.", "..#.#.", "..###.", "......", "......", "......", "......"}},
        PlacementCase{
            "below the baseline by a negative y offset",
            font("5 7 0 -1", {glyph('o', "3 3 0 -1", ring)}),
            {},
            'o',
            {"......", "......", "......", "......", "......", "###...", "#.#...", "###..."}},
        // The font box's left edge, not the origin, goes to column 0.
        PlacementCase{
            "a font box starting left of the origin",
            font("6 7 -2 -1", {glyph('o', "3 3 0 0", ring)}),
            {},
            'o',
            {"......", "......", "......", "......", "..###.", "..#.#.", "..###.", "......"}},
        // Two rows of descent: the baseline moves up to row 5 so the whole box fits.
        PlacementCase{
            "a box with two rows of descent",
            font("5 8 0 -2", {glyph('o', "3 3 0 -2", ring)}),
            {},
            'o',
            {"......", "......", "......", "......", "......", "###...", "#.#...", "###..."}},
        // Seven rows of ascent and none below: the baseline stays on row 6, the box fills rows
        // 0 to 6 and the row below the baseline stays empty.
        PlacementCase{
            "a 7-row box with no descent",
            font("5 7 0 0", {glyph('I', "5 7 0 0", {"F8", "20", "20", "20", "20", "20", "F8"})}),
            {},
            'I',
            {"#####.", "..#...", "..#...", "..#...", "..#...", "..#...", "#####.", "......"}},
        // Eight rows of ascent and none below: the baseline moves down to row 7.
        PlacementCase{
            "a box standing on the baseline",
            font("5 8 0 0", {glyph('o', "3 3 0 0", ring)}),
            {},
            'o',
            {"......", "......", "......", "......", "......", "###...", "#.#...", "###..."}},
        PlacementCase{
            "--baseline 2",
            font("5 7 0 -1", {glyph('o', "3 3 0 0", ring)}),
            baseline(2),
            'o',
            {"###...", "#.#...", "###...", "......", "......", "......", "......", "......"}},
        PlacementCase{
            "--left 3",
            font("5 7 0 -1", {glyph('o', "3 3 0 0", ring)}),
            left(3),
            'o',
            {"......", "......", "......", "......", "...###", "...#.#", "...###", "......"}},
        // Bits past the box width in a row's last byte are padding, not pixels.
        PlacementCase{
            "padding bits ignored",
            font("5 7 0 -1", {glyph('o', "3 3 0 0", {"FF", "BF", "FF"})}),
            {},
            'o',
            {"......", "......", "......", "......", "###...", "#.#...", "###...", "......"}},
        PlacementCase{
            "a box wider than a byte, cropped",
            font("6 7 0 -1", {glyph('-', "10 1 0 2", {"3F00"})}),
            cropped(),
            '-',
            {"......", "......", "......", "......", "..####", "......", "......", "......"}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return test_name(info.param.what); });

// The message is compared in full, so any change to its wording, or to the number of lines the
// builders above write, shows up here.
struct FaultCase {
    const char* what;
    std::string bdf;
    PlacementOptions options;
    std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.what;
}

class BdfFault : public testing::TestWithParam<FaultCase> {};

// The options are part of the case because some fonts are read without complaint and refused only
// when their glyphs are placed in the cell.
TEST_P(BdfFault, IsRefusedWithOneLineNamingIt) {
    const FaultCase& c = GetParam();
    const ImportResult result = import_font(c.bdf, c.options);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.error, c.message) << c.what;
}

// Keeps the text up to and including the first occurrence of the marker, which must be present. In
// two_glyphs, "ENDCHAR\n" thus ends the text after the whole of 'A', with 'B' and ENDFONT gone.
std::string cut_after(const std::string& text, const std::string& marker) {
    return text.substr(0, text.find(marker) + marker.size());
}

// Built while the program starts, from ring, which must therefore stay defined above it in this
// file.
const std::string two_glyphs =
    font("5 7 0 -1", {glyph('A', "3 3 0 0", ring), glyph('B', "3 3 0 0", ring)});

INSTANTIATE_TEST_SUITE_P(
    Cases, BdfFault,
    testing::Values(
        FaultCase{"too wide",
                  font("5 7 0 -1", {glyph('W', "7 2 0 0", {"FE", "AA"})}),
                  {},
                  "glyph 'W' (87) is 7 x 2 pixels, larger than the 6 x 8 cell; --crop cuts "
                  "them to the cell"},
        FaultCase{"too tall, and a second one",
                  font("5 9 0 -1", {glyph('|', "1 9 0 -1", std::vector<std::string>(9, "80")),
                                    glyph('!', "1 9 0 -1", std::vector<std::string>(9, "80"))}),
                  {},
                  "glyph '!' (33) is 1 x 9 pixels, larger than the 6 x 8 cell, as do 1 more; "
                  "--crop cuts them to the cell"},
        FaultCase{"pushed out of the cell by --baseline",
                  font("5 7 0 -1", {glyph('g', "3 3 0 -2", ring)}), baseline(6),
                  "glyph 'g' (103) is 3 x 3 pixels and lands on columns 0 to 2, rows 6 to 8 "
                  "(baseline row 6, left column 0), outside the 6 x 8 cell; --crop cuts them to "
                  "the cell"},
        // The default baseline stays in the cell however the box lies; the glyph is then a
        // misfit that --crop can cut, not a refused baseline that nobody gave.
        FaultCase{"a box wholly below the baseline",
                  font("4 6 0 -8", {glyph('A', "3 3 0 -8", ring)}),
                  {},
                  "glyph 'A' (65) is 3 x 3 pixels and lands on columns 0 to 2, rows 6 to 8 "
                  "(baseline row 0, left column 0), outside the 6 x 8 cell; --crop cuts them to "
                  "the cell"},
        FaultCase{"a box wholly above the baseline",
                  font("4 6 0 3", {glyph('A', "3 3 0 6", ring)}),
                  {},
                  "glyph 'A' (65) is 3 x 3 pixels and lands on columns 0 to 2, rows -1 to 1 "
                  "(baseline row 7, left column 0), outside the 6 x 8 cell; --crop cuts them to "
                  "the cell"},
        FaultCase{"ends inside a bitmap",
                  cut_after(two_glyphs, "BITMAP\nE0\nA0\n"),
                  {},
                  "truncated: the file ends inside the bitmap of glyph 'A' (65)"},
        FaultCase{"ends before ENDFONT",
                  cut_after(two_glyphs, "ENDCHAR\n"),
                  {},
                  "truncated: the file ends before ENDFONT"},
        FaultCase{"ends inside a glyph's header",
                  cut_after(two_glyphs, "ENCODING 65\n"),
                  {},
                  "truncated: the file ends inside glyph \"g65\""},
        FaultCase{"a row that is not hex",
                  font("5 7 0 -1", {glyph('A', "3 3 0 0", {"E0", "G0", "E0"})}),
                  {},
                  "line 16: glyph 'A' (65): bitmap row \"G0\" is not 2 hex digits for a "
                  "width of 3"},
        FaultCase{"a row too short",
                  font("5 7 0 -1", {glyph('A', "3 3 0 0", {"E0", "A", "E0"})}),
                  {},
                  "line 16: glyph 'A' (65): bitmap row \"A\" is not 2 hex digits for a "
                  "width of 3"},
        FaultCase{"a row too long",
                  font("5 7 0 -1", {glyph('A', "3 3 0 0", {"E0", "A000", "E0"})}),
                  {},
                  "line 16: glyph 'A' (65): bitmap row \"A000\" is not 2 hex digits for a "
                  "width of 3"},
        FaultCase{"more rows than the box",
                  font("5 7 0 -1", {glyph('A', "3 2 0 0", ring)}),
                  {},
                  "line 17: glyph 'A' (65): more bitmap rows than its BBX height 2, or no "
                  "ENDCHAR"},
        FaultCase{"no FONTBOUNDINGBOX",
                  "STARTFONT 2.1\nCHARS 1\n" + glyph('A', "3 3 0 0", ring) + "ENDFONT\n",
                  {},
                  "line 3: a glyph comes before FONTBOUNDINGBOX"},
        FaultCase{"no BBX",
                  font("5 7 0 -1", {"STARTCHAR A\nENCODING 65\nBITMAP\nE0\nENDCHAR\n"}),
                  {},
                  "line 11: glyph \"A\" has no BBX before BITMAP"},
        FaultCase{"a box beyond the reader's limit",
                  font("5 7 0 -1", {glyph('A', "256 1 0 0", {"00"})}),
                  {},
                  "line 13: glyph \"g65\": BBX needs a width and height from 0 to 255 and two "
                  "offsets"},
        FaultCase{"CHARS that does not match",
                  "STARTFONT 2.1\nFONTBOUNDINGBOX 5 7 0 -1\nCHARS 2\n" +
                      glyph('A', "3 3 0 0", ring) + "ENDFONT\n",
                  {},
                  "line 14: CHARS says 2 glyphs, the font holds 1"},
        FaultCase{"two glyphs for one character",
                  font("5 7 0 -1", {glyph('A', "3 3 0 0", ring), glyph('A', "3 3 0 0", ring)}),
                  {},
                  "line 24: a second glyph for 'A' (65)"},
        FaultCase{"not a font at all",
                  "P1\n# a netpbm picture\n1 1\n0\n",
                  {},
                  "not a font: neither BDF, PCF, a PNG sheet, TrueType nor OpenType"},
        FaultCase{"not a BDF file",
                  "STARTFONTS are here\n",
                  {},
                  "not a BDF font: the first line is not STARTFONT"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return test_name(info.param.what); });

TEST(BdfImport, LeavesMissingCharactersEmptyAndNamesThem) {
    const ImportResult result =
        import_font(font("5 7 0 -1", {glyph('A', "3 3 0 0", ring), glyph(' ', "0 0 0 0", {})}));
    ASSERT_TRUE(result.ok) << result.error;
    // The cell font has 96 characters, 32 to 127. 'A' is there, and so is the space: a glyph of 0
    // x 0 pixels counts as present, which leaves 94.
    EXPECT_EQ(result.report.missing_codes.size(), 94u);
    ASSERT_FALSE(result.warnings.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // warning begins with the text.
    EXPECT_EQ(result.warnings[0].rfind(
                  "94 characters missing from the font, left empty: '!' (33) '\"' (34)", 0),
              0u);
    // 'A' is missing between its neighbours, which shows that a character the font has is not
    // listed.
    EXPECT_NE(result.warnings[0].find("'@' (64) 'B' (66)"), std::string::npos);
    EXPECT_NE(result.warnings[0].find("'~' (126) DEL (127)"), std::string::npos);
    for (int code = 32; code < 128; ++code) {
        if (code != 'A') {
            // The space of an empty table serves as the blank picture. The loop takes in the
            // font's own space too, since a glyph without pixels must look the same.
            EXPECT_EQ(glyph_picture(result.table, code), glyph_picture(FontTable{}, 32)) << code;
        }
    }
}

// Three glyphs are ignored: 200 lies above the range, 31 just below it, and the one with ENCODING
// -1 alone has no code. The fourth is the ring again under a second number after the -1, so it can
// be compared with 'A'.
TEST(BdfImport, CountsAndIgnoresGlyphsOutsideThe96Characters) {
    const ImportResult result = import_font(
        font("5 7 0 -1",
             {glyph('A', "3 3 0 0", ring), glyph(200, "3 3 0 0", ring), glyph(31, "3 3 0 0", ring),
              "STARTCHAR unencoded\nENCODING -1\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n",
              "STARTCHAR alternate\nENCODING -1 66\nBBX 3 3 0 0\nBITMAP\nE0\nA0\nE0\n"
              "ENDCHAR\n"}));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.report.ignored_glyphs, 3);
    // The warning about missing characters comes first, at index 0, so this one is the second.
    EXPECT_EQ(result.warnings.at(1), "3 glyphs for characters outside 32 to 127 ignored");
    // "ENCODING -1 66" gives the glyph the code 66.
    EXPECT_EQ(glyph_picture(result.table, 'B'), glyph_picture(result.table, 'A'));
}

TEST(BdfImport, CropTakesAFontWhoseBoxLiesOutsideTheCell) {
    PlacementOptions crop;
    crop.crop = true;
    // These are the boxes refused among the fault cases. The ring lands on rows 6 to 8 in one and
    // -1 to 1 in the other, so part of it is in the cell each time and cropping has something to
    // keep.
    for (const auto& [box, glyph_box] :
         {std::pair{"4 6 0 -8", "3 3 0 -8"}, std::pair{"4 6 0 3", "3 3 0 6"}}) {
        const ImportResult result = import_font(font(box, {glyph('A', glyph_box, ring)}), crop);
        EXPECT_TRUE(result.ok) << box << ": " << result.error;
    }
}

// However far a reader got into a file it refuses, the caller gets no glyphs from it.
TEST(BdfImport, ARefusedFontLeavesNoGlyphsBehind) {
    font_files::BitmapFont font;
    std::string error;
    ASSERT_FALSE(font_files::read_bdf(cut_after(two_glyphs, "ENDCHAR\n"), font, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(font.glyphs.empty());
    EXPECT_EQ(font.box_width, 0);
    EXPECT_TRUE(font.copyright.empty());
}

// The cell keeps columns 0 to 5 of these 8 pixel rows. For 'W', FF loses columns 6 and 7 and 81
// loses column 7, three lit pixels in all; for '.', 01 loses its only one. The ring fits, so two
// glyphs count as cropped, and they are listed by code, 46 before 87.
TEST(BdfImport, CropCutsToTheCellAndCountsTheLitPixelsLost) {
    PlacementOptions crop;
    crop.crop = true;
    const ImportResult result =
        import_font(font("8 7 0 -1", {glyph('W', "8 2 0 0", {"FF", "81"}),
                                      glyph('o', "3 3 0 0", ring), glyph('.', "8 1 0 0", {"01"})}),
                    crop);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(glyph_picture(result.table, 'W'), joined({"......", "......", "......", "......",
                                                        "......", "######", "#.....", "......"}));
    ASSERT_EQ(result.report.cropped.size(), 2u);
    // The crop warning comes last, after the one for the many characters this font lacks.
    EXPECT_EQ(result.warnings.back(),
              "2 glyphs cropped to the cell; lit pixels lost: '.' (46) 1 'W' (87) 3");
}

}  // namespace
