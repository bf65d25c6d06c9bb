// The demonstration as an ordinary app: the scene, its heading, the command line at row 270,
// and every eighth refresh (about every 4 s) a switch between the normal and the inverted
// picture.
#ifndef APPS_DEMO_DEMO_APP_H
#define APPS_DEMO_DEMO_APP_H

#include "emulator/emulator.h"

class DemoApp : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override;
    const char* window_title() const override { return "0.5Hz Update Emulator"; }
};

#endif  // APPS_DEMO_DEMO_APP_H
