// Reading PCF (the X11 portable compiled format, as bdftopcf writes it) from bytes in memory,
// already inflated if the file was gzip-compressed.
#ifndef TOOLS_FONT_FILES_PCF_READER_H
#define TOOLS_FONT_FILES_PCF_READER_H

#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

// Reads the metrics, bitmaps, encodings and COPYRIGHT property tables in any of the byte
// orders, bit orders, paddings and scan units the format allows. The font's box is the union
// of all glyph boxes, as FONTBOUNDINGBOX is in BDF. Returns false with a one-line reason for
// anything that is not a complete PCF font within the limits of limits.h.
bool read_pcf(std::string_view bytes, BitmapFont& font, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_PCF_READER_H
