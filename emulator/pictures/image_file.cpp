/*
 * Reads and writes pictures as PNG or PBM, the file name's extension deciding which. In memory a
 * one-bit picture has a set bit for a lit pixel and rows that follow on without padding; the PNG
 * path goes through an RgbaImage, the PBM path repacks the bits directly. Encoded files are built
 * whole in memory before write_whole_file gets them, and failures come back as false with a reason
 * that names the file where this code words it.
 */
#include "emulator/pictures/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "emulator/emulator.h"
#include "emulator/pictures/decoded_picture.h"
#include "emulator/pictures/pbm_file.h"
#include "emulator/pictures/picture_file_rules.h"
#include "emulator/pictures/png_file.h"
#include "emulator/pictures/replacement_file.h"

namespace emulator {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

RgbaImage::RgbaImage(int width_, int height_, std::uint32_t fill_rgba)
    : width(width_), height(height_), pixels(std::size_t(width_) * std::size_t(height_) * 4) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            set(x, y, fill_rgba);
        }
    }
}

void RgbaImage::set(int x, int y, std::uint32_t rgba) {
    // Points outside the image are ignored, so a caller may draw past an edge without clipping.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    std::uint8_t* pixel = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    // Shifting fixes the order in memory as red, green, blue, alpha on any machine: 0xffd700ff is
    // stored as ff, d7, 00, ff.
    pixel[0] = static_cast<std::uint8_t>(rgba >> 24);
    pixel[1] = static_cast<std::uint8_t>(rgba >> 16);
    pixel[2] = static_cast<std::uint8_t>(rgba >> 8);
    pixel[3] = static_cast<std::uint8_t>(rgba);
}

bool write_png(const std::string& path, const RgbaImage& image, std::string& reason) {
    std::vector<std::uint8_t> png;
    if (!encode_png(image, png, reason)) {
        // The encoder's own reason is read before the assignment replaces it, so it survives as
        // the end of the longer message.
        reason = "cannot write the PNG file \"" + path + "\": " + reason;
        return false;
    }
    return write_whole_file(path, png.data(), png.size(), reason);
}

bool write_pbm(const std::string& path, const std::uint8_t* bits, int width, int height,
               std::string& reason) {
    const std::string header = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    // P4 rows are padded to whole bytes, while the renderer's rows run on across byte ends.
    const std::size_t row_bytes = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> file(header.begin(), header.end());
    // Zero is white in P4, so the rows start out white and the padding bits at their ends stay 0.
    file.resize(header.size() + row_bytes * std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = file.data() + header.size() + std::size_t(y) * row_bytes;
        for (int x = 0; x < width; ++x) {
            // The meaning of a bit flips here: P4 sets a bit for black, the display for lit, so
            // the dark pixels are the ones to set. At width 10, pixel (0, 1) is bit 10 of the
            // display's buffer but the first bit of the file's third pixel byte, as each file row
            // takes 2 bytes.
            if (!picture_bit(bits, std::size_t(y) * std::size_t(width) + std::size_t(x))) {
                set_picture_bit(row, std::size_t(x));
            }
        }
    }
    return write_whole_file(path, file.data(), file.size(), reason);
}

namespace {

// The whole file, up to a little more than limit bytes: enough to tell that it is larger.
bool read_file_bytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& data,
                     std::string& reason) {
    // The pointer closes the file on every return, and does nothing when the open failed.
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        reason = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t count = 0;
    // The size is tested before each read, so data ends at most one chunk above the limit. Bytes
    // are appended, so the caller must pass an empty vector.
    while (data.size() <= limit && (count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        data.insert(data.end(), chunk, chunk + count);
    }
    // fread gives 0 both at the end of the file and on an error; this tells them apart, so a
    // failed read is not taken for a short file.
    if (std::ferror(file.get())) {
        reason = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool read_bit_picture(const std::string& path, BitPicture& picture, std::string& reason) {
    std::vector<std::uint8_t> data;
    if (has_png_extension(path)) {
        if (!read_file_bytes(path, largest_png_file, data, reason)) {
            return false;
        }
        // The read stops just above the limit without reporting it, so the size must be tested
        // here before the decoder sees cut-off data.
        if (data.size() > largest_png_file) {
            reason = "\"" + path + "\" is larger than the limit of " +
                     std::to_string(largest_png_file) + " bytes for a PNG picture";
            return false;
        }
        // An empty image for the decoder to fill. It is given the display's largest side as the
        // limit, the same one that bit_picture_from_rgba applies afterwards.
        RgbaImage image(0, 0, 0);
        if (!decode_png(data.data(), data.size(), largest_display_side, image, reason)) {
            reason = "\"" + path + "\" is " + reason;
            return false;
        }
        if (!bit_picture_from_rgba(unsigned(image.width), unsigned(image.height),
                                   image.pixels.data(), image.pixels.size(), picture, reason)) {
            // The reason so far is a phrase such as "a decoded picture with fewer pixels than its
            // size", which completes this sentence.
            reason = "\"" + path + "\" holds " + reason;
            return false;
        }
        return true;
    }
    // The header is short and the pixels at most 32 MiB; reading a little more than the
    // largest picture shows a file that is bigger still without reading all of it.
    constexpr std::size_t largest_file =
        std::size_t(largest_pbm_side) * largest_pbm_side / 8 + 4096;
    if (!read_file_bytes(path, largest_file, data, reason)) {
        return false;
    }
    if (!parse_pbm(data.data(), data.size(), picture, reason)) {
        reason = "\"" + path + "\" holds " + reason;
        return false;
    }
    return true;
}

bool write_bit_picture(const std::string& path, const std::uint8_t* bits, int width, int height,
                       std::string& reason) {
    // A name without a PNG extension gets PBM, whatever it ends in.
    if (!has_png_extension(path)) {
        return write_pbm(path, bits, width, height, reason);
    }
    // Opaque black throughout, so only lit pixels need painting. No flip is needed as in
    // write_pbm: lit becomes white directly.
    RgbaImage image(width, height, 0x000000ffu);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picture_bit(bits, std::size_t(y) * std::size_t(width) + std::size_t(x))) {
                image.set(x, y, 0xffffffffu);
            }
        }
    }
    return write_png(path, image, reason);
}

}  // namespace emulator
