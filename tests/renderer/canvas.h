// A renderer over its own buffer, with guard bytes on both sides, and ways to read the result
// back as a set of lit pixels or as a small picture of '#' and '.'.
#ifndef TESTS_RENDERER_CANVAS_H
#define TESTS_RENDERER_CANVAS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "renderer/low_level_renderer.h"

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

class Canvas {
  public:
    static constexpr std::size_t guard_size = 64;
    static constexpr std::uint8_t guard_value = 0xA5;

    explicit Canvas(int width = 64, int height = 64, std::uint8_t fill = 0)
        : width_(width),
          height_(height),
          storage_(guard_size * 2 + byte_count(width, height), guard_value),
          renderer(storage_.data() + guard_size, width, height) {
        std::fill(bytes(), bytes() + byte_count(width, height), fill);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    static std::size_t byte_count(int width, int height) {
        const long long bits = static_cast<long long>(width) * height;
        return bits > 0 ? static_cast<std::size_t>((bits + 7) / 8) : 0;
    }
    std::uint8_t* bytes() { return storage_.data() + guard_size; }
    const std::uint8_t* bytes() const { return storage_.data() + guard_size; }
    std::size_t size() const { return byte_count(width_, height_); }

    bool lit(int x, int y) const { return renderer.get_pixel(x, y); }

    PixelSet lit_pixels() const {
        PixelSet pixels;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (lit(x, y)) {
                    pixels.insert({x, y});
                }
            }
        }
        return pixels;
    }

    std::size_t lit_count() const { return lit_pixels().size(); }

    // Rows y0..y1 of columns x0..x1, '#' lit and '.' dark, each row ended by '\n'.
    std::string picture(int x0, int y0, int x1, int y1) const {
        std::string text;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                text += lit(x, y) ? '#' : '.';
            }
            text += '\n';
        }
        return text;
    }

    bool guards_intact() const {
        const std::size_t end = guard_size + size();
        for (std::size_t i = 0; i < storage_.size(); ++i) {
            if ((i < guard_size || i >= end) && storage_[i] != guard_value) {
                return false;
            }
        }
        return true;
    }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> storage_;

  public:
    LowLevelRenderer renderer;
};

// The lit pixels of a picture drawn as rows of '#' and '.', its top-left at (x0, y0).
inline PixelSet pixels_of_picture(std::initializer_list<std::string_view> rows, int x0 = 0,
                                  int y0 = 0) {
    PixelSet pixels;
    int y = y0;
    for (const std::string_view row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '#') {
                pixels.insert({x0 + static_cast<int>(i), y});
            }
        }
        ++y;
    }
    return pixels;
}

#endif  // TESTS_RENDERER_CANVAS_H
