// A FILE* whose output is kept in memory, for reading back what a CommandLine printed.
#ifndef TESTS_EMULATOR_PRINTED_LINES_H
#define TESTS_EMULATOR_PRINTED_LINES_H

#include <cstdio>
#include <cstdlib>
#include <string>

class PrintedLines {
  public:
    PrintedLines() : file_(open_memstream(&data_, &size_)) {
        if (file_ == nullptr) {
            std::abort();
        }
    }
    ~PrintedLines() {
        std::fclose(file_);
        std::free(data_);
    }
    PrintedLines(const PrintedLines&) = delete;
    PrintedLines& operator=(const PrintedLines&) = delete;

    std::FILE* file() { return file_; }
    // Only what has been flushed is visible, and nothing is flushed on the reader's side: a line
    // shows here only if the command line flushed it when printing.
    std::string text() const { return std::string(data_ == nullptr ? "" : data_, size_); }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

#endif  // TESTS_EMULATOR_PRINTED_LINES_H
