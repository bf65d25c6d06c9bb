// PNG in memory through libspng, with our own checks in front: nothing is decoded before
// read_png_size has found the declared size within the limit and the chunks and pixel data
// whole, and the decoder is held to that size and to chunks no longer than the file.
#ifndef EMULATOR_PNG_FILE_H
#define EMULATOR_PNG_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/pictures/rgba_image.h"

namespace emulator {

// Every function returns false with a one-line reason when it fails.
bool decode_png(const std::uint8_t* data, std::size_t size, int largest_side, RgbaImage& image,
                std::string& reason);
bool encode_png(const RgbaImage& image, std::vector<std::uint8_t>& png, std::string& reason);

}  // namespace emulator

#endif  // EMULATOR_PNG_FILE_H
