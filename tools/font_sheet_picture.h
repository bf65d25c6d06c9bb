// The picture of a list of fonts that font-sheet and font-comparison write.
#ifndef TOOLS_FONT_SHEET_PICTURE_H
#define TOOLS_FONT_SHEET_PICTURE_H

#include "emulator/pictures/image_file.h"
#include "renderer/font_registry.h"

// count fonts in sections of columns side by side, row after row.
emulator::RgbaImage font_sheet_picture(const BuiltinFont* fonts, int count, int columns);

#endif  // TOOLS_FONT_SHEET_PICTURE_H
