// A test's own X server, a connection to it, and the program started on it from a terminal.
#ifndef TESTS_END_TO_END_EMULATOR_FIXTURE_H
#define TESTS_END_TO_END_EMULATOR_FIXTURE_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/end_to_end/child_process.h"
#include "tests/end_to_end/emulator_process.h"
#include "tests/end_to_end/expected_display.h"
#include "tests/end_to_end/x_display.h"
#include "tests/end_to_end/xvfb_server.h"

inline constexpr const char* window_title = "0.5Hz Update Emulator";

// The title of the window the options open when the app gives none of its own: the
// demonstration's, an --app library's name without "lib" and ".so", or the program's name.
inline std::string expected_title(const EmulatorOptions& options) {
    if (!options.title.empty()) {
        return options.title;
    }
    const auto base_name = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    if (!options.program.empty()) {
        return base_name(options.program);
    }
    for (std::size_t i = 0; i + 1 < options.arguments.size(); ++i) {
        if (options.arguments[i] == "--app") {
            std::string name = base_name(options.arguments[i + 1]);
            name = name.compare(0, 3, "lib") == 0 ? name.substr(3) : name;
            return name.substr(0, name.find(".so"));
        }
    }
    return window_title;
}

// Generous, since a loaded machine may be slow to start an X server or software OpenGL; every
// wait polls and returns as soon as its condition holds.
inline constexpr std::chrono::milliseconds window_timeout{20000};
inline constexpr std::chrono::milliseconds picture_timeout{10000};
inline constexpr std::chrono::milliseconds exit_timeout{10000};
inline constexpr std::chrono::milliseconds output_timeout{10000};

// The lflag bits the program switches off while it runs.
inline constexpr tcflag_t character_mode_flags = ICANON | ECHO;

// Whether two terminal settings records agree in every flag and control character.
inline bool same_terminal_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

class EmulatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(xvfb_.start(error)) << error;
        ASSERT_TRUE(x_.open(xvfb_.display_name())) << "cannot connect to " << xvfb_.display_name();
    }

    // Starts the program on this test's X server and waits for its window.
    void start_emulator(EmulatorOptions options = {}) {
        options.display = xvfb_.display_name();
        std::string error;
        ASSERT_TRUE(emulator_.start(options, error)) << error;
        const std::string title = expected_title(options);
        const std::optional<WindowId> window = x_.wait_for_window(title, window_timeout);
        ASSERT_TRUE(window) << "no window titled \"" << title << "\" appeared; stderr: "
                            << emulator_.error_output_after(std::chrono::milliseconds(0));
        window_ = *window;
    }

    // Waits until the window shows the picture of a tick with this command line, in either
    // display mode (which one depends on how many ticks have passed). Returns an empty string
    // on success, or how the last screenshot differed.
    std::string wait_for_tick_picture(const std::string& command_line) {
        const std::vector<std::uint8_t> normal = expected_tick_bits(false, command_line);
        const std::vector<std::uint8_t> inverted = expected_tick_bits(true, command_line);
        std::string difference = "no screenshot could be taken";
        const auto deadline = std::chrono::steady_clock::now() + picture_timeout;
        do {
            const std::optional<Screenshot> shot = x_.capture(window_);
            if (shot) {
                difference = difference_from_bits(*shot, normal);
                if (difference.empty() || difference_from_bits(*shot, inverted).empty()) {
                    return "";
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return "the window never showed the tick with command line \"" + command_line +
               "\"; the last screenshot against the normal-mode picture: " + difference;
    }

    // Closes the window like a user and expects a clean exit with the terminal restored.
    void close_and_expect_clean_exit() {
        x_.request_close(window_);
        const std::optional<int> status = emulator_.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status) << "the program did not end after the close request";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << describe_wait_status(*status) << "; stderr:\n"
            << emulator_.error_output_after(std::chrono::milliseconds(100));
        EXPECT_TRUE(same_terminal_settings(emulator_.terminal_settings(),
                                           emulator_.initial_terminal_settings()));
    }

    XvfbServer xvfb_;
    XDisplay x_;
    EmulatorProcess emulator_;
    WindowId window_ = 0;
};

#endif  // TESTS_END_TO_END_EMULATOR_FIXTURE_H
