// A code point as the UTF-8 bytes draw_text reads: for the tools and their tests, which draw a
// glyph by its code.
#ifndef TOOLS_UTF8_ENCODING_H
#define TOOLS_UTF8_ENCODING_H

#include <cstdint>
#include <string>

inline std::string utf8_encoded(std::uint32_t code) {
    std::string text;
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xc0 | (code >> 6));
        text += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        text += char(0xe0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3f));
        text += char(0x80 | (code & 0x3f));
    } else {
        text += char(0xf0 | (code >> 18));
        text += char(0x80 | ((code >> 12) & 0x3f));
        text += char(0x80 | ((code >> 6) & 0x3f));
        text += char(0x80 | (code & 0x3f));
    }
    return text;
}

#endif  // TOOLS_UTF8_ENCODING_H
