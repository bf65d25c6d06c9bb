// An app that fails at its third refresh, in the way the build names (throw, crash or loop):
// as a shared library for --app, and as a program of its own whose way is given by the
// environment (FAILING_APP=throw|crash|loop). Until then refresh N lights a bar N * 20 pixels
// wide, so the last good picture, that of refresh 2, is a 40-pixel bar. It also hands its count
// of commands across a reload and shows it as a bar along the bottom row.
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "emulator/emulator.h"

namespace {

enum class Way { none, throws, crashes, loops };

constexpr int failing_tick = 3;

class FailingApp : public emulator::App {
  public:
    explicit FailingApp(Way way) : way_(way) {}

    emulator::DisplaySize display_size() const override { return {200, 100}; }
    std::int32_t refresh_period_ms() const override { return 100; }

    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        if (frame.tick >= failing_tick) {
            fail();
        }
        renderer.clear_buffer();
        renderer.draw_filled_rectangle(0, 0, 20 * frame.tick, 90, true);
        renderer.draw_filled_rectangle(0, 95, 10 * commands_, 5, true);
    }
    void command(const char*) override { ++commands_; }

    std::vector<std::uint8_t> save_state() override {
        return {static_cast<std::uint8_t>(commands_)};
    }
    void restore_state(const std::uint8_t* bytes, std::size_t size) override {
        commands_ = size == 1 ? bytes[0] : -1;
    }

  private:
    void fail() {
        switch (way_) {
            case Way::throws:
                throw std::runtime_error("out of stock");
            case Way::crashes: {
                // Through a volatile pointer: the compiler cannot see the null and turn the
                // write into a trap of another signal.
                volatile int* volatile nowhere = nullptr;
                *nowhere = 1;
                break;
            }
            case Way::loops:
                for (volatile int spin = 0;; spin = spin + 1) {
                }
            case Way::none:
                break;
        }
    }

    Way way_;
    int commands_ = 0;
};

[[maybe_unused]] Way way_named(const char* name) {
    const std::string text = name != nullptr ? name : "";
    return text == "throw"   ? Way::throws
           : text == "crash" ? Way::crashes
           : text == "loop"  ? Way::loops
                             : Way::none;
}

}  // namespace

#if defined(FAILING_APP_PROGRAM)
int main(int argc, char** argv) {
    FailingApp app(way_named(std::getenv("FAILING_APP")));
    return emulator::run(app, argc, argv);
}
#else
extern "C" emulator::App* emulator_create_app() {
#if defined(FAILING_APP_THROWS)
    return new FailingApp(Way::throws);
#elif defined(FAILING_APP_CRASHES)
    return new FailingApp(Way::crashes);
#elif defined(FAILING_APP_LOOPS)
    return new FailingApp(Way::loops);
#else
    return new FailingApp(Way::none);
#endif
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
#endif
