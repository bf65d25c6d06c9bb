/*
 * Builds one-bit pictures from renderer buffers and PBM files and describes how two of them
 * differ. Both sources go through LowLevelRenderer::get_pixel, so the bit order is decided in one
 * place; the PBM path then drops the row padding and inverts the pixels. The comparison scans once
 * for the count and bounding box, and again over part of that box to draw the map.
 */
#include "tests/support/picture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "renderer/low_level_renderer.h"

Picture picture_of_bits(std::vector<std::uint8_t> bits, int width, int height) {
    const LowLevelRenderer reader(bits.data(), width, height);
    Picture picture{width, height, {}};
    picture.lit.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.lit.push_back(reader.get_pixel(x, y));
        }
    }
    return picture;
}

bool read_pbm(const std::string& path, Picture& picture, std::string& reason) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = "cannot open " + path;
        return false;
    }
    std::string magic;
    int width = 0;
    int height = 0;
    file >> magic >> width >> height;
    // Sizes of zero or less are refused here, before they are converted to unsigned values below.
    if (!file || magic != "P4" || width <= 0 || height <= 0) {
        reason = path + " is not a P4 picture";
        return false;
    }
    // The raster is binary, so exactly one byte is skipped: a further >> could swallow raster
    // bytes that look like white space.
    file.get();  // the single white-space byte before the raster
    // Rounded up to whole bytes: a width of 10 takes 2 bytes a row, which is read below as 16
    // pixels.
    const std::size_t row_bytes = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> raster(row_bytes * std::size_t(height));
    if (!file.read(reinterpret_cast<char*>(raster.data()), std::streamsize(raster.size()))) {
        reason = path + " is cut short";
        return false;
    }
    // P4 rows are padded to whole bytes: read as a buffer that many pixels wide, each row lies
    // in the renderer's format.
    const Picture padded = picture_of_bits(std::move(raster), int(row_bytes * 8), height);
    // The caller's picture is replaced only here, so it is unchanged after any failure above.
    picture = Picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The loop stops at the real width, leaving the padding bits out.
            picture.lit.push_back(!padded.at(x, y));
        }
    }
    return true;
}

std::string picture_difference(const Picture& expected, const Picture& actual) {
    // Sizes must agree before any pixel is compared, since the loops use the expected size to
    // index both pictures.
    if (expected.width != actual.width || expected.height != actual.height) {
        std::ostringstream out;
        out << "size " << actual.width << " x " << actual.height << ", expected " << expected.width
            << " x " << expected.height;
        return out.str();
    }
    int count = 0;
    // The box starts inside out, so the first differing pixel sets all four edges.
    int left = expected.width, right = -1, top = expected.height, bottom = -1;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (expected.at(x, y) != actual.at(x, y)) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (count == 0) {
        return "";
    }
    std::ostringstream out;
    out << count << " pixels differ, within x " << left << ".." << right << ", y " << top << ".."
        << bottom << "\n";
    // The map shows at most 80 columns and 40 rows from the box's top left corner: a box of x
    // 10..200 is drawn for x 10..89.
    const int map_right = std::min(right, left + 79);
    const int map_bottom = std::min(bottom, top + 39);
    out << "map of x " << left << ".." << map_right << ", y " << top << ".." << map_bottom
        << " ('+' only actual, '-' only expected):\n";
    for (int y = top; y <= map_bottom; ++y) {
        for (int x = left; x <= map_right; ++x) {
            const bool want = expected.at(x, y);
            const bool got = actual.at(x, y);
            out << (want == got ? (got ? '#' : '.') : (got ? '+' : '-'));
        }
        out << "\n";
    }
    return out.str();
}
