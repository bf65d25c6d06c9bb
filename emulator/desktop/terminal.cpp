#include "emulator/desktop/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

namespace emulator {

namespace {

// Shared with the signal handlers, which may run between any two statements of the program;
// the termios records are written only before the handlers are installed.
struct SharedTerminalState {
    int descriptor = -1;
    termios saved{};
    termios character_mode{};
    // The guard is alive: character mode is wanted whenever the process is in the foreground.
    volatile std::sig_atomic_t engaged = 0;
    // Character mode is set on the terminal now, so leaving must put the saved settings back.
    volatile std::sig_atomic_t applied = 0;
};

SharedTerminalState shared;

constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                  SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
constexpr int job_control_signals[] = {SIGTSTP, SIGCONT};

struct InstalledHandler {
    int signal_number;
    struct sigaction previous;
};
InstalledHandler installed[std::size(ending_signals) + std::size(job_control_signals)];
std::size_t installed_count = 0;

// Everything below runs inside signal handlers too: only async-signal-safe calls.

// A process outside the terminal's foreground group that changes its settings is stopped with
// SIGTTOU, which inside a handler would hang the way out; with SIGTTOU blocked the change is made.
void set_terminal(const termios& settings, bool& succeeded) {
    sigset_t block_ttou;
    sigset_t previous_mask;
    sigemptyset(&block_ttou);
    sigaddset(&block_ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block_ttou, &previous_mask);
    succeeded = tcsetattr(shared.descriptor, TCSANOW, &settings) == 0;
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
}

void put_back_saved_settings() {
    if (shared.applied == 0) {
        return;
    }
    bool succeeded = false;
    set_terminal(shared.saved, succeeded);
    shared.applied = 0;
}

void take_up_character_mode() {
    if (shared.engaged == 0) {
        return;
    }
    // A job continued in the background leaves the terminal to the foreground job; it gets
    // character mode back on the SIGCONT that brings it to the foreground. A descriptor that is
    // not the controlling terminal has no foreground group (-1) and is always ours to set.
    const pid_t foreground = tcgetpgrp(shared.descriptor);
    if (foreground != -1 && foreground != getpgrp()) {
        return;
    }
    bool succeeded = false;
    set_terminal(shared.character_mode, succeeded);
    if (succeeded) {
        shared.applied = 1;
    }
}

void set_disposition(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

extern "C" void on_ending_signal(int signal_number) {
    const int saved_errno = errno;
    put_back_saved_settings();
    set_disposition(signal_number, SIG_DFL);
    // The signal stays blocked until this handler returns, and is then delivered with its
    // default action: the process ends with the status that signal gives. A fault signal
    // is raised again by the faulting instruction itself.
    raise(signal_number);
    errno = saved_errno;
}

extern "C" void on_stop_signal(int signal_number) {
    const int saved_errno = errno;
    put_back_saved_settings();
    set_disposition(signal_number, SIG_DFL);
    sigset_t stop_signal;
    sigemptyset(&stop_signal);
    sigaddset(&stop_signal, signal_number);
    sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
    raise(signal_number);  // the process stops here until it is continued
    set_disposition(signal_number, on_stop_signal);
    take_up_character_mode();
    errno = saved_errno;
}

extern "C" void on_continue_signal(int) {
    const int saved_errno = errno;
    take_up_character_mode();
    errno = saved_errno;
}

extern "C" void restore_at_exit() {
    shared.engaged = 0;
    put_back_saved_settings();
}

void install_handler(int signal_number, void (*handler)(int)) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) {
        return;
    }
    const bool is_default = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    if (!is_default) {
        return;
    }
    installed[installed_count++] = InstalledHandler{signal_number, current};
    set_disposition(signal_number, handler);
}

void remove_handlers() {
    while (installed_count > 0) {
        --installed_count;
        sigaction(installed[installed_count].signal_number, &installed[installed_count].previous,
                  nullptr);
    }
}

}  // namespace

TerminalCharacterMode::TerminalCharacterMode(int descriptor) {
    if (shared.engaged != 0) {
        return;
    }
    termios saved{};
    if (tcgetattr(descriptor, &saved) != 0) {
        return;
    }
    shared.descriptor = descriptor;
    shared.saved = saved;
    shared.character_mode = saved;
    shared.character_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);

    static bool exit_hook_registered = false;
    if (!exit_hook_registered) {
        exit_hook_registered = std::atexit(restore_at_exit) == 0;
    }
    for (const int signal_number : ending_signals) {
        install_handler(signal_number, on_ending_signal);
    }
    install_handler(SIGTSTP, on_stop_signal);
    install_handler(SIGCONT, on_continue_signal);

    shared.engaged = 1;
    take_up_character_mode();
    in_charge_ = true;
}

void TerminalCharacterMode::restore() {
    if (!in_charge_) {
        return;
    }
    shared.engaged = 0;
    put_back_saved_settings();
    remove_handlers();
    in_charge_ = false;
}

void put_back_terminal_from_signal_handler() {
    put_back_saved_settings();
}
}  // namespace emulator
