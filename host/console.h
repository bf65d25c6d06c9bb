// The console command line: the line typed in the terminal, edited one byte at a time, and the
// poll that takes those bytes from standard input.
#ifndef HOST_CONSOLE_H
#define HOST_CONSOLE_H

#include <cstddef>
#include <cstdio>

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

  private:
    void delete_last();

    std::FILE* output_;
    EscapeSequences escape_sequences_;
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
