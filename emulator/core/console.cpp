/*
 * Turns raw terminal bytes into an edited command line, and polls a descriptor for those bytes for
 * no longer than a given wait. ConsoleInput::poll reads one batch and hands it byte by byte to
 * CommandLine::apply, which first feeds each byte to EscapeSequences and edits the text only with
 * those that come back ordinary or as the Delete key. The sequence state lives in the CommandLine,
 * not in the read, so a sequence split between two polls is still recognised.
 */
#include "emulator/core/console.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace emulator {

namespace {

bool is_parameter(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool is_intermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool is_final(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
bool is_graphic(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

constexpr unsigned char escape = 27;

}  // namespace

// A byte that fits the current state returns from inside the switch; one that does not breaks out
// to the shared ending, which resets the state. For ESC [ 3 ~ the states run escape,
// control_sequence, control_sequence, ground, and the last byte gives delete_key.
EscapeSequences::Result EscapeSequences::feed(unsigned char byte) {
    switch (state_) {
        case State::ground:
            break;
        case State::escape:
            if (byte == '[') {
                state_ = State::control_sequence;
                in_first_parameter_ = true;
                first_parameter_length_ = 0;
                first_parameter_is_three_ = false;
                has_intermediate_ = false;
                return Result::part;
            }
            if (byte == 'O') {
                state_ = State::single_shift;
                return Result::part;
            }
            break;
        case State::control_sequence:
            // Has to come before the is_final test: '[' is 0x5B, itself a final byte, and would
            // end the sequence here, letting the following letter into the line.
            if (byte == '[' && in_first_parameter_ && first_parameter_length_ == 0 &&
                !has_intermediate_) {
                state_ = State::linux_function_key;
                return Result::part;
            }
            if (is_parameter(byte)) {
                if (in_first_parameter_ && byte == ';') {
                    in_first_parameter_ = false;
                } else if (in_first_parameter_) {
                    // A second digit clears the flag, so 3 counts but 35 does not. After ';' this
                    // branch is no longer reached, so modifiers leave the flag as it was.
                    first_parameter_is_three_ = first_parameter_length_ == 0 && byte == '3';
                    ++first_parameter_length_;
                }
                return Result::part;
            }
            if (is_intermediate(byte)) {
                in_first_parameter_ = false;
                has_intermediate_ = true;
                return Result::part;
            }
            if (is_final(byte)) {
                state_ = State::ground;
                return byte == '~' && first_parameter_is_three_ && !has_intermediate_
                           ? Result::delete_key
                           : Result::part;
            }
            break;
        case State::linux_function_key:
        case State::single_shift:
            if (is_graphic(byte)) {
                state_ = State::ground;
                return Result::part;
            }
            break;
    }
    // No sequence (any more): the byte is ordinary, or the start of a new sequence.
    state_ = byte == escape ? State::escape : State::ground;
    return byte == escape ? Result::part : Result::ordinary;
}

bool CommandLine::apply(unsigned char byte) {
    switch (escape_sequences_.feed(byte)) {
        case EscapeSequences::Result::part:
            return false;
        case EscapeSequences::Result::delete_key:
            delete_last();
            return false;
        case EscapeSequences::Result::ordinary:
            break;
    }
    if (byte == 10 || byte == 13) {
        if (output_ != nullptr) {
            std::fprintf(output_, "Command entered: %s\n", buffer_);
            std::fflush(output_);
        }
        // The + 1 takes the terminating NUL along; the copy has to precede the reset of index_ and
        // buffer_.
        std::memcpy(entered_, buffer_, std::size_t(index_) + 1);
        index_ = 0;
        buffer_[0] = '\0';
        return true;
    }
    if (byte == 8 || byte == 127) {
        delete_last();
        return false;
    }
    // The last character that fits goes to index 254 and its NUL to 255, the end of the buffer.
    if (byte >= 32 && byte <= 126 && index_ < max_length) {
        buffer_[index_] = static_cast<char>(byte);
        ++index_;
        buffer_[index_] = '\0';
    }
    return false;
}

void CommandLine::delete_last() {
    if (index_ > 0) {
        --index_;
        buffer_[index_] = '\0';
    }
}

ConsoleInput::ConsoleInput(int descriptor) : descriptor_(descriptor) {
    // select cannot watch a descriptor outside its fixed set; such input is treated as absent.
    ended_ = descriptor_ < 0 || descriptor_ >= FD_SETSIZE;
}

namespace {

bool is_transient(int error) {
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

std::size_t ConsoleInput::read_waiting(unsigned char* buffer, long wait_microseconds) {
    if (ended_) {
        return 0;
    }
    // select overwrites the set and may alter the timeout, so both are built afresh on each call.
    // A wait of 1500000 becomes 1 second and 500000 microseconds.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(descriptor_, &readable);
    timeval timeout{wait_microseconds / 1000000, wait_microseconds % 1000000};
    const int ready = select(descriptor_ + 1, &readable, nullptr, nullptr, &timeout);
    if (ready < 0) {
        // A closed or invalid descriptor would fail at once on every pass, like end of input.
        ended_ = !is_transient(errno);
        return 0;
    }
    if (ready == 0) {
        return 0;
    }
    // One read takes what is waiting (a terminal or a pipe returns what it holds, a file up to
    // the count), so it never blocks after the descriptor was found readable.
    const ssize_t count = read(descriptor_, buffer, bytes_per_pass);
    if (count > 0) {
        return static_cast<std::size_t>(count);
    }
    if (count == 0 || !is_transient(errno)) {
        ended_ = true;
    }
    return 0;
}

// The result of apply is dropped: if a batch holds several line ends, entered() keeps only the
// last completed line.
std::size_t ConsoleInput::poll(CommandLine& line, long wait_microseconds) {
    unsigned char bytes[bytes_per_pass];
    const std::size_t count = read_waiting(bytes, wait_microseconds);
    for (std::size_t i = 0; i < count; ++i) {
        line.apply(bytes[i]);
    }
    return count;
}

}  // namespace emulator
