// The label as a library for display-emulator --app.
#include "label_app.h"

extern "C" emulator::App* emulator_create_app() {
    return new LabelApp;
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
