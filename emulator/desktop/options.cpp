/*
 * Turns the command line into an Options, and prints the same options as help text and as a
 * Markdown table. It rests on one table of rows: each row holds an option's name, kind, limits and
 * a function that returns the Options field it sets. The parser, the help and the Markdown table
 * loop over those rows, so a new option needs a row and no new parsing code. Rules that involve
 * two options at once are outside the table, at the end of parse_options.
 */
#include "emulator/desktop/options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <variant>

#include "emulator/core/look.h"
#include "emulator/pictures/message_line.h"
#include "emulator/pictures/picture_file_rules.h"

namespace emulator {

namespace {

// A whole number from low to high, written in decimal with nothing else around it.
bool parse_whole_number(const char* text, long low, long high, long& value) {
    // strtol would skip leading white space, so " 5" has to be refused here; so does empty text,
    // for which strtol reports no error that the test below would see.
    if (*text == '\0' || std::isspace(static_cast<unsigned char>(*text))) {
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // end points at the first character not used: "12x" stops at the x and is refused, and "abc"
    // stops at its first letter. The value is left untouched on every refusal.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// The builders below set kind and field together. They must agree, because parse_options picks the
// field's type from the kind and std::get throws when the row holds another.
OptionRow flag(const char* name, const char* help, bool& (*field)(Options&)) {
    return OptionRow{name, "", help, OptionRow::Kind::flag, field};
}

// Both limits are inclusive and of 32 bits, which lets the parser narrow an accepted long without
// losing anything. The needs text is the start of the error message, to which the range is added.
OptionRow number(const char* name, const char* value_name, const char* help, const char* needs,
                 std::int32_t low, std::int32_t high, std::int32_t& (*field)(Options&),
                 bool shows_default) {
    OptionRow row{name, value_name, help, OptionRow::Kind::number, field, needs, low, high};
    row.shows_default = shows_default;
    return row;
}

// Without accepts, any text that is not empty is taken. With it, needs should describe the same
// condition, since that is what the user reads after a refusal.
OptionRow text(const char* name, const char* value_name, const char* help, const char* needs,
               std::string& (*field)(Options&), bool (*accepts)(const std::string&) = nullptr) {
    OptionRow row{name, value_name, help, OptionRow::Kind::text, field, needs};
    row.accepts = accepts;
    return row;
}

// The choices function returns the names joined by '|', the form that is_one_of and
// options_markdown split again. It is called whenever the names are needed, not stored as text in
// the row.
OptionRow choice(const char* name, const char* value_name, const char* help,
                 std::string (*choices)(), std::string& (*field)(Options&)) {
    OptionRow row{name, value_name, help, OptionRow::Kind::choice, field};
    row.choices = choices;
    row.shows_default = true;
    return row;
}

// Changes its own copy of the row and returns it, so it can wrap a builder inside the table. Such
// a row is unknown to the parser and absent from the help when the program does not accept app
// options.
OptionRow only_with_app(OptionRow row) {
    row.app_only = true;
    return row;
}

// The second name is matched by the parser only; the help and the Markdown table print just the
// first.
OptionRow also_as(OptionRow row, const char* second_name) {
    row.also = second_name;
    return row;
}

// These three give the file name checks the one function type that a row's accepts holds.
bool is_picture_name(const std::string& path) {
    return has_picture_extension(path);
}

bool is_png_name(const std::string& path) {
    return has_png_extension(path);
}

bool is_gif_name(const std::string& path) {
    return has_gif_extension(path);
}

std::string refresh_modes() {
    return "instant|epaper";
}

// The options, one row each, in the order --help lists them.
const OptionRow rows[] = {
    only_with_app(text("--app", "PATH",
                       "the app from a shared library (emulator_create_app), reloaded when rebuilt",
                       "a file name", [](Options& o) -> std::string& { return o.app; })),
    only_with_app(number(
        "--app-timeout", "MS", "a call into the --app app that takes longer fails it",
        "a whole number of milliseconds", 1, 600000,
        [](Options& o) -> std::int32_t& { return o.app_timeout_ms; }, true)),
    flag("--headless",
         "no window: a virtual clock, one pass per 10 ms, as fast as possible (needs --ticks "
         "or --script)",
         [](Options& o) -> bool& { return o.headless; }),
    number(
        "--ticks", "N", "stop after N refreshes, with status 0", "a whole number of refreshes", 1,
        INT32_MAX, [](Options& o) -> std::int32_t& { return o.ticks; }, false),
    text("--input", "FILE", "bytes handled as if typed in the terminal (- for standard input)",
         "a file name", [](Options& o) -> std::string& { return o.input; }),
    text(
        "--save", "PATH", "write the last picture, PNG or PBM by the extension, lit pixels white",
        "a file name ending in .png or .pbm", [](Options& o) -> std::string& { return o.save; },
        is_picture_name),
    text("--save-raw", "PATH",
         "write the panel's native bytes after the last refresh, exactly as its controller gets "
         "them",
         "a file name", [](Options& o) -> std::string& { return o.save_raw; }),
    text("--save-every", "DIR", "write every refresh as DIR/tick-000001.png, tick-000002.png, ...",
         "a folder", [](Options& o) -> std::string& { return o.save_every; }),
    text(
        "--check", "GOLDEN",
        "compare the last picture with a PNG or PBM: status 0 equal, 1 different",
        "a file name ending in .png or .pbm", [](Options& o) -> std::string& { return o.check; },
        is_picture_name),
    text(
        "--diff", "PATH", "where --check writes its difference picture (default GOLDEN.diff.png)",
        "a file name ending in .png", [](Options& o) -> std::string& { return o.diff; },
        is_png_name),
    text("--script", "FILE",
         "keys, clicks, typing, waits, saves and checks at set moments; the run ends with it",
         "a file name", [](Options& o) -> std::string& { return o.script; }),
    number(
        "--scale", "N",
        "in the window, every display pixel N x N screen pixels, at most what fits the desktop",
        "a whole number", 1, largest_scale, [](Options& o) -> std::int32_t& { return o.scale; },
        true),
    choice("--look", "NAME", "the panel's colours", look_names,
           [](Options& o) -> std::string& { return o.look; }),
    flag("--pixel-grid", "a thin gap between display pixels, from scale 3 up",
         [](Options& o) -> bool& { return o.pixel_grid; }),
    flag("--save-look", "PNG pictures (--save, --save-every, F12) at the window's scale and look",
         [](Options& o) -> bool& { return o.save_look; }),
    choice("--refresh", "MODE",
           "how a new picture reaches the panel: epaper refreshes take time (the panel busy, a "
           "full one flashing, a partial one only in its window, leaving a ghost)",
           refresh_modes, [](Options& o) -> std::string& { return o.refresh; }),
    number(
        "--flash-ms", "N", "how long a full e-paper refresh takes, its flash in three steps",
        "a whole number of milliseconds", 0, 60000,
        [](Options& o) -> std::int32_t& { return o.epaper.flash_ms; }, true),
    number(
        "--partial-ms", "N", "how long a partial e-paper refresh takes",
        "a whole number of milliseconds", 0, 60000,
        [](Options& o) -> std::int32_t& { return o.epaper.partial_ms; }, true),
    number(
        "--full-every", "N", "a full e-paper refresh after N partial ones", "a whole number", 1,
        60000, [](Options& o) -> std::int32_t& { return o.epaper.full_every; }, true),
    number(
        "--full-share", "PCT", "a full e-paper refresh when more than PCT % of the pixels change",
        "a percentage", 0, 100, [](Options& o) -> std::int32_t& { return o.epaper.full_share_pct; },
        true),
    text(
        "--record", "OUT.gif", "every refresh as a frame of an animated GIF, at the scale and look",
        "a file name ending in .gif", [](Options& o) -> std::string& { return o.record; },
        is_gif_name),
    also_as(flag("--help", "this text", [](Options& o) -> bool& { return o.help; }), "-h"),
};

// Whether value is one of the names, which are separated by '|'.
bool is_one_of(const std::string& names, const std::string& value) {
    // With "instant|epaper" and the value "epaper", the first round compares characters 0 to 6,
    // "instant"; start then moves to 8, no further '|' is found, and the rest of the string
    // matches. Whole names are compared, so "epa" is refused.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = names.find('|', start);
        if (names.compare(start, end == std::string::npos ? std::string::npos : end - start,
                          value) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
}

// Gives "--headless" for a flag and "--ticks N" for an option that takes a value.
std::string option_with_value(const OptionRow& row) {
    return row.kind == OptionRow::Kind::flag ? row.name
                                             : std::string(row.name) + " " + row.value_name;
}

// "(1 to 16, default 1)": the range or choices and the default, for --help.
std::string help_suffix(const OptionRow& row) {
    std::string parts;
    if (row.kind == OptionRow::Kind::number) {
        parts = std::to_string(row.low) + " to " + std::to_string(row.high);
    } else if (row.kind == OptionRow::Kind::choice) {
        parts = row.choices();
    }
    // A number row or choice row already has text in parts and needs the comma; a text row would
    // start with the default. For --ticks, which shows no default, the result is " (1 to
    // 2147483647)".
    if (row.shows_default) {
        parts += (parts.empty() ? "default " : ", default ") + option_default(row);
    }
    return parts.empty() ? "" : " (" + parts + ")";
}

}  // namespace

// The pointer leads to the static table, so it stays valid for the whole run and the caller must
// not free it.
const OptionRow* option_rows(std::size_t& count) {
    count = std::size(rows);
    return rows;
}

// Used in the parser's refusals and in the Markdown table, so both state the same limits. For
// --full-share it gives "a percentage from 0 to 100", for --refresh "one of instant|epaper".
std::string option_value_rule(const OptionRow& row) {
    switch (row.kind) {
        case OptionRow::Kind::flag:
            return "";
        case OptionRow::Kind::number:
            return std::string(row.needs) + " from " + std::to_string(row.low) + " to " +
                   std::to_string(row.high);
        case OptionRow::Kind::text:
            return row.needs;
        case OptionRow::Kind::choice:
            return "one of " + row.choices();
    }
    return "";
}

// Reads the default out of a fresh Options through the row's own field function, so the help
// cannot drift from the values a run starts with.
std::string option_default(const OptionRow& row) {
    Options defaults;
    return std::visit(
        [&](auto field) {
            // The field's type decides the branch at compile time. Each branch yields a
            // std::string, as std::visit requires one result type, and the string case returns a
            // copy, so nothing refers to defaults after it is gone.
            const auto& value = field(defaults);
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, bool>) {
                return std::string(value ? "on" : "off");
            } else if constexpr (std::is_same_v<Value, std::string>) {
                return value;
            } else {
                return std::to_string(value);
            }
        },
        row.field);
}

std::string usage_text(const std::string& program, bool accepts_app_option) {
    constexpr std::size_t name_width = 21;  // "  --save-every DIR   ": every help line starts here
    std::string text = "usage: " + program + " [OPTION]...\n";
    for (const OptionRow& row : rows) {
        if (row.app_only && !accepts_app_option) {
            continue;
        }
        std::string line = "  " + option_with_value(row);
        // "  --ticks N" has 11 characters and gets 10 spaces. A line of 21 or more still gets one
        // space, and the test also keeps the unsigned subtraction from wrapping round.
        line += std::string(line.size() < name_width ? name_width - line.size() : 1, ' ');
        text += line + row.help + help_suffix(row) + "\n";
    }
    return text +
           "In the window, F12 writes the display's picture to PROGRAM-YYYYMMDD-HHMMSS.png in the "
           "current folder.\n";
}

// Lists the app-only rows as well, with a note on each, where usage_text leaves them out for a
// program that does not accept them.
std::string options_markdown() {
    // A '|' would end a table cell, so choices are listed as `a`, `b` here.
    const auto cell = [](const std::string& text) {
        // Puts a backslash before each '|', so that the character shows in the cell and does not
        // start a new one.
        std::string escaped;
        for (const char c : text) {
            escaped += c == '|' ? std::string("\\|") : std::string(1, c);
        }
        return escaped;
    };
    std::string text = "| Option | What it does | Value | Default |\n|---|---|---|---|\n";
    for (const OptionRow& row : rows) {
        std::string rule = option_value_rule(row);
        if (row.kind == OptionRow::Kind::choice) {
            const std::string names = row.choices();
            // Each '|' closes one code span and opens the next, so "instant|epaper" becomes "one
            // of `instant`, `epaper`".
            rule = "one of `";
            for (const char c : names) {
                rule += c == '|' ? std::string("`, `") : std::string(1, c);
            }
            rule += "`";
        }
        text += "| `" + option_with_value(row) + "` | " + cell(row.help) +
                (row.app_only ? " (`display-emulator` only)" : "") + " | " + cell(rule) + " | " +
                (row.shows_default ? "`" + option_default(row) + "`" : "") + " |\n";
    }
    return text;
}

// Returns an empty string on success, or else the reason for the first refusal. Options read
// before a refusal are already stored by then, so the caller should not go on with them. An option
// given twice keeps its later value.
std::string parse_options(int argc, char** argv, bool accepts_app_option, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : rows) {
            // Names must match in full, so "--ticks=5" is not taken for --ticks.
            if ((name == candidate.name || (candidate.also != nullptr && name == candidate.also)) &&
                (accepts_app_option || !candidate.app_only)) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            // A lone "-" counts as an argument and not as an option, so it gets the second
            // message.
            if (name.size() > 1 && name[0] == '-') {
                return "unknown option " + quoted(name) + " (--help lists them)";
            }
            return "unexpected argument " + quoted(name) + " (--help lists the options)";
        }
        if (row->kind == OptionRow::Kind::flag) {
            std::get<bool& (*)(Options&)>(row->field)(options) = true;
            continue;
        }
        // The next argument is taken whatever it looks like, which is what lets "--input -"
        // through. At the end of the line value stays null, and the option is refused like one
        // with a bad value.
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        const std::string refusal = row->name + std::string(" needs ") + option_value_rule(*row);
        if (row->kind == OptionRow::Kind::number) {
            long number = 0;
            if (value == nullptr || !parse_whole_number(value, row->low, row->high, number)) {
                return refusal;
            }
            std::get<std::int32_t& (*)(Options&)>(row->field)(options) =
                static_cast<std::int32_t>(number);
            continue;
        }
        // The null test must come first, because the calls after it build a std::string from value
        // or read its first character.
        const bool taken =
            value != nullptr &&
            (row->kind == OptionRow::Kind::choice
                 ? is_one_of(row->choices(), value)
                 : value[0] != '\0' && (row->accepts == nullptr || row->accepts(value)));
        if (!taken) {
            return refusal;
        }
        std::get<std::string& (*)(Options&)>(row->field)(options) = value;
    }
    // Asking for help skips the rules below, so "--headless --help" is accepted although
    // --headless alone is not.
    if (options.help) {
        return "";
    }
    // The --ticks row starts at 1, so 0 cannot be typed and is read here as the option not being
    // given.
    if (!options.script.empty() && options.ticks != 0) {
        return "--script ends the run with its last line; --ticks goes without it (end the "
               "script with \"wait N refreshes\" to run on)";
    }
    // Without a window, only a tick limit or a script gives the run a planned end.
    if (options.headless && options.ticks == 0 && options.script.empty()) {
        return "--headless needs --ticks N or --script FILE, since no window can be closed to end "
               "it";
    }
    if (!options.diff.empty() && options.check.empty()) {
        return "--diff goes with --check";
    }
    return "";
}

}  // namespace emulator
