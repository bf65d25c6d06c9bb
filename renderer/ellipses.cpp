// Circles and ellipses, outlined and filled. The four use four different methods, so an outline
// and a fill of the same arguments need not cover each other, and an ellipse with equal radii
// is not the circle of that radius.
#include <cstdint>

#include "renderer/detail/filled_rows.h"
#include "renderer/detail/midpoint_circle.h"
#include "renderer/detail/saturate.h"
#include "renderer/detail/spans.h"
#include "renderer/detail/wide_integer.h"
#include "renderer/low_level_renderer.h"

using renderer_detail::Int128;
using renderer_detail::magnitude;
using renderer_detail::offset;

namespace {

// The largest radius whose square fits an int; up to it the outlined ellipse's decision values
// fit 64 bits with a wide margin.
constexpr std::int64_t largest_square_root = 46340;

// The largest radius for which every value of the filled circle's test, dx * dx + dy * dy for
// |dx|, |dy| <= r, fits an int: 2 * 32767 * 32767 < 2^31.
constexpr int largest_int_disc_radius = 32767;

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

// A row of a filled disc: one call, as fill_row is in the other shapes, rather than a copy of it
// in each half of the walk.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void disc_row(const renderer_detail::Surface& window, int from, int to, int y, bool on) {
    renderer_detail::fill_row_in_window(window, from, to, y, on);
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
    const auto run = [&window, on](int from, int to, int y) { disc_row(window, from, to, y, on); };
    if (r <= largest_int_disc_radius) {
        if (renderer_detail::seldom(window.routines != nullptr) &&
            window.routines->fill_disc(window, cx, cy, r, on)) {
            return;
        }
        renderer_detail::fill_disc<int>(window, cx, cy, r, run);
    } else {
        renderer_detail::fill_disc<std::int64_t>(window, cx, cy, r, run);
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
    const renderer_detail::Surface window = surface();
    const auto run = [&window, on](int from, int to, int y) {
        renderer_detail::fill_row(window, from, to, y, on);
    };
    if (magnitude(rx) <= largest_square_root && magnitude(ry) <= largest_square_root) {
        if (renderer_detail::seldom(window.routines != nullptr) &&
            window.routines->fill_ellipse(window, cx, cy, rx, ry, on)) {
            return;
        }
        renderer_detail::fill_ellipse_rows<std::int64_t>(cx, cy, rx, ry, run);
    } else {
        renderer_detail::fill_ellipse_rows<Int128>(cx, cy, rx, ry, run);
    }
}
