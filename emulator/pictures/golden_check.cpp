#include "emulator/pictures/golden_check.h"

#include <algorithm>

namespace emulator {

namespace {

constexpr std::uint32_t unchanged_lit = 0x505050ffu;
constexpr std::uint32_t unchanged_dark = 0x000000ffu;
constexpr std::uint32_t only_in_golden = 0xff3030ffu;
constexpr std::uint32_t only_in_actual = 0x30e0ffffu;

}  // namespace

PictureDifference compare_pictures(const BitPicture& actual, const BitPicture& golden) {
    PictureDifference difference;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.lit(x, y) == golden.lit(x, y)) {
                continue;
            }
            if (difference.count == 0) {
                difference.left = difference.right = x;
                difference.top = difference.bottom = y;
            }
            ++difference.count;
            difference.left = std::min(difference.left, x);
            difference.right = std::max(difference.right, x);
            difference.bottom = y;
        }
    }
    return difference;
}

RgbaImage difference_picture(const BitPicture& actual, const BitPicture& golden) {
    RgbaImage image(actual.width, actual.height, unchanged_dark);
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const bool now = actual.lit(x, y);
            const bool before = golden.lit(x, y);
            if (now == before) {
                if (now) {
                    image.set(x, y, unchanged_lit);
                }
            } else {
                image.set(x, y, before ? only_in_golden : only_in_actual);
            }
        }
    }
    return image;
}

std::string describe_difference(const PictureDifference& difference, const std::string& golden) {
    return std::to_string(difference.count) +
           (difference.count == 1 ? " pixel differs" : " pixels differ") + " from " + golden +
           ", within x " + std::to_string(difference.left) + ".." +
           std::to_string(difference.right) + " and y " + std::to_string(difference.top) + ".." +
           std::to_string(difference.bottom);
}

}  // namespace emulator
