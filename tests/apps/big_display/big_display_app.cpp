// An app for display-emulator --app with the largest display an app may ask for, 4096 x 4096,
// for the limits of what the emulator can record of it.
#include "emulator/emulator.h"

namespace {

class BigDisplay : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame&) override {
        renderer.draw_rectangle(0, 0, 4096, 4096, true);
    }
    emulator::DisplaySize display_size() const override { return {4096, 4096}; }
};

}  // namespace

extern "C" emulator::App* emulator_create_app() {
    return new BigDisplay;
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
