// The console command line: the line typed in the terminal, edited one byte at a time, and the
// poll that takes those bytes from standard input.
#ifndef HOST_CONSOLE_H
#define HOST_CONSOLE_H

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

  private:
    std::FILE* output_;
    char buffer_[capacity] = {};
    int index_ = 0;
};

// Reads the console one byte per pass of the main loop, straight from the descriptor, so that
// bytes which arrive together (a paste, an escape sequence) are taken on the following passes
// rather than sitting in a stream buffer that the readiness wait cannot see.
class ConsoleInput {
  public:
    static constexpr long wait_microseconds = 10000;

    explicit ConsoleInput(int descriptor);

    // One pass: waits at most 10 ms for the descriptor to become readable and applies the one
    // byte read to line. Once the input has ended (end of file, or a read or wait error other
    // than an interruption) the descriptor is no longer polled, because it would then be
    // readable at once on every pass; the pass sleeps 10 ms instead, so the loop keeps its pace.
    void poll(CommandLine& line);

    bool ended() const { return ended_; }

  private:
    int descriptor_;
    bool ended_ = false;
};

#endif  // HOST_CONSOLE_H
