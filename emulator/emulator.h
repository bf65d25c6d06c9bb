// The emulator as a library: your own screen code in a desktop window, in headless runs and in
// golden-picture checks, with the same LowLevelRenderer that the device uses.
//
// An app draws into the display's buffer through the renderer that draw() receives; the buffer
// keeps the previous picture, so an app clears it when it wants a fresh one. The buffer is the
// panel's own (App::panel: its memory layout and rotation), and the frame hands it over too. run()
// owns the loop: it parses the command line (--help lists every option), opens the window or runs
// headless, reads the terminal (or --input), counts refreshes and calls the app.
//
//     struct Clock : emulator::App {
//         void draw(LowLevelRenderer& r, const emulator::Frame& frame) override {
//             r.clear_buffer();
//             r.set_font(&font_5x5);
//             r.draw_string_scaled(10, 10, frame.command_line, 2, 1);
//         }
//     };
//     int main(int argc, char** argv) { Clock app; return emulator::run(app, argc, argv); }
//
// Every call into the app comes from the loop's one thread, between two passes of at most a
// few milliseconds each: an app must not block in any of them. Built for the browser
// (web/browser_host.h), the same app runs on the page's one thread, where a call that blocks
// freezes the page. Loaded with display-emulator --app, it runs in a process of its own: a call
// that throws, crashes or takes longer than --app-timeout fails the app without taking the
// emulator down (docs/testing-screens.md).
#ifndef EMULATOR_EMULATOR_H
#define EMULATOR_EMULATOR_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "renderer/low_level_renderer.h"
#include "renderer/panel.h"

namespace emulator {

// How the picture drawn now reaches an e-paper panel (--refresh epaper): automatic lets the
// emulator choose (full after every --full-every partial refreshes, or when more than
// --full-share percent of the pixels change), full flashes the whole panel, partial changes
// only the differing pixels (of a window, with Frame::request_partial_refresh). Asked for in
// App::draw, it applies to that picture only. Each refresh takes its time (--flash-ms,
// --partial-ms); saved pictures keep the exact bits the panel holds, the window and recordings
// show the steps. Without --refresh epaper it changes nothing.
enum class Refresh : std::int32_t { automatic, full, partial };

// A rectangle of the panel in logical coordinates (what the viewer sees): the window of a
// partial e-paper refresh. An empty one (width or height 0 or less) stands for the whole panel.
struct RefreshArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What App::draw is told about the refresh under way.
struct Frame {
    std::int32_t tick;         // 1 for the first refresh
    std::int64_t elapsed_ms;   // since the start, on the emulator's clock
    const char* command_line;  // the line being typed, as the demonstration shows it

    // How this picture reaches an e-paper panel; the last request of a draw counts. A request
    // made while the panel is busy waits until it is free, as on the device.
    void request_refresh(Refresh kind) const {
        if (refresh_request != nullptr) {
            *refresh_request = kind;
        }
        if (refresh_area != nullptr) {
            *refresh_area = RefreshArea{};
        }
    }
    // A partial refresh of one rectangle (logical coordinates, cut to the panel): only the
    // pixels inside it change on an e-paper panel, the rest keeps what it showed.
    void request_partial_refresh(int x, int y, int width, int height) const {
        if (refresh_request != nullptr) {
            *refresh_request = Refresh::partial;
        }
        if (refresh_area != nullptr) {
            *refresh_area = RefreshArea{x, y, width, height};
        }
    }
    // Where the emulator takes the request from; none in a frame made up for a test.
    Refresh* refresh_request = nullptr;
    RefreshArea* refresh_area = nullptr;

    // The panel's own bytes, as its controller takes them (panel_buffer_size(panel) of them,
    // the layout and rotation of App::panel): the renderer handed to draw writes into them, and
    // firmware code that writes the controller's bytes itself, or builds its own renderer over
    // them, writes here. What is shown is decoded from these bytes. Null in a frame made up for
    // a test.
    std::uint8_t* native_buffer = nullptr;
    std::size_t native_buffer_size = 0;
    Panel panel{0, 0, PanelLayout::rows, 0};

