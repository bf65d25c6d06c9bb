// font-sheet: a PNG of the thirteen built-in fonts, each with its name, its 96 glyphs magnified
// in a 16 x 6 grid of 6 x 8 cells, and a sample line at scale 1 and 2; then the fonts that come
// with the project, each with every glyph and a sample line.
#include <cstdio>
#include <cstring>
#include <string>

#include "emulator/pictures/message_line.h"
#include "renderer/font_registry.h"
#include "tools/bundled_font_sheet.h"
#include "tools/font_sheet_picture.h"

namespace {

const char* const usage =
    "usage: font-sheet OUTPUT.png\n"
    "  writes a picture of the thirteen built-in fonts: for each its name, its 96 glyphs\n"
    "  (characters 32 to 127) three times magnified, and a sample line at scale 1 and 2; then\n"
    "  the bundled fonts (font_sans_14, font_bold_24, font_sans_bold_56), each with\n"
    "  its source, every glyph and a sample line\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fprintf(stderr, "font-sheet: %s\n%s",
                     argc < 2   ? "no output file given"
                     : argc > 2 ? "only one output file may be given"
                                : "the output must be a file name, not an option",
                     usage);
        return 2;
    }
    const emulator::RgbaImage image =
        with_bundled_fonts(font_sheet_picture(builtin_fonts, int(builtin_font_count), 2));
    std::string reason;
    if (!emulator::write_png(argv[1], image, reason)) {
        emulator::print_message("font-sheet", reason);
        return 1;
    }
    return 0;
}
