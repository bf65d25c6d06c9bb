// Circular arcs between two angles in whole degrees: the pixels of draw_circle whose angle about
// the centre lies within the range.
#include <cmath>

#include "renderer/detail/exact_arithmetic.h"
#include "renderer/detail/midpoint_circle.h"
#include "renderer/detail/saturate.h"
#include "renderer/low_level_renderer.h"

using renderer_detail::offset;

namespace {

// The doubles nearest pi and 2 pi. A bound is converted as degrees * pi / 180 in that order,
// so that 45, 90, ... 315 degrees come out as exactly the doubles atan2 gives for pixels on the
// axes and diagonals: such pixels are drawn by an arc that begins or ends in their direction.
constexpr double pi = 3.141592653589793;
constexpr double two_pi = 6.283185307179586;

double degrees_to_radians(int degrees) {
    return static_cast<double>(degrees) * pi / 180.0;
}

// Draws the circle's pixels whose angle lies in [lo, hi] degrees, 0 <= lo <= hi <= 360. The
// whole circle is walked whatever the range.
void draw_arc_span(LowLevelRenderer& renderer, int cx, int cy, int r, int lo, int hi, bool on) {
    const double lo_rad = degrees_to_radians(lo);
    const double hi_rad = degrees_to_radians(hi);
    renderer_detail::walk_circle_octant(r, [&](int x, int y) {
        // The eight mirrors in the order draw_circle plots them.
        const int dx[8] = {x, y, -y, -x, -x, -y, y, x};
        const int dy[8] = {y, x, x, y, -y, -x, -x, -y};
        double theta[8];
        for (int i = 0; i < 8; ++i) {
            theta[i] = std::atan2(static_cast<double>(dy[i]), static_cast<double>(dx[i]));
            if (theta[i] < 0) {
                theta[i] += two_pi;
            }
        }
        for (int i = 0; i < 8; ++i) {
            if (lo_rad <= theta[i] && theta[i] <= hi_rad) {
                renderer.set_pixel(offset(cx, dx[i]), offset(cy, dy[i]), on);
            }
        }
    });
}

}  // namespace

void LowLevelRenderer::draw_arc(int cx, int cy, int r, int start_angle, int end_angle, bool on) {
    // The remainder takes the sign of the dividend (-90 % 360 is -90), hence the correction.
    int start = start_angle % 360;
    int end = end_angle % 360;
    if (start < 0) {
        start += 360;
    }
    if (end < 0) {
        end += 360;
    }
    if (start <= end) {
        draw_arc_span(*this, cx, cy, r, start, end, on);
    } else {
        // Through 0 degrees: two spans, each bound used as it stands.
        draw_arc_span(*this, cx, cy, r, start, 360, on);
        draw_arc_span(*this, cx, cy, r, 0, end, on);
    }
}
