// display-emulator --app: an app from a shared library, rebuilt in place while it runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/end_to_end/emulator_fixture.h"
#include "tests/end_to_end/file_bytes.h"

namespace {

// Runs the emulator on a shared library that the tests overwrite while it runs, and checks from
// outside that the new build takes over. Each version is told apart in two ways: by which half of
// the window is lit, read from screenshots, and by the version number in the tick lines it prints.
// A reload test first waits until the first version shows, then rewrites the library and compares
// picture, terminal output and standard error with what was there before. Refused builds must
// leave the running version drawing, while a bad library at the start ends the program.
enum class LitHalf { left, right, neither };

// One sample in each half decides, and the two must be exact opposites, so a blank, uniform or
// otherwise coloured picture counts as neither. The shot must reach past x 300 and y 150.
LitHalf lit_half(const Screenshot& shot) {
    const bool left = shot.at(100, 150) == 0xffffff && shot.at(300, 150) == 0x000000;
    const bool right = shot.at(100, 150) == 0x000000 && shot.at(300, 150) == 0xffffff;
    return left ? LitHalf::left : right ? LitHalf::right : LitHalf::neither;
}

class AppReloadTest : public EmulatorTest {
  protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        // An array rather than a literal pointer, because mkdtemp writes the name it chose over
        // the X's.
        char folder[] = "/tmp/app_reload_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        library_ = folder_ + "/libscreens.so";
    }
    void TearDown() override {
        // The library goes first, since rmdir removes only an empty folder.
        unlink(library_.c_str());
        rmdir(folder_.c_str());
    }

    // The time until the window shows that half lit, or nothing within the timeout.
    std::optional<std::chrono::milliseconds> wait_for_half(LitHalf half,
                                                           std::chrono::milliseconds timeout) {
        const auto start = std::chrono::steady_clock::now();
        // The condition is tested after the capture, so even a very short timeout gets one look at
        // the window. A failed capture or another width is just tried again 20 ms later.
        do {
            const std::optional<Screenshot> shot = x_.capture(window_);
            if (shot && shot->width == 400 && lit_half(*shot) == half) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() - start < timeout);
        return std::nullopt;
    }

    std::string folder_;
    std::string library_;
};

TEST_F(AppReloadTest, ARebuiltLibraryTakesOverAndABrokenOneLeavesItRunning) {
    rewrite_in_place(library_, contents_of(RELOAD_APP_FIRST_PATH));
    EmulatorOptions options;
    options.arguments = {"--app", library_};
    start_emulator(options);
    // Seeing the left half first proves that a lit right half later comes from the switch.
    ASSERT_TRUE(wait_for_half(LitHalf::left, picture_timeout)) << "the first version never showed";

    rewrite_in_place(library_, contents_of(RELOAD_APP_SECOND_PATH));
    // Found and loaded within a second; shown at the next refresh, 500 ms at most after that.
    const std::optional<std::chrono::milliseconds> switched =
        wait_for_half(LitHalf::right, std::chrono::milliseconds(1500));
    ASSERT_TRUE(switched) << "the second version did not show within 1.5 s; stderr: "
                          << emulator_.error_output_after(std::chrono::milliseconds(0));
    std::printf("the rebuilt version showed after %lld ms\n",
                static_cast<long long>(switched->count()));
    const std::string switch_line = emulator_.error_output_after(std::chrono::milliseconds(100));
    EXPECT_EQ(switch_line,
              "display-emulator: switched to the new version of \"" + library_ + "\"\n");

    rewrite_in_place(library_, contents_of(RELOAD_APP_BROKEN_PATH));
    // The broken version is noticed and refused in one line; the second goes on drawing.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string errors = emulator_.error_output_after(std::chrono::milliseconds(100));
    // Standard error is read from the start of the run each time, so the switch line is cut off
    // the front to leave only what the broken build added.
    const std::string refusal = errors.substr(switch_line.size());
    // Exactly one newline after 1.5 s also shows that the refusal is not repeated while the broken
    // file stays in place.
    EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << refusal;
    EXPECT_NE(refusal.find("display-emulator: kept the running app: \"" + library_ +
                           "\" does not export emulator_create_app"),
              std::string::npos)
        << refusal;
    EXPECT_TRUE(wait_for_half(LitHalf::right, std::chrono::milliseconds(100)));
    close_and_expect_clean_exit();
}

