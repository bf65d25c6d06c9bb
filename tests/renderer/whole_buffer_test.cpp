// invert_buffer works eight bytes at a time with the rest one by one, and clear_buffer may become
// a single fill; over every buffer length from 1 to 41 bytes (so every split between the two),
// both must change exactly the buffer's bytes, each as if taken on its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/renderer/canvas.h"

namespace {

TEST(WholeBuffer, InvertAndClearReachEveryByteAndNoOther) {
    // Width 3 gives (3 * height + 7) / 8 bytes: each height adds three pixels, so the lengths
    // run through every value and every count of spare bits.
    for (int height = 1; height <= 108; ++height) {
        Canvas canvas(3, height);
        const std::size_t size = canvas.size();
        for (std::size_t i = 0; i < size; ++i) {
            canvas.bytes()[i] = static_cast<std::uint8_t>(i * 73 + 5);
        }
        std::vector<std::uint8_t> expected(size);
        for (std::size_t i = 0; i < size; ++i) {
            expected[i] = static_cast<std::uint8_t>(~(i * 73 + 5));
        }
        canvas.renderer.invert_buffer();
        EXPECT_EQ(std::vector<std::uint8_t>(canvas.bytes(), canvas.bytes() + size), expected)
            << size << " bytes";
        EXPECT_TRUE(canvas.guards_intact()) << size << " bytes";

        canvas.renderer.clear_buffer();
        EXPECT_EQ(std::vector<std::uint8_t>(canvas.bytes(), canvas.bytes() + size),
                  std::vector<std::uint8_t>(size, 0))
            << size << " bytes";
        EXPECT_TRUE(canvas.guards_intact()) << size << " bytes";
    }
}

}  // namespace
