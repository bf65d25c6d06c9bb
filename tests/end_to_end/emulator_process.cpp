/*
 * Runs a program on a pseudo-terminal and gathers what it writes. The start method prepares
 * everything before fork, and the parent then keeps both sides of the terminal and the read end of
 * the error pipe. The output methods all go through collect, which polls both sources and appends
 * to two strings that only grow, so earlier output stays visible to later calls. Once
 * wait_for_exit has run, pid_ is -1 and signals are no longer sent, but the collected text and the
 * terminal settings can still be read.
 */
#include "tests/end_to_end/emulator_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/end_to_end/child_process.h"

extern char** environ;

namespace {

void set_nonblocking(int fd) {
    // The existing flags are read first so that only O_NONBLOCK is added. Without it, the loop in
    // drain would block once the descriptor is empty.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends what the descriptor holds now; false once its writers have all gone.
bool drain(int fd, std::string& text) {
    char chunk[4096];
    for (;;) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count > 0) {
            text.append(chunk, static_cast<std::size_t>(count));
            continue;
        }
        // A count of 0 is end of file and gives false. EAGAIN means empty for now, and after EINTR
        // the rest is left for the next call.
        return count < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Fractions are cut off, so with 0.4 ms left this gives 0 and callers treat the deadline as
    // reached.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

EmulatorProcess::~EmulatorProcess() {
    // After wait_for_exit or a failed fork pid_ is -1, which kill would take as every process it
    // may signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait_for_child(pid_, std::chrono::seconds(10));
    }
    for (const int fd : {terminal_, terminal_slave_, error_pipe_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool EmulatorProcess::start(const EmulatorOptions& options, std::string& error) {
    if (openpty(&terminal_, &terminal_slave_, nullptr, nullptr, nullptr) != 0) {
        error = std::string("openpty failed: ") + std::strerror(errno);
        return false;
    }
    // Read before fork, so the program cannot have changed the settings yet.
    tcgetattr(terminal_slave_, &initial_settings_);
    int error_pipe[2];
    if (pipe(error_pipe) != 0) {
        error = std::string("pipe failed: ") + std::strerror(errno);
        return false;
    }
    int input_file = -1;
    if (options.standard_input_file) {
        input_file = open(options.standard_input_file->c_str(), O_RDONLY);
        if (input_file < 0) {
            error = "cannot open " + *options.standard_input_file;
            return false;
        }
    }

    // The environment is built before fork, so the child only has to exec.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // Inherited values are dropped so that DISPLAY is really unset when no display is given,
        // and LP_NUM_THREADS does not appear twice.
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0 &&
            std::strncmp(*variable, "LP_NUM_THREADS=", 15) != 0) {
            variables.emplace_back(*variable);
        }
    }
    if (options.display) {
        variables.push_back("DISPLAY=" + *options.display);
    }
    variables.insert(variables.end(), options.environment.begin(), options.environment.end());
    // Under Xvfb OpenGL is Mesa's software renderer, which by default spreads each frame over a
    // worker thread per core; the handing out and waiting costs more processor time than the
    // drawing of so small a window. Drawing on the program's own thread keeps its processor time
    // that of its loop, the same on any machine, and parallel tests off each other's cores.
    variables.emplace_back("LP_NUM_THREADS=0");
    // These pointers refer to the strings in variables, which must not grow or change from here
    // until execve.
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    const std::string program = options.program.empty() ? DISPLAY_EMULATOR_PATH : options.program;
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : options.arguments) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    const bool closed = options.standard_descriptors_closed;
    const std::string working_directory = options.working_directory;

    pid_ = fork();
    if (pid_ == 0) {
        // A session of its own with the pseudo-terminal as controlling terminal, so that the
        // interrupt key typed into it reaches the program as it would from a shell.
        setsid();

        // Only a session leader without a controlling terminal can acquire one, so setsid has to
        // come first.
        ioctl(terminal_slave_, TIOCSCTTY, 0);
        dup2(input_file >= 0 ? input_file : terminal_slave_, STDIN_FILENO);
        dup2(terminal_slave_, STDOUT_FILENO);
        dup2(error_pipe[1], STDERR_FILENO);
        // The copies made by dup2 survive from 0 to 2 unless closed is set. Everything above goes,
        // including the child's hold on the master side and the pipe's original ends.
        for (int fd = closed ? 0 : STDERR_FILENO + 1; fd < 1024; ++fd) {
            close(fd);
        }
        if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) {
            _exit(127);
        }
        // Returns only on failure. The parent's start has no part in that: the failure shows up
        // later as exit status 127. _exit avoids flushing stdio buffers copied from the test
        // process.
        execve(program.c_str(), arguments.data(), environment.data());
        _exit(127);
    }
    // While the parent held this write end, the pipe would never report end of file, even after
    // the program had gone.
    close(error_pipe[1]);
    if (input_file >= 0) {
        close(input_file);
    }
    error_pipe_ = error_pipe[0];
    if (pid_ < 0) {
        error = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }
    set_nonblocking(terminal_);
    set_nonblocking(error_pipe_);
    return true;
}

