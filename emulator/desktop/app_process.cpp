/*
 * Runs an app in a second copy of this program and drives it by request and answer messages over a
 * socket pair, while the picture travels through shared memory. AppProcess::start creates both,
 * forks and re-executes the program; there serve_app_process_if_asked finds the two descriptors in
 * an environment variable and enters the serving loop. The emulator's side sends a message through
 * call and waits for its answer before the next, so the two sides take turns with the picture and
 * need no lock. The load message has to come first, because its answer carries the panel that
 * later copies are sized by. A late answer, a closed socket or a thrown exception becomes
 * AppFailure once the process has been reaped.
 */
#include "emulator/desktop/app_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

#include "emulator/core/loop.h"
#include "emulator/core/panel_picture.h"
#include "emulator/desktop/app_library.h"
#include "emulator/pictures/message_line.h"

namespace emulator {

namespace {

// Names the two descriptors the app's process inherits: "SOCKET,MEMORY".
constexpr const char* process_variable = "LOWLEVELRENDERER_APP_PROCESS";

// Enough for the largest display, 4096 x 4096.
constexpr std::size_t shared_bytes = std::size_t(4096) * 4096 / 8;
// The most an app may hand across a reload.
constexpr std::size_t largest_state_bytes = std::size_t(16) << 20;
// 16,777,216 + 4,096 = 16,781,312 bytes, so a state of the largest size still fits in one message.
// receive_message treats a longer one as a broken connection.
constexpr std::uint32_t largest_message_bytes = largest_state_bytes + 4096;
// Starting a process and loading a library take longer than a call, on a busy machine much.
constexpr std::int32_t shortest_load_ms = 10000;

// Messages to the app's process, and its answers.
enum : std::uint32_t {
    load_message = 1,  // the library's path
    draw_message,      // tick, elapsed_ms, the command line
    command_message,   // the line
    pointer_message,   // x, y, pressed
    key_message,       // key, pressed
    save_state_message,
    restore_state_message,  // the bytes
    end_message,
    loaded_answer,   // width, height, refresh period
    refused_answer,  // why the library is no app
    done_answer,     // after draw: the refresh asked for
    threw_answer,    // the call, then what was thrown
    state_answer,    // the bytes
};

// Sent as its raw bytes in native order, which works because both ends are the same executable.
// The length counts the payload only, not these eight bytes.
struct Header {
    std::uint32_t type;
    std::uint32_t length;
};

// Builds a payload of fixed-width little-endian numbers followed by at most one text. Nothing in
// the bytes marks a field or its width, so the Reader at the other end must ask for the same
// widths in the same order.
class Writer {
  public:
    // Keeps the low `bytes` bytes, lowest first: 300 in 4 bytes becomes 44, 1, 0, 0. A negative
    // number keeps its two's complement, so -2 becomes 254, 255, 255, 255.
    Writer& number(std::int64_t value, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            data.push_back(static_cast<std::uint8_t>(std::uint64_t(value) >> (8 * i)));
        }
        return *this;
    }
    Writer& text(const char* text, std::size_t length) {
        data.insert(data.end(), text, text + length);
        return *this;
    }
    std::vector<std::uint8_t> data;
};

// Takes a payload apart in the order Writer built it. It keeps a reference to the bytes, so the
// vector must outlive the reader.
class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& data) : data_(data) {}
    // A payload that ends early gives zeros for the missing bytes rather than an error. The width
    // must be from 1 to 8, since 0 would shift by the full 64 bits.
    std::int64_t number(std::size_t bytes) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes && at_ < data_.size(); ++i, ++at_) {
            value |= std::uint64_t(data_[at_]) << (8 * i);
        }
        // Sign-extended from the width written.
        const unsigned shift = unsigned(64 - 8 * bytes);
        // For 4 bytes the shift is 32: 0xfffffffe moves to the top half and comes back down as -2.
        // A flag written in one byte as 1 stays 1, because its top bit is clear.
        return static_cast<std::int64_t>(value << shift) >> shift;
    }
    // Text carries no length of its own and runs to the end of the payload, so it has to be the
    // last field. It may hold zero bytes, which the answer for a thrown exception uses as a
    // separator.
    std::string rest() {
        std::string text(data_.begin() + static_cast<std::ptrdiff_t>(at_), data_.end());
        at_ = data_.size();
        return text;
    }

  private:
    const std::vector<std::uint8_t>& data_;
    std::size_t at_ = 0;
};

