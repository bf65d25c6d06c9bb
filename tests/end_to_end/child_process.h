// Waiting for child processes without ever hanging the test suite.
#ifndef TESTS_END_TO_END_CHILD_PROCESS_H
#define TESTS_END_TO_END_CHILD_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

// The wait status of the child once it has ended, or nothing if it is still running after
// `timeout`. The child is reaped when a status is returned.
std::optional<int> wait_for_child(pid_t pid, std::chrono::milliseconds timeout);

// Asks the child to stop with SIGTERM, then kills it if it has not ended within `grace`, and
// reaps it either way.
void stop_child(pid_t pid, std::chrono::milliseconds grace);

// "exited with status 3", "killed by signal 15 (Terminated)": for failure messages.
std::string describe_wait_status(int status);

#endif  // TESTS_END_TO_END_CHILD_PROCESS_H
