// display-emulator --app: an app from a shared library, rebuilt in place while it runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/end_to_end/emulator_fixture.h"

namespace {

std::string contents_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Rewrites the file in place, as a linker that truncates its output does: the running
// emulator must not have the file itself mapped.
void rewrite_in_place(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

enum class LitHalf { left, right, neither };

LitHalf lit_half(const Screenshot& shot) {
    const bool left = shot.at(100, 150) == 0xffffff && shot.at(300, 150) == 0x000000;
    const bool right = shot.at(100, 150) == 0x000000 && shot.at(300, 150) == 0xffffff;
    return left ? LitHalf::left : right ? LitHalf::right : LitHalf::neither;
}

class AppReloadTest : public EmulatorTest {
  protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        char folder[] = "/tmp/app_reload_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        library_ = folder_ + "/libscreens.so";
    }
    void TearDown() override {
        unlink(library_.c_str());
        rmdir(folder_.c_str());
    }

    // The time until the window shows that half lit, or nothing within the timeout.
    std::optional<std::chrono::milliseconds> wait_for_half(LitHalf half,
                                                           std::chrono::milliseconds timeout) {
        const auto start = std::chrono::steady_clock::now();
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
    const std::string refusal = errors.substr(switch_line.size());
    EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << refusal;
    EXPECT_NE(refusal.find("display-emulator: kept the running app: \"" + library_ +
                           "\" does not export emulator_create_app"),
              std::string::npos)
        << refusal;
    EXPECT_TRUE(wait_for_half(LitHalf::right, std::chrono::milliseconds(100)));
    close_and_expect_clean_exit();
}

TEST(AppLoadingTest, AtStartALibraryWithoutEntryPointsIsStatusTwoInOneLine) {
    EmulatorProcess emulator;
    EmulatorOptions options;
    options.arguments = {"--app", RELOAD_APP_BROKEN_PATH};
    std::string error;
    ASSERT_TRUE(emulator.start(options, error)) << error;
    const std::optional<int> status = emulator.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << describe_wait_status(*status);
    const std::string message = emulator.error_output_after(std::chrono::milliseconds(100));
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("does not export emulator_create_app"), std::string::npos) << message;
}

}  // namespace
