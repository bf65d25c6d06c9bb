// Properties that every triangle, polygon, circle, ellipse and arc operation shares: each pixel
// goes through set_pixel, so on = false darkens exactly what on = true lights, the clipping
// rectangle cuts pixel by pixel, and shapes reaching past the buffer write nothing outside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/renderer/canvas.h"

namespace {

// Runs the same two checks over a table of named drawing callables, one entry per shape or group
// of edge cases. The first check draws each entry lit on a dark buffer and dark on a lit one, at
// several offsets, and expects exact complements. The second draws it with and without a clipping
// rectangle and compares the results. Shapes are compared only with themselves, so a new table
// entry needs no expected pixels.
struct Operation {
    std::string name;
    // The offset must be added to every vertex or centre. The callables capture nothing, so one
    // entry can be run on any number of renderers.
    std::function<void(LowLevelRenderer&, int dx, int dy, bool on)> draw;
};

// Each drawn about (20, 16) plus an offset, which moves it partly off the buffer.
const Operation operations[] = {
    {"triangle",
     [](LowLevelRenderer& r, int dx, int dy, bool on) {
         r.draw_triangle(dx + 3, dy + 2, dx + 37, dy + 11, dx + 14, dy + 29, on);
     }},
    {"filled triangle",
     [](LowLevelRenderer& r, int dx, int dy, bool on) {
         // The three vertices lie on different rows, 2, 11 and 29, so the fill is cut at the
         // middle one and uses both flat stages.
         r.draw_filled_triangle(dx + 3, dy + 2, dx + 37, dy + 11, dx + 14, dy + 29, on);
     }},
    {"filled flat-top triangle",
     [](LowLevelRenderer& r, int dx, int dy, bool on) {
         // Two vertices share the top row, which takes the flat-top path without a cut.
         r.draw_filled_triangle(dx + 2, dy + 3, dx + 36, dy + 3, dx + 20, dy + 28, on);
     }},
    {"polygon",
     [](LowLevelRenderer& r, int dx, int dy, bool on) {
         r.draw_polygon({{dx + 20, dy + 1},
                         {dx + 38, dy + 12},
                         {dx + 30, dy + 30},
                         {dx + 8, dy + 28},
                         {dx + 2, dy + 10}},
                        on);
     }},
    {"filled polygon",
     [](LowLevelRenderer& r, int dx, int dy, bool on) {
         r.draw_filled_polygon({{dx + 20, dy + 1},
                                {dx + 24, dy + 12},
                                {dx + 38, dy + 12},
                                {dx + 27, dy + 20},
                                {dx + 31, dy + 31},
                                {dx + 20, dy + 24},
                                {dx + 9, dy + 31},
                                {dx + 13, dy + 20},
                                {dx + 2, dy + 12},
                                {dx + 16, dy + 12}},
                               on);
     }},
    {"circle",
     [](LowLevelRenderer& r, int dx, int dy, bool on) { r.draw_circle(dx + 20, dy + 16, 14, on); }},
    {"filled circle", [](LowLevelRenderer& r, int dx, int dy,
                         bool on) { r.draw_filled_circle(dx + 20, dy + 16, 14, on); }},
    {"ellipse", [](LowLevelRenderer& r, int dx, int dy,
                   bool on) { r.draw_ellipse(dx + 20, dy + 16, 18, 11, on); }},
    {"filled ellipse", [](LowLevelRenderer& r, int dx, int dy,
                          bool on) { r.draw_filled_ellipse(dx + 20, dy + 16, 18, 11, on); }},
    {"arc", [](LowLevelRenderer& r, int dx, int dy,
               bool on) { r.draw_arc(dx + 20, dy + 16, 14, 300, 200, on); }},
    {"degenerate shapes",
     [](LowLevelRenderer& r, int dx, int dy, bool on) {
         // With all vertices on one row, only the first one passed, (5, 5) before the offset, is
         // lit.
         r.draw_filled_triangle(dx + 5, dy + 5, dx + 30, dy + 5, dx + 9, dy + 5, on);
         r.draw_circle(dx + 3, dy + 3, 0, on);
         r.draw_filled_circle(dx + 7, dy + 3, 0, on);
         r.draw_ellipse(dx + 11, dy + 3, 0, 0, on);
         r.draw_ellipse(dx + 20, dy + 20, 0, 6, on);
         r.draw_filled_ellipse(dx + 30, dy + 20, 0, 6, on);
         r.draw_filled_ellipse(dx + 20, dy + 28, 9, 0, on);
         // The start angle is above the end angle, so the range passes through zero, here with a
         // radius of 0.
         r.draw_arc(dx + 36, dy + 3, 0, 350, 10, on);
     }},
};

// At offset 0 every shape fits: the largest coordinates used are column 38 and row 31.
constexpr int width = 40;
constexpr int height = 32;

TEST(Shapes, OnFalseDarkensExactlyWhatOnTrueLights) {
    for (const Operation& operation : operations) {
        // The vertical offset is half the shift, truncated toward zero: -15 gives -7 and 17 gives
        // 8. The shapes then cross the left and top edges, or the right and bottom ones.
        for (const int shift : {0, -15, 17}) {
            Canvas lit(width, height, 0x00);
            operation.draw(lit.renderer, shift, shift / 2, true);
            Canvas dark(width, height, 0xFF);
            operation.draw(dark.renderer, shift, shift / 2, false);
            // Without this, an operation that drew nothing at all would pass the comparison below.
            ASSERT_GT(lit.lit_count(), 0u) << operation.name;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // An untouched pixel is dark in the first buffer and lit in the second, and a
                    // drawn one is the reverse. Equal values mean that only one of the two calls
                    // reached the pixel.
                    ASSERT_NE(lit.lit(x, y), dark.lit(x, y))
                        << operation.name << " shifted " << shift << " at " << x << ", " << y;
                }
            }
            EXPECT_TRUE(lit.guards_intact() && dark.guards_intact()) << operation.name;
        }
    }
}

TEST(Shapes, TheClippingRectangleCutsPixelByPixel) {
    for (const Operation& operation : operations) {
        Canvas whole(width, height);
        operation.draw(whole.renderer, 0, 0, true);
        Canvas clipped(width, height);
        clipped.renderer.set_clip_rect(11, 7, 17, 13);
        operation.draw(clipped.renderer, 0, 0, true);
        PixelSet expected;
        for (const Pixel& p : whole.lit_pixels()) {
            // These are the half-open limits of the clip: 11 + 17 = 28 and 7 + 13 = 20.
            if (p.first >= 11 && p.first < 28 && p.second >= 7 && p.second < 20) {
                expected.insert(p);
            }
        }
        // Comparing the sets shows that clipping only removes pixels. A shape recomputed to fit
        // the rectangle could light different ones near its border.
        EXPECT_EQ(clipped.lit_pixels(), expected) << operation.name;
    }
}

}  // namespace
