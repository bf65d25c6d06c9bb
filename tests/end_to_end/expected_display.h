// What the window must show after a tick, worked out here with the host's own drawing code,
// and a readable account of how a screenshot differs from it.
#ifndef TESTS_END_TO_END_EXPECTED_DISPLAY_H
#define TESTS_END_TO_END_EXPECTED_DISPLAY_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/end_to_end/x_display.h"

// The bit buffer of one tick's picture in the given mode with the given command line.
std::vector<std::uint8_t> expected_tick_bits(bool inverted_mode, const std::string& command_line);

// Empty when the screenshot shows exactly the bits (a set bit opaque white, a clear one opaque
// black, pixel (x, y) at bit y * 400 + x); otherwise what differs: the pixels of other colours,
// and the count, bounding box and map of the picture difference (tests/support/picture.h).
std::string difference_from_bits(const Screenshot& shot, const std::vector<std::uint8_t>& bits);

#endif  // TESTS_END_TO_END_EXPECTED_DISPLAY_H
