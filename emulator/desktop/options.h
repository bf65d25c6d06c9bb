// The command line that every app gets from emulator::run, parsed without touching any file:
// what the named files hold is checked afterwards, before anything runs.
#ifndef EMULATOR_OPTIONS_H
#define EMULATOR_OPTIONS_H

#include <cstdint>
#include <string>

namespace emulator {

struct Options {
    bool help = false;
    bool headless = false;
    std::int32_t ticks = 0;  // 0: until the window is closed
    std::string input;       // bytes as if typed; "-" standard input; empty: the terminal
    std::string save;        // the last picture, .png or .pbm
    std::string save_every;  // a folder: every refresh, numbered
    std::string check;       // the golden picture, .png or .pbm
    std::string diff;        // the difference picture, .png; empty: beside the golden
    int scale = 1;
    std::string look = "classic";  // a name of all_looks()
    bool pixel_grid = false;
    bool save_look = false;  // PNG pictures at the window's scale and look
    bool epaper_refresh = false;
    std::int32_t flash_ms = 400;
    std::int32_t full_every = 10;
    std::int32_t full_share_pct = 50;
    std::string record;  // an animated GIF of every refresh
    std::string app;     // a shared library to load the app from (display-emulator only)
};

constexpr int largest_scale = 16;

// Fills options from argv[1..]; returns an empty string when they are sound, else one line
// (without the program name) saying what is wrong. --app is an option only when
// accepts_app_option is set.
std::string parse_options(int argc, char** argv, bool accepts_app_option, Options& options);

// --help: a usage line and one line per option.
std::string usage_text(const std::string& program, bool accepts_app_option);

}  // namespace emulator

#endif  // EMULATOR_OPTIONS_H
