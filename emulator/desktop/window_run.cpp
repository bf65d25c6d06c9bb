#include "emulator/desktop/window_run.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "emulator/core/console.h"
#include "emulator/core/epaper_panel.h"
#include "emulator/core/panel_picture.h"
#include "emulator/core/script.h"
#include "emulator/desktop/app_library.h"
#include "emulator/desktop/gif_recording.h"
#include "emulator/desktop/picture_file.h"
#include "emulator/desktop/window.h"

namespace emulator {

namespace {

class SessionInput : public WindowInput {
  public:
    explicit SessionInput(Session& session) : session_(session) {}
    void close_requested() override { closed = true; }
    void typed(unsigned char byte) override { session_.handle_bytes(&byte, 1); }
    // F12 is the emulator's: the app does not see it.
    void key(Key key, bool pressed) override {
        if (key == Key::f12) {
            screenshot_asked = screenshot_asked || pressed;
            return;
        }
        session_.key(key, pressed);
    }
    void pointer(int x, int y, bool pressed) override { session_.pointer(x, y, pressed); }

    bool closed = false;
    bool screenshot_asked = false;

  private:
    Session& session_;
};

class Stopwatch {
  public:
    std::int64_t now_ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Loads the rebuilt library; the running version stays when the new one cannot take over.
void switch_to_new_version(Session& session, const RunSettings& settings) {
    std::string reason;
    std::unique_ptr<AppLibrary> next = AppLibrary::load(settings.app_path, reason);
    if (next) {
        const Panel panel = next->app().panel();
        if (!same_panel(panel, session.panel())) {
            reason = "the new version of \"" + settings.app_path + "\" wants a " +
                     describe_panel(panel) + " panel (restart to change the panel)";
            next.reset();
        }
    }
    if (!next) {
        std::fprintf(stderr, "%s: kept the running app: %s\n", settings.program.c_str(),
                     reason.c_str());
        return;
    }
    session.replace_app(next->app());
    // The old version is destroyed only now, once nothing refers to it.
    *settings.app_library = std::move(next);
    std::fprintf(stderr, "%s: switched to the new version of \"%s\"\n", settings.program.c_str(),
                 settings.app_path.c_str());
}

void take_screenshot(const Session& session, const RunSettings& settings) {
    std::string path;
    std::string reason;
    if (write_screenshot(settings.program, session.bits(), session.size(), settings.saved_look,
                         path, reason)) {
        std::fprintf(stderr, "%s: screenshot %s\n", settings.program.c_str(), path.c_str());
    } else {
        std::fprintf(stderr, "%s: no screenshot: %s\n", settings.program.c_str(), reason.c_str());
    }
}

// What the window (and a recording) shows: the bits of each refresh at once, or an e-paper
// panel's way there, pass by pass.
class PanelView {
  public:
    explicit PanelView(DisplaySize size) : follower_(size) {}

    // Called every pass, with whether it refreshed the picture.
    bool pass(Session& session, std::int64_t now_ms, bool refreshed, Window& window,
              GifRecording* recording, std::string& reason) {
        EpaperPanel* panel = session.epaper();
        if (panel == nullptr) {
            if (refreshed) {
                window.show(session.bits());
                return recording == nullptr || recording->add(session.bits(), now_ms, reason);
            }
            return true;
        }
        if (!follower_.changed(*panel, now_ms)) {
            return true;
        }
        window.show_levels(follower_.levels());
        return recording == nullptr || recording->add_levels(follower_.levels(), now_ms, reason);
    }

  private:
    EpaperFollower follower_;
};

}  // namespace

int run_in_window(Session& session, const RunSettings& settings, Presentation presentation,
                  TerminalCharacterMode& terminal) {
    Window window;
    std::string reason;
    if (!window.open(session.size(), presentation, settings.program, settings.title, reason)) {
        terminal.restore();
        std::fprintf(stderr, "%s: cannot open the window: %s\n", settings.program.c_str(),
                     reason.c_str());
        return 1;
    }
    SessionInput input(session);
    ConsoleInput console(settings.input_descriptor);
    Stopwatch clock;
    std::optional<AppFileWatcher> watcher;
    if (!settings.app_path.empty() && settings.app_library != nullptr) {
        watcher.emplace(settings.app_path, clock.now_ms());
    }
    unsigned char bytes[ConsoleInput::bytes_per_pass];
    PanelView panel(session.size());
    const auto fail = [&](const std::string& message) {
        terminal.restore();
        std::fprintf(stderr, "%s: %s\n", settings.program.c_str(), message.c_str());
        return 1;
    };

    for (;;) {
        const std::int64_t pass_start = clock.now_ms();
        const std::int64_t pass_end = pass_start + pass_ms;
        window.handle_events(input);
        if (input.closed || EndingOnSignal::requested() != 0) {
            break;
        }
        if (input.screenshot_asked) {
            input.screenshot_asked = false;
            take_screenshot(session, settings);
        }
        const std::int64_t left_ms = pass_end - clock.now_ms();
        const std::size_t count = console.read_waiting(bytes, left_ms > 0 ? left_ms * 1000 : 0);
        session.handle_bytes(bytes, count);
        if (watcher && watcher->new_version_due(clock.now_ms())) {
            switch_to_new_version(session, settings);
        }
        const std::int64_t now_ms = clock.now_ms();
        const bool refreshed = session.refresh_if_due(now_ms);
        if (!panel.pass(session, now_ms, refreshed, window, settings.recording, reason)) {
            return fail(reason);
        }
        if (refreshed) {
            if (!settings.save_every.empty() &&
                !save_refresh(session, settings.save_every, reason, settings.saved_look)) {
                return fail(reason);
            }
            if (settings.ticks > 0 && session.tick() >= settings.ticks) {
                window.present();
                break;
            }
        }
        if (settings.script != nullptr) {
            if (!settings.script->play(session, now_ms)) {
                terminal.restore();
                return 1;
            }
            if (settings.script->finished()) {
                window.present();
                break;
            }
        }
        window.present();
        // A pass over input that is always readable (a file) still lasts its 10 ms.
        const std::int64_t rest_ms = pass_end - clock.now_ms();
        if (rest_ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(rest_ms));
        }
    }
    return 0;
}

}  // namespace emulator
