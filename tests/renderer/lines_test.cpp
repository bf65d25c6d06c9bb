// Lines, rectangles, rounded rectangles and corner arcs, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/renderer/canvas.h"

namespace {

// Draws each shape on a fresh canvas and compares the complete set of lit pixels, so a stray pixel
// fails a test just as a gap does. Simple shapes are held to pixel lists and small pictures.
// Others are held to a property: one pixel for each step along the longer axis, mirror images
// between quadrants, or the same pixels touched when darkening as when lighting. The sizes include
// zero, negative and near the ends of the int range, where the checks are on which pixels remain
// or on the guards around the buffer.
struct LineCase {
    int x0, y0, x1, y1;
    PixelSet expected;
};

// The order of the end points matters when a step falls halfway between two pixels. From 0, 0 to
// 2, 1 the first step moves on both axes and lights 1, 1; from 2, 1 back to 0, 0 it does the same
// and lights 1, 0. Swapping the ends inside draw_line would therefore break the third case.
TEST(Line, WalksFromTheFirstPointAndLightsTheGivenPixels) {
    const LineCase cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
        {2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},  // the reverse direction picks another middle
        {3, 4, 3, 4, {{3, 4}}},
        {5, 2, 5, 6, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}},
        {6, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {1, 0, 0, 4, {{1, 0}, {1, 1}, {0, 2}, {0, 3}, {0, 4}}},
    };
    for (const LineCase& c : cases) {
        Canvas canvas(16, 16);
        canvas.renderer.draw_line(c.x0, c.y0, c.x1, c.y1, true);
        EXPECT_EQ(canvas.lit_pixels(), c.expected)
            << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")";
    }
}

TEST(Line, LightsOneConnectedPixelPerStepInEveryOctant) {
    // max(|dx|, |dy|) + 1 pixels, each a neighbour of the one before, ends included.
    for (int dx = -9; dx <= 9; ++dx) {
        // Offsets of up to 9 from 15, 15 stay within 6 to 24, so the 32 x 32 canvas cuts nothing
        // and the counts are exact. The offset 0, 0 is included and must light a single pixel.
        for (int dy = -9; dy <= 9; ++dy) {
            Canvas canvas(32, 32);
            canvas.renderer.draw_line(15, 15, 15 + dx, 15 + dy, true);
            const PixelSet lit = canvas.lit_pixels();
            const std::size_t steps =
                static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)));
            ASSERT_EQ(lit.size(), steps + 1) << dx << ", " << dy;
            EXPECT_TRUE(lit.count({15, 15}) && lit.count({15 + dx, 15 + dy}));
            // Along the major axis every column (or row) holds exactly one pixel.
            std::set<int> majors;
            // Collects the distinct columns of a flat line or the distinct rows of a steep one.
            // For the offset 9, -4 that is ten pixels in ten columns; with the total already
            // checked, ten distinct values leave no column with two. On a diagonal either axis
            // would do.
            for (const Pixel& p : lit) {
                majors.insert(std::abs(dx) >= std::abs(dy) ? p.first : p.second);
            }
            EXPECT_EQ(majors.size(), steps + 1) << dx << ", " << dy;
        }
    }
}

TEST(Line, EndPointsFarOutsideTheIntRangeOfTheBufferStillDrawTheVisiblePart) {
    Canvas canvas(16, 4);
    // The row is about two million columns long and only 16 of them are in the buffer, which must
    // come out fully lit.
    canvas.renderer.draw_line(-1000000, 2, 1000000, 2, true);
    EXPECT_EQ(canvas.picture(0, 2, 15, 2), "################\n");
    EXPECT_TRUE(canvas.guards_intact());
}

struct ShapeCase {
    std::string name;
    // Holds the call back until the loop has a canvas for it, so no case sees pixels of another.
    std::function<void(LowLevelRenderer&)> draw;
    PixelSet expected;
};

