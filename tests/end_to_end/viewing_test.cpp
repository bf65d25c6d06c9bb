// The window as a user looks at it: zoomed and placed on a 1920 x 1080 desktop, resized by
// hand, covered and uncovered, the screenshot key, and a recording ended by a signal.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emulator/core/look.h"
#include "emulator/pictures/image_file.h"
#include "tests/end_to_end/emulator_fixture.h"
#include "tests/support/gif_reading.h"
#include "tests/support/small_filesystem.h"

namespace {

// Puts a colour in the form that screenshot pixels are compared in, 0xRRGGBB: red 1, green 2, blue
// 3 gives 0x010203.
constexpr std::uint32_t packed(emulator::Rgb colour) {
    return std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
}

// The input-echo app's picture: the outline of its 200 x 100 display.
bool on_outline(int x, int y) {
    // Takes display pixels, not window pixels, so a scaled position must be divided by the scale
    // first. (199, 50) is on the outline, (1, 1) is not.
    return x == 0 || y == 0 || x == 199 || y == 99;
}

// Gives each test a 1920 x 1080 desktop, a scratch folder and the means to judge the window by its
// screenshots. The program draws in its own time, so the tests poll with wait_until instead of
// trusting a single shot.
class ViewingTest : public EmulatorTest {
  protected:
    void SetUp() override {
        xvfb_.set_screen_size(1920, 1080);
        EmulatorTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be an array that can be
        // changed.
        char folder[] = "/tmp/viewing_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        // Clears one level only: unlink does not remove a folder, and rmdir then fails on what is
        // left. When SetUp stopped before folder_ was set, opendir fails on the empty path and the
        // loop is skipped.
        if (DIR* folder = opendir(folder_.c_str())) {
            while (const dirent* entry = readdir(folder)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    unlink((folder_ + "/" + name).c_str());
                }
            }
            closedir(folder);
        }
        rmdir(folder_.c_str());
    }

    // Polls screenshots until one passes the check; the time it took, or nothing.
    std::optional<std::chrono::milliseconds> wait_until(
        const std::function<bool(const Screenshot&)>& shows) {
        // At least one shot is tried before the time is looked at. A capture that fails counts as
        // not yet, so the check is called only with a real screenshot; the time returned includes
        // the capturing and the checking.
        const auto start = std::chrono::steady_clock::now();
        do {
            const std::optional<Screenshot> shot = x_.capture(window_);
            if (shot && shows(*shot)) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() - start < picture_timeout);
        return std::nullopt;
    }

    // Whether the shot is the echo app's outline at this scale and place, in these colours,
    // with the margin around it.
    static bool shows_outline(const Screenshot& shot, int width, int height, int scale, int left,
                              int top, const emulator::Look& look) {
        // The size is compared before any pixel, so a shot taken before a resize took effect is
        // simply a miss and no pixel outside it is read.
        if (shot.width != width || shot.height != height) {
            return false;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Position relative to the picture's top left corner, still in window pixels;
                // negative in the margin to the left or above.
                const int dx = x - left;
                const int dy = y - top;
                // Must be settled before the division below: integer division rounds towards zero,
                // so at scale 3 a dx of -1 would become column 0 and a margin pixel would be
                // expected lit. With left 27, columns 27 to 626 are inside and map to display
                // columns 0 to 199.
                const bool inside = dx >= 0 && dy >= 0 && dx < 200 * scale && dy < 100 * scale;
                const std::uint32_t expected = !inside ? packed(look.margin)
                                               : on_outline(dx / scale, dy / scale)
                                                   ? packed(look.lit)
                                                   : packed(look.dark);
                // The comparison is exact, so one pixel blended by smoothing is enough to refuse
                // the shot.
                if (shot.at(x, y) != expected) {
                    return false;
                }
            }
        }
        return true;
    }

    std::string folder_;
};

// The shot brought back to one pixel a display pixel when each scale x scale block is of one
// colour; nothing otherwise (a blurred or misplaced picture).
std::optional<Screenshot> unscaled(const Screenshot& shot, int scale) {
    Screenshot small;
    // The division drops columns and rows that do not fill a block; a 1200 x 900 shot at scale 3
    // gives 400 x 300.
    small.width = shot.width / scale;
    small.height = shot.height / scale;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            // The block's top left pixel sets the colour that the rest of the block must match.
            const std::uint32_t colour = shot.at(x * scale, y * scale);
            // One counter walks the whole block row by row: at scale 3, i = 5 is column 2 of row
            // 1.
            for (int i = 0; i < scale * scale; ++i) {
                if (shot.at(x * scale + i % scale, y * scale + i / scale) != colour) {
                    return std::nullopt;
                }
            }
            // Pixels are appended row after row, the order in which the two outer loops run.
            small.pixels.push_back(colour);
        }
    }
    return small;
}

