// A signed 128-bit integer for the few decision values that can outgrow 64 bits (ellipses whose
// squared radii no longer fit an int). The compiler's own type is used where it has one; 32-bit
// targets such as Cortex-M have none, and get a small exact two-word implementation instead.
#ifndef RENDERER_DETAIL_WIDE_INTEGER_H
#define RENDERER_DETAIL_WIDE_INTEGER_H

#include <cstdint>

namespace renderer_detail {

// Two's complement in two 64-bit words. Addition, subtraction and the low 128 bits of a
// product are the same for signed and unsigned operands, so only the comparison looks at signs.
class PortableInt128 {
  public:
    constexpr PortableInt128(std::int64_t value = 0)  // NOLINT: converts like a built-in integer
        : high_(value < 0 ? ~std::uint64_t{0} : 0), low_(static_cast<std::uint64_t>(value)) {}

    friend constexpr PortableInt128 operator+(PortableInt128 a, PortableInt128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return PortableInt128(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr PortableInt128 operator-(PortableInt128 a, PortableInt128 b) {
        return PortableInt128(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    friend constexpr PortableInt128 operator*(PortableInt128 a, PortableInt128 b) {
        const std::uint64_t mask = 0xFFFFFFFFu;
        const std::uint64_t a0 = a.low_ & mask, a1 = a.low_ >> 32;
        const std::uint64_t b0 = b.low_ & mask, b1 = b.low_ >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
        const std::uint64_t low = (middle << 32) | (p00 & mask);
        const std::uint64_t high =
            p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) + a.high_ * b.low_ + a.low_ * b.high_;
        return PortableInt128(high, low);
    }
    PortableInt128& operator+=(PortableInt128 other) { return *this = *this + other; }
    PortableInt128& operator-=(PortableInt128 other) { return *this = *this - other; }

    friend constexpr bool operator<(PortableInt128 a, PortableInt128 b) {
        // Flipping the sign bit orders the high words as signed values using unsigned compares.
        const std::uint64_t sign = std::uint64_t{1} << 63;
        return (a.high_ ^ sign) != (b.high_ ^ sign) ? (a.high_ ^ sign) < (b.high_ ^ sign)
                                                    : a.low_ < b.low_;
    }
    friend constexpr bool operator>(PortableInt128 a, PortableInt128 b) { return b < a; }
    friend constexpr bool operator<=(PortableInt128 a, PortableInt128 b) { return !(b < a); }
    friend constexpr bool operator>=(PortableInt128 a, PortableInt128 b) { return !(a < b); }
    friend constexpr bool operator==(PortableInt128 a, PortableInt128 b) {
        return a.high_ == b.high_ && a.low_ == b.low_;
    }

    constexpr std::uint64_t high_word() const { return high_; }
    constexpr std::uint64_t low_word() const { return low_; }

  private:
    constexpr PortableInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    std::uint64_t high_;
    std::uint64_t low_;
};

#if defined(__SIZEOF_INT128__) && !defined(RENDERER_PORTABLE_INT128)
__extension__ typedef __int128 Int128;
#else
using Int128 = PortableInt128;
#endif

}  // namespace renderer_detail

#endif  // RENDERER_DETAIL_WIDE_INTEGER_H
