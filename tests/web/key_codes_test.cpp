// The browser's key names (KeyboardEvent.code) as the emulator's keys, at the ends of every range
// the names are read from and just beyond them; built natively, since the mapping is plain C++.
#include <gtest/gtest.h>

#include "web/key_codes.h"

namespace {

using emulator::Key;

TEST(BrowserKeyCodes, TheEndsOfEachRangeMapToTheirKeys) {
    const struct {
        const char* code;
        Key key;
    } cases[] = {
        {"Digit0", static_cast<Key>('0')},
        {"Digit9", static_cast<Key>('9')},
        {"KeyA", static_cast<Key>('A')},
        {"KeyZ", static_cast<Key>('Z')},
        {"F1", Key::f1},
        {"F9", Key::f9},
        {"F10", Key::f10},
        {"F12", Key::f12},
        {"Space", Key::space},
        {"NumpadEnter", Key::enter},
        {"ArrowDown", Key::down},
        // Just past each end, and names that only begin like one.
        {"F0", Key::unknown},
        {"F13", Key::unknown},
        {"F01", Key::unknown},
        {"F1x", Key::unknown},
        {"F", Key::unknown},
        {"Key", Key::unknown},
        {"Keya", Key::unknown},
        {"KeyAB", Key::unknown},
        {"Key@", Key::unknown},
        {"Key[", Key::unknown},
        {"Digit", Key::unknown},
        {"Digit/", Key::unknown},
        {"Digit:", Key::unknown},
        {"Digit10", Key::unknown},
        {"Numpad0", Key::unknown},
        {"ShiftLeft", Key::unknown},
        {"", Key::unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(key_of_code(c.code)), static_cast<int>(c.key)) << c.code;
    }
}

}  // namespace
