// Triangles and polygons, outlined and filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/renderer/canvas.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Each row as its first and last column: a filled shape is a span per row.
struct Row {
    int y, from, to;
};

PixelSet pixels_of_rows(std::initializer_list<Row> rows) {
    PixelSet pixels;
    for (const Row& row : rows) {
        for (int x = row.from; x <= row.to; ++x) {
            pixels.insert({x, row.y});
        }
    }
    return pixels;
}

PixelSet lines_lit(std::initializer_list<std::array<int, 4>> segments) {
    Canvas canvas(64, 64);
    for (const auto& s : segments) {
        canvas.renderer.draw_line(s[0], s[1], s[2], s[3], true);
    }
    return canvas.lit_pixels();
}

struct TriangleCase {
    std::string name;
    int x1, y1, x2, y2, x3, y3;
    PixelSet expected;
};

TEST(FilledTriangle, EachBranchLightsItsRowsWithSpanEndsTruncatedTowardZero) {
    const TriangleCase cases[] = {
        // On row 11 the edges cross at 10.75 and 15.25; both ends move left. Row 10 is the
        // flat top and stays dark.
        {"flat top", 10, 10, 16, 10, 13, 14,
         pixels_of_rows({{11, 10, 15}, {12, 11, 14}, {13, 12, 13}, {14, 13, 13}})},
        // The apex row and the base row are both drawn; the ends at 12.25 / 13.75 and so on
        // truncate to the left, so the rows lean left.
        {"flat bottom", 13, 10, 10, 14, 16, 14,
         pixels_of_rows({{10, 13, 13}, {11, 12, 13}, {12, 11, 14}, {13, 10, 15}, {14, 10, 16}})},
        // Cut at (10, 12): 2 * 2 / 6 truncates to 0.
        {"cut", 10, 10, 16, 12, 12, 16,
         pixels_of_rows({{10, 10, 10},
                         {11, 10, 13},
                         {12, 10, 16},
                         {13, 10, 15},
                         {14, 11, 14},
                         {15, 11, 13},
                         {16, 12, 12}})},
        // The left edge, (8, 3) to (15, 24), meets x 9, 10, 11 and 12 exactly on rows 6, 9, 12
        // and 15, but the ends are carried down by adding the single-precision 1/3 row after
        // row, which falls just short there: those rows start one column further left than the
        // exact edge (or an end recomputed from y) would give.
        {"cut, ends carried by repeated addition", 8, 3, 15, 24, 14, 15,
         pixels_of_rows({{3, 8, 8},    {4, 8, 8},    {5, 8, 9},    {6, 8, 9},    {7, 9, 10},
                         {8, 9, 10},   {9, 9, 11},   {10, 10, 11}, {11, 10, 12}, {12, 10, 12},
                         {13, 11, 13}, {14, 11, 13}, {15, 11, 14}, {16, 12, 14}, {17, 12, 14},
                         {18, 13, 14}, {19, 13, 14}, {20, 13, 14}, {21, 14, 14}, {22, 14, 14},
                         {23, 14, 14}, {24, 15, 15}})},
        {"one column, distinct rows", 10, 10, 10, 12, 10, 14,
         pixels_of_rows({{10, 10, 10}, {11, 10, 10}, {12, 10, 10}, {13, 10, 10}, {14, 10, 10}})},
        // Two vertices on the top row make it a flat top, whose top row is left out.
        {"one column, two vertices on top", 10, 10, 10, 10, 10, 14,
         pixels_of_rows({{11, 10, 10}, {12, 10, 10}, {13, 10, 10}, {14, 10, 10}})},
        {"all three equal", 7, 9, 7, 9, 7, 9, {{7, 9}}},
        // All on one row: both slopes divide by zero, but only the first vertex's row is
        // drawn and it is the vertex passed first.
        {"one row, left first", 10, 10, 16, 10, 13, 10, {{10, 10}}},
        {"one row, right first", 16, 10, 10, 10, 13, 10, {{16, 10}}},
        {"one row, far apart", 0, 5, 63, 5, -100000, 5, {{0, 5}}},
        // A span end at -0.75 truncates to column 0, not -1: rows 1 to 3 reach into column 0
        // although the edge lies left of it.
        {"truncation of negative ends", -1, 0, -5, 4, 0, 4,
         pixels_of_rows({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}})},
    };
    for (const TriangleCase& c : cases) {
        Canvas canvas(32, 32);
        canvas.renderer.draw_filled_triangle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, true);
        EXPECT_EQ(canvas.lit_pixels(), c.expected) << c.name;
        EXPECT_TRUE(canvas.guards_intact()) << c.name;
    }
}

