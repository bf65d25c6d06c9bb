/*
 * Pairs each built-in font table with its name and finds a table by a linear, case-sensitive
 * search.
 */
#include "renderer/font_registry.h"

#include <cstring>

// With fewer entries than builtin_font_count, the rest would hold null names, which the search
// passes to strcmp.
const BuiltinFont builtin_fonts[builtin_font_count] = {
    {"font_5x5", &font_5x5},           {"font_7linedigital", &font_7linedigital},
    {"font_BMplain", &font_BMplain},   {"font_Blokus", &font_Blokus},
    {"font_HISKYF21", &font_HISKYF21}, {"font_Minimum", &font_Minimum},
    {"font_SUPERDIG", &font_SUPERDIG}, {"font_acme_5_outlines", &font_acme_5_outlines},
    {"font_aztech", &font_aztech},     {"font_crackers", &font_crackers},
    {"font_haiku", &font_haiku},       {"font_sloth", &font_sloth},
    {"font_zxpix", &font_zxpix},
};

const FontTable* find_builtin_font(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    // sizeof counts the terminating null, so the search skips 5 characters and "font_haiku" also
    // matches "haiku"; every name must start with this prefix.
    constexpr const char prefix[] = "font_";
    for (const BuiltinFont& font : builtin_fonts) {
        if (std::strcmp(font.name, name) == 0 ||
            std::strcmp(font.name + sizeof prefix - 1, name) == 0) {
            return font.table;
        }
    }
    return nullptr;
}
