// The shelf label as an app of the emulator: each refresh draws the label, and Enter hands the
// typed line to it as a command (as the shop's system would send one to the label).
#ifndef SHELF_LABEL_APP_H
#define SHELF_LABEL_APP_H

#include <emulator/emulator.h>

#include "shelf_label_screen.h"

class ShelfLabelApp : public emulator::App {
  public:
    void draw(LowLevelRenderer& renderer, const emulator::Frame&) override {
        screen_.draw(renderer);
    }
    void command(const char* line) override { screen_.command(line); }
    emulator::DisplaySize display_size() const override {
        return {ShelfLabelScreen::width, ShelfLabelScreen::height};
    }
    const char* window_title() const override { return "Shelf label"; }

  private:
    ShelfLabelScreen screen_;
};

#endif  // SHELF_LABEL_APP_H
