// What a test needs from the X server: find the program's window by its title, read its size
// and contents, and ask it to close the way a window manager does when the close button is
// pressed (there is no window manager under Xvfb). Xlib itself stays out of this header: its
// macros (None, Bool, Status) break GoogleTest's headers.
#ifndef TESTS_END_TO_END_X_DISPLAY_H
#define TESTS_END_TO_END_X_DISPLAY_H

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A window's pixels as 0xRRGGBB, rows from the top, left to right.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct _XDisplay;

// An X window id, as Xlib's Window.
using WindowId = unsigned long;

class XDisplay {
  public:
    XDisplay() = default;
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool open(const std::string& name);
    // Closes the connection, so that a server stopped afterwards is lost by the program only.
    void close();

    // Whether an X server accepts connections on the display `name`.
    static bool answers(const std::string& name);

    // The first top-level window whose _NET_WM_NAME or WM_NAME is `title`, once it is mapped.
    std::optional<WindowId> wait_for_window(const std::string& title,
                                            std::chrono::milliseconds timeout);

    // The top-level windows titled `title`, once `count` of them are mapped (fewer when the
    // timeout passes first).
    std::vector<WindowId> wait_for_windows(const std::string& title, std::size_t count,
                                           std::chrono::milliseconds timeout);

    // Width and height of the window's inside, or nothing if it no longer exists.
    std::optional<std::pair<int, int>> size(WindowId window);

    std::optional<Screenshot> capture(WindowId window);

    // Sends WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager's close button does.
    void request_close(WindowId window);

    // Through the X test extension, as a user at the keyboard and the mouse: gives the window
    // the keyboard focus and presses and releases each key, named as X keysyms ("a", "space",
    // "BackSpace", "Delete", "Return"). False when the server has no test extension or a key
    // has no code.
    bool press_keys(WindowId window, const std::vector<std::string>& keysym_names);
    // The pointer to (x, y) inside the window, and button 1 pressed or released there.
    bool pointer_to(WindowId window, int x, int y);
    bool button(bool pressed);

    // Moves the window on the screen, as a window manager would.
    void move(WindowId window, int x, int y);
    // Resizes it, as a user dragging its corner.
    void resize(WindowId window, int width, int height);
    // Where its top-left corner is on the screen.
    std::optional<std::pair<int, int>> position(WindowId window);

    // A plain window of one colour (0xRRGGBB) over the whole of `window`, mapped and drawn,
    // as another program's window covering it; hide() takes it away again, uncovering it.
    WindowId cover(WindowId window, std::uint32_t colour);
    void hide(WindowId cover);

  private:
    std::optional<std::string> title_of(WindowId window);
    std::optional<WindowId> find_window(WindowId parent, const std::string& title);
    void find_windows(WindowId parent, const std::string& title, std::vector<WindowId>& found);

    _XDisplay* display_ = nullptr;
};

#endif  // TESTS_END_TO_END_X_DISPLAY_H
