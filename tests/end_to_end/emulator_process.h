// The real display-emulator as a child process, started the way a user starts it from a
// terminal: a pseudo-terminal is its controlling terminal and its standard output (so printed
// lines go out at once, as on a real terminal), and by default also its standard input.
// Standard error goes to a pipe of its own, so that what the program complains about can be
// told apart from what it prints.
#ifndef TESTS_END_TO_END_EMULATOR_PROCESS_H
#define TESTS_END_TO_END_EMULATOR_PROCESS_H

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct EmulatorOptions {
    // The value of DISPLAY, or nothing to leave DISPLAY unset.
    std::optional<std::string> display;
    // A file to take standard input from instead of the pseudo-terminal.
    std::optional<std::string> standard_input_file;
    // Started with descriptors 0 to 2 closed (`program <&- >&- 2>&-`), instead of on the
    // terminal and the error pipe.
    bool standard_descriptors_closed = false;
    // Another program than display-emulator (an app of the tests), and the arguments.
    std::string program;
    std::vector<std::string> arguments;
    // Variables added to the environment, "NAME=value".
    std::vector<std::string> environment;
    // The folder it starts in; empty: the test's own.
    std::string working_directory;
    // The title its window has; empty: as the emulator gives it (see expected_title).
    std::string title;
};

class EmulatorProcess {
  public:
    EmulatorProcess() = default;
    // Kills the program if it still runs.
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    bool start(const EmulatorOptions& options, std::string& error);

    pid_t pid() const { return pid_; }

    // The settings of the pseudo-terminal, as the program's terminal calls see them: now, and
    // as they were before the program started.
    termios terminal_settings() const;
    const termios& initial_terminal_settings() const { return initial_settings_; }

    // Sends bytes as if typed at the keyboard of the terminal.
    void type(const std::string& bytes);

    // Everything the program wrote to the terminal so far, after waiting up to `timeout` for
    // `expected` to appear in it (returns as soon as it does).
    const std::string& terminal_output_containing(const std::string& expected,
                                                  std::chrono::milliseconds timeout);
    // Everything written to the terminal so far, after listening for `duration`.
    const std::string& terminal_output_after(std::chrono::milliseconds duration);
    // Everything written to standard error so far, after listening for `duration`.
    const std::string& error_output_after(std::chrono::milliseconds duration);

    void send_signal(int signal_number);

    // The wait status once the program has ended within `timeout`; otherwise the program is
    // killed and nothing is returned.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);

    // User plus system processor time used so far, all threads together.
    std::chrono::milliseconds processor_time() const;

  private:
    // Moves whatever the terminal and the error pipe hold into the strings, waiting up to
    // `timeout` for the first bytes.
    void collect(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int terminal_ = -1;        // master side of the pseudo-terminal
    int terminal_slave_ = -1;  // kept open so the terminal outlives the program
    int error_pipe_ = -1;
    termios initial_settings_{};
    std::string terminal_output_;
    std::string error_output_;
};

#endif  // TESTS_END_TO_END_EMULATOR_PROCESS_H
