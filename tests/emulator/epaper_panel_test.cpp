// The e-paper panel over a fake clock: the pictures of a full refresh's flash and of partial
// refreshes with their ghosts, on a 4 x 1 display.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/core/epaper_panel.h"

namespace {

using emulator::Refresh;

// Four pixels as characters: '#' lit, '.' dark, 'g' dark with a ghost of lit, 'G' lit with a
// ghost of dark; any other level as '?'.
std::string shown(const emulator::EpaperPanel& panel, std::int64_t now_ms) {
    std::vector<std::uint8_t> levels(4);
    panel.levels_at(now_ms, levels.data());
    std::string text;
    for (const std::uint8_t level : levels) {
        text += level == 255                           ? '#'
                : level == 0                           ? '.'
                : level == emulator::ghost_level       ? 'g'
                : level == 255 - emulator::ghost_level ? 'G'
                                                       : '?';
    }
    return text;
}

// The four pixels as the top bits of one byte.
std::uint8_t bits(const char* pattern) {
    std::uint8_t byte = 0;
    for (int i = 0; i < 4; ++i) {
        byte |= pattern[i] == '#' ? std::uint8_t(0x80u >> i) : 0;
    }
    return byte;
}

struct Step {
    std::int64_t at_ms;
    const char* shows;
};

void expect_steps(const emulator::EpaperPanel& panel, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        EXPECT_EQ(shown(panel, step.at_ms), step.shows) << "at " << step.at_ms << " ms";
    }
}

TEST(EpaperPanel, AFullRefreshGoesToTheInverseThenAllLitThenAllDarkThenThePicture) {
    emulator::EpaperSettings settings;
    settings.flash_ms = 300;
    emulator::EpaperPanel panel({4, 1}, settings);
    std::uint8_t first = bits("##..");
    panel.show(&first, 1000, Refresh::automatic);
    EXPECT_TRUE(panel.last_was_full()) << "the first picture is always full";
    // From the blank panel: its inverse is all lit.
    expect_steps(panel, {{1000, "####"},
                         {1099, "####"},
                         {1100, "####"},
                         {1200, "...."},
                         {1299, "...."},
                         {1300, "##.."},
                         {5000, "##.."}});
    EXPECT_TRUE(panel.animating(1299));
    EXPECT_FALSE(panel.animating(1300));

    std::uint8_t second = bits("#.#.");
    panel.show(&second, 2000, Refresh::full);
    EXPECT_TRUE(panel.last_was_full());
    expect_steps(panel, {{2000, "..##"}, {2100, "####"}, {2200, "...."}, {2300, "#.#."}});

    // A picture that comes during a flash does not restart it: the flash ends on it.
    std::uint8_t third = bits("...#");
    panel.show(&first, 3000, Refresh::full);
    panel.show(&third, 3150, Refresh::automatic);
    expect_steps(panel, {{3150, "####"}, {3250, "...."}, {3300, "...#"}});
}

TEST(EpaperPanel, PartialRefreshesChangeOnlyTheDifferingPixelsAndLeaveGhostsUntilAFullOne) {
    emulator::EpaperSettings settings;
    settings.full_share_pct = 100;
    emulator::EpaperPanel panel({4, 1}, settings);
    std::uint8_t picture = bits("##..");
    panel.show(&picture, 0, Refresh::automatic);

    picture = bits("#.#.");
    panel.show(&picture, 1000, Refresh::automatic);
    EXPECT_FALSE(panel.last_was_full());
    EXPECT_FALSE(panel.animating(1000));
    // No flash: at once, the changed pixels with their ghosts, the others untouched.
    expect_steps(panel, {{1000, "#gG."}, {1500, "#gG."}});

    // A ghost stays while its pixel does not change, and a changed pixel's ghost is of its
    // latest state.
    picture = bits("#..#");
    panel.show(&picture, 2000, Refresh::partial);
    expect_steps(panel, {{2000, "#ggG"}});

    // The full refresh flashes from what was shown, ghosts included, and clears them.
    panel.show(&picture, 3000, Refresh::full);
    std::vector<std::uint8_t> levels(4);
    panel.levels_at(3000, levels.data());
    EXPECT_EQ(levels,
              (std::vector<std::uint8_t>{0, 255 - emulator::ghost_level,
                                         255 - emulator::ghost_level, emulator::ghost_level}));
    expect_steps(panel, {{3400, "#..#"}});
}

TEST(EpaperPanel, AFullRefreshComesAfterEveryNPartialOnesOrWhenTooManyPixelsChange) {
    emulator::EpaperSettings settings;
    settings.full_every = 3;
    settings.full_share_pct = 50;
    emulator::EpaperPanel panel({4, 1}, settings);
    const char* pictures[] = {"....", "#...", "....", "#...", "....", "#..."};
    std::string kinds;
    std::int64_t now = 0;
    for (const char* pattern : pictures) {
        std::uint8_t picture = bits(pattern);
        panel.show(&picture, now += 1000, Refresh::automatic);
        kinds += panel.last_was_full() ? 'F' : 'p';
    }
    EXPECT_EQ(kinds, "FpppFp");

    // Two of four pixels is not more than half; three is.
    emulator::EpaperPanel shared({4, 1}, settings);
    std::uint8_t picture = bits("....");
    shared.show(&picture, 0, Refresh::automatic);
    picture = bits("##..");
    shared.show(&picture, 1000, Refresh::automatic);
    EXPECT_FALSE(shared.last_was_full());
    picture = bits("..#.");
    shared.show(&picture, 2000, Refresh::automatic);
    EXPECT_TRUE(shared.last_was_full());
    // An app's request for a partial one holds over the share.
    picture = bits("##.#");
    shared.show(&picture, 3000, Refresh::partial);
    EXPECT_FALSE(shared.last_was_full());
}

}  // namespace
