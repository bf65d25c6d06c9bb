// Apps that fail: one that throws, one that crashes and one that loops at its third refresh, and
// a library cut short. In the window the emulator outlives them, showing the last good picture
// striped as stale until a new build takes over; headless the run ends with status 3; an app
// linked as a program ends with its terminal put back and its recording complete.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/end_to_end/emulator_fixture.h"
#include "tests/end_to_end/file_bytes.h"
#include "tests/support/gif_reading.h"

namespace {

constexpr std::uint32_t white = 0xffffff;
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t stale = 0xff0080;  // the stripes' colour (stale_colour)
constexpr int width = 200;                 // the failing app's display
constexpr int height = 100;

// Standard error once it holds `expected`, or all of it at the timeout.
std::string errors_containing(EmulatorProcess& process, const std::string& expected,
                              std::chrono::milliseconds timeout = output_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string errors;
    do {
        errors = process.error_output_after(std::chrono::milliseconds(50));
    } while (errors.find(expected) == std::string::npos &&
             std::chrono::steady_clock::now() < deadline);
    return errors;
}

bool on_stripe(int x, int y) {
    return (x + y) % 12 < 2;
}

// The width of the app's bar in row 50, read between the stripes: the picture of refresh N is
// a bar 20 * N pixels wide.
template <typename Picture>
int bar_width(const Picture& at) {
    for (int x = 0; x < width; ++x) {
        if (!on_stripe(x, 50) && at(x, 50) == black) {
            return x;
        }
    }
    return width;
}

// Whether every pixel on a stripe has the stale colour and no other does, and the rest is the
// app's own white and black.
bool striped(const Screenshot& shot) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = shot.at(x, y);
            if (on_stripe(x, y) ? colour != stale : colour != white && colour != black) {
                return false;
            }
        }
    }
    return true;
}

bool unmarked(const Screenshot& shot) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (shot.at(x, y) != white && shot.at(x, y) != black) {
                return false;
            }
        }
    }
    return true;
}

struct Failure {
    const char* name;
    const char* library;
    const char* program_way;  // FAILING_APP for the program built with it
    const char* line;         // what the emulator says, after "display-emulator: "
    int crash_signal;         // the signal a linked program ends by, 0 when it exits
};

const Failure failures[] = {
    {"Throws", FAILING_APP_THROWS_PATH, "throw",
     "the app threw in draw at tick 3: std::runtime_error: out of stock", 0},
    {"Crashes", FAILING_APP_CRASHES_PATH, "crash",
     "the app crashed in draw at tick 3: signal 11 (Segmentation fault)", SIGSEGV},
    {"Loops", FAILING_APP_LOOPS_PATH, "loop",
     "the app hung in draw at tick 3: no return within 500 ms", SIGTERM},
};

void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

