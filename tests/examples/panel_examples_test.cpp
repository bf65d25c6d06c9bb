// The panel examples run as their users run them: --save-raw gives exactly the bytes their
// screens write for the controller, the picture shown is the one the same screen draws in
// today's layout at the logical size, and a recording of the label on an e-paper panel shows
// the timing of its full and partial refreshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "emulator/bit_picture.h"
#include "emulator/pictures/image_file.h"
#include "label_screen.h"
#include "status_screen.h"
#include "tests/emulator/program_run.h"
#include "tests/support/gif_reading.h"

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(PanelExamples, TheOledStatusSavesTheControllersPages) {
    TemporaryFolder folder;
    write_file(folder.file("typed"), "battery 15\nsignal 1\nload 88\n");
    const ProgramResult result =
        run_program(OLED_STATUS_PATH, {"--headless", "--ticks", "3", "--input",
                                       folder.file("typed"), "--save-raw", folder.file("raw")});
    ASSERT_EQ(result.status, 0) << result.errors;

    StatusScreen screen;
    ASSERT_TRUE(screen.command("battery 15") && screen.command("signal 1") &&
                screen.command("load 88"));
    std::vector<std::uint8_t> pages(StatusScreen::buffer_size, 0);
    LowLevelRenderer renderer(pages.data(), StatusScreen::panel);
    screen.draw(renderer, pages.data(), 3);  // 3 refreshes of 1 s
    EXPECT_EQ(bytes_of(read_file(folder.file("raw"))), pages);
}

TEST(PanelExamples, TheRotatedLabelSavesPaddedRowsAndShowsTheLandscapeLabel) {
    TemporaryFolder folder;
    write_file(folder.file("typed"), "price 299\nstock 7\n");
    const ProgramResult result = run_program(
        ROTATED_LABEL_PATH, {"--headless", "--ticks", "3", "--input", folder.file("typed"),
                             "--save-raw", folder.file("raw"), "--save", folder.file("shown.pbm")});
    ASSERT_EQ(result.status, 0) << result.errors;

    LabelScreen screen;
    ASSERT_TRUE(screen.command("price 299") && screen.command("stock 7"));
    std::vector<std::uint8_t> native(LabelScreen::buffer_size, 0);
    LowLevelRenderer turned(native.data(), LabelScreen::panel);
    screen.draw(turned);
    const std::vector<std::uint8_t> raw = bytes_of(read_file(folder.file("raw")));
    ASSERT_EQ(raw.size(), std::size_t{16 * 296});
    EXPECT_EQ(raw, native);

    // The label as drawn in today's layout, 296 x 128 unturned: what the viewer must see.
    emulator::BitPicture landscape(LabelScreen::width, LabelScreen::height);
    LowLevelRenderer plain(landscape.bits.data(), LabelScreen::width, LabelScreen::height);
    screen.draw(plain);
    emulator::BitPicture shown;
    std::string reason;
    ASSERT_TRUE(emulator::read_bit_picture(folder.file("shown.pbm"), shown, reason)) << reason;
    EXPECT_EQ(shown.width, LabelScreen::width);
    EXPECT_EQ(shown.height, LabelScreen::height);
    EXPECT_EQ(shown.bits, landscape.bits);
}