using Clock = std::chrono::steady_clock;

// Waits until the descriptor is ready for `events`; false at the deadline.
bool wait_ready(int descriptor, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out again on every turn, so that signals interrupting poll cannot stretch the
        // wait past the deadline. Once the deadline has passed, poll gets 0 and still reports a
        // descriptor that is ready already.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entry{descriptor, events, 0};
        const int ready = poll(&entry, 1, left.count() > 0 ? int(left.count()) : 0);
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || (ready < 0 && errno != EINTR)) {
            return ready < 0;  // an error is found by the read or write that follows
        }
    }
}

// How a transfer ended: `closed` covers end of stream, socket errors and an oversized message,
// while `late` means that the deadline passed. call treats them differently, killing the process
// at once only when it is late.
enum class Transfer { done, closed, late };

// Moves exactly `length` bytes, within the deadline (none: wait for ever).
Transfer send_all(int descriptor, const std::uint8_t* bytes, std::size_t length,
                  const Clock::time_point* deadline) {
    while (length > 0) {
        if (deadline != nullptr && !wait_ready(descriptor, POLLOUT, *deadline)) {
            return Transfer::late;
        }
        // Without MSG_NOSIGNAL, writing to a process that has crashed would raise SIGPIPE, whose
        // default action ends the emulator too. A stream socket may also take only part of the
        // bytes, hence the loop.
        const ssize_t sent = send(descriptor, bytes, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return Transfer::closed;
        }
        bytes += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return Transfer::done;
}

Transfer receive_all(int descriptor, std::uint8_t* bytes, std::size_t length,
                     const Clock::time_point* deadline) {
    while (length > 0) {
        if (deadline != nullptr && !wait_ready(descriptor, POLLIN, *deadline)) {
            return Transfer::late;
        }
        const ssize_t received = recv(descriptor, bytes, length, 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the stream: the other side has closed its socket or died. Bytes of a
        // message already received are then of no use, as a message counts only when whole.
        if (received <= 0) {
            return Transfer::closed;
        }
        bytes += received;
        length -= static_cast<std::size_t>(received);
    }
    return Transfer::done;
}

// Header and payload go out separately under one deadline, so the limit covers the whole message.
// An empty payload sends the header alone.
Transfer send_message(int descriptor, std::uint32_t type, const std::vector<std::uint8_t>& payload,
                      const Clock::time_point* deadline) {
    const Header header{type, static_cast<std::uint32_t>(payload.size())};
    const Transfer sent = send_all(descriptor, reinterpret_cast<const std::uint8_t*>(&header),
                                   sizeof header, deadline);
    return sent != Transfer::done ? sent
                                  : send_all(descriptor, payload.data(), payload.size(), deadline);
}

Transfer receive_message(int descriptor, std::uint32_t& type, std::vector<std::uint8_t>& payload,
                         const Clock::time_point* deadline) {
    Header header{};
    const Transfer received =
        receive_all(descriptor, reinterpret_cast<std::uint8_t*>(&header), sizeof header, deadline);
    if (received != Transfer::done) {
        return received;
    }
    // Checked before the resize, so that a damaged length cannot ask for gigabytes. The stream
    // cannot be used after this, as the payload is left unread and would be taken for the next
    // header.
    if (header.length > largest_message_bytes) {
        return Transfer::closed;
    }
    type = header.type;
    payload.resize(header.length);
    return receive_all(descriptor, payload.data(), payload.size(), deadline);
}

// Turns a waitpid status into text, such as "signal 11 (Segmentation fault)" or "exit status 3".
std::string describe_ending(int status) {
    if (WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        return "signal " + std::to_string(WTERMSIG(status)) + " (" +
               (name != nullptr ? name : "unknown") + ")";
    }
    return "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

std::unique_ptr<AppProcess> AppProcess::start(const std::string& program,
                                              const std::string& library, std::int32_t timeout_ms,
                                              std::string& reason, bool& app_failed) {
    app_failed = false;
    int sockets[2] = {-1, -1};
    // Both descriptors start as close-on-exec, so other programs the emulator starts do not
    // inherit them. The child clears the flag on just the two it needs.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        reason = std::string("cannot start the app's process: ") + std::strerror(errno);
        return nullptr;
    }
    const int memory = memfd_create("emulator-display", MFD_CLOEXEC);
    void* shared = memory < 0 || ftruncate(memory, off_t(shared_bytes)) != 0
                       ? MAP_FAILED
                       : mmap(nullptr, shared_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    if (shared == MAP_FAILED) {
        reason =
            std::string("cannot share the display with the app's process: ") + std::strerror(errno);
        if (memory >= 0) {
            close(memory);
        }
        close(sockets[0]);
        close(sockets[1]);
        return nullptr;
    }
    // Everything the new process needs is made before the fork: between fork and exec only
    // calls that are safe in a copy of a process with threads.
    const std::string variable = std::string(process_variable) + "=" + std::to_string(sockets[1]) +
                                 "," + std::to_string(memory);
    // The entries point into environ and into `variable`, which must stay alive until the exec. An
    // inherited setting of the variable is left out, so that the new process finds this pair of
    // descriptors.
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, process_variable, std::strlen(process_variable)) != 0) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    std::string name = program;
    char* arguments[] = {name.data(), nullptr};
    const int null_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid == 0) {
        // Signals of the terminal (Ctrl-C, a hang-up) are the emulator's to handle: the app's
        // process has a group of its own, and ends with the emulator.
        setpgid(0, 0);
        // The parent may have died between the fork and this call, in which case no signal would
        // ever come; comparing getppid with the pid taken before the fork catches that. Linux ties
        // the signal to the thread that forked, so start belongs on a thread that lives as long as
        // the app.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        if (null_input >= 0) {
            dup2(null_input, STDIN_FILENO);
        }
        // Clears close-on-exec in the child's own descriptor table. The numbers stay the same
        // across the exec, which is why they can be passed as text in the environment.
        fcntl(sockets[1], F_SETFD, 0);
        fcntl(memory, F_SETFD, 0);
        // The signal mask survives an exec, so signals blocked in the emulator's thread would
        // otherwise stay blocked in the app.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // /proc/self/exe is the running program itself, even if its file has since been moved or
        // replaced. `program` serves only as argv[0].
        execve("/proc/self/exe", arguments, environment.data());
        _exit(127);
    }
    // Saved at once, because the close calls below may overwrite errno before the message is made.
    const int fork_error = errno;
    if (null_input >= 0) {
        close(null_input);
    }
    // The child must hold the only copy of its end: with this one left open, its death would not
    // show as end of stream here. The memory stays mapped after its descriptor is closed.
    close(sockets[1]);
    close(memory);
    // Made before the fork's result is checked, so that the failure return below also closes the
    // socket and unmaps the memory through the destructor.
    std::unique_ptr<AppProcess> process(new AppProcess);
    process->socket_ = sockets[0];
    process->shared_ = static_cast<std::uint8_t*>(shared);
    process->timeout_ms_ = timeout_ms;
    if (pid < 0) {
        reason = std::string("cannot start the app's process: ") + std::strerror(fork_error);
        return nullptr;
    }
    process->pid_ = pid;
    try {
        // Loading gets at least 10 s: a limit of 2000 ms is raised to 10000, one of 15000 is kept.
        const Reply reply =
            process->call(load_message, Writer().text(library.data(), library.size()).data,
                          timeout_ms > shortest_load_ms ? timeout_ms : shortest_load_ms);
        Reader answer(reply.payload);
        if (reply.type == refused_answer) {
            // A refusal is not a failure of the app, so app_failed stays false. The process is
            // still serving, and the destructor tells it to end.
            reason = answer.rest();
            return nullptr;
        }
        if (reply.type != loaded_answer) {
            process->failed("ended its process", "an answer that is no answer");
        }
        // The same order as the loaded answer is written in: five numbers of 4 bytes, then the
        // title in whatever follows byte 20.
        process->panel_.width = static_cast<int>(answer.number(4));
        process->panel_.height = static_cast<int>(answer.number(4));
        process->panel_.layout = static_cast<PanelLayout>(answer.number(4));
        process->panel_.rotation = static_cast<int>(answer.number(4));
        process->period_ms_ = static_cast<std::int32_t>(answer.number(4));
        process->title_ = answer.rest();
    } catch (const AppFailure& failure) {
        app_failed = true;
        // A crash while loading may be the loader's as well as the app's: say "loading".
        reason = "the app " + failure.happened() +
                 " while loading: " + escape_control_bytes(failure.what());
        return nullptr;
    }
    return process;
}

