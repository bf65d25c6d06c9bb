// The loop in the window: real time, one pass at least every 10 ms, the terminal (or --input)
// and the window both typing into the command line, and --app reloaded when rebuilt.
#ifndef EMULATOR_WINDOW_RUN_H
#define EMULATOR_WINDOW_RUN_H

#include "emulator/core/loop.h"
#include "emulator/core/presentation.h"
#include "emulator/desktop/run_settings.h"
#include "emulator/desktop/terminal.h"

namespace emulator {

// Runs until the window is closed, settings.ticks refreshes have been shown or the script has
// played its last line. Returns the exit
// status: 0, or 1 after one line on standard error (the terminal given back first) when the
// window cannot be opened or a picture cannot be saved.
int run_in_window(Session& session, const RunSettings& settings, Presentation presentation,
                  TerminalCharacterMode& terminal);

}  // namespace emulator

#endif  // EMULATOR_WINDOW_RUN_H
