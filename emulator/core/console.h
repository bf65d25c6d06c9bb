// The console command line: the line typed in the terminal (or the window), edited one byte at
// a time, and the poll that takes those bytes from a descriptor.
#ifndef EMULATOR_CONSOLE_H
#define EMULATOR_CONSOLE_H

#include <cstddef>
#include <cstdio>

namespace emulator {

// Recognises, one byte at a time, the escape sequences a terminal sends for the keys that have
// no character (arrows, Home, End, Page Up, function keys, Delete), so that a sequence is
// dropped whole even when its bytes arrive in separate reads. The forms:
//   CSI  ESC [ then parameter bytes (0x30 to 0x3F) and intermediate bytes (0x20 to 0x2F), ended
//        by one final byte (0x40 to 0x7E): ESC [ D is Left, ESC [ 15 ~ is F5, ESC [ 1 ; 5 C is
//        Ctrl+Right;
//   SS3  ESC O then one byte (0x20 to 0x7E): ESC O P is F1, ESC O H is Home in some terminals;
//   ESC [ [ then one byte (0x20 to 0x7E): F1 to F5 on the Linux console.
// A CSI whose first parameter is 3 and whose final byte is ~ is the Delete key (ESC [ 3 ~,
// with modifiers ESC [ 3 ; 5 ~).
//
// ESC followed by a byte that starts none of these (the Escape key and then a letter, or Alt+x,
// which many terminals send as ESC x) drops the ESC only: the byte is taken as usual. A byte
// outside 0x20 to 0x7E inside a sequence breaks it off the same way: what came of the sequence
// is dropped and the byte is taken as usual, so Enter always ends the line and ESC always starts
// a new sequence.
class EscapeSequences {
  public:
    enum class Result {
        ordinary,    // not part of a sequence: the caller applies the byte
        part,        // taken into a sequence (or ended one) that means nothing for the line
        delete_key,  // ended the Delete key's sequence
    };

    Result feed(unsigned char byte);

  private:
    enum class State { ground, escape, control_sequence, linux_function_key, single_shift };

    State state_ = State::ground;
    // What the control sequence read so far could still be: the Delete key's.
    bool in_first_parameter_ = false;
    int first_parameter_length_ = 0;
    bool first_parameter_is_three_ = false;
    bool has_intermediate_ = false;
};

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

    // Applies one input byte: a terminal's escape sequence is dropped whole, except that the
    // Delete key's deletes the last character (see EscapeSequences); 10 and 13 print the line
    // and empty it; 8 and 127 delete the last character; 32 to 126 append one while there is
    // room; every other value is ignored. Returns true when the byte ended a line.
    bool apply(unsigned char byte);

    const char* text() const { return buffer_; }
    int length() const { return index_; }
    // The line the last line end completed, as printed ("" before the first one).
    const char* entered() const { return entered_; }

  private:
    void delete_last();

    std::FILE* output_;
    EscapeSequences escape_sequences_;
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

}  // namespace emulator

#endif  // EMULATOR_CONSOLE_H
