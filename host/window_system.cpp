/*
 * Tests the X display by opening a connection and closing it at once; a failure's reason tells an
 * unset or empty DISPLAY from an unreachable one.
 */
#include "host/window_system.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool window_system_reachable(std::string& reason) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        reason = name == nullptr || *name == '\0'
                     ? std::string("no X display (DISPLAY is not set)")
                     : "the X display \"" + std::string(name) + "\" cannot be reached";
        return false;
    }
    XCloseDisplay(display);
    return true;
}
