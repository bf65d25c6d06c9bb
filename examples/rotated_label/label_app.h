// The label as an app of the emulator. A changed price or stock asks for a partial refresh of
// the part that shows them, as the label's firmware would; the first picture is a full one.
#ifndef ROTATED_LABEL_APP_H
#define ROTATED_LABEL_APP_H

#include <emulator/emulator.h>

#include "label_screen.h"

class LabelApp : public emulator::App {
  public:
    Panel panel() const override { return LabelScreen::panel; }
    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override {
        screen_.draw(renderer);
        if (changed_) {
            frame.request_partial_refresh(LabelScreen::changing_x, LabelScreen::changing_y,
                                          LabelScreen::changing_width,
                                          LabelScreen::changing_height);
            changed_ = false;
        }
    }
    void command(const char* line) override { changed_ = screen_.command(line) || changed_; }
    const char* window_title() const override { return "Rotated label"; }

  private:
    LabelScreen screen_;
    bool changed_ = false;
};

#endif  // ROTATED_LABEL_APP_H
