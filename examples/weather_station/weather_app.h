// The weather screen as an app of the emulator: each refresh draws the screen with the line
// being typed, and Enter hands the line to the screen as a command.
#ifndef WEATHER_APP_H
#define WEATHER_APP_H

#include <emulator/emulator.h>

#include "weather_screen.h"

class WeatherApp : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        screen_.draw(renderer, frame.command_line);
    }
    void command(const char* line) override { screen_.command(line); }
    emulator::DisplaySize display_size() const override {
        return {WeatherScreen::width, WeatherScreen::height};
    }
    const char* window_title() const override { return "Weather station"; }

  private:
    WeatherScreen screen_;
};

#endif  // WEATHER_APP_H
