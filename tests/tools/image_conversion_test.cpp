// From picture files made here to one-bit pictures and their C++ source: the luminance
// threshold, transparency, inversion, a palette picture, the two dithers' share of lit pixels,
// the size limit and the two forms of the generated source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/pictures/image_header.h"
#include "tests/tools/test_pictures.h"
#include "tools/image_conversion.h"

namespace {

// The picture written as a PNG and decoded again, as image-import reads it.
emulator::RgbaImage through_png(const emulator::RgbaImage& image) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = file_bytes(folder.png("picture.png", image));
    emulator::RgbaImage decoded(0, 0, 0);
    std::string reason;
    EXPECT_TRUE(decode_image(bytes.data(), bytes.size(), decoded, reason)) << reason;
    return decoded;
}

std::string rows_of(const OneBitImage& image) {
    std::string text;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            text += image.lit(x, y) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

OneBitImage thresholded(const emulator::RgbaImage& image, int threshold, bool invert = false) {
    ConversionOptions options;
    options.threshold = threshold;
    options.invert = invert;
    return convert_to_one_bit(image, options);
}

int lit_count(const OneBitImage& image, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += image.lit(x, y) ? 1 : 0;
        }
    }
    return count;
}

TEST(ImageConversion, AGreyRampIsLitFromTheThresholdOn) {
    // 0, 17, 34, ... 255: sixteen greys, one a column.
    const emulator::RgbaImage ramp =
        through_png(make_picture(16, 1, [](int x, int) { return grey(x * 17); }));
    struct Case {
        int threshold;
        bool invert;
        const char* row;
    };
    const Case cases[] = {
        {128, false, "........########\n"},  // 119 dark, 136 lit
        {0, false, "################\n"},   {255, false, "...............#\n"},
        {136, false, "........########\n"}, {137, false, ".........#######\n"},
        {128, true, "########........\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows_of(thresholded(ramp, c.threshold, c.invert)), c.row)
            << "threshold " << c.threshold << (c.invert ? " inverted" : "");
    }
}

TEST(ImageConversion, ColoursGoByLuminanceAndTransparentPixelsStayDark) {
    // Red (76), green (150), blue (29), yellow (226), white at alpha 127 and 128, black at
    // alpha 0 and white at alpha 0.
    const std::uint32_t colours[] = {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0xffff00ffu,
                                     0xffffff7fu, 0xffffff80u, 0x00000000u, 0xffffff00u};
    const emulator::RgbaImage swatches =
        through_png(make_picture(8, 1, [&colours](int x, int) { return colours[x]; }));
    EXPECT_EQ(rows_of(thresholded(swatches, 128)), ".#.#.#..\n");
    // Inversion swaps the opaque pixels only: transparency stays dark.
    EXPECT_EQ(rows_of(thresholded(swatches, 128, true)), "#.#.....\n");
    EXPECT_EQ(luminance(255, 0, 0), 76);
    EXPECT_EQ(luminance(0, 255, 0), 150);
    EXPECT_EQ(luminance(255, 255, 255), 255);
}

TEST(ImageConversion, OnePixelPicturesAndRowsPaddedToWholeBytes) {
    const OneBitImage one =
        thresholded(through_png(make_picture(1, 1, [](int, int) { return grey(200); })), 128);
    ASSERT_EQ(one.bits.size(), 1u);
    EXPECT_EQ(one.bits[0], 0x80);

    // 9 wide: two bytes a row, the padding clear.
    const OneBitImage nine = thresholded(
        make_picture(9, 2, [](int x, int y) { return grey((x + y) % 2 == 0 ? 255 : 0); }), 128);
    EXPECT_EQ(nine.bits, (std::vector<std::uint8_t>{0xaa, 0x80, 0x55, 0x00}));
}

// A horizontal ramp dithered lights each band of columns in proportion to its mean grey, where
// the plain threshold lights whole halves.
TEST(ImageConversion, BothDithersLightARampInProportionToItsGrey) {
    const emulator::RgbaImage ramp =
        through_png(make_picture(256, 64, [](int x, int) { return grey(x); }));
    for (const Dither dither : {Dither::floyd_steinberg, Dither::ordered}) {
        ConversionOptions options;
        options.dither = dither;
        const OneBitImage dithered = convert_to_one_bit(ramp, options);
        for (int band = 0; band < 8; ++band) {
            const int x0 = band * 32;
            const double mean_grey = x0 + 15.5;
            const double share = lit_count(dithered, x0, x0 + 32) / (32.0 * 64.0);
            EXPECT_NEAR(share, mean_grey / 255.0, 0.02)
                << (dither == Dither::ordered ? "ordered" : "Floyd-Steinberg") << ", band " << band;
        }
        EXPECT_NEAR(lit_count(dithered, 0, 256) / (256.0 * 64.0), 0.5, 0.01);
    }
    // A flat mid grey in the ordered dither is the checkerboard of Bayer's matrix at level 32.
    ConversionOptions ordered;
    ordered.dither = Dither::ordered;
    const OneBitImage flat =
        convert_to_one_bit(make_picture(8, 2, [](int, int) { return grey(128); }), ordered);
    EXPECT_EQ(rows_of(flat), "#.#.#.#.\n.#.#.#.#\n");
}

// Floyd-Steinberg passes a pixel's rounding error on in sixteenths: 7 to the right, 3 below to
// the left, 5 below and 1 below to the right, and none across an edge. Each case isolates one
// share: a dark pixel of grey 32 sends out an error of 32, pixels that the error takes exactly to
// white pass nothing on, and the pixel under test sits one grey either side of where its share
// lights it (a pixel is lit from 127.5 on).
TEST(ImageConversion, FloydSteinbergSendsEachShareOfTheErrorToItsNeighbour) {
    struct Case {
        const char* share;
        int width;
        std::vector<int> greys;  // row by row
        const char* rows;
    };
    const Case cases[] = {
        {"7/16 to the right", 2, {32, 114}, ".#\n"},
        {"7/16 to the right", 2, {32, 113}, "..\n"},
        {"5/16 below", 1, {32, 118}, ".\n#\n"},
        {"5/16 below", 1, {32, 117}, ".\n.\n"},
        {"3/16 below to the left", 2, {0, 32, 122, 0}, "..\n#.\n"},
        {"3/16 below to the left", 2, {0, 32, 121, 0}, "..\n..\n"},
        {"1/16 below to the right", 2, {32, 241, 245, 126}, ".#\n##\n"},
        {"1/16 below to the right", 2, {32, 241, 245, 125}, ".#\n#.\n"},
        // The right-hand pixel's 7/16 is not carried to the start of the next row, which gets
        // its 3/16 only (32 * 10/16 would light 110).
        {"none across the right edge", 2, {0, 32, 110, 0}, "..\n..\n"},
    };
    ConversionOptions options;
    options.dither = Dither::floyd_steinberg;
    for (const Case& c : cases) {
        const int height = static_cast<int>(c.greys.size()) / c.width;
        const emulator::RgbaImage picture = make_picture(
            c.width, height, [&c](int x, int y) { return grey(c.greys[y * c.width + x]); });
        EXPECT_EQ(rows_of(convert_to_one_bit(picture, options)), c.rows)
            << c.share << ", last grey " << c.greys.back();
    }
}

// The ordered dither lights a flat grey g in the cells of each 8 x 8 tile whose rank in Bayer's
// matrix is below about g / 4: rank 0 at the top left, 1 in the middle, then 2, 3 and on in
// Bayer's order, the tile repeated across the picture.
TEST(ImageConversion, OrderedDitherLightsBayersCellsOfTheTileForAFlatGrey) {
    struct Case {
        int grey;
        const char* tile;
    };
    const Case cases[] = {
        {0, "........\n........\n........\n........\n........\n........\n........\n........\n"},
        {4, "#.......\n........\n........\n........\n........\n........\n........\n........\n"},
        {8, "#.......\n........\n........\n........\n....#...\n........\n........\n........\n"},
        {16, "#...#...\n........\n........\n........\n#...#...\n........\n........\n........\n"},
        {32, "#...#...\n........\n..#...#.\n........\n#...#...\n........\n..#...#.\n........\n"},
        {252, "########\n########\n########\n########\n########\n########\n########\n.#######\n"},
        {255, "########\n########\n########\n########\n########\n########\n########\n########\n"},
    };
    ConversionOptions options;
    options.dither = Dither::ordered;
    for (const Case& c : cases) {
        const OneBitImage tiles = convert_to_one_bit(
            make_picture(16, 16, [&c](int, int) { return grey(c.grey); }), options);
        std::string expected;
        const std::string tile = c.tile;
        for (int repeat = 0; repeat < 2; ++repeat) {
            for (std::size_t at = 0; at < tile.size(); at = tile.find('\n', at) + 1) {
                const std::string row = tile.substr(at, 8);
                expected += row + row + "\n";
            }
        }
        EXPECT_EQ(rows_of(tiles), expected) << "grey " << c.grey;
    }
}

TEST(ImageConversion, PicturesBeyondTheSideLimitAndNonPicturesAreRefused) {
    ScratchFolder folder;
    std::string reason;
    emulator::RgbaImage decoded(0, 0, 0);
    const auto decode = [&](const std::vector<std::uint8_t>& bytes) {
        reason.clear();
        return decode_image(bytes.data(), bytes.size(), decoded, reason);
    };
    const emulator::RgbaImage widest(image_side_limit, 1, grey(255));
    EXPECT_TRUE(decode(file_bytes(folder.png("widest.png", widest)))) << reason;
    const emulator::RgbaImage too_wide(image_side_limit + 1, 1, grey(255));
    EXPECT_FALSE(decode(file_bytes(folder.png("too-wide.png", too_wide))));
    EXPECT_EQ(reason, "the picture is 2049 x 1 pixels; at most 2048 on either side is accepted");
    const emulator::RgbaImage too_tall(1, image_side_limit + 1, grey(255));
    EXPECT_FALSE(decode(file_bytes(folder.png("too-tall.png", too_tall))));

    EXPECT_FALSE(decode({}));
    EXPECT_EQ(reason, "the file is empty");
    const std::string text = "int main() {}\n";
    EXPECT_FALSE(decode(std::vector<std::uint8_t>(text.begin(), text.end())));
    EXPECT_EQ(reason, "not a picture that can be read (PNG, BMP, GIF, JPEG, TGA, PSD, HDR or PIC)");
    // A PNG cut short after its header.
    std::vector<std::uint8_t> truncated = file_bytes(folder.png("whole.png", widest));
    truncated.resize(40);
    EXPECT_FALSE(decode(truncated));
}

// The size a header declares is checked before SFML decodes anything, since its decoder makes
// room for the whole picture at once: each file below is its header and nothing more, which
// SFML alone would refuse as no picture at all.
TEST(ImageConversion, SidesAHeaderDeclaresBeyondTheLimitAreRefusedBeforeDecoding) {
    const auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    const std::string too_large =
        "the picture is 65535 x 65535 pixels; at most 2048 on either side is accepted";
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        std::string message;
    } cases[] = {
        {"PNG", bytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xff\xff\0\0\xff\xff", 24)),
         too_large},
        {"GIF", bytes(std::string("GIF89a\xff\xff\xff\xff\x80\0\0", 13)), too_large},
        {"BMP, rows from the top",
         bytes(std::string("BM") + std::string(12, '\0') +
               std::string("\x28\0\0\0\xff\xff\0\0\x01\0\xff\xff", 12)),
         too_large},
        {"JPEG",
         bytes(std::string("\xff\xd8\xff\xe0\0\x04JF\xff\xc0\0\x11\x08\xff\xff\xff\xff", 17)),
         too_large},
        {"PSD",
         bytes(std::string("8BPS\0\x01", 6) + std::string(8, '\0') +
               std::string("\0\0\xff\xff\0\0\xff\xff", 8)),
         too_large},
        {"HDR", bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 65535 +X 65535\n"), too_large},
        {"TGA",
         bytes(std::string("\0\0\x02", 3) + std::string(9, '\0') +
               std::string("\xff\xff\xff\xff\x18\0", 6)),
         too_large},
        {"BMP of no pixels",
         bytes(std::string("BM") + std::string(12, '\0') + "\x28" + std::string(11, '\0')),
         "the picture has no pixels"},
    };
    for (const auto& test : cases) {
        emulator::RgbaImage decoded(0, 0, 0);
        std::string reason;
        EXPECT_FALSE(decode_image(test.file.data(), test.file.size(), decoded, reason))
            << test.what;
        EXPECT_EQ(reason, test.message) << test.what;
        EXPECT_TRUE(decoded.pixels.empty()) << test.what;
    }
}

// A TGA has no signature, so whatever no other format claims is read as one; only a header
// whose fields a TGA can hold counts as a picture. Text and PNM files are not pictures, however
// their bytes 12 to 15 read as a size.
TEST(ImageConversion, FilesWithoutASignatureAreNotPicturesUnlessTheirTgaHeaderIsSound) {
    const std::string not_a_picture =
        "not a picture that can be read (PNG, BMP, GIF, JPEG, TGA, PSD, HDR or PIC)";
    const auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    const auto netpbm = [](const std::string& side) {
        // The comment puts 272 x 272 where a TGA header holds its size.
        return std::string("P5\n#comments\x10\x01\x10\x01\n") + side + " " + side + "\n255\n" +
               std::string(64, '\x7f');
    };
    // An 18-byte TGA header of the given image type, colour-map type and bits per pixel, 2 x 1
    // pixels, and its pixels.
    const auto tga = [](int image_type, int colour_map_type, int bits_per_pixel) {
        std::string header(18, '\0');
        header[1] = static_cast<char>(colour_map_type);
        header[2] = static_cast<char>(image_type);
        if (colour_map_type == 1) {
            header[5] = 2;  // two entries
            header[7] = 24;
        }
        header[12] = 2;
        header[14] = 1;
        header[16] = static_cast<char>(bits_per_pixel);
        const std::string palette =
            colour_map_type == 1 ? std::string("\0\0\0\xff\xff\xff", 6) : "";
        return header + palette + std::string(8, '\xff');
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
    } refused[] = {
        {"the project's CMakeLists.txt", file_bytes(std::string(SOURCE_DIR) + "/CMakeLists.txt")},
        {"a shell script", file_bytes(std::string(SOURCE_DIR) + "/scripts/subproject-test.sh")},
        {"a PNM declaring 23170 x 23170", bytes(netpbm("23170"))},
        {"a PNM declaring 3000 x 3000", bytes(netpbm("3000"))},
        {"a PNM of 4 x 4", bytes(netpbm("4"))},
        {"a TGA of image type 0, no pixels", bytes(tga(0, 0, 24))},
        {"a TGA of image type 4", bytes(tga(4, 0, 24))},
        {"a TGA of colour-map type 2", bytes(tga(2, 2, 24))},
        {"a TGA of 7 bits a pixel", bytes(tga(2, 0, 7))},
    };
    for (const auto& test : refused) {
        emulator::RgbaImage decoded(0, 0, 0);
        std::string reason;
        EXPECT_FALSE(decode_image(test.file.data(), test.file.size(), decoded, reason))
            << test.what;
        EXPECT_EQ(reason, not_a_picture) << test.what;
    }
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
    } accepted[] = {
        {"a true-colour TGA", bytes(tga(2, 0, 32))},
        {"a grey TGA", bytes(tga(3, 0, 8))},
        {"a colour-mapped TGA", bytes(tga(1, 1, 8))},
    };
    for (const auto& test : accepted) {
        emulator::RgbaImage decoded(0, 0, 0);
        std::string reason;
        EXPECT_TRUE(decode_image(test.file.data(), test.file.size(), decoded, reason))
            << test.what << ": " << reason;
        EXPECT_EQ(decoded.width, 2) << test.what;
        EXPECT_EQ(decoded.height, 1) << test.what;
    }
}

