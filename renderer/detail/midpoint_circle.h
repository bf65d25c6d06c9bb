// The octant walk of the midpoint circle shared by draw_circle and draw_arc, so that an arc is
// exactly a subset of the circle's pixels, offered in the same order.
#ifndef RENDERER_DETAIL_MIDPOINT_CIRCLE_H
#define RENDERER_DETAIL_MIDPOINT_CIRCLE_H

#include <cstdint>

namespace renderer_detail {

// Calls visit(x, y) for each point of the octant that starts at (r, 0) and runs while x >= y,
// with an error term that starts at 0. Because the first pass already raises the error to 3,
// x steps to r - 1 on the row y = 1: the axis points stand one pixel proud, and small circles
// come out as diamonds. A negative r visits nothing. The error term is kept in 64 bits so that
// 2 * y + 1 cannot overflow for any int radius; x never drops below -1 and y never passes x + 1,
// which keeps both far inside the int range.
template <typename Visit>
inline void walk_circle_octant(int r, Visit&& visit) {
    int x = r;
    int y = 0;
    std::int64_t err = 0;
    while (x >= y) {
        visit(x, y);
        if (err <= 0) {
            ++y;
            err += 2 * std::int64_t{y} + 1;
        }
        if (err > 0) {
            --x;
            err -= 2 * std::int64_t{x} + 1;
        }
    }
}

}  // namespace renderer_detail

#endif  // RENDERER_DETAIL_MIDPOINT_CIRCLE_H
