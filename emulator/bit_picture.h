// One-bit pictures as the renderer draws them: bit y * width + x of the buffer, most
// significant bit of each byte first, rows not padded, set = lit. The one place in the emulator
// that reads or sets a bit of such a buffer; the core, the pictures and the desktop all use it.
#ifndef EMULATOR_BIT_PICTURE_H
#define EMULATOR_BIT_PICTURE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emulator {

constexpr bool picture_bit(const std::uint8_t* bits, std::size_t index) {
    return (bits[index / 8] >> (7 - index % 8)) & 1u;
}

constexpr void set_picture_bit(std::uint8_t* bits, std::size_t index) {
    bits[index / 8] = static_cast<std::uint8_t>(bits[index / 8] | (0x80u >> (index % 8)));
}

// A picture that owns its bits: a golden, a decoded file, a display's last refresh.
struct BitPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    BitPicture() = default;
    BitPicture(int width_, int height_)
        : width(width_),
          height(height_),
          bits((std::size_t(width_) * std::size_t(height_) + 7) / 8) {}

    std::size_t index(int x, int y) const {
        return std::size_t(y) * std::size_t(width) + std::size_t(x);
    }
    bool lit(int x, int y) const { return picture_bit(bits.data(), index(x, y)); }
    void light(int x, int y) { set_picture_bit(bits.data(), index(x, y)); }
};

}  // namespace emulator

#endif  // EMULATOR_BIT_PICTURE_H
