// An app for display-emulator --app, in the version the build names: the first lights the left
// half of the display, the second the right half; the third exports no entry points, and the
// fourth wants a display of another size. Each draw prints the version, the tick and the
// command line it was given, so that a test sees what carries on across a reload.
#include <cstdio>

#include "emulator/emulator.h"

namespace {

class HalfLit : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        std::printf("version %d: tick %d, line \"%s\"\n", version, static_cast<int>(frame.tick),
                    frame.command_line);
        std::fflush(stdout);
        renderer.clear_buffer();
#if defined(RELOAD_APP_SECOND)
        renderer.draw_filled_rectangle(200, 0, 200, 300, true);
#else
        renderer.draw_filled_rectangle(0, 0, 200, 300, true);
#endif
    }

#if defined(RELOAD_APP_OTHER_SIZE)
    emulator::DisplaySize display_size() const override {
        return {200, 100};
    }
#endif

  private:
#if defined(RELOAD_APP_SECOND)
    static constexpr int version = 2;
#elif defined(RELOAD_APP_OTHER_SIZE)
    static constexpr int version = 4;
#else
    static constexpr int version = 1;
#endif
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
