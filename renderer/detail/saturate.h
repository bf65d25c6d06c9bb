// Coordinate arithmetic that cannot overflow. Sums such as x + w - 1 are formed in 64 bits and
// brought back to int by saturation: a result beyond the int range becomes INT_MAX or INT_MIN,
// both of which lie outside every buffer, so such a point is dropped exactly as the unbounded
// value would be.
#ifndef RENDERER_DETAIL_SATURATE_H
#define RENDERER_DETAIL_SATURATE_H

#include <cstdint>
#include <limits>

namespace renderer_detail {

constexpr int saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// a + b - c, saturated; the usual shape of a far edge (x + w - 1) or a mirrored point.
constexpr int offset(int a, std::int64_t b, std::int64_t c = 0) {
    return saturate(std::int64_t{a} + b - c);
}

}  // namespace renderer_detail

#endif  // RENDERER_DETAIL_SATURATE_H
