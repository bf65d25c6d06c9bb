#include "tests/end_to_end/expected_display.h"

#include <sstream>

#include "apps/demo/display_geometry.h"
#include "apps/demo/scene.h"
#include "renderer/low_level_renderer.h"
#include "tests/support/picture.h"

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
    // A lit pixel is opaque white and a dark one opaque black; any other colour is wrong in
    // itself, and counts as dark in the picture.
    constexpr std::uint32_t white = 0xFFFFFF;
    constexpr std::uint32_t black = 0x000000;
    Picture shown{display_width, display_height, {}};
    int other_colours = 0;
    std::ostringstream report;
    for (int y = 0; y < display_height; ++y) {
        for (int x = 0; x < display_width; ++x) {
            const std::uint32_t colour = shot.at(x, y);
            if (colour != white && colour != black && other_colours++ == 0) {
                report << "pixels neither black nor white, the first at (" << x << ", " << y
                       << "), colour 0x" << std::hex << colour << std::dec << "; ";
            }
            shown.lit.push_back(colour == white);
        }
    }
    if (other_colours != 0) {
        report << other_colours << " in all\n";
    }
    report << picture_difference(picture_of_bits(bits, display_width, display_height), shown);
    return report.str();
}
