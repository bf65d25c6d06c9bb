// Circles and ellipses, outlined and filled, with their degenerate radii.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tests/renderer/canvas.h"

namespace {

// Pixels given as offsets from a centre.
PixelSet around(int cx, int cy, std::initializer_list<Pixel> offsets) {
    // Offsets are added as given, with no mirroring, so callers list both signs themselves;
    // repeated offsets collapse in the set.
    PixelSet pixels;
    for (const Pixel& p : offsets) {
        pixels.insert({cx + p.first, cy + p.second});
    }
    return pixels;
}

// Each row of a filled shape as its first and last column, or nothing for a row with a gap.
std::map<int, std::pair<int, int>> spans_by_row(const PixelSet& pixels) {
    // A row without a lit pixel gets no entry, so the map's size is the number of rows touched.
    // Just the extremes are kept: a row lit at columns 3 and 5 gives (3, 5) whether or not column
    // 4 is lit.
    std::map<int, std::pair<int, int>> rows;
    for (const Pixel& p : pixels) {
        auto found = rows.find(p.second);
        // The set is ordered by x first and y second, so rows interleave during the walk, but the
        // first pixel met for a row is still its leftmost and the last one met its rightmost.
        if (found == rows.end()) {
            rows[p.second] = {p.first, p.first};
        } else {
            found->second.second = p.first;  // the set is ordered by x within a row
        }
    }
    return rows;
}

// One drawing call with its complete result. The pixels are canvas coordinates, not offsets, so a
// case centred on (20, 20) builds them with around() or with a picture whose origin is the centre
// minus the radii.
struct RadiusCase {
    std::string name;
    std::function<void(LowLevelRenderer&)> draw;
    // Compared for equality with the lit pixels of the whole canvas, so a stray pixel fails just
    // as a missing one does. An empty set means that the call must draw nothing.
    PixelSet expected;
};

// Each case gets its own dark canvas, so no pixel carries over from one to the next. The checks
// are EXPECT rather than ASSERT so that the later cases still run after a failure, and the name
// tells which one failed.
void expect_cases(std::initializer_list<RadiusCase> cases) {
    for (const RadiusCase& c : cases) {
        Canvas canvas(64, 64);
        c.draw(canvas.renderer);
        EXPECT_EQ(canvas.lit_pixels(), c.expected) << c.name;
        EXPECT_TRUE(canvas.guards_intact()) << c.name;
    }
}

TEST(Circle, SmallRadiiComeOutAsDiamonds) {
    // The shapes fit inside the 64 x 64 canvas, so nothing here depends on clipping. A picture's
    // origin is the centre minus the radius: radius 3 at (20, 20) starts at (17, 17).
    expect_cases({
        {"r 1: the four neighbours", [](LowLevelRenderer& r) { r.draw_circle(20, 20, 1, true); },
         around(20, 20, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}})},
        {"r 2", [](LowLevelRenderer& r) { r.draw_circle(20, 20, 2, true); },
         around(20, 20, {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}})},
        {"r 3", [](LowLevelRenderer& r) { r.draw_circle(20, 20, 3, true); },
         pixels_of_picture({"...#...",  //
                            "..#.#..",  //
                            ".#...#.",  //
                            "#.....#",  //
                            ".#...#.",  //
                            "..#.#..",  //
                            "...#..."},
                           17, 17)},
        {"r 0: the centre",
         [](LowLevelRenderer& r) { r.draw_circle(20, 20, 0, true); },
         {{20, 20}}},
        {"r -1: nothing", [](LowLevelRenderer& r) { r.draw_circle(20, 20, -1, true); }, {}},
        {"r INT_MIN: nothing",
         [](LowLevelRenderer& r) { r.draw_circle(20, 20, INT_MIN, true); },
         {}},
    });
}

