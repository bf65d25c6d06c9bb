/*
 * Polls, signals and describes child processes so that each wait has a deadline, with stop_child
 * relying on wait_for_child both to give the grace period and to reap.
 */
#include "tests/end_to_end/child_process.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

std::optional<int> wait_for_child(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG makes this return 0 while the child runs, so a zero timeout still checks once.
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == pid) {
            return status;
        }
        if (result < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void stop_child(pid_t pid, std::chrono::milliseconds grace) {
    // kill would take 0 or a negative pid as a whole group of processes.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // Tests for a status being present, so a child that exited with 0 counts as ended.
    if (wait_for_child(pid, grace)) {
        return;
    }
    kill(pid, SIGKILL);
    wait_for_child(pid, std::chrono::seconds(10));
}

std::string describe_wait_status(int status) {
    if (WIFEXITED(status)) {
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    }
    return "ended with wait status " + std::to_string(status);
}
