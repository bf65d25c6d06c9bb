// Windows of their own: every app's title, emulators started at once opening apart, and a
// script driving the window as it drives a headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/end_to_end/emulator_fixture.h"

namespace {

// Runs its emulators on a 1920 x 1080 desktop and gives each test a scratch folder of its own,
// where scripts are written before the program is started with their paths. GoogleTest calls
// TearDown even when SetUp failed, so folder_ may still be empty there.
class OwnWindowTest : public EmulatorTest {
  protected:
    void SetUp() override {
        xvfb_.set_screen_size(1920, 1080);
        EmulatorTest::SetUp();
        // mkdtemp replaces the six X's in place, so the template has to be a writable array and
        // not a string literal.
        char folder[] = "/tmp/own_window_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        // The single quotes keep the path one shell word. std::system returns the shell's wait
        // status, so 0 means that rm itself succeeded.
        const std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    // A failed open is a fatal failure, but it returns only from this helper: the test body goes
    // on after the call.
    void write(const std::string& name, const std::string& text) const {
        std::FILE* out = std::fopen(file(name).c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(text.c_str(), out);
        std::fclose(out);
    }

    std::string folder_;
};

// The programs are all started before any window is waited for, so that they choose their places
// while the others are opening too.
TEST_F(OwnWindowTest, EveryAppTitlesItsWindowAndEmulatorsStartedAtOnceOpenApart) {
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
        std::string title;
    };
    const Started started[] = {
        {"", {}, window_title},
        {"", {}, window_title},
        {INPUT_ECHO_APP_PATH, {}, "input-echo-app"},
        {MENU_APP_PATH, {}, "Menu"},
        {"", {"--app", RELOAD_APP_FIRST_PATH}, "reload_app_first"},
    };
    // Held by pointer, so that a growing vector never moves a process object that is already
    // running.
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    for (const Started& start : started) {
        EmulatorOptions options;
        options.display = xvfb_.display_name();
        options.program = start.program;
        options.arguments = start.arguments;
        emulators.push_back(std::make_unique<EmulatorProcess>());
        std::string error;
        ASSERT_TRUE(emulators.back()->start(options, error)) << error;
    }
    // Two demonstrations share a title; every other app has one of its own.
    ASSERT_EQ(x_.wait_for_windows(window_title, 2, window_timeout).size(), 2u);
    // The two demonstration rows look up the same title and find the same windows; the set keeps
    // each id once, so 2 + 1 + 1 + 1 gives the 5 checked below.
    std::set<WindowId> windows;
    for (const Started& start : started) {
        const std::vector<WindowId> titled = x_.wait_for_windows(start.title, 1, window_timeout);
        ASSERT_FALSE(titled.empty()) << "no window titled \"" << start.title << "\"";
        windows.insert(titled.begin(), titled.end());
    }
    ASSERT_EQ(windows.size(), 5u);
    // A window is mapped where the window library puts it and moved to its place just after.
    std::set<std::pair<int, int>> places;
    const auto deadline = std::chrono::steady_clock::now() + picture_timeout;
    // Every pass reads all positions afresh, because a window may have moved since the last one.
    // The loop ends at the first pass with five different places, or at the deadline, when the
    // check below reports the clash. Only positions are compared: windows that overlap from
    // different places pass.
    do {
        places.clear();
        for (const WindowId window : windows) {
            const std::optional<std::pair<int, int>> place = x_.position(window);
            ASSERT_TRUE(place);
            places.insert(*place);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (places.size() < windows.size() && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(places.size(), windows.size()) << "two windows opened on the same place";

    // All close requests go out before the first wait, so the programs end side by side.
    for (const WindowId window : windows) {
        x_.request_close(window);
    }
    for (const std::unique_ptr<EmulatorProcess>& emulator : emulators) {
        const std::optional<int> status = emulator->wait_for_exit(exit_timeout);
        ASSERT_TRUE(status);
        // WEXITSTATUS means something only for a process that exited by itself, so WIFEXITED is
        // asked first.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << describe_wait_status(*status);
    }
}

TEST_F(OwnWindowTest, AScriptDrivesTheWindowAsItDrivesAHeadlessRunAndEndsIt) {
    // The pictures of a headless run become the goldens of the window's run.
    const std::string moments =
        "press down\n"
        "wait 1 refresh\n"
        "@ one.pbm\n"
        "click 40 56\n"
        "wait 1 refresh\n"
        "@ two.pbm\n"
        "press escape\n"
        "type \"title Window\\n\"\n"
        "wait 2 refreshes\n"
        "@ three.pbm\n";
    // Fills in the verb at each '@' of a fresh copy of the script. The search starts again from
    // the front after each replacement, so a verb that held an '@' would never let it end.
    const auto with = [&](const std::string& verb) {
        std::string text = moments;
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) {
            text.replace(at, 1, verb);
        }
        return text;
    };
    write("save.script", with("save"));
    // In the window the clock is real: the first half second leaves time to find the window.
    write("check.script", "wait 1500 ms\n" + with("check"));

    // The headless run must be over, with status 0, before the windowed one starts: its saved
    // pictures are what the second script checks against.
    EmulatorOptions headless;
    headless.program = MENU_APP_PATH;
    headless.arguments = {"--headless", "--script", file("save.script")};
    EmulatorProcess saving;
    std::string error;
    ASSERT_TRUE(saving.start(headless, error)) << error;
    const std::optional<int> saved = saving.wait_for_exit(exit_timeout);
    // Testing the optional first keeps a run that timed out from being dereferenced.
    ASSERT_TRUE(saved && WIFEXITED(*saved) && WEXITSTATUS(*saved) == 0)
        << saving.error_output_after(std::chrono::milliseconds(0));

    EmulatorOptions windowed;
    windowed.program = MENU_APP_PATH;
    windowed.arguments = {"--script", file("check.script")};
    windowed.title = "Menu";
    start_emulator(windowed);
    const std::optional<int> status = emulator_.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status) << "the window stayed after the script's last line";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << describe_wait_status(*status) << "; stderr:\n"
        << emulator_.error_output_after(std::chrono::milliseconds(100));
    // Stderr must be empty as well as the status 0, so a run that ends well but prints a complaint
    // still fails.
    EXPECT_EQ(emulator_.error_output_after(std::chrono::milliseconds(100)), "");
    // The menu app's answer on the terminal shows that the line typed by the script reached it as
    // a command.
    EXPECT_NE(emulator_.terminal_output_after(std::chrono::milliseconds(0))
                  .find("Command entered: title Window"),
              std::string::npos);
    EXPECT_TRUE(same_terminal_settings(emulator_.terminal_settings(),
                                       emulator_.initial_terminal_settings()));
}

TEST_F(OwnWindowTest, AWindowClosedBeforeItsScriptEndsSaysWhereItWasAndFails) {
    write("long.script", "type \"started\\n\"\nwait 60000 ms\npress up\n");
    EmulatorOptions options;
    options.program = MENU_APP_PATH;
    options.arguments = {"--script", file("long.script")};
    options.title = "Menu";
    start_emulator(options);
    // Closed once the script has begun its wait.
    emulator_.terminal_output_containing("Command entered: started", output_timeout);
    x_.request_close(window_);
    const std::optional<int> status = emulator_.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status);
    // A window closed by request otherwise ends with status 0; the unfinished script turns that
    // into 1.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describe_wait_status(*status);
    EXPECT_EQ(emulator_.error_output_after(std::chrono::milliseconds(100)),
              "menu-app: the run ended at line 2 of " + file("long.script") +
                  ", before the script did\n");
}

}  // namespace
