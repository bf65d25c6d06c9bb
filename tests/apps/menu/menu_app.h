// A small settings menu for the tests of scripted input: Up and Down move the selection, Enter
// opens the selected page and Escape goes back; a click on an item opens it; on the contrast
// page a drag along the bar sets the value; the command "title TEXT" changes the heading.
#ifndef TESTS_APPS_MENU_MENU_APP_H
#define TESTS_APPS_MENU_MENU_APP_H

#include <string>

#include "emulator/emulator.h"

class MenuApp : public emulator::App {
  public:
    static constexpr int width = 296;
    static constexpr int height = 128;
    static constexpr int item_count = 4;

    void draw(LowLevelRenderer& renderer, const emulator::Frame& frame) override;
    void command(const char* line) override;
    void pointer(int x, int y, bool pressed) override;
    void key(emulator::Key key, bool pressed) override;
    emulator::DisplaySize display_size() const override { return {width, height}; }
    std::int32_t refresh_period_ms() const override { return 100; }
    const char* window_title() const override { return "Menu"; }

    // Where things are, for the tests that click and drag.
    static int item_top(int index) { return 30 + index * 22; }
    static constexpr int item_left = 20;
    static constexpr int item_width = 256;
    static constexpr int item_height = 18;
    static constexpr int bar_left = 20;
    static constexpr int bar_width = 256;
    static constexpr int bar_top = 60;
    static constexpr int bar_height = 16;

    int selected() const { return selected_; }
    bool page_open() const { return page_open_; }
    int contrast() const { return contrast_; }

  private:
    std::string heading_ = "Settings";
    int selected_ = 0;
    bool page_open_ = false;
    int contrast_ = 50;  // percent
    int pressed_item_ = -1;
};

#endif  // TESTS_APPS_MENU_MENU_APP_H
