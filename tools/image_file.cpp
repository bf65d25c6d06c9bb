/*
 * Holds RGBA pictures in memory and writes pictures to disk, as PNG through SFML or as binary PBM
 * by hand. An RgbaImage is filled by its constructor, painted point by point with set, and then
 * handed to write_png. write_pbm takes the renderer's packed bits instead and repacks them row by
 * row. The two writers share no state and report failure the same way.
 */
#include "tools/image_file.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "renderer/low_level_renderer.h"

RgbaImage::RgbaImage(int width_, int height_, std::uint32_t fill_rgba)
    : width(width_), height(height_), pixels(std::size_t(width_) * std::size_t(height_) * 4) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            set(x, y, fill_rgba);
        }
    }
}

// Shifting fixes the byte order in memory on any machine: 0xff8000ff is stored as 255, 128, 0,
// 255.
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
    // create copies width * height * 4 bytes, so pixels must still have the size the constructor
    // gave it.
    picture.create(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                   image.pixels.data());
    // SFML picks the format from the path's extension, so the path has to end in .png.
    if (!picture.saveToFile(path)) {
        reason = "cannot write the PNG file \"" + path + "\"";
        return false;
    }
    return true;
}

bool write_pbm(const std::string& path, const std::uint8_t* bits, int width, int height,
               std::string& reason) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        reason = "cannot open \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::fprintf(file.get(), "P4\n%d %d\n", width, height);
    // P4 rows are padded to whole bytes, while the renderer's rows run on across byte ends; each
    // row is read from the bits and written into a one-row buffer by renderers of their own.
    std::vector<std::uint8_t> source(bits,
                                     bits + (std::size_t(width) * std::size_t(height) + 7) / 8);
    // A 10 x 3 picture is 30 bits, or 4 bytes, here, but 3 rows of 2 bytes in the PBM.
    const LowLevelRenderer reader(source.data(), width, height);
    const std::size_t row_bytes = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> row(row_bytes);
    // The one-row buffer is reused; the loop writes all width pixels, lit or not, so none is left
    // from the row before.
    LowLevelRenderer row_writer(row.data(), width, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row_writer.set_pixel(x, 0, !reader.get_pixel(x, y));
        }
        std::fwrite(row.data(), 1, row.size(), file.get());
    }
    // Flushing brings out errors such as a full disk while they can still be reported, because the
    // result of fclose is ignored by the unique_ptr.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        reason = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}
