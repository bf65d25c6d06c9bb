// The bit buffer format, the bounds and clipping tests of set_pixel, and the whole-buffer
// operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/renderer/canvas.h"

namespace {

// Pins the one-bit-per-pixel buffer through raw bytes and through the renderer's own calls.
// Expected bytes are worked out by hand, so an error shared by set_pixel and get_pixel cannot
// hide. Later tests push coordinates, buffer sizes and clipping rectangles past their limits, then
// check the operations that act on whole bytes and ignore clipping. Each test builds its own
// Canvas, so no state passes between tests and their order does not matter.
struct BitPosition {
    int width, height, x, y;
    // The pixel's bit index is y * width + x, and the byte is that index divided by 8: (0, 1) at
    // width 400 is bit 400, byte 50.
    std::size_t byte;
    // This is 0x80 shifted right by the index modulo 8. Pixel (9, 0) at width 10 is bit 9,
    // remainder 1, giving 0x40.
    std::uint8_t mask;
};

TEST(PixelAddressing, EachPixelIsOneBitMostSignificantFirstAndRowsRunOnAcrossBytes) {
    const BitPosition cases[] = {
        {400, 300, 0, 0, 0, 0x80},
        {400, 300, 7, 0, 0, 0x01},
        {400, 300, 8, 0, 1, 0x80},
        {400, 300, 0, 1, 50, 0x80},
        {400, 300, 399, 299, 14999, 0x01},
        {10, 3, 9, 0, 1, 0x40},
        {10, 3, 0, 1, 1, 0x20},
        {3, 3, 2, 2, 1, 0x80},
    };
    for (const BitPosition& c : cases) {
        Canvas canvas(c.width, c.height);
        canvas.renderer.set_pixel(c.x, c.y, true);
        std::vector<std::uint8_t> expected(canvas.size(), 0);
        expected[c.byte] = c.mask;
        // Comparing the whole buffer, not just the one byte, also catches a stray bit set
        // elsewhere.
        EXPECT_EQ(std::vector<std::uint8_t>(canvas.bytes(), canvas.bytes() + canvas.size()),
                  expected)
            << c.width << "x" << c.height << " pixel (" << c.x << ", " << c.y << ")";
        EXPECT_TRUE(canvas.guards_intact());
    }
}

// get_pixel reads the bit set_pixel writes, from bytes written by hand; outside the buffer it is
// false, and clipping does not apply to reading.
TEST(PixelAddressing, GetPixelReadsTheBitOfEachPixelAndFalseOutsideTheBuffer) {
    // 10 x 3: rows run on across bytes. Lit: (0, 0), (9, 0) in byte 1 under 0x40, (0, 1) under
    // 0x20, (9, 2), the last pixel, in byte 3 under 0x04; the two spare bits after it are set.
    Canvas canvas(10, 3);
    const std::uint8_t bytes[] = {0x80, 0x60, 0x00, 0x07};
    std::copy(std::begin(bytes), std::end(bytes), canvas.bytes());
    const PixelSet lit = {{0, 0}, {9, 0}, {0, 1}, {9, 2}};
    // The clip covers only columns 5 and 6 of row 0, where nothing is lit, so a read that honoured
    // clipping would miss all four lit pixels.
    canvas.renderer.set_clip_rect(5, 0, 2, 1);
    // The ring just outside matters because rows share bytes. Without a check on x, (-1, 1) would
    // read bit 9, the lit pixel (9, 0), and (10, 0) would read bit 10, the lit pixel (0, 1).
    for (int y = -1; y <= 3; ++y) {
        for (int x = -1; x <= 10; ++x) {
            EXPECT_EQ(canvas.renderer.get_pixel(x, y), lit.count({x, y}) == 1)
                << "(" << x << ", " << y << ")";
        }
    }
    // Pixel (0, 3) would be bit 30, a spare bit that is set, so only a bounds check makes it
    // false. The extreme values must be rejected before they enter the index arithmetic, which
    // would overflow.
    for (const Pixel& outside : {Pixel{INT_MIN, 0}, Pixel{INT_MAX, 0}, Pixel{0, INT_MIN},
                                 Pixel{0, INT_MAX}, Pixel{10, 0}, Pixel{0, 3}}) {
        EXPECT_FALSE(canvas.renderer.get_pixel(outside.first, outside.second));
    }

    Canvas full(16, 16, 0xFF);
    for (const Pixel& p : {Pixel{0, 0}, Pixel{15, 15}, Pixel{7, 3}}) {
        EXPECT_TRUE(full.renderer.get_pixel(p.first, p.second));
    }
    // The byte is fully lit, so a false result cannot come from the data. For -8 x -1 the product
    // is a positive 8, which shows that each dimension must be tested by itself.
    std::uint8_t byte = 0xFF;
    for (const auto& size : {std::pair<int, int>{0, 0}, {-8, -1}, {8, 0}}) {
        const LowLevelRenderer empty(&byte, size.first, size.second);
        EXPECT_FALSE(empty.get_pixel(0, 0)) << size.first << " x " << size.second;
    }
}

TEST(PixelAddressing, ClearingOneBitLeavesTheOtherSevenOfItsByte) {
    Canvas canvas(16, 1, 0xFF);
    canvas.renderer.set_pixel(3, 0, false);
    // Pixel 3 is mask 0x10, and 0xFF without it is 0xEF.
    EXPECT_EQ(canvas.bytes()[0], 0xEF);
    EXPECT_EQ(canvas.bytes()[1], 0xFF);
    canvas.renderer.set_pixel(3, 0, false);
    canvas.renderer.set_pixel(4, 0, true);  // already lit: nothing changes
    EXPECT_EQ(canvas.bytes()[0], 0xEF);
}

TEST(PixelBounds, PixelsOutsideTheBufferAreDroppedWithClippingOffOrOn) {
    // Unchecked, (20, 0) would land on bit 20, which is pixel (0, 1), and (0, 10) on bit 200, the
    // first one past the 25 bytes.
    const int outside[][2] = {{-1, 0},      {20, 0},      {0, -1},
                              {0, 10},      {INT_MIN, 0}, {INT_MAX, 0},
                              {0, INT_MIN}, {0, INT_MAX}, {INT_MAX, INT_MAX}};
    for (const bool clipping : {false, true}) {
        Canvas canvas(20, 10);
        if (clipping) {
            // This rectangle spans -100 to 899 both ways, so it admits the near points such as
            // (-1, 0) and the buffer bounds still have to reject them.
            canvas.renderer.set_clip_rect(-100, -100, 1000, 1000);
        }
        for (const auto& point : outside) {
            canvas.renderer.set_pixel(point[0], point[1], true);
        }
        EXPECT_EQ(canvas.lit_count(), 0u) << "clipping " << clipping;
        EXPECT_TRUE(canvas.guards_intact());
    }
}

TEST(PixelBounds, ARendererWithNoAreaAcceptsCallsAndWritesNothing) {
    for (const auto& size :
         {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}, std::pair{-4, 3}, std::pair{-3, -3}}) {
        Canvas canvas(size.first, size.second);
        for (int y = -2; y < 6; ++y) {
            for (int x = -2; x < 6; ++x) {
                canvas.renderer.set_pixel(x, y, true);
            }
        }
        canvas.renderer.draw_filled_rectangle(-5, -5, 20, 20, true);
        EXPECT_TRUE(canvas.guards_intact()) << size.first << "x" << size.second;
    }
}

