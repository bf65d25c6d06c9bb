// An app that asks for e-paper refreshes both ways, by the tick: 1, 4, ... through the frame
// (full), 2, 5, ... through the deprecated free function (partial), 3, 6, ... not at all. Built
// as a library for --app, where the deprecated function must reach the loading program without
// the program exporting anything, and into the tests' own executable.
#include "tests/apps/refresh_request/refresh_request_app.h"

namespace {

class RefreshRequester : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        renderer.clear_buffer();
        if (frame.tick % 3 == 1) {
            frame.request_refresh(emulator::Refresh::full);
        } else if (frame.tick % 3 == 2) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            emulator::request_refresh(emulator::Refresh::partial);
#pragma GCC diagnostic pop
        }
    }
};

}  // namespace

std::unique_ptr<emulator::App> make_refresh_requester() {
    return std::make_unique<RefreshRequester>();
}

#if defined(REFRESH_REQUEST_APP_LIBRARY)
extern "C" emulator::App* emulator_create_app() {
    return make_refresh_requester().release();
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
#endif
