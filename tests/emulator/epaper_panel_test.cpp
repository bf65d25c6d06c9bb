// The e-paper panel over a fake clock: the pictures of a full refresh's flash and of partial
// refreshes with their ghosts, on a 4 x 1 display; partial refreshes of a window; the panel busy
// while a refresh runs, and a request made meanwhile waiting until it is free.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/core/epaper_panel.h"

namespace {

using emulator::Refresh;

// Four pixels as characters: '#' lit, '.' dark, 'g' dark with a ghost of lit, 'G' lit with a
// ghost of dark, '~' mid-change in a partial refresh; any other level as '?'.
std::string shown(emulator::EpaperPanel& panel, std::int64_t now_ms) {
    std::vector<std::uint8_t> levels(4);
    panel.levels_at(now_ms, levels.data());
    std::string text;
    for (const std::uint8_t level : levels) {
        text += level == 255                           ? '#'
                : level == 0                           ? '.'
                : level == emulator::ghost_level       ? 'g'
                : level == 255 - emulator::ghost_level ? 'G'
                : level == emulator::changing_level    ? '~'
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

void expect_steps(emulator::EpaperPanel& panel, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        EXPECT_EQ(shown(panel, step.at_ms), step.shows) << "at " << step.at_ms << " ms";
    }
}

TEST(EpaperPanel, AFullRefreshGoesToTheInverseThenAllLitThenAllDarkThenThePicture) {
    emulator::EpaperSettings settings;
    settings.flash_ms = 300;
    emulator::EpaperPanel panel({4, 1}, settings);
    std::uint8_t first = bits("##..");
    panel.request(&first, 1000, Refresh::automatic);
    EXPECT_TRUE(panel.last_was_full()) << "the first picture is always full";
    // From the blank panel: its inverse is all lit.
    expect_steps(panel, {{1000, "####"},
                         {1099, "####"},
                         {1100, "####"},
                         {1200, "...."},
                         {1299, "...."},
                         {1300, "##.."},
                         {5000, "##.."}});
    EXPECT_TRUE(panel.busy(1299));
    EXPECT_FALSE(panel.busy(1300));

    std::uint8_t second = bits("#.#.");
    panel.request(&second, 2000, Refresh::full);
    EXPECT_TRUE(panel.last_was_full());
    expect_steps(panel, {{2000, "..##"}, {2100, "####"}, {2200, "...."}, {2300, "#.#."}});
}

TEST(EpaperPanel, PartialRefreshesChangeOnlyTheDifferingPixelsAndLeaveGhostsUntilAFullOne) {
    emulator::EpaperSettings settings;
    settings.flash_ms = 400;
    settings.partial_ms = 0;  // at once
    settings.full_share_pct = 100;
    emulator::EpaperPanel panel({4, 1}, settings);
    std::uint8_t picture = bits("##..");
    panel.request(&picture, 0, Refresh::automatic);

    picture = bits("#.#.");
    panel.request(&picture, 1000, Refresh::automatic);
    EXPECT_FALSE(panel.last_was_full());
    EXPECT_FALSE(panel.busy(1000));
    // No flash: at once, the changed pixels with their ghosts, the others untouched.
    expect_steps(panel, {{1000, "#gG."}, {1500, "#gG."}});

    // A ghost stays while its pixel does not change, and a changed pixel's ghost is of its
    // latest state.
    picture = bits("#..#");
    panel.request(&picture, 2000, Refresh::partial);
    expect_steps(panel, {{2000, "#ggG"}});

    // The full refresh flashes from what was shown, ghosts included, and clears them.
    panel.request(&picture, 3000, Refresh::full);
    std::vector<std::uint8_t> levels(4);
    panel.levels_at(3000, levels.data());
    EXPECT_EQ(levels,
              (std::vector<std::uint8_t>{0, 255 - emulator::ghost_level,
                                         255 - emulator::ghost_level, emulator::ghost_level}));
    expect_steps(panel, {{3400, "#..#"}});
}

TEST(EpaperPanel, AFullRefreshComesAfterEveryNPartialOnesOrWhenTooManyPixelsChange) {
    emulator::EpaperSettings settings;
    settings.flash_ms = 400;
    settings.partial_ms = 100;
    settings.full_every = 3;
    settings.full_share_pct = 50;
    emulator::EpaperPanel panel({4, 1}, settings);
    const char* pictures[] = {"....", "#...", "....", "#...", "....", "#..."};
    std::string kinds;
    std::int64_t now = 0;
    for (const char* pattern : pictures) {
        std::uint8_t picture = bits(pattern);
        panel.request(&picture, now += 1000, Refresh::automatic);
        kinds += panel.last_was_full() ? 'F' : 'p';
    }
    EXPECT_EQ(kinds, "FpppFp");

    // Two of four pixels is not more than half; three is.
    emulator::EpaperPanel shared({4, 1}, settings);
    std::uint8_t picture = bits("....");
    shared.request(&picture, 0, Refresh::automatic);
    picture = bits("##..");
    shared.request(&picture, 1000, Refresh::automatic);
    EXPECT_FALSE(shared.last_was_full());
    picture = bits("..#.");
    shared.request(&picture, 2000, Refresh::automatic);
    EXPECT_TRUE(shared.last_was_full());
    // An app's request for a partial one holds over the share.
    picture = bits("##.#");
    shared.request(&picture, 3000, Refresh::partial);
    EXPECT_FALSE(shared.last_was_full());
}

struct Moment {
    std::int64_t at_ms;
    const char* shows;
    bool busy;
};

void expect_moments(emulator::EpaperPanel& panel, const std::vector<Moment>& moments) {
    for (const Moment& moment : moments) {
        EXPECT_EQ(shown(panel, moment.at_ms), moment.shows) << "at " << moment.at_ms << " ms";
        EXPECT_EQ(panel.busy(moment.at_ms), moment.busy) << "at " << moment.at_ms << " ms";
    }
}

std::string settled(const emulator::EpaperPanel& panel) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += (panel.settled_bits()[0] & (0x80u >> i)) != 0 ? '#' : '.';
    }
    return text;
}

