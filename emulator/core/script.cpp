#include "emulator/core/script.h"

#include <cstdlib>

#include "emulator/core/loop.h"

namespace emulator {

namespace {

struct NamedKey {
    const char* name;
    Key key;
};

constexpr NamedKey named_keys[] = {
    {"space", Key::space},
    {"enter", Key::enter},
    {"escape", Key::escape},
    {"backspace", Key::backspace},
    {"tab", Key::tab},
    {"delete_key", Key::delete_key},
    {"insert", Key::insert},
    {"home", Key::home},
    {"end", Key::end},
    {"page_up", Key::page_up},
    {"page_down", Key::page_down},
    {"left", Key::left},
    {"right", Key::right},
    {"up", Key::up},
    {"down", Key::down},
    {"f1", Key::f1},
    {"f2", Key::f2},
    {"f3", Key::f3},
    {"f4", Key::f4},
    {"f5", Key::f5},
    {"f6", Key::f6},
    {"f7", Key::f7},
    {"f8", Key::f8},
    {"f9", Key::f9},
    {"f10", Key::f10},
    {"f11", Key::f11},
    {"f12", Key::f12},
};

char lower_case(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A word in quotes for a message, its control bytes written as \n or \xNN, so that the message
// stays one line whatever the script holds.
std::string quoted(const std::string& word) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0xf];
        } else {
            text += c;
        }
    }
    return text + "\"";
}

struct Token {
    std::string text;
    bool in_quotes = false;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = lower_case(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Splits a line into words and texts in double quotes (with the escapes \\ \" \n \r \t \xNN);
// a # at the start of a word begins a comment.
bool split_line(const std::string& line, std::vector<Token>& tokens, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            return true;
        }
        Token token;
        if (line[i] != '"') {
            while (i < line.size() && !is_blank(line[i])) {
                token.text += line[i++];
            }
            tokens.push_back(token);
            continue;
        }
        token.in_quotes = true;
        ++i;
        for (;;) {
            if (i >= line.size()) {
                problem = "the text in quotes has no closing \"";
                return false;
            }
            const char c = line[i++];
            if (c == '"') {
                break;
            }
            if (c != '\\') {
                token.text += c;
                continue;
            }
            if (i >= line.size()) {
                problem = "the text in quotes has no closing \"";
                return false;
            }
            const char escaped = line[i++];
            switch (escaped) {
                case '\\':
                case '"':
                    token.text += escaped;
                    break;
                case 'n':
                    token.text += '\n';
                    break;
                case 'r':
                    token.text += '\r';
                    break;
                case 't':
                    token.text += '\t';
                    break;
                case 'x': {
                    const int high = i < line.size() ? hex_digit(line[i]) : -1;
                    const int low = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
                    if (high < 0 || low < 0) {
                        problem = "\\x needs two hexadecimal digits";
                        return false;
                    }
                    token.text += static_cast<char>(high * 16 + low);
                    i += 2;
                    break;
                }
                default:
                    problem = "unknown escape " + quoted(std::string("\\") + escaped) +
                              " in quotes (\\\\ \\\" \\n \\r \\t \\xNN)";
                    return false;
            }
        }
        if (i < line.size() && !is_blank(line[i])) {
            problem = "a space must follow the closing \"";
            return false;
        }
        tokens.push_back(token);
    }
    return true;
}

// A whole number from 0 to high, in decimal digits only.
bool parse_number(const Token& token, std::int64_t high, std::int64_t& value) {
    if (token.in_quotes || token.text.empty() || token.text.size() > 18) {
        return false;
    }
    std::int64_t number = 0;
    for (const char c : token.text) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    if (number > high) {
        return false;
    }
    value = number;
    return true;
}

const char* const usage_of_commands =
    "a line is one of press, hold, release, type, click, drag, wait, save, check";

class LineParser {
  public:
    LineParser(const std::vector<Token>& tokens, DisplaySize size, ScriptStep& step)
        : tokens_(tokens), size_(size), step_(step) {}

