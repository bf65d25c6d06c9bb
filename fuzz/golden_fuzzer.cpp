// libFuzzer target: --check's golden comparison. The input is a golden PBM file followed by the
// bits of this run's picture of the same size (the bytes after the golden's pixels, repeated;
// all dark when there are none), as read_bit_picture and the session would hand them over.
//
// A refused golden must come with a one-line reason. For a taken one, the count and box of
// differing pixels must be exactly those found pixel by pixel, the difference picture must
// have the golden's size with every pixel in the colour its two bits call for, and the report
// must be one line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "emulator/pictures/golden_check.h"
#include "emulator/pictures/pbm_file.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "golden_fuzzer: %s\n", what);
    std::abort();
}

std::uint32_t pixel_at(const emulator::RgbaImage& image, int x, int y) {
    const std::uint8_t* p =
        &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The end of the golden's pixels in the "P4\nW H\n" form, or 0 when the header has another
// form: the run's bits then stay dark.
std::size_t end_of_pixels(const std::uint8_t* data, std::size_t size,
                          const emulator::BitPicture& golden) {
    const std::string plain =
        "P4\n" + std::to_string(golden.width) + " " + std::to_string(golden.height) + "\n";
    if (size < plain.size() ||
        std::string(reinterpret_cast<const char*>(data), plain.size()) != plain) {
        return 0;
    }
    return plain.size() + (std::size_t(golden.width) + 7) / 8 * std::size_t(golden.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emulator::BitPicture golden;
    std::string reason;
    if (!emulator::parse_pbm(data, size, golden, reason)) {
        if (reason.empty() || reason.find('\n') != std::string::npos) {
            fail("a refusal without a one-line reason");
        }
        return 0;
    }
    emulator::BitPicture actual;
    actual.width = golden.width;
    actual.height = golden.height;
    actual.bits.assign(golden.bits.size(), 0);
    const std::size_t tail = end_of_pixels(data, size, golden);
    if (tail != 0 && tail < size) {
        for (std::size_t i = 0; i < actual.bits.size(); ++i) {
            actual.bits[i] = data[tail + i % (size - tail)];
        }
    }

    const emulator::PictureDifference difference = emulator::compare_pictures(actual, golden);
    long count = 0;
    int left = golden.width;
    int top = golden.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < golden.height; ++y) {
        for (int x = 0; x < golden.width; ++x) {
            if (actual.lit(x, y) != golden.lit(x, y)) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (difference.count != count) {
        fail("the count of differing pixels is wrong");
    }
    if (count > 0 && (difference.left != left || difference.right != right ||
                      difference.top != top || difference.bottom != bottom)) {
        fail("the box of differing pixels is not the smallest one");
    }
    const std::string report = emulator::describe_difference(difference, "golden.pbm");
    if (report.find('\n') != std::string::npos) {
        fail("a report that is not one line");
    }

    const emulator::RgbaImage image = emulator::difference_picture(actual, golden);
    if (image.width != golden.width || image.height != golden.height ||
        image.pixels.size() != std::size_t(golden.width) * std::size_t(golden.height) * 4) {
        fail("a difference picture of another size");
    }
    for (int y = 0; y < golden.height; ++y) {
        for (int x = 0; x < golden.width; ++x) {
            const bool now = actual.lit(x, y);
            const bool before = golden.lit(x, y);
            const std::uint32_t expected = now == before ? (now ? 0x505050ffu : 0x000000ffu)
                                           : before      ? 0xff3030ffu
                                                         : 0x30e0ffffu;
            if (pixel_at(image, x, y) != expected) {
                fail("a difference pixel in the wrong colour");
            }
        }
    }

    // The picture a person reads: the same, magnified by a whole number, with yellow only in
    // a frame around the box of differing pixels.
    const int scale = emulator::difference_scale(golden.width, golden.height);
    if (scale < 1 || (golden.width < 800 && scale < 16 && golden.width * scale < 800 &&
                      std::max(golden.width, golden.height) * (scale + 1) <= 8192)) {
        fail("a difference scale that could be larger");
    }
    const emulator::RgbaImage readable = emulator::readable_difference_picture(actual, golden);
    if (readable.width != golden.width * scale || readable.height != golden.height * scale) {
        fail("a readable difference picture of another size");
    }
    for (int y = 0; y < readable.height; ++y) {
        for (int x = 0; x < readable.width; ++x) {
            const std::uint32_t colour = pixel_at(readable, x, y);
            if (colour == 0xffd700ffu) {
                const bool in_box = x / scale >= difference.left && x / scale <= difference.right &&
                                    y / scale >= difference.top && y / scale <= difference.bottom;
                if (count == 0 || in_box) {
                    fail("an outline where no pixel differs around it");
                }
            } else if (colour != pixel_at(image, x / scale, y / scale)) {
                fail("a magnified pixel in another colour than its own");
            }
        }
    }
    return 0;
}