// Pins the exact steps of the walk, which are not the pixels nearest to the true circle: beside
// (10, 0) it takes (9, 1), with 81 + 1 = 82, although (10, 1), with 101, is closer to 100.
TEST(Circle, RadiusTenWalksTheGivenOctant) {
    Canvas canvas(64, 64);
    canvas.renderer.draw_circle(30, 30, 10, true);
    PixelSet octant;
    for (const Pixel& p : canvas.lit_pixels()) {
        const int x = p.first - 30;
        const int y = p.second - 30;
        // Keeps the slice between the positive x axis and the diagonal, both included.
        if (x >= y && y >= 0) {
            octant.insert({x, y});
        }
    }
    EXPECT_EQ(octant, (PixelSet{{10, 0}, {9, 1}, {9, 2}, {9, 3}, {8, 4}, {8, 5}, {7, 6}}));
    // The other seven octants are its mirror images.
    PixelSet mirrored;
    // Two sign choices and the swap of x and y give eight images of a point. For (10, 0) they
    // coincide in pairs, leaving four, so the whole circle has 4 + 6 * 8 = 52 pixels.
    for (const Pixel& p : octant) {
        for (const int sx : {1, -1}) {
            for (const int sy : {1, -1}) {
                mirrored.insert({30 + sx * p.first, 30 + sy * p.second});
                mirrored.insert({30 + sx * p.second, 30 + sy * p.first});
            }
        }
    }
    EXPECT_EQ(canvas.lit_pixels(), mirrored);
}

TEST(Circle, IsTheFourCornerArcsOfTheSameRadius) {
    // The rounded rectangle's corner arc walks the same octant with the same error term; the
    // two are written apart, so agreeing on every radius up to 200 pins the walk down, including
    // the passes where the error term lands exactly on 0 (radius 7 is the first).
    Canvas circle(401, 401);
    // With the centre at 200 on a side of 401, radius 200 reaches exactly columns and rows 0 and
    // 400, so no outline is cut off.
    Canvas corners(401, 401);
    for (int radius = 0; radius <= 200; ++radius) {
        // The two canvases are reused for all radii and have to be cleared first; otherwise the
        // outlines of smaller radii would pile up and the comparison would no longer be about this
        // radius alone.
        std::fill(circle.bytes(), circle.bytes() + circle.size(), 0);
        std::fill(corners.bytes(), corners.bytes() + corners.size(), 0);
        circle.renderer.draw_circle(200, 200, radius, true);
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            corners.renderer.draw_corner_arc(200, 200, radius, quadrant, true);
        }
        // Whole bytes are compared, including the spare bits after the last pixel, and the first
        // differing radius ends the test.
        ASSERT_TRUE(std::equal(circle.bytes(), circle.bytes() + circle.size(), corners.bytes()))
            << "r " << radius;
    }
}

// Both circles lie well inside the 400 x 300 canvas, so the counts are of complete outlines. A
// changed walk that adds or drops pixels shows up here even if it stays symmetric.
TEST(Circle, TheScenesCirclesLightTheirPixelCounts) {
    Canvas big(400, 300);
    big.renderer.draw_circle(200, 150, 25, true);
    EXPECT_EQ(big.lit_count(), 136u);
    Canvas small(400, 300);
    small.renderer.draw_circle(200, 150, 15, true);
    EXPECT_EQ(small.lit_count(), 80u);
}