// A JPEG of SCANS scans of one byte each, 8 x 8 pixels: the scans are counted before the decoder
// sees the file, since a progressive decoder passes over the whole picture once a scan. Bytes
// inside a scan that only look like markers (a stuffed 0xff 0x00, a restart marker) start none.
std::vector<std::uint8_t> jpeg_of_scans(std::size_t scans) {
    std::string file("\xff\xd8\xff\xc2\0\x0b\x08\0\x08\0\x08\x01\x01\x11\0", 15);
    const std::string scan("\xff\xda\0\x08\x01\x01\0\0\0\0\x12\xff\0\xff\xd0\x34", 16);
    file.reserve(file.size() + scans * scan.size() + 2);
    for (std::size_t i = 0; i < scans; ++i) {
        file += scan;
    }
    file += "\xff\xd9";
    return std::vector<std::uint8_t>(file.begin(), file.end());
}

TEST(ImageConversion, AJpegOfMoreScansThanTheLimitIsRefusedBeforeDecoding) {
    std::string reason;
    const std::vector<std::uint8_t> at_limit = jpeg_of_scans(emulator::jpeg_scan_limit);
    EXPECT_TRUE(emulator::check_declared_image_size(at_limit.data(), at_limit.size(),
                                                    image_side_limit, reason))
        << reason;
    const std::string too_many = "the JPEG holds more than " +
                                 std::to_string(emulator::jpeg_scan_limit) +
                                 " scans, which would take long to decode";
    for (const std::size_t scans : {emulator::jpeg_scan_limit + 1, std::size_t{190000}}) {
        const std::vector<std::uint8_t> file = jpeg_of_scans(scans);
        reason.clear();
        EXPECT_FALSE(
            emulator::check_declared_image_size(file.data(), file.size(), image_side_limit, reason))
            << scans;
        EXPECT_EQ(reason, too_many) << scans;
        emulator::RgbaImage decoded(0, 0, 0);
        EXPECT_FALSE(decode_image(file.data(), file.size(), decoded, reason)) << scans;
        EXPECT_EQ(reason, too_many) << scans;
    }
}

