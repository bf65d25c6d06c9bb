// The PNG sheet of a font: 16 x 6 cells of 6 x 8 pixels (96 x 48 pixels), characters 32 to
// 127 row by row from the top left, so that a font can be drawn in any image editor.
// Lit pixels are dark: opaque (alpha at least 128) with a luma below 128, as black on white;
// everything else, transparent pixels included, is unlit.
#ifndef TOOLS_FONT_FILES_PNG_SHEET_H
#define TOOLS_FONT_FILES_PNG_SHEET_H

#include <string>
#include <string_view>

#include "emulator/pictures/image_file.h"
#include "renderer/fonts.h"
#include "tools/font_files/bitmap_font.h"
#include "tools/font_files/sheet_pixels.h"

namespace font_files {

// The sheet as a font whose every glyph is a 6 x 8 box on the font's 6 x 8 box, descending
// one row below the baseline, so that the default placement puts each cell where it was.
// False with a one-line reason for a file that is not a PNG of exactly 96 x 48 pixels.
bool read_png_sheet(std::string_view bytes, BitmapFont& font, std::string& error);

// Black glyphs on white.
emulator::RgbaImage png_sheet_image(const FontTable& table);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_PNG_SHEET_H