TEST(FilledCircle, IsEveryPixelOfTheSquareWithinTheRadius) {
    // The counts follow from the rows: radius 2 has widths 1, 3, 5, 3, 1, which sum to 13, and
    // radius 3 has 1, 5, 5, 7, 5, 5, 1, which sum to 29.
    const std::pair<int, std::size_t> counts[] = {{0, 1}, {1, 5}, {2, 13}, {3, 29}};
    for (const auto& [radius, count] : counts) {
        Canvas canvas(32, 32);
        canvas.renderer.draw_filled_circle(16, 16, radius, true);
        EXPECT_EQ(canvas.lit_count(), count) << "r " << radius;
    }
    for (int radius = 0; radius <= 30; radius += 3) {
        Canvas canvas(64, 64);
        canvas.renderer.draw_filled_circle(32, 32, radius, true);
        PixelSet expected;
        // Brute force over the bounding square with the exact integer test, where a pixel on the
        // circle itself counts as inside. Radius 30 around 32 spans 2 to 62, so the disc is not
        // clipped.
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (dx * dx + dy * dy <= radius * radius) {
                    expected.insert({32 + dx, 32 + dy});
                }
            }
        }
        EXPECT_EQ(canvas.lit_pixels(), expected) << "r " << radius;
    }
    // A negative radius must draw nothing, not the disc of its absolute value. INT_MIN is included
    // because its negation does not fit in an int.
    for (const int radius : {-1, -7, INT_MIN}) {
        Canvas canvas(32, 32);
        canvas.renderer.draw_filled_circle(16, 16, radius, true);
        EXPECT_EQ(canvas.lit_count(), 0u) << "r " << radius;
    }
}

TEST(FilledCircle, CoversTheOutlinedCircleForEveryRadiusUpTo200) {
    Canvas outline(401, 401);
    Canvas disc(401, 401);
    for (int radius = 0; radius <= 200; ++radius) {
        std::fill(outline.bytes(), outline.bytes() + outline.size(), 0);
        // Clearing the disc matters as much as clearing the outline: a smaller disc left behind
        // could hide a hole in the larger one.
        std::fill(disc.bytes(), disc.bytes() + disc.size(), 0);
        outline.renderer.draw_circle(200, 200, radius, true);
        disc.renderer.draw_filled_circle(200, 200, radius, true);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            // Nonzero exactly when this byte has a pixel lit in the outline and dark in the disc.
            // The complement is taken as an int, but its high bits vanish in the AND with a byte
            // value.
            ASSERT_EQ(outline.bytes()[i] & ~disc.bytes()[i], 0) << "r " << radius;
        }
    }
}

// The disc spans columns 300 to 380 and rows 190 to 270, while the clipping rectangle ends at
// column 379 and row 259, so the disc loses ten rows above, eleven below and its rightmost column.
TEST(FilledCircle, TheScenesClippedDiscFillsTheClippingRectangleWidth) {
    Canvas canvas(400, 300);
    canvas.renderer.set_clip_rect(300, 200, 80, 60);
    canvas.renderer.draw_filled_circle(340, 230, 40, true);
    PixelSet expected;
    for (int y = 200; y <= 259; ++y) {
        for (int x = 300; x <= 379; ++x) {
            if ((x - 340) * (x - 340) + (y - 230) * (y - 230) <= 1600) {
                expected.insert({x, y});
            }
        }
    }
    EXPECT_EQ(canvas.lit_pixels(), expected);
    // Column 299 is dark because it lies outside the disc. Column 380 is exactly 40 from the
    // centre and belongs to the disc, so it is the clipping rectangle's exclusive right edge that
    // keeps it dark.
    EXPECT_EQ(canvas.picture(299, 230, 380, 230), "." + std::string(80, '#') + ".\n");
}

TEST(Ellipse, OutlinesOfSmallRadii) {
    // Picture origins are the centre minus rx and ry, as in (20 - 2, 20 - 1) for 2 by 1. In the 2
    // by 2 case the ellipse lights (1, 2) and (2, 1), where the circle of radius 2 lights (1, 1).
    expect_cases({
        {"2 by 1", [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 2, 1, true); },
         pixels_of_picture({".###.", "#...#", ".###."}, 18, 19)},
        // Region 1 visits (0, 2), (1, 2), (2, 1); region 2 visits (3, 0), (3, 1).
        {"3 by 2", [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 3, 2, true); },
         pixels_of_picture({"..###..",  //
                            "##...##",  //
                            "#.....#",  //
                            "##...##",  //
                            "..###.."},
                           17, 18)},
        {"2 by 2 is not the circle of radius 2",
         [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 2, 2, true); },
         pixels_of_picture({".###.",  //
                            "#...#",  //
                            "#...#",  //
                            "#...#",  //
                            ".###."},
                           18, 18)},
    });
}

