/*
 * Drives an app through single guarded calls and turns whatever a call throws into a one-line
 * failure, after which the app is left alone until it is replaced. Typed bytes edit the command
 * line, and a finished line goes to the app. A due refresh lets the app draw into the native
 * bytes, decodes these into the shown picture and, on an e-paper panel, passes that on as a
 * request.
 */
#include "emulator/core/loop.h"

#include <cxxabi.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace emulator {

namespace {

// The pointer itself is volatile, so a signal handler that interrupts a call reads the last stored
// name. The text is not copied and must outlive the call.
const char* volatile call_under_way = nullptr;
volatile std::sig_atomic_t tick_of_call = 0;

std::string type_name(const std::type_info* type) {
    if (type == nullptr) {
        return "an exception of unknown type";
    }
    int status = 0;
    // The demangler allocates its result with malloc and returns null on failure, so the text is
    // copied into a string before the free; the raw name serves otherwise.
    char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type->name();
    std::free(readable);
    return name;
}

// Control bytes as \xNN, so that text from an app stays on one line of a message.
std::string escape_control_bytes(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string line;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xc3 would be negative and count as below 0x20;
        // unsigned, UTF-8 text passes unchanged. A newline, 0x0a, becomes \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            line += digits[byte >> 4];
            line += digits[byte & 0xf];
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

std::string describe_app_failure(const std::string& happened, const char* call, std::int32_t tick,
                                 const std::string& detail) {
    return "the app " + happened + " in " + call + " at tick " + std::to_string(tick) + ": " +
           escape_control_bytes(detail);
}

std::string describe_current_exception() {
    const std::string type = type_name(abi::__cxa_current_exception_type());
    try {
        throw;
    } catch (const std::exception& exception) {
        return type + ": " + exception.what();
    } catch (...) {
        return type + " (not a std::exception)";
    }
}

const char* app_call_under_way() {
    return call_under_way;
}

std::int32_t tick_under_way() {
    return static_cast<std::int32_t>(tick_of_call);
}

bool Session::enter_call(const char* call_name) {
    if (failed()) {
        return false;
    }
    // Stored before the name, so a handler that sees a name also sees its tick. leave_call clears
    // the name alone; the tick keeps its last value.
    tick_of_call = ticker_.tick();
    call_under_way = call_name;
    return true;
}

void Session::leave_call() {
    call_under_way = nullptr;
}

void Session::fail(const std::string& happened, const char* call_name, const std::string& detail) {
    failure_ = describe_app_failure(happened, call_name, ticker_.tick(), detail);
}

Session::Session(const Panel& panel, App& app, std::FILE* output)
    : app_(&app),
      panel_(panel),
      size_(panel_display_size(panel)),
      native_(panel_buffer_size(panel), 0),
      shown_((std::size_t(size_.width) * std::size_t(size_.height) + 7) / 8, 0),
      renderer_(native_.data(), panel),
      command_line_(output),
      ticker_() {
    // If the app throws here, the session starts out failed and the ticker keeps the period it was
    // built with.
    std::int32_t period_ms = RefreshTicker::default_period_ms;
    if (guarded("refresh_period_ms", [&] { period_ms = app.refresh_period_ms(); })) {
        ticker_.set_period(period_ms);
    }
}

Session::Session(App& app, DisplaySize size, std::FILE* output)
    : Session(Panel{size.width, size.height, PanelLayout::rows, 0}, app, output) {}

void Session::decode() {
    decode_panel(native_.data(), panel_, shown_.data());
}

void Session::replace_app(App& app) {
    app_ = &app;
    // Cleared first, since guarded calls nothing while a failure is recorded.
    failure_.clear();
    std::int32_t period_ms = ticker_.period_ms();
    if (guarded("refresh_period_ms", [&] { period_ms = app.refresh_period_ms(); })) {
        ticker_.set_period(period_ms);
    }
}

void Session::handle_bytes(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The line is still edited and printed while the app is failed; it only reaches no one.
        if (command_line_.apply(bytes[i])) {
            guarded("command", [&] { app_->command(command_line_.entered()); });
        }
    }
}

void Session::pointer(int x, int y, bool pressed) {
    guarded("pointer", [&] { app_->pointer(x, y, pressed); });
}

void Session::key(Key key, bool pressed) {
    guarded("key", [&] { app_->key(key, pressed); });
}

bool Session::refresh_if_due(std::int64_t now_ms) {
    // A refresh that waited starts the moment the panel is free, drawn or not.
    if (epaper_) {
        epaper_->busy(now_ms);
    }
    // A failed app draws nothing, and the ticks wait for the version that takes over.
    if (failed() || !ticker_.pass(now_ms)) {
        return false;
    }
    Refresh request = Refresh::automatic;
    RefreshArea area;
    Frame frame{ticker_.tick(), now_ms, command_line_.text(), &request};
    frame.refresh_area = &area;
    frame.native_buffer = native_.data();
    frame.native_buffer_size = native_.size();
    frame.panel = panel_;
    frame.panel_busy = epaper_ && epaper_->busy(now_ms);
    Refresh deprecated_request = Refresh::automatic;
    if (!guarded("draw", [&] {
            app_->draw(renderer_, frame);
            deprecated_request = app_->take_deprecated_refresh_request();
        })) {
        // Leaves before decode: the native bytes may be half drawn, but shown_ still holds the
        // previous picture.
        return false;
    }
    // A request made through the frame wins; the deprecated one counts only when the frame's is
    // automatic.
    refresh_request_ = request != Refresh::automatic ? request : deprecated_request;
    refresh_area_ = area;
    decode();
    if (epaper_) {
        epaper_->request(shown_.data(), now_ms, refresh_request_, refresh_area_);
    }
    return true;
}

}  // namespace emulator
