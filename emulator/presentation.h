// The presentation step without a window: bits to opaque RGBA, lit white and dark black, and
// how the window shows them.
#ifndef EMULATOR_PRESENTATION_H
#define EMULATOR_PRESENTATION_H

#include <cstddef>
#include <cstdint>

// How the window shows the display: a small value handed to the window, so that the way the
// picture looks is data rather than branches in the loop.
struct Presentation {
    int scale = 1;  // every display pixel is scale x scale screen pixels, nearest neighbour
};

// Writes 4 * pixel_count bytes to rgba: pixel i takes bit i of bits (most significant bit of
// each byte first), as red, green, blue 255 when set and 0 when clear, and alpha 255.
void expand_bits_to_rgba(const std::uint8_t* bits, std::uint8_t* rgba, std::size_t pixel_count);

#endif  // EMULATOR_PRESENTATION_H
