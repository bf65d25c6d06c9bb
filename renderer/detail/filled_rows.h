// The rows of a filled disc and of a filled ellipse, handed to a callback one run at a time:
// run(from, to, y) for columns from..to (from <= to) of row y. The disc's runs are already cut
// to the window, the ellipse's are not. Today's layout passes each run to the spans' rows; a
// panel passes them to its own runs, in its native coordinates (renderer/panels.cpp), which is
// why the pixels are worked out here once for both.
//
// The disc's `window` is anything with the int fields left, top, right and bottom: the columns
// and rows, inclusive, that may change.
#ifndef RENDERER_DETAIL_FILLED_ROWS_H
#define RENDERER_DETAIL_FILLED_ROWS_H

#include <cstdint>

#include "renderer/detail/saturate.h"

namespace renderer_detail {

constexpr std::int64_t magnitude(int value) {
    return value < 0 ? -std::int64_t{value} : std::int64_t{value};
}

// The filled ellipse's rows. Wide holds the squares' products: 64 bits while both radii are at
// most 46340 (every product then stays below 2^62 and their sum below 2^63), 128 beyond.
//
// With both radii at least 1 the pixels are exactly the offsets (c, y) with
// c^2 ry^2 + y^2 rx^2 <= rx^2 ry^2: so the ellipse of radii (ry, rx) is this one turned by 90
// degrees, which a panel relies on.
template <typename Wide, typename Run>
void fill_ellipse_rows(int cx, int cy, int rx, int ry, Run run) {
    // One span per row. Each row's half-width is searched downward from one more than the
    // previous row's half-width less the previous row's step: the first c >= 1 that passes
    // c^2 ry^2 + y^2 rx^2 <= rx^2 ry^2, or 0 when none does (c = 0 is never tested).
    //
    // The widths are 64-bit and the test as wide as the radii need, so that no radius can
    // overflow them; for the radii callers use this is the same arithmetic as in int. A c wider
    // than |rx| always fails (its first term alone exceeds the limit, as ry >= 1 inside the loop),
    // so the search skips straight to |rx|: the same answer without walking down from a runaway
    // start, which only a negative rx can produce.
    //
    // The start is never below the answer: the half-widths are the floors of a concave function
    // of y, so a step is at most one less than the step before.
    const auto between = [&run](int a, int b, int y) { run(a < b ? a : b, a < b ? b : a, y); };
    const std::int64_t rx_magnitude = magnitude(rx);
    const Wide rx2 = Wide{rx} * rx;
    const Wide ry2 = Wide{ry} * ry;
    const Wide limit = rx2 * ry2;
    std::int64_t half = rx;
    std::int64_t step = 0;

    between(offset(cx, 0, rx), offset(cx, rx), cy);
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
        between(left, right, offset(cy, 0, y));
        between(left, right, offset(cy, y));
    }
}

// One half of the disc: the rows cy + direction * t for t = first, first + 1, ... up to r, as
// far as the window reaches. A row's run is every dx with dx^2 + t^2 <= r^2, the test of every
// point of the bounding square, so the run of half-width h(t) = floor(sqrt(r^2 - t^2)), which
// never grows as t does. Only half-widths between `need` (below it the run misses the window)
// and `cap` (from it on the run covers the window) change what is drawn, so the half-width is
// walked down from cap: at most the window's width of steps for the whole half, whatever r.
// Square is the type of the test: int when 2 r^2 fits an int, 64 bits otherwise.
template <typename Square, typename Window, typename Run>
void fill_disc_half(const Window& window, int cx, int cy, int r, int first, int direction,
                    Run& run) {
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
    if (y < window.top || y > window.bottom) {
        return;
    }
    // Inside the window a row fits an int, and so does a run once cut to the window's columns.
    Square half = static_cast<Square>(cap);
    for (int row = static_cast<int>(y); t <= r && row >= window.top && row <= window.bottom;
         ++t, row += direction) {
        const Square t2 = static_cast<Square>(t) * static_cast<Square>(t);
        while (half >= need && half >= 0 && half * half + t2 > rr) {
            --half;
        }
        if (half < need || half < 0) {
            return;
        }
        const std::int64_t from = centre - half;
        const std::int64_t to = centre + half;
        run(from < window.left ? window.left : static_cast<int>(from),
            to > window.right ? window.right : static_cast<int>(to), row);
    }
}

// The disc of radius r >= 0: the offsets (dx, dy) with dx^2 + dy^2 <= r^2, the same set turned
// by any multiple of 90 degrees. The lower half with the centre row, then the upper half.
template <typename Square, typename Window, typename Run>
void fill_disc(const Window& window, int cx, int cy, int r, Run run) {
    fill_disc_half<Square>(window, cx, cy, r, 0, 1, run);
    fill_disc_half<Square>(window, cx, cy, r, 1, -1, run);
}

}  // namespace renderer_detail

#endif  // RENDERER_DETAIL_FILLED_ROWS_H
