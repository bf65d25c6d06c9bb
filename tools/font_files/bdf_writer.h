// Writing a font table as BDF: 96 glyphs on a 6 x 8 box that descends one row below the
// baseline, so that reading it back with the default placement gives the same table.
#ifndef TOOLS_FONT_FILES_BDF_WRITER_H
#define TOOLS_FONT_FILES_BDF_WRITER_H

#include <string>

#include "renderer/fonts.h"

namespace font_files {

std::string bdf_font(const FontTable& table, const std::string& name);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_BDF_WRITER_H
