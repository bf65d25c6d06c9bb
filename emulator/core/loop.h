// What one pass of the loop does with an app, whichever clock drives it: input bytes edit the
// command line (a finished line goes to the app), and when a refresh is due the app draws the
// next picture. The window and headless runs wrap this with their own clock and output.
#ifndef EMULATOR_LOOP_H
#define EMULATOR_LOOP_H

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "emulator/core/console.h"
#include "emulator/core/epaper_panel.h"
#include "emulator/core/panel_picture.h"
#include "emulator/core/presentation.h"
#include "emulator/core/refresh_tick.h"
#include "emulator/emulator.h"
#include "renderer/low_level_renderer.h"
#include "renderer/panel.h"

namespace emulator {

// Every pass lasts at least this long; a refresh is due on the first pass a period after the
// previous one.
constexpr std::int64_t pass_ms = 10;

// The exit status of a run whose app failed.
constexpr int app_failed_status = 3;

// A call into an app that runs elsewhere (in a process of its own) went wrong: thrown by the
// stand-in that makes the call, for the session to report like an exception of the app's own.
class AppFailure : public std::exception {
  public:
    // happened: "threw", "crashed", "hung", "ended its process"; detail: what was seen.
    AppFailure(std::string happened, std::string detail)
        : happened_(std::move(happened)), detail_(std::move(detail)) {}
    const char* what() const noexcept override { return detail_.c_str(); }
    const std::string& happened() const { return happened_; }

  private:
    std::string happened_;
    std::string detail_;
};

// "the app threw in draw at tick 7: std::runtime_error: out of stock", with control bytes of
// the detail escaped so that it stays one line.
std::string describe_app_failure(const std::string& happened, const char* call, std::int32_t tick,
                                 const std::string& detail);

// The exception being handled, for a message: "std::runtime_error: out of stock", or its type
// alone when it is not a std::exception. Call it only inside a catch block.
std::string describe_current_exception();

// The call into the app under way on the loop's thread (nullptr between calls) and the tick,
// for a handler of a fatal signal to name in its last line.
const char* app_call_under_way();
std::int32_t tick_under_way();

class Session {
  public:
    // Completed command lines are printed to output ("Command entered: ..."), as in the
    // terminal. The app draws into the panel's native bytes; what the session shows (bits()) is
    // decoded from them after every draw.
    Session(const Panel& panel, App& app, std::FILE* output);
    // Today's layout at size, unturned (the panel comes first in the other, so that a size in
    // braces picks this one).
    Session(App& app, DisplaySize size, std::FILE* output);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A new version of the app takes over: the picture, the tick count and the command line
    // stay; its refresh period applies from now on, and a failure of the old one is forgotten.
    void replace_app(App& app);

    // Bytes as typed in the terminal.
    void handle_bytes(const unsigned char* bytes, std::size_t count);
    void pointer(int x, int y, bool pressed);
    void key(Key key, bool pressed);

    // True when the pass at now_ms refreshed the picture. The picture stays as it was when the
    // app's draw fails.
    bool refresh_if_due(std::int64_t now_ms);

    // Once a call into the app has failed (it threw, or in a process of its own crashed or
    // hung) the session calls it no more until replace_app, refreshes nothing, and failure()
    // says in one line what happened, in which call, at which tick.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // Runs one call into the app (named for the message) as the session's own are run: false,
    // with failure() set, when it fails; nothing is called once the session has failed.
    template <typename Call>
    bool guarded(const char* call_name, Call&& call);

    // The panel's native buffer (native_buffer_size() bytes), for an app whose picture is
    // drawn elsewhere and copied in; it is decoded after the draw as any other.
    std::uint8_t* picture_buffer() { return native_.data(); }

    // What the app asked for in its last draw (Frame::request_refresh).
    Refresh refresh_request() const { return refresh_request_; }
    // The rectangle of its last request_partial_refresh, empty for the whole panel.
    RefreshArea refresh_area() const { return refresh_area_; }
    std::int32_t period_ms() const { return ticker_.period_ms(); }

    std::int32_t tick() const { return ticker_.tick(); }
    const char* command_line() const { return command_line_.text(); }
    // The logical size: what the viewer of the mounted panel sees.
    DisplaySize size() const { return size_; }
    // The picture the panel shows, decoded from the native bytes: rows of the logical size,
    // most significant bit first. On an e-paper panel, the exact bits it holds once its
    // running refresh is over: a partial refresh of a window leaves the rest as it was, and a
    // request still waiting for the panel is not in them yet.
    const std::uint8_t* bits() const { return epaper_ ? epaper_->settled_bits() : shown_.data(); }

    // Refreshes as an e-paper controller makes them (--refresh epaper): each takes its time,
    // the app sees the panel busy meanwhile (Frame::panel_busy), and a request made while it is
    // busy waits. Before the first refresh.
    void use_epaper(const EpaperSettings& settings) { epaper_.emplace(size_, settings); }
    // The e-paper panel, or none on an instant display.
    EpaperPanel* epaper() { return epaper_ ? &*epaper_ : nullptr; }

    const Panel& panel() const { return panel_; }
    // The panel's own bytes, exactly as its controller receives them (--save-raw).
    const std::uint8_t* native_buffer() const { return native_.data(); }
    std::uint8_t* native_buffer() { return native_.data(); }
    std::size_t native_buffer_size() const { return native_.size(); }
    // Decodes the native bytes into the picture shown, for a host that wrote them itself (an
    // app drawn elsewhere and copied in); refresh_if_due does it after every draw.
    void decode();

  private:
    bool enter_call(const char* call_name);
    void leave_call();
    void fail(const std::string& happened, const char* call_name, const std::string& detail);

    App* app_;
    Panel panel_;
    DisplaySize size_;
    std::vector<std::uint8_t> native_;
    std::vector<std::uint8_t> shown_;  // decoded from the native bytes after the last draw
    LowLevelRenderer renderer_;
    CommandLine command_line_;
    RefreshTicker ticker_;
    Refresh refresh_request_ = Refresh::automatic;
    RefreshArea refresh_area_;
    std::optional<EpaperPanel> epaper_;
    std::string failure_;
};

template <typename Call>
bool Session::guarded(const char* call_name, Call&& call) {
    if (!enter_call(call_name)) {
        return false;
    }
    try {
        call();
    } catch (const AppFailure& failure) {
        fail(failure.happened(), call_name, failure.what());
    } catch (...) {
        fail("threw", call_name, describe_current_exception());
    }
    leave_call();
    return !failed();
}

}  // namespace emulator

#endif  // EMULATOR_LOOP_H
