// libFuzzer target: our code on both sides of the PNG decoder, fed what a crafted file could
// make it declare and return. The input is a width and a height (4 bytes each, big-endian, as
// in a PNG header), then the decoded RGBA bytes. The header check runs on a PNG header with
// that size; the conversions of a golden picture and of a font sheet run on the bytes as the
// decoder's output of that size.
//
// A size outside the limits must be refused, before any allocation, with a one-line reason and
// no picture; pixels fewer than the size needs must be refused; a taken picture must have the
// promised size with every pixel as its colour says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <zlib.h>

#include "emulator/pictures/decoded_picture.h"
#include "tools/font_files/sheet_pixels.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "decoded_picture_fuzzer: %s\n", what);
    std::abort();
}

bool one_line(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

std::uint32_t big_endian_u32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

bool within(std::uint32_t side, int largest) {
    return side >= 1 && side <= std::uint32_t(largest);
}

std::string png_chunk(const char* type, const std::string& data) {
    std::string chunk;
    for (const int shift : {24, 16, 8, 0}) {
        chunk.push_back(static_cast<char>(data.size() >> shift));
    }
    return chunk + type + data + "crc!";
}

// An RGBA PNG of the input's size, 8 bits a channel, not interlaced. Its pixel data is whole
// (all rows black) for a picture of at most 8192 pixels, and missing for larger ones, which
// would take long to compress: those are checked for their size alone.
std::string made_up_png(const std::uint8_t* size_bytes, std::uint32_t width, std::uint32_t height,
                        bool& whole) {
    std::string header(reinterpret_cast<const char*>(size_bytes), 8);
    header.append("\x08\x06\x00\x00\x00", 5);
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header);
    whole = width >= 1 && height >= 1 && std::uint64_t(width) * height <= 8192;
    if (whole) {
        const std::string rows(std::size_t(height) * (1 + std::size_t(width) * 4), '\0');
        uLongf length = compressBound(uLong(rows.size()));
        std::string packed(length, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &length,
                 reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()));
        packed.resize(length);
        png += png_chunk("IDAT", packed);
    }
    return png + png_chunk("IEND", "");
}

void check_header(const std::uint8_t* data, std::uint32_t width, std::uint32_t height) {
    bool whole = false;
    const std::string png = made_up_png(data, width, height, whole);
    int read_width = 0;
    int read_height = 0;
    std::string reason;
    const bool taken =
        emulator::read_png_size(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(),
                                emulator::largest_display_side, read_width, read_height, reason);
    const bool within_limits = within(width, emulator::largest_display_side) &&
                               within(height, emulator::largest_display_side);
    if (taken ? !within_limits || !whole : within_limits && whole) {
        fail("a PNG taken or refused against its size and its pixel data");
    }
    if (taken ? (std::uint32_t(read_width) != width || std::uint32_t(read_height) != height)
              : !one_line(reason)) {
        fail("a PNG size misread, or refused without a one-line reason");
    }
    std::string error;
    const bool sheet = font_files::check_sheet_header(png, error);
    if (sheet ? width != 96 || height != 48 || !whole : !one_line(error)) {
        fail("a sheet header taken at another size than 96 x 48, or refused without a reason");
    }
}

void check_golden_picture(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba,
                          std::size_t rgba_bytes) {
    emulator::BitPicture picture;
    std::string reason;
    const bool fits = within(width, emulator::largest_display_side) &&
                      within(height, emulator::largest_display_side) &&
                      rgba_bytes / 4 >= std::size_t(width) * height;
    if (!emulator::bit_picture_from_rgba(width, height, rgba, rgba_bytes, picture, reason)) {
        if (fits) {
            fail("a decoded picture within the limits refused");
        }
        if (!one_line(reason) || !picture.bits.empty() || picture.width != 0) {
            fail("a refused picture without a one-line reason, or with pixels");
        }
        return;
    }
    if (!fits) {
        fail("a decoded picture beyond the limits or its bytes taken");
    }
    if (std::uint32_t(picture.width) != width || std::uint32_t(picture.height) != height ||
        picture.bits.size() != (std::size_t(width) * height + 7) / 8) {
        fail("a picture of another size than decoded");
    }
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        const bool lit = rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2] > 382;
        if (picture.lit(int(i % width), int(i / width)) != lit) {
            fail("a pixel lit against its colour");
        }
    }
    // The spare bits after the last pixel stay clear, as the renderer's buffers keep them.
    const std::size_t spare = picture.bits.size() * 8 - std::size_t(width) * height;
    if (spare != 0 && (picture.bits.back() & ((1u << spare) - 1)) != 0) {
        fail("a spare bit set after the last pixel");
    }
}

void check_sheet(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba,
                 std::size_t rgba_bytes) {
    font_files::BitmapFont font;
    std::string error;
    const bool fits = width == 96 && height == 48 && rgba_bytes >= 96 * 48 * 4;
    if (!font_files::sheet_from_rgba(width, height, rgba, rgba_bytes, font, error)) {
        if (fits || !one_line(error) || !font.glyphs.empty()) {
            fail("a sheet refused wrongly, without a reason, or with glyphs");
        }
        return;
    }
    if (!fits || font.glyphs.size() != 96) {
        fail("a sheet taken at another size, or without its 96 glyphs");
    }
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        if (glyph.width != 6 || glyph.height != 8 || glyph.pixels.size() != 48) {
            fail("a sheet glyph that is not 6 x 8");
        }
        const int left = (glyph.code - 32) % 16 * 6;
        const int top = (glyph.code - 32) / 16 * 8;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 6; ++column) {
                const std::uint8_t* p = rgba + (std::size_t(top + row) * 96 + left + column) * 4;
                const bool lit = p[3] >= 128 && (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000 < 128;
                if (glyph.lit(column, row) != lit) {
                    fail("a sheet pixel lit against its colour");
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return 0;
    }
    const std::uint32_t width = big_endian_u32(data);
    const std::uint32_t height = big_endian_u32(data + 4);
    check_header(data, width, height);
    const std::uint8_t* rgba = size > 8 ? data + 8 : nullptr;
    check_golden_picture(width, height, rgba, size - 8);
    check_sheet(width, height, rgba, size - 8);
    return 0;
}
