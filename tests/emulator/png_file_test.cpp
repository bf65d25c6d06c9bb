// PNG through libspng: every pixel format a PNG may hold, written here by hand, decodes to the
// RGBA it means; what we encode decodes to itself; and a file damaged past our own checks is
// refused by the decoder in one line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "emulator/pictures/png_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the value with its highest byte first, as PNG stores its integers: 3 becomes 0, 0, 0, 3.
// The shift is signed so that the loop can end when it goes below zero.
void append_u32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Writes one PNG chunk as length, type, data and CRC. The type must have at least four characters,
// of which the first four are written.
void append_chunk(Bytes& png, const char* type, const Bytes& data) {
    append_u32(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length, because the CRC covers the type and the data but not the length, and
    // the length counts the data alone.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    append_u32(png, static_cast<std::uint32_t>(
                        crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// One hand-made picture: the parts png_of assembles into a file, and the pixels that must come out
// of it.
struct Format {
    const char* what;
    std::uint8_t depth;
    // PNG's own codes: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    std::uint8_t colour_type;
    bool interlaced;
    Bytes raw;  // the filtered rows (filter byte 0), of each Adam7 pass when interlaced
    // Red, green and blue for each entry; when empty, the chunk is left out.
    Bytes palette;
    // For a palette, one alpha byte for each entry from the first on, and entries beyond the list
    // are opaque. For RGB, one colour as three 16-bit samples, whose pixels become fully
    // transparent.
    Bytes transparency;
    std::vector<std::uint32_t> expected;  // 0xRRGGBBAA, 3 x 2 pixels, rows top to bottom
};

// Builds the file in the order PNG asks for: IHDR first, the palette before the transparency, both
// before the pixel data, and IEND last.
Bytes png_of(const Format& format) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    append_u32(header, 3);
    append_u32(header, 2);
    // With the two sides before them, these five bytes make up the 13 bytes of IHDR. The two zeros
    // are the compression and filter methods.
    header.insert(header.end(), {format.depth, format.colour_type, 0, 0,
                                 std::uint8_t(format.interlaced ? 1 : 0)});
    append_chunk(png, "IHDR", header);
    if (!format.palette.empty()) {
        append_chunk(png, "PLTE", format.palette);
    }
    if (!format.transparency.empty()) {
        append_chunk(png, "tRNS", format.transparency);
    }
    // The bound is the worst case for this much input. compress then overwrites size with the
    // length it really used, and the buffer is cut to that before it becomes a chunk.
    uLongf size = compressBound(static_cast<uLong>(format.raw.size()));
    Bytes compressed(size);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_EQ(compress(compressed.data(), &size, format.raw.data(),
                       static_cast<uLong>(format.raw.size())),
              Z_OK);
    compressed.resize(size);
    append_chunk(png, "IDAT", compressed);
    append_chunk(png, "IEND", {});
    return png;
}

// Packs each four bytes into 0xRRGGBBAA, the form the expected lists use. An empty image gives an
// empty list.
std::vector<std::uint32_t> pixels_of(const emulator::RgbaImage& image) {
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        // Widened first, since a byte is promoted to a signed int and 255 << 24 does not fit in
        // one.
        pixels.push_back(std::uint32_t(image.pixels[i]) << 24 |
                         std::uint32_t(image.pixels[i + 1]) << 16 |
                         std::uint32_t(image.pixels[i + 2]) << 8 | image.pixels[i + 3]);
    }
    return pixels;
}

