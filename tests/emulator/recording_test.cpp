// Recordings and pictures drawn with the look: GIFs read back through giflib, headless runs of
// the real program, screenshot names, and which of the window library's lines are dropped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "emulator/desktop/gif_recording.h"
#include "emulator/desktop/picture_file.h"
#include "emulator/desktop/window_library_messages.h"
#include "emulator/pictures/image_file.h"
#include "tests/emulator/program_run.h"
#include "tests/support/gif_reading.h"

namespace {

const std::string program = DISPLAY_EMULATOR_PATH;

// Puts a colour in the form 0xRRGGBB, to compare it with the pixels of a GifFrame: red 255, green
// 128, blue 0 gives 0xFF8000.
std::uint32_t packed(emulator::Rgb colour) {
    return std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
}

// Three refreshes at 0, 504 and 1237 ms go in by hand, and finish(500) gives the last one its
// length, as no later refresh does. At scale 2 the 8 x 2 display must come back as 16 x 4 pixels.
TEST(GifRecording, FramesKeepTheRealTimeBetweenRefreshesAtTheScaleAndLook) {
    TemporaryFolder folder;
    const std::string path = folder.file("out.gif");
    emulator::Presentation presentation;
    presentation.scale = 2;
    presentation.look = *emulator::find_look("lcd-green");
    emulator::GifRecording recording(path, {8, 2}, presentation);
    std::string reason;
    // 8 x 2 pixels: the first row lit at the left, the second dark; then all lit.
    const std::uint8_t left_lit[2] = {0xF0, 0x00};
    // A row of 8 pixels is one byte with the leftmost pixel in the highest bit, so 0xF0 lights x 0
    // to 3 and 0xFF the whole row.
    const std::uint8_t all_lit[2] = {0xFF, 0xFF};
    ASSERT_TRUE(recording.add(left_lit, 0, reason)) << reason;
    ASSERT_TRUE(recording.add(all_lit, 504, reason)) << reason;
    ASSERT_TRUE(recording.add(left_lit, 1237, reason)) << reason;
    EXPECT_FALSE(file_exists(path)) << "the file appears only once it is complete";
    ASSERT_TRUE(recording.finish(500, reason)) << reason;

    const std::optional<GifAnimation> gif = read_gif(path, reason);
    ASSERT_TRUE(gif) << reason;
    EXPECT_EQ(gif->width, 16);
    EXPECT_EQ(gif->height, 4);
    EXPECT_TRUE(gif->loops);
    ASSERT_EQ(gif->frames.size(), 3u);
    // Rounded on the running clock: 0, 50, 124 centiseconds, and the last one for 500 ms.
    EXPECT_EQ(gif->frames[0].delay_cs, 50);
    // 1237 ms rounds to 124 centiseconds and 504 ms to 50, so the delay is 124 - 50 = 74. Rounding
    // the 733 ms between them alone would give 73, and such errors would add up over a long
    // recording.
    EXPECT_EQ(gif->frames[1].delay_cs, 74);
    EXPECT_EQ(gif->frames[2].delay_cs, 50);
    const emulator::Look& look = presentation.look;
    const GifFrame& first = gif->frames[0];
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool lit = y < 2 && x < 8;
            EXPECT_EQ(first.pixels[y * 16 + x], packed(lit ? look.lit : look.dark))
                << x << ", " << y;
        }
    }
    for (const std::uint32_t pixel : gif->frames[1].pixels) {
        EXPECT_EQ(pixel, packed(look.lit));
    }
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0044, 0044u) << "readable by others, as any file we write";
}

