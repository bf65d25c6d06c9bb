// Start-up as it goes wrong on a CI machine or from a careless shell: an X server that has no
// other client, descriptors 0 to 2 closed, and the X server going away under the window.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/end_to_end/emulator_fixture.h"

namespace {

// The test process, and so the server and the program that it starts, on one processor while
// the object lives.
class OneProcessor {
  public:
    OneProcessor() {
        sched_getaffinity(0, sizeof all_, &all_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof all_, &all_); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

  private:
    cpu_set_t all_;
};

// An Xvfb whose only client is the program resets itself when a client of the program's closes
// its connection; a window connection made during that reset fails. The failure depends on
// timing: with the server and the program sharing one processor, a start that closed its
// first connection before the window's was made failed one time in three or four, so ten
// starts catch it nearly always.
TEST(BareXServerTest, StartsEveryTimeWhenItIsTheServersOnlyClient) {
    const OneProcessor pinned;
    for (int start = 0; start < 10; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        XvfbServer xvfb;
        std::string error;
        ASSERT_TRUE(xvfb.start(error)) << error;
        EmulatorProcess emulator;
        EmulatorOptions options;
        options.display = xvfb.display_name();
        options.arguments = {"--ticks", "2"};
        ASSERT_TRUE(emulator.start(options, error)) << error;
        const std::optional<int> status = emulator.wait_for_exit(window_timeout);
        ASSERT_TRUE(status) << "did not end after two refreshes";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << describe_wait_status(*status)
            << "; stderr: " << emulator.error_output_after(std::chrono::milliseconds(0));
    }
}

std::string descriptor_target(pid_t pid, int descriptor) {
    char target[256] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "(closed)";
}

// Started as `display-emulator <&- >&- 2>&-`: the numbers 0 to 2 are taken by /dev/null before
// the X connection can get one, so the console never reads the X socket and moving the window
// (which sends the program X events) harms nothing.
TEST_F(EmulatorTest, WithStandardDescriptorsClosedTheyAreOpenedOnDevNull) {
    EmulatorOptions options;
    options.standard_descriptors_closed = true;
    start_emulator(options);
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        EXPECT_EQ(descriptor_target(emulator_.pid(), descriptor), "/dev/null") << descriptor;
    }
    for (int move = 0; move < 3; ++move) {
        x_.move(window_, 10 + move * 20, 10 + move * 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string difference = wait_for_tick_picture("");
    EXPECT_TRUE(difference.empty()) << difference;
    x_.request_close(window_);
    const std::optional<int> status = emulator_.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status) << "the program did not end after the close request";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
}

TEST(LostXServerTest, EndsWithOneLineAndAFailureStatusNotAnAbort) {
    XvfbServer xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    EmulatorProcess emulator;
    EmulatorOptions options;
    options.display = xvfb.display_name();
    ASSERT_TRUE(emulator.start(options, error)) << error;
    {
        // Our own connection is closed before the server goes, so only the program sees it go.
        XDisplay x;
        ASSERT_TRUE(x.open(xvfb.display_name()));
        ASSERT_TRUE(x.wait_for_window(window_title, window_timeout));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    xvfb.stop();

    const std::optional<int> status = emulator.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status) << "the program went on without its X server";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << describe_wait_status(*status);
    const std::string message = emulator.error_output_after(std::chrono::milliseconds(100));
    EXPECT_EQ(message, "display-emulator: lost the connection to the X display\n");
    EXPECT_TRUE(
        same_terminal_settings(emulator.terminal_settings(), emulator.initial_terminal_settings()));
}

}  // namespace
