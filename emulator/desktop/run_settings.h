// What a run of the desktop emulator needs besides the session, and the signals that end it.
#ifndef EMULATOR_RUN_SETTINGS_H
#define EMULATOR_RUN_SETTINGS_H

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/core/epaper_panel.h"
#include "emulator/core/presentation.h"

namespace emulator {

class AppProcess;
class GifRecording;

class ScriptPlayer;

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
    std::unique_ptr<AppProcess>* app_process = nullptr;  // --app: the app's process
    std::int32_t app_timeout_ms = 0;                     // --app-timeout
    GifRecording* recording = nullptr;                   // --record, or none
    ScriptPlayer* script = nullptr;                      // --script: the run ends with it
    const Presentation* saved_look = nullptr;            // --save-look: how PNG pictures are drawn
    bool epaper_refresh = false;                         // --refresh epaper
    EpaperSettings epaper;
};

// SIGINT, SIGTERM and SIGHUP end a run by its normal way out while this is alive, so that what
// it writes (a recording) is complete; requested() is the signal number that asked, 0 for none.
// When the loop does not take the request up within grace_seconds (an app stuck in a call), or
// a second signal comes while a call into the app is under way, end_now(signal) is called from
// the handler, to end the process at once with what can still be saved. A second signal outside
// the app's calls changes nothing, nor does any once finishing() has been called: the way out
// is under way.
class EndingOnSignal {
  public:
    EndingOnSignal(void (*end_now)(int signal_number), unsigned grace_seconds);
    ~EndingOnSignal();
    EndingOnSignal(const EndingOnSignal&) = delete;
    EndingOnSignal& operator=(const EndingOnSignal&) = delete;
    // Also tells the watch that the loop is alive and has seen the request.
    static int requested();
    static void finishing();
};

}  // namespace emulator

#endif  // EMULATOR_RUN_SETTINGS_H
