// The status screen as an app of the emulator: the panel it describes is the OLED's own, and
// each refresh draws into the bytes the controller would get.
#ifndef OLED_STATUS_APP_H
#define OLED_STATUS_APP_H

#include <emulator/emulator.h>

#include "status_screen.h"

class StatusApp : public emulator::App {
  public:
    Panel panel() const override { return StatusScreen::panel; }
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        screen_.draw(renderer, frame.native_buffer, frame.elapsed_ms / 1000);
    }
    void command(const char* line) override { screen_.command(line); }
    std::int32_t refresh_period_ms() const override { return 1000; }
    const char* window_title() const override { return "OLED status"; }

  private:
    StatusScreen screen_;
};

#endif  // OLED_STATUS_APP_H
