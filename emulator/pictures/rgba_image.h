// An RGBA picture, rows top to bottom, 4 bytes a pixel: what PNG files, difference pictures,
// font sheets and previews are made of.
#ifndef EMULATOR_RGBA_IMAGE_H
#define EMULATOR_RGBA_IMAGE_H

#include <cstdint>
#include <vector>

namespace emulator {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage(int width_, int height_, std::uint32_t fill_rgba);
    void set(int x, int y, std::uint32_t rgba);  // 0xRRGGBBAA; points outside are ignored
};

}  // namespace emulator

#endif  // EMULATOR_RGBA_IMAGE_H
