// libFuzzer target: image-import's reading of a picture file, decoded for real (PNG by libspng,
// the other formats by SFML) behind our check of the size its header declares, then turned into one
// bit per pixel and into C++ source. The first byte picks the conversion (threshold, dither,
// invert); the rest is the file.
//
// A refused file must come with a one-line reason and no picture. A taken one must be within
// the side limit with all its RGBA pixels, and its one-bit picture of the same size with its
// rows padded to whole bytes, the padding dark, and transparent pixels dark.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/image_conversion.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "image_import_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    ConversionOptions options;
    options.threshold = (data[0] & 0x3f) * 4;
    options.dither = static_cast<Dither>((data[0] >> 6) % 3);
    options.invert = data[0] == 0xff;

    emulator::RgbaImage image(0, 0, 0);
    std::string reason;
    if (!decode_image(data + 1, size - 1, image, reason)) {
        if (reason.empty() || reason.find('\n') != std::string::npos) {
            fail("a refusal without a one-line reason");
        }
        if (image.width != 0 || image.height != 0 || !image.pixels.empty()) {
            fail("a refused file left a picture behind");
        }
        return 0;
    }
    if (image.width < 1 || image.height < 1 || image.width > image_side_limit ||
        image.height > image_side_limit ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        fail("a picture beyond the side limit, or without all its pixels");
    }
    const OneBitImage bits = convert_to_one_bit(image, options);
    if (bits.width != image.width || bits.height != image.height ||
        bits.bits.size() != bits.row_bytes() * std::size_t(bits.height)) {
        fail("a one-bit picture of another size");
    }
    const int padding = int(bits.row_bytes() * 8) - bits.width;
    for (int y = 0; y < bits.height; ++y) {
        const std::uint8_t last = bits.bits[(std::size_t(y) + 1) * bits.row_bytes() - 1];
        if (padding != 0 && (last & ((1u << padding) - 1)) != 0) {
            fail("a padding bit lit");
        }
        for (int x = 0; x < bits.width; ++x) {
            const std::uint8_t alpha =
                image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3];
            if (alpha < 128 && bits.lit(x, y)) {
                fail("a transparent pixel lit");
            }
        }
    }
    if (bitmap_source(bits, "picture", "fuzz.png", "fuzzed").empty()) {
        fail("no source for a picture");
    }
    return 0;
}