// The recording and the saved picture come from one run, so the last GIF frame and last.png must
// show the same refresh. Four ticks give four frames of 500 ms, the last one included.
TEST(GifRecording, AHeadlessRunRecordsEveryRefreshWithThePeriodAsDelay) {
    TemporaryFolder folder;
    const std::string gif_path = folder.file("demo.gif");
    const ProgramResult run = run_program(program, {"--headless", "--ticks", "4", "--record",
                                                    gif_path, "--save", folder.file("last.png")});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::string reason;
    const std::optional<GifAnimation> gif = read_gif(gif_path, reason);
    ASSERT_TRUE(gif) << reason;
    EXPECT_EQ(gif->width, 400);
    EXPECT_EQ(gif->height, 300);
    ASSERT_EQ(gif->frames.size(), 4u);
    for (const GifFrame& frame : gif->frames) {
        EXPECT_EQ(frame.delay_cs, 50);
    }
    // The last frame is the saved picture, white on black.
    emulator::BitPicture saved;
    ASSERT_TRUE(emulator::read_bit_picture(folder.file("last.png"), saved, reason)) << reason;
    for (int i = 0; i < 400 * 300; ++i) {
        // Rows of 400 pixels fill exactly 50 bytes, so no padding comes between them and i can run
        // through the whole picture. Pixel 10 is in byte 1 at shift 7 - 2 = 5.
        const bool lit = (saved.bits[i / 8] >> (7 - i % 8)) & 1;
        ASSERT_EQ(gif->frames.back().pixels[i], lit ? 0xFFFFFFu : 0u) << i;
    }
}

// Each refusal has one cause: the first name has the wrong ending in a folder that exists, the
// second ends in .gif but lies in a folder that was not made.
TEST(GifRecording, ABadNameIsRefusedBeforeAnythingRuns) {
    TemporaryFolder folder;
    const ProgramResult wrong_extension =
        run_program(program, {"--headless", "--ticks", "1", "--record", folder.file("a.png")});
    EXPECT_EQ(wrong_extension.status, 2);
    EXPECT_EQ(wrong_extension.errors,
              "display-emulator: --record needs a file name ending in .gif\n");
    const ProgramResult no_folder = run_program(
        program, {"--headless", "--ticks", "1", "--record", folder.file("missing/a.gif")});
    EXPECT_EQ(no_folder.status, 2);
    EXPECT_NE(no_folder.errors.find("does not exist or is not writable"), std::string::npos)
        << no_folder.errors;
}

// A GIF's sides are 16-bit numbers, and a frame is held in memory twice over: sizes beyond
// either are refused in one line before anything runs, rather than written with a width of 0
// or ended by a failed allocation.
TEST(GifRecording, FramesAGifCannotHoldAreRefusedBeforeAnythingRuns) {
    const struct {
        emulator::DisplaySize size;
        int scale;
        bool fits;
    } cases[] = {
        {{4095, 1}, 16, true},   {{4096, 1}, 16, false},   {{1, 4096}, 16, false},
        {{4096, 4096}, 2, true}, {{4096, 4096}, 3, false}, {{400, 300}, 16, true},
    };
    // The cases sit on each side of a limit: 4095 x 16 = 65520 still fits 16 bits, 4096 x 16 =
    // 65536 is one too many, be it width or height. For the area, 4096 x 2 = 8192 on both sides is
    // just allowed, while scale 3 gives 12288, which a GIF could hold but a recording refuses.
    for (const auto& test : cases) {
        std::string reason;
        EXPECT_EQ(emulator::recording_frame_fits(test.size, test.scale, reason), test.fits)
            << test.size.width << " x " << test.size.height << " at " << test.scale << ": "
            << reason;
    }

    TemporaryFolder folder;
    const std::string gif = folder.file("big.gif");
    const struct {
        const char* scale;
        std::string refusal;
    } runs[] = {
        {"16",
         "display-emulator: --record: frames of 65536 x 65536 pixels (the display at scale 16) "
         "do not fit a GIF, which holds at most 65535 pixels on a side; record at a smaller "
         "--scale\n"},
        {"3",
         "display-emulator: --record: frames of 12288 x 12288 pixels (the display at scale 3) "
         "are more than the 8192 x 8192 pixels a recording takes; record at a smaller --scale\n"},
    };
    // Both runs use a 4096 x 4096 display. Scale 16 breaks both limits and is reported for the
    // GIF's sides, so that limit comes first; scale 3 breaks only the limit on pixels.
    for (const auto& run : runs) {
        const ProgramResult result =
            run_program(program, {"--app", BIG_DISPLAY_APP_PATH, "--headless", "--ticks", "1",
                                  "--scale", run.scale, "--record", gif});
        EXPECT_EQ(result.status, 2) << run.scale;
        EXPECT_EQ(result.errors, run.refusal);
        EXPECT_FALSE(file_exists(gif));
        EXPECT_FALSE(file_exists(gif + ".partial"));
    }
}