TEST(FilledTriangle, TheScenesFlatTopLeavesItsTopRowOut) {
    Canvas canvas(400, 300);
    canvas.renderer.draw_filled_triangle(120, 130, 180, 130, 150, 180, true);
    EXPECT_EQ(canvas.picture(110, 130, 190, 130), std::string(81, '.') + "\n");
    EXPECT_EQ(canvas.picture(119, 131, 180, 131), "." + std::string(60, '#') + ".\n");
    EXPECT_EQ(canvas.picture(149, 180, 151, 180), ".#.\n");
    std::set<int> rows;
    for (const Pixel& p : canvas.lit_pixels()) {
        rows.insert(p.second);
    }
    EXPECT_EQ(*rows.begin(), 131);
    EXPECT_EQ(*rows.rbegin(), 180);
    EXPECT_EQ(rows.size(), 50u);
}

TEST(FilledTriangle, DoesNotDependOnVertexOrderUnlessAllShareARow) {
    // A spread of triangles over a small grid, many with two vertices on one row or column.
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
    };
    for (int n = 0; n < 400; ++n) {
        std::array<Pixel, 3> v = {
            {{next(40), next(8) * 5}, {next(40), next(8) * 5}, {next(40), next(8) * 5}}};
        if (v[0].second == v[1].second && v[1].second == v[2].second) {
            continue;
        }
        std::sort(v.begin(), v.end());
        Canvas first(48, 48);
        first.renderer.draw_filled_triangle(v[0].first, v[0].second, v[1].first, v[1].second,
                                            v[2].first, v[2].second, true);
        const PixelSet expected = first.lit_pixels();
        while (std::next_permutation(v.begin(), v.end())) {
            Canvas other(48, 48);
            other.renderer.draw_filled_triangle(v[0].first, v[0].second, v[1].first, v[1].second,
                                                v[2].first, v[2].second, true);
            ASSERT_EQ(other.lit_pixels(), expected)
                << "(" << v[0].first << ", " << v[0].second << ") (" << v[1].first << ", "
                << v[1].second << ") (" << v[2].first << ", " << v[2].second << ")";
        }
    }
}

TEST(FilledTriangle, TheCutColumnIsExactWhenItsProductLeavesTheIntRange) {
    // (y2 - y1) * (x3 - x1) = 2048 * 1048576 = 2^31. The three vertices are collinear, so the
    // exact cut lands on the middle vertex (0, 0) and every row is a single pixel; a cut
    // computed with a wrapped product would draw a span along row 0.
    Canvas canvas(16, 4);
    canvas.renderer.draw_filled_triangle(-524288, -2048, 0, 0, 524288, 2048, true);
    EXPECT_EQ(canvas.lit_pixels(), (PixelSet{{0, 0}}));
}

TEST(FilledTriangle, VerticesAtTheEdgesOfTheIntRangeEnd) {
    const int big = INT_MAX;
    const int small = INT_MIN;
    Canvas canvas(16, 16);
    canvas.renderer.draw_filled_triangle(big, big - 3, big - 2, big, big, big, true);
    canvas.renderer.draw_filled_triangle(small, small, small + 2, small, small + 1, small + 3,
                                         true);
    canvas.renderer.draw_filled_triangle(big, 2, small, 2, 0, 2, true);  // one row, far apart
    EXPECT_EQ(canvas.lit_count(), 0u);
    EXPECT_TRUE(canvas.guards_intact());
}

TEST(FlatStages, AnEdgeWithoutRowsStaysOnItsStartColumn) {
    // Called directly with vertices that are not arranged as the stage expects: the edge that
    // does not change row has no slope and keeps its end on the start column, where dividing
    // by zero would have sent it off to infinity.
    Canvas bottom(32, 32);
    bottom.renderer.fill_bottom_flat_triangle(10, 10, 14, 14, 20, 10, true);
    EXPECT_EQ(
        bottom.lit_pixels(),
        pixels_of_rows({{10, 10, 10}, {11, 10, 11}, {12, 10, 12}, {13, 10, 13}, {14, 10, 14}}));
    Canvas top(32, 32);
    top.renderer.fill_top_flat_triangle(10, 10, 20, 14, 14, 14, true);
    EXPECT_EQ(top.lit_pixels(),
              pixels_of_rows({{11, 11, 14}, {12, 12, 14}, {13, 13, 14}, {14, 14, 14}}));
}

