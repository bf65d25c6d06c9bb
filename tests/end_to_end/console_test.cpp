// The console as a user at the terminal meets it: typed text shows on the display and not on
// the terminal, Enter prints the line, interrupting gives the terminal back, and input from a
// file is read to its end without the program spinning afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "tests/end_to_end/child_process.h"
#include "tests/end_to_end/emulator_fixture.h"

namespace {

TEST_F(EmulatorTest, TypedLineShowsOnTheDisplayWithoutEchoAndEnterPrintsIt) {
    start_emulator();
    ASSERT_EQ(emulator_.terminal_settings().c_lflag & character_mode_flags, 0u);

    // Typed with a slip corrected by the Backspace key, which terminals send as DEL, another
    // by the Delete key, and arrow keys and Home pressed on the way, which change nothing.
    emulator_.type("Hello, displax\x7fy\x1b[D\x1b[A\x1b[H 42x\x1b[3~");
    std::string difference = wait_for_tick_picture("Hello, display 42");
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_EQ(emulator_.terminal_output_after(std::chrono::milliseconds(200)), "")
        << "typed characters came back on the terminal";

    // Enter sends a carriage return; the terminal turns the printed line break into CR LF.
    emulator_.type("\r");
    const std::string printed = "Command entered: Hello, display 42\r\n";
    EXPECT_EQ(emulator_.terminal_output_containing(printed, output_timeout), printed);
    difference = wait_for_tick_picture("");
    EXPECT_TRUE(difference.empty()) << "the line was not emptied: " << difference;

    close_and_expect_clean_exit();
}

struct EndingSignal {
    const char* name;
    int signal_number;
    bool typed;  // typed at the terminal as its interrupt key rather than sent with kill
};

void PrintTo(const EndingSignal& ending, std::ostream* out) {
    *out << ending.name;
}

class EmulatorSignalTest : public EmulatorTest,
                           public ::testing::WithParamInterface<EndingSignal> {};

TEST_P(EmulatorSignalTest, EndsByTheSignalWithTheTerminalRestored) {
    const EndingSignal ending = GetParam();
    start_emulator();
    ASSERT_EQ(emulator_.terminal_settings().c_lflag & character_mode_flags, 0u);
    // A signal that lands before the first tick would not show that the running program,
    // rather than its start-up, handles it.
    const std::string difference = wait_for_tick_picture("");
    ASSERT_TRUE(difference.empty()) << difference;

    if (ending.typed) {
        emulator_.type(
            std::string(1, static_cast<char>(emulator_.initial_terminal_settings().c_cc[VINTR])));
    } else {
        emulator_.send_signal(ending.signal_number);
    }
    const std::optional<int> status = emulator_.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status) << "the program did not end on " << ending.name;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == ending.signal_number)
        << describe_wait_status(*status);
    const termios after = emulator_.terminal_settings();
    EXPECT_EQ(after.c_lflag & character_mode_flags, character_mode_flags);
    EXPECT_TRUE(same_terminal_settings(after, emulator_.initial_terminal_settings()));
}

INSTANTIATE_TEST_SUITE_P(Signals, EmulatorSignalTest,
                         ::testing::Values(EndingSignal{"interrupt key", SIGINT, true},
                                           EndingSignal{"SIGTERM", SIGTERM, false}),
                         [](const ::testing::TestParamInfo<EndingSignal>& info) {
                             return std::string(info.param.typed ? "TypedInterrupt" : "Sigterm");
                         });

TEST_F(EmulatorTest, InputFromAFileIsReadToItsEndAndThenTheProgramIdles) {
    char path[] = "/tmp/end_to_end_input_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream input(path);
        input << "first line\nsecond line\n";
    }
    EmulatorOptions options;
    options.standard_input_file = path;
    start_emulator(options);
    unlink(path);

    const std::string printed = "Command entered: first line\r\nCommand entered: second line\r\n";
    EXPECT_EQ(emulator_.terminal_output_containing(printed, output_timeout), printed);

    // The file has ended now. A loop that waits on it would find it readable at once, every
    // pass, and draw frames as fast as it can: a core's worth of processor time or more.
    const auto cpu_before = emulator_.processor_time();
    const auto wall_before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto cpu_used = emulator_.processor_time() - cpu_before;
    const auto wall_elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - wall_before);
    const double share_of_a_core =
        static_cast<double>(cpu_used.count()) / static_cast<double>(wall_elapsed.count());
    EXPECT_LT(share_of_a_core, 0.5)
        << cpu_used.count() << " ms of processor time in " << wall_elapsed.count() << " ms";

    const std::string difference = wait_for_tick_picture("");
    EXPECT_TRUE(difference.empty()) << difference;
    close_and_expect_clean_exit();
}

// Twenty thousand lines piped in are taken up to 4096 bytes a pass, in passes of 10 ms: the
// file is consumed in a few seconds, every line comes out once and in order, and the program
// does not spin while it reads (a file is always readable, so a loop that never waits
// would take several processors' worth of time).
TEST_F(EmulatorTest, AFileOfThousandsOfLinesIsConsumedInOrderByAPacedLoop) {
    constexpr int line_count = 20000;  // about 1 MB
    char path[] = "/tmp/end_to_end_lines_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string expected;
    {
        std::ofstream input(path);
        for (int i = 0; i < line_count; ++i) {
            const std::string line = "line " + std::to_string(i) + " of the piped file, padded";
            input << line << "\n";
            expected += "Command entered: " + line + "\r\n";
        }
    }
    EmulatorOptions options;
    options.standard_input_file = path;
    start_emulator(options);
    unlink(path);

    const std::string first = "Command entered: line 0 ";
    emulator_.terminal_output_containing(first, output_timeout);
    const auto cpu_before = emulator_.processor_time();
    const auto wall_before = std::chrono::steady_clock::now();
    const std::string last =
        "line " + std::to_string(line_count - 1) + " of the piped file, padded";
    const std::string& output = emulator_.terminal_output_containing(last, output_timeout);
    const auto cpu_used = emulator_.processor_time() - cpu_before;
    const auto wall_elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - wall_before);
    EXPECT_EQ(output, expected);
    const double share_of_a_core =
        static_cast<double>(cpu_used.count()) / static_cast<double>(wall_elapsed.count());
    std::printf("%d lines in %lld ms, with %lld ms of processor time (%.0f %% of a core)\n",
                line_count, static_cast<long long>(wall_elapsed.count()),
                static_cast<long long>(cpu_used.count()), share_of_a_core * 100);
    EXPECT_LT(wall_elapsed.count(), 15000);
    EXPECT_LT(share_of_a_core, 0.5)
        << cpu_used.count() << " ms of processor time in " << wall_elapsed.count() << " ms";
    close_and_expect_clean_exit();
}

}  // namespace
