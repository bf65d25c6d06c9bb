// The status screen as a library for display-emulator --app.
#include "status_app.h"

extern "C" emulator::App* emulator_create_app() {
    return new StatusApp;
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
