// The desktop window: the display's picture at the presentation's scale and look, kept sharp and
// centred at the largest whole scale that fits when the window is resized, and what the user
// does in it translated to display coordinates and the emulator's keys. It draws only when
// something changed: a new picture, a resize, an exposure or the focus regained.
#ifndef EMULATOR_WINDOW_H
#define EMULATOR_WINDOW_H

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/core/presentation.h"
#include "emulator/emulator.h"

namespace emulator {

// What the window hands over while its events are handled.
class WindowInput {
  public:
    virtual ~WindowInput() = default;
    virtual void close_requested() = 0;
    // A character typed, as the byte the terminal would send (Enter 13, Backspace 8, Delete 127).
    virtual void typed(unsigned char byte) = 0;
    virtual void key(Key key, bool pressed) = 0;
    // Presses, moves with a button held and releases inside the display.
    virtual void pointer(int x, int y, bool pressed) = 0;
};

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window with this title in the middle of the desktop (moved down and right by
    // a step for each other emulator window open there), showing dark pixels until the first
    // picture. A scale whose window would not fit on the desktop gives way to the largest that
    // does, with one line on standard error. False with a one-line reason when no window can be
    // opened.
    bool open(DisplaySize size, Presentation presentation, const std::string& program,
              const std::string& title, std::string& reason);

    // The ones below need an open window.
    void handle_events(WindowInput& input);

    // A new picture of the display as levels (one byte a pixel, 0 dark to 255 lit), drawn by
    // the next present() if it differs from the last.
    void show_levels(const std::uint8_t* levels);
    // A new picture of the display as bits.
    void show(const std::uint8_t* bits);
    // Whether the picture is the last good one of an app that failed: it is then crossed by
    // stripes of a colour no app can draw (mark_stale in presentation.h).
    void mark_stale(bool stale);
    // Draws the window if anything changed since it was last drawn.
    void present();

    // The scale the window opened at.
    int opening_scale() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace emulator

#endif  // EMULATOR_WINDOW_H