class AppFailureTest : public EmulatorTest {
  protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        char folder[] = "/tmp/app_failure_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        library_ = folder_ + "/libscreen.so";
        recording_ = folder_ + "/recording.gif";
    }
    void TearDown() override {
        temporary_files();
        for (const std::string& name : {library_, recording_}) {
            unlink(name.c_str());
        }
        rmdir(folder_.c_str());
    }

    // The next screenshot of the whole display that `holds`, within the timeout.
    template <typename Condition>
    std::optional<Screenshot> wait_for_screen(Condition holds,
                                              std::chrono::milliseconds timeout = picture_timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            std::optional<Screenshot> shot = x_.capture(window_);
            if (shot && shot->width == width && shot->height == height && holds(*shot)) {
                return shot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // The recording read back: complete, and its first two frames the app's first two pictures.
    void expect_complete_recording(std::size_t least_frames) {
        std::string reason;
        const std::optional<GifAnimation> gif = read_gif(recording_, reason);
        ASSERT_TRUE(gif) << reason;
        EXPECT_EQ(temporary_files(), 0) << "a temporary file beside the recording";
        ASSERT_GE(gif->frames.size(), least_frames);
        for (int frame = 0; frame < 2; ++frame) {
            const auto at = [&](int x, int y) {
                return gif->frames[std::size_t(frame)].pixels[std::size_t(y) * width + x];
            };
            EXPECT_EQ(bar_width(at), 20 * (frame + 1)) << "frame " << frame;
        }
    }

    // Files the recording left beside itself (".recording.gif.partial-XXXXXX"); removed.
    int temporary_files() {
        int count = 0;
        DIR* folder = opendir(folder_.c_str());
        while (dirent* entry = folder != nullptr ? readdir(folder) : nullptr) {
            if (std::string(entry->d_name).rfind(".recording.gif.partial", 0) == 0) {
                unlink((folder_ + "/" + entry->d_name).c_str());
                ++count;
            }
        }
        if (folder != nullptr) {
            closedir(folder);
        }
        return count;
    }

    std::string folder_;
    std::string library_;
    std::string recording_;
};

class FailingLibraryTest : public AppFailureTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingLibraryTest, TheWindowOutlivesItStripedAsStaleUntilANewBuildTakesOver) {
    const Failure failure = GetParam();
    rewrite_in_place(library_, contents_of(failure.library));
    EmulatorOptions options;
    options.arguments = {"--app", library_, "--app-timeout", "500", "--record", recording_};
    start_emulator(options);

    const std::string line = std::string("display-emulator: ") + failure.line +
                             "; the last good picture stays, marked stale, until a new build\n";
    EXPECT_EQ(errors_containing(emulator_, line), line);
    const std::optional<Screenshot> stale_picture = wait_for_screen(striped);
    ASSERT_TRUE(stale_picture) << "the window never showed the stale picture";
    EXPECT_EQ(bar_width([&](int x, int y) { return stale_picture->at(x, y); }), 40)
        << "the picture of refresh 2, the last good one";
    // The picture in docs/testing-screens.md: APP_FAILURE_PICTURE=docs/app-failed.png and
    // --gtest_filter='*FailingLibraryTest*Crashes'.
    if (const char* picture = std::getenv("APP_FAILURE_PICTURE")) {
        sf::Image image;
        image.create(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t colour = stale_picture->at(x, y);
                image.setPixel(x, y, sf::Color(colour >> 16, (colour >> 8) & 0xff, colour & 0xff));
            }
        }
        EXPECT_TRUE(image.saveToFile(picture));
    }

    // Still running, with its terminal in character mode and its command line at work.
    EXPECT_EQ(emulator_.terminal_settings().c_lflag & character_mode_flags, 0u);
    emulator_.type("still here\r");
    EXPECT_NE(emulator_.terminal_output_containing("Command entered: still here", output_timeout)
                  .find("Command entered: still here"),
              std::string::npos);

    rewrite_in_place(library_, contents_of(FAILING_APP_NONE_PATH));
    EXPECT_NE(errors_containing(emulator_, "switched to the new version")
                  .find("display-emulator: switched to the new version of \"" + library_ + "\"\n"),
              std::string::npos);
    // The ticks carry on from the failed one: refresh 4 is an 80-pixel bar.
    ASSERT_TRUE(wait_for_screen([](const Screenshot& shot) {
        return unmarked(shot) && bar_width([&](int x, int y) { return shot.at(x, y); }) >= 80;
    })) << "the new build never replaced the stale picture";

    close_and_expect_clean_exit();
    expect_complete_recording(3);
}

