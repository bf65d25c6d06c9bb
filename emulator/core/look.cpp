#include "emulator/core/look.h"

#include <iterator>

namespace emulator {

namespace {

// A reflective panel: lit bits are ink, clear bits the paper, so a picture drawn white on
// black in the classic look reads as dark ink on light, slightly warm paper.
constexpr Look epaper_look{"epaper",        "dark ink (lit) on warm paper",
                           {38, 38, 44},    {232, 228, 216},
                           {218, 213, 200}, {180, 176, 166}};
constexpr Look blue_oled_look{"oled-blue",    "sky-blue light (lit) on black",
                              {64, 176, 255}, {6, 8, 12},
                              {0, 0, 0},      {18, 20, 24}};
constexpr Look white_oled_look{"oled-white",    "cool white light (lit) on black",
                               {236, 242, 255}, {6, 6, 6},
                               {0, 0, 0},       {18, 18, 18}};
// A reflective STN panel: lit segments are dark on the yellow-green glass.
constexpr Look green_lcd_look{"lcd-green",     "dark segments (lit) on yellow-green glass",
                              {34, 46, 26},    {160, 186, 112},
                              {146, 172, 100}, {112, 132, 82}};

constexpr const Look* looks[] = {&classic_look, &epaper_look, &blue_oled_look, &white_oled_look,
                                 &green_lcd_look};

}  // namespace

const Look* const* all_looks(std::size_t& count) {
    count = std::size(looks);
    return looks;
}

const Look* find_look(const std::string& name) {
    for (const Look* look : looks) {
        if (name == look->name) {
            return look;
        }
    }
    return nullptr;
}

std::string look_names() {
    std::string names;
    for (const Look* look : looks) {
        names += (names.empty() ? "" : "|") + std::string(look->name);
    }
    return names;
}

Rgb level_colour(const Look& look, std::uint8_t level) {
    const auto mix = [level](std::uint8_t dark, std::uint8_t lit) {
        return static_cast<std::uint8_t>((dark * (255 - level) + lit * level + 127) / 255);
    };
    return Rgb{mix(look.dark.red, look.lit.red), mix(look.dark.green, look.lit.green),
               mix(look.dark.blue, look.lit.blue)};
}

}  // namespace emulator
