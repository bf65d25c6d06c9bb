// scene-snapshot: writes the picture that the display shows on a given tick with a given
// command line, as a PNG (or a PBM), without opening a window.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/console.h"
#include "host/display_geometry.h"
#include "host/presentation.h"
#include "host/refresh_tick.h"
#include "host/scene.h"
#include "renderer/low_level_renderer.h"
#include "tools/image_file.h"

namespace {

const char* const usage =
    "usage: scene-snapshot [--tick N] [--command-line TEXT] [--pbm] OUTPUT\n"
    "  --tick N             the tick to draw, counted from 1 (default 1); ticks 8 to 15,\n"
    "                       24 to 31, ... are in inverted mode\n"
    "  --command-line TEXT  the line as if typed in the terminal (default empty); bytes the\n"
    "                       console ignores are dropped, and at most 255 characters are kept\n"
    "  --pbm                write a netpbm P4 file (1 is black) instead of a PNG\n";

// An empty output means that no file has been named yet: parse uses it both to refuse a second
// name and to notice a missing one. An option given twice keeps its last value.
struct Options {
    long tick = 1;
    std::string command_line;
    bool pbm = false;
    std::string output;
};

// Status 2 is for bad arguments, with the usage text after the message; a picture that can't be
// written ends in main with status 1 and no usage.
int fail(const std::string& message) {
    std::fprintf(stderr, "scene-snapshot: %s\n%s", message.c_str(), usage);
    return 2;
}

// The whole text must be one number: "12x" stops strtol at the x, and an empty text leaves end at
// its start. errno catches values too big for a long, so it is cleared first. On failure tick
// keeps its old value.
bool parse_tick(const char* text, long& tick) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > INT32_MAX) {
        return false;
    }
    tick = value;
    return true;
}

// Returns an empty string when the arguments are sound, else what is wrong with them.
std::string parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--tick") {
            // has_value is tested first, so argv[++i] never reads past the last argument.
            if (!has_value || !parse_tick(argv[++i], options.tick)) {
                return "--tick needs a whole number from 1 to 2147483647";
            }
        } else if (argument == "--command-line") {
            if (!has_value) {
                return "--command-line needs a text";
            }
            // The next argument is taken whatever it looks like: after --command-line, "--pbm" is
            // text and not an option.
            options.command_line = argv[++i];
        } else if (argument == "--pbm") {
            options.pbm = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" doesn't come here, as its size is 1; it is taken as the output name.
            return "unknown option \"" + argument + "\"";
        } else if (!options.output.empty()) {
            return "only one output file may be given";
        } else {
            options.output = argument;
        }
    }
    if (options.output.empty()) {
        return "no output file given";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    // Help is given only when it is the sole argument; beside others, parse refuses it as an
    // unknown option.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    Options options;
    const std::string problem = parse(argc, argv, options);
    if (!problem.empty()) {
        return fail(problem);
    }

    // The line goes through the console's editing rules, so it is what typing it would show.
    CommandLine command_line(nullptr);
    for (const char c : options.command_line) {
        // Where char is signed, a byte from 0x80 up would be negative without the cast.
        command_line.apply(static_cast<unsigned char>(c));
    }
    TickCounter counter;
    // Counts up from a new counter, so tick N takes N calls and inverted_mode() is asked only
    // after the last.
    for (long i = 0; i < options.tick; ++i) {
        counter.count();
    }

    static std::uint8_t bits[display_bit_buffer_size];
    LowLevelRenderer renderer(bits, display_width, display_height);
    // The renderer was given bits to draw in, so this must come before either writer below reads
    // them.
    draw_tick_picture(renderer, counter.inverted_mode(), command_line.text());

    std::string reason;
    bool written = false;
    if (options.pbm) {
        written = write_pbm(options.output, bits, display_width, display_height, reason);
    } else {
        RgbaImage image(display_width, display_height, 0x000000ffu);
        expand_bits_to_rgba(bits, image.pixels.data(), display_pixel_count);
        written = write_png(options.output, image, reason);
    }
    if (!written) {
        std::fprintf(stderr, "scene-snapshot: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
