// The label in the emulator's window (or headless: see --help).
#include "label_app.h"

int main(int argc, char** argv) {
    LabelApp app;
    return emulator::run(app, argc, argv);
}
