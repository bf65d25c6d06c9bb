#include "weather_screen.h"

#include <renderer/font.h>
#include <renderer/fonts.h>

#include <cstring>

// Fonts that come with the renderer, imported during its build (screen_sources.cmake names
// them): proportional text, and large figures for the reading.
extern const Font font_sans_14;
extern const Font font_sans_bold_56;

// The sky's icons, 64 x 64 pixels each, imported from icons/*.png by image-import
// (icons/*_icon.cpp).
extern const Bitmap sun_icon;
extern const Bitmap cloud_icon;
extern const Bitmap rain_icon;

namespace {

// Text put together in a fixed buffer, cut at its capacity and always NUL-terminated.
class Text {
  public:
    Text(char* buffer, int capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = '\0'; }

    Text& add(const char* begin, const char* end) {
        for (const char* c = begin; c != end && length_ + 1 < capacity_; ++c) {
            buffer_[length_++] = *c;
        }
        buffer_[length_] = '\0';
        return *this;
    }
    Text& add(const char* text) { return add(text, text + std::strlen(text)); }
    Text& add(int number) {
        char digits[12];
        int count = 0;
        // Built from the negative side, where every int has a counterpart.
        int rest = number > 0 ? -number : number;
        do {
            digits[count++] = static_cast<char>('0' - rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (number < 0) {
            add("-");
        }
        while (count > 0) {
            --count;
            add(&digits[count], &digits[count] + 1);
        }
        return *this;
    }

  private:
    char* buffer_;
    int capacity_;
    int length_ = 0;
};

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

// A whole number of at most three digits with an optional sign, and nothing else.
bool parse_number(const char* begin, const char* end, int& value) {
    const bool negative = begin != end && *begin == '-';
    if (begin != end && (*begin == '-' || *begin == '+')) {
        ++begin;
    }
    if (begin == end || end - begin > 3) {
        return false;
    }
    int magnitude = 0;
    for (const char* c = begin; c != end; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (*c - '0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

const char* sky_name(WeatherScreen::Sky sky) {
    switch (sky) {
        case WeatherScreen::Sky::sunny:
            return "sunny";
        case WeatherScreen::Sky::cloudy:
            return "cloudy";
        case WeatherScreen::Sky::rainy:
            return "rainy";
    }
    return "";
}

constexpr const char* help = "Commands: temp N, city NAME, sky sunny|cloudy|rainy";

// The icon's centre.
constexpr int icon_x = 312;
constexpr int icon_y = 118;

const Bitmap& sky_icon(WeatherScreen::Sky sky) {
    switch (sky) {
        case WeatherScreen::Sky::sunny:
            return sun_icon;
        case WeatherScreen::Sky::cloudy:
            return cloud_icon;
        case WeatherScreen::Sky::rainy:
            return rain_icon;
    }
    return sun_icon;
}

}  // namespace

bool WeatherScreen::command(const char* line) {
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

    Text status(status_, status_capacity);
    if (equals(word, word_end, "temp")) {
        int value = 0;
        if (!parse_number(argument, argument_end, value) || value < min_temperature ||
            value > max_temperature) {
            status.add("temp wants a whole number from -40 to 60");
            return false;
        }
        temperature_ = value;
        status.add("Temperature: ").add(value).add(" C");
        return true;
    }
    if (equals(word, word_end, "city")) {
        const long length = argument_end - argument;
        if (length < 1 || length > max_city_length) {
            status.add("city wants a name of 1 to 16 characters");
            return false;
        }
        Text(city_, max_city_length + 1).add(argument, argument_end);
        status.add("City: ").add(city_);
        return true;
    }
    if (equals(word, word_end, "sky")) {
        for (const Sky sky : {Sky::sunny, Sky::cloudy, Sky::rainy}) {
            if (equals(argument, argument_end, sky_name(sky))) {
                sky_ = sky;
                status.add("Sky: ").add(sky_name(sky));
                return true;
            }
        }
        status.add("sky wants sunny, cloudy or rainy");
        return false;
    }
    if (word == word_end) {
        status.add(help);
    } else {
        status.add("Unknown command: ").add(word, word_end);
    }
    return false;
}

void WeatherScreen::draw(LowLevelRenderer& renderer, const char* typing) const {
    renderer.reset_clip_rect();
    renderer.clear_buffer();
    renderer.draw_rounded_rectangle(0, 0, width, height, 10, true);

    // The city, above a rule.
    renderer.draw_text(16, 34, city_, font_sans_14);
    renderer.draw_line(8, 48, width - 9, 48, true);

    // The reading in large figures, centred on the icon's height, with its unit. The widest,
    // -40 °C, ends well left of the icon.
    char reading[16];
    Text(reading, sizeof reading).add(temperature_).add("\u00b0C");
    renderer.draw_text(16, icon_y + 21, reading, font_sans_bold_56);

    // The sky, as an icon over its name.
    const Bitmap& icon = sky_icon(sky_);
    renderer.draw_bitmap(icon_x - icon.width / 2, icon_y - icon.height / 2, icon, true);
    const char* name = sky_name(sky_);
    renderer.draw_text(icon_x - text_width(font_sans_14, name) / 2, icon_y + icon.height / 2 + 24,
                       name, font_sans_14);

    // The line being typed (its last 60 characters, then a cursor) and the status line.
    renderer.draw_line(8, 252, width - 9, 252, true);
    const char* shown = typing == nullptr ? "" : typing;
    const std::size_t length = std::strlen(shown);
    if (length > 60) {
        shown += length - 60;
    }
    renderer.set_font(&font_BMplain);
    renderer.draw_string(12, 262, ">", 0);
    renderer.draw_string(24, 262, shown, 0);
    const int cursor_x = 24 + static_cast<int>(std::strlen(shown)) * 6;
    renderer.draw_line(cursor_x, 269, cursor_x + 4, 269, true);
    renderer.draw_string(12, 280, status_, 0);
}
