// An app that prints what reaches it (pointer events, keys, commands) so that the browser test
// can read them from the console, on a display and period other than the defaults. Each refresh
// draws a cross at the last pointer position.
#include <cstdio>

#include "emulator/emulator.h"

namespace {

const char* key_name(emulator::Key key) {
    switch (key) {
        case emulator::Key::enter:
            return "enter";
        case emulator::Key::left:
            return "left";
        case emulator::Key::space:
            return "space";
        case emulator::Key::f2:
            return "f2";
        case emulator::Key::f12:
            return "f12";
        case emulator::Key::unknown:
            return "unknown";
        default:
            break;
    }
    static char letter[2] = {};
    const auto code = static_cast<int>(key);
    letter[0] = (code >= '0' && code <= 'Z') ? static_cast<char>(code) : '?';
    return letter;
}

class InputProbe : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        renderer.clear_buffer();
        renderer.draw_line(x_ - 5, y_, x_ + 5, y_, true);
        renderer.draw_line(x_, y_ - 5, x_, y_ + 5, true);
        if (frame.tick == 10) {
            std::printf("tick 10 elapsed %lld\n", static_cast<long long>(frame.elapsed_ms));
        }
    }
    void command(const char* line) override { std::printf("command \"%s\"\n", line); }
    void pointer(int x, int y, bool pressed) override {
        x_ = x;
        y_ = y;
        std::printf("pointer %d %d %s\n", x, y, pressed ? "pressed" : "released");
    }
    void key(emulator::Key key, bool pressed) override {
        std::printf("key %s %s\n", key_name(key), pressed ? "pressed" : "released");
    }
    emulator::DisplaySize display_size() const override { return {250, 122}; }
    std::int32_t refresh_period_ms() const override { return 100; }

  private:
    int x_ = 125;
    int y_ = 61;
};

}  // namespace

int main(int argc, char** argv) {
    InputProbe app;
    return emulator::run(app, argc, argv);
}
