// font-export: a font to BDF or to a PNG sheet that font-import reads back into the same font:
// a built-in 6 x 8 font, a font that comes with the project, or any font file font-import reads.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/pictures/message_line.h"
#include "renderer/font.h"
#include "renderer/font_registry.h"
#include "tools/bundled_fonts/bundled_fonts.h"
#include "tools/font_files/bdf_writer.h"
#include "tools/font_files/code_points.h"
#include "tools/font_files/font_decoding.h"
#include "tools/font_files/font_input.h"
#include "tools/font_files/font_sheet_png.h"
#include "tools/font_files/limits.h"
#include "tools/font_files/output_file.h"
#include "tools/font_files/png_sheet.h"

namespace {

const char* const usage =
    "usage: font-export FONT OUTPUT.bdf|OUTPUT.png [--size PX] [--range LIST]\n"
    "       font-export --list\n"
    "  writes FONT as BDF or as a PNG sheet, chosen by the output's extension; font-import\n"
    "  reads either back into the same font.\n"
    "  FONT             a built-in font (font_5x5 or 5x5, ...): a BDF font of 6 x 8 glyphs, or\n"
    "                   a PNG sheet of 16 x 6 cells of 6 x 8 pixels for characters 32 to 127\n"
    "                   (black glyphs on white);\n"
    "                   a font that comes with the project (font_sans_14, ...), or a font file\n"
    "                   font-import reads (BDF, PCF, TrueType with --size): a BDF font of\n"
    "                   glyphs of any size, or a PNG sheet of cells of the font's box, 16 to a\n"
    "                   row, whose text chunk names each cell's code point and advance\n"
    "  --size PX        a TrueType or OpenType file's pixel size\n"
    "  --range LIST     a font file's code points (default 32-126,160-255), as font-import\n"
    "  --list prints the names of the built-in fonts and of those that come with the project.\n"
    "  Exit status: 0 written, 1 the output could not be written, 2 bad arguments or input.\n";

struct BundledFont {
    const char* name;
    const Font* font;
};

// --list prints these in this order. In main the source has to equal one of these names in full,
// prefix included.
const BundledFont bundled_fonts[] = {
    {"font_sans_14", &font_sans_14},
    {"font_bold_24", &font_bold_24},
    {"font_sans_bold_56", &font_sans_bold_56},
};

// The strict > asks for something before the suffix: a.bdf passes, .bdf alone does not. It also
// keeps the start of the comparison from going below zero. Case counts, so A.BDF does not match
// .bdf.
bool ends_with(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    return text.size() > length && text.compare(text.size() - length, length, suffix) == 0;
}

// A built-in 6 x 8 font, exactly as font-export has always written it.
int export_table(const FontTable& table, const std::string& font_name, const std::string& output) {
    std::string name = font_name;
    // rfind with start 0 looks at the beginning only, which makes it a prefix test. 5x5 becomes
    // font_5x5, and font_5x5 stays, so both spellings give the same name inside the file.
    if (name.rfind("font_", 0) != 0) {
        name = "font_" + name;
    }
    std::string error;
    // Whatever does not end in .bdf is written as PNG; main has let only the two extensions
    // through.
    const bool written =
        ends_with(output, ".bdf")
            ? font_files::write_file_whole(output, font_files::bdf_font(table, name), error)
            : font_files::write_png_whole(output, font_files::png_sheet_image(table), error);
    if (!written) {
        emulator::print_message("font-export", error);
        return 1;
    }
    return 0;
}

// The contents are built completely in memory before the output is written, so a font that cannot
// be turned into a sheet does not touch the output file.
int export_font(const font_files::BitmapFont& font, const std::string& name,
                const std::string& output) {
    std::string error;
    std::string contents;
    if (ends_with(output, ".bdf")) {
        contents = font_files::bdf_font(font, name);
    } else if (!font_files::font_sheet_png(font, contents, error)) {
        emulator::print_message("font-export", name + ": " + error);
        // A sheet that cannot be made because of its size counts as bad input, status 2, and other
        // failures as 1. The two are told apart by the beginning of the message, so that wording
        // and this test have to change together.
        return error.rfind("the sheet would be", 0) == 0 ? 2 : 1;
    }
    if (!font_files::write_file_whole(output, contents, error)) {
        emulator::print_message("font-export", error);
        return 1;
    }
    return 0;
}

}  // namespace

