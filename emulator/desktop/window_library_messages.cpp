#include "emulator/desktop/window_library_messages.h"

#include <SFML/System/Err.hpp>

#include <cstdio>
#include <streambuf>

namespace emulator {

namespace {

// Gathers the library's characters into lines and hands on each finished one.
class LineRouter : public std::streambuf {
  public:
    explicit LineRouter(std::string program) : program_(std::move(program)) {}

  protected:
    int_type overflow(int_type character) override {
        if (traits_type::eq_int_type(character, traits_type::eof())) {
            return traits_type::not_eof(character);
        }
        const char c = traits_type::to_char_type(character);
        if (c == '\n') {
            finish_line();
        } else {
            line_ += c;
        }
        return character;
    }

    int sync() override { return 0; }

  private:
    void finish_line() {
        // The library indents the parts of one message it spreads over several lines.
        const std::size_t start = line_.find_first_not_of(" \t\r");
        if (start != std::string::npos && !is_window_library_notice(line_.substr(start))) {
            std::fprintf(stderr, "%s: window library: %s\n", program_.c_str(),
                         line_.substr(start).c_str());
        }
        line_.clear();
    }

    std::string program_;
    std::string line_;
};

}  // namespace

bool is_window_library_notice(const std::string& line) {
    // Said when the GL driver has no swap control, although we never ask for vertical sync.
    return line.rfind("Setting vertical sync not supported", 0) == 0;
}

void route_window_library_messages(const std::string& program) {
    // Never destroyed: the library may write from static destructors at exit.
    static LineRouter* router = new LineRouter(program);
    sf::err().rdbuf(router);
}

}  // namespace emulator
