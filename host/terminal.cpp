/*
 * Changes the terminal mode of standard input and undoes it; active_ turns true only after both
 * calls succeed, so restore never writes unread settings.
 */
#include "host/terminal.h"

#include <unistd.h>

TerminalCharacterMode::TerminalCharacterMode() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
        return;
    }
    termios character_mode = saved_;
    character_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &character_mode) == 0;
}

void TerminalCharacterMode::restore() {
    if (active_) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
        active_ = false;
    }
}
