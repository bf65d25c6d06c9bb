// The desktop window: the display's picture at the presentation's scale, and what the user does
// in it translated to display coordinates and the emulator's keys. SFML lives in window.cpp
// and image_file.cpp only.
#ifndef EMULATOR_WINDOW_H
#define EMULATOR_WINDOW_H

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/emulator.h"
#include "emulator/presentation.h"

// What the window hands over while its events are handled.
class WindowInput {
  public:
    virtual ~WindowInput() = default;
    virtual void close_requested() = 0;
    // A character typed, as the byte the terminal would send (Enter 13, Backspace 8, Delete 127).
    virtual void typed(unsigned char byte) = 0;
    virtual void key(emulator::Key key, bool pressed) = 0;
    // Presses, moves with a button held and releases inside the display.
    virtual void pointer(int x, int y, bool pressed) = 0;
};

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window titled "0.5Hz Update Emulator", showing dark pixels until the first
    // picture. False with a one-line reason when no window can be opened.
    bool open(emulator::DisplaySize size, Presentation presentation, const std::string& program,
              std::string& reason);

    void handle_events(WindowInput& input);

    // The three below need an open window.
    // A new picture of the display, shown from the next present().
    void show(const std::uint8_t* bits);
    void present();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

#endif  // EMULATOR_WINDOW_H
