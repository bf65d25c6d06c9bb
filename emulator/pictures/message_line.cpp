/*
 * Makes text fit one terminal line, then quotes or prints it: quoted and print_message both go
 * through escape_control_bytes, which leaves backslashes, double quotes and bytes from 0x80 up as
 * they are.
 */
#include "emulator/pictures/message_line.h"

#include <cstdio>

namespace emulator {

std::string escape_control_bytes(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            escaped += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            escaped += "\\x";
            // The high nibble goes first, so byte 0x1b becomes \x1b.
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string quoted(const std::string& text) {
    return "\"" + escape_control_bytes(text) + "\"";
}

void print_message(const std::string& program, const std::string& text) {
    // The closing line feed is added after escaping, or it would be written out too.
    const std::string line = escape_control_bytes(program + ": " + text) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace emulator
