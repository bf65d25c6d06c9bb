// TrueType and OpenType fonts through FreeType, rendered monochrome at one pixel size into the
// same model as the bitmap readers.
#ifndef TOOLS_FONT_FILES_OUTLINE_READER_H
#define TOOLS_FONT_FILES_OUTLINE_READER_H

#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"
#include "tools/font_files/code_points.h"

namespace font_files {

struct OutlineOptions {
    int pixel_size =
        0;  // FT_Set_Pixel_Sizes(face, 0, pixel_size): min_pixel_size to max_pixel_size
    CodeRanges codes = default_code_ranges();  // the code points rendered, where the font has them
    bool kerning = true;                       // the pairs of the font's kern table
};

// Whether the bytes begin as a TrueType, OpenType or collection file does.
bool is_outline_font(std::string_view bytes);

// Each code point in options.codes that the font's Unicode map has is rendered with
// FT_LOAD_TARGET_MONO and FT_RENDER_MODE_MONO, placed at bitmap_left and bitmap_top, with the
// advance (advance.x + 32) >> 6; ascent and descent are the size's ascender and descender.
// Kerning pairs between the rendered glyphs come from FT_Get_Kerning (FT_KERNING_DEFAULT, whole
// pixels), for the pairs the kern table lists. FreeType sees only files within
// max_outline_file_bytes. False with one line in error for anything refused.
bool read_outline_font(std::string_view bytes, const OutlineOptions& options, BitmapFont& font,
                       std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_OUTLINE_READER_H
