/*
 * Finds, inspects and drives another program's windows over one Xlib connection kept in display_.
 * open() has to succeed before the searching, reading and input calls, which hand display_
 * straight to Xlib. The waiting calls poll the window tree from the root until titles match, and
 * the ids they return are what the other calls work on. Calls that fake input or change a window's
 * place, size or cover end with XSync, so the server has handled the request when they return,
 * though the program under test may not have reacted yet.
 */
#include "tests/end_to_end/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

namespace {

// The program's windows come and go while the test looks at them; an X error about a window
// that has just gone must not end the test process, as Xlib's default handler would.
int ignore_x_error(Display*, XErrorEvent*) {
    // Xlib ignores this value. The call whose request failed then returns zero or null itself,
    // which is how size() and capture() come to return nothing for a window that has gone.
    return 0;
}

}  // namespace

XDisplay::~XDisplay() {
    close();
}

void XDisplay::close() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        // Null marks the connection as closed, so the destructor does nothing after an explicit
        // close().
        display_ = nullptr;
    }
}

bool XDisplay::open(const std::string& name) {
    display_ = XOpenDisplay(name.c_str());
    if (display_ != nullptr) {
        // The handler belongs to the whole process, not to this connection, so it covers every
        // XDisplay opened in the test.
        XSetErrorHandler(ignore_x_error);
    }
    return display_ != nullptr;
}

