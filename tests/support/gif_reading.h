// An animated GIF read back whole through giflib: its size, and each frame's delay and
// pixels as 0xRRGGBB.
#ifndef TESTS_SUPPORT_GIF_READING_H
#define TESTS_SUPPORT_GIF_READING_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GifFrame {
    int delay_cs = 0;
    std::vector<std::uint32_t> pixels;  // the whole screen, rows from the top
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    bool loops = false;  // carries the block that makes viewers play it in a loop
    std::vector<GifFrame> frames;
};

// Nothing, with a reason, when giflib cannot read the file.
std::optional<GifAnimation> read_gif(const std::string& path, std::string& reason);

#endif  // TESTS_SUPPORT_GIF_READING_H