TEST(Triangle, OutlineIsThreeSegmentsInTheirGivenDirections) {
    struct Case {
        int x1, y1, x2, y2, x3, y3;
    };
    const Case cases[] = {
        {2, 2, 30, 9, 11, 40},
        {40, 3, 5, 20, 33, 37},
    };
    for (const Case& c : cases) {
        Canvas canvas(64, 64);
        canvas.renderer.draw_triangle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, true);
        const PixelSet forward = lines_lit(
            {{c.x1, c.y1, c.x2, c.y2}, {c.x2, c.y2, c.x3, c.y3}, {c.x3, c.y3, c.x1, c.y1}});
        const PixelSet backward = lines_lit(
            {{c.x2, c.y2, c.x1, c.y1}, {c.x3, c.y3, c.x2, c.y2}, {c.x1, c.y1, c.x3, c.y3}});
        ASSERT_NE(forward, backward) << "the case does not tell the directions apart";
        EXPECT_EQ(canvas.lit_pixels(), forward);
    }

    // The outline lights pixels that the fill of the same vertices does not.
    Canvas outline(32, 32);
    outline.renderer.draw_triangle(10, 10, 16, 12, 12, 16, true);
    EXPECT_TRUE(outline.lit(11, 10) && outline.lit(14, 11));
    Canvas fill(32, 32);
    fill.renderer.draw_filled_triangle(10, 10, 16, 12, 12, 16, true);
    EXPECT_FALSE(fill.lit(11, 10) || fill.lit(14, 11));

    Canvas point(32, 32);
    point.renderer.draw_triangle(5, 6, 5, 6, 5, 6, true);
    EXPECT_EQ(point.lit_pixels(), (PixelSet{{5, 6}}));
}

TEST(Polygon, FewerThanThreePointsDrawNothing) {
    const Points lists[] = {{}, {{5, 5}}, {{5, 5}, {20, 9}}};
    for (const Points& points : lists) {
        Canvas outline(32, 32);
        outline.renderer.draw_polygon(points, true);
        Canvas fill(32, 32);
        fill.renderer.draw_filled_polygon(points, true);
        EXPECT_EQ(outline.lit_count(), 0u) << points.size() << " points";
        EXPECT_EQ(fill.lit_count(), 0u) << points.size() << " points";
    }
}

// The pointer-and-count forms, as firmware calls them with a constant array, use exactly the
// first count points: the same pixels as the vector of those points, outlined or filled, lit or
// cleared. The array holds one point more than the longest count, far from the others, so a
// form that read past its count would draw a different shape.
TEST(Polygon, ThePointerFormsDrawTheFirstCountPointsAsTheVectorFormsDo) {
    const std::pair<int, int> points[] = {{4, 2}, {40, 6}, {30, 30}, {22, 12}, {6, 28}, {60, 60}};
    for (std::size_t count = 0; count <= 5; ++count) {
        const Points prefix(points, points + count);
        for (const bool on : {true, false}) {
            const std::uint8_t fill = on ? 0x00 : 0xFF;
            Canvas outline(48, 40, fill), outline_vector(48, 40, fill);
            outline.renderer.draw_polygon(points, count, on);
            outline_vector.renderer.draw_polygon(prefix, on);
            Canvas filled(48, 40, fill), filled_vector(48, 40, fill);
            filled.renderer.draw_filled_polygon(points, count, on);
            filled_vector.renderer.draw_filled_polygon(prefix, on);
            EXPECT_EQ(outline.lit_pixels(), outline_vector.lit_pixels()) << count << " " << on;
            EXPECT_EQ(filled.lit_pixels(), filled_vector.lit_pixels()) << count << " " << on;
        }
    }
    Canvas null_list(8, 8);
    null_list.renderer.draw_polygon(nullptr, 0, true);
    null_list.renderer.draw_filled_polygon(nullptr, 0, true);
    EXPECT_EQ(null_list.lit_count(), 0u);
}

