// The panel examples run as their users run them: --save-raw gives exactly the bytes their
// screens write for the controller, and the picture shown is the one the same screen draws in
// today's layout at the logical size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/bit_picture.h"
#include "emulator/pictures/image_file.h"
#include "label_screen.h"
#include "status_screen.h"
#include "tests/emulator/program_run.h"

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

}  // namespace
