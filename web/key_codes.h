// The page's key names (KeyboardEvent.code) as the emulator's keys.
#ifndef WEB_KEY_CODES_H
#define WEB_KEY_CODES_H

#include "emulator/emulator.h"

// Key::unknown for a code that has no key of its own (modifiers, punctuation, media keys).
emulator::Key key_of_code(const char* code);

#endif  // WEB_KEY_CODES_H