// After a failed call pid_ is -1 and socket_ is -1, so only the memory is left to release.
// Otherwise the end message and the wait for the process each get the full time limit.
AppProcess::~AppProcess() {
    if (pid_ > 0) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms_);
        send_message(socket_, end_message, {}, &deadline);
        reap(timeout_ms_);
    }
    if (socket_ >= 0) {
        close(socket_);
    }
    if (shared_ != nullptr) {
        munmap(shared_, shared_bytes);
    }
}

// Polls every millisecond, since waitpid has no timeout of its own. With wait_ms 0 it looks once
// and then kills. After the kill it waits without a limit, so that no zombie is left behind.
int AppProcess::reap(std::int32_t wait_ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_ || (ended < 0 && errno != EINTR)) {
            break;
        }
        if (Clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Marks the process as gone. The pid may be reused once reaped, so nothing may signal it from
    // here on.
    pid_ = -1;
    return status;
}

// Closing the socket here keeps the destructor from closing it again. call reaps the process
// before coming here, so that its status can go into the message.
void AppProcess::failed(const std::string& happened, const std::string& detail) {
    close(socket_);
    socket_ = -1;
    throw AppFailure(happened, detail);
}

AppProcess::Reply AppProcess::call(std::uint32_t type, const std::vector<std::uint8_t>& payload,
                                   std::int32_t timeout_ms) {
    // Also keeps -1 away from kill and waitpid, where it would mean every process that may be
    // signalled and any child.
    if (pid_ <= 0) {
        throw AppFailure("ended its process", "called after it had failed");
    }
    // One deadline spans the request and the answer together, so a slow send leaves less time for
    // the reply.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    Reply reply;
    Transfer transfer = send_message(socket_, type, payload, &deadline);
    if (transfer == Transfer::done) {
        transfer = receive_message(socket_, reply.type, reply.payload, &deadline);
    }
    if (transfer == Transfer::late) {
        kill(pid_, SIGKILL);
        reap(0);
        failed("hung", "no return within " + std::to_string(timeout_ms) + " ms");
    }
    if (transfer == Transfer::closed) {
        // The process is ending or has ended: how, its status says.
        const int status = reap(1000);
        failed(WIFSIGNALED(status) ? "crashed" : "ended its process", describe_ending(status));
    }
    if (reply.type == threw_answer) {
        // The process ends by itself once it has said so.
        reap(timeout_ms_);
        // The text is the call, a zero byte, then the message: "panel\0bad size" while loading is
        // reported as "threw in panel" with the detail "bad size".
        const std::string text = Reader(reply.payload).rest();
        const std::size_t end_of_call = text.find('\0');
        const std::string detail =
            end_of_call == std::string::npos ? text : text.substr(end_of_call + 1);
        // While loading, the call is the one the app's process was in; otherwise the caller's.
        failed(type == load_message && end_of_call != std::string::npos
                   ? "threw in " + text.substr(0, end_of_call)
                   : "threw",
               detail);
    }
    return reply;
}

