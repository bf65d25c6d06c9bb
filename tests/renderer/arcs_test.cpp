// Arcs: the pixels of the midpoint circle whose angle lies between two angles in degrees.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "tests/renderer/canvas.h"

namespace {

PixelSet around(int cx, int cy, const PixelSet& offsets) {
    PixelSet pixels;
    for (const Pixel& p : offsets) {
        pixels.insert({cx + p.first, cy + p.second});
    }
    return pixels;
}

PixelSet arc_pixels(int r, int start, int end, int width = 64, int height = 64) {
    Canvas canvas(width, height);
    canvas.renderer.draw_arc(width / 2, height / 2, r, start, end, true);
    return canvas.lit_pixels();
}

PixelSet circle_pixels(int r, int width = 64, int height = 64) {
    Canvas canvas(width, height);
    canvas.renderer.draw_circle(width / 2, height / 2, r, true);
    return canvas.lit_pixels();
}

struct ArcCase {
    int r, start, end;
    PixelSet offsets;
};

TEST(Arc, LightsTheCirclePixelsWithinTheAnglesBothIncluded) {
    const ArcCase cases[] = {
        {3, 0, 90, {{3, 0}, {0, 3}, {2, 1}, {1, 2}}},
        {3, 90, 180, {{0, 3}, {-3, 0}, {-1, 2}, {-2, 1}}},
        // Wraps through 0 degrees: the right half.
        {3, 270, 90, {{0, -3}, {1, -2}, {2, -1}, {3, 0}, {0, 3}, {2, 1}, {1, 2}}},
        // -90 normalises to 270, then wraps.
        {3, -90, 0, {{0, -3}, {1, -2}, {2, -1}, {3, 0}}},
        // Single directions: the axis pixel of that direction, or none on a diagonal that the
        // circle misses.
        {3, 0, 0, {{3, 0}}},
        {3, 0, 360, {{3, 0}}},
        {3, 360, 720, {{3, 0}}},
        {3, -360, 0, {{3, 0}}},
        {3, 90, 90, {{0, 3}}},
        {3, 180, 180, {{-3, 0}}},
        {3, 270, 270, {{0, -3}}},
        {3, -90, -90, {{0, -3}}},
        {3, 45, 45, {}},
        {10, 0, 45, {{10, 0}, {9, 1}, {9, 2}, {9, 3}, {8, 4}, {8, 5}, {7, 6}}},
        {1, 0, 359, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
        // Radius 0: every candidate is the centre at angle 0.
        {0, 0, 0, {{0, 0}}},
        {0, 10, 20, {}},
        {0, 350, 10, {{0, 0}}},
        {-1, 0, 359, {}},
        {-1, 350, 10, {}},
        {INT_MIN, 0, 0, {}},
    };
    for (const ArcCase& c : cases) {
        Canvas canvas(64, 64);
        canvas.renderer.draw_arc(32, 32, c.r, c.start, c.end, true);
        EXPECT_EQ(canvas.lit_pixels(), around(32, 32, c.offsets))
            << "r " << c.r << ", " << c.start << " to " << c.end;
    }
}

TEST(Arc, AnglesAreTakenModulo360) {
    // INT_MAX leaves 127 and INT_MIN leaves -128, that is 232.
    const int pairs[][4] = {
        {405, 675, 45, 315}, {-315, -45, 45, 315}, {INT_MAX, INT_MIN, 127, 232},
        {-1, 1, 359, 1},     {720, 1080, 0, 0},    {-721, 719, 359, 359},
    };
    for (const auto& p : pairs) {
        for (const int r : {3, 25}) {
            EXPECT_EQ(arc_pixels(r, p[0], p[1]), arc_pixels(r, p[2], p[3]))
                << "r " << r << ": " << p[0] << " to " << p[1];
        }
    }
}

TEST(Arc, AxisAndDiagonalPixelsBelongToArcsEndingInTheirDirection) {
    // The bound's degrees * pi / 180 and atan2 of a pixel on the axis or diagonal give the
    // same double, so an arc of a single direction still holds that direction's pixel.
    const int directions[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                  {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int diagonals_seen = 0;
    for (int r = 1; r <= 30; ++r) {
        const PixelSet circle = circle_pixels(r);
        for (int i = 0; i < 8; ++i) {
            for (int k = 1; k <= r; ++k) {
                const Pixel p = {32 + k * directions[i][0], 32 + k * directions[i][1]};
                if (!circle.count(p)) {
                    continue;
                }
                const int degrees = 45 * i;
                diagonals_seen += i % 2;
                EXPECT_TRUE(arc_pixels(r, degrees, degrees).count(p))
                    << "r " << r << " at " << degrees;
                EXPECT_TRUE(arc_pixels(r, degrees, degrees + 10).count(p))
                    << "r " << r << " from " << degrees;
                EXPECT_TRUE(arc_pixels(r, degrees - 10, degrees).count(p))
                    << "r " << r << " to " << degrees;
                if (degrees != 0) {
                    EXPECT_FALSE(arc_pixels(r, degrees + 1, degrees + 20).count(p));
                    EXPECT_FALSE(arc_pixels(r, degrees - 20, degrees - 1).count(p));
                }
            }
        }
    }
    EXPECT_GT(diagonals_seen, 0) << "no radius put a pixel on a diagonal";
}

TEST(Arc, IsTheSubsetOfTheCircleAndAnArcAndItsComplementMakeTheWholeCircle) {
    // For the radii 61 and 97 the circle's pixel one row above the +x axis lies between 359
    // and 360 degrees: only an arc that wraps, and so ends its first span at 360, holds it.
    const int spans[][2] = {{0, 90}, {30, 200}, {100, 101}, {315, 45}, {200, 10}, {0, 359}};
    for (const int r : {0, 5, 10, 15, 20, 25, 30, 61, 97}) {
        const PixelSet circle = circle_pixels(r, 256, 256);
        for (const auto& s : spans) {
            const PixelSet arc = arc_pixels(r, s[0], s[1], 256, 256);
            PixelSet both = arc_pixels(r, s[1], s[0], 256, 256);
            both.insert(arc.begin(), arc.end());
            EXPECT_EQ(both, circle) << "r " << r << ": " << s[0] << " and " << s[1];
            for (const Pixel& p : arc) {
                EXPECT_TRUE(circle.count(p));
            }
        }
    }
}

TEST(Arc, TheScenesTwoArcs) {
    Canvas ring(400, 300);
    ring.renderer.draw_arc(60, 270, 25, 45, 315, true);
    EXPECT_EQ(ring.lit_count(), 103u);
    for (const Pixel& p : PixelSet{{77, 287}, {60, 295}, {35, 270}, {60, 245}, {77, 253}}) {
        EXPECT_TRUE(ring.lit(p.first, p.second)) << p.first << ", " << p.second;
    }
    for (const Pixel& p : ring.lit_pixels()) {
        EXPECT_LE(p.first, 77) << p.first << ", " << p.second;
    }

    Canvas bowl(400, 300);
    bowl.renderer.draw_arc(160, 270, 25, 0, 180, true);
    EXPECT_EQ(bowl.lit_count(), 69u);
    for (const Pixel& p : PixelSet{{185, 270}, {160, 295}, {135, 270}}) {
        EXPECT_TRUE(bowl.lit(p.first, p.second)) << p.first << ", " << p.second;
    }
    for (const Pixel& p : bowl.lit_pixels()) {
        EXPECT_GE(p.second, 270) << p.first << ", " << p.second;
    }
}

TEST(Arc, CentresAtTheEdgesOfTheIntRangeStayDefined) {
    Canvas canvas(8, 8);
    canvas.renderer.draw_arc(INT_MAX, INT_MIN, 5, 0, 359, true);
    canvas.renderer.draw_arc(INT_MIN, INT_MAX, 5, 300, 20, true);
    EXPECT_EQ(canvas.lit_count(), 0u);
    EXPECT_TRUE(canvas.guards_intact());
}

}  // namespace
