// Runs display-emulator (or another program) to its end without a terminal or a window, and
// keeps what it printed and its exit status.
#ifndef TESTS_EMULATOR_PROGRAM_RUN_H
#define TESTS_EMULATOR_PROGRAM_RUN_H

#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string output;
    std::string errors;
};

// Standard input comes from the file `input` (/dev/null when empty); DISPLAY is unset, so that
// nothing can reach a window by accident.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input = "");

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);

#endif  // TESTS_EMULATOR_PROGRAM_RUN_H
