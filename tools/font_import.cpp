// font-import: a bitmap font (BDF, PCF or a PNG sheet) to a C++ source in the picture format
// of renderer/fonts/, ready to compile into a firmware image or an app.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/pictures/message_line.h"
#include "tools/font_files/font_input.h"
#include "tools/font_files/font_source_writer.h"
#include "tools/font_files/glyph_placement.h"
#include "tools/font_files/output_file.h"

namespace {

const char* const usage =
    "usage: font-import INPUT [--name NAME] [-o FILE] [--baseline ROW] [--left COLUMN] [--crop]\n"
    "  writes a C++ source defining `const FontTable NAME` (characters 32 to 127 in 6 x 8\n"
    "  cells, each glyph drawn as a picture) to standard output, or to FILE\n"
    "  INPUT            a BDF font, a PCF font such as /usr/share/fonts/X11/misc/5x7.pcf.gz,\n"
    "                   or a PNG sheet as font-export writes it (16 x 6 cells of 6 x 8 pixels\n"
    "                   for characters 32 to 127, dark pixels lit), gzip-compressed or not\n"
    "  --name NAME      the table's C++ name (default: font_ and the input's file name stem)\n"
    "  --output FILE, -o FILE\n"
    "                   write FILE, replacing it only once the import has succeeded\n"
    "  --baseline ROW   the cell row (0 to 7) of the capitals' lowest row (default 6, moved\n"
    "                   just enough for a font box of at most 8 rows to fit)\n"
    "  --left COLUMN    the cell column (0 to 5) of the font box's left edge (default 0)\n"
    "  --crop           cut glyphs that do not fit the cell, and list them, instead of failing\n"
    "  Warnings (missing characters, ignored glyphs, cropping) go to standard error.\n"
    "  Exit status: 0 written, 1 the output could not be written, 2 bad arguments or input.\n";

struct Arguments {
    std::string input;
    std::string name;
    std::string output;
    font_files::PlacementOptions placement;
};

bool parse_small_number(const char* text, int& value) {
    if (text[0] < '0' || text[0] > '9' || text[1] != '\0') {
        return false;
    }
    value = text[0] - '0';
    return true;
}

// The input's file name without folders, ".gz" and its extension, as an identifier.
std::string default_name(const std::string& input) {
    std::string stem =
        input.substr(input.rfind('/') == std::string::npos ? 0 : input.rfind('/') + 1);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".gz") == 0) {
        stem.resize(stem.size() - 3);
    }
    if (stem.rfind('.') != std::string::npos && stem.rfind('.') > 0) {
        stem.resize(stem.rfind('.'));
    }
    for (char& c : stem) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        c = keep ? c : '_';
    }
    return "font_" + stem;
}

bool parse_arguments(int argc, char** argv, Arguments& arguments, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--crop") {
            arguments.placement.crop = true;
        } else if (argument == "--name" || argument == "--output" || argument == "-o" ||
                   argument == "--baseline" || argument == "--left") {
            if (!has_value) {
                error = argument + " needs a value";
                return false;
            }
            const char* value = argv[++i];
            int number = 0;
            if (argument == "--name") {
                arguments.name = value;
            } else if (argument == "--output" || argument == "-o") {
                arguments.output = value;
            } else if (!parse_small_number(value, number) ||
                       number > (argument == "--left" ? 5 : 7)) {
                error = argument == "--left" ? "--left needs a column from 0 to 5"
                                             : "--baseline needs a row from 0 to 7";
                return false;
            } else if (argument == "--left") {
                arguments.placement.left_column = number;
            } else {
                arguments.placement.baseline_row = number;
            }
        } else if (!argument.empty() && argument[0] == '-') {
            error = "unknown option " + argument;
            return false;
        } else if (!arguments.input.empty()) {
            error = "only one input font may be given";
            return false;
        } else {
            arguments.input = argument;
        }
    }
    if (arguments.input.empty()) {
        error = "no input font given";
        return false;
    }
    if (arguments.name.empty()) {
        arguments.name = default_name(arguments.input);
    }
    return true;
}

std::string base_name(const std::string& path) {
    return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
}

// Words put into comment lines of at most width characters.
void add_wrapped(std::vector<std::string>& lines, const std::string& text, std::size_t width) {
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
}

std::string printable(const std::string& text) {
    std::string result;
    for (const char c : text.substr(0, 300)) {
        result += (c >= 32 && c < 127) ? c : ' ';
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    Arguments arguments;
    std::string error;
    if (!parse_arguments(argc, argv, arguments, error)) {
        emulator::print_message("font-import", error + " (see font-import --help)");
        return 2;
    }
    if (!font_files::is_usable_table_name(arguments.name, error)) {
        emulator::print_message("font-import", "the name " + error);
        return 2;
    }

    std::string bytes;
    font_files::BitmapFont font;
    std::string kind;
    if (!font_files::read_whole_file(arguments.input, bytes, error) ||
        !font_files::read_font(bytes, font, kind, error)) {
        emulator::print_message("font-import", arguments.input + ": " + error);
        return 2;
    }
    FontTable table;
    font_files::PlacementReport report;
    if (!font_files::place_glyphs(font, arguments.placement, table, report, error)) {
        emulator::print_message("font-import", arguments.input + ": " + error);
        return 2;
    }
    for (const std::string& warning : font_files::placement_warnings(report)) {
        emulator::print_message("font-import", "warning: " + warning);
    }

    std::vector<std::string> description;
    add_wrapped(description,
                arguments.name + ": imported by font-import from " + base_name(arguments.input) +
                    " (" + kind + "); baseline row " + std::to_string(report.baseline_row) +
                    ", left column " + std::to_string(report.left_column) +
                    (report.cropped.empty() ? "." : ", cropped to the cell."),
                96);
    if (!font.copyright.empty()) {
        add_wrapped(description, "Copyright of the source: " + printable(font.copyright), 96);
    }
    const std::string source = font_files::font_source(table, arguments.name, description);

    if (arguments.output.empty()) {
        if (std::fwrite(source.data(), 1, source.size(), stdout) != source.size() ||
            std::fflush(stdout) != 0) {
            std::fprintf(stderr, "font-import: cannot write to standard output\n");
            return 1;
        }
        return 0;
    }
    if (!font_files::write_file_whole(arguments.output, source, error)) {
        emulator::print_message("font-import", error);
        return 1;
    }
    return 0;
}