TEST(ImageConversion, SmallPicturesAreWrittenAsRowsAndLargeOnesAsBytes) {
    const OneBitImage small =
        thresholded(make_picture(3, 2, [](int x, int y) { return grey(x == y ? 255 : 0); }), 128);
    const std::string source = bitmap_source(small, "tick", "tick.png", "threshold 128");
    EXPECT_EQ(source,
              "// tick: 3 x 2 pixels, from \"tick.png\" by image-import (threshold 128).\n"
              "// Each row is a row of the display, '#' lit and '.' dark.\n"
              "// Where it is drawn: extern const Bitmap tick;\n"
              "#include \"renderer/bitmap_picture.h\"\n"
              "\n"
              "namespace {\n"
              "\n"
              "// clang-format off\n"
              "constexpr const char* tick_rows[] = {\n"
              "    \"#..\",\n"
              "    \".#.\",\n"
              "};\n"
              "// clang-format on\n"
              "static_assert(bitmap_picture::is_well_formed<3>(tick_rows),\n"
              "              \"every row of tick is 3 '#' or '.'\");\n"
              "constexpr auto tick_bytes = bitmap_picture::pack<3>(tick_rows);\n"
              "\n"
              "}  // namespace\n"
              "\n"
              "extern const Bitmap tick;\n"
              "const Bitmap tick = {3, 2, tick_bytes.bytes};\n");

    // 65 columns is one past the picture form.
    const OneBitImage wide =
        thresholded(make_picture(65, 1, [](int x, int) { return grey(x < 8 ? 255 : 0); }), 128);
    const std::string bytes = bitmap_source(wide, "wide", "a\nb.png", "threshold 128");
    EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1),
              "// wide: 65 x 1 pixels, from \"a?b.png\" by image-import (threshold 128).\n");
    EXPECT_NE(
        bytes.find(
            "    0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,\n};\n// clang-format on\n"),
        std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("const Bitmap wide = {65, 1, wide_bytes};"), std::string::npos);
}

