#include "emulator/desktop/window_system.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "emulator/pictures/message_line.h"

namespace emulator {

namespace {

char program_name[128] = "emulator";
volatile std::sig_atomic_t ending = 0;

extern "C" int on_lost_window_system(Display*) {
    // exit() runs the static destructors, and a window library that talks to the server from
    // one of them lands here again: the second time, leave at once.
    if (ending != 0) {
        _exit(1);
    }
    ending = 1;
    print_message(program_name, "lost the connection to the X display");
    std::exit(1);
}

}  // namespace

bool WindowSystemProbe::connect(std::string& reason) {
    close();
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        const char* name = std::getenv("DISPLAY");
        reason = name == nullptr || *name == '\0'
                     ? std::string("no X display (DISPLAY is not set)")
                     : "the X display \"" + std::string(name) + "\" cannot be reached";
        return false;
    }
    return true;
}

void WindowSystemProbe::close() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

void end_in_one_line_when_the_window_system_is_lost(const std::string& program) {
    std::snprintf(program_name, sizeof program_name, "%s", program.c_str());
    XSetIOErrorHandler(on_lost_window_system);
}

WindowSlot::~WindowSlot() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

int WindowSlot::claim() {
    if (display_ == nullptr) {
        display_ = XOpenDisplay(nullptr);
    }
    if (display_ == nullptr) {
        return 0;
    }
    // A selection needs a window to own it; one that is never mapped will do.
    const ::Window owner =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    int claimed = 0;
    XGrabServer(display_);
    for (int slot = 0; slot < slot_count; ++slot) {
        const std::string name = "LOWLEVELRENDERER_EMULATOR_WINDOW_" + std::to_string(slot);
        const Atom selection = XInternAtom(display_, name.c_str(), False);
        if (XGetSelectionOwner(display_, selection) == None) {
            XSetSelectionOwner(display_, selection, owner, CurrentTime);
            claimed = slot;
            break;
        }
    }
    XUngrabServer(display_);
    XFlush(display_);
    return claimed;
}

void WindowSlot::position(int slot, int desktop_width, int desktop_height, int width, int height,
                          int& x, int& y) {
    constexpr int step = 32;
    constexpr int steps_per_round = 8;
    const int across = (slot % steps_per_round) * step + (slot / steps_per_round) * (step / 4);
    const int down = (slot % steps_per_round) * step;
    // A step that would leave the desktop comes in again from its other side, so that the
    // places stay apart on a small desktop too.
    const auto place = [](int desktop, int window, int offset) {
        const int room = desktop - window;
        return room <= 0 ? 0 : (room / 2 + offset) % (room + 1);
    };
    x = place(desktop_width, width, across);
    y = place(desktop_height, height, down);
}

ExposureWatch::~ExposureWatch() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

bool ExposureWatch::watch(unsigned long window) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        return false;
    }
    // Each client has an event mask of its own on a window, so this leaves the window
    // library's selection alone.
    XSelectInput(display_, window, ExposureMask);
    XFlush(display_);
    return true;
}

bool ExposureWatch::exposed() {
    bool any = false;
    while (display_ != nullptr && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        any = any || event.type == Expose;
    }
    return any;
}

}  // namespace emulator