TEST(Clipping, OnlyPixelsInsideTheHalfOpenRectangleAreDrawn) {
    struct Case {
        int x, y;
        bool drawn;
    };
    // The rectangle covers columns 300 to 379 and rows 200 to 259. The cases take its two extreme
    // corners and then step one pixel over each side.
    const Case cases[] = {{300, 200, true},  {379, 259, true},  {299, 200, false},
                          {380, 259, false}, {379, 260, false}, {300, 199, false}};
    for (const Case& c : cases) {
        Canvas canvas(400, 300);
        canvas.renderer.set_clip_rect(300, 200, 80, 60);
        canvas.renderer.set_pixel(c.x, c.y, true);
        EXPECT_EQ(canvas.lit(c.x, c.y), c.drawn) << c.x << ", " << c.y;
    }
}

TEST(Clipping, ARectangleReachingPastTheBufferIsCutByTheBufferFirst) {
    Canvas canvas(400, 300);
    canvas.renderer.set_clip_rect(350, 250, 100, 100);
    canvas.renderer.draw_filled_rectangle(0, 0, 500, 400, true);
    PixelSet expected;
    // The clip asks for columns 350 to 449 and rows 250 to 349, and the buffer ends at 400 x 300,
    // which leaves 50 x 50 pixels.
    for (int y = 250; y < 300; ++y) {
        for (int x = 350; x < 400; ++x) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(canvas.lit_pixels(), expected);
    EXPECT_TRUE(canvas.guards_intact());
}

TEST(Clipping, AnEmptyRectangleBlocksEveryPixelUntilReset) {
    const int rectangles[][4] = {{0, 0, 0, 10}, {0, 0, 10, 0}, {0, 0, -5, 10}, {5, 5, 10, -1}};
    for (const auto& r : rectangles) {
        Canvas canvas(20, 20);
        canvas.renderer.set_clip_rect(r[0], r[1], r[2], r[3]);
        canvas.renderer.draw_filled_rectangle(0, 0, 20, 20, true);
        EXPECT_EQ(canvas.lit_count(), 0u);
        canvas.renderer.reset_clip_rect();
        // Drawing after the reset shows that the clip, not the renderer or its buffer, held the
        // fill back.
        canvas.renderer.set_pixel(1, 1, true);
        EXPECT_TRUE(canvas.lit(1, 1));
    }
}

TEST(Clipping, RectanglesWhoseFarEdgeLeavesTheIntRangeStillClipExactly) {
    Canvas canvas(20, 20);
    canvas.renderer.set_clip_rect(10, 10, INT_MAX, INT_MAX);
    // The far edge, 10 + INT_MAX, does not fit an int. A wrapped sum would be negative and shut
    // out every point. The point also lies far outside the 20 x 20 buffer, so this query looks at
    // the clip alone.
    EXPECT_TRUE(canvas.renderer.is_point_in_clip_rect(INT_MAX - 1, INT_MAX - 1));
    EXPECT_FALSE(canvas.renderer.is_point_in_clip_rect(9, 10));
    // INT_MIN - 1 would wrap to INT_MAX and turn a negative width into a huge one, whereas it has
    // to stay empty.
    canvas.renderer.set_clip_rect(INT_MIN, INT_MIN, -1, INT_MAX);
    EXPECT_FALSE(canvas.renderer.is_point_in_clip_rect(INT_MIN, INT_MIN));
}

TEST(Clipping, StateFollowsSetAndReset) {
    Canvas canvas(30, 20);
    LowLevelRenderer& renderer = canvas.renderer;
    EXPECT_FALSE(renderer.is_clipping_enabled());
    EXPECT_TRUE(renderer.is_point_in_clip_rect(-5, -5));  // off: every point passes
    renderer.set_clip_rect(1, 2, 3, 4);
    EXPECT_TRUE(renderer.is_clipping_enabled());
    EXPECT_TRUE(renderer.is_point_in_clip_rect(1, 2));
    EXPECT_FALSE(renderer.is_point_in_clip_rect(4, 2));
    renderer.reset_clip_rect();
    EXPECT_FALSE(renderer.is_clipping_enabled());
    // After a reset the stored rectangle is the whole buffer again: turning clipping back on
    // through set_clip_rect is the only way to narrow it.
    renderer.set_clip_rect(0, 0, 30, 20);
    renderer.draw_filled_rectangle(0, 0, 30, 20, true);
    EXPECT_EQ(canvas.lit_count(), 600u);
}

TEST(WholeBuffer, InvertTwiceRestoresAndReachesTheSpareBits) {
    Canvas canvas(3, 3);
    canvas.renderer.invert_buffer();
    EXPECT_EQ(canvas.bytes()[0], 0xFF);
    EXPECT_EQ(canvas.bytes()[1], 0xFF);  // seven spare bits inverted too
    canvas.renderer.set_pixel(1, 1, false);
    canvas.renderer.invert_buffer();
    // Pixel (1, 1) is bit 4, mask 0x08. It was the only bit cleared between the two inversions, so
    // it is the only one left set.
    EXPECT_EQ(canvas.bytes()[0], 0x08);
    EXPECT_EQ(canvas.bytes()[1], 0x00);
    EXPECT_TRUE(canvas.guards_intact());
}

TEST(WholeBuffer, InvertAndClearIgnoreTheClippingRectangle) {
    Canvas canvas(400, 300, 0x5A);
    // A 5 x 5 clip in a 15000-byte buffer would leave nearly every byte at 0x5A if either
    // operation obeyed it.
    canvas.renderer.set_clip_rect(10, 10, 5, 5);
    canvas.renderer.invert_buffer();
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        ASSERT_EQ(canvas.bytes()[i], 0xA5) << "byte " << i;
    }
    canvas.renderer.clear_buffer();
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        ASSERT_EQ(canvas.bytes()[i], 0x00) << "byte " << i;
    }
    EXPECT_TRUE(canvas.guards_intact());
}

TEST(WholeBuffer, ANegativeByNegativeSizeCoversItsProductOfBytes) {
    // Nothing is validated: -3 x -3 counts as 9 bits, two bytes, exactly as a 3 x 3 buffer.
    Canvas canvas(-3, -3);
    canvas.renderer.invert_buffer();
    EXPECT_EQ(canvas.size(), 2u);
    EXPECT_EQ(canvas.bytes()[0], 0xFF);
    EXPECT_EQ(canvas.bytes()[1], 0xFF);
    EXPECT_TRUE(canvas.guards_intact());
}

}  // namespace
