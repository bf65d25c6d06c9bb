// emulator::run in the browser: the app's picture refreshed from the browser's timer and put on
// the page's canvas, the command line and the pointer fed from the page's events.
#include "web/browser_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "host/console.h"
#include "host/presentation.h"
#include "web/key_codes.h"

namespace {

constexpr std::int32_t shortest_period_ms = 10;

// Everything one page runs: created once by run() and never destroyed, since the page outlives
// every call into it.
struct BrowserSession {
    emulator::App& app;
    int width;
    int height;
    std::vector<std::uint8_t> bits;
    std::vector<std::uint8_t> rgba;
    LowLevelRenderer renderer;
    CommandLine line{stdout};
    std::int32_t tick = 0;
    double start_ms;

    BrowserSession(emulator::App& app_, emulator::DisplaySize size)
        : app(app_),
          width(size.width),
          height(size.height),
          bits((std::size_t(size.width) * std::size_t(size.height) + 7) / 8, 0),
          rgba(std::size_t(size.width) * std::size_t(size.height) * 4, 0),
          renderer(bits.data(), size.width, size.height),
          start_ms(emscripten_get_now()) {}

    void present() {
        expand_bits_to_rgba(bits.data(), rgba.data(), std::size_t(width) * std::size_t(height));
    }
};

BrowserSession* session = nullptr;

}  // namespace

// Defined in web/browser_page.js, which is part of every app's module.
EM_JS(void, browser_page_start, (int width, int height, const std::uint8_t* rgba),
      { browserPage.start(width, height, rgba); });
EM_JS(void, browser_page_present, (std::int32_t tick), { browserPage.present(tick); });

namespace {

void refresh(void*) {
    ++session->tick;
    const auto elapsed_ms = static_cast<std::int64_t>(emscripten_get_now() - session->start_ms);
    session->app.draw(session->renderer,
                      emulator::Frame{session->tick, elapsed_ms, session->line.text()});
    session->present();
    browser_page_present(session->tick);
}

}  // namespace

int emulator::run(App& app, int /*argc*/, char** /*argv*/) {
    emulator::DisplaySize size = app.display_size();
    if (size.width <= 0 || size.height <= 0) {
        std::fprintf(stderr, "emulator: the app's display size %d x %d is not a picture\n",
                     size.width, size.height);
        return 2;
    }
    const std::int32_t period_ms = std::max(app.refresh_period_ms(), shortest_period_ms);
    session = new BrowserSession(app, size);
    // Until the first refresh the canvas shows dark pixels, as the window does.
    session->present();
    browser_page_start(size.width, size.height, session->rgba.data());
    emscripten_set_interval(refresh, period_ms, nullptr);
    // Leaves main without unwinding its stack, so an app that main owns stays valid.
    emscripten_exit_with_live_runtime();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void browser_host_type(int byte) {
    // The line is emptied by the byte that ends it, so the app gets a copy taken before.
    const std::string before = session->line.text();
    if (session->line.apply(static_cast<unsigned char>(byte))) {
        session->app.command(before.c_str());
    }
}

EMSCRIPTEN_KEEPALIVE const char* browser_host_line() {
    return session->line.text();
}

EMSCRIPTEN_KEEPALIVE void browser_host_pointer(int x, int y, int pressed) {
    session->app.pointer(x, y, pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void browser_host_key(const char* code, int pressed) {
    session->app.key(key_of_code(code), pressed != 0);
}

EMSCRIPTEN_KEEPALIVE std::int32_t browser_host_tick() {
    return session->tick;
}
}
