/*
 * Draws five fixed shapes at constant coordinates: three kinds of rectangle, then two parallel
 * lines.
 */
#include "host/scene.h"

void draw_demonstration_scene(LowLevelRenderer& renderer) {
    renderer.draw_rectangle(10, 50, 80, 60, true);
    renderer.draw_filled_rectangle(110, 50, 80, 60, true);
    renderer.draw_rounded_rectangle(210, 50, 80, 60, 10, true);
    renderer.draw_line(10, 200, 90, 250, true);
    renderer.draw_line(110, 200, 190, 250, true);
}
