// A Font (renderer/font.h), as compiled into a program, turned back into the readers' model:
// what font-export writes as BDF or as a PNG sheet.
#ifndef TOOLS_FONT_FILES_FONT_DECODING_H
#define TOOLS_FONT_FILES_FONT_DECODING_H

#include "renderer/font.h"
#include "tools/font_files/bitmap_font.h"

namespace font_files {

// Every glyph of every range with the box, pixels and advance draw_text gives it (read through
// the renderer's own glyph lookup and drawing), the kerning pairs in code points, the ascent
// and the descent.
BitmapFont decoded_font(const Font& font);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_FONT_DECODING_H
