// The per-pixel operations, copied from the library as they stood before it learnt to write
// runs; only the receiver changed (a renderer passed in, in place of this).
#include "tests/renderer/per_pixel_reference.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "renderer/detail/wide_integer.h"

namespace per_pixel_reference {
namespace {

using renderer_detail::Int128;

// Values past either end of the int range become that end, so a coordinate too far out stays far
// out on the same side instead of wrapping round.
constexpr int saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// The sum is formed in 64 bits and clamped once, at the end. Clamping after each step would lose
// exactness: offset(INT_MAX, 5, 5) has to give INT_MAX, not INT_MAX - 5.
constexpr int offset(int a, std::int64_t b, std::int64_t c = 0) {
    return saturate(std::int64_t{a} + b - c);
}

// Visits one octant, from (r, 0) until y passes x; callers mirror each point. At each visit err
// equals x^2 + y^2 - r^2 + 2y, kept up to date by additions alone. For r = 3 it visits (3, 0) and
// (2, 1). A negative r visits nothing.
template <typename Visit>
void walk_circle_octant(int r, Visit&& visit) {
    int x = r;
    int y = 0;
    std::int64_t err = 0;
    while (x >= y) {
        visit(x, y);
        if (err <= 0) {
            ++y;
            err += 2 * std::int64_t{y} + 1;
        }
        // Tests err after the y step has changed it, so one pass can move both down in x and up in
        // y. With an else here the walk would lose its diagonal steps.
        if (err > 0) {
            --x;
            err -= 2 * std::int64_t{x} + 1;
        }
    }
}

// ---- Lines ----

void walk_row(LowLevelRenderer& renderer, int x0, int x1, int y, bool on) {
    const int sx = x0 < x1 ? 1 : -1;
    for (int x = x0;; x += sx) {
        renderer.set_pixel(x, y, on);
        // Leaving before the increment includes x1 in the row and keeps x from overflowing when x1
        // is the end of the int range. Equal ends set one pixel.
        if (x == x1) {
            return;
        }
    }
}

void walk_column(LowLevelRenderer& renderer, int x, int y0, int y1, bool on) {
    const int sy = y0 < y1 ? 1 : -1;
    for (int y = y0;; y += sy) {
        renderer.set_pixel(x, y, on);
        if (y == y1) {
            return;
        }
    }
}

void walk_bresenham(LowLevelRenderer& renderer, int x0, int y0, int x1, int y1, bool on) {
    // The distance between two ints can reach 2^32 - 1, hence 64 bits. dx is kept positive and dy
    // negative, so err = dx + dy balances the two axes.
    const std::int64_t dx = x1 >= x0 ? std::int64_t{x1} - x0 : std::int64_t{x0} - x1;
    const std::int64_t dy = -(y1 >= y0 ? std::int64_t{y1} - y0 : std::int64_t{y0} - y1);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx + dy;
    int x = x0;
    int y = y0;
    for (;;) {
        renderer.set_pixel(x, y, on);
        if (x == x1 && y == y1) {
            return;
        }
        // Both tests must see the error from before either step, so it is saved first. From (0, 0)
        // to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// ---- Triangles ----

int truncate_toward_zero(float value) {
    // Converting a float outside the int range is undefined, so such values are clamped first. The
    // bound is 2^31 because INT_MAX itself has no exact float.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also ends
    // here and never reaches the cast.
    if (!(value >= -2147483648.0f)) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Columns moved per row. A flat edge yields 0 instead of a division by zero.
float edge_slope(int x_from, int y_from, int x_to, int y_to) {
    const std::int64_t rows = std::int64_t{y_to} - y_from;
    if (rows == 0) {
        return 0.0f;
    }
    return static_cast<float>(std::int64_t{x_to} - x_from) / static_cast<float>(rows);
}

// Column where the edge from vertex 1 to vertex 3 crosses row y2. Needs y1 <= y2 <= y3 and y1 <
// y3, or the unsigned differences wrap or the divisor is zero.
int cut_column(int x1, int y1, int y2, int x3, int y3) {
    const std::uint64_t rows_to_cut = static_cast<std::uint64_t>(std::int64_t{y2} - y1);
    const std::uint64_t rows = static_cast<std::uint64_t>(std::int64_t{y3} - y1);
    const std::int64_t run = std::int64_t{x3} - x1;
    const std::uint64_t run_magnitude = static_cast<std::uint64_t>(run < 0 ? -run : run);
    // The product of two 32-bit distances fits in unsigned 64 bits but not always in signed.
    // Dividing the magnitude rounds the shift toward x1: from (10, 0) to (5, 2), cut at row 1, the
    // shift is 5 / 2 = 2 and the column 8.
    const std::int64_t shift = static_cast<std::int64_t>(rows_to_cut * run_magnitude / rows);
    return static_cast<int>(run < 0 ? std::int64_t{x1} - shift : std::int64_t{x1} + shift);
}

// ---- Circles and ellipses ----

constexpr std::int64_t largest_square_root = 46340;
// The largest r for which dx^2 + dy^2 fits an int at the corner of the square: 2 * 32767^2 =
// 2147352578, while 2 * 32768^2 is 2^31.
constexpr int largest_int_disc_radius = 32767;

// Widens before negating, since -INT_MIN does not fit an int.
constexpr std::int64_t magnitude(int value) {
    return value < 0 ? -std::int64_t{value} : std::int64_t{value};
}

constexpr bool fits_int(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Draws the centre row, then pairs of rows outward, carrying the half-width from one row to the
// next. Wide must hold the sum of two products rx^2 * ry^2. With ry of 0 or less just the centre
// row is drawn.
template <typename Wide>
void fill_ellipse_rows(LowLevelRenderer& renderer, int cx, int cy, int rx, int ry, bool on) {
    const std::int64_t rx_magnitude = magnitude(rx);
    const Wide rx2 = Wide{rx} * rx;
    const Wide ry2 = Wide{ry} * ry;
    const Wide limit = rx2 * ry2;
    std::int64_t half = rx;
    std::int64_t step = 0;

    draw_line(renderer, offset(cx, 0, rx), cy, offset(cx, rx), cy, on);
    for (std::int64_t y = 1; y <= ry; ++y) {
        // The search starts one column wider than a repeat of the last shrink would give, then
        // narrows until the ellipse inequality holds. With rx = ry = 5, row 1 starts at 6, is
        // capped to 5, fails with 650 > 625 and settles on 4.
        std::int64_t c = half - (step - 1);
        if (c > rx_magnitude) {
            c = rx_magnitude;
        }
        const Wide row_term = Wide{y * y} * rx2;
        while (c > 0) {
            if (Wide{c * c} * ry2 + row_term <= limit) {
                break;
            }
            --c;
        }
        step = half - c;
        half = c;
        const int left = offset(cx, 0, half);
        const int right = offset(cx, half);
        draw_line(renderer, left, offset(cy, 0, y), right, offset(cy, 0, y), on);
        draw_line(renderer, left, offset(cy, y), right, offset(cy, y), on);
    }
}

// Plain int arithmetic throughout: the caller must ensure that r is at most
// largest_int_disc_radius and that cx and cy plus or minus r fit an int.
void fill_disc_int(LowLevelRenderer& renderer, int cx, int cy, int r, bool on) {
    const int rr = r * r;
    for (int dy = -r; dy <= r; ++dy) {
        const int dy2 = dy * dy;
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy2 <= rr) {
                renderer.set_pixel(cx + dx, cy + dy, on);
            }
        }
    }
}

void fill_disc_wide(LowLevelRenderer& renderer, int cx, int cy, int r, bool on) {
    const std::int64_t rr = std::int64_t{r} * r;
    for (std::int64_t dy = -std::int64_t{r}; dy <= r; ++dy) {
        // 64-bit counters let the loop step past r and end even when r is INT_MAX.
        for (std::int64_t dx = -std::int64_t{r}; dx <= r; ++dx) {
            if (dx * dx + dy * dy <= rr) {
                renderer.set_pixel(offset(cx, dx), offset(cy, dy), on);
            }
        }
    }
}

// ---- Arcs ----

constexpr double pi = 3.141592653589793;
constexpr double two_pi = 6.283185307179586;

double degrees_to_radians(int degrees) {
    return static_cast<double>(degrees) * pi / 180.0;
}

void draw_arc_span(LowLevelRenderer& renderer, int cx, int cy, int r, int lo, int hi, bool on) {
    const double lo_rad = degrees_to_radians(lo);
    const double hi_rad = degrees_to_radians(hi);
    walk_circle_octant(r, [&](int x, int y) {
        // The eight mirror images of the octant point. When y is 0 or equals x some coincide, and
        // the same pixel is set again to the same value.
        const int dx[8] = {x, y, -y, -x, -x, -y, y, x};
        const int dy[8] = {y, x, x, y, -y, -x, -x, -y};
        double theta[8];
        for (int i = 0; i < 8; ++i) {
            theta[i] = std::atan2(static_cast<double>(dy[i]), static_cast<double>(dx[i]));
            // atan2 gives angles from -pi to pi; negative ones move up a full turn to match bounds
            // given in 0 to 360 degrees.
            if (theta[i] < 0) {
                theta[i] += two_pi;
            }
        }
        for (int i = 0; i < 8; ++i) {
            // Both bounds are inclusive and compared in floating point, so the order of operations
            // in the conversion to radians can decide a pixel lying on a bound.
            if (lo_rad <= theta[i] && theta[i] <= hi_rad) {
                renderer.set_pixel(offset(cx, dx[i]), offset(cy, dy[i]), on);
            }
        }
    });
}

}  // namespace

void draw_line(LowLevelRenderer& renderer, int x0, int y0, int x1, int y1, bool on) {
    if (y0 == y1) {
        walk_row(renderer, x0, x1, y0, on);
    } else if (x0 == x1) {
        walk_column(renderer, x0, y0, y1, on);
    } else {
        walk_bresenham(renderer, x0, y0, x1, y1, on);
    }
}

// w and h count pixels, so x = 2 and w = 5 end at column 6. Sizes of 0 or less are not rejected:
// the sides then run backwards from x or y.
void draw_rectangle(LowLevelRenderer& renderer, int x, int y, int w, int h, bool on) {
    const int right = offset(x, w, 1);
    const int bottom = offset(y, h, 1);
    draw_line(renderer, x, y, right, y, on);
    draw_line(renderer, x, bottom, right, bottom, on);
    draw_line(renderer, x, y, x, bottom, on);
    draw_line(renderer, right, y, right, bottom, on);
}

void draw_filled_rectangle(LowLevelRenderer& renderer, int x, int y, int w, int h, bool on) {
    const int right = offset(x, w, 1);
    // Only h limits the loop, so h of 0 or less draws nothing, whereas w of 0 still draws columns
    // x and x - 1 in each row.
    for (int i = 0; i < h; ++i) {
        draw_line(renderer, x, offset(y, i), right, offset(y, i), on);
    }
}

void draw_rounded_rectangle(LowLevelRenderer& renderer, int x, int y, int w, int h, int r,
                            bool on) {
    // The radius is capped first and raised to 0 second; a negative w or h makes half negative,
    // and the reverse order would let that through.
    const int half = (w < h ? w : h) / 2;
    if (r > half) {
        r = half;
    }
    if (r < 0) {
        r = 0;
    }
    const std::int64_t diameter = 2 * std::int64_t{r};
    const int left = x;
    const int top = y;
    const int right = offset(x, w, 1);
    const int bottom = offset(y, h, 1);
    const int inner_left = offset(x, r);
    const int inner_top = offset(y, r);
    const int inner_right = offset(x, w, std::int64_t{r} + 1);
    const int inner_bottom = offset(y, h, std::int64_t{r} + 1);
    // With w = 10 and r = 3 the straight part is columns x + 3 to x + 6. At w equal to the
    // diameter inner_right would fall left of inner_left and the line would run backwards.
    if (w > diameter) {
        draw_line(renderer, inner_left, top, inner_right, top, on);
        draw_line(renderer, inner_left, bottom, inner_right, bottom, on);
    }
    if (h > diameter) {
        draw_line(renderer, left, inner_top, left, inner_bottom, on);
        draw_line(renderer, right, inner_top, right, inner_bottom, on);
    }
    if (r > 0) {
        draw_corner_arc(renderer, inner_left, inner_top, r, 2, on);
        draw_corner_arc(renderer, inner_right, inner_top, r, 1, on);
        draw_corner_arc(renderer, inner_left, inner_bottom, r, 3, on);
        draw_corner_arc(renderer, inner_right, inner_bottom, r, 0, on);
    }
}

void draw_corner_arc(LowLevelRenderer& renderer, int cx, int cy, int r, int quadrant, bool on) {
    if (quadrant < 0 || quadrant > 3) {
        return;
    }
    const int sign_x = quadrant == 0 || quadrant == 1 ? 1 : -1;
    const int sign_y = quadrant == 0 || quadrant == 3 ? 1 : -1;
    // Setting both (x, y) and (y, x) turns the octant into the full quarter selected by the signs.
    walk_circle_octant(r, [&](int x, int y) {
        renderer.set_pixel(offset(cx, std::int64_t{sign_x} * x),
                           offset(cy, std::int64_t{sign_y} * y), on);
        renderer.set_pixel(offset(cx, std::int64_t{sign_x} * y),
                           offset(cy, std::int64_t{sign_y} * x), on);
    });
}

void draw_filled_triangle(LowLevelRenderer& renderer, int x1, int y1, int x2, int y2, int x3,
                          int y3, bool on) {
    // Three swaps sort the vertices by row, which the flat stages and cut_column rely on.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 > y3) {
        std::swap(x1, x3);
        std::swap(y1, y3);
    }
    if (y2 > y3) {
        std::swap(x2, x3);
        std::swap(y2, y3);
    }
    if (y2 == y3) {
        fill_bottom_flat_triangle(renderer, x1, y1, x2, y2, x3, y3, on);
        return;
    }
    if (y1 == y2) {
        fill_top_flat_triangle(renderer, x1, y1, x2, y2, x3, y3, on);
        return;
    }
    const int x4 = cut_column(x1, y1, y2, x3, y3);
    // The lower edge row y2 belongs to this stage; the top-flat stage stops just short of it, so
    // the shared row is drawn once.
    fill_bottom_flat_triangle(renderer, x1, y1, x2, y2, x4, y2, on);
    fill_top_flat_triangle(renderer, x2, y2, x4, y2, x3, y3, on);
}

void fill_bottom_flat_triangle(LowLevelRenderer& renderer, int x1, int y1, int x2, int y2, int x3,
                               int y3, bool on) {
    const float slope_a = edge_slope(x1, y1, x2, y2);
    const float slope_b = edge_slope(x1, y1, x3, y3);
    float end_a = static_cast<float>(x1);
    float end_b = static_cast<float>(x1);
    // Without this return the loop below would start past y2 and not meet its exit test.
    if (y1 > y2) {
        return;
    }
    for (int y = y1;; ++y) {
        draw_line(renderer, truncate_toward_zero(end_a), y, truncate_toward_zero(end_b), y, on);
        if (y == y2) {
            return;
        }
        // The ends advance by repeated float addition, so rounding builds up row by row. Computing
        // x1 + slope * row instead could truncate to other columns.
        end_a += slope_a;
        end_b += slope_b;
    }
}

void fill_top_flat_triangle(LowLevelRenderer& renderer, int x1, int y1, int x2, int y2, int x3,
                            int y3, bool on) {
    const float slope_a = edge_slope(x1, y1, x3, y3);
    const float slope_b = edge_slope(x2, y2, x3, y3);
    float end_a = static_cast<float>(x3);
    float end_b = static_cast<float>(x3);
    // Runs from the apex at y3 back toward the flat edge and leaves out row y1; nothing is drawn
    // if y3 <= y1.
    for (int y = y3; y > y1; --y) {
        draw_line(renderer, truncate_toward_zero(end_a), y, truncate_toward_zero(end_b), y, on);
        end_a -= slope_a;
        end_b -= slope_b;
    }
}

void draw_filled_circle(LowLevelRenderer& renderer, int cx, int cy, int r, bool on) {
    if (r < 0) {
        return;
    }
    const bool square_fits_int = fits_int(std::int64_t{cx} - r) && fits_int(std::int64_t{cx} + r) &&
                                 fits_int(std::int64_t{cy} - r) && fits_int(std::int64_t{cy} + r);
    if (r <= largest_int_disc_radius && square_fits_int) {
        fill_disc_int(renderer, cx, cy, r, on);
    } else {
        fill_disc_wide(renderer, cx, cy, r, on);
    }
}

void draw_filled_ellipse(LowLevelRenderer& renderer, int cx, int cy, int rx, int ry, bool on) {
    // 46340^2 is below 2^31, so each product of two squares stays below 2^62 and their sum fits in
    // 64 bits. One more and the sum could pass 2^63.
    if (magnitude(rx) <= largest_square_root && magnitude(ry) <= largest_square_root) {
        fill_ellipse_rows<std::int64_t>(renderer, cx, cy, rx, ry, on);
    } else {
        fill_ellipse_rows<Int128>(renderer, cx, cy, rx, ry, on);
    }
}

void draw_arc(LowLevelRenderer& renderer, int cx, int cy, int r, int start_angle, int end_angle,
              bool on) {
    // The remainder keeps the sign of the angle, so -45 stays -45 and is raised to 315. 360
    // becomes 0, so 0 to 360 covers only the direction of angle 0.
    int start = start_angle % 360;
    int end = end_angle % 360;
    if (start < 0) {
        start += 360;
    }
    if (end < 0) {
        end += 360;
    }
    if (start <= end) {
        draw_arc_span(renderer, cx, cy, r, start, end, on);
    } else {
        // An arc through angle 0 is split there: 350 to 10 becomes 350 to 360 and 0 to 10. A point
        // at exactly 0 has theta 0, not two_pi, so the second span is the one that sets it.
        draw_arc_span(renderer, cx, cy, r, start, 360, on);
        draw_arc_span(renderer, cx, cy, r, 0, end, on);
    }
}

}  // namespace per_pixel_reference
