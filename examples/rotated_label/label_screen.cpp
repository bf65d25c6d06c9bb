#include "label_screen.h"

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

// Bars of a made-up article code: a fixed pattern of widths, enough to tell left from right
// and top from bottom when the panel is turned wrong.
void draw_bars(LowLevelRenderer& renderer, int x, int y, int height) {
    static const std::uint8_t widths[] = {1, 1, 2, 1, 3, 1, 1, 2, 2, 1, 1, 3, 1, 2, 1, 1,
                                          2, 3, 1, 1, 1, 2, 1, 3, 2, 1, 1, 1, 2, 1, 1, 2};
    bool lit = true;
    for (const std::uint8_t bar : widths) {
        if (lit) {
            renderer.draw_filled_rectangle(x, y, bar * 2, height, true);
        }
        x += bar * 2;
        lit = !lit;
    }
}

}  // namespace

bool LabelScreen::command(const char* line) {
    return read_setting(line, "price", 0, 99999, price_cents_) ||
           read_setting(line, "stock", 0, 999, stock_);
}

void LabelScreen::draw(LowLevelRenderer& renderer) const {
    renderer.clear_buffer();
    renderer.set_font(&font_BMplain);

    // A banner along the top, the article's name dark on lit: the name drawn lit, the whole
    // buffer inverted, and everything around the banner cleared again.
    renderer.draw_string_scaled(14, 10, "OAT MILK 1L", 3, 0);
    renderer.invert_buffer();
    renderer.draw_filled_rectangle(0, 0, width, 6, false);
    renderer.draw_filled_rectangle(0, 32, width, height - 32, false);
    renderer.draw_filled_rectangle(0, 0, 6, height, false);
    renderer.draw_filled_rectangle(width - 6, 0, 6, height, false);
    renderer.draw_rounded_rectangle(0, 0, width, height, 6, true);

    // The price, large, and the stock beside it: the part a partial refresh redraws.
    char text[24];
    put_number(put_text(put_number(text, price_cents_ / 100), "."), price_cents_ % 100, 2);
    renderer.draw_string_scaled(14, 46, text, 6, 0);
    put_number(put_text(text, "STOCK "), stock_);
    renderer.set_font(&font_5x5);
    renderer.draw_string_scaled(200, 50, "EUR", 3, 1);
    renderer.draw_string_scaled(200, 80, text, 1, 1);

    // The article code at the bottom, and an arrow pointing at the shelf below.
    draw_bars(renderer, 14, 104, 16);
    renderer.draw_string(120, 110, "4 006381 333931", 1);
    renderer.draw_filled_triangle(262, 104, 282, 104, 272, 120, true);
}
