// The window's life as a user sees it: it opens, shows exactly the tick's picture, and closes
// on request with the terminal given back as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "tests/end_to_end/child_process.h"
#include "tests/end_to_end/emulator_fixture.h"

namespace {

TEST_F(EmulatorTest, ShowsExactlyTheTickPictureAndClosesCleanlyOnRequest) {
    start_emulator();

    const std::optional<std::pair<int, int>> size = x_.size(window_);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->first, 400);
    EXPECT_EQ(size->second, 300);

    // While it runs the terminal is in character mode, and nothing else about it has changed.
    termios expected_running = emulator_.initial_terminal_settings();
    expected_running.c_lflag &= ~character_mode_flags;
    EXPECT_TRUE(same_terminal_settings(emulator_.terminal_settings(), expected_running))
        << "lflag 0x" << std::hex << emulator_.terminal_settings().c_lflag << ", expected 0x"
        << expected_running.c_lflag;

    const std::string difference = wait_for_tick_picture("");
    EXPECT_TRUE(difference.empty()) << difference;

    close_and_expect_clean_exit();
}

// A display name on which nothing listens: the first of a run of numbers that no server
// answers (a test machine may well have servers of its own on the low numbers).
std::string unreachable_display_name() {
    for (int number = 7321;; ++number) {
        const std::string name = ":" + std::to_string(number);
        if (!XDisplay::answers(name)) {
            return name;
        }
    }
}

TEST(EmulatorWithoutXServerTest, SaysWhyInOneLineAndFailsWithTheTerminalUntouched) {
    const std::optional<std::string> displays[] = {unreachable_display_name(), std::nullopt};
    for (const std::optional<std::string>& display : displays) {
        SCOPED_TRACE(display ? "DISPLAY=" + *display : std::string("DISPLAY unset"));
        EmulatorProcess emulator;
        std::string error;
        EmulatorOptions options;
        options.display = display;
        ASSERT_TRUE(emulator.start(options, error)) << error;

        const std::optional<int> status = emulator.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status) << "the program did not give up";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0)
            << describe_wait_status(*status);

        const std::string message = emulator.error_output_after(std::chrono::milliseconds(100));
        EXPECT_GT(message.size(), 1u);
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_EQ(message.back(), '\n') << message;
        EXPECT_EQ(emulator.terminal_output_after(std::chrono::milliseconds(0)), "");
        EXPECT_TRUE(same_terminal_settings(emulator.terminal_settings(),
                                           emulator.initial_terminal_settings()));
    }
}

}  // namespace
