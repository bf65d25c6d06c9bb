// The loop without a window: a virtual clock that moves 10 ms a pass, so that a run takes no
// longer than the drawing does and the same input always gives the same pictures.
#ifndef EMULATOR_HEADLESS_H
#define EMULATOR_HEADLESS_H

#include "emulator/core/loop.h"
#include "emulator/desktop/run_settings.h"

namespace emulator {

// Runs until settings.ticks refreshes have been drawn, or the script has played its last line
// (a script plays after each pass's refresh). Each pass takes the next 4096 bytes of
// the input (waiting for them, so that a slow pipe gives the same passes as a file). Returns
// the exit status: 0, 1 after one line on standard error when a picture cannot be saved, or 3
// after one line when a call into the app fails.
int run_headless(Session& session, const RunSettings& settings);

}  // namespace emulator

#endif  // EMULATOR_HEADLESS_H
