/*
 * Prints a font table as C++ source in which every glyph is drawn with '#' and '.'. The 96
 * characters from 32 to 127 go out in 12 bands of 8, each headed by a comment line that labels its
 * characters.
 */
#include "tools/font_files/font_source_writer.h"

#include "tools/cpp_names.h"

namespace font_files {

namespace {

// A label and its padding take 7 columns, as wide as a glyph's 6 pixels and the space after it, so
// labels and pictures keep step. The longest label, "space", has 5 letters, so the padding count
// cannot wrap.
std::string band_comment(int band) {
    std::string line = "    //";
    for (int slot = 0; slot < 8; ++slot) {
        const int code = 32 + band * 8 + slot;
        std::string label = code == 32    ? "space"
                            : code == 127 ? "DEL"
                                          : std::string(1, static_cast<char>(code));
        line += " " + label;
        if (slot < 7) {
            line += std::string(6 - label.size(), ' ');
        }
    }
    return line + "\n";
}

}  // namespace

bool is_usable_table_name(const std::string& name, std::string& reason) {
    return cpp_names::is_usable(name, reason);
}

// The name must not be empty, as its last character is read.
std::string font_source(const FontTable& table, const std::string& name,
                        const std::vector<std::string>& description) {
    // Built on the table's own name, the sheet's is an identifier whatever follows "font_"
    // (font_5x5), and never holds a double underscore (font_x_).
    const std::string sheet = name + (name.back() == '_' ? "sheet" : "_sheet");
    std::string source;
    for (const std::string& line : description) {
        source += "// " + line + "\n";
    }
    source += "#include \"renderer/glyph_sheet.h\"\n\n";
    // A const object at namespace scope has internal linkage unless declared extern first.
    source += "extern const FontTable " + name + ";\n\n";
    source += "namespace {\n\n";
    source += "constexpr glyph_sheet::Sheet " + sheet + " = {\n";
    for (int band = 0; band < 12; ++band) {
        source += band_comment(band);
        for (int row = 0; row < 8; ++row) {
            source += "    \"";
            for (int slot = 0; slot < 8; ++slot) {
                const int glyph = band * 8 + slot;
                for (int column = 0; column < 6; ++column) {
                    // Each byte is one column with its top row in bit 0: 0x41 lights rows 0 and 6.
                    source += ((table[glyph][column] >> row) & 1u) ? '#' : '.';
                }
                if (slot < 7) {
                    source += ' ';
                }
            }
            source += "\",\n";
        }
    }
    source += "};\n\n}  // namespace\n\n";
    source += "DEFINE_FONT_FROM_SHEET(" + name + ", " + sheet + ");\n";
    return source;
}

}  // namespace font_files
