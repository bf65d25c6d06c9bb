#include "emulator/pictures/image_header.h"

#include <cstdio>
#include <cstring>

#include "emulator/pictures/byte_reader.h"
#include "emulator/pictures/decoded_picture.h"

namespace emulator {

namespace {

bool starts_with(const std::uint8_t* data, std::size_t size, const char* prefix,
                 std::size_t length) {
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// Short names for the byte reader, as the formats' descriptions write their fields.
constexpr auto u16_le = little_endian_u16;
constexpr auto u16_be = big_endian_u16;
constexpr auto u32_be = big_endian_u32;
std::int64_t i32_le(const std::uint8_t* p) {
    return std::int32_t(little_endian_u32(p));
}

// The width and height of a JPEG's first frame header (SOF0 to SOF15 but for DHT, JPG and
// DAC), and how many scans the file holds, walking the marker segments from the start to the end
// of the picture (or of the bytes). False when the bytes hold no frame header before the first
// scan or the end.
bool read_jpeg(const std::uint8_t* data, std::size_t size, std::int64_t& width,
               std::int64_t& height, std::size_t& scans) {
    bool framed = false;
    scans = 0;
    std::size_t at = 2;
    while (at + 2 <= size) {
        if (data[at] != 0xff) {
            return framed;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xff) {
            ++at;  // fill bytes
            continue;
        }
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;  // no length
            continue;
        }
        if (marker == 0xd9) {
            break;  // the end of the picture
        }
        if (at + 4 > size) {
            break;
        }
        const std::size_t length = u16_be(data + at + 2);
        if (length < 2) {
            return framed;
        }
        if (!framed && marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
            marker != 0xcc) {
            if (at + 9 > size) {
                return false;
            }
            height = u16_be(data + at + 5);
            width = u16_be(data + at + 7);
            framed = true;
        }
        at += 2 + length;
        if (marker != 0xda) {
            continue;
        }
        if (!framed) {
            return false;  // the picture's data before any frame header
        }
        ++scans;
        // The scan's entropy-coded data runs to the next marker: a 0xff followed by neither a
        // stuffed 0x00, nor a restart marker, nor another 0xff (a fill byte before the marker).
        while (at + 1 < size) {
            if (data[at] != 0xff) {
                ++at;
                continue;
            }
            const std::uint8_t next = data[at + 1];
            if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) {
                at += 2;
            } else if (next == 0xff) {
                ++at;
            } else {
                break;
            }
        }
        if (at + 1 >= size) {
            break;
        }
    }
    return framed;
}

// Whether an 18-byte TGA header holds fields a TGA can have: no colour map or one (and a
// colour-mapped picture only with one), a known image type with pixels, and a usual number of
// bits for each pixel and each colour-map entry.
bool tga_header_is_sound(const std::uint8_t* header) {
    const std::uint8_t colour_map_type = header[1];
    const std::uint8_t image_type = header[2];
    const std::uint8_t entry_bits = header[7];
    const std::uint8_t pixel_bits = header[16];
    const auto usual_bits = [](std::uint8_t bits) {
        return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    };
    const std::uint8_t kind = image_type & 0x07u;  // 1 colour-mapped, 2 true-colour, 3 grey
    const bool known_type = (image_type & ~0x0bu) == 0 && kind >= 1 && kind <= 3;
    if (colour_map_type > 1 || !known_type || !usual_bits(pixel_bits)) {
        return false;
    }
    if (kind == 1) {
        return colour_map_type == 1 && usual_bits(entry_bits) && u16_le(header + 5) > 0;
    }
    return colour_map_type == 0 || usual_bits(entry_bits);
}

// "-Y 300 +X 400" (or any of the orientations) in a Radiance HDR header, after the blank line.
bool hdr_size(const std::uint8_t* data, std::size_t size, std::int64_t& width,
              std::int64_t& height) {
    const std::string text(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
    const std::size_t blank = text.find("\n\n");
    if (blank == std::string::npos) {
        return false;
    }
    const std::size_t end = text.find('\n', blank + 2);
    const std::string line =
        text.substr(blank + 2, end == std::string::npos ? end : end - blank - 2);
    char first_axis[3] = {};
    char second_axis[3] = {};
    long first = 0;
    long second = 0;
    if (std::sscanf(line.c_str(), "%2s %ld %2s %ld", first_axis, &first, second_axis, &second) !=
        4) {
        return false;
    }
    const bool rows_first = first_axis[1] == 'Y';
    height = rows_first ? first : second;
    width = rows_first ? second : first;
    return true;
}

}  // namespace

bool check_declared_image_size(const std::uint8_t* data, std::size_t size, int largest_side,
                               std::string& reason) {
    std::int64_t width = -1;
    std::int64_t height = -1;
    bool read = false;
    const bool png = starts_with(data, size, "\x89PNG", 4);
    if (png) {
        read = size >= 24;
        if (read) {
            width = u32_be(data + 16);
            height = u32_be(data + 20);
        }
    } else if (starts_with(data, size, "GIF8", 4)) {
        read = size >= 10;
        if (read) {
            width = u16_le(data + 6);
            height = u16_le(data + 8);
        }
    } else if (starts_with(data, size, "BM", 2)) {
        read = size >= 26;
        if (read) {
            // An old OS/2 header holds 16-bit sides; the others 32-bit ones, negative
            // heights for rows from the top.
            const bool os2 = u16_le(data + 14) == 12;
            width = os2 ? u16_le(data + 18) : i32_le(data + 18);
            height = os2 ? u16_le(data + 20) : i32_le(data + 22);
            height = height < 0 ? -height : height;
        }
    } else if (starts_with(data, size, "\xff\xd8", 2)) {
        std::size_t scans = 0;
        read = read_jpeg(data, size, width, height, scans);
        if (read && scans > jpeg_scan_limit) {
            reason = "the JPEG holds more than " + std::to_string(jpeg_scan_limit) +
                     " scans, which would take long to decode";
            return false;
        }
    } else if (starts_with(data, size, "8BPS", 4)) {
        read = size >= 22;
        if (read) {
            height = u32_be(data + 14);
            width = u32_be(data + 18);
        }
    } else if (starts_with(data, size, "#?RADIANCE\n", 11) ||
               starts_with(data, size, "#?RGBE\n", 7)) {
        read = hdr_size(data, size, width, height);
    } else if (starts_with(data, size, "\x53\x80\xf6\x34", 4)) {
        read = size >= 96;
        if (read) {
            width = u16_be(data + 92);
            height = u16_be(data + 94);
        }
    } else {
        // TGA, which has no signature: only a header that a TGA could have counts, or any file
        // (a text, a PNM whose comment falls where a TGA keeps its size) would be one.
        read = size >= 18 && tga_header_is_sound(data);
        if (read) {
            width = u16_le(data + 12);
            height = u16_le(data + 14);
        }
    }
    if (!read) {
        reason = "not a picture that can be read (PNG, BMP, GIF, JPEG, TGA, PSD, HDR or PIC)";
        return false;
    }
    if (width < 1 || height < 1) {
        reason = "the picture has no pixels";
        return false;
    }
    if (width > largest_side || height > largest_side) {
        reason = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels; at most " + std::to_string(largest_side) + " on either side is accepted";
        return false;
    }
    int png_width = 0;
    int png_height = 0;
    if (png && !read_png_size(data, size, largest_side, png_width, png_height, reason)) {
        reason = "the file is " + reason;
        return false;
    }
    return true;
}

}  // namespace emulator