TEST_F(ViewingTest, AtScaleThreeTheWindowIsCentredAndShowsThePictureInBlocksOfThree) {
    EmulatorOptions options;
    options.arguments = {"--scale", "3"};
    start_emulator(options);
    // The demonstration's 400 x 300 display three times as large. Centred on the desktop it starts
    // at ((1920 - 1200) / 2, (1080 - 900) / 2) = (360, 90), the place waited for next.
    EXPECT_EQ(x_.size(window_), std::make_pair(1200, 900));
    // The window is moved just after it is mapped.
    EXPECT_TRUE(wait_until([&](const Screenshot&) {
        // Here wait_until serves only as a timer and the shot is ignored. A position that could
        // not be read is an empty optional, which equals no pair, so the polling goes on.
        return x_.position(window_) == std::make_pair(360, 90);
    })) << "the window stays at "
        << x_.position(window_)->first << ", " << x_.position(window_)->second;
    // The shot may fall in a tick of either mode, so both pictures are worked out and either one
    // is accepted.
    const std::vector<std::uint8_t> normal = expected_tick_bits(false, "");
    const std::vector<std::uint8_t> inverted = expected_tick_bits(true, "");
    // Outlives the polling to explain a failure: it keeps this text if no capture ever succeeded,
    // and otherwise holds the finding from the last shot.
    std::string difference = "no screenshot";
    const auto shown = wait_until([&](const Screenshot& shot) {
        const std::optional<Screenshot> small = unscaled(shot, 3);
        if (!small) {
            difference = "a 3 x 3 block of more than one colour";
            return false;
        }
        // The account is always against the normal picture; the inverted one is tried only when
        // that differs, and its own differences are not reported.
        difference = difference_from_bits(*small, normal);
        return difference.empty() || difference_from_bits(*small, inverted).empty();
    });
    EXPECT_TRUE(shown) << difference;
    // Asked after the picture has been waited for, so that messages printed during start-up have
    // had time to arrive.
    EXPECT_EQ(emulator_.error_output_after(std::chrono::milliseconds(0)), "")
        << "a normal start prints nothing";
    close_and_expect_clean_exit();
}

TEST_F(ViewingTest, AScaleLargerThanTheDesktopGivesWayToTheLargestThatFits) {
    EmulatorOptions options;
    options.arguments = {"--scale", "4"};
    start_emulator(options);
    // At scale 4 the 1600 columns would fit the 1920 but the 1200 rows exceed the 1080; scale 3
    // needs 1200 x 900 and fits both ways.
    EXPECT_EQ(x_.size(window_), std::make_pair(1200, 900));
    // An exact comparison, so the notice must come once and be the only output on stderr.
    EXPECT_EQ(emulator_.error_output_after(std::chrono::milliseconds(200)),
              "display-emulator: --scale 4 needs a 1600 x 1200 window, larger than the 1920 x "
              "1080 desktop; scale 3 instead\n");
    close_and_expect_clean_exit();
}

TEST_F(ViewingTest, AnOddResizeKeepsThePictureSharpAndCentredAndThePointerInDisplayPixels) {
    EmulatorOptions options;
    options.program = INPUT_ECHO_APP_PATH;
    options.arguments = {"--look", "oled-blue"};
    start_emulator(options);
    const emulator::Look& look = *emulator::find_look("oled-blue");
    // The first picture is awaited at scale 1 before the resize, so the scale of 3 seen later can
    // only come from the new window size.
    ASSERT_TRUE(wait_until([&](const Screenshot& shot) {
        return shows_outline(shot, 200, 100, 1, 0, 0, look);
    })) << "the outline at scale 1";

    // 655 x 333 holds 200 x 100 three times (600 x 300), 27 columns and 16 rows of margin
    // before it.
    x_.resize(window_, 655, 333);
    // The spare 55 columns and 33 rows are odd, so the halves round down to 27 and 16 in front,
    // leaving 28 and 17 behind.
    EXPECT_TRUE(wait_until([&](const Screenshot& shot) {
        return shows_outline(shot, 655, 333, 3, 27, 16, look);
    })) << "the outline at scale 3, centred";

    // Window (27 + 3 * 40 + 2, 16 + 3 * 20) is display pixel (40, 20).
    ASSERT_TRUE(x_.pointer_to(window_, 149, 76));
    // Pressed and released without moving in between, so both events must report the same display
    // pixel.
    x_.button(true);
    x_.button(false);
    // Waiting for the release is enough, as the press is printed before it.
    const std::string& output =
        emulator_.terminal_output_containing("pointer 40 20 released", output_timeout);
    // The terminal turns each newline into \r\n. Looking for both lines as one string also demands
    // that nothing is printed between them.
    EXPECT_NE(output.find("pointer 40 20 pressed\r\npointer 40 20 released"), std::string::npos)
        << output;
    close_and_expect_clean_exit();
}