TEST(Ellipse, EveryPixelLiesWithinOnePixelOfTheCurveAndTheOutlineIsSymmetric) {
    // The curve x^2 ry^2 + y^2 rx^2 = rx^2 ry^2 passes through the 3 x 3 block around each
    // lit pixel: the equation changes sign (or is 0) over the block's nine points.
    for (int rx = 1; rx <= 40; ++rx) {
        for (int ry = 1; ry <= 40; ++ry) {
            Canvas canvas(100, 100);
            canvas.renderer.draw_ellipse(50, 50, rx, ry, true);
            const PixelSet lit = canvas.lit_pixels();
            for (const Pixel& p : lit) {
                const std::int64_t x = p.first - 50;
                const std::int64_t y = p.second - 50;
                bool inside = false;
                bool outside = false;
                for (int i = -1; i <= 1; ++i) {
                    for (int j = -1; j <= 1; ++j) {
                        // Negative inside the curve, positive outside and 0 on it. For 3 by 2 the
                        // lit pixel (3, 1) gives 36 + 9 - 36 = 9, and its neighbour (2, 1) gives
                        // 16 + 9 - 36 = -11, so the curve passes between them.
                        const std::int64_t f = (x + i) * (x + i) * ry * ry +
                                               (y + j) * (y + j) * rx * rx -
                                               std::int64_t{rx} * rx * ry * ry;
                        inside = inside || f <= 0;
                        outside = outside || f >= 0;
                    }
                }
                ASSERT_TRUE(inside && outside)
                    << rx << " by " << ry << " at offset " << x << ", " << y;
                // With the centre at 50, the mirror image of coordinate p is 100 - p. Checking the
                // left-right and the top-bottom image of each lit pixel also covers the diagonal
                // one, which is the image of an image.
                ASSERT_TRUE(lit.count({100 - p.first, p.second}) &&
                            lit.count({p.first, 100 - p.second}))
                    << rx << " by " << ry << " at offset " << x << ", " << y;
            }
        }
    }
}

// The two outlines come from different walks, so replacing one call by the other changes the
// drawing from radius 2 on. This test fails if either walk is altered so that they agree on a
// larger radius.
TEST(Ellipse, EqualRadiiMatchTheCircleOnlyForRadiusOne) {
    for (int radius = 1; radius <= 100; ++radius) {
        Canvas ellipse(256, 256);
        ellipse.renderer.draw_ellipse(128, 128, radius, radius, true);
        Canvas circle(256, 256);
        circle.renderer.draw_circle(128, 128, radius, true);
        if (radius == 1) {
            EXPECT_EQ(ellipse.lit_pixels(), circle.lit_pixels());
        } else {
            EXPECT_NE(ellipse.lit_pixels(), circle.lit_pixels()) << "r " << radius;
        }
    }
}

// The ellipse spans columns 30 to 90 and rows 200 to 240, clear of the edges. The count fits the
// symmetry: four pixels on the axes and 35 groups of four mirror images, 4 + 140 = 144.
TEST(Ellipse, TheScenesEllipseLights144Pixels) {
    Canvas canvas(400, 300);
    canvas.renderer.draw_ellipse(60, 220, 30, 20, true);
    EXPECT_EQ(canvas.lit_count(), 144u);
}