// Filling the shared memory from the session's buffer must come before the first draw, or the app
// would start on an empty picture. The buffer is not owned and must outlive the draws that copy
// into it.
void AppProcess::attach_picture(std::uint8_t* bits) {
    picture_ = bits;
    std::memcpy(shared_, bits, panel_buffer_size(panel_));
}

// The renderer passed in is not used: the app draws with one in its own process. The message is 4
// + 8 + 1 bytes and then the command line, where null is sent as an empty text.
void AppProcess::draw(LowLevelRenderer&, const Frame& frame) {
    const std::string line = frame.command_line != nullptr ? frame.command_line : "";
    const Reply reply = call(draw_message,
                             Writer()
                                 .number(frame.tick, 4)
                                 .number(frame.elapsed_ms, 8)
                                 .number(frame.panel_busy, 1)
                                 .text(line.data(), line.size())
                                 .data,
                             timeout_ms_);
    Reader answer(reply.payload);
    const auto request = static_cast<Refresh>(answer.number(4));
    RefreshArea area;
    area.x = static_cast<int>(answer.number(4));
    area.y = static_cast<int>(answer.number(4));
    area.width = static_cast<int>(answer.number(4));
    area.height = static_cast<int>(answer.number(4));
    // An area with no width or height cannot be refreshed, so such a request is passed on as a
    // plain one without its area.
    if (request == Refresh::partial && area.width > 0 && area.height > 0) {
        frame.request_partial_refresh(area.x, area.y, area.width, area.height);
    } else {
        frame.request_refresh(request);
    }
    if (picture_ != nullptr) {
        // The answer arrives after the app's draw has returned, so the picture is complete here.
        // When the call throws instead, this copy is skipped and the session keeps the last whole
        // picture.
        std::memcpy(picture_, shared_, panel_buffer_size(panel_));
    }
}