TEST(EpaperPanel, APartialRefreshOfAWindowTakesItsTimeThereAndLeavesTheRestAsItWas) {
    emulator::EpaperSettings settings;
    settings.flash_ms = 300;
    settings.partial_ms = 200;
    emulator::EpaperPanel panel({4, 1}, settings);
    std::uint8_t picture = bits("##..");
    panel.request(&picture, 0, Refresh::full);
    expect_moments(panel, {{0, "####", true}, {299, "....", true}, {300, "##..", false}});

    // Pixels 1 and 2 of the new picture are in the window, pixel 3 is not: it stays dark.
    picture = bits("#.##");
    panel.request(&picture, 1000, Refresh::partial, emulator::RefreshArea{1, 0, 2, 1});
    EXPECT_FALSE(panel.last_was_full());
    expect_moments(
        panel,
        {{1000, "#~~.", true}, {1199, "#~~.", true}, {1200, "#gG.", false}, {9000, "#gG.", false}});
    EXPECT_EQ(settled(panel), "#.#.");

    // A window that lies outside the panel changes nothing, and still takes its time.
    picture = bits("....");
    panel.request(&picture, 10000, Refresh::partial, emulator::RefreshArea{4, 0, 3, 1});
    expect_moments(panel, {{10000, "#gG.", true}, {10200, "#gG.", false}});
    EXPECT_EQ(settled(panel), "#.#.");
}

TEST(EpaperPanel, ARequestMadeWhileBusyWaitsUntilThePanelIsFree) {
    emulator::EpaperSettings settings;
    settings.flash_ms = 300;
    settings.partial_ms = 200;
    emulator::EpaperPanel panel({4, 1}, settings);
    std::uint8_t picture = bits("....");
    panel.request(&picture, 0, Refresh::full);
    // During the flash: a partial refresh of pixel 0 waits, and one of pixel 3 that comes
    // after it takes its place with both windows and the newer picture.
    picture = bits("#...");
    panel.request(&picture, 100, Refresh::partial, emulator::RefreshArea{0, 0, 1, 1});
    picture = bits("#..#");
    panel.request(&picture, 150, Refresh::partial, emulator::RefreshArea{3, 0, 1, 1});
    EXPECT_EQ(settled(panel), "....") << "nothing waiting is on the panel yet";
    expect_moments(panel, {{150, "####", true},
                           {299, "....", true},
                           // Starts the moment the flash ends.
                           {300, "~..~", true},
                           {499, "~..~", true},
                           {500, "G..G", false}});
    EXPECT_EQ(settled(panel), "#..#");

    // Looked at late, the waiting refresh still started when the panel became free (1300),
    // not when it was looked at (1400): over by 1500.
    picture = bits("....");
    panel.request(&picture, 1000, Refresh::full);
    picture = bits("##..");
    panel.request(&picture, 1010, Refresh::partial);
    expect_moments(panel, {{1400, "~~..", true}, {1500, "GG..", false}});
}

}  // namespace
