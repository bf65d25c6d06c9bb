#include "emulator/presentation.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t bytes_per_pixel = 4;
constexpr std::size_t rgba_per_source_byte = 8 * bytes_per_pixel;

using ExpandedByte = std::array<std::uint8_t, rgba_per_source_byte>;

// The 32 RGBA bytes of each possible source byte, so that the expansion is one table copy per
// eight pixels: writing the RGBA array, not testing bits, is what bounds its speed.
constexpr std::array<ExpandedByte, 256> make_expansion_table() {
    std::array<ExpandedByte, 256> table{};
    for (std::size_t value = 0; value < 256; ++value) {
        for (std::size_t pixel = 0; pixel < 8; ++pixel) {
            const bool lit = (value >> (7 - pixel)) & 1u;
            const std::uint8_t level = lit ? 255 : 0;
            ExpandedByte& out = table[value];
            out[pixel * bytes_per_pixel + 0] = level;
            out[pixel * bytes_per_pixel + 1] = level;
            out[pixel * bytes_per_pixel + 2] = level;
            out[pixel * bytes_per_pixel + 3] = 255;
        }
    }
    return table;
}

constexpr std::array<ExpandedByte, 256> expansion_table = make_expansion_table();

}  // namespace

void expand_bits_to_rgba(const std::uint8_t* bits, std::uint8_t* rgba, std::size_t pixel_count) {
    const std::size_t whole_bytes = pixel_count / 8;
    for (std::size_t i = 0; i < whole_bytes; ++i) {
        std::memcpy(rgba + i * rgba_per_source_byte, expansion_table[bits[i]].data(),
                    rgba_per_source_byte);
    }
    const std::size_t rest = pixel_count % 8;
    if (rest != 0) {
        std::memcpy(rgba + whole_bytes * rgba_per_source_byte,
                    expansion_table[bits[whole_bytes]].data(), rest * bytes_per_pixel);
    }
}