TEST(Rectangles, OutlinesFillsAndDegenerateSizes) {
    // The far edges of an outline lie at x + w - 1 and y + h - 1, and degenerate sizes follow from
    // that. At x = 2 a width of 0 puts the far edge at column 1, so two columns light; at x = 4 a
    // width of -2 puts it at 4 - 2 - 1 = 1, so the outline spans columns 1 to 4. A filled
    // rectangle differs by axis: with no rows it draws nothing, but a width of 0 still lights
    // columns x - 1 and x of each row.
    const ShapeCase cases[] = {
        {"outline 4x3", [](LowLevelRenderer& r) { r.draw_rectangle(1, 1, 4, 3, true); },
         pixels_of_picture({"####", "#..#", "####"}, 1, 1)},
        {"outline 1x1", [](LowLevelRenderer& r) { r.draw_rectangle(2, 2, 1, 1, true); }, {{2, 2}}},
        {"outline 1x3 is a vertical line",
         [](LowLevelRenderer& r) { r.draw_rectangle(2, 2, 1, 3, true); },
         {{2, 2}, {2, 3}, {2, 4}}},
        {"outline w 0 draws back to column x - 1",
         [](LowLevelRenderer& r) { r.draw_rectangle(2, 2, 0, 3, true); },
         pixels_of_picture({"##", "##", "##"}, 1, 2)},
        {"outline h 0 draws back to row y - 1",
         [](LowLevelRenderer& r) { r.draw_rectangle(2, 2, 3, 0, true); },
         pixels_of_picture({"###", "###"}, 2, 1)},
        {"outline negative w extends left of x",
         [](LowLevelRenderer& r) { r.draw_rectangle(4, 2, -2, 3, true); },
         pixels_of_picture({"####", "#..#", "####"}, 1, 2)},
        {"filled 3x2", [](LowLevelRenderer& r) { r.draw_filled_rectangle(1, 1, 3, 2, true); },
         pixels_of_picture({"###", "###"}, 1, 1)},
        {"filled h 0 draws nothing",
         [](LowLevelRenderer& r) { r.draw_filled_rectangle(1, 1, 3, 0, true); },
         {}},
        {"filled negative h draws nothing",
         [](LowLevelRenderer& r) { r.draw_filled_rectangle(1, 1, 3, -2, true); },
         {}},
        {"filled w 0 lights columns x - 1 and x",
         [](LowLevelRenderer& r) { r.draw_filled_rectangle(3, 1, 0, 2, true); },
         pixels_of_picture({"##", "##"}, 2, 1)},
    };
    for (const ShapeCase& c : cases) {
        Canvas canvas(16, 16);
        c.draw(canvas.renderer);
        EXPECT_EQ(canvas.lit_pixels(), c.expected) << c.name;
    }
}

TEST(RoundedRectangle, CornersAreQuarterCirclesAndTheRadiusIsClamped) {
    struct Case {
        int w, h, r;
        std::string picture;
    };
    const Case cases[] = {
        {10, 8, 3,
         "...####...\n"
         "..#....#..\n"
         ".#......#.\n"
         "#........#\n"
         "#........#\n"
         ".#......#.\n"
         "..#....#..\n"
         "...####...\n"},
        // Clamped to 4 = 8 / 2: the vertical edges vanish since h = 2 * r.
        {10, 8, 100,
         "....##....\n"
         "...#..#...\n"
         "..#....#..\n"
         "##......##\n"
         "##......##\n"
         "..#....#..\n"
         "...#..#...\n"
         "....##....\n"},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16);
        canvas.renderer.draw_rounded_rectangle(0, 0, c.w, c.h, c.r, true);
        EXPECT_EQ(canvas.picture(0, 0, 9, 7), c.picture) << "radius " << c.r;
        // The picture covers only the 10 x 8 rectangle. Its number of # must also equal the count
        // over the whole 16 x 16 canvas, which leaves none for the pixels around it.
        const auto drawn =
            static_cast<std::size_t>(std::count(c.picture.begin(), c.picture.end(), '#'));
        EXPECT_EQ(canvas.lit_count(), drawn) << "pixels outside the rectangle";
    }
}

TEST(RoundedRectangle, ARadiusOfZeroOrBelowIsThePlainOutline) {
    const int sizes[][2] = {{1, 1}, {1, 4}, {2, 2}, {5, 3}, {9, 6}};
    for (const auto& size : sizes) {
        // Any side below 2 forces a square corner whatever the radius.
        const bool thin = size[0] < 2 || size[1] < 2;
        for (const int radius : {0, -1, -50, 1, 7}) {
            // A positive radius is compared with the plain outline only if a side is below 2. The
            // 1 x 4 size is tried with radius 7, while 5 x 3 is skipped for it because its corners
            // may really be rounded.
            if (radius > 0 && !thin) {
                continue;
            }
            Canvas rounded(16, 16);
            Canvas plain(16, 16);
            rounded.renderer.draw_rounded_rectangle(2, 3, size[0], size[1], radius, true);
            plain.renderer.draw_rectangle(2, 3, size[0], size[1], true);
            EXPECT_EQ(rounded.lit_pixels(), plain.lit_pixels())
                << size[0] << "x" << size[1] << " radius " << radius;
        }
    }
}

