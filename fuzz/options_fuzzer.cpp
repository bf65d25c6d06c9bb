// libFuzzer target: the command line of emulator::run, through parse_options, its public
// function, so that options added later are fuzzed as well. The input is the arguments
// separated by NUL bytes; its first byte says whether --app is an option.
//
// A refused command line must come with a one-line reason. A taken one must hold only values
// within their bounds, and the pairings the parser promises (--headless with --ticks, --diff
// with --check, pictures named .png or .pbm).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "emulator/desktop/options.h"
#include "emulator/pictures/picture_file_rules.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "options_fuzzer: %s\n", what);
    std::abort();
}

// At most this many arguments: a command line longer still says nothing new.
constexpr std::size_t largest_argument_count = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool accepts_app_option = data[0] & 1u;
    std::vector<std::string> arguments{"app"};
    std::string current;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 1) {
        arguments.push_back(current);
    }
    if (arguments.size() > largest_argument_count) {
        return 0;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    emulator::Options options;
    const std::string error = emulator::parse_options(static_cast<int>(arguments.size()),
                                                      argv.data(), accepts_app_option, options);
    if (!error.empty()) {
        if (error.find('\n') != std::string::npos) {
            fail("a refusal that is not one line");
        }
        return 0;
    }
    // Every number of the table is its default or within the row's range.
    std::size_t row_count = 0;
    const emulator::OptionRow* rows = emulator::option_rows(row_count);
    emulator::Options defaults;
    for (std::size_t i = 0; i < row_count; ++i) {
        const emulator::OptionRow& row = rows[i];
        if (row.kind != emulator::OptionRow::Kind::number) {
            continue;
        }
        auto field = std::get<std::int32_t& (*)(emulator::Options&)>(row.field);
        const std::int32_t value = field(options);
        if (value != field(defaults) && (value < row.low || value > row.high)) {
            fail("a number out of its row's range");
        }
    }
    if (!accepts_app_option && !options.app.empty()) {
        fail("--app taken where it is no option");
    }
    if (options.help) {
        return 0;
    }
    // A headless run ends after --ticks or with its script's last line.
    if (options.headless && options.ticks < 1 && options.script.empty()) {
        fail("--headless without --ticks or --script");
    }
    if ((!options.save.empty() && !emulator::has_picture_extension(options.save)) ||
        (!options.check.empty() && !emulator::has_picture_extension(options.check))) {
        fail("a picture taken without .png or .pbm");
    }
    if (!options.diff.empty() &&
        (options.check.empty() || !emulator::has_png_extension(options.diff))) {
        fail("--diff taken without --check or without .png");
    }
    if (!options.check.empty()) {
        const std::string diff = emulator::default_diff_path(options.check);
        if (diff.size() < 9 || diff.compare(diff.size() - 9, 9, ".diff.png") != 0) {
            fail("a default difference picture not ending in .diff.png");
        }
    }
    return 0;
}
