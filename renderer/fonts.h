// The font table type and the thirteen built-in 6 x 8 fonts.
//
// A font table holds 96 glyphs, for the characters 32 to 127; glyph c - 32 is character c.
// Each glyph is six column bytes, left to right; bit 0 of a column byte is the top row of the
// cell and bit 7 the bottom row. A set bit lights its pixel.
#ifndef RENDERER_FONTS_H
#define RENDERER_FONTS_H

#include <cstdint>

using FontTable = std::uint8_t[96][6];

extern const FontTable font_5x5;
extern const FontTable font_7linedigital;
extern const FontTable font_BMplain;
extern const FontTable font_Blokus;
extern const FontTable font_HISKYF21;
extern const FontTable font_Minimum;
extern const FontTable font_SUPERDIG;
extern const FontTable font_acme_5_outlines;
extern const FontTable font_aztech;
extern const FontTable font_crackers;
extern const FontTable font_haiku;
extern const FontTable font_sloth;
extern const FontTable font_zxpix;

#endif  // RENDERER_FONTS_H
