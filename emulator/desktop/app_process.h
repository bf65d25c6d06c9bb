// An app loaded with --app runs in a process of its own, so that whatever it does (throw, crash,
// loop) cannot take the window, the terminal or a recording with it. The process is this program
// started again; it loads the library and answers the calls that a stand-in in the emulator
// passes on over a socket. The display buffer is memory the two processes share.
#ifndef EMULATOR_APP_PROCESS_H
#define EMULATOR_APP_PROCESS_H

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/emulator.h"

namespace emulator {

// The time a call into the app may take by default (--app-timeout).
constexpr std::int32_t default_app_timeout_ms = 2000;

// The stand-in for the app in the emulator. A call the app's process does not answer (the app
// threw, crashed, ended the process, or did not return within the time limit) throws
// AppFailure; the process is then ended, and the stand-in is not called again.
class AppProcess : public App {
  public:
    // Starts the process and loads the library in it. Nothing, with a one-line reason, when the
    // process cannot start or the library does not load; app_failed then tells whether the app
    // itself failed while loading (threw, crashed or hung) rather than being no app at all.
    static std::unique_ptr<AppProcess> start(const std::string& program, const std::string& library,
                                             std::int32_t timeout_ms, std::string& reason,
                                             bool& app_failed);

    // Asks the process to destroy the app and end, and ends it when it does not within the
    // time limit.
    ~AppProcess() override;
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Where each picture the app draws is copied: the session's buffer. Its content is what
    // the app draws over first, so that a new version starts from the picture shown.
    void attach_picture(std::uint8_t* bits);

    void draw(LowLevelRenderer& renderer, const Frame& frame) override;
    void command(const char* line) override;
    void pointer(int x, int y, bool pressed) override;
    void key(Key key, bool pressed) override;
    // As the app answered while loading.
    DisplaySize display_size() const override {
        return {panel_logical_width(panel_), panel_logical_height(panel_)};
    }
    Panel panel() const override { return panel_; }
    std::int32_t refresh_period_ms() const override { return period_ms_; }
    const char* window_title() const override { return title_.empty() ? nullptr : title_.c_str(); }
    std::vector<std::uint8_t> save_state() override;
    void restore_state(const std::uint8_t* bytes, std::size_t size) override;

    pid_t pid() const { return pid_; }

  private:
    struct Reply {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> payload;
    };

    AppProcess() = default;
    // Sends one message and waits for its answer within the time limit; throws AppFailure.
    Reply call(std::uint32_t type, const std::vector<std::uint8_t>& payload,
               std::int32_t timeout_ms);
    [[noreturn]] void failed(const std::string& happened, const std::string& detail);
    // Reaps the process, waiting up to wait_ms for it to end by itself before killing it.
    int reap(std::int32_t wait_ms);

    pid_t pid_ = -1;
    int socket_ = -1;
    std::uint8_t* shared_ = nullptr;
    std::uint8_t* picture_ = nullptr;
    Panel panel_{0, 0, PanelLayout::rows, 0};
    std::int32_t period_ms_ = 500;
    std::string title_;
    std::int32_t timeout_ms_ = default_app_timeout_ms;
};

// In a process started by AppProcess::start: serves the app's calls until told to end, and
// returns true with the exit status. In any other process: false, at once.
bool serve_app_process_if_asked(int& status);

}  // namespace emulator

#endif  // EMULATOR_APP_PROCESS_H
