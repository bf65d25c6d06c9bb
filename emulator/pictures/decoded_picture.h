// What happens to a PNG around the decoder (png_file.h), without it, so that it can be fuzzed
// with made-up decoded data: the size the file declares, checked before anything is decoded, and
// the decoded RGBA pixels turned into a one-bit picture.
#ifndef EMULATOR_DECODED_PICTURE_H
#define EMULATOR_DECODED_PICTURE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "emulator/emulator.h"
#include "emulator/pictures/pbm_file.h"

namespace emulator {

// The largest PNG we decode is as wide and as tall as the largest display (largest_display_side,
// decoded at 4 bytes a pixel, so at most 64 MiB), and its file at most this large.
constexpr std::size_t largest_png_file = 64u << 20;

// The width and height from a PNG's header (its IHDR chunk), refusing a file that is no PNG,
// declares a side of 0 or above largest_side, or has a chunk that runs past the end of the
// file or no IEND chunk: a decoder makes room for a chunk as long as it says it is.
bool read_png_size(const std::uint8_t* data, std::size_t size, int largest_side, int& width,
                   int& height, std::string& reason);

// Decoded RGBA pixels (width * height * 4 bytes, as the decoder says) as a one-bit picture: a
// pixel is lit when its red, green and blue add up to more than half of full brightness. A
// size of 0 or above largest_display_side, or a pixel count the bytes do not hold, is refused.
bool bit_picture_from_rgba(unsigned width, unsigned height, const std::uint8_t* rgba,
                           std::size_t rgba_bytes, BitPicture& picture, std::string& reason);

}  // namespace emulator

#endif  // EMULATOR_DECODED_PICTURE_H
