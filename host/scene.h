// What one refresh tick draws, without a window: the demonstration scene, the heading and the
// command line. The program and the snapshot tool both draw through here, so a snapshot shows
// what the window shows.
#ifndef HOST_SCENE_H
#define HOST_SCENE_H

#include "renderer/low_level_renderer.h"

// "INVERTED MODE" while the mode is set, "Drawing Demo" otherwise.
const char* heading_text(bool inverted_mode);

// The demonstration shapes, drawn with every pixel lit; the clipping rectangle of the clipped
// disc is reset before returning.
void draw_demonstration_scene(LowLevelRenderer& renderer);

// The whole picture of one tick, rebuilt from a cleared buffer: scene, heading and command
// line, and then, in inverted mode, every bit flipped, so that the heading reads black on
// white. Leaves the renderer's font set to font_5x5.
void draw_tick_picture(LowLevelRenderer& renderer, bool inverted_mode, const char* command_line);

#endif  // HOST_SCENE_H
