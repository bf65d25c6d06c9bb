/*
 * Turns fonts into BDF text, built up in memory and returned as one string. One overload writes a
 * table of 96 glyphs in 6 x 8 cells, so its header is constant; the other works out header,
 * properties and boxes from a BitmapFont, which it leaves unchanged. Both state each count ahead
 * of the lines it covers and write bitmap rows from the top in hexadecimal, with the leftmost
 * pixel in the highest bit.
 */
#include "tools/font_files/bdf_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace font_files {

std::string bdf_font(const FontTable& table, const std::string& name) {
    // The 5 must equal the number of property lines below it, and the 96 the number of passes
    // through the glyph loop.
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
            // The table keeps one value per column with bit 0 as the top row, so a BDF row gathers
            // one bit from each of six columns. With columns 0 and 5 lit, 0x80 | 0x04 gives "84".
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

std::string bdf_font(const BitmapFont& font, const std::string& name) {
    // The name is one word of printable ASCII, whatever file it came from.
    std::string font_name;
    for (const char c : name.substr(0, 200)) {
        font_name += c > 32 && c < 127 ? c : '_';
    }
    std::string copyright;
    for (const char c : font.copyright) {
        // BDF writes a quote inside a quoted string as two quotes; line breaks and other
        // unprintable characters become spaces, which keeps the property on one line.
        copyright += c >= 32 && c < 127 ? std::string(c == '"' ? 2 : 1, c) : " ";
    }
    std::vector<std::string> properties = {
        "FONT_ASCENT " + std::to_string(font.ascent),
        "FONT_DESCENT " + std::to_string(font.descent),
        "CHARSET_REGISTRY \"ISO10646\"",
        "CHARSET_ENCODING \"1\"",
    };
    if (!copyright.empty()) {
        properties.push_back("COPYRIGHT \"" + copyright.substr(0, 3000) + "\"");
    }
    for (const KerningPair& pair : font.kerning) {
        properties.push_back("KERNING_PAIR \"" + std::to_string(pair.left) + " " +
                             std::to_string(pair.right) + " " + std::to_string(pair.adjust) + "\"");
    }
    // At least 1, since SWIDTH divides by it below: an advance of 6 at size 8 gives 6 * 1000 / 8 =
    // 750.
    const int size = std::max(1, font.ascent + font.descent);
    std::string bdf = "STARTFONT 2.1\nFONT " + font_name + "\nSIZE " + std::to_string(size) +
                      " 75 75\nFONTBOUNDINGBOX " + std::to_string(font.box_width) + " " +
                      std::to_string(font.box_height) + " " + std::to_string(font.box_x_offset) +
                      " " + std::to_string(font.box_y_offset) + "\nSTARTPROPERTIES " +
                      std::to_string(properties.size()) + "\n";
    for (const std::string& property : properties) {
        bdf += property + "\n";
    }
    bdf += "ENDPROPERTIES\nCHARS " + std::to_string(font.glyphs.size()) + "\n";
    // Sorting pointers leaves the const font in its own order and copies no pixels.
    std::vector<const BitmapGlyph*> glyphs;
    for (const BitmapGlyph& glyph : font.glyphs) {
        glyphs.push_back(&glyph);
    }
    std::sort(glyphs.begin(), glyphs.end(),
              [](const BitmapGlyph* a, const BitmapGlyph* b) { return a->code < b->code; });
    for (const BitmapGlyph* glyph : glyphs) {
        char header[200];
        std::snprintf(header, sizeof header,
                      "STARTCHAR U+%04X\nENCODING %d\nSWIDTH %d 0\nDWIDTH %d 0\nBBX %d %d %d %d\n"
                      "BITMAP\n",
                      unsigned(glyph->code), glyph->code, glyph->advance * 1000 / size,
                      glyph->advance, glyph->width, glyph->height, glyph->x_offset,
                      glyph->y_offset);
        bdf += header;
        for (int row = 0; row < glyph->height; ++row) {
            // Rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
            for (int byte = 0; byte < (glyph->width + 7) / 8; ++byte) {
                unsigned bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int column = byte * 8 + bit;
                    // The width test must come first, as lit() on a padding column would read a
                    // pixel of the next row or run past the last one.
                    if (column < glyph->width && glyph->lit(column, row)) {
                        bits |= 0x80u >> bit;
                    }
                }
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", bits);
                bdf += hex;
            }
            bdf += '\n';
        }
        bdf += "ENDCHAR\n";
    }
    return bdf + "ENDFONT\n";
}

}  // namespace font_files
