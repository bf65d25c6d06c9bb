// Whether a name given for a generated source (font-import's table, image-import's bitmap) can
// name a C++ variable there: the one rule both tools apply.
#ifndef TOOLS_CPP_NAMES_H
#define TOOLS_CPP_NAMES_H

#include <string>

namespace cpp_names {

// Letters, digits and '_', not starting with a digit, not a keyword, and not reserved for the
// compiler (a leading underscore, or two in a row). False with the reason otherwise, which
// starts with the name in quotes: "\"int\" is a C++ keyword".
bool is_usable(const std::string& name, std::string& reason);

}  // namespace cpp_names

#endif  // TOOLS_CPP_NAMES_H
