#include "tests/end_to_end/expected_display.h"

#include <algorithm>
#include <sstream>

#include "apps/demo/display_geometry.h"
#include "apps/demo/scene.h"
#include "renderer/low_level_renderer.h"

namespace {

bool bit_is_set(const std::vector<std::uint8_t>& bits, int x, int y) {
    const std::size_t index = static_cast<std::size_t>(y) * display_width + x;
    return (bits[index / 8] >> (7 - index % 8)) & 1u;
}

}  // namespace

std::vector<std::uint8_t> expected_tick_bits(bool inverted_mode, const std::string& command_line) {
    // Filled with a pattern rather than zeros, so that a tick which forgot to clear the buffer
    // would not match the window.
    std::vector<std::uint8_t> bits(display_bit_buffer_size, 0x5A);
    LowLevelRenderer renderer(bits.data(), display_width, display_height);
    draw_tick_picture(renderer, inverted_mode, command_line.c_str());
    return bits;
}

std::string difference_from_bits(const Screenshot& shot, const std::vector<std::uint8_t>& bits) {
    if (shot.width != display_width || shot.height != display_height) {
        return "the window is " + std::to_string(shot.width) + " x " + std::to_string(shot.height) +
               ", not 400 x 300";
    }
    constexpr std::uint32_t white = 0xFFFFFF;
    constexpr std::uint32_t black = 0x000000;
    int wrong = 0;
    int not_black_or_white = 0;
    int left = display_width;
    int top = display_height;
    int right = -1;
    int bottom = -1;
    int first_x = -1;
    int first_y = -1;
    for (int y = 0; y < display_height; ++y) {
        for (int x = 0; x < display_width; ++x) {
            const std::uint32_t actual = shot.at(x, y);
            if (actual != white && actual != black) {
                ++not_black_or_white;
            }
            if (actual == (bit_is_set(bits, x, y) ? white : black)) {
                continue;
            }
            if (wrong++ == 0) {
                first_x = x;
                first_y = y;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (wrong == 0) {
        return "";
    }
    std::ostringstream report;
    report << wrong << " pixels differ (" << not_black_or_white
           << " of all pixels are neither black nor white), within x " << left << ".." << right
           << ", y " << top << ".." << bottom << "; first at (" << first_x << ", " << first_y
           << "), colour 0x" << std::hex << shot.at(first_x, first_y) << std::dec << ".\n"
           << "Around it ('#' white as expected, '.' black as expected, 'W' white but expected "
              "black, 'B' black but expected white, '?' another colour):\n";
    const int map_left = std::max(0, first_x - 20);
    const int map_right = std::min(display_width - 1, first_x + 40);
    const int map_top = std::max(0, first_y - 6);
    const int map_bottom = std::min(display_height - 1, first_y + 12);
    for (int y = map_top; y <= map_bottom; ++y) {
        report << (y < 100 ? " " : "") << (y < 10 ? " " : "") << y << ' ';
        for (int x = map_left; x <= map_right; ++x) {
            const std::uint32_t actual = shot.at(x, y);
            const bool expected_white = bit_is_set(bits, x, y);
            if (actual == white) {
                report << (expected_white ? '#' : 'W');
            } else if (actual == black) {
                report << (expected_white ? 'B' : '.');
            } else {
                report << '?';
            }
        }
        report << '\n';
    }
    return report.str();
}
