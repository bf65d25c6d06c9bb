/*
 * Vets a PNG before it is decoded and turns decoded RGBA pixels into a one-bit picture.
 * read_png_size works out from the header how many bytes the filtered rows must take, then has the
 * compressed data inflated and counted against that number. bit_picture_from_rgba is a separate
 * step for after the decoder and checks its input afresh.
 */
#include "emulator/pictures/decoded_picture.h"

#include <zlib.h>

#include <memory>

#include "emulator/pictures/byte_reader.h"

namespace emulator {

namespace {

constexpr char png_signature[] = "\x89PNG\r\n\x1a\n";

// The limit is converted to unsigned, so a declared side of 2^31 or more is refused as too large
// instead of turning negative.
bool side_within(std::uint32_t side, int largest_side) {
    return side >= 1 && side <= std::uint32_t(largest_side);
}

// Bits a pixel by IHDR's bit depth and colour type, 0 for a pair PNG does not define.
int bits_per_png_pixel(std::uint8_t depth, std::uint8_t colour_type) {
    // Grey takes any of these depths and a palette those up to 8, while the other types take 8 or
    // 16 a channel: RGB at depth 8 gives 24 bits a pixel.
    const bool any_depth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    switch (colour_type) {
        case 0:
            return any_depth ? depth : 0;  // grey
        case 3:
            return any_depth && depth <= 8 ? depth : 0;  // palette
        case 2:
            return depth == 8 || depth == 16 ? 3 * depth : 0;  // RGB
        case 4:
            return depth == 8 || depth == 16 ? 2 * depth : 0;  // grey and alpha
        case 6:
            return depth == 8 || depth == 16 ? 4 * depth : 0;  // RGBA
        default:
            return 0;
    }
}

// The filtered rows of an Adam7-interlaced picture: seven smaller pictures, each row with a
// filter byte.
std::uint64_t interlaced_bytes(std::uint32_t width, std::uint32_t height, int bits_per_pixel) {
    static const int start_x[] = {0, 4, 0, 2, 0, 1, 0};
    static const int start_y[] = {0, 0, 4, 0, 2, 0, 1};
    static const int step_x[] = {8, 8, 4, 4, 2, 2, 1};
    static const int step_y[] = {8, 8, 8, 4, 4, 2, 2};
    std::uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        // Columns are counted from the pass's first one and rounded up: at width 5, the second
        // pass starts at column 4 and has (5 - 4 + 7) / 8 = 1 column; at width 4 it has none.
        const std::uint64_t columns =
            width > std::uint32_t(start_x[pass])
                ? (width - start_x[pass] + step_x[pass] - 1) / step_x[pass]
                : 0;
        const std::uint64_t rows = height > std::uint32_t(start_y[pass])
                                       ? (height - start_y[pass] + step_y[pass] - 1) / step_y[pass]
                                       : 0;
        // A pass without columns has no filter bytes either, even if its row count is not 0. A 1 x
        // 1 picture at 8 bits takes 2 bytes, all from the first pass; without this test three
        // empty passes would add a byte each.
        if (columns != 0) {
            total += rows * (1 + (columns * bits_per_pixel + 7) / 8);
        }
    }
    return total;
}

// Walks the chunks up to IEND and inflates the IDAT data, without keeping it: the stream must
// end, and give no more than raw_bytes. A decoder makes room for a chunk as long as it says it
// is, and some run on past the end of a cut-off stream, making room as they go.
bool pixel_data_complete(const std::uint8_t* data, std::size_t size, std::uint64_t raw_bytes,
                         std::string& reason) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        reason = "no memory to check a PNG picture";
        return false;
    }
    // Made only after inflateInit has succeeded, so that zlib's state is released on every return
    // below.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, &inflateEnd);
    std::uint8_t chunk[1 << 14];
    std::uint64_t inflated = 0;
    bool ended = false;
    // Chunks of 12 bytes and their data each, up to IEND.
    for (std::size_t at = 8;;) {
        // The order matters: the first test makes sure that the length field can be read and that
        // size - at - 12 cannot wrap below zero. The 12 bytes are length, type and checksum, 4
        // each. As a chunk that passes fits in what is left, at never goes beyond size, and a file
        // without IEND ends up failing here.
        if (size - at < 12 || big_endian_u32(data + at) > size - at - 12) {
            reason = "a truncated PNG picture (a chunk runs past the end of the file)";
            return false;
        }
        const std::size_t length = big_endian_u32(data + at);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        if (type == "IEND") {
            break;
        }
        // One compressed stream may be spread over several IDAT chunks, so the zlib state carries
        // over from chunk to chunk. IDAT chunks after the stream's end are stepped over.
        if (type == "IDAT" && !ended) {
            stream.next_in = const_cast<Bytef*>(data + at + 8);
            stream.avail_in = static_cast<uInt>(length);
            while (stream.avail_in > 0 && !ended) {
                // The same buffer is filled again each time, since only the number of bytes
                // matters; memory use does not grow with the picture.
                stream.next_out = chunk;
                stream.avail_out = sizeof chunk;
                const int status = inflate(&stream, Z_NO_FLUSH);
                inflated += sizeof chunk - stream.avail_out;
                // Z_BUF_ERROR only means that no progress was possible, which zlib does not treat
                // as fatal. Testing the total inside the loop stops an oversized stream within one
                // buffer of the limit, instead of inflating it to its end.
                if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) ||
                    inflated > raw_bytes) {
                    reason = "a damaged PNG picture (its pixel data does not fit its size)";
                    return false;
                }
                ended = status == Z_STREAM_END;
            }
        }
        at += 12 + length;
    }
    // Both tests are needed: a stream can be cut off before its end mark, or end properly with too
    // few rows.
    if (!ended || inflated != raw_bytes) {
        reason = "a truncated PNG picture (its pixel data ends early)";
        return false;
    }
    return true;
}

}  // namespace