INSTANTIATE_TEST_SUITE_P(Ways, FailingLibraryTest, ::testing::ValuesIn(failures),
                         [](const ::testing::TestParamInfo<Failure>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AppFailureTest, StateCrossesAReloadAndALibraryCutShortLeavesTheRunningOneInPlace) {
    const std::string healthy = contents_of(FAILING_APP_NONE_PATH);
    rewrite_in_place(library_, healthy);
    EmulatorOptions options;
    options.arguments = {"--app", library_};
    start_emulator(options);
    emulator_.type("one\rtwo\r");
    emulator_.terminal_output_containing("Command entered: two", output_timeout);

    // The same code again: the count of commands is handed across, and drawn as a bar of 20
    // pixels along the bottom.
    rewrite_in_place(library_, healthy);
    errors_containing(emulator_, "switched to the new version");
    const auto bottom_bar = [](const Screenshot& shot) {
        return shot.at(15, 97) == white && shot.at(25, 97) == black;
    };
    EXPECT_TRUE(wait_for_screen(bottom_bar)) << "the state did not reach the new version";

    // Half of a library, as a build caught writing it: refused before the loader maps it.
    rewrite_in_place(library_, healthy.substr(0, healthy.size() / 2));
    const std::string errors = errors_containing(emulator_, "kept the running app");
    EXPECT_NE(errors.find("display-emulator: kept the running app: \"" + library_ +
                          "\" is cut short: " + std::to_string(healthy.size() / 2) + " bytes"),
              std::string::npos)
        << errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(wait_for_screen([&](const Screenshot& shot) {
        return unmarked(shot) && bottom_bar(shot);
    })) << "the running version stopped";
    close_and_expect_clean_exit();
}

class FailingProgramTest : public AppFailureTest, public ::testing::WithParamInterface<Failure> {};

// The app linked into its own program: nothing can outlive it, but the terminal is put back, the
// recording is whole, and the failure is said in one line.
TEST_P(FailingProgramTest, EndsWithItsTerminalPutBackAndItsRecordingComplete) {
    const Failure failure = GetParam();
    EmulatorOptions options;
    options.program = FAILING_PROGRAM_PATH;
    options.environment = {std::string("FAILING_APP=") + failure.program_way};
    options.arguments = {"--record", recording_};
    start_emulator(options);
    if (failure.crash_signal == SIGTERM) {
        // Stuck in draw: one SIGTERM still ends it, once the loop has not come back for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        emulator_.send_signal(SIGTERM);
    }
    const std::optional<int> status = emulator_.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status);
    if (failure.crash_signal == 0) {
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3)
            << describe_wait_status(*status);
    } else {
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == failure.crash_signal)
            << describe_wait_status(*status);
    }
    const std::string expected =
        failure.crash_signal == SIGTERM
            ? "failing-program: the app hung in draw at tick 3: still running at signal 15 "
              "(Terminated)\n"
            : std::string("failing-program: ") + failure.line + "\n";
    EXPECT_EQ(emulator_.error_output_after(std::chrono::milliseconds(100)), expected);
    EXPECT_TRUE(same_terminal_settings(emulator_.terminal_settings(),
                                       emulator_.initial_terminal_settings()));
    expect_complete_recording(2);
}

INSTANTIATE_TEST_SUITE_P(Ways, FailingProgramTest, ::testing::ValuesIn(failures),
                         [](const ::testing::TestParamInfo<Failure>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AppFailureTest, AHangUpOrTwoInterruptsInARowStillLeaveTheRecordingComplete) {
    const int signals[][2] = {{SIGHUP, 0}, {SIGINT, SIGINT}};
    for (const auto& pair : signals) {
        SCOPED_TRACE(strsignal(pair[0]));
        EmulatorOptions options;
        options.program = FAILING_PROGRAM_PATH;
        options.arguments = {"--record", recording_};
        EmulatorProcess program;
        options.display = xvfb_.display_name();
        std::string error;
        ASSERT_TRUE(program.start(options, error)) << error;
        ASSERT_TRUE(x_.wait_for_window(expected_title(options), window_timeout));
        // Two refreshes drawn at least (100 ms each).
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        program.send_signal(pair[0]);
        if (pair[1] != 0) {
            program.send_signal(pair[1]);
        }
        const std::optional<int> status = program.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status);
        EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + pair[0]) ||
                    (WIFSIGNALED(*status) && WTERMSIG(*status) == pair[0]))
            << describe_wait_status(*status);
        EXPECT_TRUE(same_terminal_settings(program.terminal_settings(),
                                           program.initial_terminal_settings()));
        expect_complete_recording(2);
        unlink(recording_.c_str());
    }
}

