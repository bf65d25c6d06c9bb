// Where the windows of emulators opened one after another go: apart, and on the desktop.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "emulator/desktop/window_system.h"

namespace {

using emulator::WindowSlot;

TEST(WindowPlace, EverySlotOpensApartFromTheOthersAndOnTheDesktop) {
    const struct {
        int desktop_width, desktop_height, width, height;
    } cases[] = {
        {1920, 1080, 400, 300},
        {640, 480, 400, 300},  // little room: the steps wrap around
        {1280, 1024, 888, 384},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.desktop_width) + " x " +
                     std::to_string(test.desktop_height));
        int x = -1;
        int y = -1;
        WindowSlot::position(0, test.desktop_width, test.desktop_height, test.width, test.height, x,
                             y);
        EXPECT_EQ(x, (test.desktop_width - test.width) / 2) << "the first in the middle";
        EXPECT_EQ(y, (test.desktop_height - test.height) / 2);
        std::set<std::pair<int, int>> places;
        for (int slot = 0; slot < 16; ++slot) {
            WindowSlot::position(slot, test.desktop_width, test.desktop_height, test.width,
                                 test.height, x, y);
            EXPECT_TRUE(x >= 0 && y >= 0 && x + test.width <= test.desktop_width &&
                        y + test.height <= test.desktop_height)
                << "slot " << slot << " at " << x << ", " << y;
            places.insert({x, y});
        }
        EXPECT_EQ(places.size(), 16u);
    }
    // A window as large as the desktop has one place only.
    int x = -1;
    int y = -1;
    WindowSlot::position(5, 800, 600, 800, 700, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
