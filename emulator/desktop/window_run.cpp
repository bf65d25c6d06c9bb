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
#include "emulator/desktop/app_process.h"
#include "emulator/desktop/gif_recording.h"
#include "emulator/desktop/picture_file.h"
#include "emulator/desktop/window.h"
#include "emulator/pictures/message_line.h"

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

// Starts the rebuilt library in a process of its own and hands it the running version's state;
// the running version stays when the new one cannot take over. True when it took over.
bool switch_to_new_version(Session& session, const RunSettings& settings) {
    std::string reason;
    bool failed_while_loading = false;
    std::unique_ptr<AppProcess> next = AppProcess::start(
        settings.program, settings.app_path, settings.app_timeout_ms, reason, failed_while_loading);
    if (next) {
        const Panel panel = next->panel();
        if (!same_panel(panel, session.panel())) {
            reason = "the new version of " + quoted(settings.app_path) + " wants a " +
                     describe_panel(panel) + " panel (restart to change the panel)";
            next.reset();
        }
    }
    const bool running_failed = session.failed();
    std::string save_failure;
    if (next) {
        std::vector<std::uint8_t> state;
        // A failed version has no state to give; one that fails while giving it is reported,
        // and the new version starts without.
        if (!session.guarded("save_state",
                             [&] { state = (*settings.app_process)->save_state(); })) {
            state.clear();
            save_failure = running_failed ? "" : session.failure();
        }
        next->attach_picture(session.picture_buffer());
        try {
            if (!state.empty()) {
                next->restore_state(state.data(), state.size());
            }
        } catch (const AppFailure& failure) {
            reason =
                "the new version " + failure.happened() + " in restore_state: " + failure.what();
            next.reset();
        }
    }
    if (!next) {
        print_message(settings.program,
                      std::string(session.failed() ? "the failed app stays until the next build"
                                                   : "kept the running app") +
                          ": " + reason);
        return false;
    }
    if (!save_failure.empty()) {
        print_message(settings.program,
                      save_failure + "; the new version starts without its state");
    }
    session.replace_app(*next);
    // The old version is ended only now, once nothing refers to it.
    *settings.app_process = std::move(next);
    print_message(settings.program, "switched to the new version of " + quoted(settings.app_path));
    return true;
}

void take_screenshot(const Session& session, const RunSettings& settings) {
    std::string path;
    std::string reason;
    if (write_screenshot(settings.program, session.bits(), session.size(), settings.saved_look,
                         path, reason)) {
        print_message(settings.program, "screenshot " + path);
    } else {
        print_message(settings.program, "no screenshot: " + reason);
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
        print_message(settings.program, "cannot open the window: " + reason);
        return 1;
    }
    SessionInput input(session);
    ConsoleInput console(settings.input_descriptor);
    Stopwatch clock;
    std::optional<AppFileWatcher> watcher;
    if (!settings.app_path.empty() && settings.app_process != nullptr) {
        watcher.emplace(settings.app_path, clock.now_ms());
    }
    unsigned char bytes[ConsoleInput::bytes_per_pass];
    PanelView panel(session.size());
    const auto fail = [&](const std::string& message) {
        terminal.restore();
        print_message(settings.program, message);
        return 1;
    };
    // A failure is reported once. An app from a library waits, marked stale, for its next
    // build; an app built into the program ends the run.
    bool failure_reported = false;
    const auto report_failure = [&]() {
        if (!session.failed() || failure_reported) {
            return false;
        }
        failure_reported = true;
        if (!watcher) {
            terminal.restore();
            print_message(settings.program, session.failure());
            return true;
        }
        print_message(
            settings.program,
            session.failure() + "; the last good picture stays, marked stale, until a new build");
        window.mark_stale(true);
        return false;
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
        if (report_failure()) {
            return app_failed_status;
        }
        if (watcher && watcher->new_version_due(clock.now_ms())) {
            if (switch_to_new_version(session, settings)) {
                failure_reported = false;
                window.mark_stale(false);
            } else {
                report_failure();  // the running version's, in save_state
            }
        }
        const std::int64_t now_ms = clock.now_ms();
        const bool refreshed = session.refresh_if_due(now_ms);
        if (report_failure()) {
            return app_failed_status;
        }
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
            const bool played = settings.script->play(session, now_ms);
            if (report_failure()) {
                return app_failed_status;
            }
            if (!played) {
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
    return session.failed() ? app_failed_status : 0;
}

}  // namespace emulator
