// hello.cpp: a screen of your own, for display-emulator --app
#include <emulator/emulator.h>
#include <renderer/fonts.h>

struct Hello : emulator::App {
    emulator::DisplaySize display_size() const override { return {250, 122}; }
    void draw(LowLevelRenderer& r, const emulator::Frame& frame) override {
        r.clear_buffer();
        r.set_font(&font_BMplain);
        r.draw_string_scaled(10, 10, "HELLO", 4, 0);
        r.draw_string(10, 100, frame.command_line, 0);  // the line being typed
    }
};
extern "C" emulator::App* emulator_create_app() {
    return new Hello;
}
extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
