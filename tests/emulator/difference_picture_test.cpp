// The difference picture a person reads: magnified by a whole number to some 800 pixels
// across, and the box of the differing pixels outlined.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/pictures/golden_check.h"

namespace {

using emulator::BitPicture;
using emulator::difference_scale;
using emulator::readable_difference_picture;
using emulator::RgbaImage;

constexpr std::uint32_t yellow = 0xffd700u;
constexpr std::uint32_t red = 0xff3030u;

BitPicture dark_picture(int width, int height) {
    return BitPicture(width, height);
}

void light(BitPicture& picture, int x, int y) {
    picture.light(x, y);
}

std::uint32_t colour_at(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(std::size_t(y) * image.width + x) * 4];
    EXPECT_EQ(p[3], 255);
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

TEST(DifferencePicture, TheScaleIsWholeAndReachesEightHundredPixelsWithinItsLimits) {
    const struct {
        int width, height, scale;
    } cases[] = {
        {296, 128, 3},  // 888 across
        {400, 300, 2}, {200, 100, 4},  {250, 122, 4},   {128, 64, 7},
        {799, 10, 2},  {800, 480, 1},  {4096, 4096, 1}, {10, 10, 16},  // small displays stop at 16
        {1, 1, 16},    {100, 4096, 2},                                 // no side above 8192
        {40, 1000, 8},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(difference_scale(test.width, test.height), test.scale)
            << test.width << " x " << test.height;
    }
}

TEST(DifferencePicture, OneDifferingPixelIsABlockInAYellowFrame) {
    BitPicture golden = dark_picture(296, 128);
    const BitPicture actual = golden;
    light(golden, 100, 50);
    const RgbaImage image = readable_difference_picture(actual, golden);
    ASSERT_EQ(image.width, 888);
    ASSERT_EQ(image.height, 384);
    // The pixel is the 3 x 3 block from (300, 150); around so small a box the frame leaves 10
    // pixels free, making it 27 pixels across with its thickness of 2: from (288, 138) to
    // (314, 164).
    for (int y = 130; y < 175; ++y) {
        for (int x = 280; x < 325; ++x) {
            const bool block = x >= 300 && x < 303 && y >= 150 && y < 153;
            const bool inside_frame = x >= 290 && x <= 312 && y >= 140 && y <= 162;
            const bool frame = x >= 288 && x <= 314 && y >= 138 && y <= 164 && !inside_frame;
            const std::uint32_t expected = block ? red : frame ? yellow : 0;
            EXPECT_EQ(colour_at(image, x, y), expected) << x << ", " << y;
        }
    }
    long yellow_count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            yellow_count += colour_at(image, x, y) == yellow;
        }
    }
    EXPECT_EQ(yellow_count, 27 * 27 - 23 * 23);
}

TEST(DifferencePicture, AroundALargeBoxTheFrameKeepsOneDisplayPixelFree) {
    BitPicture golden = dark_picture(200, 100);
    const BitPicture actual = golden;
    light(golden, 10, 20);
    light(golden, 59, 29);
    const RgbaImage image = readable_difference_picture(actual, golden);
    ASSERT_EQ(image.width, 800);  // scale 4
    // The box is x 40..239, y 80..119 in the picture; 4 pixels free, then 2 of frame.
    EXPECT_EQ(colour_at(image, 34, 100), yellow);
    EXPECT_EQ(colour_at(image, 35, 100), yellow);
    EXPECT_EQ(colour_at(image, 36, 100), 0u);
    EXPECT_EQ(colour_at(image, 33, 100), 0u);
    EXPECT_EQ(colour_at(image, 243, 100), 0u);
    EXPECT_EQ(colour_at(image, 244, 100), yellow);
    EXPECT_EQ(colour_at(image, 245, 100), yellow);
    EXPECT_EQ(colour_at(image, 246, 100), 0u);
    EXPECT_EQ(colour_at(image, 100, 73), 0u);
    EXPECT_EQ(colour_at(image, 100, 74), yellow);
    EXPECT_EQ(colour_at(image, 100, 76), 0u);
    EXPECT_EQ(colour_at(image, 100, 123), 0u);
    EXPECT_EQ(colour_at(image, 100, 125), yellow);
    EXPECT_EQ(colour_at(image, 100, 126), 0u);
}

TEST(DifferencePicture, TheFrameIsCutAtTheEdgesAndEqualPicturesHaveNone) {
    BitPicture golden = dark_picture(400, 300);
    BitPicture actual = golden;
    light(golden, 0, 0);
    light(actual, 399, 299);
    const RgbaImage image = readable_difference_picture(actual, golden);
    ASSERT_EQ(image.width, 800);
    EXPECT_EQ(colour_at(image, 0, 0), red);
    EXPECT_EQ(colour_at(image, 799, 599), 0x30e0ffu);
    // The box is the whole display, so its frame lies outside the picture.
    for (int x = 0; x < image.width; ++x) {
        EXPECT_NE(colour_at(image, x, 3), yellow);
    }
    const RgbaImage equal = readable_difference_picture(actual, actual);
    for (int y = 0; y < equal.height; y += 7) {
        for (int x = 0; x < equal.width; x += 7) {
            EXPECT_NE(colour_at(equal, x, y), yellow);
        }
    }
}

}  // namespace