TEST(LostXServerRecordingTest, AnXServerThatGoesAwayStillLeavesTheRecordingComplete) {
    XvfbServer xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    char folder[] = "/tmp/lost_x_recording_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string recording = std::string(folder) + "/recording.gif";
    EmulatorProcess program;
    EmulatorOptions options;
    options.display = xvfb.display_name();
    options.program = FAILING_PROGRAM_PATH;
    options.arguments = {"--record", recording};
    ASSERT_TRUE(program.start(options, error)) << error;
    {
        // Our own connection is closed before the server goes, so only the program sees it go.
        XDisplay x;
        ASSERT_TRUE(x.open(xvfb.display_name()));
        ASSERT_TRUE(x.wait_for_window(expected_title(options), window_timeout));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    xvfb.stop();
    const std::optional<int> status = program.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describe_wait_status(*status);
    std::string reason;
    const std::optional<GifAnimation> gif = read_gif(recording, reason);
    EXPECT_TRUE(gif && gif->frames.size() >= 2) << reason;
    EXPECT_TRUE(
        same_terminal_settings(program.terminal_settings(), program.initial_terminal_settings()));
    unlink(recording.c_str());
    rmdir(folder);
}

// Headless: the run ends with status 3 and one line, the recording complete.
TEST(HeadlessAppFailureTest, EndsWithStatusThreeInOneLineAndACompleteRecording) {
    char folder[] = "/tmp/headless_failure_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string recording = std::string(folder) + "/recording.gif";
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        EmulatorProcess emulator;
        EmulatorOptions options;
        options.arguments = {"--headless",    "--ticks", "10",       "--app",  failure.library,
                             "--app-timeout", "500",     "--record", recording};
        std::string error;
        ASSERT_TRUE(emulator.start(options, error)) << error;
        const std::optional<int> status = emulator.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3)
            << describe_wait_status(*status);
        EXPECT_EQ(emulator.error_output_after(std::chrono::milliseconds(100)),
                  std::string("display-emulator: ") + failure.line + "\n");
        EXPECT_TRUE(same_terminal_settings(emulator.terminal_settings(),
                                           emulator.initial_terminal_settings()));
        std::string reason;
        const std::optional<GifAnimation> gif = read_gif(recording, reason);
        ASSERT_TRUE(gif) << reason;
        EXPECT_EQ(gif->frames.size(), 2u);
        unlink(recording.c_str());
    }
    rmdir(folder);
}

// What is not a library is refused before anything is copied or loaded: status 2, one line.
TEST(HeadlessAppFailureTest, ALibraryCutShortOrNoRegularFileIsRefusedAtStart) {
    char folder[] = "/tmp/headless_failure_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string cut = std::string(folder) + "/libcut.so";
    const std::string healthy = contents_of(FAILING_APP_NONE_PATH);
    rewrite_in_place(cut, healthy.substr(0, healthy.size() - 100));
    const std::pair<std::string, std::string> cases[] = {
        {cut, "\"" + cut + "\" is cut short"},
        {"/dev/zero", "\"/dev/zero\" is not a regular file"},
        {folder, std::string("\"") + folder + "\" is not a regular file"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        EmulatorProcess emulator;
        EmulatorOptions options;
        options.arguments = {"--headless", "--ticks", "1", "--app", path};
        std::string error;
        ASSERT_TRUE(emulator.start(options, error)) << error;
        const std::optional<int> status = emulator.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2)
            << describe_wait_status(*status);
        const std::string errors = emulator.error_output_after(std::chrono::milliseconds(100));
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find(message), std::string::npos) << errors;
    }
    unlink(cut.c_str());
    rmdir(folder);
}

}  // namespace
