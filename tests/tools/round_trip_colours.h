// The colour of pixel (x, y) in the round-trip pictures, and whether image-import's default
// threshold lights it: luminance (0.299 R + 0.587 G + 0.114 B, rounded) at least 128 and alpha
// at least 128.
#ifndef TESTS_TOOLS_ROUND_TRIP_COLOURS_H
#define TESTS_TOOLS_ROUND_TRIP_COLOURS_H

#include <cstdint>

// 0xRRGGBBAA: greys that step across the threshold, a few pure colours, and now and then a
// pixel that is nearly opaque or nearly transparent.
inline std::uint32_t round_trip_colour(int x, int y) {
    const std::uint32_t level = static_cast<std::uint32_t>((x * 37 + y * 91 + x * y) % 256);
    std::uint32_t rgb = (level << 16) | (level << 8) | level;
    switch ((x + 2 * y) % 11) {
        case 0:
            rgb = 0xff0000u;  // red: luminance 76
            break;
        case 1:
            rgb = 0x00ff00u;  // green: luminance 150
            break;
        default:
            break;
    }
    const std::uint32_t alpha = (x * 3 + y) % 7 == 0 ? ((x + y) % 2 == 0 ? 127u : 128u) : 255u;
    return (rgb << 8) | alpha;
}

inline bool round_trip_lit(int x, int y) {
    const std::uint32_t colour = round_trip_colour(x, y);
    const int red = static_cast<int>(colour >> 24);
    const int green = static_cast<int>((colour >> 16) & 0xffu);
    const int blue = static_cast<int>((colour >> 8) & 0xffu);
    const int alpha = static_cast<int>(colour & 0xffu);
    return alpha >= 128 && (299 * red + 587 * green + 114 * blue + 500) / 1000 >= 128;
}

#endif  // TESTS_TOOLS_ROUND_TRIP_COLOURS_H
