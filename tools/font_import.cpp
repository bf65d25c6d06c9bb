// font-import: a font (BDF, PCF, a PNG sheet, or TrueType and OpenType through FreeType) to a
// C++ source: a FontTable in the picture format of renderer/fonts/ when every glyph fits the
// 6 x 8 cell, else a Font of any size (renderer/font.h), ready to compile into a firmware
// image or an app.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "emulator/pictures/message_line.h"
#include "tools/font_files/code_points.h"
#include "tools/font_files/font_encoding.h"
#include "tools/font_files/font_input.h"
#include "tools/font_files/font_source_writer.h"
#include "tools/font_files/glyph_placement.h"
#include "tools/font_files/limits.h"
#include "tools/font_files/output_file.h"

namespace {

const char* const usage =
    "usage: font-import INPUT [--name NAME] [-o FILE] [--size PX] [--range LIST]\n"
    "                   [--fallback CODEPOINT] [--no-kerning] [--format cell|font]\n"
    "                   [--encoding rows|repeated_rows|runs|smallest]\n"
    "                   [--baseline ROW] [--left COLUMN] [--crop]\n"
    "  writes a C++ source to standard output, or to FILE: `const FontTable NAME` (characters\n"
    "  32 to 127 in 6 x 8 cells, each glyph drawn as a picture) or `extern const Font NAME`\n"
    "  (glyphs of any size, each with its box and advance, for draw_text)\n"
    "  INPUT            a BDF or PCF font of any size, gzip-compressed or not (such as\n"
    "                   /usr/share/fonts/X11/misc/10x20.pcf.gz), a PNG sheet as font-export\n"
    "                   writes it, or a TrueType or OpenType font (with --size)\n"
    "  --name NAME      the C++ name (default: font_ and the input's file name stem)\n"
    "  --output FILE, -o FILE\n"
    "                   write FILE, replacing it only once the import has succeeded\n"
    "  --size PX        TrueType and OpenType: the pixel size (4 to 255), rendered in one bit\n"
    "  --range LIST     the code points to take: decimal or 0x hexadecimal, ranges with '-',\n"
    "                   separated by commas (default 32-126,160-255)\n"
    "  --fallback CODEPOINT\n"
    "                   the glyph a Font draws for a code point it lacks (default 0x3F, '?')\n"
    "  --no-kerning     leave out the kerning pairs of a TrueType font's kern table\n"
    "  --format cell|font\n"
    "                   cell: a FontTable; font: a Font. The default is cell when every glyph\n"
    "                   in the range fits the 6 x 8 cell, and font otherwise\n"
    "  --encoding rows|repeated_rows|runs|smallest\n"
    "                   a Font's pixels as rows of bits, rows that may repeat the one above,\n"
    "                   or runs of dark and lit pixels; smallest (the default) takes whichever\n"
    "                   is smallest for this font\n"
    "  The cell format only:\n"
    "  --baseline ROW   the cell row (0 to 7) of the capitals' lowest row (default 6, moved\n"
    "                   just enough for a font box of at most 8 rows to fit)\n"
    "  --left COLUMN    the cell column (0 to 5) of the font box's left edge (default 0)\n"
    "  --crop           cut glyphs that do not fit the cell, and list them, instead of failing\n"
    "  Warnings (missing characters, ignored glyphs, cropping) go to standard error.\n"
    "  Exit status: 0 written, 1 the output could not be written, 2 bad arguments or input.\n";

enum class Format { unset, cell, font };

struct Arguments {
    std::string input;
    std::string name;
    std::string output;
    font_files::PlacementOptions placement;
    font_files::ReadOptions reading;
    bool range_given = false;
    int fallback = '?';
    Format format = Format::unset;
    font_files::EncodingChoice encoding = font_files::EncodingChoice::smallest;
};

bool parse_pixel_size(const std::string& text, int& size) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    size = std::stoi(text);
    return size >= font_files::min_pixel_size && size <= font_files::max_pixel_size;
}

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
        } else if (argument == "--no-kerning") {
            arguments.reading.kerning = false;
        } else if (argument == "--name" || argument == "--output" || argument == "-o" ||
                   argument == "--baseline" || argument == "--left" || argument == "--size" ||
                   argument == "--range" || argument == "--fallback" || argument == "--format" ||
                   argument == "--encoding") {
            if (!has_value) {
                error = argument + " needs a value";
                return false;
            }
            const char* value = argv[++i];
            int number = 0;
            if (argument == "--size") {
                if (!parse_pixel_size(value, arguments.reading.pixel_size)) {
                    error = "--size needs a pixel size from " +
                            std::to_string(font_files::min_pixel_size) + " to " +
                            std::to_string(font_files::max_pixel_size);
                    return false;
                }
            } else if (argument == "--range") {
                if (!font_files::parse_code_ranges(value, arguments.reading.codes, error)) {
                    error = "--range: " + error;
                    return false;
                }
                arguments.range_given = true;
            } else if (argument == "--fallback") {
                if (!font_files::parse_code_point(value, arguments.fallback, error)) {
                    error = "--fallback: " + error;
                    return false;
                }
            } else if (argument == "--format") {
                if (std::strcmp(value, "cell") != 0 && std::strcmp(value, "font") != 0) {
                    error = "--format needs cell or font";
                    return false;
                }
                arguments.format = std::strcmp(value, "cell") == 0 ? Format::cell : Format::font;
            } else if (argument == "--encoding") {
                const std::string choice = value;
                if (choice != "rows" && choice != "repeated_rows" && choice != "runs" &&
                    choice != "smallest") {
                    error = "--encoding needs rows, repeated_rows, runs or smallest";
                    return false;
                }
                arguments.encoding = choice == "rows" ? font_files::EncodingChoice::rows
                                     : choice == "repeated_rows"
                                         ? font_files::EncodingChoice::repeated_rows
                                     : choice == "runs" ? font_files::EncodingChoice::runs
                                                        : font_files::EncodingChoice::smallest;
            } else if (argument == "--name") {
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
    const bool cell_options = arguments.placement.crop || arguments.placement.baseline_row ||
                              arguments.placement.left_column;
    if (cell_options && arguments.format == Format::font) {
        error = "--baseline, --left and --crop place glyphs in the cell: not with --format font";
        return false;
    }
    if (cell_options) {
        arguments.format = Format::cell;
    }
    // The fallback is always rendered, so that a font has it whatever the range.
    arguments.reading.codes = font_files::with_code(arguments.reading.codes, arguments.fallback);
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

// Text from the input file or its name, safe in a // comment of the generated source: printable
// ASCII only, without the backslash that splices the next line into the comment (nor "??/",
// the trigraph for one in older C++).
std::string comment_safe(const std::string& text) {
    std::string result;
    for (const char c : text.substr(0, 300)) {
        const bool safe = c >= 32 && c < 127 && c != '\\' &&
                          !(c == '?' && !result.empty() && result.back() == '?');
        result += safe ? c : ' ';
    }
    return result;
}

std::string code_label(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    return text;
}

// The glyphs of the font whose code points lie in the ranges.
font_files::BitmapFont selected(const font_files::BitmapFont& font,
                                const font_files::CodeRanges& codes) {
    font_files::BitmapFont result = font;
    result.glyphs.clear();
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        if (font_files::contains(codes, glyph.code)) {
            result.glyphs.push_back(glyph);
        }
    }
    return result;
}

int write_source(const Arguments& arguments, const std::string& source) {
    std::string error;
    if (arguments.output.empty()) {
        if (std::fwrite(source.data(), 1, source.size(), stdout) != source.size() ||
            std::fflush(stdout) != 0) {
            emulator::print_message("font-import", "cannot write to standard output");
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

int import_cell(const Arguments& arguments, const font_files::BitmapFont& font,
                const std::string& kind) {
    std::string error;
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
                arguments.name + ": imported by font-import from " +
                    comment_safe(base_name(arguments.input)) + " (" + kind + "); baseline row " +
                    std::to_string(report.baseline_row) + ", left column " +
                    std::to_string(report.left_column) +
                    (report.cropped.empty() ? "." : ", cropped to the cell."),
                96);
    if (!font.copyright.empty()) {
        add_wrapped(description, "Copyright of the source: " + comment_safe(font.copyright), 96);
    }
    return write_source(arguments, font_files::font_source(table, arguments.name, description));
}

int import_font(const Arguments& arguments, const font_files::BitmapFont& font,
                const std::string& kind) {
    std::string error;
    std::set<int> present;
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        present.insert(glyph.code);
    }
    // Only ranges of a few code points are listed: one as wide as a whole plane is meant to
    // take whatever the font has.
    std::vector<int> missing;
    for (const font_files::CodeRange& range : arguments.reading.codes) {
        for (int code = range.first; code <= range.last && range.last - range.first < 4096;
             ++code) {
            if (present.count(code) == 0) {
                missing.push_back(code);
            }
        }
    }
    if (present.count(arguments.fallback) == 0) {
        emulator::print_message(
            "font-import", arguments.input + ": the font has no glyph for the fallback " +
                               code_label(arguments.fallback) + "; choose another with --fallback");
        return 2;
    }
    font_files::EncodedFont encoded;
    if (!font_files::encode_font(font, arguments.fallback, encoded, error, arguments.encoding)) {
        emulator::print_message("font-import", arguments.input + ": " + error);
        return 2;
    }
    if (!missing.empty()) {
        std::string line = std::to_string(missing.size()) + " code point" +
                           (missing.size() == 1 ? "" : "s") +
                           " of the range missing from the font, drawn as the fallback:";
        for (std::size_t i = 0; i < missing.size() && i < 12; ++i) {
            line += " " + code_label(missing[i]);
        }
        emulator::print_message("font-import",
                                "warning: " + line + (missing.size() > 12 ? " ..." : ""));
    }
    std::vector<std::string> description;
    add_wrapped(description,
                arguments.name + ": imported by font-import from " +
                    comment_safe(base_name(arguments.input)) + " (" + kind +
                    (arguments.reading.pixel_size != 0
                         ? " at " + std::to_string(arguments.reading.pixel_size) + " pixels"
                         : std::string()) +
                    "); " + std::to_string(font.glyphs.size()) + " glyphs, fallback " +
                    code_label(arguments.fallback) + ", " + std::to_string(font.kerning.size()) +
                    " kerning pairs, " + std::to_string(encoded.flash_bytes()) +
                    " bytes in a 32-bit image.",
                96);
    if (!font.copyright.empty()) {
        add_wrapped(description, "Copyright of the source: " + comment_safe(font.copyright), 96);
    }
    return write_source(arguments,
                        font_files::encoded_font_source(encoded, arguments.name, description));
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
        !font_files::read_font(bytes, arguments.reading, font, kind, error)) {
        emulator::print_message("font-import", arguments.input + ": " + error);
        return 2;
    }
    const font_files::BitmapFont in_range = selected(font, arguments.reading.codes);
    Format format = arguments.format;
    if (format == Format::unset) {
        format = font_files::fits_cell(in_range, arguments.placement) ? Format::cell : Format::font;
    }
    if (format == Format::cell) {
        // Without --range the cell takes whatever the font has for characters 32 to 127, DEL
        // included, as it always has.
        return import_cell(arguments, arguments.range_given ? in_range : font, kind);
    }
    return import_font(arguments, in_range, kind);
}
