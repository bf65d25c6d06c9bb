// Reading BDF (the X11 bitmap distribution format, version 2.1) from bytes in memory.
#ifndef TOOLS_FONT_FILES_BDF_READER_H
#define TOOLS_FONT_FILES_BDF_READER_H

#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

// Reads FONTBOUNDINGBOX, DWIDTH, the properties COPYRIGHT, FONT_ASCENT, FONT_DESCENT,
// CHARSET_REGISTRY and CHARSET_ENCODING, and every glyph's ENCODING, DWIDTH, BBX and BITMAP;
// other keywords are skipped. Every glyph is checked and kept with its code in the file's
// encoding (read_font maps it to Unicode); glyphs without a code are counted. Returns false
// with a one-line reason ("line N: ...") for anything that is not a complete, well-formed BDF
// font within the limits of limits.h.
bool read_bdf(std::string_view bytes, BitmapFont& font, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_BDF_READER_H
