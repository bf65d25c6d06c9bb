#include "emulator/pictures/image_file.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "emulator/pictures/decoded_picture.h"
#include "emulator/pictures/pbm_file.h"
#include "emulator/pictures/picture_file_rules.h"
#include "emulator/pictures/window_library_messages.h"

namespace emulator {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// "dir/name.png" -> "dir/name.png.partial.png": the extension stays last, since SFML picks the
// format by it.
std::string partial_path(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return path + ".partial" + (dot == std::string::npos ? std::string() : path.substr(dot));
}

bool move_into_place(const std::string& partial, const std::string& path, std::string& reason) {
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        reason = "cannot write \"" + path + "\": " + std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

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
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    std::uint8_t* pixel = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    pixel[0] = static_cast<std::uint8_t>(rgba >> 24);
    pixel[1] = static_cast<std::uint8_t>(rgba >> 16);
    pixel[2] = static_cast<std::uint8_t>(rgba >> 8);
    pixel[3] = static_cast<std::uint8_t>(rgba);
}

bool write_png(const std::string& path, const RgbaImage& image, std::string& reason) {
    sf::Image picture;
    picture.create(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                   image.pixels.data());
    const std::string partial = partial_path(path);
    const WindowLibraryHushed hushed;
    if (!picture.saveToFile(partial)) {
        std::remove(partial.c_str());
        reason = "cannot write the PNG file \"" + path + "\"";
        return false;
    }
    return move_into_place(partial, path, reason);
}

bool write_pbm(const std::string& path, const std::uint8_t* bits, int width, int height,
               std::string& reason) {
    const std::string partial = partial_path(path);
    File file(std::fopen(partial.c_str(), "wb"), &std::fclose);
    if (!file) {
        reason = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::fprintf(file.get(), "P4\n%d %d\n", width, height);
    // P4 rows are padded to whole bytes, while the renderer's rows run on across byte ends.
    const std::size_t row_bytes = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> row(row_bytes);
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const bool lit = (bits[bit / 8] >> (7 - bit % 8)) & 1u;
            if (!lit) {
                row[std::size_t(x) / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
        std::fwrite(row.data(), 1, row.size(), file.get());
    }
    const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    const int flush_error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!flushed || !closed) {
        reason = "cannot write \"" + path + "\": " + std::strerror(flush_error);
        std::remove(partial.c_str());
        return false;
    }
    return move_into_place(partial, path, reason);
}

namespace {

// The whole file, up to a little more than limit bytes: enough to tell that it is larger.
bool read_file_bytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& data,
                     std::string& reason) {
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        reason = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t count = 0;
    while (data.size() <= limit && (count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        data.insert(data.end(), chunk, chunk + count);
    }
    if (std::ferror(file.get())) {
        reason = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool read_bit_picture(const std::string& path, BitPicture& picture, std::string& reason) {
    std::vector<std::uint8_t> data;
    if (emulator::has_png_extension(path)) {
        if (!read_file_bytes(path, largest_png_file, data, reason)) {
            return false;
        }
        if (data.size() > largest_png_file) {
            reason = "\"" + path + "\" is larger than the limit of " +
                     std::to_string(largest_png_file) + " bytes for a PNG picture";
            return false;
        }
        // The declared size first, so that no huge picture is ever decoded.
        int width = 0;
        int height = 0;
        sf::Image image;
        if (!read_png_size(data.data(), data.size(), largest_display_side, width, height, reason)) {
            reason = "\"" + path + "\" is " + reason;
            return false;
        }
        const WindowLibraryHushed hushed;
        if (!image.loadFromMemory(data.data(), data.size())) {
            reason = "\"" + path + "\" is not a PNG picture";
            return false;
        }
        const sf::Vector2u size = image.getSize();
        if (!bit_picture_from_rgba(size.x, size.y, image.getPixelsPtr(),
                                   std::size_t(size.x) * size.y * 4, picture, reason)) {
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
    if (!emulator::has_png_extension(path)) {
        return write_pbm(path, bits, width, height, reason);
    }
    RgbaImage image(width, height, 0x000000ffu);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if ((bits[bit / 8] >> (7 - bit % 8)) & 1u) {
                image.set(x, y, 0xffffffffu);
            }
        }
    }
    return write_png(path, image, reason);
}

}  // namespace emulator
