// Writing pictures of one-bit buffers: PNG for people, PBM (netpbm P4) for exact comparison.
#ifndef TOOLS_IMAGE_FILE_H
#define TOOLS_IMAGE_FILE_H

#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture, rows top to bottom, 4 bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage(int width_, int height_, std::uint32_t fill_rgba);
    void set(int x, int y, std::uint32_t rgba);  // 0xRRGGBBAA; points outside are ignored
};

// Both return false, with a one-line reason, when the file cannot be written.
bool write_png(const std::string& path, const RgbaImage& image, std::string& reason);

// bits in the renderer's format (lit = set). PBM defines 1 as black, so lit pixels are written
// as 0 and any viewer shows white on black as the window does.
bool write_pbm(const std::string& path, const std::uint8_t* bits, int width, int height,
               std::string& reason);

#endif  // TOOLS_IMAGE_FILE_H
