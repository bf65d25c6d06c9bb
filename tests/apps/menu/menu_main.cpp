// menu-app: the menu as a program of its own, linked with the emulator.
#include "tests/apps/menu/menu_app.h"

int main(int argc, char** argv) {
    MenuApp app;
    return emulator::run(app, argc, argv);
}
