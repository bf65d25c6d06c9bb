// Writing fonts as BDF: a font table as 96 glyphs on a 6 x 8 box that descends one row below
// the baseline, so that reading it back with the default placement gives the same table; a
// font of any size with each glyph's box and advance, in Unicode.
#ifndef TOOLS_FONT_FILES_BDF_WRITER_H
#define TOOLS_FONT_FILES_BDF_WRITER_H

#include <string>

#include "renderer/fonts.h"
#include "tools/font_files/bitmap_font.h"

namespace font_files {

std::string bdf_font(const FontTable& table, const std::string& name);

// FONT_ASCENT, FONT_DESCENT, ISO10646-1, the COPYRIGHT (printable ASCII only), and the kerning
// pairs as KERNING_PAIR properties ("LEFT RIGHT ADJUST", which our BDF reader takes back and
// other readers skip); the glyphs in code point order.
std::string bdf_font(const BitmapFont& font, const std::string& name);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_BDF_WRITER_H