// The first run asks for a scale and a look but not for --save-look, so its picture stays 400 x
// 300 in black and white. The second gives 1200 x 900 in the look's colours. Both save the first
// refresh, so the plain picture tells which colour each block of the other must have.
TEST(SavedPictures, StayTheDisplaysOwnPixelsUnlessTheLookIsAskedFor) {
    TemporaryFolder folder;
    const std::string plain = folder.file("plain.png");
    const std::string looked = folder.file("looked.png");
    const ProgramResult first = run_program(program, {"--headless", "--ticks", "1", "--scale", "3",
                                                      "--look", "epaper", "--save", plain});
    ASSERT_EQ(first.status, 0) << first.errors;
    const ProgramResult second =
        run_program(program, {"--headless", "--ticks", "1", "--scale", "3", "--look", "epaper",
                              "--pixel-grid", "--save-look", "--save", looked});
    ASSERT_EQ(second.status, 0) << second.errors;

    sf::Image plain_image;
    sf::Image looked_image;
    ASSERT_TRUE(plain_image.loadFromFile(plain));
    ASSERT_TRUE(looked_image.loadFromFile(looked));
    EXPECT_EQ(plain_image.getSize(), sf::Vector2u(400, 300));
    EXPECT_EQ(looked_image.getSize(), sf::Vector2u(1200, 900));
    const emulator::Look& paper = *emulator::find_look("epaper");
    for (unsigned y = 0; y < 300; ++y) {
        for (unsigned x = 0; x < 400; ++x) {
            const bool lit = plain_image.getPixel(x, y) == sf::Color::White;
            ASSERT_TRUE(lit || plain_image.getPixel(x, y) == sf::Color::Black);
            // The block's first pixel is the pixel's own colour, its last the grid.
            const sf::Color top_left = looked_image.getPixel(x * 3, y * 3);
            const emulator::Rgb expected = lit ? paper.lit : paper.dark;
            ASSERT_EQ(top_left, sf::Color(expected.red, expected.green, expected.blue))
                << x << ", " << y;
            // With 3 x 3 blocks the last pixel is 2 further on: display pixel (399, 299) starts at
            // (1197, 897) and ends at (1199, 899), the corner of the picture.
            ASSERT_EQ(looked_image.getPixel(x * 3 + 2, y * 3 + 2),
                      sf::Color(paper.grid.red, paper.grid.green, paper.grid.blue));
        }
    }
}

TEST(Screenshots, AreNamedByTheirTimeAndNeverOverwriteAnother) {
    // tm counts years from 1900 and months from 0, so 11 is December.
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 30;
    moment.tm_hour = 15;
    moment.tm_min = 30;
    moment.tm_sec = 12;
    // -1 lets mktime find out whether summer time applies. The fields are read as local time, so
    // the expected names rest on screenshot_name using local time too.
    moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);
    TemporaryFolder folder;
    const std::string stem = folder.file("shot");
    EXPECT_EQ(emulator::screenshot_name(stem, when), stem + "-20261230-153012.png");
    // Only the presence of the file matters here, not its content. With the plain name taken the
    // count starts at 2, and the next file moves it to 3.
    write_file(stem + "-20261230-153012.png", "x");
    EXPECT_EQ(emulator::screenshot_name(stem, when), stem + "-20261230-153012-2.png");
    write_file(stem + "-20261230-153012-2.png", "x");
    EXPECT_EQ(emulator::screenshot_name(stem, when), stem + "-20261230-153012-3.png");
}

// Dropping too much would hide real failures, so two error texts, one about a window and one about
// a picture, must not count as notices.
TEST(WindowLibraryMessages, OnlyTheVerticalSyncNoticeIsDropped) {
    EXPECT_TRUE(emulator::is_window_library_notice("Setting vertical sync not supported"));
    EXPECT_FALSE(
        emulator::is_window_library_notice("Failed to create an OpenGL context for this window"));
    EXPECT_FALSE(emulator::is_window_library_notice(
        "Failed to load image \"x.png\". Reason: Unable to open file"));
}

}  // namespace
