// libFuzzer target: the parser of --script. The first two bytes choose the display's width and
// height (1 to 256 each), the rest is the script's text.
//
// A refused script must come with a one-line reason, a line within the text and no steps. A
// taken one must hold steps in the order of their lines, every point on the display, every key
// one that reaches an app, every wait within its limits; and written back as a script (texts
// spelled out byte by byte), it must read as the same steps again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "emulator/core/script.h"

namespace {

using emulator::ScriptStep;

// Aborting is what makes libFuzzer report the input as a crash and keep it. Being noreturn, it
// also lets written_back end without a return value.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "script_fuzzer: %s\n", what);
    std::abort();
}

// Escaping every byte, even printable ones, means a quote, backslash or newline in the text can't
// end the string or the line early: the two bytes "A" and newline become "\x41\x0a", quotes
// included. Each byte grows to four characters.
std::string spelled_out(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, a byte of 0x80 or more would be negative and its shifted value
        // would index before the start of digits.
        const auto byte = static_cast<unsigned char>(c);
        quoted += "\\x";
        quoted += digits[byte >> 4];
        quoted += digits[byte & 0xf];
    }
    return quoted + "\"";
}

std::string written_back(const ScriptStep& step) {
    const auto point = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    switch (step.kind) {
        case ScriptStep::Kind::press:
            return "press " + emulator::key_name(step.key);
        case ScriptStep::Kind::hold:
            return "hold " + emulator::key_name(step.key);
        case ScriptStep::Kind::release:
            return "release " + emulator::key_name(step.key);
        case ScriptStep::Kind::type:
            return "type " + spelled_out(step.text);
        case ScriptStep::Kind::click:
            return "click " + point(step.x, step.y);
        case ScriptStep::Kind::drag:
            return "drag " + point(step.x, step.y) + " to " + point(step.to_x, step.to_y);
        case ScriptStep::Kind::wait_refreshes:
            return "wait " + std::to_string(step.amount) + " refreshes";
        case ScriptStep::Kind::wait_ms:
            return "wait " + std::to_string(step.amount) + " ms";
        case ScriptStep::Kind::save:
            return "save " + spelled_out(step.text);
        case ScriptStep::Kind::check:
            return "check " + spelled_out(step.text);
    }
    fail("a step of no kind");
}

bool same_steps(const ScriptStep& a, const ScriptStep& b) {
    return a.kind == b.kind && a.key == b.key && a.text == b.text && a.x == b.x && a.y == b.y &&
           a.to_x == b.to_x && a.to_y == b.to_y && a.amount == b.amount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const emulator::DisplaySize display{data[0] + 1, data[1] + 1};
    // The explicit length keeps NUL bytes in the text; an input of exactly two bytes gives an
    // empty script, which is still parsed.
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    // Counting starts at one, so an empty text has one line and a final newline opens another:
    // "a\n" counts as two.
    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n';
    }
    emulator::Script script;
    emulator::ScriptError error;
    if (!emulator::parse_script(text, display, script, error)) {
        if (error.message.empty() || error.message.find('\n') != std::string::npos) {
            fail("a refusal without a one-line reason");
        }
        const bool too_large = text.size() > emulator::largest_script_bytes;
        if (error.line == 0 ? !too_large : error.line < 0 || std::size_t(error.line) > lines) {
            fail("a refusal naming a line the script does not have");
        }
        if (!script.steps.empty()) {
            fail("steps left from a refused script");
        }
        return 0;
    }
    std::string again;
    int previous_line = 0;
    for (const ScriptStep& step : script.steps) {
        if (step.line <= previous_line || std::size_t(step.line) > lines) {
            fail("steps out of the order of their lines");
        }
        previous_line = step.line;
        const bool pointer =
            step.kind == ScriptStep::Kind::click || step.kind == ScriptStep::Kind::drag;
        // A click's to_x and to_y are tested as well, so the parser must leave them on the display
        // even though written_back ignores them for a click.
        if (pointer && (step.x < 0 || step.y < 0 || step.x >= display.width ||
                        step.y >= display.height || step.to_x < 0 || step.to_y < 0 ||
                        step.to_x >= display.width || step.to_y >= display.height)) {
            fail("a point off the display");
        }
        const bool key = step.kind == ScriptStep::Kind::press ||
                         step.kind == ScriptStep::Kind::hold ||
                         step.kind == ScriptStep::Kind::release;
        if (key && (step.key == emulator::Key::unknown || step.key == emulator::Key::f12)) {
            fail("a key that never reaches an app");
        }
        if ((step.kind == ScriptStep::Kind::wait_ms &&
             (step.amount < 1 || step.amount > emulator::longest_wait_ms)) ||
            (step.kind == ScriptStep::Kind::wait_refreshes &&
             (step.amount < 1 || step.amount > emulator::longest_wait_refreshes))) {
            fail("a wait beyond its limits");
        }
        if ((step.kind == ScriptStep::Kind::save || step.kind == ScriptStep::Kind::check) &&
            step.text.empty()) {
            fail("a picture without a file name");
        }
        again += written_back(step) + "\n";
    }
    emulator::Script reread;
    // Spelling out can push an accepted script past the size limit, where a refusal would prove
    // nothing, so only the round trip is skipped; the checks on each step have already run.
    if (again.size() > emulator::largest_script_bytes) {
        return 0;
    }
    // The sizes must match before the loop below, which uses one index for both lists.
    if (!emulator::parse_script(again, display, reread, error) ||
        reread.steps.size() != script.steps.size()) {
        fail("a script written back that does not read again");
    }
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        if (!same_steps(script.steps[i], reread.steps[i])) {
            fail("a script written back that reads as other steps");
        }
    }
    return 0;
}
