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
#include <tuple>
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
#include "tools/font_files/pcf_reader.h"
#include "tools/utf8_encoding.h"

namespace {

// At one bit a pixel the canvas takes 16 x 24 / 8 = 48 bytes. The expected pictures below spell
// out all 16 columns, and their first rows are counted on this canvas, so a change to the width,
// the pen or the baseline means redrawing them.
constexpr int canvas_width = 16;
constexpr int canvas_height = 24;
constexpr int pen_x = 2;
// This is the lowest row of a glyph whose y offset is 0, not the row beneath it. A descender goes
// on below: with a y offset of -3 the last row is 18 + 3 = 21, still inside the 24 rows.
constexpr int baseline_y = 18;

const std::string dejavu_sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The renderer is built from bits.data(), and members are initialised in the order of their
// declaration, so bits has to stay above renderer.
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
    // A row is stored when its newline arrives, so text after the last newline would be dropped.
    // Canvas::picture() ends every row with one, the last included.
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
    // On a picture with nothing lit, first runs to rows.size(), the loop from below stops at once,
    // and the result is an empty string with first_row equal to the number of rows, 24 for a full
    // canvas.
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

// What one import leaves behind. The error belongs to the step that failed, reading or encoding,
// and encoded is to be used only when ok is true. The font is kept as well, so that a test can
// look at its kerning before encoding.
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
    // A failed read returns with ok still false and the reader's message in error, so callers need
    // not tell it apart from a failed encoding.
    if (!font_files::read_font(bytes, options, result.font, kind, result.error)) {
        return result;
    }
    // The glyphs are narrowed to the requested codes before encoding, so the encoder sees just the
    // range. The '?' handed to it further down is a code point of its own choice here, and the
    // ranges used in these tests all include it.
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

// The check is an EXPECT because an ASSERT returns without a value and so cannot stand in a
// function that returns one. A range that does not parse is therefore reported, and the test goes
// on with whatever was parsed.
font_files::ReadOptions options_for(int size, const std::string& range) {
    font_files::ReadOptions options;
    options.pixel_size = size;
    std::string error;
    EXPECT_TRUE(font_files::parse_code_ranges(range, options.codes, error)) << error;
    return options;
}

// The size decides more than the scale: 0 also selects which second opinion the test asks for,
// pcf2bdf's reading for a bitmap font or FreeType's advance for an outline font.
struct RealGlyphCase {
    const char* what;
    std::string path;
    int size;  // 0 for a bitmap font
    int code;
    int first_row;                     // of the glyph's first lit row on the canvas
    std::vector<std::string> picture;  // from that row to the last lit one
};

// GoogleTest finds this by the namespace of the argument, so it has to stay beside the struct.
// Without it a failing case would be shown as the raw bytes of the object.
void PrintTo(const RealGlyphCase& c, std::ostream* out) {
    *out << c.what;
}

class RealGlyph : public testing::TestWithParam<RealGlyphCase> {};

// The glyph goes the whole way, from file bytes through import and encoding to pixels, and is then
// held against two separate references: the picture written in the case, and numbers obtained
// without the code under test.
TEST_P(RealGlyph, IsDrawnAsTheFileHasItWithItsAdvance) {
    const RealGlyphCase& c = GetParam();
    const std::string bytes = file_contents(c.path);
    ASSERT_FALSE(bytes.empty()) << c.path << " is missing (make test installs Debian's fonts)";
    // The ranges may overlap: for 'g' the text is "32-126,0x3F,103", where both later entries
    // already lie in the first. The euro sign gives "32-126,0x3F,8364" and adds one code point
    // outside ASCII.
    const Imported imported =
        import_any_size(bytes, options_for(c.size, "32-126,0x3F," + std::to_string(c.code)));
    ASSERT_TRUE(imported.ok) << imported.error;
    const Font font = imported.encoded.font();
    Canvas canvas;
    // draw_text returns the pen position after the text, so the glyph's advance is that value less
    // pen_x. The code point has to be passed as UTF-8, which matters for Zhe, the euro sign and
    // sharp s.
    const int pen = canvas.renderer.draw_text(pen_x, baseline_y,
                                              utf8_encoded(std::uint32_t(c.code)).c_str(), font);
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
        // The count is asserted first because at() throws for a code that is not there, which
        // would hide the reason for the failure.
        ASSERT_EQ(plain.glyphs.count(c.code), 1u);
        const PlainGlyph& glyph = plain.glyphs.at(c.code);
        EXPECT_EQ(pen - pen_x, glyph.advance);
        // The reference is painted on a blank grid of the full canvas size and compared untrimmed,
        // so a stray pixel far from the glyph fails too.
        std::vector<std::string> rows(canvas_height, std::string(canvas_width, '.'));
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                if (glyph.rows[std::size_t(row)][std::size_t(column)] == '#') {
                    // BDF offsets grow upwards from the baseline while canvas rows grow downwards,
                    // hence the subtraction. For a glyph of 11 rows with y -3 the top row is 18 -
                    // (-3 + 11 - 1) = 11 and the bottom one 11 + 10 = 21. A glyph used here must
                    // fit on the canvas, as these indexes are not checked.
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
        // A width of 0 tells FreeType to use the same value as the height.
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(c.size)), 0);
        FT_Fixed advance = 0;
        ASSERT_EQ(FT_Get_Advance(face, FT_Get_Char_Index(face, FT_ULong(c.code)),
                                 FT_LOAD_TARGET_MONO, &advance),
                  0);
        // The advance comes in 16.16 fixed point, so adding 0x8000, one half, before the shift
        // rounds to the nearest pixel: 9.6 pixels is 0x9999A, and (0x9999A + 0x8000) >> 16 is 10,
        // where the shift alone would give 9.
        EXPECT_EQ(pen - pen_x, int((advance + 0x8000) >> 16));
        // The face goes first: closing the library destroys the faces that belong to it, and the
        // handle would then be stale.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

// The first rows follow from the baseline on row 18. The 13 rows of Zhe stand on it and so start
// on row 18 - 13 + 1 = 6; the 9 rows of the euro sign start on row 10. The g has 11 rows, three of
// them below the baseline, and starts on row 11. A new case must fit in columns 0 to 15 and rows 0
// to 23.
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

// A small BDF font: the header lines given, then glyphs of 3 x 3 rings for the codes.
std::string small_bdf(const std::string& header, const std::vector<int>& codes,
                      const std::string& box = "3 3 0 0") {
    std::string text = "STARTFONT 2.1\nFONT -test-small\nSIZE 8 75 75\nFONTBOUNDINGBOX 3 3 0 0\n" +
                       header + "CHARS " + std::to_string(codes.size()) + "\n";
    for (const int code : codes) {
        text += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
                "\nDWIDTH 4 0\nBBX " + box + "\nBITMAP\n";
        // The second number of the box is its height: std::stoi stops at the space, so "3 256 0 0"
        // gives 256 rows. The bitmap thus agrees with the BBX, and a refusal is due to the size of
        // the box alone.
        const int rows = std::stoi(box.substr(box.find(' ') + 1));
        for (int row = 0; row < rows; ++row) {
            // E0 is 111 and A0 is 101 in the top three bits, so three rows make a ring. Each row
            // is a single byte, which suits boxes up to 8 pixels wide.
            text += row == 1 ? "A0\n" : "E0\n";
        }
        text += "ENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // format.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound is asked for after deflateInit2 so that it allows for the gzip wrapper. With that
    // much room a single deflate call with Z_FINISH completes the stream, and no loop is needed.
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The bound is an upper limit. Without the cut, unused zero bytes would follow the end of the
    // gzip data.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A BDF font padded with comment lines to about size bytes.
std::string padded_bdf(std::size_t size) {
    std::string font = small_bdf("", {'?', 'A'});
    const std::string comment = "COMMENT " + std::string(80, 'x') + "\n";
    std::string padding;
    // One comment line is 8 + 80 + 1 = 89 bytes, so the result is at least size bytes long and
    // passes it by fewer than 89.
    while (padding.size() + font.size() < size) {
        padding += comment;
    }
    // STARTFONT has to stay the first line, so the padding goes behind a fresh copy of it and the
    // font's own first line is dropped. Both are 14 bytes, which leaves the total as the loop
    // counted it.
    return "STARTFONT 2.1\n" + padding + font.substr(font.find('\n') + 1);
}

struct RefusalCase {
    const char* what;
    std::string bytes;
    int pixel_size;
    std::string message;  // the whole line, or its start when it ends in "..."
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.what;
}

class RefusedFont : public testing::TestWithParam<RefusalCase> {};

// The reader is called directly, without encoding, so each message is the reader's own.
TEST_P(RefusedFont, IsRefusedWithOneLineAndLeavesNothing) {
    const RefusalCase& c = GetParam();
    font_files::ReadOptions options;
    options.pixel_size = c.pixel_size;
    font_files::BitmapFont font;
    std::string kind;
    std::string error;
    ASSERT_FALSE(font_files::read_font(c.bytes, options, font, kind, error));
    // The length test keeps a message of just "..." from being a pattern that matches everything.
    // For a pattern, both sides are cut to the length of the text before the dots.
    if (c.message.size() > 3 && c.message.compare(c.message.size() - 3, 3, "...") == 0) {
        EXPECT_EQ(error.substr(0, c.message.size() - 3), c.message.substr(0, c.message.size() - 3));
    } else {
        EXPECT_EQ(error, c.message);
    }
    // For a message given only by its start this is the check that covers the rest of the line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_TRUE(font.glyphs.empty());
}

// The text replaced once; the sheet's text chunk keeps its length, so the PNG stays whole.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The new text must be as long as the old, as in "depth 1.." for "descent 1", because the
    // length stored in the chunk is not rewritten. If the text is not found the input comes back
    // unchanged, since replace() throws for a position of npos.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The sizes sit just past their limits. Four header bytes and 32 MiB of zeros are 4 bytes over
// 33554432; the header needs its explicit length of 4 because it starts with a zero byte. CHARS
// 65537 is one too many and is refused on its own line, before any glyph. In the sheet, a box one
// pixel wider raises the expected width from 65 to 81.
std::vector<RefusalCase> refusal_cases() {
    const std::string dejavu = file_contents(dejavu_sans);
    // The fuzz seed of a PNG font sheet: three glyphs in cells of a 3 x 5 box.
    const std::string font_sheet =
        file_contents(std::string(SOURCE_DIR) + "/fuzz/corpus/pcf/font-sheet.png");
    return {
        {"TrueType without --size", dejavu, 0,
         "a TrueType or OpenType font needs --size from 4 to 255 pixels"},
        {"TrueType at 3 pixels", dejavu, 3,
         "a TrueType or OpenType font needs --size from 4 to 255 pixels"},
        {"TrueType at 256 pixels", dejavu, 256,
         "a TrueType or OpenType font needs --size from 4 to 255 pixels"},
        {"TrueType cut short", dejavu.substr(0, 2000), 16, "not a font FreeType can read..."},
        {"TrueType past the file limit", std::string("\0\1\0\0", 4) + std::string(32u << 20, '\0'),
         16, "larger than the TrueType and OpenType limit of 33554432 bytes"},
        {"--size for a bitmap font", small_bdf("", {'A'}), 12,
         "--size is for TrueType and OpenType fonts; a bitmap font has its own size"},
        {"a glyph box of 256 rows", small_bdf("", {'A'}, "3 256 0 0"), 0,
         "line 9: glyph \"c65\": BBX needs a width and height from 0 to 255 and two offsets"},
        {"more than 65536 glyphs",
         small_bdf("", {}).replace(small_bdf("", {}).find("CHARS 0"), 7, "CHARS 65537"), 0,
         "line 5: CHARS needs a count from 0 to 65536"},
        {"a character set that does not map to Unicode",
         small_bdf("STARTPROPERTIES 2\nCHARSET_REGISTRY \"JISX0208.1983\"\nCHARSET_ENCODING "
                   "\"0\"\nENDPROPERTIES\n",
                   {0x2121}),
         0, "the character set JISX0208.1983-0 cannot be mapped to Unicode..."},
        {"a gzipped BDF past the inflated limit", gzipped(padded_bdf((16u << 20) + 1000)), 0,
         "inflates to more than the limit of 16777216 bytes"},
        {"a font sheet whose description gives another box",
         replaced(font_sheet, "box 3 5 0 0", "box 4 5 0 0"), 0,
         "the sheet is 65 x 7 pixels, its description says 81 x 7"},
        {"a font sheet that names a code point twice",
         replaced(font_sheet, "glyph 65 4", "glyph 33 4"), 0,
         "sheet description line 5: a second glyph for code point 33, or more than 65536"},
        {"a font sheet with a line it does not know",
         replaced(font_sheet, "descent 1", "depth 1.."), 0,
         "sheet description line 3: not understood"},
    };
}

// No name generator is given, so the tests are numbered by their place in the list, and a case
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedFont, testing::ValuesIn(refusal_cases()));

// The limit of a gzipped font is the inflated one, 16 MiB, for BDF as for PCF.
TEST(FontLimits, AGzippedBdfOfNineMebibytesInflatedIsRead) {
    const std::string bdf = padded_bdf(9u << 20);
    // This guards the point of the test: the text must be larger than the limit for a plain file,
    // or reading it would not show that the inflated limit applies.
    ASSERT_GT(bdf.size(), font_files::max_file_bytes);
    font_files::BitmapFont font;
    std::string kind;
    std::string error;
    ASSERT_TRUE(font_files::read_font(gzipped(bdf), font, kind, error)) << error;
    EXPECT_EQ(kind, "gzip-compressed BDF");
    EXPECT_EQ(font.glyphs.size(), 2u);
}

// 65536 properties that all name one string of two mebibytes: read in a moment, not in minutes,
// since no string is scanned more than once.
TEST(FontLimits, APcfPropertiesTableIsReadInLinearTime) {
    std::string pcf;
    std::string error;
    ASSERT_TRUE(font_files::inflate_gzip(file_contents(x11_misc_fonts + "5x7.pcf.gz"), pcf, error))
        << error;
    // Writes least significant byte first over bytes that are already there; it never lengthens
    // the string.
    const auto put_u32 = [](std::string& bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xff);
        }
    };
    const auto get_u32 = [](const std::string& bytes, std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            // The cast to an unsigned byte matters where char is signed: a byte from 0x80 up would
            // otherwise be sign-extended and set all the higher bits.
            value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
        }
        return value;
    };
    // A properties table, least significant byte first: every entry names offset 0.
    const std::uint32_t count = 65536;
    // The table is a format word, the count, 9 bytes for each property and the size of the
    // strings. The entries take 65536 x 9 = 589824 bytes; PCF pads after them only when the count
    // is not a multiple of 4, so the size follows directly. Zeros already give every entry name
    // offset 0.
    std::string table(8 + count * 9 + 4, '\0');
    put_u32(table, 4, count);
    // Scanning this string anew for each entry would mean 65536 x 2 MiB, which is 128 GiB of
    // reading.
    const std::string strings = std::string(2u << 20, 'P') + '\0';
    put_u32(table, 8 + count * 9, std::uint32_t(strings.size()));
    table += strings;
    // Its entry in the table of contents points past the end of the file, where it goes.
    const std::uint32_t tables = get_u32(pcf, 4);
    bool replaced = false;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t entry = 8 + i * 16;
        // An entry has four words: type, format, size and offset. Type 1 is the properties table.
        if (get_u32(pcf, entry) == 1) {
            put_u32(pcf, entry + 8, std::uint32_t(table.size()));
            // The offset is the file's present length, so the table may be appended only after
            // this loop.
            put_u32(pcf, entry + 12, std::uint32_t(pcf.size()));
            replaced = true;
        }
    }
    // Without this a file that lacks the entry would be read quickly with the big table never
    // looked at, and the test would pass for nothing.
    ASSERT_TRUE(replaced);
    pcf += table;

    font_files::BitmapFont font;
    std::string kind;
    // The clock starts after the table is built, so only the reading is measured, and a steady
    // clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(font_files::read_font(pcf, font, kind, error)) << error;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_FALSE(font.glyphs.empty());
}