    // Empty when the line is sound, else what is wrong.
    std::string parse() {
        const std::string& command = tokens_[0].text;
        if (tokens_[0].in_quotes) {
            return "a line starts with a command, not with a text in quotes; " +
                   std::string(usage_of_commands);
        }
        if (command == "press" || command == "hold" || command == "release") {
            step_.kind = command == "press"  ? ScriptStep::Kind::press
                         : command == "hold" ? ScriptStep::Kind::hold
                                             : ScriptStep::Kind::release;
            return parse_key(command);
        }
        if (command == "type") {
            step_.kind = ScriptStep::Kind::type;
            if (tokens_.size() != 2 || !tokens_[1].in_quotes) {
                return "type needs one text in double quotes: type \"hello\\n\"";
            }
            step_.text = tokens_[1].text;
            return "";
        }
        if (command == "click") {
            step_.kind = ScriptStep::Kind::click;
            if (tokens_.size() != 3 || !parse_point(1, step_.x, step_.y)) {
                return "click needs X Y " + inside_the_display();
            }
            return "";
        }
        if (command == "drag") {
            step_.kind = ScriptStep::Kind::drag;
            if (tokens_.size() != 6 || tokens_[3].in_quotes || tokens_[3].text != "to" ||
                !parse_point(1, step_.x, step_.y) || !parse_point(4, step_.to_x, step_.to_y)) {
                return "drag needs X Y to X Y " + inside_the_display();
            }
            return "";
        }
        if (command == "wait") {
            return parse_wait();
        }
        if (command == "save" || command == "check") {
            step_.kind = command == "save" ? ScriptStep::Kind::save : ScriptStep::Kind::check;
            if (tokens_.size() != 2 || tokens_[1].text.empty()) {
                return command + " needs one file name (in double quotes if it has spaces)";
            }
            step_.text = tokens_[1].text;
            return "";
        }
        return "unknown command " + quoted(command) + "; " + usage_of_commands;
    }

  private:
    std::string parse_key(const std::string& command) {
        const std::string usage = command +
                                  " needs one key: A to Z, 0 to 9, space, enter, escape, "
                                  "backspace, tab, delete_key, insert, home, end, page_up, "
                                  "page_down, left, right, up, down, f1 to f11";
        if (tokens_.size() != 2 || tokens_[1].in_quotes) {
            return usage;
        }
        if (!key_from_name(tokens_[1].text, step_.key)) {
            return "unknown key " + quoted(tokens_[1].text) + "; " + usage;
        }
        if (step_.key == Key::f12) {
            return "f12 is the emulator's screenshot key and never reaches the app; save takes "
                   "the picture";
        }
        return "";
    }

    std::string parse_wait() {
        const std::string usage = "wait needs a count and a unit: wait 3 refreshes (1 to " +
                                  std::to_string(longest_wait_refreshes) + "), wait 250 ms (1 to " +
                                  std::to_string(longest_wait_ms) + ")";
        if (tokens_.size() != 3 || tokens_[2].in_quotes) {
            return usage;
        }
        const std::string& unit = tokens_[2].text;
        const bool refreshes = unit == "refreshes" || unit == "refresh";
        if (!refreshes && unit != "ms") {
            return "unknown unit " + quoted(unit) + "; " + usage;
        }
        step_.kind = refreshes ? ScriptStep::Kind::wait_refreshes : ScriptStep::Kind::wait_ms;
        const std::int64_t high = refreshes ? longest_wait_refreshes : longest_wait_ms;
        if (!parse_number(tokens_[1], high, step_.amount) || step_.amount == 0) {
            return usage;
        }
        return "";
    }

    bool parse_point(std::size_t first, int& x, int& y) const {
        std::int64_t column = 0;
        std::int64_t row = 0;
        if (!parse_number(tokens_[first], size_.width - 1, column) ||
            !parse_number(tokens_[first + 1], size_.height - 1, row)) {
            return false;
        }
        x = static_cast<int>(column);
        y = static_cast<int>(row);
        return true;
    }

    std::string inside_the_display() const {
        return "inside the " + std::to_string(size_.width) + " x " + std::to_string(size_.height) +
               " display (x 0 to " + std::to_string(size_.width - 1) + ", y 0 to " +
               std::to_string(size_.height - 1) + ")";
    }

