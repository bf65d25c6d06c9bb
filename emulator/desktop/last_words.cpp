/*
 * Catches crash signals so that the process can print a line, complete a GIF recording and restore
 * the terminal before it dies by the same signal. The constructor fills the globals and then
 * installs on_crash, which passes the signal to end_now; the destructor puts the earlier
 * dispositions back. A handler receives no object, only the signal number, so what it needs is
 * kept at namespace scope.
 */
#include "emulator/desktop/last_words.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "emulator/core/loop.h"
#include "emulator/desktop/gif_recording.h"
#include "emulator/desktop/terminal.h"

namespace emulator {

namespace {

constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Written before the handlers are installed, read only by them.
char program_name[128] = "emulator";
std::int64_t fallback_delay_ms = 500;
// An entry of previous means something only where installed is true at the same index.
struct sigaction previous[std::size(crash_signals)];
bool installed[std::size(crash_signals)] = {};
// Set by the first call of end_now and never cleared, so the last words are said at most once in a
// process.
volatile std::sig_atomic_t ending = 0;

// Everything below runs in signal handlers: only calls that are safe there.

void put(const char* text) {
    const std::size_t length = std::strlen(text);
    // write may take only part of the text, so the rest is offered again; on an error the text is
    // dropped, as a handler has nowhere to report it.
    for (std::size_t done = 0; done < length;) {
        const ssize_t written = write(STDERR_FILENO, text + done, length - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

// Formats by hand, since printf may not be called in a signal handler. Digits are filled in from
// the end of the buffer: -15 stores 5, then 1, then the minus sign, and printing starts at the
// last one stored.
void put_number(long number) {
    char digits[24];
    char* end = digits + sizeof digits - 1;
    *end = '\0';
    char* at = end;
    const bool negative = number < 0;
    // Negating as unsigned keeps the lowest long in range, where negating it as signed would
    // overflow.
    unsigned long value =
        negative ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    // The body runs at least once, so 0 prints as "0" and not as nothing.
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative) {
        *--at = '-';
    }
    put(at);
}

const char* signal_name(int signal_number) {
    switch (signal_number) {
        case SIGSEGV:
            return "Segmentation fault";
        case SIGBUS:
            return "Bus error";
        case SIGFPE:
            return "Floating point exception";
        case SIGILL:
            return "Illegal instruction";
        case SIGABRT:
            return "Aborted";
        case SIGINT:
            return "Interrupt";
        case SIGTERM:
            return "Terminated";
        case SIGHUP:
            return "Hangup";
        default:
            return "a signal";
    }
}

// Tells a crash from an ending signal such as SIGTERM, which changes the wording to "hung".
bool is_crash(int signal_number) {
    for (const int crash : crash_signals) {
        if (crash == signal_number) {
            return true;
        }
    }
    return false;
}

extern "C" void on_crash(int signal_number) {
    LastWords::end_now(signal_number);
}

}  // namespace

LastWords::LastWords(const std::string& program, std::int64_t refresh_period_ms) {
    std::snprintf(program_name, sizeof program_name, "%s", program.c_str());
    fallback_delay_ms = refresh_period_ms;
    for (std::size_t i = 0; i < std::size(crash_signals); ++i) {
        struct sigaction current {};
        // With a null new action, sigaction only reports the current one. A handler someone else
        // installed, or an ignored signal, is left alone and its installed entry stays false.
        if (sigaction(crash_signals[i], nullptr, &current) != 0 ||
            (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = on_crash;
        // The empty mask leaves the other crash signals deliverable while on_crash runs; such a
        // nested one finds ending set and goes straight to the default action.
        sigemptyset(&action.sa_mask);
        installed[i] = sigaction(crash_signals[i], &action, &previous[i]) == 0;
    }
}

LastWords::~LastWords() {
    for (std::size_t i = 0; i < std::size(crash_signals); ++i) {
        if (installed[i]) {
            sigaction(crash_signals[i], &previous[i], nullptr);
            installed[i] = false;
        }
    }
}

void LastWords::end_now(int signal_number) {
    // A second fault while saying the last words: end at once.
    if (ending == 0) {
        ending = 1;
        // A null name means that no app call was running, and then no line is printed, but the
        // recording and the terminal are still seen to.
        const char* call = app_call_under_way();
        if (call != nullptr) {
            put(program_name);
            put(is_crash(signal_number) ? ": the app crashed in " : ": the app hung in ");
            put(call);
            put(" at tick ");
            put_number(tick_under_way());
            put(is_crash(signal_number) ? ": signal " : ": still running at signal ");
            put_number(signal_number);
            put(" (");
            put(signal_name(signal_number));
            put(")\n");
        }
        // Comes after the line is out, so a fault in here cannot lose the message.
        GifRecording::seal_after_failure(fallback_delay_ms);
        put_back_terminal_from_signal_handler();
    }
    // With the default action back, the raise below ends the process by this signal, and the
    // parent sees that in the exit status.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    // A signal is blocked while its own handler runs, so without unblocking it the raise would
    // stay pending until the handler returned.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    // A fault signal comes again from the faulting instruction once the handler returns.
}

}  // namespace emulator
