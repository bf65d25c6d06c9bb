#include "emulator/core/loop.h"

namespace emulator {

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
    Refresh request = Refresh::automatic;
    const Frame frame{ticker_.tick(), now_ms, command_line_.text(), &request};
    app_->draw(renderer_, frame);
    const Refresh deprecated_request = app_->take_deprecated_refresh_request();
    refresh_request_ = request != Refresh::automatic ? request : deprecated_request;
    return true;
}

}  // namespace emulator
