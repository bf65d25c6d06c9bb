/*
 * Runs one pass of the loop for an app and gives a run its way out on a signal. Typed bytes go
 * through the command line to the app; when the ticker lets a pass through, the app draws into the
 * session's buffer, and the refresh it asks for travels back through a file-level variable.
 */
#include "emulator/loop.h"

#include <csignal>
#include <cstdio>

#include "emulator/picture_file.h"

namespace emulator {

namespace {

// What the app asked for during the draw under way; the loop's one thread is the only user.
Refresh requested_refresh = Refresh::automatic;

}  // namespace

void request_refresh(Refresh kind) {
    requested_refresh = kind;
}

// The buffer holds one bit a pixel with no padding between rows, rounded up to a whole byte: 250 x
// 122 is 30500 pixels, so 3813 bytes.
Session::Session(App& app, DisplaySize size, std::FILE* output)
    : app_(&app),
      size_(size),
      bits_((std::size_t(size.width) * std::size_t(size.height) + 7) / 8, 0),
      renderer_(bits_.data(), size.width, size.height),
      command_line_(output),
      ticker_(app.refresh_period_ms()) {}

void Session::replace_app(App& app) {
    app_ = &app;
    ticker_.set_period(app.refresh_period_ms());
}

void Session::handle_bytes(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (command_line_.apply(bytes[i])) {
            app_->command(command_line_.entered());
        }
    }
}

bool Session::refresh_if_due(std::int64_t now_ms) {
    if (!ticker_.pass(now_ms)) {
        return false;
    }
    const Frame frame{ticker_.tick(), now_ms, command_line_.text()};
    // Reset before the draw and read after it, so a draw that asks for nothing does not inherit an
    // earlier request.
    requested_refresh = Refresh::automatic;
    app_->draw(renderer_, frame);
    refresh_request_ = requested_refresh;
    return true;
}

bool save_refresh(const Session& session, const std::string& folder, std::string& reason,
                  const Presentation* presentation) {
    char name[32];
    // Tick 7 gives "/tick-000007.png"; the zeros keep names in tick order when sorted.
    std::snprintf(name, sizeof name, "/tick-%06d.png", static_cast<int>(session.tick()));
    return write_display_picture(folder + name, session.bits(), session.size(), presentation,
                                 reason);
}

namespace {

volatile std::sig_atomic_t ending_signal = 0;
struct sigaction previous_interrupt {};
struct sigaction previous_termination {};

extern "C" void on_ending_request(int signal_number) {
    ending_signal = signal_number;
}

}  // namespace

EndingOnSignal::EndingOnSignal() {
    struct sigaction action {};
    action.sa_handler = on_ending_request;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted resume, so the loop must poll requested() to
    // notice the signal.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous_interrupt);
    sigaction(SIGTERM, &action, &previous_termination);
}

EndingOnSignal::~EndingOnSignal() {
    sigaction(SIGINT, &previous_interrupt, nullptr);
    sigaction(SIGTERM, &previous_termination, nullptr);
}

int EndingOnSignal::requested() {
    return ending_signal;
}

}  // namespace emulator
