// The glyph codes of a bitmap font, numbered in the font's own character set, mapped to
// Unicode code points.
#ifndef TOOLS_FONT_FILES_UNICODE_MAPPING_H
#define TOOLS_FONT_FILES_UNICODE_MAPPING_H

#include <string>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

// Unicode (ISO10646-1), Latin-1 (ISO8859-1) and a font that names no character set keep their
// codes. A single-byte set that the C library's iconv knows (ISO8859-2 to -16, KOI8-R, KOI8-U,
// Microsoft-CP1251, Paratype-PT154, ...) is converted, a code at a time; its codes without a
// Unicode counterpart are counted as ignored. Any other set is refused with one line in error.
bool map_to_unicode(BitmapFont& font, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_UNICODE_MAPPING_H