TEST(Ellipse, DegenerateRadiiDrawWhatTheTwoRegionsGive) {
    // With one radius 0 the outline is three separate points, not a line: the ends of the
    // remaining axis and the centre. Region 1 contributes (0, ry) and region 2 contributes (rx,
    // 0), each with its mirror images, which is also why a negative ry gives the same pixels when
    // rx is 0.
    expect_cases({
        {"rx 0", [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 0, 5, true); },
         around(20, 20, {{0, 5}, {0, -5}, {0, 0}})},
        {"rx 0, ry negative", [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 0, -5, true); },
         around(20, 20, {{0, 5}, {0, -5}, {0, 0}})},
        {"ry 0", [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 7, 0, true); },
         around(20, 20, {{7, 0}, {-7, 0}, {0, 0}})},
        // Both radii 0 would loop for ever; the centre is what the first passes plot.
        {"both 0", [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 0, 0, true); }, {{20, 20}}},
        // The worked example of 3 by 2 split into its regions.
        {"rx negative: region 1 only",
         [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, -3, 2, true); },
         pixels_of_picture({"..###..",  //
                            ".#...#.",  //
                            ".......",  //
                            ".#...#.",  //
                            "..###.."},
                           17, 18)},
        {"ry negative: region 2 only",
         [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, 3, -2, true); },
         pixels_of_picture({"#.....#", "#.....#", "#.....#"}, 17, 19)},
        {"both negative", [](LowLevelRenderer& r) { r.draw_ellipse(20, 20, -3, -2, true); }, {}},
    });
}

TEST(Ellipse, RadiiWhoseSquaresLeaveTheIntRangeStillTraceTheEllipse) {
    // The right end of an ellipse with radii 50000 and 3000, centred far to the left: every
    // row of the window holds a pixel within a pixel of the true curve, whose normalised
    // equation moves by at most 2 / 50000 per pixel.
    const int rx = 50000;
    const int ry = 3000;
    // Puts the rightmost point of the ellipse at column 40, row 10. The square of rx is
    // 2500000000, already above INT_MAX.
    const int cx = 40 - rx;
    const int cy = 10;
    Canvas canvas(48, 24);
    canvas.renderer.draw_ellipse(cx, cy, rx, ry, true);
    EXPECT_TRUE(canvas.lit(40, 10));
    // One pixel for each of the 24 rows. The lowest row is 13 below the centre, where the curve
    // has moved left by about 50000 * (13 / 3000)^2 / 2, or 0.47 of a pixel, so it stays inside
    // the window on all of them.
    EXPECT_GE(canvas.lit_count(), 24u);
    for (const Pixel& p : canvas.lit_pixels()) {
        const double x = static_cast<double>(p.first - cx) / rx;
        const double y = static_cast<double>(p.second - cy) / ry;
        // One column changes the sum by about 0.00004, so the tolerance of 0.0001 allows roughly
        // two and a half columns of error.
        EXPECT_NEAR(x * x + y * y, 1.0, 1e-4) << p.first << ", " << p.second;
    }
    EXPECT_TRUE(canvas.guards_intact());

    // Radii at the ends of the int range only have to finish without overflow; the centre
    // point of the first region is the one pixel of these that lands in the buffer.
    Canvas extreme(8, 8);
    // Three different centres let a failure show which call went wrong. Adding a radius of INT_MAX
    // to a centre of 3 does not fit in an int, and neither does the negation of INT_MIN.
    extreme.renderer.draw_ellipse(3, 3, INT_MAX, 0, true);
    extreme.renderer.draw_ellipse(4, 4, INT_MIN, 0, true);
    extreme.renderer.draw_ellipse(5, 5, 0, INT_MIN, true);
    EXPECT_EQ(extreme.lit_pixels(), (PixelSet{{3, 3}, {4, 4}, {5, 5}}));
}

TEST(FilledEllipse, ThreeByTwoAndItsOutlineShareNoPixelOffTheAxes) {
    // The fill takes pixels with 4 x^2 + 9 y^2 <= 36, while the outline may step just outside: (1,
    // 2) gives 40 and (3, 1) gives 45, so both are in the outline alone. (2, 1) gives 25 and is in
    // both. Drawing a fill and then its outline therefore lights more than the fill does.
    Canvas fill(32, 32);
    fill.renderer.draw_filled_ellipse(10, 10, 3, 2, true);
    EXPECT_EQ(fill.lit_pixels(), pixels_of_picture({"...#...",  //
                                                    ".#####.",  //
                                                    "#######",  //
                                                    ".#####.",  //
                                                    "...#..."},
                                                   7, 8));
    // The picture above already excludes these eight; naming them one by one ties the failure to
    // the pixels that the outline adds.
    for (const Pixel& p : around(10, 10,
                                 {{1, 2},
                                  {-1, 2},
                                  {1, -2},
                                  {-1, -2},  //
                                  {3, 1},
                                  {-3, 1},
                                  {3, -1},
                                  {-3, -1}})) {
        EXPECT_FALSE(fill.lit(p.first, p.second)) << p.first << ", " << p.second;
    }
    Canvas outline(32, 32);
    outline.renderer.draw_ellipse(10, 10, 3, 2, true);
    for (const Pixel& p : around(10, 10, {{1, 2}, {-1, 2}, {3, 1}, {-3, -1}})) {
        EXPECT_TRUE(outline.lit(p.first, p.second)) << p.first << ", " << p.second;
    }
}

