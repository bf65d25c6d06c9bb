// The console command line: the line typed in the terminal (or the window), edited one byte at
// a time, and the poll that takes those bytes from a descriptor.
#ifndef EMULATOR_CONSOLE_H
#define EMULATOR_CONSOLE_H

#include <cstddef>
#include <cstdio>

// The line being typed. It holds at most 255 printable characters (32 to 126) and is always
// NUL-terminated, whatever bytes it is fed.
class CommandLine {
  public:
    static constexpr std::size_t capacity = 256;
    static constexpr int max_length = 255;

    // Completed lines are printed to output, one "Command entered: %s\n" each, flushed at once
    // so that a reader at the other end of a pipe sees them immediately. A null output prints
    // nothing (the snapshot tool types a line without printing it).
    explicit CommandLine(std::FILE* output) : output_(output) {}

    // Applies one input byte: 10 and 13 print the line and empty it; 8 and 127 delete the last
    // character; 32 to 126 append one while there is room; every other value is ignored.
    // Returns true when the byte ended a line.
    bool apply(unsigned char byte);

    const char* text() const { return buffer_; }
    int length() const { return index_; }
    // The line the last line end completed, as printed ("" before the first one).
    const char* entered() const { return entered_; }

  private:
    std::FILE* output_;
    char buffer_[capacity] = {};
    char entered_[capacity] = {};
    int index_ = 0;
};

// Takes the bytes waiting on a descriptor, a bounded amount per pass of the main loop, straight
// from the descriptor: no stream buffer holds bytes back from the readiness wait. The loop paces
// its passes itself (at least 10 ms each), so a file that is always readable is consumed 4096
// bytes a pass instead of at full speed.
class ConsoleInput {
  public:
    static constexpr std::size_t bytes_per_pass = 4096;

    explicit ConsoleInput(int descriptor);

    // Waits at most wait_microseconds for the descriptor to become readable, then reads what is
    // waiting, at most bytes_per_pass bytes, into buffer; returns how many. Once the input has
    // ended (end of file, or a read or wait error other than an interruption) the descriptor is
    // no longer polled and every call returns 0 at once.
    std::size_t read_waiting(unsigned char* buffer, long wait_microseconds);

    // read_waiting, with each byte applied to line.
    std::size_t poll(CommandLine& line, long wait_microseconds);

    bool ended() const { return ended_; }

  private:
    int descriptor_;
    bool ended_ = false;
};

#endif  // EMULATOR_CONSOLE_H
