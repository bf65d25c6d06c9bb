// The renderer's span, fill and arc operations as they were first written: every pixel of the
// shape handed to set_pixel one at a time, and every arc candidate measured with atan2. The
// library now computes runs and octant ranges instead; the differential tests hold it to exactly
// the buffers these give. Nothing here is tuned: it is the definition, kept for comparison.
#ifndef TESTS_RENDERER_PER_PIXEL_REFERENCE_H
#define TESTS_RENDERER_PER_PIXEL_REFERENCE_H

#include "renderer/low_level_renderer.h"

namespace per_pixel_reference {

void draw_line(LowLevelRenderer& renderer, int x0, int y0, int x1, int y1, bool on);
void draw_rectangle(LowLevelRenderer& renderer, int x, int y, int w, int h, bool on);
void draw_filled_rectangle(LowLevelRenderer& renderer, int x, int y, int w, int h, bool on);
void draw_rounded_rectangle(LowLevelRenderer& renderer, int x, int y, int w, int h, int r, bool on);
void draw_corner_arc(LowLevelRenderer& renderer, int cx, int cy, int r, int quadrant, bool on);
void draw_filled_triangle(LowLevelRenderer& renderer, int x1, int y1, int x2, int y2, int x3,
                          int y3, bool on);
void fill_bottom_flat_triangle(LowLevelRenderer& renderer, int x1, int y1, int x2, int y2, int x3,
                               int y3, bool on);
void fill_top_flat_triangle(LowLevelRenderer& renderer, int x1, int y1, int x2, int y2, int x3,
                            int y3, bool on);
void draw_filled_circle(LowLevelRenderer& renderer, int cx, int cy, int r, bool on);
void draw_filled_ellipse(LowLevelRenderer& renderer, int cx, int cy, int rx, int ry, bool on);
void draw_arc(LowLevelRenderer& renderer, int cx, int cy, int r, int start_angle, int end_angle,
              bool on);

}  // namespace per_pixel_reference

#endif  // TESTS_RENDERER_PER_PIXEL_REFERENCE_H