TEST(FilledEllipse, TheScenesFilledEllipseRows) {
    Canvas canvas(400, 300);
    canvas.renderer.draw_filled_ellipse(160, 220, 30, 20, true);
    const auto rows = spans_by_row(canvas.lit_pixels());
    ASSERT_EQ(rows.begin()->first, 200);
    ASSERT_EQ(rows.rbegin()->first, 240);
    // Rows 200 to 240 are 41 rows, so together with the first and last row checked above this
    // shows that no row in between is missing.
    EXPECT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows.at(200), std::make_pair(160, 160));
    EXPECT_EQ(rows.at(240), std::make_pair(160, 160));
    // Row 201 is 19 above the centre: 19^2 * 900 = 324900 leaves 35100 of the limit 360000, and
    // 35100 / 400 = 87.75 admits a half-width of 9 but not 10. That gives 160 - 9 = 151 to 160 + 9
    // = 169.
    EXPECT_EQ(rows.at(201), std::make_pair(151, 169));
    EXPECT_EQ(rows.at(220), std::make_pair(130, 190));
}

TEST(FilledEllipse, EachRowIsTheWidestSpanInsideTheEllipse) {
    // For radii of 0 or more the inward search finds, on each row, the largest c >= 1 with
    // c^2 ry^2 + y^2 rx^2 <= rx^2 ry^2 (or 0 when there is none), and the centre row is the
    // full width. The radii 250 and 300 take the test past the int range.
    const std::pair<int, int> radii[] = {{1, 1},  {3, 2},   {2, 3},     {30, 20},   {1, 17},
                                         {17, 1}, {45, 44}, {200, 200}, {300, 250}, {250, 300}};
    for (const auto& [rx, ry] : radii) {
        const int cx = 310;
        const int cy = 310;
        Canvas canvas(620, 620);
        canvas.renderer.draw_filled_ellipse(cx, cy, rx, ry, true);
        PixelSet expected;
        // The first factor is widened so that the whole product is computed in 64 bits: for 300 by
        // 250 it is 5625000000, which an int cannot hold.
        const std::int64_t limit = std::int64_t{rx} * rx * ry * ry;
        for (int y = -ry; y <= ry; ++y) {
            // Starting from 0 means that a row where no c fits still has its centre pixel. For 1
            // by 17, row 1 already fails with 289 + 1 > 289, so that shape is a single column
            // apart from its three-pixel centre row.
            std::int64_t half = y == 0 ? rx : 0;
            // Searching inward from rx makes the first c that passes the largest one, hence the
            // break.
            for (std::int64_t c = rx; y != 0 && c >= 1; --c) {
                if (c * c * ry * ry + std::int64_t{y} * y * rx * rx <= limit) {
                    half = c;
                    break;
                }
            }
            for (std::int64_t x = -half; x <= half; ++x) {
                expected.insert({cx + static_cast<int>(x), cy + y});
            }
        }
        EXPECT_EQ(canvas.lit_pixels(), expected) << rx << " by " << ry;
    }
}

