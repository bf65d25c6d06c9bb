/*
 * Starts a program with its three standard streams redirected, collects what it prints through two
 * pipes and takes its exit status; small helpers for folders and files stand beside this.
 * run_program forks, drain_both empties the pipes in the parent, and only then is the child waited
 * for, since a child blocked on a full pipe would not end.
 */
#include "tests/emulator/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

void drain_both(int output_fd, int errors_fd, ProgramResult& result) {
    // Both pipes are watched together: reading one to its end first could block while the child is
    // stuck writing to the other.
    pollfd fds[2] = {{output_fd, POLLIN, 0}, {errors_fd, POLLIN, 0}};
    std::string* texts[2] = {&result.output, &result.errors};
    int open_count = 2;
    while (open_count > 0) {
        if (poll(fds, 2, 60000) <= 0) {
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t count = read(fds[i].fd, chunk, sizeof chunk);
            if (count > 0) {
                texts[i]->append(chunk, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // poll skips an entry with a negative descriptor, and the loop ends once both are
                // marked so.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int output_pipe[2];
    int errors_pipe[2];
    ProgramResult result;
    if (pipe(output_pipe) != 0 || pipe(errors_pipe) != 0) {
        return result;
    }
    const std::string input_path = input.empty() ? "/dev/null" : input;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input_path.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(output_pipe[1], 1);
        dup2(errors_pipe[1], 2);
        for (const int fd : {in, output_pipe[0], output_pipe[1], errors_pipe[0], errors_pipe[1]}) {
            close(fd);
        }
        unsetenv("DISPLAY");
        execv(program.c_str(), argv.data());
        // Reached only when execv failed. _exit leaves the parent's copied stdio buffers and exit
        // handlers alone.
        _exit(127);
    }
    // While the parent holds a write end, read does not report the end of the output.
    close(output_pipe[1]);
    close(errors_pipe[1]);
    drain_both(output_pipe[0], errors_pipe[0], result);
    close(output_pipe[0]);
    close(errors_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char name[] = "/tmp/emulator_test_XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::abort();
    }
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

bool file_exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}
