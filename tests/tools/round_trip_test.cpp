// Every built-in font out and back in: through our BDF, through the PNG sheet as a file,
// and through PCF written by Debian's bdftopcf in each byte order, bit order, row padding and
// scan unit; and the source written for it against the font's own source in renderer/fonts/.
#include <gtest/gtest.h>
#include <zlib.h>

#include <ostream>
#include <string>

#include "renderer/font_registry.h"
#include "tests/tools/external_tools.h"
#include "tests/tools/font_import_support.h"
#include "tools/font_files/bdf_writer.h"
#include "tools/font_files/font_source_writer.h"
#include "tools/font_files/output_file.h"
#include "tools/font_files/png_sheet.h"

// Test names and failure messages show the font by name.
void PrintTo(const BuiltinFont& font, std::ostream* out) {
    *out << font.name;
}

namespace {

class BuiltinFontRoundTrip : public testing::TestWithParam<BuiltinFont> {};

TEST_P(BuiltinFontRoundTrip, ThroughBdf) {
    const ImportResult result = import_font(font_files::bdf_font(*GetParam().table, "test"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(same_table(result.table, *GetParam().table));
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
}

TEST_P(BuiltinFontRoundTrip, ThroughThePngSheet) {
    const std::string path = temporary_path("sheet.png");
    std::string error;
    ASSERT_TRUE(
        font_files::write_png_whole(path, font_files::png_sheet_image(*GetParam().table), error))
        << error;
    const ImportResult result = import_font(file_contents(path));
    std::remove(path.c_str());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(same_table(result.table, *GetParam().table));
}

TEST_P(BuiltinFontRoundTrip, ThroughPcfInEveryLayoutBdftopcfWrites) {
    const std::string bdf_path = temporary_path("export.bdf");
    write_contents(bdf_path, font_files::bdf_font(*GetParam().table, "test"));
    // bdftopcf's -p8 is left out: it writes a row padding of 1 and blank bitmaps.
    for (const char* layout : {"-p1 -u1 -m -M", "-p4 -u4 -l -L", "-p2 -u2 -m -L", "-p1 -u4 -l -M",
                               "-p4 -u2 -m -L", "-p2 -u1 -l -L"}) {
        const std::string pcf_path = temporary_path("export.pcf");
        ASSERT_TRUE(
            run(std::string("bdftopcf ") + layout + " -o '" + pcf_path + "' '" + bdf_path + "'"))
            << "bdftopcf refused our BDF (make test installs xfonts-utils)";
        const ImportResult result = import_font(file_contents(pcf_path));
        std::remove(pcf_path.c_str());
        ASSERT_TRUE(result.ok) << layout << ": " << result.error;
        EXPECT_TRUE(same_table(result.table, *GetParam().table)) << layout;
    }
    std::remove(bdf_path.c_str());
}

// The quoted rows of a source, the picture without its comments and names.
std::string sheet_rows(const std::string& source) {
    std::string rows;
    std::size_t start = 0;
    while ((start = source.find("\n    \"", start)) != std::string::npos) {
        const std::size_t end = source.find('\n', start + 1);
        rows += source.substr(start + 1, end - start);
        start = end;
    }
    return rows;
}

TEST_P(BuiltinFontRoundTrip, WritesTheSamePictureAsTheFontsOwnSource) {
    const std::string name = GetParam().name;
    const std::string own =
        file_contents(std::string(SOURCE_DIR) + "/renderer/fonts/" + name.substr(5) + ".cpp");
    ASSERT_FALSE(own.empty());
    const std::string written = font_files::font_source(*GetParam().table, name, {"a test"});
    EXPECT_EQ(sheet_rows(written), sheet_rows(own));
    // 96 rows of `    "...... (eight glyphs) ......",` and their line ends.
    EXPECT_EQ(sheet_rows(written).size(), 96u * (4 + 1 + 55 + 2 + 1));
}

INSTANTIATE_TEST_SUITE_P(AllThirteen, BuiltinFontRoundTrip, testing::ValuesIn(builtin_fonts),
                         [](const testing::TestParamInfo<BuiltinFont>& info) {
                             return std::string(info.param.name);
                         });

TEST(PngSheet, RefusesAPictureOfAnotherSizeBeforeDecodingIt) {
    const std::string path = temporary_path("wide.png");
    std::string error;
    ASSERT_TRUE(font_files::write_png_whole(path, emulator::RgbaImage(97, 48, 0xffffffffu), error));
    const ImportResult result = import_font(file_contents(path));
    std::remove(path.c_str());
    EXPECT_EQ(result.error,
              "a PNG sheet is 96 x 48 pixels (16 x 6 cells of 6 x 8), this one is 97 x 48");
}

TEST(PngSheet, TakesDarkOpaquePixelsAsLit) {
    emulator::RgbaImage image(96, 48, 0xffffffffu);
    image.set(0, 0, 0x000000ffu);          // black: lit
    image.set(1, 0, 0x7f7f7fffu);          // dark grey: lit
    image.set(2, 0, 0x808080ffu);          // light grey: not
    image.set(3, 0, 0x00000000u);          // transparent black: not
    image.set(6 + 5, 8 + 7, 0x102030ffu);  // the last pixel of the cell of '1' (49)
    const std::string path = temporary_path("grey.png");
    std::string error;
    ASSERT_TRUE(font_files::write_png_whole(path, image, error));
    const ImportResult result = import_font(file_contents(path));
    std::remove(path.c_str());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(glyph_picture(result.table, ' '), joined({"##....", "......", "......", "......",
                                                        "......", "......", "......", "......"}));
    EXPECT_EQ(result.table['1' - 32][5], 0x80);
}

TEST(PngSheet, RefusesATruncatedFile) {
    const std::string path = temporary_path("whole.png");
    std::string error;
    ASSERT_TRUE(font_files::write_png_whole(path, font_files::png_sheet_image(font_5x5), error));
    const std::string bytes = file_contents(path);
    std::remove(path.c_str());
    EXPECT_EQ(import_font(bytes.substr(0, bytes.size() / 2)).error,
              "truncated or damaged PNG file");
}

// A PNG chunk: its length, type and data, and a checksum nobody reads here.
std::string png_chunk(const std::string& type, const std::string& data) {
    std::string chunk;
    for (const int shift : {24, 16, 8, 0}) {
        chunk.push_back(static_cast<char>(data.size() >> shift));
    }
    return chunk + type + data + "crc!";
}

// A whole file whose compressed pixels stop early, inside a block with Huffman codes of its
// own: SFML's decoder reads zero bits past the end of such a stream and goes on writing
// pixels, making room as it goes (hundreds of megabytes for one sheet), so the file is refused
// before it is decoded.
TEST(PngSheet, RefusesAStreamCutOffInsideAWholeFile) {
    std::string rows;
    for (int y = 0; y < 48; ++y) {
        rows += '\0';  // no filter
        for (int x = 0; x < 96; ++x) {
            const char value = (x * 7 + y * 3) % 5 == 0 ? '\0' : '\xff';
            rows += std::string(3, value) + '\xff';
        }
    }
    uLongf length = compressBound(uLong(rows.size()));
    std::string packed(length, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                        reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()), 9),
              Z_OK);
    packed.resize(length / 2);
    const std::string header("\0\0\0\x60\0\0\0\x30\x08\x06\0\0\0", 13);  // 96 x 48 RGBA
    const std::string png = "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) +
                            png_chunk("IDAT", packed) + png_chunk("IEND", "");
    EXPECT_EQ(import_font(png).error, "truncated or damaged PNG file");
}

}  // namespace
