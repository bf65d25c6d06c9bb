// Character-at-a-time input on the controlling terminal: no line buffering, no echo, and the
// old settings put back on every way out of the process.
#ifndef EMULATOR_TERMINAL_H
#define EMULATOR_TERMINAL_H

#include <termios.h>
#include <unistd.h>

namespace emulator {

// While a guard is alive the terminal on its descriptor has ICANON and ECHO cleared and every
// other setting as it was. The saved settings are put back by restore(), by the destructor, by
// exit(), and by handlers for the signals that end the process (hang-up, interrupt, quit,
// termination, broken pipe, abort and the fault signals), which then let the signal end the
// process as it would have. Suspending (SIGTSTP) puts the old settings back before the process
// stops, and continuing in the foreground (SIGCONT) takes character mode up again.
//
// Handlers are installed only over signals whose disposition is still the default, so ignored
// signals stay ignored and handlers installed by others (a sanitizer's) stay in charge.
//
// Only one guard is in charge at a time, since the handlers share one record of the settings; a
// second guard made while one is alive does nothing.
class TerminalCharacterMode {
  public:
    // When the descriptor is not a terminal (its settings cannot be read) nothing is changed,
    // and nothing will ever be restored.
    explicit TerminalCharacterMode(int descriptor = STDIN_FILENO);
    ~TerminalCharacterMode() { restore(); }
    TerminalCharacterMode(const TerminalCharacterMode&) = delete;
    TerminalCharacterMode& operator=(const TerminalCharacterMode&) = delete;

    // Puts back the settings read at construction and removes the handlers; later calls do
    // nothing.
    void restore();

    // True from a successful construction until restore().
    bool in_charge() const { return in_charge_; }

  private:
    bool in_charge_ = false;
};

// From a signal handler of another part (one that ends the process): puts back the settings
// that a guard in charge changed, with calls that are safe there. Nothing when none is.
void put_back_terminal_from_signal_handler();

}  // namespace emulator

#endif  // EMULATOR_TERMINAL_H
