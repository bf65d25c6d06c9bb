/*
 * Draws either the list of items or one opened page from a few shared fields, which the input
 * handlers change without drawing anything themselves, so input shows at the next draw. Pointer
 * and key events move the selection and open a page. While a page is open the selection stays put,
 * since it also picks which page is drawn, and only the escape key leads back to the list.
 */
#include "tests/apps/menu/menu_app.h"

#include <cstring>

#include "renderer/fonts.h"

namespace {

const char* const item_names[MenuApp::item_count] = {"Contrast", "Sleep", "Language", "About"};

int item_at(int x, int y) {
    if (x < MenuApp::item_left || x >= MenuApp::item_left + MenuApp::item_width) {
        return -1;
    }
    for (int i = 0; i < MenuApp::item_count; ++i) {
        // Rows are 18 pixels high but 22 apart: item 0 takes y 30 to 47, and y 48 to 51 falls
        // between rows and yields -1.
        if (y >= MenuApp::item_top(i) && y < MenuApp::item_top(i) + MenuApp::item_height) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void MenuApp::draw(LowLevelRenderer& renderer, const emulator::Frame&) {
    renderer.clear_buffer();
    renderer.set_font(&font_BMplain);
    renderer.draw_string_scaled(4, 4, heading_.c_str(), 2, 0);
    renderer.draw_line(0, 22, width - 1, 22, true);
    if (!page_open_) {
        for (int i = 0; i < item_count; ++i) {
            const int top = item_top(i);
            renderer.draw_string(item_left + 8, top + 5, item_names[i], 0);
            if (i == selected_) {
                renderer.draw_rectangle(item_left, top, item_width, item_height, true);
                renderer.draw_filled_rectangle(item_left - 12, top + 5, 6, 8, true);
            }
        }
        return;
    }
    renderer.draw_string_scaled(item_left, 30, item_names[selected_], 2, 0);
    if (selected_ == 0) {
        renderer.draw_rectangle(bar_left, bar_top, bar_width, bar_height, true);
        // Multiplying first keeps the integer division from dropping the fraction: 50 percent
        // gives 50 * 256 / 100 = 128 pixels.
        renderer.draw_filled_rectangle(bar_left, bar_top, contrast_ * bar_width / 100, bar_height,
                                       true);
        const std::string value = std::to_string(contrast_) + " %";
        renderer.draw_string(bar_left, bar_top + bar_height + 8, value.c_str(), 0);
    }
}

void MenuApp::command(const char* line) {
    if (std::strncmp(line, "title ", 6) == 0) {
        heading_ = line + 6;
    }
}

void MenuApp::pointer(int x, int y, bool pressed) {
    if (page_open_) {
        if (selected_ == 0 && pressed && y >= bar_top && y < bar_top + bar_height &&
            x >= bar_left && x < bar_left + bar_width) {
            // Dividing by one less than the width lets the last column reach the full value: x =
            // 275 gives 255 * 100 / 255 = 100, and x = 20 gives 0.
            contrast_ = (x - bar_left) * 100 / (bar_width - 1);
        }
        return;
    }
    const int item = item_at(x, y);
    if (pressed) {
        pressed_item_ = item;
        if (item >= 0) {
            selected_ = item;
        }
        return;
    }
    // A release opens the page only on the item where the press began; sliding off to another row
    // leaves the list showing.
    if (item >= 0 && item == pressed_item_) {
        page_open_ = true;
    }
    pressed_item_ = -1;
}

void MenuApp::key(emulator::Key key, bool pressed) {
    if (!pressed) {
        return;
    }
    switch (key) {
        case emulator::Key::up:
            selected_ = selected_ > 0 && !page_open_ ? selected_ - 1 : selected_;
            break;
        case emulator::Key::down:
            selected_ = selected_ + 1 < item_count && !page_open_ ? selected_ + 1 : selected_;
            break;
        case emulator::Key::enter:
            page_open_ = true;
            break;
        case emulator::Key::escape:
            page_open_ = false;
            break;
        default:
            break;
    }
}