// Probes with a short-lived connection of its own, so it needs no XDisplay object and leaves
// display_ of an open one alone.
bool XDisplay::answers(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME when that is absent or of
// another type. A window with neither gives nothing, which compares unequal to any title, even an
// empty one.
std::optional<std::string> XDisplay::title_of(WindowId window) {
    const Atom net_wm_name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so 1024 reads at most 4096 bytes of title.
    if (XGetWindowProperty(display_, window, net_wm_name, 0, 1024, False, utf8_string, &type,
                           &format, &count, &remaining, &data) == Success &&
        data != nullptr) {
        std::string title(reinterpret_cast<const char*>(data), count);
        // Xlib allocated the data, so it is freed whether or not the type turns out to be right;
        // the string already holds a copy.
        XFree(data);
        if (type == utf8_string && format == 8) {
            return title;
        }
    }
    char* name = nullptr;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return std::nullopt;
}

// Searches depth first and stops at the first match, mapped or not. It looks below the direct
// children too, because a window manager may put a program's window inside a frame of its own.
std::optional<WindowId> XDisplay::find_window(WindowId parent, const std::string& title) {
    Window root = 0;
    Window parent_of_parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, parent, &root, &parent_of_parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<WindowId> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (title_of(children[i]) == title) {
            found = children[i];
        } else {
            found = find_window(children[i], title);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::optional<WindowId> XDisplay::wait_for_window(const std::string& title,
                                                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The body runs before the deadline is tested, so even a zero timeout gets one look. Each
    // round searches again from the root, since a window found earlier may have been unmapped or
    // replaced.
    do {
        const std::optional<WindowId> window = find_window(DefaultRootWindow(display_), title);
        XWindowAttributes attributes;
        if (window && XGetWindowAttributes(display_, *window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void XDisplay::find_windows(WindowId parent, const std::string& title,
                            std::vector<WindowId>& found) {
    Window root = 0;
    Window parent_of_parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, parent, &root, &parent_of_parent, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Only a mapped match is collected, and its own children are then skipped. A match that is
        // not yet viewable is searched like any other window.
        if (title_of(children[i]) == title &&
            XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found.push_back(children[i]);
        } else {
            find_windows(children[i], title, found);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
}

std::vector<WindowId> XDisplay::wait_for_windows(const std::string& title, std::size_t count,
                                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<WindowId> found;
    do {
        // Each round starts afresh; without this a window seen in two rounds would be counted
        // twice.
        found.clear();
        find_windows(DefaultRootWindow(display_), title, found);
        if (found.size() >= count) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return found;
}

std::optional<std::pair<int, int>> XDisplay::size(WindowId window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return std::nullopt;
    }
    return std::make_pair(attributes.width, attributes.height);
}

std::optional<Screenshot> XDisplay::capture(WindowId window) {
    const std::optional<std::pair<int, int>> window_size = size(window);
    if (!window_size) {
        return std::nullopt;
    }
    const auto [width, height] = *window_size;
    // The server refuses an image of a window that is unmapped or partly off the screen, and the
    // caller then gets nothing and may try again.
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    // Normalise whatever channel layout the visual has to 0xRRGGBB.
    auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
        if (mask == 0) {
            return 0;
        }
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) {
            ++shift;
        }
        // The mask moved down to bit 0 is also the channel's largest value, used to stretch it to
        // 0..255. With mask 0xf800 the shift is 11 and the maximum 31, so a channel value of 31
        // becomes 255 and 16 becomes 131. A zero mask has to return earlier, as the loop above
        // would find no set bit.
        const unsigned long maximum = mask >> shift;
        return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
    };
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Pixels are appended row by row, the order Screenshot::at() relies on when it
            // computes y * width + x.
            shot.pixels.push_back(channel(pixel, image->red_mask) << 16 |
                                  channel(pixel, image->green_mask) << 8 |
                                  channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return shot;
}

void XDisplay::request_close(WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    // Nothing here waits for a reply, so without the flush the request could stay in Xlib's
    // buffer.
    XFlush(display_);
}

bool XDisplay::press_keys(WindowId window, const std::vector<std::string>& keysym_names) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        return false;
    }
    // Faked keys go to whichever window has the focus, so it is set before the first key.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    for (const std::string& name : keysym_names) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        // Zero is never a valid key code, so it stands for both an unknown name and a symbol that
        // no key carries. Keys earlier in the list have been sent by then. No modifier is pressed,
        // so each name means its key struck alone.
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
        if (code == 0) {
            return false;
        }
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
    }
    return true;
}

bool XDisplay::pointer_to(WindowId window, int x, int y) {
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    // Faked motion takes screen coordinates: with the window's inside at (100, 50), window point
    // (81, 41) becomes (181, 91).
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &root_x,
                               &root_y, &child)) {
        return false;
    }
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    XSync(display_, False);
    return true;
}

// Acts wherever the pointer is, so pointer_to() comes first; a drag is press, pointer_to(),
// release.
bool XDisplay::button(bool pressed) {
    XTestFakeButtonEvent(display_, 1, pressed ? True : False, CurrentTime);
    XSync(display_, False);
    return true;
}

void XDisplay::move(WindowId window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

void XDisplay::resize(WindowId window, int width, int height) {
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

std::optional<std::pair<int, int>> XDisplay::position(WindowId window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translating the window's own (0, 0) gives its place on the screen even when it sits inside
    // another window.
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                               &child)) {
        return std::nullopt;
    }
    return std::make_pair(x, y);
}

WindowId XDisplay::cover(WindowId window, std::uint32_t colour) {
    const std::optional<std::pair<int, int>> where = position(window);
    const std::optional<std::pair<int, int>> extent = size(window);
    XSetWindowAttributes attributes{};
    // The server paints this background by itself when the window is mapped, so nobody has to
    // draw. The colour is used as a raw pixel value, which matches 0xRRGGBB on a screen with that
    // channel layout.
    attributes.background_pixel = colour;
    // No window manager would place it anywhere else, and none runs under Xvfb anyway.
    attributes.override_redirect = True;
    const Window cover =
        XCreateWindow(display_, DefaultRootWindow(display_), where ? where->first : 0,
                      where ? where->second : 0, extent ? static_cast<unsigned>(extent->first) : 1,
                      extent ? static_cast<unsigned>(extent->second) : 1, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XMapRaised(display_, cover);
    XSync(display_, False);
    return cover;
}

void XDisplay::hide(WindowId cover) {
    // Destroying the window makes the server uncover what lay beneath; the id must not be used
    // afterwards.
    XDestroyWindow(display_, cover);
    XSync(display_, False);
}
