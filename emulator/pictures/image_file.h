// Pictures in files: PNG for people (png_file), PBM (netpbm P4) for exact comparison, read and
// written here. Pictures of one-bit buffers are written with lit pixels
// white, as the window shows them.
#ifndef EMULATOR_IMAGE_FILE_H
#define EMULATOR_IMAGE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/bit_picture.h"
#include "emulator/pictures/pbm_file.h"
#include "emulator/pictures/rgba_image.h"

namespace emulator {

// Every function returns false with a one-line reason when it fails. The writers write whole
// files or nothing (replacement_file.h).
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
