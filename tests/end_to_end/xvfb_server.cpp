/*
 * Runs Xvfb as a child process and learns from it which display it took. start() forks, the child
 * turns into the server, and the parent reads the number from a pipe until a line break, the
 * pipe's end or the deadline. stop() ends the child and removes its log file, and is also the
 * clean-up for a start that failed.
 */
#include "tests/end_to_end/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/end_to_end/child_process.h"

namespace {

constexpr auto start_timeout = std::chrono::seconds(20);

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

bool XvfbServer::start(std::string& error) {
    // A writable array, because mkstemp replaces the X's in place with the name it chose.
    char log_template[] = "/tmp/end_to_end_xvfb_XXXXXX";
    const int log_fd = mkstemp(log_template);
    if (log_fd < 0) {
        error = "cannot create a log file for Xvfb";
        return false;
    }
    log_path_ = log_template;

    int number_pipe[2];
    if (pipe(number_pipe) != 0) {
        close(log_fd);
        error = "cannot create a pipe for Xvfb's display number";
        return false;
    }
    const std::string number_fd = std::to_string(number_pipe[1]);

    pid_ = fork();
    if (pid_ == 0) {
        // A process group of its own keeps a terminal's interrupt key away from the server.
        setpgid(0, 0);
        const int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, STDIN_FILENO);
        dup2(log_fd, STDOUT_FILENO);
        dup2(log_fd, STDERR_FILENO);
        close(number_pipe[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", number_fd.c_str(), "-screen", "0", screen_.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when Xvfb could not be run. _exit skips the test process's exit handlers,
        // and the child's end closes the pipe, so the parent stops waiting at once.
        _exit(127);
    }
    close(log_fd);
    // While the parent held this end open, a server that died would never show as the end of the
    // pipe.
    close(number_pipe[1]);
    if (pid_ < 0) {
        close(number_pipe[0]);
        error = "cannot fork for Xvfb";
        return false;
    }

    // Xvfb writes the display number and a line break once it accepts connections; the pipe
    // closing without them means the server gave up.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + start_timeout;
    bool complete = false;
    while (!complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd readable{number_pipe[0], POLLIN, 0};
        // A timeout or an interrupted wait goes round again, where the time left is worked out
        // anew from the one deadline.
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char c = 0;
        if (read(number_pipe[0], &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            // A line break with no digits before it does not count as a display number.
            complete = !number.empty();
            break;
        }
        number += c;
    }
    close(number_pipe[0]);
    if (!complete) {
        stop();
        error = "Xvfb did not report a display number; its log says:\n" + read_file(log_path_);
        return false;
    }
    // Reading "99" and a line break gives ":99".
    display_name_ = ":" + number;
    return true;
}

void XvfbServer::stop() {
    if (pid_ > 0) {
        stop_child(pid_, std::chrono::seconds(10));
        // Resetting the id and the path makes a second call, such as the destructor's, do nothing.
        pid_ = -1;
    }
    if (!log_path_.empty()) {
        unlink(log_path_.c_str());
        log_path_.clear();
    }
}
