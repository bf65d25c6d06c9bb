/*
 * Turns the bytes of a P4 file into a BitPicture, with 0 bits becoming lit pixels. parse_pbm
 * checks the magic, lets read_header_number move one shared offset past the width and then the
 * height, and makes the picture only once the remaining bytes are known to hold every row. A
 * failure leaves the caller's picture as it was.
 */
#include "emulator/pictures/pbm_file.h"

#include <string>

namespace emulator {

namespace {

bool is_pbm_space(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips whitespace and comments ("#" to the end of the line) and reads a decimal number of at
// most largest_pbm_side.
bool read_header_number(const std::uint8_t* data, std::size_t size, std::size_t& at, int& value) {
    for (;;) {
        while (at < size && is_pbm_space(data[at])) {
            ++at;
        }
        if (at < size && data[at] == '#') {
            while (at < size && data[at] != '\n' && data[at] != '\r') {
                ++at;
            }
            // Whitespace or a further comment may follow a comment, so both are looked for again.
            continue;
        }
        break;
    }
    if (at >= size || data[at] < '0' || data[at] > '9') {
        return false;
    }
    long number = 0;
    while (at < size && data[at] >= '0' && data[at] <= '9') {
        number = number * 10 + (data[at] - '0');
        // Tested after each digit, so number never passes 16384 * 10 + 9 = 163849 however many
        // digits the file holds.
        if (number > largest_pbm_side) {
            return false;
        }
        ++at;
    }
    value = static_cast<int>(number);
    return true;
}

}  // namespace

bool parse_pbm(const std::uint8_t* data, std::size_t size, BitPicture& picture,
               std::string& reason) {
    std::size_t at = 2;
    int width = 0;
    int height = 0;
    if (size < 2 || data[0] != 'P' || data[1] != '4') {
        reason = "not a PBM picture (P4)";
        return false;
    }
    if (!read_header_number(data, size, at, width) || !read_header_number(data, size, at, height) ||
        width == 0 || height == 0 || at >= size || !is_pbm_space(data[at])) {
        reason = "a malformed PBM header (or a side above 16384 pixels)";
        return false;
    }
    // Exactly one whitespace byte is skipped: the next may be pixel data that happens to equal a
    // space or line feed.
    ++at;
    // Rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2.
    const std::size_t row_bytes = (std::size_t(width) + 7) / 8;
    // Counts the whole rows left; row_bytes is at least 1 because a width of 0 was refused above.
    if ((size - at) / row_bytes < std::size_t(height)) {
        reason = "a truncated PBM picture (" + std::to_string(width) + " x " +
                 std::to_string(height) + " needs " + std::to_string(row_bytes * height) +
                 " bytes of pixels)";
        return false;
    }
    picture = BitPicture(width, height);
    for (int y = 0; y < height; ++y) {
        // A padded P4 row reads as a picture one row high; 1 is black there.
        const std::uint8_t* row = data + at + std::size_t(y) * row_bytes;
        for (int x = 0; x < width; ++x) {
            if (!picture_bit(row, std::size_t(x))) {
                picture.light(x, y);
            }
        }
    }
    return true;
}

}  // namespace emulator
