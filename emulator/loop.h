// What one pass of the loop does with an app, whichever clock drives it: input bytes edit the
// command line (a finished line goes to the app), and when a refresh is due the app draws the
// next picture. The window and headless runs wrap this with their own clock and output.
#ifndef EMULATOR_LOOP_H
#define EMULATOR_LOOP_H

#include <cstddef>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "emulator/console.h"
#include "emulator/emulator.h"
#include "emulator/epaper_panel.h"
#include "emulator/presentation.h"
#include "emulator/refresh_tick.h"
#include "renderer/low_level_renderer.h"

class AppProcess;
class GifRecording;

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
std::string describe_app_failure(const std::string& happened, const char* call,
                                 std::int32_t tick, const std::string& detail);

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
    // terminal.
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

    // The display buffer, for an app whose picture is drawn elsewhere and copied in.
    std::uint8_t* picture_buffer() { return bits_.data(); }

    // What the app asked for in its last draw (emulator::request_refresh).
    Refresh refresh_request() const { return refresh_request_; }
    std::int32_t period_ms() const { return ticker_.period_ms(); }

    std::int32_t tick() const { return ticker_.tick(); }
    const char* command_line() const { return command_line_.text(); }
    DisplaySize size() const { return size_; }
    const std::uint8_t* bits() const { return bits_.data(); }

  private:
    bool enter_call(const char* call_name);
    void leave_call();
    void fail(const std::string& happened, const char* call_name, const std::string& detail);

    App* app_;
    DisplaySize size_;
    std::vector<std::uint8_t> bits_;
    LowLevelRenderer renderer_;
    CommandLine command_line_;
    RefreshTicker ticker_;
    Refresh refresh_request_ = Refresh::automatic;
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

// What the app asked for with emulator::request_refresh since the last call; resets it to
// automatic. For the loops that call draw.
Refresh take_requested_refresh();

// --save-every: DIR/tick-000001.png after the first refresh and so on, drawn with the
// presentation when one is given (--save-look). False with a one-line reason when the file
// cannot be written.
bool save_refresh(const Session& session, const std::string& folder, std::string& reason,
                  const Presentation* presentation = nullptr);

// What a run needs besides the session: where input comes from, when to stop, what to write
// on the way, and the library to reload (--app).
struct RunSettings {
    std::string program;        // for messages: "program: ..."
    int input_descriptor = -1;  // -1: no input
    std::int32_t ticks = 0;     // stop after this many refreshes; 0: until the window closes
    std::string save_every;     // a folder, or empty
    std::string app_path;       // the library behind the app, or empty
    std::unique_ptr<AppProcess>* app_process = nullptr;  // --app: the app's process
    std::int32_t app_timeout_ms = 0;                      // --app-timeout
    GifRecording* recording = nullptr;         // --record, or none
    const Presentation* saved_look = nullptr;  // --save-look: how PNG pictures are drawn
    bool epaper_refresh = false;               // --refresh epaper (the window only)
    EpaperSettings epaper;
};

// SIGINT and SIGTERM end a run by its normal way out while this is alive, so that what it
// writes (a recording) is complete; the signal number that asked, 0 for none.
class EndingOnSignal {
  public:
    EndingOnSignal();
    ~EndingOnSignal();
    EndingOnSignal(const EndingOnSignal&) = delete;
    EndingOnSignal& operator=(const EndingOnSignal&) = delete;
    static int requested();
};

}  // namespace emulator

#endif  // EMULATOR_LOOP_H
