// libFuzzer target: the console command line fed any byte stream.
//
// Every byte goes to a CommandLine that prints into memory and to one with no output, and the
// fuzzer keeps its own model of the editing rules (escape sequences included) beside them. After
// every byte both lines must hold the model's text (so at most 255 characters, all of them 32 to
// 126, with a NUL after the last), apply must report a line end exactly for 10 and 13, and what has
// been printed must already be the model's output, since each line is flushed as it is printed.
//
// The same bytes then go through ConsoleInput::poll from a pipe, up to 4096 bytes a pass, and
// must leave the same line and the same printed text.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "emulator/core/console.h"
#include "tests/emulator/printed_lines.h"

namespace {

// The editing rules as plainly as they can be put. An escape sequence is collected whole in
// pending and judged by its text once it is complete or broken.
struct Model {
    std::string line;
    std::string printed;
    std::string pending;

    enum class Sequence { incomplete, complete, broken };

    static bool within(unsigned char byte, unsigned char low, unsigned char high) {
        return byte >= low && byte <= high;
    }

    // pending starts with ESC.
    Sequence judge() const {
        const std::size_t size = pending.size();
        if (size == 1) {
            return Sequence::incomplete;
        }
        const unsigned char last = static_cast<unsigned char>(pending.back());
        const bool one_byte_form = pending[1] == 'O' || pending.compare(0, 3, "\x1b[[") == 0;
        if (one_byte_form) {
            const std::size_t length = pending[1] == 'O' ? 3 : 4;
            if (size < length) {
                return Sequence::incomplete;
            }
            return within(last, 0x20, 0x7E) ? Sequence::complete : Sequence::broken;
        }
        if (pending[1] != '[') {
            return Sequence::broken;
        }
        if (size == 2 || within(last, 0x20, 0x3F)) {
            return Sequence::incomplete;
        }
        return within(last, 0x40, 0x7E) ? Sequence::complete : Sequence::broken;
    }

    bool is_delete_key() const {
        const std::string body = pending.substr(2, pending.size() - 3);
        for (const char c : body) {
            if (within(static_cast<unsigned char>(c), 0x20, 0x2F)) {
                return false;
            }
        }
        return pending.back() == '~' && (body == "3" || body.compare(0, 2, "3;") == 0);
    }

    bool apply(unsigned char byte) {
        if (pending.empty() && byte != 27) {
            return apply_plain(byte);
        }
        pending += static_cast<char>(byte);
        switch (judge()) {
            case Sequence::incomplete:
                return false;
            case Sequence::complete:
                if (is_delete_key() && !line.empty()) {
                    line.pop_back();
                }
                pending.clear();
                return false;
            case Sequence::broken:
                pending.clear();
                return apply(byte);
        }
        return false;
    }

    bool apply_plain(unsigned char byte) {
        if (byte == '\n' || byte == '\r') {
            printed += "Command entered: " + line + "\n";
            line.clear();
            return true;
        }
        if (byte == 8 || byte == 127) {
            if (!line.empty()) {
                line.pop_back();
            }
        } else if (byte >= 32 && byte <= 126 && line.size() < 255) {
            line += static_cast<char>(byte);
        }
        return false;
    }
};

[[noreturn]] void fail(const char* what, std::size_t index) {
    std::fprintf(stderr, "console_fuzzer: %s, after byte %zu\n", what, index);
    std::abort();
}

void check_line(const emulator::CommandLine& line, const Model& model, std::size_t index) {
    const int length = line.length();
    if (length < 0 || length > emulator::CommandLine::max_length) {
        fail("the length left 0 to 255", index);
    }
    if (static_cast<std::size_t>(length) != model.line.size()) {
        fail("the length differs from the model's", index);
    }
    if (line.text()[length] != '\0') {
        fail("the line is not NUL-terminated at its length", index);
    }
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(line.text()[i]);
        if (c < 32 || c > 126) {
            fail("the line holds a byte outside 32 to 126", index);
        }
    }
    if (std::memcmp(line.text(), model.line.data(), model.line.size()) != 0) {
        fail("the line differs from the model's", index);
    }
}

// A pipe whose read end is polled; its write end stays open, so every pass finds bytes waiting
// until all have been taken.
class Pipe {
  public:
    Pipe() {
        if (pipe(ends_) != 0) {
            std::abort();
        }
    }
    ~Pipe() {
        close(ends_[0]);
        close(ends_[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int read_end() const { return ends_[0]; }

    void write_all(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = write(ends_[1], data, size);
            if (written <= 0) {
                std::abort();
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

  private:
    int ends_[2] = {-1, -1};
};

// A pipe holds at least 64 KiB on Linux; the bytes polled stay below that so that writing them
// all before the first pass never blocks.
constexpr std::size_t poll_limit = 16384;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Model model;
    PrintedLines capture;
    emulator::CommandLine printing(capture.file());
    emulator::CommandLine silent(nullptr);
    for (std::size_t i = 0; i < size; ++i) {
        const bool expected_end = model.apply(data[i]);
        if (printing.apply(data[i]) != expected_end || silent.apply(data[i]) != expected_end) {
            fail("apply reported a line end wrongly", i);
        }
        check_line(printing, model, i);
        check_line(silent, model, i);
        if (expected_end && capture.text() != model.printed) {
            fail("the printed lines differ from the model's", i);
        }
    }
    if (capture.text() != model.printed) {
        fail("the printed lines differ from the model's", size);
    }

    const std::size_t polled = size < poll_limit ? size : poll_limit;
    Model poll_model;
    PrintedLines poll_capture;
    emulator::CommandLine line(poll_capture.file());
    Pipe pipe;
    pipe.write_all(data, polled);
    emulator::ConsoleInput input(pipe.read_end());
    for (std::size_t taken = 0; taken < polled;) {
        const std::size_t count = input.poll(line, 0);
        if (input.ended() || count == 0 || count > emulator::ConsoleInput::bytes_per_pass) {
            fail("a pass took no bytes, or too many, while bytes were waiting", taken);
        }
        for (std::size_t i = taken; i < taken + count; ++i) {
            poll_model.apply(data[i]);
        }
        taken += count;
        check_line(line, poll_model, taken - 1);
    }
    if (poll_capture.text() != poll_model.printed) {
        fail("the lines printed through poll differ from the model's", polled);
    }
    return 0;
}