TEST(ImageConversion, ThePreviewShowsEachPixelAsABlock) {
    const OneBitImage image =
        thresholded(make_picture(2, 1, [](int x, int) { return grey(x == 0 ? 255 : 0); }), 128);
    EXPECT_EQ(preview_scale(image), 8);
    const emulator::RgbaImage preview = preview_image(image, 3);
    ASSERT_EQ(preview.width, 6);
    ASSERT_EQ(preview.height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t* pixel = &preview.pixels[(std::size_t(y) * 6 + x) * 4];
            EXPECT_EQ(pixel[0], x < 3 ? 255 : 0) << x << ", " << y;
            EXPECT_EQ(pixel[3], 255);
        }
    }
    OneBitImage large;
    large.width = 400;
    large.height = 300;
    EXPECT_EQ(preview_scale(large), 2);
    large.width = 2048;
    EXPECT_EQ(preview_scale(large), 1);
}

// SFML writes only RGBA pictures, so the palette picture is an 8-bit BMP written here by hand:
// a 40-byte header, five palette entries (blue, green, red, 0) and rows of palette indices,
// bottom row first, each padded to four bytes.
std::vector<std::uint8_t> palette_bmp(int width, int height,
                                      const std::vector<std::uint32_t>& palette_rgb,
                                      const std::vector<std::uint8_t>& indices) {
    const std::size_t row_size = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    const std::size_t data_offset = 14 + 40 + 4 * palette_rgb.size();
    const std::size_t file_size = data_offset + row_size * height;
    std::vector<std::uint8_t> file;
    const auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    file.push_back('B');
    file.push_back('M');
    put(static_cast<std::uint32_t>(file_size), 4);
    put(0, 4);
    put(static_cast<std::uint32_t>(data_offset), 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);  // planes
    put(8, 2);  // bits per pixel
    put(0, 4);  // no compression
    put(static_cast<std::uint32_t>(row_size * height), 4);
    put(2835, 4);
    put(2835, 4);
    put(static_cast<std::uint32_t>(palette_rgb.size()), 4);
    put(0, 4);
    for (const std::uint32_t rgb : palette_rgb) {
        put(((rgb & 0xffu) << 16) | (rgb & 0xff00u) | ((rgb >> 16) & 0xffu), 4);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (std::size_t x = 0; x < row_size; ++x) {
            file.push_back(x < static_cast<std::size_t>(width) ? indices[y * width + x] : 0);
        }
    }
    return file;
}

TEST(ImageConversion, APaletteImageIsReadThroughItsPalette) {
    // Black, white, grey 128, red (luminance 76) and green (150).
    const std::vector<std::uint32_t> palette = {0x000000u, 0xffffffu, 0x808080u, 0xff0000u,
                                                0x00ff00u};
    const std::vector<std::uint8_t> indices = {0, 1, 2, 3, 4,  //
                                               4, 3, 2, 1, 0,  //
                                               1, 1, 0, 0, 2};
    const std::vector<std::uint8_t> bmp = palette_bmp(5, 3, palette, indices);
    emulator::RgbaImage decoded(0, 0, 0);
    std::string reason;
    ASSERT_TRUE(decode_image(bmp.data(), bmp.size(), decoded, reason)) << reason;
    ASSERT_EQ(decoded.width, 5);
    ASSERT_EQ(decoded.height, 3);
    EXPECT_EQ(rows_of(thresholded(decoded, 128)), ".##.#\n#.##.\n##..#\n");
}

}  // namespace
