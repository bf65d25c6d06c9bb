// The list of the built-in fonts, by name and table: the one place that enumerates them, for
// tools, tests and programs that let a person choose a font by name.
//
// The list lives in a translation unit of its own, so a firmware image that never names it
// still links only the fonts it uses.
#ifndef RENDERER_FONT_REGISTRY_H
#define RENDERER_FONT_REGISTRY_H

#include <cstddef>

#include "renderer/fonts.h"

struct BuiltinFont {
    const char* name;  // the table's C++ name, for example "font_5x5"
    const FontTable* table;
};

constexpr std::size_t builtin_font_count = 13;

// In alphabetical order of name (upper case before lower case, as in ASCII).
extern const BuiltinFont builtin_fonts[builtin_font_count];

// The built-in font called name (with or without the "font_" prefix), or nullptr.
const FontTable* find_builtin_font(const char* name);

#endif  // RENDERER_FONT_REGISTRY_H