void AppProcess::command(const char* line) {
    call(command_message, Writer().text(line, std::strlen(line)).data, timeout_ms_);
}

void AppProcess::pointer(int x, int y, bool pressed) {
    call(pointer_message, Writer().number(x, 4).number(y, 4).number(pressed, 1).data, timeout_ms_);
}

void AppProcess::key(Key key, bool pressed) {
    call(key_message, Writer().number(static_cast<std::int32_t>(key), 4).number(pressed, 1).data,
         timeout_ms_);
}

// The bytes pass through unread. A state over the limit is refused in the app's process, and
// arrives here as an AppFailure.
std::vector<std::uint8_t> AppProcess::save_state() {
    return call(save_state_message, {}, timeout_ms_).payload;
}

void AppProcess::restore_state(const std::uint8_t* bytes, std::size_t size) {
    call(restore_state_message, std::vector<std::uint8_t>(bytes, bytes + size), timeout_ms_);
}

namespace {

// The app's side: one call at a time, each answered.
class AppServer {
  public:
    AppServer(int socket, std::uint8_t* shared) : socket_(socket), shared_(shared) {}

    // Waits without a deadline, as the app may stay idle for any time. A closed socket is handled
    // like the end message, so the process also leaves when the emulator's end goes away.
    int serve() {
        for (;;) {
            std::uint32_t type = 0;
            std::vector<std::uint8_t> payload;
            if (receive_message(socket_, type, payload, nullptr) != Transfer::done ||
                type == end_message) {
                // The app is destroyed through its library; what it printed goes out first.
                library_.reset();
                std::fflush(nullptr);
                return 0;
            }
            // answer updates this before it enters the app, so that the handler below can name the
            // call that threw.
            const char* call = "";
            try {
                answer(type, payload, call);
            } catch (...) {
                const std::string detail = std::string(call) + '\0' + describe_current_exception();
                send_message(socket_, threw_answer,
                             Writer().text(detail.data(), detail.size()).data, nullptr);
                // The app may be half way through anything: neither it nor the program's
                // statics are destroyed.
                std::fflush(nullptr);
                _exit(3);
            }
        }
    }

