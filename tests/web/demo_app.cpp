// The demonstration scene as an app, for the browser build: each refresh counts a tick and
// draws that tick's picture, inverted every eighth tick, with the typed line.
#include "emulator/emulator.h"
#include "host/refresh_tick.h"
#include "host/scene.h"

namespace {

class Demonstration : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        counter_.count();
        draw_tick_picture(renderer, counter_.inverted_mode(), frame.command_line);
    }

  private:
    TickCounter counter_;
};

}  // namespace

int main(int argc, char** argv) {
    Demonstration app;
    return emulator::run(app, argc, argv);
}
