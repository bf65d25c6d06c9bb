#include "emulator/core/loop.h"

namespace emulator {

Session::Session(const Panel& panel, App& app, std::FILE* output)
    : app_(&app),
      panel_(panel),
      size_(panel_display_size(panel)),
      native_(panel_buffer_size(panel), 0),
      shown_((std::size_t(size_.width) * std::size_t(size_.height) + 7) / 8, 0),
      renderer_(native_.data(), panel),
      command_line_(output),
      ticker_(app.refresh_period_ms()) {}

Session::Session(App& app, DisplaySize size, std::FILE* output)
    : Session(Panel{size.width, size.height, PanelLayout::rows, 0}, app, output) {}

void Session::decode() {
    decode_panel(native_.data(), panel_, shown_.data());
}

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
    // A refresh that waited starts the moment the panel is free, drawn or not.
    if (epaper_) {
        epaper_->busy(now_ms);
    }
    if (!ticker_.pass(now_ms)) {
        return false;
    }
    Refresh request = Refresh::automatic;
    RefreshArea area;
    Frame frame{ticker_.tick(), now_ms, command_line_.text(), &request};
    frame.refresh_area = &area;
    frame.native_buffer = native_.data();
    frame.native_buffer_size = native_.size();
    frame.panel = panel_;
    frame.panel_busy = epaper_ && epaper_->busy(now_ms);
    app_->draw(renderer_, frame);
    const Refresh deprecated_request = app_->take_deprecated_refresh_request();
    refresh_request_ = request != Refresh::automatic ? request : deprecated_request;
    refresh_area_ = area;
    decode();
    if (epaper_) {
        epaper_->request(shown_.data(), now_ms, refresh_request_, refresh_area_);
    }
    return true;
}

}  // namespace emulator
