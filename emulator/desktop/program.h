// emulator::run and its wider form for display-emulator, which also takes --app.
#ifndef EMULATOR_PROGRAM_H
#define EMULATOR_PROGRAM_H

#include "emulator/emulator.h"

namespace emulator {

// As run(app, argc, argv), with the option --app PATH too: the app comes from that shared
// library instead of `built_in`, and is reloaded when the file is rebuilt.
int run_with_app_option(App& built_in, int argc, char** argv);

}  // namespace emulator

#endif  // EMULATOR_PROGRAM_H
