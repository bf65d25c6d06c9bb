// The presentation step without a window: bits to opaque RGBA, lit white and dark black.
#ifndef HOST_PRESENTATION_H
#define HOST_PRESENTATION_H

#include <cstddef>
#include <cstdint>

// Writes 4 * pixel_count bytes to rgba: pixel i takes bit i of bits (most significant bit of
// each byte first), as red, green, blue 255 when set and 0 when clear, and alpha 255.
void expand_bits_to_rgba(const std::uint8_t* bits, std::uint8_t* rgba, std::size_t pixel_count);

#endif  // HOST_PRESENTATION_H
