// Pictures in files: PNG for people (through SFML's image code), PBM (netpbm P4) for exact
// comparison, read and written here. Pictures of one-bit buffers are written with lit pixels
// white, as the window shows them.
#ifndef EMULATOR_IMAGE_FILE_H
#define EMULATOR_IMAGE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/pictures/pbm_file.h"

namespace emulator {

// An RGBA picture, rows top to bottom, 4 bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage(int width_, int height_, std::uint32_t fill_rgba);
    void set(int x, int y, std::uint32_t rgba);  // 0xRRGGBBAA; points outside are ignored
};

// Every function returns false with a one-line reason when it fails. The writers write to a
// temporary file beside the path and rename it into place, so a failed write leaves no half
// picture behind.
bool write_png(const std::string& path, const RgbaImage& image, std::string& reason);

// PBM defines 1 as black, so lit pixels are written as 0 bits and any viewer shows white on
// black as the window does.
bool write_pbm(const std::string& path, const std::uint8_t* bits, int width, int height,
               std::string& reason);

// A one-bit picture as PNG or PBM, chosen by the path's extension. A PNG pixel counts as lit
// when its red, green and blue add up to more than half of full brightness.
bool read_bit_picture(const std::string& path, BitPicture& picture, std::string& reason);
bool write_bit_picture(const std::string& path, const std::uint8_t* bits, int width, int height,
                       std::string& reason);

}  // namespace emulator

#endif  // EMULATOR_IMAGE_FILE_H