TEST(PanelExamples, ARecordingOfTheLabelShowsItsRefreshesWithTheirTiming) {
    TemporaryFolder folder;
    // Refreshes every 500 ms: the first at 500 (full, 600 ms), the new price drawn at 2000 with
    // a partial refresh of its part of the label (300 ms).
    write_file(folder.file("script"),
               "wait 3 refreshes\ntype \"price 299\\n\"\nwait 2 refreshes\nwait 600 ms\n");
    const ProgramResult result =
        run_program(ROTATED_LABEL_PATH, {"--headless", "--script", folder.file("script"),
                                         "--refresh", "epaper", "--flash-ms", "600", "--partial-ms",
                                         "300", "--record", folder.file("label.gif")});
    ASSERT_EQ(result.status, 0) << result.errors;
    // The label's partial request and its window cross from an app's own process as well.
    const ProgramResult loaded = run_program(
        DISPLAY_EMULATOR_PATH, {"--app", ROTATED_LABEL_LIBRARY_PATH, "--headless", "--script",
                                folder.file("script"), "--refresh", "epaper", "--flash-ms", "600",
                                "--partial-ms", "300", "--record", folder.file("loaded.gif")});
    ASSERT_EQ(loaded.status, 0) << loaded.errors;
    EXPECT_EQ(read_file(folder.file("loaded.gif")), read_file(folder.file("label.gif")));
    std::string reason;
    const std::optional<GifAnimation> gif = read_gif(folder.file("label.gif"), reason);
    ASSERT_TRUE(gif) << reason;
    // All lit (the blank panel's inverse, then all lit) from 500, all dark from 900, the label
    // from 1100, its price mid-change from 2000, the new price with its ghosts from 2300.
    std::vector<int> delays;
    for (const GifFrame& frame : gif->frames) {
        delays.push_back(frame.delay_cs);
    }
    ASSERT_EQ(delays.size(), std::size_t{5});
    EXPECT_EQ(std::vector<int>(delays.begin(), delays.end() - 1),
              (std::vector<int>{40, 20, 90, 30}));
    const auto all_of = [](const GifFrame& frame, std::uint32_t colour) {
        return std::all_of(frame.pixels.begin(), frame.pixels.end(),
                           [colour](std::uint32_t pixel) { return pixel == colour; });
    };
    EXPECT_TRUE(all_of(gif->frames[0], 0xffffff));
    EXPECT_TRUE(all_of(gif->frames[1], 0x000000));
    // The partial refresh changes pixels inside its window only.
    for (const std::size_t step : {std::size_t{3}, std::size_t{4}}) {
        int changed_inside = 0;
        for (int y = 0; y < LabelScreen::height; ++y) {
            for (int x = 0; x < LabelScreen::width; ++x) {
                const std::size_t i = std::size_t(y) * LabelScreen::width + std::size_t(x);
                const bool inside = y >= LabelScreen::changing_y &&
                                    y < LabelScreen::changing_y + LabelScreen::changing_height;
                const bool changed = gif->frames[step].pixels[i] != gif->frames[2].pixels[i];
                EXPECT_TRUE(inside || !changed) << "(" << x << ", " << y << ") at step " << step;
                changed_inside += changed;
            }
        }
        EXPECT_GT(changed_inside, 0) << "step " << step;
    }
}

// Loaded with display-emulator --app, the app runs in a process of its own, its panel's native
// buffer in memory the two processes share: the same bytes and the same picture as the
// example's own executable, after the same commands.
TEST(PanelExamples, AsLibrariesInAProcessOfTheirOwnTheySaveTheSameBytes) {
    struct Example {
        const char* program;
        const char* library;
        const char* typed;
    };
    const Example examples[] = {
        {OLED_STATUS_PATH, OLED_STATUS_LIBRARY_PATH, "battery 15\nload 88\n"},
        {ROTATED_LABEL_PATH, ROTATED_LABEL_LIBRARY_PATH, "price 299\n"},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.library);
        TemporaryFolder folder;
        write_file(folder.file("typed"), example.typed);
        const std::vector<std::string> common = {"--headless", "--ticks", "3", "--input",
                                                 folder.file("typed")};
        std::vector<std::string> own = common;
        own.insert(own.end(),
                   {"--save-raw", folder.file("own.raw"), "--save", folder.file("own.pbm")});
        std::vector<std::string> loaded = {"--app", example.library};
        loaded.insert(loaded.end(), common.begin(), common.end());
        loaded.insert(loaded.end(), {"--save-raw", folder.file("loaded.raw"), "--save",
                                     folder.file("loaded.pbm")});
        const ProgramResult own_run = run_program(example.program, own);
        const ProgramResult loaded_run = run_program(DISPLAY_EMULATOR_PATH, loaded);
        ASSERT_EQ(own_run.status, 0) << own_run.errors;
        ASSERT_EQ(loaded_run.status, 0) << loaded_run.errors;
        EXPECT_FALSE(read_file(folder.file("own.raw")).empty());
        EXPECT_EQ(read_file(folder.file("loaded.raw")), read_file(folder.file("own.raw")));
        EXPECT_EQ(read_file(folder.file("loaded.pbm")), read_file(folder.file("own.pbm")));
    }
}

}  // namespace
