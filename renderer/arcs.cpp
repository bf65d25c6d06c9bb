// Circular arcs between two angles in whole degrees: the pixels of draw_circle whose angle about
// the centre lies within the range.
#include <cmath>
#include <cstdint>

#include "renderer/detail/degree_directions.h"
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

// The pixel (dx, dy) from the centre lies in [lo, hi] degrees by its atan2 angle in [0, 2 pi):
// the test that defines an arc, used as it stands wherever a pixel lies too near a bound for
// integers to tell.
bool within_by_angle(int dx, int dy, int lo, int hi) {
    double theta = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    if (theta < 0) {
        theta += two_pi;
    }
    return degrees_to_radians(lo) <= theta && theta <= degrees_to_radians(hi);
}

// Where a pixel lies against a bound: at a smaller angle, a larger one, or too near to tell.
enum class Side { before, after, unsure };

// How the pixels of one octant, the walk's points after its first, lie against one bound. Each
// octant spans 45 degrees, from 45 i to 45 i + 45, and only a diagonal pixel (x == y) can lie
// exactly on one of its ends: the axis points are the walk's first, decided apart.
enum class Relation { all_after, all_before, after_but_diagonal, before_but_diagonal, crossing };

struct Bound {
    Relation relation;
    renderer_detail::Direction direction;
};

Bound relate(int bound, int octant) {
    const int first = 45 * octant;
    const int last = first + 45;
    if (bound < first) {
        return {Relation::all_after, {}};
    }
    if (bound > last) {
        return {Relation::all_before, {}};
    }
    if (bound == first) {
        return {first % 90 == 45 ? Relation::after_but_diagonal : Relation::all_after, {}};
    }
    if (bound == last) {
        return {last % 90 == 45 ? Relation::before_but_diagonal : Relation::all_before, {}};
    }
    return {Relation::crossing, renderer_detail::degree_direction(bound)};
}

// The cross product of the bound's direction with the pixel is |pixel| sin(angle - bound),
// scaled by 2^30; the rounding of the direction moves it by at most |dx| + |dy|. Beyond twice
// that, the sign is certain and the angle at least 2^-30 radians from the bound, a million
// times more than atan2 and the conversion of the bound can err, so the angle test would agree.
// Forced inline: left to itself the compiler makes it a call, which costs a fifth of a small
// arc's time.
[[gnu::always_inline]] inline Side side_of(const Bound& bound, int dx, int dy, bool diagonal) {
    switch (bound.relation) {
        case Relation::all_after:
            return Side::after;
        case Relation::all_before:
            return Side::before;
        case Relation::after_but_diagonal:
            return diagonal ? Side::unsure : Side::after;
        case Relation::before_but_diagonal:
            return diagonal ? Side::unsure : Side::before;
        default:
            break;
    }
    const std::int64_t cross = bound.direction.cosine * dy - bound.direction.sine * dx;
    const std::int64_t margin =
        2 * ((dx < 0 ? -std::int64_t{dx} : dx) + (dy < 0 ? -std::int64_t{dy} : dy)) + 1;
    if (cross > margin) {
        return Side::after;
    }
    if (cross < -margin) {
        return Side::before;
    }
    return Side::unsure;
}

// One of the eight mirrors of the octant walk, in the order draw_circle plots them: (dx, dy) is
// (x, y) or (y, x), signed. A settled mirror lies within both bounds: its pixels are all drawn,
// but for a diagonal one that lies exactly on a bound when `diagonal_on_bound`.
struct Mirror {
    bool swap;
    int sign_x;
    int sign_y;
    bool settled;
    bool diagonal_on_bound;
    Bound lo;
    Bound hi;
};

bool on_a_diagonal(Relation relation) {
    return relation == Relation::after_but_diagonal || relation == Relation::before_but_diagonal;
}

// Draws the circle's pixels whose angle lies in [lo, hi] degrees, 0 <= lo <= hi <= 360. Along
// an octant the angle only grows or only shrinks, so most octants lie wholly inside the range
// or wholly outside it and cost no test at all; in the one or two that a bound crosses, each
// pixel is placed against the bound with integers, and only the few that lie too near it are
// measured with atan2. The renderer is taken by value, for the reason given in lines.cpp.
void draw_arc_span(LowLevelRenderer renderer, int cx, int cy, int r, int lo, int hi, bool on) {
    if (r < 0) {
        return;
    }
    if (r == 0) {
        if (within_by_angle(0, 0, lo, hi)) {
            renderer.set_pixel(cx, cy, on);
        }
        return;
    }
    // The four axis points, where the walk starts: (r, 0) measures 0 degrees, never 360.
    const int axis[4][3] = {{r, 0, 0}, {0, r, 90}, {-r, 0, 180}, {0, -r, 270}};
    for (const auto& point : axis) {
        const int angle = point[2];
        const bool inside = lo == angle || hi == angle ? within_by_angle(point[0], point[1], lo, hi)
                                                       : lo < angle && angle < hi;
        if (inside) {
            renderer.set_pixel(offset(cx, point[0]), offset(cy, point[1]), on);
        }
    }

    Mirror mirrors[8];
    int count = 0;
    for (int octant = 0; octant < 8; ++octant) {
        const Bound lower = relate(lo, octant);
        const Bound upper = relate(hi, octant);
        if (lower.relation == Relation::all_before || upper.relation == Relation::all_after) {
            continue;
        }
        const bool swap = octant == 1 || octant == 2 || octant == 5 || octant == 6;
        const int sign_x = octant >= 2 && octant <= 5 ? -1 : 1;
        const int sign_y = octant >= 4 ? -1 : 1;
        const bool settled = (lower.relation == Relation::all_after ||
                              lower.relation == Relation::after_but_diagonal) &&
                             (upper.relation == Relation::all_before ||
                              upper.relation == Relation::before_but_diagonal);
        const bool diagonal_on_bound =
            on_a_diagonal(lower.relation) || on_a_diagonal(upper.relation);
        mirrors[count++] = {swap, sign_x, sign_y, settled, diagonal_on_bound, lower, upper};
    }
    if (count == 0) {
        return;
    }
    renderer_detail::walk_circle_octant(r, [&](int x, int y) {
        if (y == 0) {
            return;
        }
        const bool diagonal = x == y;
        for (int i = 0; i < count; ++i) {
            const Mirror& mirror = mirrors[i];
            const int dx = mirror.sign_x * (mirror.swap ? y : x);
            const int dy = mirror.sign_y * (mirror.swap ? x : y);
            if (mirror.settled) {
                if (diagonal && mirror.diagonal_on_bound && !within_by_angle(dx, dy, lo, hi)) {
                    continue;
                }
            } else {
                const Side from_lo = side_of(mirror.lo, dx, dy, diagonal);
                if (from_lo == Side::before) {
                    continue;
                }
                const Side from_hi = side_of(mirror.hi, dx, dy, diagonal);
                if (from_hi == Side::after) {
                    continue;
                }
                if ((from_lo == Side::unsure || from_hi == Side::unsure) &&
                    !within_by_angle(dx, dy, lo, hi)) {
                    continue;
                }
            }
            renderer.set_pixel(offset(cx, dx), offset(cy, dy), on);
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