TEST_F(ViewingTest, AnUncoveredWindowShowsItsPictureAgainThoughTheAppDrawsNothingNew) {
    EmulatorOptions options;
    options.program = INPUT_ECHO_APP_PATH;
    options.arguments = {"--look", "lcd-green", "--scale", "2"};
    start_emulator(options);
    const emulator::Look& look = *emulator::find_look("lcd-green");
    // At scale 2 the 200 x 100 display fills the 400 x 200 window, so there is no margin to allow
    // for. The same check is used for shown and, negated, for covered.
    const auto right = [&](const Screenshot& shot) {
        return shows_outline(shot, 400, 200, 2, 0, 0, look);
    };
    // The picture has to be up before the first cover; otherwise a window not yet drawn would pass
    // for a covered one.
    ASSERT_TRUE(wait_until(right));
    // The app draws the same outline every 100 ms, so the window has nothing new to draw: only
    // the exposure brings its picture back.
    for (int round = 0; round < 3; ++round) {
        // Each round puts up a new cover, so the redraw has to work repeatedly and not just the
        // first time.
        const WindowId cover = x_.cover(window_, 0xff0000);
        // Under the cover the window's pixels are gone (Xvfb keeps no backing store).
        const bool covered =
            static_cast<bool>(wait_until([&](const Screenshot& shot) { return !right(shot); }));
        x_.hide(cover);
        // wait_until starts its own clock, so this is the time from the cover's removal to the
        // first right shot.
        const std::optional<std::chrono::milliseconds> back = wait_until(right);
        // Both results are asserted after the cover is gone. Without the first, a cover that hid
        // nothing would let the round pass with no redraw at all.
        ASSERT_TRUE(covered) << "round " << round << ": the cover never hid the picture";
        ASSERT_TRUE(back) << "round " << round;
        // The time is only printed for the reader; the limit that counts is picture_timeout inside
        // wait_until.
        std::printf("uncovered window drawn again in %lld ms\n",
                    static_cast<long long>(back->count()));
    }
    close_and_expect_clean_exit();
}

TEST_F(ViewingTest, AnEpaperRefreshFlashesAllLitThenAllDarkBeforeThePicture) {
    EmulatorOptions options;
    options.program = INPUT_ECHO_APP_PATH;
    // A slow flash, so that each of its steps stays on the screen for a second.
    options.arguments = {"--refresh", "epaper", "--flash-ms", "3000"};
    start_emulator(options);
    // Makes a check for one plain colour. The inner function holds the colour by value because it
    // is called after the outer one has returned.
    const auto all = [](std::uint32_t colour) {
        return [colour](const Screenshot& shot) {
            return std::all_of(shot.pixels.begin(), shot.pixels.end(),
                               [colour](std::uint32_t pixel) { return pixel == colour; });
        };
    };
    // The inverse of a blank panel is itself all lit, so this wait can be met by either of the
    // first two steps.
    EXPECT_TRUE(wait_until(all(0xffffff))) << "the inverse of the blank panel, then all lit";
    // Meaningful only after the wait for lit: the blank panel is dark before the flash starts, and
    // asked first this would pass without any flash.
    EXPECT_TRUE(wait_until(all(0x000000))) << "all dark";
    // No look was named on the command line, so the colours are those of classic_look.
    EXPECT_TRUE(wait_until([](const Screenshot& shot) {
        return shows_outline(shot, 200, 100, 1, 0, 0, emulator::classic_look);
    })) << "the picture at the end of the flash";
    close_and_expect_clean_exit();
}

