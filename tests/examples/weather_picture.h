// A 400 x 300 picture of the weather screen, with guard bytes around it, and the bounding box
// of the pixels in which two pictures differ.
#ifndef TESTS_EXAMPLES_WEATHER_PICTURE_H
#define TESTS_EXAMPLES_WEATHER_PICTURE_H

#include <cstdint>
#include <cstring>

#include "renderer/low_level_renderer.h"
#include "weather_screen.h"

// Starts inside out, left 400 and top 300 against right and bottom -1, so the first differing
// pixel sets all four edges through plain comparisons.
struct Box {
    int left = WeatherScreen::width;
    int top = WeatherScreen::height;
    int right = -1;  // inclusive
    int bottom = -1;

    bool empty() const { return right < 0; }
    bool within(int x0, int y0, int x1, int y1) const {
        // An empty box lies within any rectangle, so a caller that expects a change has to check
        // empty() as well.
        return empty() || (left >= x0 && top >= y0 && right <= x1 && bottom <= y1);
    }
};

class WeatherPicture {
  public:
    // 400 * 300 / 8 = 15000 bytes; a row takes exactly 50, so no row needs padding.
    static constexpr int bytes = WeatherScreen::width * WeatherScreen::height / 8;
    static constexpr int guard = 32;
    static constexpr std::uint8_t guard_value = 0xA5;

    explicit WeatherPicture(std::uint8_t fill = 0) {
        // The order matters: the guard value goes over the whole storage first, then the fill
        // replaces the 15000 bytes between the guards.
        std::memset(storage_, guard_value, sizeof storage_);
        std::memset(bits(), fill, bytes);
    }

    std::uint8_t* bits() { return storage_ + guard; }
    const std::uint8_t* bits() const { return storage_ + guard; }
    // The renderer draws into this object's storage, so the picture has to outlive it.
    LowLevelRenderer renderer() { return {bits(), WeatherScreen::width, WeatherScreen::height}; }

    bool lit(int x, int y) const {
        // Pixels run row after row, the leftmost in a byte's highest bit: (9, 1) gives n = 409, so
        // byte 51 and mask 0x40.
        const int n = y * WeatherScreen::width + x;
        return (bits()[n / 8] & (0x80 >> (n % 8))) != 0;
    }
    bool guards_intact() const {
        for (int i = 0; i < guard; ++i) {
            // One index walks both guards: byte i before the picture and byte 32 + 15000 + i after
            // it.
            if (storage_[i] != guard_value || storage_[guard + bytes + i] != guard_value) {
                return false;
            }
        }
        return true;
    }
    bool operator==(const WeatherPicture& other) const {
        // Leaves the guards out, so a write past the buffer shows up in guards_intact() and not
        // here.
        return std::memcmp(bits(), other.bits(), bytes) == 0;
    }

    // The pixels that differ from other's, in rows first_row to last_row.
    Box difference(const WeatherPicture& other, int first_row = 0,
                   int last_row = WeatherScreen::height - 1) const {
        Box box;
        for (int y = first_row; y <= last_row; ++y) {
            for (int x = 0; x < WeatherScreen::width; ++x) {
                if (lit(x, y) != other.lit(x, y)) {
                    box.left = x < box.left ? x : box.left;
                    box.right = x > box.right ? x : box.right;
                    box.top = y < box.top ? y : box.top;
                    box.bottom = y > box.bottom ? y : box.bottom;
                }
            }
        }
        return box;
    }

  private:
    std::uint8_t storage_[guard + bytes + guard];
};

#endif  // TESTS_EXAMPLES_WEATHER_PICTURE_H
