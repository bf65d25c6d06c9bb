/*
 * Judges a proposed variable name in three steps: its spelling, then a table of keywords, then the
 * names reserved to the implementation. The first step that fails writes its reason and ends the
 * check, so a name with several faults is reported for the earliest one. The later steps rely on
 * the first, which has already turned away the empty string. Nothing is kept between calls.
 */
#include "tools/cpp_names.h"

namespace cpp_names {

namespace {

// Every keyword and alternative token of C++ up to C++20.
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

// Compares with plain ASCII ranges, so the locale has no say and the bytes of an accented UTF-8
// letter are not letters here.
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool is_usable(const std::string& name, std::string& reason) {
    // An empty name fails here, and so does a leading digit: a9 passes and 9a does not.
    bool identifier = !name.empty() && is_letter(name[0]);
    for (const char c : name) {
        // Once false it stays false, so one bad character anywhere decides.
        identifier = identifier && (is_letter(c) || is_digit(c));
    }
    if (!identifier) {
        reason = "\"" + name + "\" is not a C++ identifier";
        return false;
    }
    for (const char* keyword : keywords) {
        // This compares the text, not the pointers, and minds case: int is refused, Int is not.
        if (name == keyword) {
            reason = "\"" + name + "\" is a C++ keyword";
            return false;
        }
    }
    // name[0] exists because the empty name was refused above. a__b is refused, while a_b and a
    // trailing single underscore pass.
    if (name[0] == '_' || name.find("__") != std::string::npos) {
        reason = "\"" + name + "\" is reserved for the compiler (leading or double underscore)";
        return false;
    }
    // reason keeps what the caller had in it, so it has a meaning only after false.
    return true;
}

}  // namespace cpp_names