TEST_F(ViewingTest, TheScreenshotKeyWritesThePictureThatSaveWrites) {
    EmulatorOptions options;
    options.program = INPUT_ECHO_APP_PATH;
    // The screenshot is written under a bare name, so the working folder decides where it lands;
    // here TearDown clears it away.
    options.working_directory = folder_;
    options.arguments = {"--scale", "2", "--look", "epaper", "--save", folder_ + "/saved.png"};
    start_emulator(options);
    // The key is pressed only after the app has drawn, so there is a picture to write.
    emulator_.terminal_output_containing("draw 2\r\n", output_timeout);
    ASSERT_TRUE(x_.press_keys(window_, {"F12"}));
    std::string errors;
    const auto deadline = std::chrono::steady_clock::now() + output_timeout;
    // Waits for the end of the line, so that the name cut out below is whole. Each read replaces
    // errors, and the deadline keeps a missing message from holding the test up.
    while (errors.find(".png\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        errors = emulator_.error_output_after(std::chrono::milliseconds(50));
    }
    const std::string prefix = "input-echo-app: screenshot ";
    // Searching backwards from position 0 can match only there, which makes this a test of how the
    // text starts.
    ASSERT_EQ(errors.rfind(prefix, 0), 0u) << errors;
    // What lies between the prefix and the closing newline: the prefix has 27 characters, so 60
    // characters of output leave a name of 60 - 27 - 1 = 32.
    const std::string name = errors.substr(prefix.size(), errors.size() - prefix.size() - 1);
    EXPECT_EQ(name.rfind("input-echo-app-", 0), 0u) << name;
    EXPECT_EQ(name.find('/'), std::string::npos) << "in the current folder: " << name;
    // The program has ended before the files are read, so neither can still be half written, and
    // the terminal output searched next is complete.
    close_and_expect_clean_exit();
    // F12 is the emulator's own: the app never sees it.
    EXPECT_EQ(emulator_.terminal_output_after(std::chrono::milliseconds(0)).find("key 0"),
              std::string::npos);

    emulator::BitPicture shot;
    emulator::BitPicture saved;
    std::string reason;
    ASSERT_TRUE(emulator::read_bit_picture(folder_ + "/" + name, shot, reason)) << reason;
    ASSERT_TRUE(emulator::read_bit_picture(folder_ + "/saved.png", saved, reason)) << reason;
    // The window was 400 x 200 at scale 2, yet the file holds one pixel for each display pixel.
    EXPECT_EQ(shot.width, 200);
    EXPECT_EQ(shot.height, 100);
    EXPECT_EQ(shot.bits, saved.bits);
    // The display's own pixels, white on black, whatever the look.
    sf::Image image;
    // Read again through SFML because the bit pictures say only set or clear, not which colours
    // were written. (0, 0) lies on the outline, (1, 1) just inside it.
    ASSERT_TRUE(image.loadFromFile(folder_ + "/" + name));
    EXPECT_EQ(image.getPixel(0, 0), sf::Color::White);
    EXPECT_EQ(image.getPixel(1, 1), sf::Color::Black);
}

// The screenshot key in a folder that takes no files, or no more bytes: the reason is given,
// nothing is left behind, and the emulator goes on.
TEST_F(ViewingTest, AScreenshotThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    // Two rounds, each with a new filesystem and a new emulator, so the first failure cannot
    // affect the second.
    for (const bool read_only : {true, false}) {
        SCOPED_TRACE(read_only ? "read-only" : "full");
        SmallFilesystem filesystem(64 * 1024);
        // Not every machine lets a test mount a filesystem; the whole test is then skipped with
        // the reason, not failed.
        if (!filesystem.mounted()) {
            GTEST_SKIP() << filesystem.why_not();
        }
        if (read_only) {
            ASSERT_TRUE(filesystem.make_read_only());
        } else {
            filesystem.fill();
        }
        // Declared after the filesystem and so destroyed before it: a process whose working folder
        // lies in a mounted filesystem keeps that filesystem busy.
        EmulatorProcess emulator;
        EmulatorOptions options;
        options.display = xvfb_.display_name();
        options.program = INPUT_ECHO_APP_PATH;
        options.working_directory = filesystem.path();
        std::string error;
        ASSERT_TRUE(emulator.start(options, error)) << error;
        // The fixture's start_emulator is not used here, so the window has to be found by its
        // title.
        const std::optional<WindowId> window =
            x_.wait_for_window(expected_title(options), window_timeout);
        ASSERT_TRUE(window);
        emulator.terminal_output_containing("draw 2\r\n", output_timeout);
        ASSERT_TRUE(x_.press_keys(*window, {"F12"}));
        std::string errors;
        const auto deadline = std::chrono::steady_clock::now() + output_timeout;
        while (errors.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            errors = emulator.error_output_after(std::chrono::milliseconds(50));
        }
        // The middle of the file name differs from run to run, so the message is checked in two
        // pieces, up to that part and from .png on.
        const std::string prefix = "input-echo-app: no screenshot: cannot write \"input-echo-app-";
        EXPECT_EQ(errors.rfind(prefix, 0), 0u) << errors;
        const std::string reason =
            read_only ? ".png\": Read-only file system\n" : ".png\": No space left on device\n";
        EXPECT_NE(errors.find(reason), std::string::npos) << errors;
        // The full filesystem holds just its filler and the read-only one nothing, so an empty or
        // cut-off picture left behind would show in the listing.
        EXPECT_EQ(filesystem.listing(), read_only ? "" : "filler\n");
        x_.request_close(*window);
        const std::optional<int> status = emulator.wait_for_exit(exit_timeout);
        ASSERT_TRUE(status);
        // Closing still works and gives status 0: the failed screenshot neither stopped the
        // emulator nor changed how it ends.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << describe_wait_status(*status);
    }
}

TEST_F(ViewingTest, ARecordingEndedBySigtermIsCompleteWithEveryRefreshAndItsRealDelay) {
    EmulatorOptions options;
    options.program = INPUT_ECHO_APP_PATH;
    const std::string path = folder_ + "/recording.gif";
    options.arguments = {"--scale", "2", "--record", path};
    start_emulator(options);
    emulator_.terminal_output_containing("draw 5\r\n", output_timeout);
    emulator_.send_signal(SIGTERM);
    const std::optional<int> status = emulator_.wait_for_exit(exit_timeout);
    ASSERT_TRUE(status);
    // The program must catch the signal, finish the file and exit by itself with the shell's
    // number for it, 128 + 15 = 143; being killed by SIGTERM would fail WIFEXITED.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM)
        << describe_wait_status(*status);
    EXPECT_TRUE(same_terminal_settings(emulator_.terminal_settings(),
                                       emulator_.initial_terminal_settings()));
    // Read after the exit, so that draws made between the fifth and the signal are counted too.
    const std::string& output = emulator_.terminal_output_after(std::chrono::milliseconds(0));
    int draws = 0;
    // The search resumes one character past each match, so every "draw " is counted once.
    for (std::size_t at = 0; (at = output.find("draw ", at)) != std::string::npos; ++at) {
        ++draws;
    }

    std::string reason;
    const std::optional<GifAnimation> gif = read_gif(path, reason);
    ASSERT_TRUE(gif) << reason;
    EXPECT_EQ(gif->width, 400);
    EXPECT_EQ(gif->height, 200);
    // The app prints a line for each draw, so equal numbers mean that no refresh was lost, the
    // last one before the signal included.
    EXPECT_EQ(static_cast<int>(gif->frames.size()), draws);
    // The app's period is 100 ms; a pass on a busy machine may come a little late.
    for (const GifFrame& frame : gif->frames) {
        // Delays are in hundredths of a second, so 100 ms is 10; the lower limit leaves one unit
        // for rounding, the upper one half a second for a slow pass.
        EXPECT_GE(frame.delay_cs, 9);
        EXPECT_LE(frame.delay_cs, 50);
    }
    // Stops the test here if there are no frames, since the next lines index the first.
    ASSERT_FALSE(gif->frames.empty());
    EXPECT_EQ(gif->frames[0].pixels[0], 0xffffffu);
    // Row 2, column 2 of a 400 wide frame is index 802. At scale 2 that is display pixel (1, 1),
    // the first one inside the outline and so dark.
    EXPECT_EQ(gif->frames[0].pixels[2 * 400 + 2], 0u);
}

// How a recording can end besides a close request or SIGTERM: a hang-up of its terminal, an
// impatient Ctrl+C pressed again and again while the file is being finished, or the X server
// going away. Each time the GIF is whole, with a frame for every refresh the app drew, and no
// partial file is left.
enum class Ending { hang_up, interrupts_while_finishing, lost_x_server };

// Runs the same body once for each Ending, with ViewingTest's folder set up anew each time.
class RecordingEndingTest : public ViewingTest, public ::testing::WithParamInterface<Ending> {};

// The switch ends the program in its own way and checks the status that belongs to it; the checks
// after it are common to all endings.
TEST_P(RecordingEndingTest, LeavesAWholeRecordingAndNoPartialFile) {
    EmulatorOptions options;
    options.program = INPUT_ECHO_APP_PATH;
    const std::string path = folder_ + "/recording.gif";
    // At scale 8 a frame has 1.28 million pixels, so that finishing takes a while.
    options.arguments = {"--scale", "8", "--record", path};
    start_emulator(options);
    emulator_.terminal_output_containing("draw 3\r\n", output_timeout);

    std::optional<int> status;
    switch (GetParam()) {
        case Ending::hang_up:
            // SIGHUP is 1, so the status expected is 129, reached by an orderly exit as with
            // SIGTERM.
            emulator_.send_signal(SIGHUP);
            status = emulator_.wait_for_exit(exit_timeout);
            ASSERT_TRUE(status);
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGHUP)
                << describe_wait_status(*status);
            break;
        case Ending::interrupts_while_finishing: {
            // Every 2 ms until the program has ended: some come while the GIF is finished.
            std::atomic<bool> ended{false};
            // The thread gets a copy of the process id, so it never touches emulator_ while this
            // thread is waiting on it.
            const pid_t pid = emulator_.pid();
            std::thread interrupter([&ended, pid]() {
                while (!ended) {
                    kill(pid, SIGINT);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            status = emulator_.wait_for_exit(exit_timeout);
            ended = true;
            // Joined before the first assertion: a failed ASSERT returns from the test, and
            // destroying a thread that is still joinable ends the whole test process.
            interrupter.join();
            ASSERT_TRUE(status);
            // Either end is accepted, an exit with 130 or death by SIGINT itself; the recording
            // has to be whole in both cases.
            EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGINT) ||
                        (WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT))
                << describe_wait_status(*status);
            break;
        }
        case Ending::lost_x_server:
            // The test's own connection is closed before the server stops, so only the program is
            // left to notice the loss.
            x_.close();
            xvfb_.stop();
            status = emulator_.wait_for_exit(exit_timeout);
            ASSERT_TRUE(status);
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
                << describe_wait_status(*status);
            // This one line must be all of stderr: the recording is finished without further
            // complaint.
            EXPECT_EQ(emulator_.error_output_after(std::chrono::milliseconds(100)),
                      "input-echo-app: lost the connection to the X display\n");
            break;
    }
    // The terminal must be back as it was found after every ending, the repeated interrupts
    // included.
    EXPECT_TRUE(same_terminal_settings(emulator_.terminal_settings(),
                                       emulator_.initial_terminal_settings()));
    const std::string& output = emulator_.terminal_output_after(std::chrono::milliseconds(0));
    int draws = 0;
    for (std::size_t at = 0; (at = output.find("draw ", at)) != std::string::npos; ++at) {
        ++draws;
    }
    std::string reason;
    const std::optional<GifAnimation> gif = read_gif(path, reason);
    // The wait status and stderr are added to the message because a GIF that cannot be read is
    // best explained by how the program ended.
    ASSERT_TRUE(gif) << reason << "; " << describe_wait_status(*status)
                     << "; stderr: " << emulator_.error_output_after(std::chrono::milliseconds(0));
    EXPECT_EQ(gif->width, 1600);
    EXPECT_EQ(gif->height, 800);
    EXPECT_EQ(static_cast<int>(gif->frames.size()), draws);
    // access returns 0 for a file that exists, so anything else means that no .partial file is
    // left beside the recording.
    EXPECT_NE(access((path + ".partial").c_str(), F_OK), 0) << "a partial file was left behind";
}

// A new Ending has to be listed here to be run at all.
INSTANTIATE_TEST_SUITE_P(Endings, RecordingEndingTest,
                         ::testing::Values(Ending::hang_up, Ending::interrupts_while_finishing,
                                           Ending::lost_x_server),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             // GoogleTest wants these names unique and made of letters, digits and
                             // underscores. An Ending without a case of its own falls to the
                             // default and would repeat LostXServer, so a new one needs a case.
                             switch (info.param) {
                                 case Ending::hang_up:
                                     return std::string("HangUp");
                                 case Ending::interrupts_while_finishing:
                                     return std::string("InterruptsWhileFinishing");
                                 default:
                                     return std::string("LostXServer");
                             }
                         });

}  // namespace