    const std::vector<Token>& tokens_;
    DisplaySize size_;
    ScriptStep& step_;
};

}  // namespace

bool key_from_name(const std::string& name, Key& key) {
    if (name.size() == 1) {
        const char c = name[0];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            key = static_cast<Key>(c);
            return true;
        }
        if (c >= 'a' && c <= 'z') {
            key = static_cast<Key>(c - 'a' + 'A');
            return true;
        }
    }
    std::string lower;
    for (const char c : name) {
        lower += lower_case(c);
    }
    for (const NamedKey& named : named_keys) {
        if (lower == named.name) {
            key = named.key;
            return true;
        }
    }
    return false;
}

std::string key_name(Key key) {
    const auto code = static_cast<std::int32_t>(key);
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return std::string(1, static_cast<char>(code));
    }
    for (const NamedKey& named : named_keys) {
        if (named.key == key) {
            return named.name;
        }
    }
    return "unknown";
}

bool parse_script(const std::string& text, DisplaySize size, Script& script, ScriptError& error) {
    script.steps.clear();
    if (text.size() > largest_script_bytes) {
        error.line = 0;
        error.message = "the script has " + std::to_string(text.size()) + " bytes, more than " +
                        std::to_string(largest_script_bytes);
        return false;
    }
    int line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<Token> tokens;
        std::string problem;
        ScriptStep step;
        step.line = line_number;
        if (split_line(line, tokens, problem) && !tokens.empty()) {
            problem = LineParser(tokens, size, step).parse();
            if (problem.empty()) {
                script.steps.push_back(step);
            }
        }
        if (!problem.empty()) {
            error.line = line_number;
            error.message = problem;
            script.steps.clear();
            return false;
        }
    }
    return true;
}

bool ScriptPlayer::play(Session& session, std::int64_t now_ms) {
    while (!finished()) {
        const ScriptStep& step = script_.steps[next_];
        if (waiting_) {
            const std::int64_t now =
                step.kind == ScriptStep::Kind::wait_ms ? now_ms : std::int64_t(session.tick());
            if (now < wait_until_) {
                return true;
            }
            waiting_ = false;
            ++next_;
            continue;
        }
        switch (step.kind) {
            case ScriptStep::Kind::press:
                session.key(step.key, true);
                session.key(step.key, false);
                break;
            case ScriptStep::Kind::hold:
            case ScriptStep::Kind::release:
                session.key(step.key, step.kind == ScriptStep::Kind::hold);
                break;
            case ScriptStep::Kind::type:
                session.handle_bytes(reinterpret_cast<const unsigned char*>(step.text.data()),
                                     step.text.size());
                break;
            case ScriptStep::Kind::click:
            case ScriptStep::Kind::drag:
                run_pointer_step(session, step);
                break;
            case ScriptStep::Kind::wait_refreshes:
            case ScriptStep::Kind::wait_ms:
                waiting_ = true;
                wait_until_ = step.amount + (step.kind == ScriptStep::Kind::wait_ms
                                                 ? now_ms
                                                 : std::int64_t(session.tick()));
                continue;
            case ScriptStep::Kind::save:
                if (!pictures_.save(step, session)) {
                    return false;
                }
                break;
            case ScriptStep::Kind::check:
                pictures_.check(step, session);
                break;
        }
        ++next_;
    }
    return true;
}

// A drag passes every pixel of the straight line between its ends (Bresenham's walk), as a
// pointer held down and moved slowly would.
void ScriptPlayer::run_pointer_step(Session& session, const ScriptStep& step) {
    if (step.kind == ScriptStep::Kind::click) {
        session.pointer(step.x, step.y, true);
        session.pointer(step.x, step.y, false);
        return;
    }
    const int dx = std::abs(step.to_x - step.x);
    const int dy = -std::abs(step.to_y - step.y);
    const int sx = step.x < step.to_x ? 1 : -1;
    const int sy = step.y < step.to_y ? 1 : -1;
    int error = dx + dy;
    int x = step.x;
    int y = step.y;
    session.pointer(x, y, true);
    while (x != step.to_x || y != step.to_y) {
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
        session.pointer(x, y, true);
    }
    session.pointer(x, y, false);
}

}  // namespace emulator