termios EmulatorProcess::terminal_settings() const {
    termios settings{};
    tcgetattr(terminal_slave_, &settings);
    return settings;
}

void EmulatorProcess::type(const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(terminal_, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            // A write may take only part of the bytes, so the next one continues after those
            // accepted. A full terminal buffer is retried until there is room.
            written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
    }
}

void EmulatorProcess::collect(std::chrono::milliseconds timeout) {
    // poll ignores a negative descriptor, so a closed error pipe needs no special case here.
    pollfd sources[2] = {{terminal_, POLLIN, 0}, {error_pipe_, POLLIN, 0}};
    if (poll(sources, 2, static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    drain(terminal_, terminal_output_);
    if (error_pipe_ >= 0 && !drain(error_pipe_, error_output_)) {
        // A pipe whose writers have gone makes every poll return at once, so keeping it would turn
        // the timed waits into busy loops.
        close(error_pipe_);
        error_pipe_ = -1;
    }
}

const std::string& EmulatorProcess::terminal_output_containing(const std::string& expected,
                                                               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Searches all output since the start, so text that arrived before this call satisfies it
    // without waiting.
    while (terminal_output_.find(expected) == std::string::npos) {
        const int left = milliseconds_until(deadline);
        if (left == 0) {
            break;
        }
        collect(std::chrono::milliseconds(left));
    }
    // Refers to the member itself, so the text the caller sees grows with later collecting.
    return terminal_output_;
}

const std::string& EmulatorProcess::terminal_output_after(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    // collect returns at the first bytes, so it is repeated until the whole duration has passed.
    for (int left = milliseconds_until(deadline); left > 0; left = milliseconds_until(deadline)) {
        collect(std::chrono::milliseconds(left));
    }
    // Gives one read even when the duration is 0, as the loop is then skipped.
    collect(std::chrono::milliseconds(0));
    return terminal_output_;
}

const std::string& EmulatorProcess::error_output_after(std::chrono::milliseconds duration) {
    // Listening fills both strings, so the terminal's text is simply not used here.
    terminal_output_after(duration);
    return error_output_;
}

void EmulatorProcess::send_signal(int signal_number) {
    if (pid_ > 0) {
        kill(pid_, signal_number);
    }
}

std::optional<int> EmulatorProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    const std::optional<int> status = wait_for_child(pid_, timeout);
    if (!status) {
        kill(pid_, SIGKILL);
        wait_for_child(pid_, std::chrono::seconds(10));
    }
    // The child has been waited for and its pid may be reused, so forgetting it keeps send_signal
    // and the destructor from hitting another process.
    pid_ = -1;
    // Picks up what the program wrote just before it ended.
    collect(std::chrono::milliseconds(0));
    return status;
}

std::chrono::milliseconds EmulatorProcess::processor_time() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(file, line);
    // The command name in parentheses may hold spaces; the numbered fields follow its ')'.
    const std::size_t name_end = line.rfind(')');
    // Also the result when the file cannot be read, as after wait_for_exit, when pid_ is -1.
    if (name_end == std::string::npos) {
        return std::chrono::milliseconds(0);
    }
    std::istringstream fields(line.substr(name_end + 1));
    std::string field;
    long long user_ticks = 0;
    long long system_ticks = 0;
    // After the name come state (field 3) ... utime (field 14) and stime (field 15).
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) {
            user_ticks = std::stoll(field);
        } else if (number == 15) {
            system_ticks = std::stoll(field);
        }
    }
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    // Multiplying first keeps short times: at 100 ticks per second, 7 ticks give 7000 / 100 = 70
    // ms, whereas dividing first would give 0.
    return std::chrono::milliseconds((user_ticks + system_ticks) * 1000 / ticks_per_second);
}
