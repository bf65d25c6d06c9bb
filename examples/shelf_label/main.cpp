// The shelf label in the emulator's window (or headless: see --help).
#include "shelf_label_app.h"

int main(int argc, char** argv) {
    ShelfLabelApp app;
    return emulator::run(app, argc, argv);
}
