// What the process says and saves when it ends in a way that runs no more of its own code: a
// crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), or an ending signal that the loop did not
// take up because the app is stuck in a call.
#ifndef EMULATOR_LAST_WORDS_H
#define EMULATOR_LAST_WORDS_H

#include <cstdint>
#include <string>

namespace emulator {

// While alive, a crash first writes one line when it happened in a call into the app ("the app
// crashed in draw at tick 3: signal 11 (Segmentation fault)"), makes a recording in progress
// complete (GifRecording::seal_after_failure), puts the terminal back, and then ends the
// process by its signal. Handlers are installed only over default dispositions, so that a
// sanitizer's stay in charge.
class LastWords {
  public:
    LastWords(const std::string& program, std::int64_t refresh_period_ms);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;

    // The same way out for an ending signal, from a signal handler: the line (when an app call
    // is under way, "the app hung in draw at tick 3: still running at signal 15 (Terminated)"),
    // the recording, the terminal, then the end by that signal.
    static void end_now(int signal_number);
};

}  // namespace emulator

#endif  // EMULATOR_LAST_WORDS_H
