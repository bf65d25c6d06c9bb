// Bitmaps written as pictures: rows of '#' (lit) and '.' (dark) packed into the bytes of a
// Bitmap at compile time, so that an icon in the source reads as what it shows and is still
// constant data. image-import writes its small images this way; a picture can as well be drawn
// by hand:
//
//   constexpr const char* battery_rows[] = {"######.", "#....##", "######."};
//   static_assert(bitmap_picture::is_well_formed<7>(battery_rows), "rows of 7 '#' or '.'");
//   constexpr auto battery_bytes = bitmap_picture::pack<7>(battery_rows);
//   extern const Bitmap battery;
//   const Bitmap battery = {7, 3, battery_bytes.bytes};
#ifndef RENDERER_BITMAP_PICTURE_H
#define RENDERER_BITMAP_PICTURE_H

#include <cstddef>
#include <cstdint>

#include "renderer/bitmap.h"

namespace bitmap_picture {

// The packed rows of a Width x Height picture, as Bitmap::bits expects them.
template <int Width, int Height>
struct Packed {
    static_assert(Width > 0 && Height > 0, "a picture has at least one row and one column");
    static constexpr std::size_t row_bytes = (static_cast<std::size_t>(Width) + 7) / 8;
    std::uint8_t bytes[row_bytes * Height];
};

// Whether every row is exactly Width characters, each '#' or '.'.
template <int Width, int Height>
constexpr bool is_well_formed(const char* const (&rows)[Height]) {
    for (const char* row : rows) {
        int length = 0;
        for (; row[length] != '\0'; ++length) {
            if (row[length] != '#' && row[length] != '.') {
                return false;
            }
        }
        if (length != Width) {
            return false;
        }
    }
    return true;
}

template <int Width, int Height>
constexpr Packed<Width, Height> pack(const char* const (&rows)[Height]) {
    Packed<Width, Height> packed{};
    for (int row = 0; row < Height; ++row) {
        for (int column = 0; column < Width && rows[row][column] != '\0'; ++column) {
            if (rows[row][column] == '#') {
                std::uint8_t& byte =
                    packed.bytes[static_cast<std::size_t>(row) * packed.row_bytes + column / 8];
                byte = static_cast<std::uint8_t>(byte | (0x80u >> (column % 8)));
            }
        }
    }
    return packed;
}

}  // namespace bitmap_picture

#endif  // RENDERER_BITMAP_PICTURE_H
