#include "emulator/desktop/window_run.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "emulator/core/console.h"
#include "emulator/core/epaper_panel.h"
#include "emulator/core/script.h"
#include "emulator/desktop/app_library.h"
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

// Loads the rebuilt library; the running version stays when the new one cannot take over.
void switch_to_new_version(Session& session, const RunSettings& settings) {
    std::string reason;
    std::unique_ptr<AppLibrary> next = AppLibrary::load(settings.app_path, reason);
    if (next) {
        const DisplaySize size = next->app().display_size();
        if (size.width != session.size().width || size.height != session.size().height) {
            reason = "the new version of \"" + settings.app_path + "\" wants a " +
                     std::to_string(size.width) + " x " + std::to_string(size.height) +
                     " display (restart to change the size)";
            next.reset();
        }
    }
    if (!next) {
        print_message(settings.program, "kept the running app: " + reason);
        return;
    }
    session.replace_app(next->app());
    // The old version is destroyed only now, once nothing refers to it.
    *settings.app_library = std::move(next);
    print_message(settings.program, "switched to the new version of " + quoted(settings.app_path));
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

// What the window shows between refreshes: the bits at once, or an e-paper panel's way there.
class PanelView {
  public:
    PanelView(const RunSettings& settings, DisplaySize size)
        : levels_(std::size_t(size.width) * std::size_t(size.height)) {
        if (settings.epaper_refresh) {
            panel_.emplace(size, settings.epaper);
        }
    }

    void refreshed(const Session& session, std::int64_t now_ms, Window& window) {
        if (!panel_) {
            window.show(session.bits());
            return;
        }
        panel_->show(session.bits(), now_ms, session.refresh_request());
        animating_ = true;
    }

    // Called every pass: while a flash runs the window follows it, and once more after.
    void pass(std::int64_t now_ms, Window& window) {
        if (!panel_ || !animating_) {
            return;
        }
        animating_ = panel_->animating(now_ms);
        panel_->levels_at(now_ms, levels_.data());
        window.show_levels(levels_.data());
    }

  private:
    std::optional<EpaperPanel> panel_;
    std::vector<std::uint8_t> levels_;
    bool animating_ = false;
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
    if (!settings.app_path.empty() && settings.app_library != nullptr) {
        watcher.emplace(settings.app_path, clock.now_ms());
    }
    unsigned char bytes[ConsoleInput::bytes_per_pass];
    PanelView panel(settings, session.size());
    const auto fail = [&](const std::string& message) {
        terminal.restore();
        print_message(settings.program, message);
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
        if (session.refresh_if_due(now_ms)) {
            panel.refreshed(session, now_ms, window);
            if (!settings.save_every.empty() &&
                !save_refresh(session, settings.save_every, reason, settings.saved_look)) {
                return fail(reason);
            }
            if (settings.recording != nullptr &&
                !settings.recording->add(session.bits(), now_ms, reason)) {
                return fail(reason);
            }
            if (settings.ticks > 0 && session.tick() >= settings.ticks) {
                panel.pass(now_ms, window);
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
                panel.pass(now_ms, window);
                window.present();
                break;
            }
        }
        panel.pass(now_ms, window);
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
