/*
 * Composes one refresh in a single renderer at fixed coordinates: shapes first, then two strings,
 * then the optional inversion. Font and clipping are renderer state shared by these steps, so
 * their order matters.
 */
#include "apps/demo/scene.h"

#include <utility>
#include <vector>

const char* heading_text(bool inverted_mode) {
    return inverted_mode ? "INVERTED MODE" : "Drawing Demo";
}

void draw_demonstration_scene(LowLevelRenderer& renderer) {
    const std::vector<std::pair<int, int>> hexagon = {{250, 130}, {280, 145}, {280, 175},
                                                      {250, 190}, {220, 175}, {220, 145}};
    // Outer tips and inner corners alternate, so reordering the points changes the outline.
    const std::vector<std::pair<int, int>> star = {{320, 140}, {325, 155}, {340, 155}, {330, 170},
                                                   {335, 185}, {320, 175}, {305, 185}, {310, 170},
                                                   {300, 155}, {315, 155}};

    renderer.draw_rectangle(10, 50, 80, 60, true);
    renderer.draw_filled_rectangle(110, 50, 80, 60, true);
    renderer.draw_rounded_rectangle(210, 50, 80, 60, 10, true);
    renderer.draw_triangle(20, 130, 80, 130, 50, 180, true);
    renderer.draw_filled_triangle(120, 130, 180, 130, 150, 180, true);
    renderer.draw_polygon(hexagon, true);
    renderer.draw_filled_polygon(star, true);
    renderer.draw_arc(60, 270, 25, 45, 315, true);
    renderer.draw_arc(160, 270, 25, 0, 180, true);
    renderer.draw_ellipse(60, 220, 30, 20, true);
    renderer.draw_filled_ellipse(160, 220, 30, 20, true);
    renderer.draw_circle(60, 160, 25, true);
    // Overlaps the filled triangle above; both light pixels, so they merge.
    renderer.draw_filled_circle(160, 160, 25, true);
    renderer.draw_circle(260, 160, 15, true);
    renderer.draw_line(10, 200, 90, 250, true);
    renderer.draw_line(110, 200, 190, 250, true);
    // The disc spans rows 190 to 270; the clip keeps 200 to 259, flattening its top and bottom.
    renderer.set_clip_rect(300, 200, 80, 60);
    renderer.draw_filled_circle(340, 230, 40, true);
    // Without this, the heading at y 10 and command line at y 270 would be clipped away.
    renderer.reset_clip_rect();
}

void draw_tick_picture(LowLevelRenderer& renderer, bool inverted_mode, const char* command_line) {
    renderer.clear_buffer();
    draw_demonstration_scene(renderer);
    // Set on each call, because the previous one ended with the other font.
    renderer.set_font(&font_acme_5_outlines);
    renderer.draw_string_scaled(10, 10, heading_text(inverted_mode), 2, 1);
    renderer.set_font(&font_5x5);
    renderer.draw_string_scaled(10, 270, command_line, 1, 1);
    // Comes last so that the text is flipped along with the shapes.
    if (inverted_mode) {
        renderer.invert_buffer();
    }
}
