// The colours a panel shows: its lit and dark pixels, the thin gaps between them when the pixel
// grid is drawn, and the margin around the picture when the window is larger than it.
#ifndef EMULATOR_LOOK_H
#define EMULATOR_LOOK_H

#include <cstdint>
#include <string>

namespace emulator {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline bool operator==(Rgb a, Rgb b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

struct Look {
    const char* name;
    const char* description;  // for --help
    Rgb lit;                  // a set bit
    Rgb dark;                 // a clear bit
    Rgb grid;                 // the gap between display pixels (--pixel-grid)
    Rgb margin;               // around the picture
};

// Today's white on black, the look of saved pictures unless --save-look asks otherwise.
inline constexpr Look classic_look{"classic", "white on black", {255, 255, 255},
                                   {0, 0, 0}, {0, 0, 0},        {40, 40, 40}};

// Every look by name, classic first.
const Look* const* all_looks(std::size_t& count);
// The look called name, or nullptr.
const Look* find_look(const std::string& name);
// "classic|epaper|...", for messages and --help.
std::string look_names();

// The colour between dark (level 0) and lit (level 255): an e-paper pixel on its way, or a
// ghost of the previous picture.
Rgb level_colour(const Look& look, std::uint8_t level);

}  // namespace emulator

#endif  // EMULATOR_LOOK_H
