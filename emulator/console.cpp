#include "emulator/console.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool CommandLine::apply(unsigned char byte) {
    if (byte == 10 || byte == 13) {
        if (output_ != nullptr) {
            std::fprintf(output_, "Command entered: %s\n", buffer_);
            std::fflush(output_);
        }
        std::memcpy(entered_, buffer_, std::size_t(index_) + 1);
        index_ = 0;
        buffer_[0] = '\0';
        return true;
    }
    if (byte == 8 || byte == 127) {
        if (index_ > 0) {
            --index_;
            buffer_[index_] = '\0';
        }
        return false;
    }
    if (byte >= 32 && byte <= 126 && index_ < max_length) {
        buffer_[index_] = static_cast<char>(byte);
        ++index_;
        buffer_[index_] = '\0';
    }
    return false;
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

std::size_t ConsoleInput::poll(CommandLine& line, long wait_microseconds) {
    unsigned char bytes[bytes_per_pass];
    const std::size_t count = read_waiting(bytes, wait_microseconds);
    for (std::size_t i = 0; i < count; ++i) {
        line.apply(bytes[i]);
    }
    return count;
}
