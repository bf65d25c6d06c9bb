/*
 * Takes terminal input a byte at a time and edits a bounded command line with it. Each poll waits
 * briefly in select, reads at most one byte and hands it to CommandLine::apply, which prints and
 * empties the line on 10 or 13. Once the input has ended, poll only sleeps, so the calling loop
 * keeps its pace.
 */
#include "host/console.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

bool CommandLine::apply(unsigned char byte) {
    if (byte == 10 || byte == 13) {
        if (output_ != nullptr) {
            std::fprintf(output_, "Command entered: %s\n", buffer_);
            std::fflush(output_);
        }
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
    // At index_ 255 further characters are dropped, which leaves the last of the 256 bytes for the
    // NUL.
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

void sleep_one_wait() {
    timespec remaining{0, ConsoleInput::wait_microseconds * 1000};
    // An interrupted nanosleep stores the unslept time in remaining, so the loop finishes the wait
    // instead of starting it over.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

bool is_transient(int error) {
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

void ConsoleInput::poll(CommandLine& line) {
    if (ended_) {
        sleep_one_wait();
        return;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(descriptor_, &readable);
    timeval timeout{0, wait_microseconds};
    const int ready = select(descriptor_ + 1, &readable, nullptr, nullptr, &timeout);
    if (ready < 0) {
        // A closed or invalid descriptor would fail at once on every pass, like end of input.
        ended_ = !is_transient(errno);
        if (ended_) {
            sleep_one_wait();
        }
        return;
    }
    if (ready == 0) {
        return;
    }
    unsigned char byte = 0;
    const ssize_t count = read(descriptor_, &byte, 1);
    if (count == 1) {
        line.apply(byte);
    } else if (count == 0 || !is_transient(errno)) {
        ended_ = true;
        sleep_one_wait();
    }
}
