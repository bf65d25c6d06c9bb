#include "emulator/desktop/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "emulator/core/look.h"
#include "emulator/pictures/picture_file_rules.h"

namespace emulator {

namespace {

// A whole number from low to high, written in decimal with nothing else around it.
bool parse_whole_number(const char* text, long low, long high, long& value) {
    if (*text == '\0' || std::isspace(static_cast<unsigned char>(*text))) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// An argument in quotes for a message, its control bytes written as \n or \xNN, so that the
// message stays one line whatever was typed.
std::string quoted(const std::string& argument) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0xf];
        } else {
            text += c;
        }
    }
    return text + "\"";
}

}  // namespace

std::string usage_text(const std::string& program, bool accepts_app_option) {
    std::string text = "usage: " + program + " [OPTION]...\n";
    if (accepts_app_option) {
        text +=
            "  --app PATH         the app from a shared library (emulator_create_app), reloaded "
            "when rebuilt\n";
    }
    text +=
        "  --headless         no window: a virtual clock, one pass per 10 ms, as fast as "
        "possible (needs --ticks)\n"
        "  --ticks N          stop after N refreshes, with status 0\n"
        "  --input FILE       bytes handled as if typed in the terminal (- for standard input)\n"
        "  --save PATH        write the last picture, PNG or PBM by the extension, lit pixels "
        "white\n"
        "  --save-every DIR   write every refresh as DIR/tick-000001.png, tick-000002.png, ...\n"
        "  --check GOLDEN     compare the last picture with a PNG or PBM: status 0 equal, 1 "
        "different\n"
        "  --diff PATH        where --check writes its difference picture (default "
        "GOLDEN.diff.png)\n"
        "  --scale N          in the window, every display pixel N x N screen pixels (1 to 16, "
        "at most what fits the desktop)\n"
        "  --look NAME        the panel's colours: " +
        look_names() +
        " (default classic)\n"
        "  --pixel-grid       a thin gap between display pixels, from scale 3 up\n"
        "  --save-look        PNG pictures (--save, --save-every, F12) at the window's scale and "
        "look\n"
        "  --refresh MODE     instant (default) or epaper: full refreshes flash, partial ones "
        "leave a ghost (window only)\n"
        "  --flash-ms N       how long the flash of a full e-paper refresh lasts (default 400)\n"
        "  --full-every N     a full e-paper refresh after N partial ones (default 10)\n"
        "  --full-share PCT   a full e-paper refresh when more than PCT % of the pixels change "
        "(default 50)\n"
        "  --record OUT.gif   every refresh as a frame of an animated GIF, at the scale and look\n"
        "  --help             this text\n"
        "In the window, F12 writes the display's picture to PROGRAM-YYYYMMDD-HHMMSS.png in the "
        "current folder.\n";
    return text;
}

std::string parse_options(int argc, char** argv, bool accepts_app_option, Options& options) {
    bool ticks_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool has_value = i + 1 < argc;
        const auto value = [&]() { return std::string(argv[++i]); };
        const auto needs = [&](const std::string& what) { return name + " needs " + what; };

        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--headless") {
            options.headless = true;
        } else if (name == "--ticks") {
            long ticks = 0;
            if (!has_value || !parse_whole_number(argv[++i], 1, INT32_MAX, ticks)) {
                return needs("a whole number of refreshes from 1 to 2147483647");
            }
            options.ticks = static_cast<std::int32_t>(ticks);
            ticks_given = true;
        } else if (name == "--scale") {
            long scale = 0;
            if (!has_value || !parse_whole_number(argv[++i], 1, largest_scale, scale)) {
                return needs("a whole number from 1 to 16");
            }
            options.scale = static_cast<int>(scale);
        } else if (name == "--flash-ms" || name == "--full-every" || name == "--full-share") {
            const bool share = name == "--full-share";
            const long low = name == "--full-every" ? 1 : 0;
            const long high = share ? 100 : 60000;
            long number = 0;
            if (!has_value || !parse_whole_number(argv[++i], low, high, number)) {
                return needs(share                    ? "a percentage from 0 to 100"
                             : name == "--full-every" ? "a whole number from 1 to 60000"
                                                      : "a whole number of milliseconds from 0 "
                                                        "to 60000");
            }
            std::int32_t& target = name == "--flash-ms"     ? options.flash_ms
                                   : name == "--full-every" ? options.full_every
                                                            : options.full_share_pct;
            target = static_cast<std::int32_t>(number);
        } else if (name == "--look") {
            if (!has_value || find_look(argv[i + 1]) == nullptr) {
                return needs("one of " + look_names());
            }
            options.look = value();
        } else if (name == "--refresh") {
            const std::string mode = has_value ? argv[i + 1] : "";
            if (mode != "instant" && mode != "epaper") {
                return needs("instant or epaper");
            }
            options.epaper_refresh = value() == "epaper";
        } else if (name == "--pixel-grid") {
            options.pixel_grid = true;
        } else if (name == "--save-look") {
            options.save_look = true;
        } else if (name == "--input" || name == "--save" || name == "--save-every" ||
                   name == "--check" || name == "--diff" || name == "--record" ||
                   (name == "--app" && accepts_app_option)) {
            if (!has_value || argv[i + 1][0] == '\0') {
                return needs(name == "--save-every" ? "a folder" : "a file name");
            }
            std::string& target = name == "--input"        ? options.input
                                  : name == "--save"       ? options.save
                                  : name == "--save-every" ? options.save_every
                                  : name == "--check"      ? options.check
                                  : name == "--diff"       ? options.diff
                                  : name == "--record"     ? options.record
                                                           : options.app;
            target = value();
        } else if (name.size() > 1 && name[0] == '-') {
            return "unknown option " + quoted(name) + " (--help lists them)";
        } else {
            return "unexpected argument " + quoted(name) + " (--help lists the options)";
        }
    }
    if (options.help) {
        return "";
    }
    if (options.headless && !ticks_given) {
        return "--headless needs --ticks N, since no window can be closed to end it";
    }
    if (!options.save.empty() && !has_picture_extension(options.save)) {
        return "--save needs a file name ending in .png or .pbm";
    }
    if (!options.check.empty() && !has_picture_extension(options.check)) {
        return "--check needs a file name ending in .png or .pbm";
    }
    if (!options.diff.empty() && options.check.empty()) {
        return "--diff goes with --check";
    }
    if (!options.diff.empty() && !has_png_extension(options.diff)) {
        return "--diff needs a file name ending in .png";
    }
    if (!options.record.empty() && !has_gif_extension(options.record)) {
        return "--record needs a file name ending in .gif";
    }
    return "";
}

}  // namespace emulator
