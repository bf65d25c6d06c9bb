// The command line that every app gets from emulator::run, parsed without touching any file:
// what the named files hold is checked afterwards, before anything runs.
//
// Every option is one row of a table (options.cpp): its name, the name of its value, its line
// in --help, its range or choices, and where it goes in Options. The parser, --help, the tests
// and the options block of docs/emulator.md are all read from that table; a new option is a
// new row and the field it fills.
#ifndef EMULATOR_OPTIONS_H
#define EMULATOR_OPTIONS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "emulator/core/epaper_panel.h"

namespace emulator {

// The defaults of an option are the values here, which the table shows in --help and in the
// docs as they are.
struct Options {
    bool help = false;
    bool headless = false;
    std::int32_t ticks = 0;  // 0: until the window is closed
    std::string input;       // bytes as if typed; "-" standard input; empty: the terminal
    std::string save;        // the last picture, .png or .pbm
    std::string save_raw;    // the panel's native bytes after the last refresh
    std::string save_every;  // a folder: every refresh, numbered
    std::string check;       // the golden picture, .png or .pbm
    std::string diff;        // the difference picture, .png; empty: beside the golden
    std::int32_t scale = 1;
    std::string look = "classic";  // a name of all_looks()
    bool pixel_grid = false;
    bool save_look = false;           // PNG pictures at the window's scale and look
    std::string refresh = "instant";  // or "epaper"
    EpaperSettings epaper;            // --flash-ms, --partial-ms, --full-every, --full-share
    std::string record;               // an animated GIF of every refresh
    std::string app;  // a shared library to load the app from (display-emulator only)
    std::int32_t app_timeout_ms = 2000;  // how long a call into an --app app may take
    std::string script;                  // timed input, pictures and checks; the run ends with it

    bool epaper_refresh() const { return refresh == "epaper"; }
};

constexpr std::int32_t largest_scale = 16;

// One option of the table.
struct OptionRow {
    enum class Kind {
        flag,    // no value: sets a bool
        number,  // a whole number from low to high
        text,    // a file or folder name, not empty
        choice,  // one of the names choices() lists, separated by '|'
    };
    using Field =
        std::variant<bool& (*)(Options&), std::int32_t& (*)(Options&), std::string& (*)(Options&)>;

    const char* name;        // "--ticks"
    const char* value_name;  // "N" in "--ticks N"; "" for a flag
    const char* help;        // the --help line, without the range or default (added from the row)
    Kind kind;
    Field field;             // where the value goes
    const char* needs = "";  // number and text: what the value is, "a whole number of refreshes"
    std::int32_t low = 0;    // number: the range
    std::int32_t high = 0;
    std::string (*choices)() = nullptr;             // choice
    bool (*accepts)(const std::string&) = nullptr;  // text: a rule on the name, or none
    bool shows_default = false;                     // --help and the docs give the default
    bool app_only = false;                          // an option of display-emulator alone (--app)
    const char* also = nullptr;                     // a second name ("-h")
};

// Every option, in the order --help lists them.
const OptionRow* option_rows(std::size_t& count);

// What the row's value must be, as the error for a wrong one says after "--name needs ": "a
// whole number of milliseconds from 0 to 60000", "one of instant|epaper", "a file name".
std::string option_value_rule(const OptionRow& row);

// The row's default as text, from a default Options ("400", "classic").
std::string option_default(const OptionRow& row);

// Fills options from argv[1..]; returns an empty string when they are sound, else one line
// (without the program name) saying what is wrong. --app is an option only when
// accepts_app_option is set.
std::string parse_options(int argc, char** argv, bool accepts_app_option, Options& options);

// --help: a usage line and one line per option.
std::string usage_text(const std::string& program, bool accepts_app_option);

// The table of options for the docs, in Markdown: a heading row and one row per option.
std::string options_markdown();

}  // namespace emulator

#endif  // EMULATOR_OPTIONS_H
