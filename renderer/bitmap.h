// A one-bit picture in constant data, for draw_bitmap and draw_image.
//
// The rows of `width` bits run from top to bottom, each padded to a whole byte, most significant
// bit first (the packing of a netpbm P4 raster): pixel (column, row) is in byte
// row * ((width + 7) / 8) + column / 8 under the mask 0x80 >> (column % 8). A set bit is a lit
// pixel. `bits` must hold height * ((width + 7) / 8) bytes; when width or height is zero or
// negative the bitmap is empty and `bits` is never read.
#ifndef RENDERER_BITMAP_H
#define RENDERER_BITMAP_H

#include <cstdint>

struct Bitmap {
    int width;
    int height;
    const std::uint8_t* bits;
};

#endif  // RENDERER_BITMAP_H
