// Input from the window, as a user gives it with the keyboard and the mouse (sent through the X
// test extension): characters edit the command line as in the terminal, and presses, drags,
// releases and keys reach the app in display coordinates.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/end_to_end/emulator_fixture.h"

namespace {

TEST_F(EmulatorTest, CharactersTypedIntoTheWindowShowOnTheDisplay) {
    start_emulator();
    ASSERT_TRUE(wait_for_tick_picture("").empty());

    // "hello worldxy", then Backspace and Delete each take one character back.
    std::vector<std::string> keys;
    for (const char c : std::string("hello worldxy")) {
        keys.push_back(c == ' ' ? "space" : std::string(1, c));
    }
    keys.push_back("BackSpace");
    keys.push_back("Delete");
    ASSERT_TRUE(x_.press_keys(window_, keys)) << "the X server has no test extension";
    const std::string difference = wait_for_tick_picture("hello world");
    EXPECT_TRUE(difference.empty()) << difference;

    ASSERT_TRUE(x_.press_keys(window_, {"Return"}));
    const std::string printed = "Command entered: hello world\r\n";
    EXPECT_EQ(emulator_.terminal_output_containing(printed, output_timeout), printed);
    EXPECT_TRUE(wait_for_tick_picture("").empty());
    close_and_expect_clean_exit();
}

TEST_F(EmulatorTest, AtScaleTwoPointerAndKeysReachTheAppInDisplayCoordinates) {
    EmulatorOptions options;
    options.program = INPUT_ECHO_APP_PATH;
    options.arguments = {"--scale", "2"};
    start_emulator(options);
    const std::optional<std::pair<int, int>> size = x_.size(window_);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, std::make_pair(400, 200)) << "the app's 200 x 100 display at scale 2";
    emulator_.terminal_output_containing("draw 1\r\n", output_timeout);
    // The app's outline of the whole display, every pixel two by two on the screen.
    const auto outline_at_scale_two = [](const Screenshot& shot) {
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 400; ++x) {
                const bool edge = x < 2 || y < 2 || x >= 398 || y >= 198;
                if (shot.at(x, y) != (edge ? 0xffffffu : 0u)) {
                    return false;
                }
            }
        }
        return true;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
        const std::optional<Screenshot> shot = x_.capture(window_);
        shown = shot && shot->width == 400 && shot->height == 200 && outline_at_scale_two(*shot);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown) << "the window never showed the outline at scale 2";

    // Window pixel (81, 41) is display pixel (40, 20); a drag to (121, 61) is (60, 30).
    ASSERT_TRUE(x_.pointer_to(window_, 81, 41));
    x_.button(true);
    ASSERT_TRUE(x_.pointer_to(window_, 121, 61));
    x_.button(false);
    // Moves without a button held are not the app's business.
    ASSERT_TRUE(x_.pointer_to(window_, 11, 11));
    ASSERT_TRUE(x_.press_keys(window_, {"a", "Return"}));

    const std::string& output =
        emulator_.terminal_output_containing("key 256 released\r\n", output_timeout);
    // The input calls only: without the draws between them and the Enter key's own two.
    std::string received;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        const std::string line = output.substr(start, end - start);
        if (line.rfind("draw ", 0) != 0 && line.rfind("key 256 ", 0) != 0) {
            received += line + "\n";
        }
    }
    EXPECT_EQ(received,
              "pointer 40 20 pressed\npointer 60 30 pressed\npointer 60 30 released\n"
              "key 65 pressed\nkey 65 released\nCommand entered: a\ncommand \"a\"\n");
    close_and_expect_clean_exit();
}

}  // namespace
