// display-emulator: the demonstration app in the emulator's window (or headless), or the app of
// a shared library given with --app.
#include "apps/demo/demo_app.h"
#include "emulator/desktop/program.h"

int main(int argc, char** argv) {
    DemoApp demo;
    return emulator::run_with_app_option(demo, argc, argv);
}
