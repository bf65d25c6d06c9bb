#include "tools/font_files/bitmap_font.h"

namespace font_files {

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