// Fonts in other character sets come out in Unicode: KOI8-R's 0xE1 is U+0410, ISO8859-15's
// 0xA4 the euro sign.
TEST(CharacterSets, ConvertSingleByteSetsToUnicode) {
    // Each file is read twice: read_font converts the codes to Unicode, while read_pcf, which
    // takes the inflated bytes, leaves them as the file has them. The same drawing must turn up
    // under both codes.
    for (const auto& [name, file_code, code_point] :
         {std::tuple{"10x20-KOI8-R", 0xe1, 0x410}, std::tuple{"10x20-ISO8859-15", 0xa4, 0x20ac}}) {
        const std::string bytes = file_contents(x11_misc_fonts + name + ".pcf.gz");
        font_files::BitmapFont mapped;
        std::string kind;
        std::string error;
        ASSERT_TRUE(font_files::read_font(bytes, mapped, kind, error)) << name << ": " << error;
        std::string inflated;
        ASSERT_TRUE(font_files::inflate_gzip(bytes, inflated, error));
        font_files::BitmapFont raw;
        ASSERT_TRUE(font_files::read_pcf(inflated, raw, error));
        // The result points into the font's own glyph list, so it is good only while that font
        // lives unchanged. The cast at the end gives both returns one type, which a lambda without
        // a declared return type requires.
        const auto find = [](const font_files::BitmapFont& font, int code) {
            for (const font_files::BitmapGlyph& glyph : font.glyphs) {
                if (glyph.code == code) {
                    return &glyph;
                }
            }
            return static_cast<const font_files::BitmapGlyph*>(nullptr);
        };
        const font_files::BitmapGlyph* converted = find(mapped, code_point);
        const font_files::BitmapGlyph* original = find(raw, file_code);
        ASSERT_TRUE(converted != nullptr && original != nullptr) << name;
        EXPECT_EQ(converted->pixels, original->pixels) << name;
        // The glyph must have moved, not been copied: nothing may remain at U+00E1 or U+00A4,
        // characters that KOI8-R and ISO8859-15 do not contain.
        EXPECT_EQ(find(mapped, file_code), nullptr) << name;
        // ASCII stays where it was.
        ASSERT_NE(find(mapped, 'A'), nullptr);
        EXPECT_EQ(find(mapped, 'A')->pixels, find(raw, 'A')->pixels) << name;
    }
}

