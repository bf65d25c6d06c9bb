// The demonstration on its own: the app handed to emulator::run, as the browser build runs it
// (display-emulator, in host/, adds --app to the desktop's options).
#include "apps/demo/demo_app.h"

int main(int argc, char** argv) {
    DemoApp demo;
    return emulator::run(demo, argc, argv);
}
