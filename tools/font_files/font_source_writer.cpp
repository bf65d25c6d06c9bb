#include "tools/font_files/font_source_writer.h"

namespace font_files {

namespace {

const char* const keywords[] = {
    "alignas",      "alignof",
    "and",          "and_eq",
    "asm",          "auto",
    "bitand",       "bitor",
    "bool",         "break",
    "case",         "catch",
    "char",         "char16_t",
    "char32_t",     "class",
    "compl",        "const",
    "constexpr",    "const_cast",
    "continue",     "decltype",
    "default",      "delete",
    "do",           "double",
    "dynamic_cast", "else",
    "enum",         "explicit",
    "export",       "extern",
    "false",        "float",
    "for",          "friend",
    "goto",         "if",
    "inline",       "int",
    "long",         "mutable",
    "namespace",    "new",
    "noexcept",     "not",
    "not_eq",       "nullptr",
    "operator",     "or",
    "or_eq",        "private",
    "protected",    "public",
    "register",     "reinterpret_cast",
    "return",       "short",
    "signed",       "sizeof",
    "static",       "static_assert",
    "static_cast",  "struct",
    "switch",       "template",
    "this",         "thread_local",
    "throw",        "true",
    "try",          "typedef",
    "typeid",       "typename",
    "union",        "unsigned",
    "using",        "virtual",
    "void",         "volatile",
    "wchar_t",      "while",
    "xor",          "xor_eq",
    "char8_t",      "concept",
    "consteval",    "constinit",
    "co_await",     "co_return",
    "co_yield",     "requires",
};

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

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
    bool identifier = !name.empty() && is_letter(name[0]);
    for (const char c : name) {
        identifier = identifier && (is_letter(c) || is_digit(c));
    }
    if (!identifier) {
        reason = "\"" + name + "\" is not a C++ identifier (letters, digits and '_', not " +
                 "starting with a digit)";
        return false;
    }
    for (const char* keyword : keywords) {
        if (name == keyword) {
            reason = "\"" + name + "\" is a C++ keyword";
            return false;
        }
    }
    if (name[0] == '_' || name.find("__") != std::string::npos) {
        reason = "\"" + name + "\" is reserved for the compiler (leading or double underscore)";
        return false;
    }
    return true;
}

std::string font_source(const FontTable& table, const std::string& name,
                        const std::vector<std::string>& description) {
    // Built on the table's own name, the sheet's is an identifier whatever follows "font_"
    // (font_5x5), and never holds a double underscore (font_x_).
    const std::string sheet = name + (name.back() == '_' ? "sheet" : "_sheet");
    std::string source;
    for (const std::string& line : description) {
        source += "// " + line + "\n";
    }
    source += "#include \"renderer/detail/glyph_sheet.h\"\n\n";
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