TEST(CornerArc, EachQuadrantIsOneQuarterOfTheMidpointCircle) {
    Canvas canvas(32, 32);
    // Centred on the canvas corner, so only the quadrant towards larger x and y is visible. That
    // is quadrant 0, and its pixels double as offsets from the centre.
    canvas.renderer.draw_corner_arc(0, 0, 3, 0, true);
    EXPECT_EQ(canvas.lit_pixels(), (PixelSet{{3, 0}, {0, 3}, {2, 1}, {1, 2}}));

    Canvas ten(32, 32);
    ten.renderer.draw_corner_arc(0, 0, 10, 0, true);
    EXPECT_EQ(ten.lit_pixels(), (PixelSet{{10, 0},
                                          {0, 10},
                                          {9, 1},
                                          {1, 9},
                                          {9, 2},
                                          {2, 9},
                                          {9, 3},
                                          {3, 9},
                                          {8, 4},
                                          {4, 8},
                                          {8, 5},
                                          {5, 8},
                                          {7, 6},
                                          {6, 7}}));

    // The other quadrants are mirror images about the centre.
    const int signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    // The signs turn the offsets of quadrant 0 into those of the other three: 9, 1 becomes 24, 14
    // in quadrant 1, to the right and up. Pixels on an axis belong to both quadrants beside it, so
    // 25, 15 is expected in quadrants 0 and 1 alike.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        Canvas mirrored(32, 32);
        mirrored.renderer.draw_corner_arc(15, 15, 10, quadrant, true);
        PixelSet expected;
        for (const Pixel& p : ten.lit_pixels()) {
            expected.insert(
                {15 + signs[quadrant][0] * p.first, 15 + signs[quadrant][1] * p.second});
        }
        EXPECT_EQ(mirrored.lit_pixels(), expected) << "quadrant " << quadrant;
    }
}

TEST(CornerArc, UnknownQuadrantsAndNegativeRadiiDrawNothingAndZeroIsTheCentre) {
    for (const int quadrant : {4, -1, 100, INT_MIN}) {
        Canvas canvas(16, 16);
        canvas.renderer.draw_corner_arc(8, 8, 5, quadrant, true);
        EXPECT_EQ(canvas.lit_count(), 0u) << quadrant;
    }
    Canvas negative(16, 16);
    negative.renderer.draw_corner_arc(8, 8, -1, 0, true);
    EXPECT_EQ(negative.lit_count(), 0u);
    Canvas zero(16, 16);
    // With radius 0 every offset is 0, so the choice of quadrant makes no difference.
    zero.renderer.draw_corner_arc(8, 8, 0, 2, true);
    EXPECT_EQ(zero.lit_pixels(), (PixelSet{{8, 8}}));
}

TEST(LinesAndRectangles, DrawingWithOnFalseDarkensExactlyWhatOnTrueLights) {
    // Each operation takes the pixel value as a parameter, so one call can light a dark canvas and
    // darken a lit one. All the shapes fit inside 40 x 24.
    const std::function<void(LowLevelRenderer&, bool)> operations[] = {
        [](LowLevelRenderer& r, bool on) { r.draw_line(1, 2, 30, 17, on); },
        [](LowLevelRenderer& r, bool on) { r.draw_rectangle(3, 3, 20, 11, on); },
        [](LowLevelRenderer& r, bool on) { r.draw_filled_rectangle(3, 3, 20, 11, on); },
        [](LowLevelRenderer& r, bool on) { r.draw_rounded_rectangle(2, 2, 25, 18, 6, on); },
        [](LowLevelRenderer& r, bool on) { r.draw_corner_arc(10, 10, 8, 3, on); },
    };
    for (const auto& operation : operations) {
        Canvas lit(40, 24, 0x00);
        operation(lit.renderer, true);
        Canvas dark(40, 24, 0xFF);
        operation(dark.renderer, false);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_NE(lit.lit(x, y), dark.lit(x, y)) << x << ", " << y;
            }
        }
        // An operation that drew nothing would pass the comparison above, since an untouched dark
        // canvas and an untouched lit one differ everywhere. This rules that out.
        EXPECT_GT(lit.lit_count(), 0u);
    }
}

TEST(LinesAndRectangles, SizesAtTheEdgeOfTheIntRangeStayDefined) {
    Canvas canvas(8, 8);
    // The far edges, INT_MAX - 2 + 10 - 1, lie 7 past the largest int, so adding them up in int
    // would be signed overflow, which C++ leaves undefined.
    canvas.renderer.draw_rectangle(INT_MAX - 2, INT_MAX - 2, 10, 10, true);
    canvas.renderer.draw_rounded_rectangle(INT_MIN, INT_MIN, 5, 5, 2, true);
    // Quadrant 1 runs right and up from the centre, so this arc leaves the int range on both axes
    // at once, to INT_MAX + 3 and INT_MIN - 3.
    canvas.renderer.draw_corner_arc(INT_MAX, INT_MIN, 3, 1, true);
    EXPECT_TRUE(canvas.guards_intact());
}

}  // namespace
