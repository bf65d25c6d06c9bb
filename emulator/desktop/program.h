// emulator::run and its wider form for display-emulator, which also takes --app.
#ifndef EMULATOR_PROGRAM_H
#define EMULATOR_PROGRAM_H

#include "emulator/emulator.h"

namespace emulator {

// As run(app, argc, argv), with the options --app PATH and --app-timeout MS too: the app comes
// from that shared library instead of `built_in`, runs in a process of its own, and is reloaded
// when the file is rebuilt. The app's process is this program started again, which this call
// turns into the app's server before anything else: main should call it before it does
// anything of its own.
int run_with_app_option(App& built_in, int argc, char** argv);

}  // namespace emulator

#endif  // EMULATOR_PROGRAM_H
