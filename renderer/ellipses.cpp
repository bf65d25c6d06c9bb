// Circles and ellipses, outlined and filled. The four use four different methods, so an outline
// and a fill of the same arguments need not cover each other, and an ellipse with equal radii
// is not the circle of that radius.
#include <cstdint>

#include "renderer/detail/midpoint_circle.h"
#include "renderer/detail/saturate.h"
#include "renderer/detail/spans.h"
#include "renderer/detail/wide_integer.h"
#include "renderer/low_level_renderer.h"

using renderer_detail::Int128;
using renderer_detail::offset;

namespace {

// The largest radius whose square fits an int; up to it the outlined ellipse's decision values
// fit 64 bits with a wide margin.
constexpr std::int64_t largest_square_root = 46340;

// The largest radius for which every value of the filled circle's test, dx * dx + dy * dy for
// |dx|, |dy| <= r, fits an int: 2 * 32767 * 32767 < 2^31.
constexpr int largest_int_disc_radius = 32767;

constexpr std::int64_t magnitude(int value) {
    return value < 0 ? -std::int64_t{value} : std::int64_t{value};
}

// The two-region midpoint ellipse. Decision is the type of the decision value and of every
// product with a square: 64 bits for the radii whose squares fit an int, 128 bits beyond, where
// the products would leave 64 bits. Both give the same pixels wherever 64 bits suffice.
template <typename Decision>
void draw_ellipse_regions(LowLevelRenderer& renderer, int cx, int cy, int rx, int ry, bool on) {
    const Decision rx2 = Decision{rx} * rx;
    const Decision ry2 = Decision{ry} * ry;
    const auto plot_four = [&](std::int64_t x, std::int64_t y) {
        renderer.set_pixel(offset(cx, x), offset(cy, y), on);
        renderer.set_pixel(offset(cx, 0, x), offset(cy, y), on);
        renderer.set_pixel(offset(cx, x), offset(cy, 0, y), on);
        renderer.set_pixel(offset(cx, 0, x), offset(cy, 0, y), on);
    };

    // Region 1: the top and bottom arcs, x advancing on every pass until the slope passes 1.
    std::int64_t x = 0;
    std::int64_t y = ry;
    Decision d = 2 * ry2 + rx2 * (1 - 2 * std::int64_t{ry});
    while (ry2 * x <= rx2 * y) {
        plot_four(x, y);
        if (d >= 0) {
            d += 4 * rx2 * (1 - y);
            --y;
        }
        d += ry2 * (4 * x + 6);
        ++x;
    }

    // Region 2: the left and right arcs, walked afresh from the side points toward the same
    // place; it is not joined to region 1, so a point both reach is plotted twice.
    x = rx;
    y = 0;
    d = 2 * rx2 + ry2 * (1 - 2 * std::int64_t{rx});
    while (rx2 * y <= ry2 * x) {
        plot_four(x, y);
        if (d >= 0) {
            d += 4 * ry2 * (1 - x);
            --x;
        }
        d += rx2 * (4 * y + 6);
        ++y;
    }
}

// The run of row y between two columns given in either order.
void fill_between(const renderer_detail::Surface& window, int a, int b, int y, bool on) {
    renderer_detail::fill_row(window, a < b ? a : b, a < b ? b : a, y, on);
}

// The filled ellipse's rows. Wide holds the squares' products: 64 bits while both radii are at
// most 46340 (every product then stays below 2^62 and their sum below 2^63), 128 beyond.
template <typename Wide>
void fill_ellipse_rows(const renderer_detail::Surface& window, int cx, int cy, int rx, int ry,
                       bool on) {
    // One span per row. Each row's half-width is searched downward from one more than the
    // previous row's half-width less the previous row's step: the first c >= 1 that passes
    // c^2 ry^2 + y^2 rx^2 <= rx^2 ry^2, or 0 when none does (c = 0 is never tested).
    //
    // The widths are 64-bit and the test as wide as the radii need, so that no radius can
    // overflow them; for the radii callers use this is the same arithmetic as in int. A c wider
    // than |rx| always fails (its first term alone exceeds the limit, as ry >= 1 inside the loop),
    // so the search skips straight to |rx|: the same answer without walking down from a runaway
    // start, which only a negative rx can produce.
    const std::int64_t rx_magnitude = magnitude(rx);
    const Wide rx2 = Wide{rx} * rx;
    const Wide ry2 = Wide{ry} * ry;
    const Wide limit = rx2 * ry2;
    std::int64_t half = rx;
    std::int64_t step = 0;

    fill_between(window, offset(cx, 0, rx), offset(cx, rx), cy, on);
    for (std::int64_t y = 1; y <= ry; ++y) {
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
        fill_between(window, left, right, offset(cy, 0, y), on);
        fill_between(window, left, right, offset(cy, y), on);
    }
}

// One half of the disc: the rows cy + direction * t for t = first, first + 1, ... up to r, as
// far as the window reaches. A row's run is every dx with dx^2 + t^2 <= r^2, the test of every
// point of the bounding square, so the run of half-width h(t) = floor(sqrt(r^2 - t^2)), which
// never grows as t does. Only half-widths between `need` (below it the run misses the window)
// and `cap` (from it on the run covers the window) change what is drawn, so the half-width is
// walked down from cap: at most the window's width of steps for the whole half, whatever r.
// Square is the type of the test: int when 2 r^2 fits an int, 64 bits otherwise.
template <typename Square>
void fill_disc_half(const renderer_detail::Surface& window, int cx, int cy, int r, int first,
                    int direction, bool on) {
    const std::int64_t centre = cx;
    const std::int64_t left_reach = centre - window.left;
    const std::int64_t right_reach = window.right - centre;
    std::int64_t cap = left_reach > right_reach ? left_reach : right_reach;
    if (cap > r) {
        cap = r;
    }
    const std::int64_t need = -(left_reach < right_reach ? left_reach : right_reach);
    const Square rr = static_cast<Square>(r) * static_cast<Square>(r);
    std::int64_t t = first;
    std::int64_t y = std::int64_t{cy} + direction * t;
    // Rows before the window are skipped at once; the walk then stops at r or the window's edge.
    if (direction > 0 && y < window.top) {
        t += window.top - y;
        y = window.top;
    } else if (direction < 0 && y > window.bottom) {
        t += y - window.bottom;
        y = window.bottom;
    }
    Square half = static_cast<Square>(cap);
    for (; t <= r && y >= window.top && y <= window.bottom; ++t, y += direction) {
        const Square t2 = static_cast<Square>(t) * static_cast<Square>(t);
        while (half >= need && half >= 0 && half * half + t2 > rr) {
            --half;
        }
        if (half < need || half < 0) {
            return;
        }
        renderer_detail::fill_row(window, centre - half, centre + half, y, on);
    }
}

template <typename Square>
void fill_disc(const renderer_detail::Surface& window, int cx, int cy, int r, bool on) {
    fill_disc_half<Square>(window, cx, cy, r, 0, 1, on);
    fill_disc_half<Square>(window, cx, cy, r, 1, -1, on);
}

}  // namespace

