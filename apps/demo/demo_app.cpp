/*
 * Turns the frame's tick and command line into one complete picture.
 */
#include "apps/demo/demo_app.h"

#include "apps/demo/scene.h"

void DemoApp::draw(LowLevelRenderer& renderer, const emulator::Frame& frame) {
    draw_tick_picture(renderer, inverted_mode_on_tick(frame.tick), frame.command_line);
}
