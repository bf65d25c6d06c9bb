// What one pass of the loop does with an app, whichever clock drives it: input bytes edit the
// command line (a finished line goes to the app), and when a refresh is due the app draws the
// next picture. The window and headless runs wrap this with their own clock and output.
#ifndef EMULATOR_LOOP_H
#define EMULATOR_LOOP_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "emulator/core/console.h"
#include "emulator/core/epaper_panel.h"
#include "emulator/core/presentation.h"
#include "emulator/core/refresh_tick.h"
#include "emulator/emulator.h"
#include "renderer/low_level_renderer.h"

namespace emulator {

// Every pass lasts at least this long; a refresh is due on the first pass a period after the
// previous one.
constexpr std::int64_t pass_ms = 10;

class Session {
  public:
    // Completed command lines are printed to output ("Command entered: ..."), as in the
    // terminal.
    Session(App& app, DisplaySize size, std::FILE* output);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A new version of the app takes over: the picture, the tick count and the command line
    // stay; its refresh period applies from now on.
    void replace_app(App& app);

    // Bytes as typed in the terminal.
    void handle_bytes(const unsigned char* bytes, std::size_t count);
    void pointer(int x, int y, bool pressed) { app_->pointer(x, y, pressed); }
    void key(Key key, bool pressed) { app_->key(key, pressed); }

    // True when the pass at now_ms refreshed the picture.
    bool refresh_if_due(std::int64_t now_ms);

    // What the app asked for in its last draw (Frame::request_refresh).
    Refresh refresh_request() const { return refresh_request_; }
    std::int32_t period_ms() const { return ticker_.period_ms(); }

    std::int32_t tick() const { return ticker_.tick(); }
    const char* command_line() const { return command_line_.text(); }
    DisplaySize size() const { return size_; }
    const std::uint8_t* bits() const { return bits_.data(); }

  private:
    App* app_;
    DisplaySize size_;
    std::vector<std::uint8_t> bits_;
    LowLevelRenderer renderer_;
    CommandLine command_line_;
    RefreshTicker ticker_;
    Refresh refresh_request_ = Refresh::automatic;
};

}  // namespace emulator

#endif  // EMULATOR_LOOP_H
