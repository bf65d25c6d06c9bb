/*
 * Helpers shared by code that builds or reports on bitmap fonts: the union of the glyph boxes, its
 * storage in the font, and character names for messages.
 */
#include "tools/font_files/bitmap_font.h"

#include <algorithm>

namespace font_files {

GlyphsBox box_of_glyphs(const std::vector<BitmapGlyph>& glyphs) {
    int left = 0, right = 0, bottom = 0, top = 0;
    // Until a glyph with pixels has been seen, the zeros above are not edges; the first such glyph
    // replaces them, so a lone glyph at offset 2 gives a left of 2, not 0.
    bool any = false;
    for (const BitmapGlyph& glyph : glyphs) {
        if (glyph.width == 0 || glyph.height == 0) {
            continue;
        }
        left = any ? std::min(left, glyph.x_offset) : glyph.x_offset;
        // Right and top lie one past the last pixel, so plain differences give the size.
        right = any ? std::max(right, glyph.x_offset + glyph.width) : glyph.x_offset + glyph.width;
        bottom = any ? std::min(bottom, glyph.y_offset) : glyph.y_offset;
        top = any ? std::max(top, glyph.y_offset + glyph.height) : glyph.y_offset + glyph.height;
        any = true;
    }
    return {left, bottom, right - left, top - bottom};
}

void set_font_box(BitmapFont& font) {
    const GlyphsBox box = box_of_glyphs(font.glyphs);
    font.box_x_offset = box.x_offset;
    font.box_y_offset = box.y_offset;
    font.box_width = box.width;
    font.box_height = box.height;
}

std::string glyph_label(int code) {
    if (code == 32) {
        return "space (32)";
    }
    if (code == 127) {
        return "DEL (127)";
    }
    if (code > 32 && code < 127) {
        return "'" + std::string(1, static_cast<char>(code)) + "' (" + std::to_string(code) + ")";
    }
    return "code " + std::to_string(code);
}

}  // namespace font_files
