// The direction of each whole degree as a vector of integers, the cosine and sine scaled by
// 2^30 and rounded, for telling on which side of a direction a point lies without measuring
// its angle. The table is worked out by the compiler, so it is constant data and no
// trigonometric function is linked in.
#ifndef RENDERER_DETAIL_DEGREE_DIRECTIONS_H
#define RENDERER_DETAIL_DEGREE_DIRECTIONS_H

#include <cstdint>

namespace renderer_detail {

constexpr std::int64_t direction_scale = std::int64_t{1} << 30;

struct Direction {
    std::int64_t cosine;
    std::int64_t sine;
};

namespace degree_directions_detail {

// sin(x) for 0 <= x <= pi / 2 by its Taylor series, to well below the rounding of the table.
constexpr double sine(double x) {
    double term = x;
    double sum = x;
    for (int n = 1; n < 30; ++n) {
        term = -term * x * x / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

struct QuarterSines {
    std::int32_t value[91];
};

constexpr QuarterSines make_quarter_sines() {
    QuarterSines table{};
    for (int degree = 0; degree <= 90; ++degree) {
        const double scaled = sine(degree * 3.141592653589793 / 180.0) * direction_scale;
        table.value[degree] = static_cast<std::int32_t>(scaled + 0.5);
    }
    return table;
}

constexpr QuarterSines quarter_sines = make_quarter_sines();

}  // namespace degree_directions_detail

// Each component is within 1 of 2^30 times the exact value, for 0 <= degrees <= 360.
constexpr Direction degree_direction(int degrees) {
    const int quarter = degrees / 90;
    const int within = degrees % 90;
    const std::int64_t c = degree_directions_detail::quarter_sines.value[90 - within];
    const std::int64_t s = degree_directions_detail::quarter_sines.value[within];
    switch (quarter % 4) {
        case 0:
            return {c, s};
        case 1:
            return {-s, c};
        case 2:
            return {-c, -s};
        default:
            return {s, -c};
    }
}

}  // namespace renderer_detail

#endif  // RENDERER_DETAIL_DEGREE_DIRECTIONS_H