bool read_png_size(const std::uint8_t* data, std::size_t size, int largest_side, int& width,
                   int& height, std::string& reason) {
    // The signature, then the IHDR chunk: its length (13), its type, width and height.
    if (size < 33 || std::string(reinterpret_cast<const char*>(data), 8) != png_signature ||
        big_endian_u32(data + 8) != 13 ||
        std::string(reinterpret_cast<const char*>(data + 12), 4) != "IHDR") {
        reason = "not a PNG picture";
        return false;
    }
    const std::uint32_t declared_width = big_endian_u32(data + 16);
    const std::uint32_t declared_height = big_endian_u32(data + 20);
    if (!side_within(declared_width, largest_side) || !side_within(declared_height, largest_side)) {
        reason = "a PNG picture of " + std::to_string(declared_width) + " x " +
                 std::to_string(declared_height) + " pixels (each side must be 1 to " +
                 std::to_string(largest_side) + ")";
        return false;
    }
    // Bytes 24 and 25 are the bit depth and colour type; byte 28 is the interlace method, 0 for
    // none or 1 for Adam7.
    const int bits_per_pixel = bits_per_png_pixel(data[24], data[25]);
    if (bits_per_pixel == 0 || data[28] > 1) {
        reason = "a PNG picture of an unknown pixel format";
        return false;
    }
    // Each row is a filter byte and its pixels rounded up to whole bytes: 10 x 2 pixels at 1 bit
    // take 2 * (1 + 2) = 6 bytes.
    const std::uint64_t raw_bytes =
        data[28] == 1 ? interlaced_bytes(declared_width, declared_height, bits_per_pixel)
                      : std::uint64_t(declared_height) *
                            (1 + (std::uint64_t(declared_width) * bits_per_pixel + 7) / 8);
    if (!pixel_data_complete(data, size, raw_bytes, reason)) {
        return false;
    }
    // The sizes are handed over only on success; a refused file leaves the caller's width and
    // height as they were.
    width = static_cast<int>(declared_width);
    height = static_cast<int>(declared_height);
    return true;
}

bool bit_picture_from_rgba(unsigned width, unsigned height, const std::uint8_t* rgba,
                           std::size_t rgba_bytes, BitPicture& picture, std::string& reason) {
    // Emptied first, so a refusal does not leave an earlier picture in place.
    picture = BitPicture{};
    if (!side_within(width, largest_display_side) || !side_within(height, largest_display_side)) {
        reason = "a decoded picture of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels (each side must be 1 to " + std::to_string(largest_display_side) + ")";
        return false;
    }
    const std::size_t count = std::size_t(width) * height;
    // Dividing the byte count avoids a product that could overflow. Bytes beyond the needed pixels
    // are accepted and ignored.
    if (rgba == nullptr || rgba_bytes / 4 < count) {
        reason = "a decoded picture with fewer pixels than its size";
        return false;
    }
    picture = BitPicture(static_cast<int>(width), static_cast<int>(height));
    for (std::size_t i = 0; i < count; ++i) {
        const int brightness = rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2];
        // The threshold is 765 / 2 = 382 in whole numbers, so grey 128 (384) is lit and grey 127
        // (381) is dark. Alpha plays no part: a fully transparent white pixel is lit.
        if (brightness > 3 * 255 / 2) {
            set_picture_bit(picture.bits.data(), i);
        }
    }
    return true;
}

}  // namespace emulator
