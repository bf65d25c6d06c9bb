// What one pass of the loop does with an app, whichever clock drives it: input bytes edit the
// command line (a finished line goes to the app), and when a refresh is due the app draws the
// next picture. The window and headless runs wrap this with their own clock and output.
#ifndef EMULATOR_LOOP_H
#define EMULATOR_LOOP_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "emulator/console.h"
#include "emulator/emulator.h"
#include "emulator/epaper_panel.h"
#include "emulator/presentation.h"
#include "emulator/refresh_tick.h"
#include "renderer/low_level_renderer.h"

class AppLibrary;
class GifRecording;

namespace emulator {

class ScriptPlayer;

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

    // What the app asked for in its last draw (emulator::request_refresh).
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

// --save-every: DIR/tick-000001.png after the first refresh and so on, drawn with the
// presentation when one is given (--save-look). False with a one-line reason when the file
// cannot be written.
bool save_refresh(const Session& session, const std::string& folder, std::string& reason,
                  const Presentation* presentation = nullptr);

// What a run needs besides the session: where input comes from, when to stop, what to write
// on the way, and the library to reload (--app).
struct RunSettings {
    std::string program;        // for messages: "program: ..."
    std::string title;          // the window's
    int input_descriptor = -1;  // -1: no input
    std::int32_t ticks = 0;     // stop after this many refreshes; 0: until the window closes
                                // (or the script ends)
    std::string save_every;     // a folder, or empty
    std::string app_path;       // the library behind the app, or empty
    std::unique_ptr<AppLibrary>* app_library = nullptr;
    GifRecording* recording = nullptr;         // --record, or none
    ScriptPlayer* script = nullptr;            // --script: the run ends with it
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
