// Whole one-bit pictures for the tests: read from a renderer's buffer or from a PBM file, and
// compared with a readable account of what differs.
#ifndef TESTS_SUPPORT_PICTURE_H
#define TESTS_SUPPORT_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<bool> lit;  // row by row

    bool at(int x, int y) const { return lit[std::size_t(y) * std::size_t(width) + x]; }
};

// A buffer in the renderer's format, read back through LowLevelRenderer::get_pixel.
Picture picture_of_bits(std::vector<std::uint8_t> bits, int width, int height);

// A netpbm P4 file (1 is black, so a lit pixel is a 0 bit). False, with a one-line reason, when
// the file cannot be read or is not such a picture.
bool read_pbm(const std::string& path, Picture& picture, std::string& reason);

// Empty when the pictures agree; else the count of differing pixels, their bounding box and a
// map of (the start of) that box: '#' lit in both, '.' dark in both, '+' lit only in the
// actual picture, '-' lit only in the expected one.
std::string picture_difference(const Picture& expected, const Picture& actual);

#endif  // TESTS_SUPPORT_PICTURE_H
