// The integer directions the arcs place pixels against: within 1 of 2^30 (cos, sin) for every
// whole degree from 0 to 360, which the arcs' margin relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "renderer/detail/degree_directions.h"

namespace {

TEST(DegreeDirections, EveryDegreeIsTheScaledCosineAndSineWithinOne) {
    for (int degrees = 0; degrees <= 360; ++degrees) {
        const long double radians = degrees * 3.14159265358979323846264338327950288L / 180;
        const long double scale = renderer_detail::direction_scale;
        const renderer_detail::Direction direction = renderer_detail::degree_direction(degrees);
        EXPECT_LE(std::fabs(direction.cosine - scale * std::cos(radians)), 1.0L) << degrees;
        EXPECT_LE(std::fabs(direction.sine - scale * std::sin(radians)), 1.0L) << degrees;
    }
}

}  // namespace
