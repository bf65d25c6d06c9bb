// font-export: a built-in font to BDF or to the PNG sheet that font-import reads back.
#include <cstdio>
#include <cstring>
#include <string>

#include "emulator/pictures/message_line.h"
#include "renderer/font_registry.h"
#include "tools/font_files/bdf_writer.h"
#include "tools/font_files/output_file.h"
#include "tools/font_files/png_sheet.h"

namespace {

const char* const usage =
    "usage: font-export FONT OUTPUT.bdf|OUTPUT.png\n"
    "       font-export --list\n"
    "  writes the built-in font FONT (font_5x5 or 5x5, ...) as a BDF font of 6 x 8 glyphs, or\n"
    "  as a PNG sheet of 16 x 6 cells of 6 x 8 pixels for characters 32 to 127 (black glyphs\n"
    "  on white), chosen by the output's extension; font-import reads either back into the\n"
    "  same table. --list prints the names of the built-in fonts.\n"
    "  Exit status: 0 written, 1 the output could not be written, 2 bad arguments.\n";

bool ends_with(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    return text.size() > length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const BuiltinFont& font : builtin_fonts) {
            std::printf("%s\n", font.name);
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "font-export: a font and an output file are needed (see --help)\n");
        return 2;
    }
    const FontTable* table = find_builtin_font(argv[1]);
    if (table == nullptr) {
        emulator::print_message("font-export", "no built-in font " + emulator::quoted(argv[1]) +
                                                   " (font-export --list names them)");
        return 2;
    }
    std::string name = argv[1];
    if (name.rfind("font_", 0) != 0) {
        name = "font_" + name;
    }
    const std::string output = argv[2];
    std::string error;
    bool written = false;
    if (ends_with(output, ".bdf")) {
        written = font_files::write_file_whole(output, font_files::bdf_font(*table, name), error);
    } else if (ends_with(output, ".png")) {
        written = font_files::write_png_whole(output, font_files::png_sheet_image(*table), error);
    } else {
        emulator::print_message("font-export",
                                "the output must end in .bdf or .png: " + emulator::quoted(output));
        return 2;
    }
    if (!written) {
        emulator::print_message("font-export", error);
        return 1;
    }
    return 0;
}
