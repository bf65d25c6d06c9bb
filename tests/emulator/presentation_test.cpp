// The presentation step: bits to opaque white and black RGBA, in the bits' own order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "apps/demo/display_geometry.h"
#include "emulator/core/presentation.h"

namespace {

// The buffer is filled with 0x11, which is neither 0 nor 255, so a pixel that is never written
// counts as neither white nor black. bits must hold at least the given number of pixels, rounded
// up to whole bytes.
std::vector<std::uint8_t> present(const std::vector<std::uint8_t>& bits, std::size_t pixels) {
    std::vector<std::uint8_t> rgba(pixels * 4, 0x11);
    emulator::expand_bits_to_rgba(bits.data(), rgba.data(), pixels);
    return rgba;
}

// Alpha is part of both tests, so a pixel that is not white is not therefore black.
bool is_white(const std::vector<std::uint8_t>& rgba, std::size_t i) {
    return rgba[4 * i] == 255 && rgba[4 * i + 1] == 255 && rgba[4 * i + 2] == 255 &&
           rgba[4 * i + 3] == 255;
}

bool is_black(const std::vector<std::uint8_t>& rgba, std::size_t i) {
    return rgba[4 * i] == 0 && rgba[4 * i + 1] == 0 && rgba[4 * i + 2] == 0 &&
           rgba[4 * i + 3] == 255;
}

TEST(Presentation, AllSetIsAllOpaqueWhiteAndAllClearAllOpaqueBlack) {
    const auto white =
        present(std::vector<std::uint8_t>(display_bit_buffer_size, 0xFF), display_pixel_count);
    const auto black =
        present(std::vector<std::uint8_t>(display_bit_buffer_size, 0x00), display_pixel_count);
    // present sizes its result as four bytes for each pixel, so this ties display_rgba_size to
    // display_pixel_count.
    ASSERT_EQ(white.size(), display_rgba_size);
    for (std::size_t i = 0; i < display_pixel_count; ++i) {
        ASSERT_TRUE(is_white(white, i)) << i;
        ASSERT_TRUE(is_black(black, i)) << i;
    }
}

TEST(Presentation, EachBitLandsOnItsOwnPixel) {
    // Bit 0 is the top-left corner, 399 the top-right, 400 the first of the second row, the
    // last bit the bottom-right; the most significant bit of a byte comes first.
    for (const std::size_t index : {std::size_t{0}, std::size_t{7}, std::size_t{8},
                                    std::size_t{399}, std::size_t{400}, display_pixel_count - 1}) {
        std::vector<std::uint8_t> bits(display_bit_buffer_size, 0);
        // Bit 399 is 0x01 in byte 49 and bit 400 is 0x80 in byte 50, so the two sit on either side
        // of a row's end and a byte's end.
        bits[index / 8] = static_cast<std::uint8_t>(0x80u >> (index % 8));
        const auto rgba = present(bits, display_pixel_count);
        for (std::size_t i = 0; i < display_pixel_count; ++i) {
            ASSERT_EQ(is_white(rgba, i), i == index) << "bit " << index << " pixel " << i;
            // Catches wrong colours or alpha, which the check above would accept as not white.
            ASSERT_TRUE(is_white(rgba, i) || is_black(rgba, i));
        }
    }
}

TEST(Presentation, EveryByteValueGivesItsEightPixels) {
    std::vector<std::uint8_t> bits(256);
    for (std::size_t value = 0; value < bits.size(); ++value) {
        bits[value] = static_cast<std::uint8_t>(value);
    }
    const auto rgba = present(bits, bits.size() * 8);
    for (std::size_t value = 0; value < bits.size(); ++value) {
        for (std::size_t pixel = 0; pixel < 8; ++pixel) {
            const std::size_t i = value * 8 + pixel;
            // Pixel 0 is the top bit: for value 5, binary 00000101, only pixels 5 and 7 are lit.
            const bool lit = (value >> (7 - pixel)) & 1u;
            ASSERT_TRUE(lit ? is_white(rgba, i) : is_black(rgba, i))
                << "byte " << value << " pixel " << pixel;
        }
    }
}

TEST(Presentation, APartialLastByteWritesOnlyItsPixels) {
    // Eleven pixels use all of 0xAA and the top three bits of 0xE0.
    const auto rgba = present({0xAA, 0xE0}, 11);
    const bool expected[11] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1};
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(is_white(rgba, i), expected[i]) << i;
    }
    // Room for a twelfth pixel, which begins at byte 11 * 4 = 44. Its bit is set in the input, so
    // expanding the whole last byte would put 255 there.
    std::vector<std::uint8_t> longer(12 * 4, 0x11);
    emulator::expand_bits_to_rgba(std::vector<std::uint8_t>{0xFF, 0xFF}.data(), longer.data(), 11);
    EXPECT_EQ(longer[44], 0x11) << "wrote past the last pixel";
}

}  // namespace
