// emulator::run in the browser: the loop's session (command line, refresh ticker, the app's
// buffer) driven by the browser's timer, its picture put on the page's canvas, and the page's
// input handed to it.
#include "web/browser_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "emulator/core/loop.h"
#include "emulator/core/panel_picture.h"
#include "emulator/core/presentation.h"
#include "emulator/emulator.h"
#include "web/key_codes.h"

namespace {

// Everything one page runs: created once by run() and never destroyed, since the page outlives
// every call into it.
struct BrowserPage {
    emulator::Session session;
    std::vector<std::uint8_t> rgba;
    double start_ms;

    // The page shows what the window does: the picture decoded from the panel's native bytes.
    BrowserPage(emulator::App& app, const Panel& panel)
        : session(panel, app, stdout),
          rgba(std::size_t(panel_logical_width(panel)) * std::size_t(panel_logical_height(panel)) *
                   4,
               0),
          start_ms(emscripten_get_now()) {}

    void present() {
        const emulator::DisplaySize size = session.size();
        emulator::expand_bits_to_rgba(session.bits(), rgba.data(),
                                      std::size_t(size.width) * std::size_t(size.height));
    }
};

BrowserPage* page = nullptr;

}  // namespace

// Defined in web/browser_page.js, which is part of every app's module.
EM_JS(void, browser_page_start, (int width, int height, const std::uint8_t* rgba),
      { browserPage.start(width, height, rgba); });
EM_JS(void, browser_page_present, (std::int32_t tick), { browserPage.present(tick); });

namespace {

// One pass of the loop, as in the window: a refresh when a period has passed on the page's
// clock, missed ones not made up (a hidden page's timer runs seldom).
void pass(void*) {
    const auto now_ms = static_cast<std::int64_t>(emscripten_get_now() - page->start_ms);
    if (page->session.refresh_if_due(now_ms)) {
        page->present();
        browser_page_present(page->session.tick());
    }
}

}  // namespace

int emulator::run(App& app, int /*argc*/, char** /*argv*/) {
    const Panel panel = app.panel();
    const std::string problem = emulator::panel_problem(panel);
    if (!problem.empty()) {
        std::fprintf(stderr, "emulator: %s\n", problem.c_str());
        return 2;
    }
    const DisplaySize size = emulator::panel_display_size(panel);
    page = new BrowserPage(app, panel);
    // Until the first refresh the canvas shows dark pixels, as the window does.
    page->present();
    browser_page_start(size.width, size.height, page->rgba.data());
    emscripten_set_interval(pass, double(emulator::pass_ms), nullptr);
    // Leaves main without unwinding its stack, so an app that main owns stays valid.
    emscripten_exit_with_live_runtime();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void browser_host_type(int byte) {
    const auto typed = static_cast<unsigned char>(byte);
    page->session.handle_bytes(&typed, 1);
}

EMSCRIPTEN_KEEPALIVE const char* browser_host_line() {
    return page->session.command_line();
}

EMSCRIPTEN_KEEPALIVE void browser_host_pointer(int x, int y, int pressed) {
    page->session.pointer(x, y, pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void browser_host_key(const char* code, int pressed) {
    page->session.key(key_of_code(code), pressed != 0);
}

EMSCRIPTEN_KEEPALIVE std::int32_t browser_host_tick() {
    return page->session.tick();
}
}
