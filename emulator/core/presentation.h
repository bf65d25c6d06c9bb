// The presentation step without a window: bits to opaque RGBA, and how the window shows them
// (scale, look, pixel grid, the picture's place in a window of any size), as pure functions.
#ifndef EMULATOR_PRESENTATION_H
#define EMULATOR_PRESENTATION_H

#include <cstddef>
#include <cstdint>

#include "emulator/core/look.h"
#include "emulator/emulator.h"

namespace emulator {

// How the window shows the display: a small value handed to the window, so that the way the
// picture looks is data rather than branches in the loop.
struct Presentation {
    int scale = 1;  // every display pixel is scale x scale screen pixels, nearest neighbour
    Look look = classic_look;
    bool pixel_grid = false;  // a one-pixel gap right and below each display pixel, from scale 3
};

// The smallest scale at which the pixel grid is drawn: below it a gap would eat half a pixel.
constexpr int smallest_grid_scale = 3;

// Writes 4 * pixel_count bytes to rgba: pixel i takes bit i of bits (most significant bit of
// each byte first), as red, green, blue 255 when set and 0 when clear, and alpha 255.
void expand_bits_to_rgba(const std::uint8_t* bits, std::uint8_t* rgba, std::size_t pixel_count);

// One byte a pixel: 255 for a set bit, 0 for a clear one (the levels of a settled picture).
void expand_bits_to_levels(const std::uint8_t* bits, std::uint8_t* levels, std::size_t pixel_count);

// Where the picture sits in a window: its scale and its top-left corner in window pixels.
struct Placement {
    int scale = 1;
    int left = 0;
    int top = 0;
};

// The largest whole-number scale at which the display fits in width x height, at least 1.
int fitting_scale(DisplaySize display, int width, int height);

// At the fitting scale, centred (a margin that cannot be split evenly puts its odd pixel on the
// right and below). A window smaller than the display at scale 1 shows its middle.
Placement place_picture(DisplaySize display, int width, int height);

// The display pixel under a window pixel, false when the point is outside the picture.
bool window_to_display(const Placement& placement, DisplaySize display, int window_x, int window_y,
                       int& x, int& y);

// The whole window as RGBA (4 * width * height bytes): the margin in the look's colour and the
// picture of levels (one byte a display pixel, 0 dark to 255 lit) at the placement's scale,
// with the pixel grid when asked for and the scale allows it.
void compose_window(const std::uint8_t* levels, DisplaySize display,
                    const Presentation& presentation, const Placement& placement, int width,
                    int height, std::uint8_t* rgba);

// The colour of the stripes over a stale picture: saturated, and so never a look's colour nor
// any level between a look's dark and lit, which is all an app's pixels can be.
constexpr Rgb stale_colour{255, 0, 128};
// Stripes of two pixels in every twelve, at 45 degrees, so that the picture below stays legible.
constexpr int stale_stripe_period = 12;
constexpr int stale_stripe_width = 2;

// Marks a composed window (4 * width * height bytes of RGBA) as stale: the picture is the last
// good one of an app that failed. Diagonal stripes in the stale colour cross the whole window,
// picture and margin, at any scale.
void mark_stale(std::uint8_t* rgba, int width, int height);
}  // namespace emulator

#endif  // EMULATOR_PRESENTATION_H
