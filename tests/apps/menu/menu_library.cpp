// The menu as a shared library for display-emulator --app.
#include "tests/apps/menu/menu_app.h"

extern "C" emulator::App* emulator_create_app() {
    return new MenuApp;
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
