// The two-word 128-bit integer that 32-bit targets use, checked against the compiler's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "renderer/detail/wide_integer.h"

#if defined(__SIZEOF_INT128__)

namespace {

using renderer_detail::PortableInt128;
// __extension__ lets a pedantic build accept a type that standard C++ does not have.
__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeUnsigned;

// Compares the halves separately. The value goes to the unsigned type first, so that taking the
// upper 64 bits does not rest on how a negative number is shifted; -1 must give two words of all
// ones.
bool same(PortableInt128 portable, Native native) {
    const auto bits = static_cast<NativeUnsigned>(native);
    return portable.high_word() == static_cast<std::uint64_t>(bits >> 64) &&
           portable.low_word() == static_cast<std::uint64_t>(bits);
}

TEST(PortableInt128, ArithmeticAndOrderMatchTheNativeType) {
    std::vector<std::int64_t> values = {0,
                                        1,
                                        -1,
                                        2,
                                        -2,
                                        46340,
                                        -46341,
                                        std::int64_t{1} << 31,
                                        std::int64_t{1} << 32,
                                        (std::int64_t{1} << 62) + 12345,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(20261229);
    for (int i = 0; i < 200; ++i) {
        // The shift by 0 to 63 bits spreads the magnitudes: without it nearly all values would
        // need more than 50 bits.
        values.push_back(static_cast<std::int64_t>(random()) >> (random() % 64));
    }
    for (const std::int64_t a : values) {
        for (const std::int64_t b : values) {
            // Products of two 64-bit values and sums of such products: the shapes the ellipse
            // decision values take.
            const PortableInt128 pa = PortableInt128(a) * b;
            const Native na = Native{a} * b;
            // pa stays within 2^126 and pb within 2^65 in magnitude, so the native sums and
            // differences below cannot overflow, which would be undefined.
            const PortableInt128 pb = PortableInt128(b) * 3 - a;
            const Native nb = Native{b} * 3 - a;
            ASSERT_TRUE(same(pa, na)) << a << " * " << b;
            ASSERT_TRUE(same(pa + pb, na + nb)) << a << ", " << b;
            ASSERT_TRUE(same(pa - pb, na - nb)) << a << ", " << b;
            ASSERT_EQ(pa < pb, na < nb) << a << ", " << b;
            ASSERT_EQ(pa <= pb, na <= nb) << a << ", " << b;
            ASSERT_EQ(pa >= pb, na >= nb) << a << ", " << b;
            // Equal operands do occur: a = b = 2 gives pa = 4 and pb = 3 * 2 - 2 = 4.
            ASSERT_EQ(pa == pb, na == nb) << a << ", " << b;
        }
    }
}

}  // namespace

#endif
