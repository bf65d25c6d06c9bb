// The size a picture file declares, read from its header before a decoder (libspng for PNG,
// SFML for image-import's other formats) sees it: a decoder makes room for the whole picture as
// soon as it has read the header, so a file of a few bytes could otherwise ask for gigabytes.
#ifndef EMULATOR_IMAGE_HEADER_H
#define EMULATOR_IMAGE_HEADER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace emulator {

// The most scans a JPEG may hold: a progressive decoder passes over the whole picture once a
// scan, and an encoder's usual scripts take about ten.
constexpr std::size_t jpeg_scan_limit = 1000;

// False with a one-line reason when the header of the PNG, GIF, BMP, JPEG, PSD, HDR, PIC or
// (failing every signature) TGA file declares a side of 0 or above largest_side, or cannot be
// read. A JPEG is walked whole, and refused beyond jpeg_scan_limit scans. A PNG is checked whole:
// its chunks and its pixel data's length too.
bool check_declared_image_size(const std::uint8_t* data, std::size_t size, int largest_side,
                               std::string& reason);

}  // namespace emulator

#endif  // EMULATOR_IMAGE_HEADER_H
