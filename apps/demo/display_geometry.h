// The emulated display: 400 x 300 pixels, one bit each.
#ifndef APPS_DEMO_DISPLAY_GEOMETRY_H
#define APPS_DEMO_DISPLAY_GEOMETRY_H

#include <cstddef>

constexpr int display_width = 400;
constexpr int display_height = 300;
constexpr std::size_t display_pixel_count = std::size_t{display_width} * display_height;
constexpr std::size_t display_bit_buffer_size = display_pixel_count / 8;  // 15000 bytes
constexpr std::size_t display_rgba_size = display_pixel_count * 4;        // 480000 bytes

#endif  // APPS_DEMO_DISPLAY_GEOMETRY_H