    // Whether the e-paper panel (--refresh epaper) is still busy with a refresh, as the
    // controller's busy line tells the device; always false on an instant display.
    bool panel_busy = false;
};

// The size of the emulated panel in pixels, each side 1 to largest_display_side.
struct DisplaySize {
    int width;
    int height;
};

// The largest side of a display: 4096 pixels, 64 MiB as the window's RGBA. Pictures read for
// a display (a golden, a PNG's declared size) are held to it as well.
constexpr int largest_display_side = 4096;

namespace detail {

// What an app that still calls the free request_refresh asked for: one slot in each module
// (the program, or an app's shared library, which exports nothing to the program and is
// exported to by nothing), read back through the app, which belongs to its module.
[[gnu::visibility("hidden")]] inline Refresh& deprecated_refresh_request() {
    static Refresh request = Refresh::automatic;
    return request;
}

}  // namespace detail

// Keys of the window that reach App::key. Printable characters also edit the command line
// (as typed in the terminal); the app sees the key as well.
enum class Key : std::int32_t {
    unknown = 0,
    // Letters and digits as their upper-case ASCII codes: 'A' .. 'Z', '0' .. '9'.
    space = ' ',
    enter = 256,
    escape,
    backspace,
    tab,
    delete_key,
    insert,
    home,
    end,
    page_up,
    page_down,
    left,
    right,
    up,
    down,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

class App {
  public:
    virtual ~App() = default;
    virtual void draw(LowLevelRenderer& renderer, const Frame& frame) = 0;  // once per refresh
    virtual void command([[maybe_unused]] const char* line) {}  // Enter on the command line
    virtual void pointer([[maybe_unused]] int x, [[maybe_unused]] int y,
                         [[maybe_unused]] bool pressed) {}  // display coordinates
    // A key of the window pressed (pressed true) or released; terminal input reaches only the
    // command line. F12 is the emulator's screenshot key and does not come here.
    virtual void key([[maybe_unused]] Key key, [[maybe_unused]] bool pressed) {}
    // Asked once, before the first refresh, by the default panel(): the panel's size (400 x 300
    // unless overridden; each side 1 to largest_display_side).
    virtual DisplaySize display_size() const { return {400, 300}; }
    // Asked once, before the first refresh: the panel as its controller sees it (native size,
    // memory layout, rotation; renderer/panel.h). The renderer handed to draw is built from it,
    // and everything shown is decoded from its native bytes through its layout and rotation.
    // The default is today's layout at display_size(), unturned; an app that overrides it
    // needs no display_size(), since the logical size follows from the panel. A reloaded
    // version (--app) must keep the panel of the running one.
    virtual Panel panel() const {
        const DisplaySize size = display_size();
        return Panel{size.width, size.height, PanelLayout::rows, 0};
    }
    // Asked once, before the first refresh: the time between refreshes in milliseconds (500
    // unless overridden; values below 10 count as 10).
    virtual std::int32_t refresh_period_ms() const { return 500; }
    // State across a reload (--app): the running version is asked for bytes to hand over
    // (at most 16 MiB), and the new version gets them before its first draw. Nothing is handed
    // over by default, nor from a version that failed.
    virtual std::vector<std::uint8_t> save_state() { return {}; }
    virtual void restore_state([[maybe_unused]] const std::uint8_t* bytes,
                               [[maybe_unused]] std::size_t size) {}
    // Asked once, before the window opens: its title. Null or empty (the default) titles it
    // after the program, or after the library for an app loaded with --app ("libclock.so" ->
    // "clock").
    virtual const char* window_title() const { return nullptr; }

    // What the deprecated free request_refresh asked for since the last call, taken from the
    // app's own module; the emulator calls it after each draw. Not to be overridden.
    virtual Refresh take_deprecated_refresh_request() {
        const Refresh request = detail::deprecated_refresh_request();
        detail::deprecated_refresh_request() = Refresh::automatic;
        return request;
    }
};

// The request of a draw, as apps made it before Frame::request_refresh; it works as that does.
[[deprecated("ask the frame handed to draw: frame.request_refresh(kind)")]] inline void
request_refresh(Refresh kind) {
    detail::deprecated_refresh_request() = kind;
}

// Runs the app: parses the options of argv (--help lists them, and docs/emulator.md), checks
// every file they name, then runs the window (titled by App::window_title) or the headless loop.
// Returns the exit status for main: 0 done, 1 a picture differs from its golden (--check or a
// script's check) or an error while running, 2 bad input (one line on standard error, nothing
// written), 3 the app failed: a call into it threw (one line says what, in which call, at which
// tick; the terminal is put back and a recording finished). An app that crashes ends the process
// by its signal, with the terminal put back and a recording finished first.
int run(App& app, int argc, char** argv);

}  // namespace emulator

// A shared library loaded with display-emulator --app PATH exports these two functions. The
// emulator destroys an app only through the library that created it. Such a library links
// LowLevelRenderer::emulator_interface (this header and the renderer), not the emulator, whose
// loop is the loading program's.
extern "C" emulator::App* emulator_create_app();
extern "C" void emulator_destroy_app(emulator::App* app);

#endif  // EMULATOR_EMULATOR_H
