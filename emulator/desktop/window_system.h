// The X display under the window: whether it can be reached at all, asked before the window
// library is (SFML aborts the process when it finds no X display), and what happens when it is
// lost later.
#ifndef EMULATOR_WINDOW_SYSTEM_H
#define EMULATOR_WINDOW_SYSTEM_H

#include <string>

struct _XDisplay;

namespace emulator {

// A connection of our own to the X display named by DISPLAY, held until the window exists: an
// X server whose last client leaves resets itself, and a window connection made during that
// reset fails (Xvfb started for one program does this). While the probe is open the window's
// connection is never the first.
class WindowSystemProbe {
  public:
    WindowSystemProbe() = default;
    ~WindowSystemProbe() { close(); }
    WindowSystemProbe(const WindowSystemProbe&) = delete;
    WindowSystemProbe& operator=(const WindowSystemProbe&) = delete;

    // True when the display accepts a connection; otherwise false, with a one-line reason.
    bool connect(std::string& reason);
    void close();

  private:
    ::_XDisplay* display_ = nullptr;
};

// From now on a lost connection to the X display ends the process with one line on standard
// error ("PROGRAM: lost the connection to the X display") and exit status 1, instead of Xlib's
// several lines, and never with an abort.
void end_in_one_line_when_the_window_system_is_lost(const std::string& program);

// A place among the emulator windows open on one X display, so that emulators started at once do
// not open exactly on top of each other: slot 0 for the first, 1 for the next, and so on, held as
// an X selection named after the slot for as long as this object lives (the server gives it up
// when the process ends, however it ends). The server is grabbed while a slot is chosen, so two
// programs never take the same one.
class WindowSlot {
  public:
    static constexpr int slot_count = 64;

    WindowSlot() = default;
    ~WindowSlot();
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    // The first free slot, now held; 0 when the display cannot be reached or every slot is
    // taken.
    int claim();

    // Where the window of a slot opens: the desktop's middle moved by a step down and right a
    // slot, back to the middle (and a little further right) after eight, always on the desktop.
    static void position(int slot, int desktop_width, int desktop_height, int width, int height,
                         int& x, int& y);

  private:
    _XDisplay* display_ = nullptr;
};

// Expose events of a window made by the window library, which itself ignores them: on a
// connection of our own, so that a window uncovered by another can be drawn again at once.
class ExposureWatch {
  public:
    ExposureWatch() = default;
    ~ExposureWatch();
    ExposureWatch(const ExposureWatch&) = delete;
    ExposureWatch& operator=(const ExposureWatch&) = delete;

    // Starts watching the X window; false when the display cannot be reached.
    bool watch(unsigned long window);
    // Whether any part of the window was exposed since the last call.
    bool exposed();

  private:
    ::_XDisplay* display_ = nullptr;
};

}  // namespace emulator

#endif  // EMULATOR_WINDOW_SYSTEM_H