// DejaVu Sans has a kern table: "AV" is drawn closer by FreeType's own adjustment, and
// without kerning exactly the two advances apart.
TEST(Kerning, ComesFromTheKernTableAndCanBeLeftOut) {
    const std::string bytes = file_contents(dejavu_sans);
    font_files::ReadOptions options = options_for(16, "32-126");
    const Imported kerned = import_any_size(bytes, options);
    // The same options are used again with this one change, so any difference between the two
    // fonts is due to kerning.
    options.kerning = false;
    const Imported plain = import_any_size(bytes, options);
    ASSERT_TRUE(kerned.ok && plain.ok) << kerned.error << plain.error;
    EXPECT_GT(kerned.font.kerning.size(), 50u);
    EXPECT_TRUE(plain.font.kerning.empty());

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, dejavu_sans.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    FT_Vector kerning{};
    ASSERT_EQ(FT_Get_Kerning(face, FT_Get_Char_Index(face, 'A'), FT_Get_Char_Index(face, 'V'),
                             FT_KERNING_DEFAULT, &kerning),
              0);
    // Kerning comes in 26.6 fixed point, 64 units to a pixel, and FT_KERNING_DEFAULT has already
    // fitted it to whole pixels, so -64 becomes -1 with nothing lost.
    const int adjust = int(kerning.x >> 6);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // With an adjustment of 0 the kerned and the plain width would be equal, and the comparisons
    // below would prove nothing.
    ASSERT_LT(adjust, 0);

    const Font with = kerned.encoded.font();
    const Font without = plain.encoded.font();
    EXPECT_EQ(text_width(with, "AV"), text_width(with, "A") + text_width(with, "V") + adjust);
    EXPECT_EQ(text_width(without, "AV"), text_width(without, "A") + text_width(without, "V"));
}

// A name ending in an underscore gives names of the tables without a double underscore, which
// C++ reserves, in both formats.
TEST(GeneratedSource, ANameEndingInAnUnderscoreWritesNoDoubleUnderscore) {
    const FontTable table = {};
    const std::string cell = font_files::font_source(table, "font_x_", {"a test"});
    // Joining "font_x_" and "_sheet" as they are would give "font_x__sheet"; one of the two
    // underscores has to go.
    EXPECT_NE(cell.find("font_x_sheet"), std::string::npos) << cell;
    EXPECT_EQ(cell.find("__"), std::string::npos) << cell;

    // The font needs '?' beside 'A' because import_any_size() names that character to the encoder.
    const Imported imported = import_any_size(small_bdf("", {'?', 'A'}), options_for(0, "32-126"));
    ASSERT_TRUE(imported.ok) << imported.error;
    const std::string font =
        font_files::encoded_font_source(imported.encoded, "font_x_", {"a test"});
    // The font variable itself keeps the name exactly as given, final underscore included.
    EXPECT_NE(font.find("extern const Font font_x_;"), std::string::npos) << font;
    EXPECT_EQ(font.find("__"), std::string::npos) << font;
}

}  // namespace
