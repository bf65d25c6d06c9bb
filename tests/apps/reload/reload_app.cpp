// An app for display-emulator --app, in the version the build names: the first lights the left
// half of the display, the second the right half; the third exports no entry points.
#include "emulator/emulator.h"

namespace {

class HalfLit : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame&) override {
        renderer.clear_buffer();
#if defined(RELOAD_APP_SECOND)
        renderer.draw_filled_rectangle(200, 0, 200, 300, true);
#else
        renderer.draw_filled_rectangle(0, 0, 200, 300, true);
#endif
    }
};

}  // namespace

#if !defined(RELOAD_APP_WITHOUT_ENTRY_POINTS)
extern "C" emulator::App* emulator_create_app() {
    return new HalfLit;
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
#else
// Something to load, so that only the missing entry points make it fail.
extern "C" int reload_app_version() {
    return 3;
}
#endif