TEST(PngFile, EveryPixelFormatDecodesToTheColoursItMeans) {
    // Samples narrower than a byte are packed from the top bit down. In the palette picture
    // 0b00011000 holds entries 0, 1 and 2 and two unused bits; entry 1 has alpha 128, hence
    // 0x28323c80, and entry 2 has no alpha of its own, hence 0x46505aff.
    const Format formats[] = {
        {"grey, 1 bit",
         1,
         0,
         false,
         {0, 0b10100000, 0, 0b01000000},
         {},
         {},
         {0xffffffffu, 0x000000ffu, 0xffffffffu, 0x000000ffu, 0xffffffffu, 0x000000ffu}},
        {"grey, 8 bits",
         8,
         0,
         false,
         {0, 0, 100, 255, 0, 7, 8, 9},
         {},
         {},
         {0x000000ffu, 0x646464ffu, 0xffffffffu, 0x070707ffu, 0x080808ffu, 0x090909ffu}},
        // Sixteen-bit samples that are multiples of 257, so that every way to 8 bits agrees.
        {"grey, 16 bits",
         16,
         0,
         false,
         {0, 0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0, 0x78, 0x78, 0x9a, 0x9a, 0xbc, 0xbc},
         {},
         {},
         {0x121212ffu, 0x343434ffu, 0x565656ffu, 0x787878ffu, 0x9a9a9affu, 0xbcbcbcffu}},
        {"RGB, 8 bits, a transparent colour",
         8,
         2,
         false,
         {0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {},
         {0, 255, 0, 0, 0, 0},
         {0xff000000u, 0x00ff00ffu, 0x0000ffffu, 0x010203ffu, 0x040506ffu, 0x070809ffu}},
        {"palette, 2 bits, one entry half transparent",
         2,
         3,
         false,
         {0, 0b00011000, 0, 0b10010000},
         {10, 20, 30, 40, 50, 60, 70, 80, 90},
         {255, 128},
         {0x0a141effu, 0x28323c80u, 0x46505affu, 0x46505affu, 0x28323c80u, 0x0a141effu}},
        {"grey and alpha, 8 bits",
         8,
         4,
         false,
         {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12},
         {},
         {},
         {0x01010102u, 0x03030304u, 0x05050506u, 0x07070708u, 0x0909090au, 0x0b0b0b0cu}},
        {"RGBA, 16 bits",
         16,
         6,
         false,
         {0,    0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66,
          0x77, 0x77, 0x88, 0x88, 0x99, 0x99, 0xaa, 0xaa, 0xbb, 0xbb, 0xcc, 0xcc, 0,
          0xdd, 0xdd, 0xee, 0xee, 0xff, 0xff, 0,    0,    0x10, 0x10, 0x20, 0x20, 0x30,
          0x30, 0x40, 0x40, 0x50, 0x50, 0x60, 0x60, 0x70, 0x70, 0x80, 0x80},
         {},
         {},
         {0x11223344u, 0x55667788u, 0x99aabbccu, 0xddeeff00u, 0x10203040u, 0x50607080u}},
        // Adam7 over 3 x 2 pixels: (0,0) in pass 1, (2,0) in pass 4, (1,0) in pass 6 and the
        // second row in pass 7, each pass's rows with their own filter byte.
        {"RGB, 8 bits, interlaced",
         8,
         2,
         true,
         {0, 1, 1, 1, 0, 3, 3, 3, 0, 2, 2, 2, 0, 4, 4, 4, 5, 5, 5, 6, 6, 6},
         {},
         {},
         {0x010101ffu, 0x020202ffu, 0x030303ffu, 0x040404ffu, 0x050505ffu, 0x060606ffu}},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.what);
        const Bytes png = png_of(format);
        // Starts empty, so the size and pixels checked below can only come from the decoder.
        emulator::RgbaImage image(0, 0, 0);
        std::string reason;
        ASSERT_TRUE(emulator::decode_png(png.data(), png.size(), 16, image, reason)) << reason;
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(pixels_of(image), format.expected);
    }
}

TEST(PngFile, WhatIsEncodedDecodesToItselfAtAnySize) {
    std::mt19937 random(11);
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{13, 7}, std::pair{400, 300}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        emulator::RgbaImage image(width, height, 0);
        for (std::uint8_t& byte : image.pixels) {
            // Alpha is random too, so colours under a low or zero alpha must also come back
            // unchanged.
            byte = static_cast<std::uint8_t>(random());
        }
        Bytes png;
        std::string reason;
        ASSERT_TRUE(emulator::encode_png(image, png, reason)) << reason;
        emulator::RgbaImage decoded(0, 0, 0);
        ASSERT_TRUE(emulator::decode_png(png.data(), png.size(), emulator::largest_display_side,
                                         decoded, reason))
            << reason;
        EXPECT_EQ(decoded.width, width);
        EXPECT_EQ(decoded.height, height);
        EXPECT_EQ(decoded.pixels, image.pixels);
    }
}

TEST(PngFile, DamageOurChecksLetThroughIsTheDecodersToRefuse) {
    // A sound 3 x 2 picture. Each damaged copy below differs from it in one place.
    const Format grey{"grey", 8, 0, false, {0, 1, 2, 3, 0, 4, 5, 6}, {}, {}, {}};
    Bytes wrong_checksum = png_of(grey);
    // The offset skips the 8 bytes of the signature, the 8 of IHDR's length and type, and its 13
    // bytes of data.
    wrong_checksum[8 + 8 + 13] ^= 0x01;  // the first byte of IHDR's CRC
    Bytes unknown_critical_chunk = png_of(grey);
    // IHDR is 4 + 4 + 13 + 4 = 25 bytes with its length and CRC, so IDAT begins at 33 and the new
    // chunk falls exactly between the two.
    const std::size_t idat = 8 + 25;
    // An upper-case first letter marks a chunk as critical, which means a decoder that does not
    // know it may not skip it.
    unknown_critical_chunk.insert(unknown_critical_chunk.begin() + idat,
                                  {0, 0, 0, 0, 'Q', 'u', 'u', 'x', 0, 0, 0, 0});
    for (const Bytes& png : {wrong_checksum, unknown_critical_chunk}) {
        emulator::RgbaImage image(0, 0, 0);
        std::string reason;
        EXPECT_FALSE(emulator::decode_png(png.data(), png.size(), 16, image, reason));
        // rfind from position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(reason.rfind("a damaged PNG picture (", 0), 0u) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        EXPECT_TRUE(image.pixels.empty());
    }
    // Within our checks but beyond the caller's limit: refused before anything is decoded.
    const Bytes png = png_of(grey);
    emulator::RgbaImage image(0, 0, 0);
    std::string reason;
    // The height of 2 is just within the limit, so it is the width of 3 that causes the refusal.
    EXPECT_FALSE(emulator::decode_png(png.data(), png.size(), 2, image, reason));
    EXPECT_EQ(reason, "a PNG picture of 3 x 2 pixels (each side must be 1 to 2)");
}

}  // namespace
