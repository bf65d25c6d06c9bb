// The browser host: emulator::run for apps built to WebAssembly with emscripten, and the calls
// between the module and its page (web/page.html, web/browser_page.js).
//
// In the browser, run() sets the page up for the app's display, starts the browser's timer for
// the loop's passes (one per 10 ms, a refresh whenever the app's period has passed, as in the
// window) and returns control to the browser; it never returns to its caller, so an app that
// lives on main's stack stays alive for as long as the page. The page has no command line: run()
// takes no options there (the page takes ?scale=N in its address). An app whose display size is
// out of bounds gets one line on the browser's console and on the page, and status 2.
//
// Apps must not block. Every call into the app (draw from the timer, command, pointer and key
// from the page's events) runs on the page's one thread, and the page shows nothing new and
// takes no input until the call returns: no sleeping, no waiting for input, no endless loops.
#ifndef WEB_BROWSER_HOST_H
#define WEB_BROWSER_HOST_H

#include <cstdint>

// Called by the page, never by apps.
extern "C" {
// A byte typed into the command-line field, handled by the terminal's line rules.
void browser_host_type(int byte);
// The command line as it stands, for the field to show.
const char* browser_host_line();
// A pointer event inside the display, already in display coordinates.
void browser_host_pointer(int x, int y, int pressed);
// A key of the display: code is the KeyboardEvent's code ("KeyA", "ArrowLeft", ...).
void browser_host_key(const char* code, int pressed);
// The tick of the picture on the canvas, 0 before the first refresh.
std::int32_t browser_host_tick();
}

#endif  // WEB_BROWSER_HOST_H
