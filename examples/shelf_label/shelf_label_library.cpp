// The shelf label as a library for display-emulator --app, which loads it again whenever it is
// rebuilt.
#include "shelf_label_app.h"

extern "C" emulator::App* emulator_create_app() {
    return new ShelfLabelApp;
}

extern "C" void emulator_destroy_app(emulator::App* app) {
    delete app;
}
