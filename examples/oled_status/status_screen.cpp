#include "status_screen.h"

#include <renderer/fonts.h>

namespace {

// Writes value (0 or more) with at least `width` digits at out; returns the end. No C library
// formatting, so that the device image carries none of it.
char* put_number(char* out, long value, int width = 1) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 12);
    while (count < width) {
        digits[count++] = '0';
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    *out = '\0';
    return out;
}

char* put_text(char* out, const char* text) {
    while (*text != '\0') {
        *out++ = *text++;
    }
    *out = '\0';
    return out;
}

// A whole number from low to high after the word and one space, with nothing else on the line.
bool read_setting(const char* line, const char* word, int low, int high, int& value) {
    while (*word != '\0') {
        if (*line++ != *word++) {
            return false;
        }
    }
    if (*line++ != ' ' || *line == '\0') {
        return false;
    }
    long number = 0;
    for (; *line != '\0'; ++line) {
        if (*line < '0' || *line > '9' || number > high) {
            return false;
        }
        number = number * 10 + (*line - '0');
    }
    if (number < low || number > high) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

constexpr int meter_page = 7;  // rows 56 to 63
constexpr int meter_left = 30;
constexpr int meter_width = 96;

}  // namespace

bool StatusScreen::command(const char* line) {
    return read_setting(line, "battery", 0, 100, battery_) ||
           read_setting(line, "signal", 0, 4, signal_) || read_setting(line, "load", 0, 100, load_);
}

void StatusScreen::draw(LowLevelRenderer& renderer, std::uint8_t* pages,
                        std::int64_t uptime_seconds) const {
    renderer.clear_buffer();
    renderer.set_font(&font_5x5);

    // The top bar: signal bars (filled up to the signal, outlines above it), the node's name,
    // the battery's charge, a rule below.
    for (int bar = 0; bar < 4; ++bar) {
        const int height = 2 + bar * 2;
        if (bar < signal_) {
            renderer.draw_filled_rectangle(2 + bar * 4, 9 - height, 3, height, true);
        } else {
            renderer.draw_rectangle(2 + bar * 4, 9 - height, 3, height, true);
        }
    }
    renderer.draw_string(24, 3, "NODE 7", 1);
    char text[24];
    put_text(put_number(text, battery_), "%");
    renderer.draw_string(82, 3, text, 1);
    renderer.draw_rectangle(104, 2, 20, 7, true);
    renderer.draw_filled_rectangle(124, 4, 2, 3, true);
    renderer.draw_filled_rectangle(106, 4, battery_ * 16 / 100, 3, true);
    renderer.draw_line(0, 11, 127, 11, true);

    // The uptime, large.
    const long hours = static_cast<long>(uptime_seconds / 3600);
    const int minutes = static_cast<int>(uptime_seconds / 60 % 60);
    const int seconds = static_cast<int>(uptime_seconds % 60);
    char* end = put_text(put_number(text, hours % 100, 2), ":");
    end = put_text(put_number(end, minutes, 2), ":");
    put_number(end, seconds, 2);
    renderer.draw_string_scaled(16, 18, text, 2, 0);
    renderer.draw_string(8, 36, "UPTIME", 1);
    renderer.draw_line(0, 45, 127, 45, true);
    put_text(put_number(put_text(text, "LOAD "), load_), "%");
    renderer.draw_string(2, 48, text, 1);

    // The meter on the bottom page, one byte per column: an outline, filled up to the load.
    std::uint8_t* page = pages + meter_page * panel.width;
    const int filled = load_ * (meter_width - 2) / 100;
    for (int x = 0; x < meter_width; ++x) {
        std::uint8_t column = 0x42;  // rows 57 and 62: the meter's top and bottom edges
        if (x == 0 || x == meter_width - 1) {
            column = 0x7e;  // its ends
        } else if (x - 1 < filled) {
            column = 0x7e;
        }
        page[meter_left + x] = column;
    }
    for (int x = 0; x < 24; ++x) {
        page[2 + x] = (x % 4 == 3) ? 0x00 : 0x18;  // a dashed rule left of it
    }
}
