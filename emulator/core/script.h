// Scripts that drive a run (--script FILE): the text parsed into steps, and the steps played on
// the emulator's clock through the same calls that the window and the terminal make into an
// app. Pictures (save, check) are left to the program around the player, which owns the files.
//
// One step a line; a # starts a comment, blank lines are skipped:
//     press down              a key pressed and released (hold KEY, release KEY for one half)
//     type "ls -l\n"          bytes typed into the command line, as in the terminal
//     click 10 20             the pointer pressed and released at a display pixel
//     drag 10 20 to 100 20    pressed at the first pixel, moved through every pixel of the
//                             straight line, released at the second
//     wait 3 refreshes        until the app has drawn three more pictures
//     wait 250 ms             on the emulator's clock
//     save menu.png           the picture at this moment
//     check golden/menu.pbm   the picture at this moment against a golden one
#ifndef EMULATOR_SCRIPT_H
#define EMULATOR_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/emulator.h"

namespace emulator {

class Session;

struct ScriptStep {
    enum class Kind {
        press,
        hold,
        release,
        type,
        click,
        drag,
        wait_refreshes,
        wait_ms,
        save,
        check
    };

    Kind kind = Kind::press;
    int line = 0;            // in the script, from 1
    Key key = Key::unknown;  // press, hold, release
    std::string text;        // type: the bytes; save, check: the file name as written
    int x = 0;               // click, drag: the display pixel (drag: where it starts)
    int y = 0;
    int to_x = 0;  // drag: where it ends
    int to_y = 0;
    std::int64_t amount = 0;  // wait: refreshes or milliseconds
};

struct Script {
    std::vector<ScriptStep> steps;
};

// A script's text is read whole, so it has a limit, as every file a user hands the emulator.
constexpr std::size_t largest_script_bytes = 1u << 20;
constexpr std::int64_t longest_wait_ms = 24 * 60 * 60 * 1000;
constexpr std::int64_t longest_wait_refreshes = 1000000;

struct ScriptError {
    int line = 0;  // 0 when the error is the script's as a whole (its size)
    std::string message;
};

// Parses a script for a display of the given size (points outside it are errors). False with
// the first error, its line and one line of message saying what is wrong and what is right.
bool parse_script(const std::string& text, DisplaySize size, Script& script, ScriptError& error);

// A key by its name in Key ("enter", "page_up", "f1"; "A" to "Z", "0" to "9" and "space" for
// the printable ones), in any letter case; false for an unknown name.
bool key_from_name(const std::string& name, Key& key);
// The name of a key that key_from_name reads back ("A" for 'A', "enter"), "unknown" otherwise.
std::string key_name(Key key);

// Where the steps that touch files go; the player stays free of files and formats.
class ScriptPictures {
  public:
    virtual ~ScriptPictures() = default;
    // False when the picture cannot be written (after one line on standard error): the run ends.
    virtual bool save(const ScriptStep& step, const Session& session) = 0;
    // A difference is reported and counted by the implementation; the script goes on.
    virtual void check(const ScriptStep& step, const Session& session) = 0;
};

// Plays a script against a session. Call play once a pass, after the pass's refresh: every
// step due runs at once, in order, up to a wait that has not passed. Input given in the pass
// after a refresh reaches the app before its next draw; a check right after "wait N
// refreshes" sees the picture of the refresh that ended the wait.
class ScriptPlayer {
  public:
    ScriptPlayer(const Script& script, ScriptPictures& pictures)
        : script_(script), pictures_(pictures) {}

    // False when a step failed (a save); the run then ends.
    bool play(Session& session, std::int64_t now_ms);
    bool finished() const { return next_ >= script_.steps.size(); }
    // The line of the step to play next (or being waited on), 0 once finished.
    int next_line() const { return finished() ? 0 : script_.steps[next_].line; }

  private:
    void run_pointer_step(Session& session, const ScriptStep& step);

    const Script& script_;
    ScriptPictures& pictures_;
    std::size_t next_ = 0;
    bool waiting_ = false;
    std::int64_t wait_until_ = 0;  // a time in ms or a tick, by the step's kind
};

}  // namespace emulator

#endif  // EMULATOR_SCRIPT_H
