// The PNG sheet of a font of any size: its glyphs in cells of the font's box, 16 to a row in
// code point order, black on white, with the baseline and the origin shown in light colours
// that read as unlit, and a text chunk (keyword "LowLevelRenderer font") that names each
// cell's code point and advance, the box, the ascent, the descent and the kerning pairs. A
// glyph can be redrawn in any image editor that keeps text chunks; font-import reads the sheet
// back into the same font.
#ifndef TOOLS_FONT_FILES_FONT_SHEET_PNG_H
#define TOOLS_FONT_FILES_FONT_SHEET_PNG_H

#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

// The bytes of the PNG file. False with a one-line reason when the sheet would exceed 4096
// pixels a side.
bool font_sheet_png(const BitmapFont& font, std::string& png, std::string& error);

// Whether bytes are a PNG file with the sheet's text chunk.
bool is_font_sheet_png(std::string_view bytes);

// The font back from the sheet: each glyph with the box of its cell, the advances, ascent,
// descent and kerning of the text chunk. The header's size is checked against the description
// before anything is decoded. False with a one-line reason otherwise.
bool read_font_sheet_png(std::string_view bytes, BitmapFont& font, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_FONT_SHEET_PNG_H