// The ticks a version printed ("version V: tick T, line "L"") with this command line, in order.
std::vector<int> ticks_of(const std::string& output, int version, const std::string& line) {
    std::vector<int> ticks;
    const std::string start = "version " + std::to_string(version) + ": tick ";
    for (std::size_t at = output.find(start); at != std::string::npos;
         at = output.find(start, at + 1)) {
        const std::size_t end = output.find('\n', at);
        // A last line without its newline may have been caught half printed, and its tick could be
        // cut short, so it is not counted.
        if (end == std::string::npos) {
            break;
        }
        int tick = 0;
        char printed_line[64] = {};
        const std::string text = output.substr(at + start.size(), end - at - start.size());
        // For version 1, the text left of `version 1: tick 7, line "ab"` is `7, line "ab"`, which
        // fills both fields with 7 and ab. An empty command line matches only the number and is
        // skipped; 63 characters plus the terminating zero fill the buffer.
        if (std::sscanf(text.c_str(), "%d, line \"%63[^\"]\"", &tick, printed_line) == 2 &&
            printed_line == line) {
            ticks.push_back(tick);
        }
    }
    return ticks;
}

// What a reload keeps: the tick count goes on from where the old version left it, the line
// being typed stays, and a version that wants another display size is refused in one line
// while the running one goes on drawing.
TEST_F(AppReloadTest, TheTickAndTheTypedLineCarryOnAndAnotherSizeIsRefused) {
    rewrite_in_place(library_, contents_of(RELOAD_APP_FIRST_PATH));
    EmulatorOptions options;
    options.arguments = {"--app", library_};
    start_emulator(options);
    ASSERT_TRUE(wait_for_half(LitHalf::left, picture_timeout)) << "the first version never showed";
    // No return is typed, so the text stays on the line being edited when the library is replaced.
    emulator_.type("ab");
    // The first version must have printed the typed line before the rewrite, or there would be no
    // tick to compare; a timeout here surfaces as an empty `first` below.
    emulator_.terminal_output_containing("line \"ab\"", output_timeout);

    rewrite_in_place(library_, contents_of(RELOAD_APP_SECOND_PATH));
    ASSERT_TRUE(wait_for_half(LitHalf::right, std::chrono::milliseconds(1500)))
        << emulator_.error_output_after(std::chrono::milliseconds(0));
    const std::string output =
        emulator_.terminal_output_containing("version 2: tick", output_timeout);
    const std::vector<int> first = ticks_of(output, 1, "ab");
    const std::vector<int> second = ticks_of(output, 2, "ab");
    ASSERT_FALSE(first.empty()) << output;
    ASSERT_FALSE(second.empty()) << "the second version did not get the line; " << output;
    // If version 1 last printed tick 4, version 2 must begin at 5: a restarted count, a repeated
    // tick or a skipped one all fail. A first tick that lost the typed line would be filtered out
    // and fail here too.
    EXPECT_EQ(second.front(), first.back() + 1) << output;

    // Remembers how much was already reported, so that the comparison below covers the refusal
    // alone and, being exact, allows no second line.
    const std::string errors_before = emulator_.error_output_after(std::chrono::milliseconds(0));
    rewrite_in_place(library_, contents_of(RELOAD_APP_OTHER_SIZE_PATH));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string refusal =
        emulator_.error_output_after(std::chrono::milliseconds(100)).substr(errors_before.size());
    EXPECT_EQ(refusal, "display-emulator: kept the running app: the new version of \"" + library_ +
                           "\" wants a 200 x 100 rows panel (restart to change the panel)\n");
    const std::optional<Screenshot> shot = x_.capture(window_);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 400);
    EXPECT_EQ(lit_half(*shot), LitHalf::right);
    const std::string later = emulator_.terminal_output_after(std::chrono::milliseconds(600));
    EXPECT_EQ(later.find("version 4"), std::string::npos) << later;
    // The output still holds the earlier ticks, so a larger count means that version 2 has drawn
    // again since the refusal.
    EXPECT_GT(ticks_of(later, 2, "ab").size(), second.size()) << "the running version stopped";
    close_and_expect_clean_exit();
}

// With no running app to fall back on, the same broken library that a reload merely refuses ends
// the program here.
TEST(AppLoadingTest, AtStartALibraryWithoutEntryPointsIsStatusTwoInOneLine) {
    EmulatorProcess emulator;
    EmulatorOptions options;
    options.arguments = {"--app", RELOAD_APP_BROKEN_PATH};
    std::string error;
    ASSERT_TRUE(emulator.start(options, error)) << error;
    const std::optional<int> status = emulator.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status);
    // The exit code has meaning only after a normal exit, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << describe_wait_status(*status);
    const std::string message = emulator.error_output_after(std::chrono::milliseconds(100));
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("does not export emulator_create_app"), std::string::npos) << message;
}

}  // namespace
