// The fonts that come with the project, each with ASCII, Latin-1, the degree sign and the euro
// sign. Their sources are made during the build by font-import from Debian's font packages
// (xfonts-terminus, fonts-dejavu-core); none is checked in. The licences of the sources are
// installed beside the generated files (LICENSE.terminus, LICENSE.dejavu); the fonts are named
// apart from their sources, whose licences reserve the names Terminus Font, Bitstream and Vera
// for the original fonts.
#ifndef TOOLS_BUNDLED_FONTS_BUNDLED_FONTS_H
#define TOOLS_BUNDLED_FONTS_BUNDLED_FONTS_H

#include "renderer/font.h"

// Proportional text, DejaVu Sans rendered at 14 pixels.
extern const Font font_sans_14;
// Bold text for headings, from Terminus Bold 24 (drawn for screens, every glyph 12 pixels
// wide).
extern const Font font_bold_24;
// Large figures for readings and clocks, DejaVu Sans Bold at 56 pixels (digits 41 to 43 rows high).
extern const Font font_sans_bold_56;

#endif  // TOOLS_BUNDLED_FONTS_BUNDLED_FONTS_H
