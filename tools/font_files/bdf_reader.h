// Reading BDF (the X11 bitmap distribution format, version 2.1) from bytes in memory.
#ifndef TOOLS_FONT_FILES_BDF_READER_H
#define TOOLS_FONT_FILES_BDF_READER_H

#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

// Reads FONTBOUNDINGBOX, the COPYRIGHT property and every glyph's ENCODING, BBX and BITMAP;
// other keywords are skipped. Every glyph is checked, but only those for codes 32 to 127 are
// kept. Returns false with a one-line reason ("line N: ...") for anything that is not a
// complete, well-formed BDF font within the limits of limits.h.
bool read_bdf(std::string_view bytes, BitmapFont& font, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_BDF_READER_H
