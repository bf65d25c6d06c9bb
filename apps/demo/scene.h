// What one refresh of the demonstration draws: the scene, the heading and the command line.
#ifndef APPS_DEMO_SCENE_H
#define APPS_DEMO_SCENE_H

#include <cstdint>

#include "renderer/low_level_renderer.h"

// The mode switches on every eighth tick (8, 16, 24, ...), and the tick that switches it
// already shows the new heading: ticks 8 to 15 are inverted, 16 to 23 normal again.
inline bool inverted_mode_on_tick(std::int32_t tick) {
    return (tick / 8) % 2 == 1;
}

// "INVERTED MODE" while the mode is set, "Drawing Demo" otherwise.
const char* heading_text(bool inverted_mode);

// The demonstration shapes, drawn with every pixel lit; the clipping rectangle of the clipped
// disc is reset before returning.
void draw_demonstration_scene(LowLevelRenderer& renderer);

// The whole picture of one tick, rebuilt from a cleared buffer: scene, heading and command
// line, and then, in inverted mode, every bit flipped, so that the heading reads black on
// white. Leaves the renderer's font set to font_5x5.
void draw_tick_picture(LowLevelRenderer& renderer, bool inverted_mode, const char* command_line);

#endif  // APPS_DEMO_SCENE_H