void LowLevelRenderer::draw_circle(int cx, int cy, int r, bool on) {
    renderer_detail::walk_circle_octant(r, [&](int x, int y) {
        set_pixel(offset(cx, x), offset(cy, y), on);
        set_pixel(offset(cx, y), offset(cy, x), on);
        set_pixel(offset(cx, 0, y), offset(cy, x), on);
        set_pixel(offset(cx, 0, x), offset(cy, y), on);
        set_pixel(offset(cx, 0, x), offset(cy, 0, y), on);
        set_pixel(offset(cx, 0, y), offset(cy, 0, x), on);
        set_pixel(offset(cx, y), offset(cy, 0, x), on);
        set_pixel(offset(cx, x), offset(cy, 0, y), on);
    });
}

void LowLevelRenderer::draw_filled_circle(int cx, int cy, int r, bool on) {
    // The pixels are those of the bounding square whose offsets pass dx^2 + dy^2 <= r^2; the
    // test is inclusive, so the four axis points at distance r belong to the disc.
    if (r < 0) {
        return;
    }
    const renderer_detail::Surface window = surface();
    if (window.empty()) {
        return;
    }
    if (r <= largest_int_disc_radius) {
        fill_disc<int>(window, cx, cy, r, on);
    } else {
        fill_disc<std::int64_t>(window, cx, cy, r, on);
    }
}

void LowLevelRenderer::draw_ellipse(int cx, int cy, int rx, int ry, bool on) {
    if (rx == 0 && ry == 0) {
        // Both region tests compare 0 with 0 on every pass and would never fail; the centre is
        // what their first passes plot.
        set_pixel(cx, cy, on);
        return;
    }
    if (magnitude(rx) <= largest_square_root && magnitude(ry) <= largest_square_root) {
        draw_ellipse_regions<std::int64_t>(*this, cx, cy, rx, ry, on);
    } else {
        draw_ellipse_regions<Int128>(*this, cx, cy, rx, ry, on);
    }
}

void LowLevelRenderer::draw_filled_ellipse(int cx, int cy, int rx, int ry, bool on) {
    if (magnitude(rx) <= largest_square_root && magnitude(ry) <= largest_square_root) {
        fill_ellipse_rows<std::int64_t>(surface(), cx, cy, rx, ry, on);
    } else {
        fill_ellipse_rows<Int128>(surface(), cx, cy, rx, ry, on);
    }
}
