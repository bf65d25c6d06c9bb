#include "shelf_label_screen.h"

#include <renderer/font.h>

#include <cstring>

// Fonts that come with the renderer, imported during its build (screen_sources.cmake names
// them): proportional text, bold headings and large figures.
extern const Font font_sans_14;
extern const Font font_bold_24;
extern const Font font_sans_bold_56;

namespace {

constexpr const char* description =
    "Knusprige Haferflocken mit Äpfeln und gerösteten Nüssen, 500 g";

const char* skip_spaces(const char* text) {
    while (*text == ' ') {
        ++text;
    }
    return text;
}

bool equals(const char* begin, const char* end, const char* word) {
    const std::size_t length = static_cast<std::size_t>(end - begin);
    return std::strlen(word) == length && std::memcmp(begin, word, length) == 0;
}

// Euros of one or two digits, then a comma or a point and two digits of cents.
bool parse_price(const char* begin, const char* end, int& cents) {
    const char* separator = begin;
    while (separator != end && *separator != ',' && *separator != '.') {
        ++separator;
    }
    if (separator == begin || separator - begin > 2 || end - separator != 3) {
        return false;
    }
    int value = 0;
    for (const char* c = begin; c != end; ++c) {
        if (c == separator) {
            continue;
        }
        if (*c < '0' || *c > '9') {
            return false;
        }
        value = value * 10 + (*c - '0');
    }
    if (value == 0) {
        return false;
    }
    cents = value;
    return true;
}

// "3,99" into a buffer of at least 8 bytes.
void format_price(int cents, char* text) {
    char digits[8];
    int count = 0;
    for (int rest = cents; count < 3 || rest != 0; rest /= 10) {
        digits[count++] = static_cast<char>('0' + rest % 10);
    }
    int length = 0;
    while (count > 2) {
        text[length++] = digits[--count];
    }
    text[length++] = ',';
    text[length++] = digits[1];
    text[length++] = digits[0];
    text[length] = '\0';
}

}  // namespace

bool ShelfLabelScreen::command(const char* line) {
    const char* word = skip_spaces(line == nullptr ? "" : line);
    const char* word_end = word;
    while (*word_end != '\0' && *word_end != ' ') {
        ++word_end;
    }
    const char* argument = skip_spaces(word_end);
    const char* argument_end = argument + std::strlen(argument);
    while (argument_end != argument && argument_end[-1] == ' ') {
        --argument_end;
    }

    if (equals(word, word_end, "price")) {
        return parse_price(argument, argument_end, price_cents_);
    }
    if (equals(word, word_end, "name")) {
        const long length = argument_end - argument;
        if (length < 1 || length > max_name_bytes) {
            return false;
        }
        std::memcpy(name_, argument, static_cast<std::size_t>(length));
        name_[length] = '\0';
        return true;
    }
    if (equals(word, word_end, "sale")) {
        if (equals(argument, argument_end, "on")) {
            if (!on_sale_) {
                former_price_cents_ = price_cents_;
            }
            on_sale_ = true;
            return true;
        }
        if (equals(argument, argument_end, "off")) {
            on_sale_ = false;
            return true;
        }
    }
    return false;
}

void ShelfLabelScreen::draw(LowLevelRenderer& renderer) const {
    renderer.reset_clip_rect();
    renderer.clear_buffer();

    // The name across the top, cut at the label's edge, above a rule.
    renderer.draw_text(6, 22, name_, font_bold_24);
    renderer.draw_line(0, 30, width - 1, 30, true);

    // The price in large figures against the right edge, the euro sign beside them.
    char price[16];
    format_price(price_cents_, price);
    constexpr int right = width - 6;
    constexpr int price_baseline = 117;
    const int euro_x = right - text_width(font_bold_24, "\u20ac");
    const int price_x = euro_x - 4 - text_width(font_sans_bold_56, price);
    renderer.draw_text(euro_x, price_baseline, "\u20ac", font_bold_24);
    renderer.draw_text(price_x, price_baseline, price, font_sans_bold_56);

    // The description in a box on the left: its first lines above the figures as wide as
    // the column, the rest in a box as wide as the price leaves room for. What does not fit is
    // left out.
    constexpr int box_x = 6;
    constexpr int box_top = 36;
    constexpr int column_width = 128;
    constexpr int figures_top = price_baseline - 42;
    const int line_height = font_sans_14.line_height;
    const int wide_lines = (figures_top - box_top) / line_height;
    const TextBoxFit above = renderer.draw_text_box(
        box_x, box_top, column_width, wide_lines * line_height, description, font_sans_14);
    if (!above.complete) {
        const char* rest = description + above.bytes;
        while (*rest == ' ') {
            ++rest;
        }
        constexpr int gap = 8;
        const int narrow =
            price_x - gap - box_x < column_width ? price_x - gap - box_x : column_width;
        const int rest_top = box_top + above.lines * line_height;
        renderer.draw_text_box(box_x, rest_top, narrow, height - rest_top, rest, font_sans_14);
    }

    // On offer: a dark SALE on a lit badge above the price, and the former price struck
    // through beside it.
    if (on_sale_) {
        constexpr int badge_x = 146;
        constexpr int badge_y = 38;
        constexpr int badge_width = 60;
        constexpr int badge_height = 24;
        renderer.draw_filled_rectangle(badge_x, badge_y, badge_width, badge_height, true);
        renderer.draw_text(badge_x + (badge_width - text_width(font_bold_24, "SALE")) / 2,
                           badge_y + 19, "SALE", font_bold_24, false);
        char former[16];
        format_price(former_price_cents_, former);
        std::strcat(former, " \u20ac");
        const int former_x = right - text_width(font_sans_14, former);
        renderer.draw_text(former_x, badge_y + 17, former, font_sans_14);
        renderer.draw_line(former_x - 1, badge_y + 12, right, badge_y + 12, true);
    }
}
