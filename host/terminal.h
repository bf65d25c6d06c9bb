// Character-at-a-time input on the controlling terminal: no line buffering, no echo.
#ifndef HOST_TERMINAL_H
#define HOST_TERMINAL_H

#include <termios.h>

class TerminalCharacterMode {
  public:
    // Reads the settings of standard input and applies a copy without ICANON and ECHO. When
    // standard input is not a terminal nothing is changed, and nothing will be restored.
    TerminalCharacterMode();
    ~TerminalCharacterMode() { restore(); }
    TerminalCharacterMode(const TerminalCharacterMode&) = delete;
    TerminalCharacterMode& operator=(const TerminalCharacterMode&) = delete;

    // Puts back the settings read at construction; later calls do nothing.
    void restore();

  private:
    termios saved_{};
    bool active_ = false;
};

#endif  // HOST_TERMINAL_H
