// What one refresh tick draws, without a window.
#ifndef HOST_SCENE_H
#define HOST_SCENE_H

#include "renderer/low_level_renderer.h"

// The demonstration shapes, drawn with every pixel lit.
void draw_demonstration_scene(LowLevelRenderer& renderer);

#endif  // HOST_SCENE_H