TEST(FilledEllipse, DegenerateRadii) {
    // Unlike the outline, the fill treats a zero radius as a solid line: rx 4 with ry 0 gives a
    // row of 2 * 4 + 1 = 9 pixels. The sign of ry does not matter for that row, but a negative ry
    // adds no others. The 3 by 3 rows are those of the filled circle of radius 3.
    expect_cases({
        {"ry 0: the centre row",
         [](LowLevelRenderer& r) { r.draw_filled_ellipse(20, 20, 4, 0, true); },
         pixels_of_picture({"#########"}, 16, 20)},
        {"ry negative: the centre row",
         [](LowLevelRenderer& r) { r.draw_filled_ellipse(20, 20, 4, -3, true); },
         pixels_of_picture({"#########"}, 16, 20)},
        {"rx 0: the column", [](LowLevelRenderer& r) { r.draw_filled_ellipse(20, 20, 0, 3, true); },
         around(20, 20, {{0, -3}, {0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}, {0, 3}})},
        {"both 0: the centre",
         [](LowLevelRenderer& r) { r.draw_filled_ellipse(20, 20, 0, 0, true); },
         {{20, 20}}},
        // A negative rx runs the same steps from a negative half-width, and its rows differ
        // from those of 3 by 3: widths 7, 5, 1, 1 against 7, 5, 5, 1.
        {"rx negative", [](LowLevelRenderer& r) { r.draw_filled_ellipse(20, 20, -3, 3, true); },
         pixels_of_picture({"...#...",  //
                            "...#...",  //
                            ".#####.",  //
                            "#######",  //
                            ".#####.",  //
                            "...#...",  //
                            "...#..."},
                           17, 17)},
        {"3 by 3", [](LowLevelRenderer& r) { r.draw_filled_ellipse(20, 20, 3, 3, true); },
         pixels_of_picture({"...#...",  //
                            ".#####.",  //
                            ".#####.",  //
                            "#######",  //
                            ".#####.",  //
                            ".#####.",  //
                            "...#..."},
                           17, 17)},
    });

    // Large negative widths only have to finish without overflow.
    Canvas canvas(64, 64);
    // A half-width of 40 around column 32 would reach from -8 to 72, past both sides of the
    // canvas, so the guard bytes are what is checked and not the shape.
    canvas.renderer.draw_filled_ellipse(32, 32, -40, 30, true);
    EXPECT_TRUE(canvas.guards_intact());
}

// These centres are chosen so that adding or subtracting the radius leaves the int range, which is
// undefined behaviour for signed integers if it is done without widening or saturating.
TEST(CirclesAndEllipses, CentresAtTheEdgesOfTheIntRangeStayDefined) {
    Canvas canvas(8, 8);
    canvas.renderer.draw_circle(INT_MAX, INT_MIN, 5, true);
    canvas.renderer.draw_filled_circle(INT_MIN, INT_MAX, 4, true);
    // Row 3 is inside the buffer, unlike the rows of the other calls here, so this disc has to
    // stay dark because of its columns alone. Its right end, INT_MAX - 1 + 3, does not fit in an
    // int.
    canvas.renderer.draw_filled_circle(INT_MAX - 1, 3, 3, true);
    canvas.renderer.draw_ellipse(INT_MIN, INT_MIN, 6, 3, true);
    canvas.renderer.draw_filled_ellipse(INT_MAX, INT_MAX, 3, 6, true);
    EXPECT_EQ(canvas.lit_count(), 0u);
    EXPECT_TRUE(canvas.guards_intact());

    // Near the origin the saturated forms still draw the visible part.
    Canvas near(8, 8);
    // The leftmost column is exactly INT_MIN, the last value that still fits.
    near.renderer.draw_filled_circle(INT_MIN + 1, 3, 1, true);  // nothing visible
    // The full disc has five pixels; (-1, 3) falls off the left edge, which leaves the four
    // expected below.
    near.renderer.draw_filled_circle(0, 3, 1, true);
    EXPECT_EQ(near.lit_pixels(), (PixelSet{{0, 2}, {0, 3}, {1, 3}, {0, 4}}));
}

}  // namespace
