// A screen of one's own in the emulator: a frame, the refresh count and the typed line.
#include <emulator/emulator.h>
#include <renderer/fonts.h>

#include <cstdio>

class CounterScreen : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        renderer.clear_buffer();
        renderer.draw_rounded_rectangle(2, 2, 246, 118, 8, true);
        char count[32];
        std::snprintf(count, sizeof count, "refresh %d", static_cast<int>(frame.tick));
        renderer.set_font(&font_5x5);
        renderer.draw_string_scaled(12, 20, count, 2, 1);
        renderer.draw_string_scaled(12, 90, frame.command_line, 1, 1);
    }
    emulator::DisplaySize display_size() const override { return {250, 122}; }
};

int main(int argc, char** argv) {
    CounterScreen screen;
    return emulator::run(screen, argc, argv);
}
