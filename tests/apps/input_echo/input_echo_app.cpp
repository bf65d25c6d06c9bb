// input-echo-app: prints every call the emulator makes into it besides draw, one line each, so
// that a test can see what reaches an app from the window and the terminal.
#include <cstdio>

#include "emulator/emulator.h"

namespace {

class InputEcho : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        renderer.clear_buffer();
        renderer.draw_rectangle(0, 0, 200, 100, true);
        std::printf("draw %d\n", static_cast<int>(frame.tick));
        std::fflush(stdout);
    }
    void command(const char* line) override {
        std::printf("command \"%s\"\n", line);
        std::fflush(stdout);
    }
    void pointer(int x, int y, bool pressed) override {
        std::printf("pointer %d %d %s\n", x, y, pressed ? "pressed" : "released");
        std::fflush(stdout);
    }
    void key(emulator::Key key, bool pressed) override {
        std::printf("key %d %s\n", static_cast<int>(key), pressed ? "pressed" : "released");
        std::fflush(stdout);
    }
    emulator::DisplaySize display_size() const override { return {200, 100}; }
    std::int32_t refresh_period_ms() const override { return 100; }
};

}  // namespace

int main(int argc, char** argv) {
    InputEcho app;
    return emulator::run(app, argc, argv);
}
