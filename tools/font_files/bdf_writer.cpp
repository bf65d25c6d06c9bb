#include "tools/font_files/bdf_writer.h"

#include <cstdio>

namespace font_files {

std::string bdf_font(const FontTable& table, const std::string& name) {
    std::string bdf =
        "STARTFONT 2.1\n"
        "FONT " +
        name +
        "\n"
        "SIZE 8 75 75\n"
        "FONTBOUNDINGBOX 6 8 0 -1\n"
        "STARTPROPERTIES 5\n"
        "FONT_ASCENT 7\n"
        "FONT_DESCENT 1\n"
        "SPACING \"C\"\n"
        "AVERAGE_WIDTH 60\n"
        "DEFAULT_CHAR 32\n"
        "ENDPROPERTIES\n"
        "CHARS 96\n";
    for (int glyph = 0; glyph < 96; ++glyph) {
        char header[160];
        std::snprintf(header, sizeof header,
                      "STARTCHAR U+%04X\nENCODING %d\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 6 8 0 -1\n"
                      "BITMAP\n",
                      glyph + 32, glyph + 32);
        bdf += header;
        for (int row = 0; row < 8; ++row) {
            unsigned bits = 0;
            for (int column = 0; column < 6; ++column) {
                if ((table[glyph][column] >> row) & 1u) {
                    bits |= 0x80u >> column;
                }
            }
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", bits);
            bdf += hex;
            bdf += '\n';
        }
        bdf += "ENDCHAR\n";
    }
    return bdf + "ENDFONT\n";
}

}  // namespace font_files
