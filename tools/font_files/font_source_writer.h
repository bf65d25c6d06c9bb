// Writing a font table as a C++ source in the picture format of renderer/fonts/: one
// translation unit that defines `const FontTable NAME` from a glyph sheet.
#ifndef TOOLS_FONT_FILES_FONT_SOURCE_WRITER_H
#define TOOLS_FONT_FILES_FONT_SOURCE_WRITER_H

#include <string>
#include <vector>

#include "renderer/fonts.h"

namespace font_files {

// Whether name can name the table: a C++ identifier that is not a keyword and not reserved
// (no double underscore, no leading underscore). False with the reason otherwise.
bool is_usable_table_name(const std::string& name, std::string& reason);

// The whole source. description holds the lines of its opening comment, without "// ", each
// short enough to stay within 100 columns.
std::string font_source(const FontTable& table, const std::string& name,
                        const std::vector<std::string>& description);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_FONT_SOURCE_WRITER_H
