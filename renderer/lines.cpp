// Lines, rectangles, rounded rectangles and their corner arcs.
#include <cstdint>

#include "renderer/detail/midpoint_circle.h"
#include "renderer/detail/saturate.h"
#include "renderer/detail/spans.h"
#include "renderer/low_level_renderer.h"

using renderer_detail::offset;

namespace {

// The Bresenham walk takes the renderer by value. Its fields are then a local copy that no write
// through the buffer can change, so the compiler keeps them in registers for a whole walk instead
// of reloading them after every byte written; the buffer and every pixel written are the same.

constexpr std::int64_t lower(int a, int b) {
    return a < b ? a : b;
}

constexpr std::int64_t upper(int a, int b) {
    return a < b ? b : a;
}

// Bresenham with one combined error term. The differences and the doubled error are kept in 64
// bits so that end points anywhere in the int range walk exactly; the walk itself never passes
// x1 or y1, so x and y stay ints.
void walk_bresenham(LowLevelRenderer renderer, int x0, int y0, int x1, int y1, bool on) {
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

// The bits of a row in today's layout: one copy for the rows with and without clipping.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void write_row(std::uint8_t* bytes, std::size_t first, std::size_t last, bool on) {
    renderer_detail::fill_bits(bytes, first, last, on);
}

}  // namespace

void LowLevelRenderer::draw_line(int x0, int y0, int x1, int y1, bool on) {
    // A row without clipping, nearly every row drawn, is decided here, before any Surface: its
    // window is the buffer. In today's layout it is one run of bits; a panel's routines write its
    // native run at once, since no other run of the line is coming to share its bytes. Columns,
    // slanted lines and clipped rows go on in draw_line_in_window.
    if (y0 == y1 && !renderer_detail::seldom(clipping_enabled)) {
        // Cut in ints: `from` is at least 0, and width - 1 is formed only once width > from.
        const int from = x0 < x1 ? x0 : x1;
        const int to = x0 < x1 ? x1 : x0;
        const int first = from < 0 ? 0 : from;
        if (y0 < 0 || y0 >= height || first >= width || to < first) {
            return;
        }
        const int last = to < width ? to : width - 1;
        if (renderer_detail::seldom(detour)) {
            // Off the straight path without clipping: a panel's routines are set.
            routines->line_row(buffer, panel, first, last, y0, on);
            return;
        }
        const std::size_t bit = static_cast<std::size_t>(y0) * static_cast<std::size_t>(width);
        write_row(buffer, bit + static_cast<std::size_t>(first),
                  bit + static_cast<std::size_t>(last), on);
        return;
    }
    draw_line_in_window(x0, y0, x1, y1, on);
}

void LowLevelRenderer::draw_line_in_window(int x0, int y0, int x1, int y1, bool on) {
    if (y0 != y1 && x0 != x1) {
        walk_bresenham(*this, x0, y0, x1, y1, on);
        return;
    }
    // A row under clipping, or a column: the run of every pixel between the two ends, both
    // included, which is what the Bresenham walk offers for it too (its error term never moves
    // the other axis), cut to the window (the ends are ints, and so is the cut). A panel's
    // routines write it at once, as a row above.
    const renderer_detail::Surface window = surface();
    if (y0 == y1) {
        const int low = x0 < x1 ? x0 : x1;
        const int high = x0 < x1 ? x1 : x0;
        const int from = low < window.left ? window.left : low;
        const int to = high > window.right ? window.right : high;
        if (y0 < window.top || y0 > window.bottom || from > to) {
            return;
        }
        if (routines != nullptr) {
            routines->line_row(buffer, panel, from, to, y0, on);
            return;
        }
        const std::size_t bit = static_cast<std::size_t>(y0) * static_cast<std::size_t>(width);
        write_row(buffer, bit + static_cast<std::size_t>(from), bit + static_cast<std::size_t>(to),
                  on);
        return;
    }
    const int low = y0 < y1 ? y0 : y1;
    const int high = y0 < y1 ? y1 : y0;
    const int from = low < window.top ? window.top : low;
    const int to = high > window.bottom ? window.bottom : high;
    if (x0 < window.left || x0 > window.right || from > to) {
        return;
    }
    if (routines != nullptr) {
        routines->line_column(buffer, panel, x0, from, to, on);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(width);
    if (on) {
        renderer_detail::fill_column_bits<true>(buffer, stride, x0, from, to);
    } else {
        renderer_detail::fill_column_bits<false>(buffer, stride, x0, from, to);
    }
}

void LowLevelRenderer::draw_rectangle(int x, int y, int w, int h, bool on) {
    // Neither size is tested: the far column x + w - 1 and far row y + h - 1 are used as they
    // come, so a zero or negative size draws back across x or y.
    const int right = offset(x, w, 1);
    const int bottom = offset(y, h, 1);
    draw_line(x, y, right, y, on);
    draw_line(x, bottom, right, bottom, on);
    draw_line(x, y, x, bottom, on);
    draw_line(right, y, right, bottom, on);
}

void LowLevelRenderer::draw_filled_rectangle(int x, int y, int w, int h, bool on) {
    // Rows y to y + h - 1, each from x to the far column; no row at all for h <= 0.
    if (h <= 0) {
        return;
    }
    const int right = offset(x, w, 1);
    renderer_detail::fill_block(surface(), lower(x, right), upper(x, right), y,
                                std::int64_t{y} + h - 1, on);
}

void LowLevelRenderer::invert_rectangle(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        return;
    }
    renderer_detail::flip_block(surface(), x, std::int64_t{x} + w - 1, y, std::int64_t{y} + h - 1);
}

void LowLevelRenderer::draw_rounded_rectangle(int x, int y, int w, int h, int r, bool on) {
    // The upper clamp comes first, so any side below 2 forces a square corner.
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
    if (w > diameter) {
        draw_line(inner_left, top, inner_right, top, on);
        draw_line(inner_left, bottom, inner_right, bottom, on);
    }
    if (h > diameter) {
        draw_line(left, inner_top, left, inner_bottom, on);
        draw_line(right, inner_top, right, inner_bottom, on);
    }
    if (r > 0) {
        draw_corner_arc(inner_left, inner_top, r, 2, on);
        draw_corner_arc(inner_right, inner_top, r, 1, on);
        draw_corner_arc(inner_left, inner_bottom, r, 3, on);
        draw_corner_arc(inner_right, inner_bottom, r, 0, on);
    }
}

void LowLevelRenderer::draw_corner_arc(int cx, int cy, int r, int quadrant, bool on) {
    if (quadrant < 0 || quadrant > 3) {
        return;
    }
    // The circle's octant from the horizontal axis, with its mirror across the diagonal, turned
    // into the quadrant by the signs of the two offsets.
    const int sign_x = quadrant == 0 || quadrant == 1 ? 1 : -1;
    const int sign_y = quadrant == 0 || quadrant == 3 ? 1 : -1;
    renderer_detail::walk_circle_octant(r, [&](int x, int y) {
        set_pixel(offset(cx, std::int64_t{sign_x} * x), offset(cy, std::int64_t{sign_y} * y), on);
        set_pixel(offset(cx, std::int64_t{sign_x} * y), offset(cy, std::int64_t{sign_y} * x), on);
    });
}
