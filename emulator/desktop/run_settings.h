// What a run of the desktop emulator needs besides the session, and the signals that end it.
#ifndef EMULATOR_RUN_SETTINGS_H
#define EMULATOR_RUN_SETTINGS_H

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/core/epaper_panel.h"
#include "emulator/core/presentation.h"

namespace emulator {

class AppLibrary;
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
    std::unique_ptr<AppLibrary>* app_library = nullptr;
    GifRecording* recording = nullptr;         // --record, or none
    ScriptPlayer* script = nullptr;            // --script: the run ends with it
    const Presentation* saved_look = nullptr;  // --save-look: how PNG pictures are drawn
    bool epaper_refresh = false;               // --refresh epaper (the window only)
    EpaperSettings epaper;
};

// SIGHUP, SIGINT and SIGTERM end a run by its normal way out while this is alive, so that what
// it writes (a recording) is complete; the signal number that asked, 0 for none.
class EndingOnSignal {
  public:
    EndingOnSignal();
    ~EndingOnSignal();
    EndingOnSignal(const EndingOnSignal&) = delete;
    EndingOnSignal& operator=(const EndingOnSignal&) = delete;
    static int requested();
};

}  // namespace emulator

#endif  // EMULATOR_RUN_SETTINGS_H
