// font-comparison: a PNG of a font imported by font-import beside a built-in font, each with
// its 96 glyphs and a sample line. The imported font is compiled in, as in any program that
// uses one: the build names it in IMPORTED_FONT.
#include <cstdio>
#include <cstring>
#include <string>

#include "emulator/pictures/message_line.h"
#include "renderer/font_registry.h"
#include "tools/font_sheet_picture.h"

#define FONT_COMPARISON_NAME_OF(name) #name
#define FONT_COMPARISON_NAME(name) FONT_COMPARISON_NAME_OF(name)

extern const FontTable IMPORTED_FONT;

namespace {

const char* const usage =
    "usage: font-comparison OUTPUT.png\n"
    "  writes a picture of the imported font " FONT_COMPARISON_NAME(IMPORTED_FONT) " beside the\n"
    "  built-in font_BMplain: for each its name, its 96 glyphs three times magnified, and a\n"
    "  sample line at scale 1 and 2\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fprintf(stderr, "font-comparison: one output file is needed\n%s", usage);
        return 2;
    }
    const BuiltinFont fonts[] = {
        {FONT_COMPARISON_NAME(IMPORTED_FONT), &IMPORTED_FONT},
        {"font_BMplain", &font_BMplain},
    };
    const emulator::RgbaImage image = font_sheet_picture(fonts, 2, 2);
    std::string reason;
    if (!emulator::write_png(argv[1], image, reason)) {
        emulator::print_message("font-comparison", reason);
        return 1;
    }
    return 0;
}
