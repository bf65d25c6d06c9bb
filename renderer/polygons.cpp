// Triangles and polygons, outlined and filled: outlines as chains of draw_line segments, fills
// as one run per row.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "renderer/detail/exact_arithmetic.h"
#include "renderer/detail/spans.h"
#include "renderer/low_level_renderer.h"

namespace {

// A span end to a column, truncated toward zero (15.75 gives 15, -0.75 gives 0). Values past
// the int range become INT_MAX or INT_MIN, which lie outside every buffer, instead of the
// undefined conversion.
inline int truncate_toward_zero(float value) {
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (!(value >= -2147483648.0f)) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Change of x per row along an edge, in single precision. The differences are taken in 64 bits
// so that no pair of ints can overflow; within the int range they convert exactly as the 32-bit
// differences would. An edge that does not change row has no slope: it is used only when its
// stage draws a single row, whose ends are the start column, so 0 stands in for the quotient
// that would otherwise divide by zero.
inline float edge_slope(int x_from, int y_from, int x_to, int y_to) {
    const std::int64_t rows = std::int64_t{y_to} - y_from;
    if (rows == 0) {
        return 0.0f;
    }
    return static_cast<float>(std::int64_t{x_to} - x_from) / static_cast<float>(rows);
}

// The column where the long edge (x1, y1)-(x3, y3) crosses row y2, for y1 <= y2 < y3:
// x1 + ((y2 - y1) * (x3 - x1)) / (y3 - y1) with the product first and a truncating division.
// The magnitudes are multiplied unsigned: both are below 2^32, so the product fits 64 bits
// for every int input, and the quotient lies between x1 and x3, so the result is an int.
inline int cut_column(int x1, int y1, int y2, int x3, int y3) {
    const std::uint64_t rows_to_cut = static_cast<std::uint64_t>(std::int64_t{y2} - y1);
    const std::uint64_t rows = static_cast<std::uint64_t>(std::int64_t{y3} - y1);
    const std::int64_t run = std::int64_t{x3} - x1;
    const std::uint64_t run_magnitude = static_cast<std::uint64_t>(run < 0 ? -run : run);
    const std::int64_t shift = static_cast<std::int64_t>(rows_to_cut * run_magnitude / rows);
    return static_cast<int>(run < 0 ? std::int64_t{x1} - shift : std::int64_t{x1} + shift);
}

// The run of row y between two span ends given in either order, as draw_line draws it.
inline void fill_span(const renderer_detail::Surface& window, float end_a, float end_b, int y,
                      bool on) {
    const int a = truncate_toward_zero(end_a);
    const int b = truncate_toward_zero(end_b);
    renderer_detail::fill_row(window, a < b ? a : b, a < b ? b : a, y, on);
}

}  // namespace

void LowLevelRenderer::draw_triangle(int x1, int y1, int x2, int y2, int x3, int y3, bool on) {
    draw_line(x1, y1, x2, y2, on);
    draw_line(x2, y2, x3, y3, on);
    draw_line(x3, y3, x1, y1, on);
}

void LowLevelRenderer::draw_filled_triangle(int x1, int y1, int x2, int y2, int x3, int y3,
                                            bool on) {
    // Only a strictly greater y exchanges, so vertices on one row keep the order they were
    // passed in; a triangle lying on a single row therefore lights its first vertex.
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
        fill_bottom_flat_triangle(x1, y1, x2, y2, x3, y3, on);
        return;
    }
    if (y1 == y2) {
        // The top-flat stage stops one row short of the top, and nothing else draws that row:
        // a flat-topped triangle covers rows y1 + 1 to y3 only.
        fill_top_flat_triangle(x1, y1, x2, y2, x3, y3, on);
        return;
    }
    const int x4 = cut_column(x1, y1, y2, x3, y3);
    fill_bottom_flat_triangle(x1, y1, x2, y2, x4, y2, on);
    fill_top_flat_triangle(x2, y2, x4, y2, x3, y3, on);
}

void LowLevelRenderer::fill_bottom_flat_triangle(int x1, int y1, int x2, int y2, int x3, int y3,
                                                 bool on) {
    // The ends are carried from row to row by single-precision addition, never recomputed from
    // y, so each row inherits the rounding of all the rows above it; the pixels depend on that.
    const float slope_a = edge_slope(x1, y1, x2, y2);
    const float slope_b = edge_slope(x1, y1, x3, y3);
    float end_a = static_cast<float>(x1);
    float end_b = static_cast<float>(x1);
    if (y1 > y2) {
        return;
    }
    const renderer_detail::Surface window = surface();
    // Rows y1 to y2 inclusive; the test sits at the bottom so that y2 = INT_MAX still ends.
    for (int y = y1;; ++y) {
        fill_span(window, end_a, end_b, y, on);
        if (y == y2) {
            return;
        }
        end_a += slope_a;
        end_b += slope_b;
    }
}

void LowLevelRenderer::fill_top_flat_triangle(int x1, int y1, int x2, int y2, int x3, int y3,
                                              bool on) {
    const float slope_a = edge_slope(x1, y1, x3, y3);
    const float slope_b = edge_slope(x2, y2, x3, y3);
    float end_a = static_cast<float>(x3);
    float end_b = static_cast<float>(x3);
    const renderer_detail::Surface window = surface();
    // From the apex up to, but not including, the top row y1.
    for (int y = y3; y > y1; --y) {
        fill_span(window, end_a, end_b, y, on);
        end_a -= slope_a;
        end_b -= slope_b;
    }
}

void LowLevelRenderer::draw_polygon(const std::pair<int, int>* points, std::size_t count, bool on) {
    if (count < 3) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::pair<int, int>& from = points[i];
        const std::pair<int, int>& to = points[(i + 1) % count];
        draw_line(from.first, from.second, to.first, to.second, on);
    }
}

void LowLevelRenderer::draw_filled_polygon(const std::pair<int, int>* points, std::size_t count,
                                           bool on) {
    // A fan around the first point, each triangle sorted and filled on its own. There is no
    // crossing test: the lit area is the union of the fan, which is the polygon whenever every
    // point can be seen from the first one.
    if (count < 3) {
        return;
    }
    const std::pair<int, int>& hub = points[0];
    for (std::size_t i = 1; i + 1 < count; ++i) {
        draw_filled_triangle(hub.first, hub.second, points[i].first, points[i].second,
                             points[i + 1].first, points[i + 1].second, on);
    }
}
