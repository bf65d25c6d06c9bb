/*
 * Turns the browser's name for a key into the emulator's Key. Letters, digits and function keys
 * are computed from the name's last characters, and the other names are looked up in a table by
 * exact match.
 */
#include "web/key_codes.h"

#include <cstdlib>
#include <cstring>

namespace {

using emulator::Key;

struct NamedKey {
    const char* code;
    Key key;
};

constexpr NamedKey named_keys[] = {
    {"Space", Key::space},       {"Enter", Key::enter},         {"NumpadEnter", Key::enter},
    {"Escape", Key::escape},     {"Backspace", Key::backspace}, {"Tab", Key::tab},
    {"Delete", Key::delete_key}, {"Insert", Key::insert},       {"Home", Key::home},
    {"End", Key::end},           {"PageUp", Key::page_up},      {"PageDown", Key::page_down},
    {"ArrowLeft", Key::left},    {"ArrowRight", Key::right},    {"ArrowUp", Key::up},
    {"ArrowDown", Key::down},
};

// Sets rest, the text after the prefix, only on a match.
bool starts_with(const char* text, const char* prefix, const char*& rest) {
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(text, prefix, length) != 0) {
        return false;
    }
    rest = text + length;
    return true;
}

}  // namespace

emulator::Key key_of_code(const char* code) {
    const char* rest = nullptr;
    if (starts_with(code, "Key", rest) && rest[0] >= 'A' && rest[0] <= 'Z' && rest[1] == '\0') {
        // Relies on letter keys having their character's code as value: "KeyA" gives 65.
        return static_cast<Key>(rest[0]);
    }
    if (starts_with(code, "Digit", rest) && rest[0] >= '0' && rest[0] <= '9' && rest[1] == '\0') {
        return static_cast<Key>(rest[0]);
    }
    // The first digit must be 1 to 9, which keeps out "F0", "F05" and the signs and spaces strtol
    // would accept.
    if (starts_with(code, "F", rest) && rest[0] >= '1' && rest[0] <= '9') {
        char* end = nullptr;
        const long number = std::strtol(rest, &end, 10);
        if (*end == '\0' && number >= 1 && number <= 12) {
            // Needs f1 to f12 to be consecutive: "F5" gives f1 + 4. "F13" falls through to
            // unknown.
            return static_cast<Key>(static_cast<std::int32_t>(Key::f1) + number - 1);
        }
    }
    for (const NamedKey& named : named_keys) {
        if (std::strcmp(code, named.code) == 0) {
            return named.key;
        }
    }
    return Key::unknown;
}