  private:
    // Runs one message and sends one answer, which keeps requests and replies in step. A type it
    // does not know, or a call before a library is loaded, gets a plain done answer with no bytes.
    void answer(std::uint32_t type, const std::vector<std::uint8_t>& payload, const char*& call) {
        Reader reader(payload);
        std::vector<std::uint8_t> reply;
        std::uint32_t reply_type = done_answer;
        if (type == load_message) {
            std::string reason;
            call = "emulator_create_app";
            library_ = AppLibrary::load(reader.rest(), reason);
            if (!library_) {
                send_message(socket_, refused_answer,
                             Writer().text(reason.data(), reason.size()).data, nullptr);
                return;
            }
            App& app = library_->app();
            call = "panel";
            panel_ = app.panel();
            call = "refresh_period_ms";
            const std::int32_t period_ms = app.refresh_period_ms();
            call = "window_title";
            const char* title = app.window_title();
            const std::string title_text = title != nullptr ? title : "";
            // The emulator refuses a panel it cannot show; the renderer waits for none.
            if (panel_problem(panel_).empty() && panel_buffer_size(panel_) <= shared_bytes) {
                // Left empty for a panel that is invalid or larger than the shared memory; a draw
                // is then answered without calling the app, so nothing is written past the
                // mapping.
                renderer_.emplace(shared_, panel_);
            }
            reply_type = loaded_answer;
            reply = Writer()
                        .number(panel_.width, 4)
                        .number(panel_.height, 4)
                        .number(static_cast<std::int32_t>(panel_.layout), 4)
                        .number(panel_.rotation, 4)
                        .number(period_ms, 4)
                        .text(title_text.data(), title_text.size())
                        .data;
        } else if (library_ && type == draw_message) {
            call = "draw";
            const std::int32_t tick = static_cast<std::int32_t>(reader.number(4));
            const std::int64_t elapsed_ms = reader.number(8);
            const bool busy = reader.number(1) != 0;
            const std::string line = reader.rest();
            Refresh request = Refresh::automatic;
            RefreshArea area;
            if (renderer_) {
                // The shared memory is the panel's native buffer, as in the emulator's own
                // process.
                Frame frame{tick, elapsed_ms, line.c_str(), &request};
                frame.refresh_area = &area;
                frame.native_buffer = shared_;
                frame.native_buffer_size = panel_buffer_size(panel_);
                frame.panel = panel_;
                frame.panel_busy = busy;
                library_->app().draw(*renderer_, frame);
            }
            // Taken on every draw, even when the frame carries a request of its own, which then
            // wins. The older way of asking counts only while the frame's request is still
            // automatic.
            const Refresh deprecated_request = library_->app().take_deprecated_refresh_request();
            if (request == Refresh::automatic) {
                request = deprecated_request;
            }
            reply = Writer()
                        .number(static_cast<std::int32_t>(request), 4)
                        .number(area.x, 4)
                        .number(area.y, 4)
                        .number(area.width, 4)
                        .number(area.height, 4)
                        .data;
        } else if (library_ && type == command_message) {
            call = "command";
            library_->app().command(reader.rest().c_str());
        } else if (library_ && type == pointer_message) {
            call = "pointer";
            const int x = static_cast<int>(reader.number(4));
            const int y = static_cast<int>(reader.number(4));
            library_->app().pointer(x, y, reader.number(1) != 0);
        } else if (library_ && type == key_message) {
            call = "key";
            const Key key = static_cast<Key>(reader.number(4));
            library_->app().key(key, reader.number(1) != 0);
        } else if (library_ && type == save_state_message) {
            call = "save_state";
            reply = library_->app().save_state();
            reply_type = state_answer;
            // Thrown inside the try of serve, so an oversized state ends the app's process like an
            // exception from the app itself.
            if (reply.size() > largest_state_bytes) {
                throw std::length_error("save_state gave " + std::to_string(reply.size()) +
                                        " bytes; at most 16 MiB cross a reload");
            }
        } else if (library_ && type == restore_state_message) {
            call = "restore_state";
            library_->app().restore_state(payload.data(), payload.size());
        }
        // Output to a pipe or file is buffered, so it is pushed out before the answer: what the
        // app printed in this call appears before the emulator goes on, and a later crash cannot
        // lose it.
        std::fflush(stdout);
        send_message(socket_, reply_type, reply, nullptr);
    }

    int socket_;
    std::uint8_t* shared_;
    std::unique_ptr<AppLibrary> library_;
    Panel panel_{0, 0, PanelLayout::rows, 0};
    std::optional<LowLevelRenderer> renderer_;
};

}  // namespace

// Expects two numbers such as "7,8", the socket and then the memory. When the variable is missing
// or does not parse, status is left untouched and the program runs as the emulator.
bool serve_app_process_if_asked(int& status) {
    const char* value = std::getenv(process_variable);
    int socket = -1;
    int memory = -1;
    if (value == nullptr || std::sscanf(value, "%d,%d", &socket, &memory) != 2) {
        return false;
    }
    // Not for the processes the app itself may start.
    unsetenv(process_variable);
    // Programs the app starts must not inherit the socket: one that outlived the app would hold it
    // open, and the emulator would wait for its time limit instead of seeing the crash at once.
    fcntl(socket, F_SETFD, FD_CLOEXEC);
    void* shared = mmap(nullptr, shared_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    close(memory);
    if (shared == MAP_FAILED) {
        status = 127;
        return true;
    }
    AppServer server(socket, static_cast<std::uint8_t*>(shared));
    status = server.serve();
    return true;
}

}  // namespace emulator
