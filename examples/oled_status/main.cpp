// The status screen in the emulator's window (or headless: see --help).
#include "status_app.h"

int main(int argc, char** argv) {
    StatusApp app;
    return emulator::run(app, argc, argv);
}