TEST(Polygon, OutlineJoinsEachPointToTheNextAndTheLastBackToTheFirst) {
    const Points hexagon = {{250, 130}, {280, 145}, {280, 175}, {250, 190}, {220, 175}, {220, 145}};
    Canvas canvas(400, 300);
    canvas.renderer.draw_polygon(hexagon, true);
    Canvas expected(400, 300);
    for (std::size_t i = 0; i < hexagon.size(); ++i) {
        const auto& from = hexagon[i];
        const auto& to = hexagon[(i + 1) % hexagon.size()];
        expected.renderer.draw_line(from.first, from.second, to.first, to.second, true);
    }
    EXPECT_EQ(canvas.lit_pixels(), expected.lit_pixels());
    // The closing segment from (220, 145) back to (250, 130) is there.
    EXPECT_TRUE(canvas.lit(236, 137) || canvas.lit(235, 137));

    // Segments run from point i to point i + 1: here only the given direction lights (1, 1).
    Canvas direction(16, 16);
    direction.renderer.draw_polygon({{0, 0}, {2, 1}, {0, 6}}, true);
    EXPECT_TRUE(direction.lit(1, 1));
    EXPECT_FALSE(direction.lit(1, 0));
}

TEST(FilledPolygon, TheSquaresFirstFanTriangleLeavesTheTopRowOut) {
    Canvas canvas(32, 32);
    canvas.renderer.draw_filled_polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true);
    PixelSet expected = {{10, 10}};
    for (int y = 11; y <= 20; ++y) {
        for (int x = 10; x <= 20; ++x) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(canvas.lit_pixels(), expected);
}

// The sign of the cross product (b - a) x (p - a), with p at a pixel centre.
double side(const Pixel& a, const Pixel& b, double px, double py) {
    return (b.first - a.first) * (py - a.second) - (b.second - a.second) * (px - a.first);
}

// Whether (px, py) lies inside triangle abc by at least `margin` pixels from every edge.
bool deep_inside(const Pixel& a, const Pixel& b, const Pixel& c, double px, double py,
                 double margin) {
    const double area = side(a, b, c.first, c.second);
    const Pixel corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const Pixel& from = corners[i];
        const Pixel& to = corners[(i + 1) % 3];
        const double length = std::hypot(to.first - from.first, to.second - from.second);
        if (side(from, to, px, py) * (area > 0 ? 1 : -1) < margin * length) {
            return false;
        }
    }
    return true;
}

TEST(FilledPolygon, TheStarFanFillsTheStarAndTheTwoNotchesBesideItsFirstPoint) {
    const Points star = {{320, 140}, {325, 155}, {340, 155}, {330, 170}, {335, 185},
                         {320, 175}, {305, 185}, {310, 170}, {300, 155}, {315, 155}};
    Canvas canvas(400, 300);
    canvas.renderer.draw_filled_polygon(star, true);

    // The star itself: its inner pentagon and its five spikes, each a triangle.
    const Pixel centre_ring[5] = {star[1], star[3], star[5], star[7], star[9]};
    std::vector<std::array<Pixel, 3>> star_parts;
    for (int i = 0; i < 5; ++i) {
        star_parts.push_back({star[2 * i], star[(2 * i + 9) % 10], star[2 * i + 1]});
    }
    for (int i = 1; i + 1 < 5; ++i) {
        star_parts.push_back({centre_ring[0], centre_ring[i], centre_ring[i + 1]});
    }
    // The fan around the first point: its union is what may be lit.
    std::vector<std::array<Pixel, 3>> fan;
    for (std::size_t i = 1; i + 1 < star.size(); ++i) {
        fan.push_back({star[0], star[i], star[i + 1]});
    }
    const auto in_any = [](const std::vector<std::array<Pixel, 3>>& parts, double x, double y,
                           double margin) {
        for (const auto& t : parts) {
            if (deep_inside(t[0], t[1], t[2], x, y, margin)) {
                return true;
            }
        }
        return false;
    };
    for (int y = 130; y <= 195; ++y) {
        for (int x = 290; x <= 350; ++x) {
            if (in_any(star_parts, x, y, 1.0)) {
                EXPECT_TRUE(canvas.lit(x, y)) << "inside the star: " << x << ", " << y;
            }
            if (!in_any(fan, x, y, -1.0)) {
                EXPECT_FALSE(canvas.lit(x, y)) << "outside the fan: " << x << ", " << y;
            }
        }
    }
    // The notches at the inner corners next to the top point are filled, the other three
    // stay dark (points near the middle of each notch).
    EXPECT_TRUE(canvas.lit(329, 151));
    EXPECT_TRUE(canvas.lit(311, 151));
    EXPECT_FALSE(canvas.lit(335, 170));
    EXPECT_FALSE(canvas.lit(320, 181));
    EXPECT_FALSE(canvas.lit(305, 170));
}

}  // namespace