// Goes from the cheap checks to the costly ones: arguments, then the output's extension, then the
// source. The source is looked up as a built-in font, then as one of bundled_fonts, and last as a
// file to be read and cut down to the wanted code points.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Recognised only as the sole argument; beside others it ends up as an unknown option in the
    // loop below.
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const BuiltinFont& font : builtin_fonts) {
            std::printf("%s\n", font.name);
        }
        for (const BundledFont& font : bundled_fonts) {
            std::printf("%s\n", font.name);
        }
        return 0;
    }
    std::vector<std::string> positional;
    font_files::ReadOptions options;
    bool options_given = false;
    // Options may stand before, between or after the two names, since whatever is no option is
    // collected in order.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--size" || argument == "--range") {
            if (i + 1 >= argc) {
                emulator::print_message("font-export", argument + " needs a value (see --help)");
                return 2;
            }
            // Stepping i here takes the value out of the loop, so a value that begins with '-' is
            // judged as a value and not as an unknown option.
            const std::string value = argv[++i];
            std::string error;
            // Set by either option. Both apply to font files, so from here on the names of
            // compiled-in fonts are no longer matched.
            options_given = true;
            if (argument == "--range" &&
                !font_files::parse_code_ranges(value, options.codes, error)) {
                emulator::print_message("font-export", "--range: " + error);
                return 2;
            }
            if (argument == "--size") {
                // At most three digits, so std::stoi gets a number up to 999 and can neither
                // overflow nor throw. Other text, such as 12px or nothing, becomes 0 and goes
                // through the same range test.
                const bool digits = !value.empty() && value.size() <= 3 &&
                                    value.find_first_not_of("0123456789") == std::string::npos;
                options.pixel_size = digits ? std::stoi(value) : 0;
                if (options.pixel_size < font_files::min_pixel_size ||
                    options.pixel_size > font_files::max_pixel_size) {
                    emulator::print_message(
                        "font-export", "--size needs a pixel size from " +
                                           std::to_string(font_files::min_pixel_size) + " to " +
                                           std::to_string(font_files::max_pixel_size));
                    return 2;
                }
            }
        } else if (!argument.empty() && argument[0] == '-') {
            emulator::print_message("font-export", "unknown option " + argument + " (see --help)");
            return 2;
        } else {
            positional.push_back(argument);
        }
    }
    // Exactly two, so a surplus name is refused instead of dropped.
    if (positional.size() != 2) {
        emulator::print_message("font-export", "a font and an output file are needed (see --help)");
        return 2;
    }
    const std::string& source = positional[0];
    const std::string& output = positional[1];
    // Checked before the source is opened, and needed by the export functions, which tell the two
    // formats apart by asking for .bdf alone.
    if (!ends_with(output, ".bdf") && !ends_with(output, ".png")) {
        emulator::print_message("font-export",
                                "the output must end in .bdf or .png: " + emulator::quoted(output));
        return 2;
    }
    // With --size or --range given this is passed over even when the name matches, and the source
    // is then treated as a file.
    if (const FontTable* table = find_builtin_font(source.c_str());
        table != nullptr && !options_given) {
        return export_table(*table, source, output);
    }
    for (const BundledFont& font : bundled_fonts) {
        // These fonts are exported with all their glyphs; the selection by code point further down
        // is for files.
        if (source == font.name && !options_given) {
            return export_font(font_files::decoded_font(*font.font), font.name, output);
        }
    }
    // A word without a slash or dot is taken for a font name, so a mistyped one gets a message
    // about fonts and not one about opening a file. A file without an extension can be given as
    // ./myfont.
    if (source.find('/') == std::string::npos && source.find('.') == std::string::npos) {
        emulator::print_message("font-export", "no font " + emulator::quoted(source) +
                                                   " comes with the project (font-export --list "
                                                   "names them), and no such file");
        return 2;
    }
    std::string bytes;
    std::string kind;
    std::string error;
    font_files::BitmapFont font;
    // The order matters: read_font works on the bytes that read_whole_file has filled, and is not
    // reached when reading fails. Both report through the same error.
    if (!font_files::read_whole_file(source, bytes, error) ||
        !font_files::read_font(bytes, options, font, kind, error)) {
        emulator::print_message("font-export", source + ": " + error);
        return 2;
    }
    // Copies the metrics, encoding and the rest, then rebuilds the two lists that depend on the
    // code points. Since this runs on whatever read_font returned, the range holds for each kind
    // of font file.
    font_files::BitmapFont selected = font;
    selected.glyphs.clear();
    for (const font_files::BitmapGlyph& glyph : font.glyphs) {
        if (font_files::contains(options.codes, glyph.code)) {
            selected.glyphs.push_back(glyph);
        }
    }
    std::vector<font_files::KerningPair> kerning;
    for (const font_files::KerningPair& pair : font.kerning) {
        // A pair needs both sides in the range: with 32-126, a pair of 65 and 192 is dropped, as
        // one of its glyphs is not exported.
        if (font_files::contains(options.codes, pair.left) &&
            font_files::contains(options.codes, pair.right)) {
            kerning.push_back(pair);
        }
    }
    selected.kerning = kerning;
    // The font's name is the file name without its directories but with its extension: fonts/a.bdf
    // gives a.bdf. Without a slash the whole source is taken.
    const std::size_t slash = source.rfind('/');
    return export_font(selected, source.substr(slash == std::string::npos ? 0 : slash + 1), output);
}
