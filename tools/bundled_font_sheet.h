// The fonts that come with the project, as a picture below another: for each its name, where
// it comes from, every glyph (ASCII, then Latin-1 and the euro sign) and a sample line.
#ifndef TOOLS_BUNDLED_FONT_SHEET_H
#define TOOLS_BUNDLED_FONT_SHEET_H

#include "emulator/pictures/image_file.h"

// above, with the bundled fonts drawn beneath it on a ground of the same colour.
emulator::RgbaImage with_bundled_fonts(const emulator::RgbaImage& above);

#endif  // TOOLS_BUNDLED_FONT_SHEET_H
