// The picture of a tick, pixel for pixel against checked-in PBM pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/demo/display_geometry.h"
#include "apps/demo/scene.h"
#include "emulator/core/console.h"
#include "renderer/low_level_renderer.h"
#include "tests/support/picture.h"

namespace {

// 60 characters; only the first 56 fit on the display.
const std::string sixty_characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";

// The picture of the given tick with the given line typed, drawn the way the host draws it:
// over a buffer that still holds an earlier tick in the other mode, and garbage before that.
Picture tick_picture(int tick, const std::string& typed) {
    const bool inverted = inverted_mode_on_tick(tick);
    emulator::CommandLine line(nullptr);
    for (const char c : typed) {
        line.apply(static_cast<unsigned char>(c));
    }
    std::vector<std::uint8_t> bits(display_bit_buffer_size, 0xA5);
    LowLevelRenderer renderer(bits.data(), display_width, display_height);
    draw_tick_picture(renderer, !inverted, "left over from the tick before");
    draw_tick_picture(renderer, inverted, line.text());
    return picture_of_bits(std::move(bits), display_width, display_height);
}

void expect_same(const Picture& expected, const Picture& actual) {
    const std::string report = picture_difference(expected, actual);
    EXPECT_TRUE(report.empty()) << report;
}

Picture fixture(const std::string& name) {
    Picture picture;
    std::string reason;
    EXPECT_TRUE(read_pbm(std::string(TEST_FIXTURE_DIR) + "/" + name, picture, reason)) << reason;
    return picture;
}

struct FixtureCase {
    const char* file;
    int tick;
    std::string typed;
};

TEST(ScenePicture, MatchesTheCheckedInPictures) {
    const FixtureCase cases[] = {
        {"scene_tick1_empty.pbm", 1, ""},
        {"scene_tick1_60chars.pbm", 1, sixty_characters},
        {"scene_tick8_inverted.pbm", 8, ""},
    };
    for (const FixtureCase& test : cases) {
        SCOPED_TRACE(test.file);
        const Picture expected = fixture(test.file);
        ASSERT_FALSE(expected.lit.empty());
        expect_same(expected, tick_picture(test.tick, test.typed));
    }
}

// Only the mode and the line change from tick to tick: ticks 1 to 7 and 16 to 23 show the
// normal picture, ticks 8 to 15 and 24 the inverted one.
TEST(ScenePicture, EveryTickOfAModeShowsTheSamePicture) {
    const Picture normal = fixture("scene_tick1_empty.pbm");
    const Picture inverted = fixture("scene_tick8_inverted.pbm");
    for (int tick = 1; tick <= 24; ++tick) {
        SCOPED_TRACE(tick);
        const bool inverted_tick = (tick >= 8 && tick <= 15) || tick == 24;
        expect_same(inverted_tick ? inverted : normal, tick_picture(tick, ""));
    }
}

// The line advances 7 pixels a character from x = 10, so the 56th ends at x = 400, one column
// past the edge, and everything after it is cut away.
TEST(ScenePicture, ALongCommandLineShowsItsFirst56Characters) {
    const Picture sixty = tick_picture(1, sixty_characters);
    expect_same(tick_picture(1, sixty_characters.substr(0, 56)), sixty);
    EXPECT_NE(picture_difference(tick_picture(1, sixty_characters.substr(0, 55)), sixty), "");
}

// The mode flips on ticks 8, 16, 24, ...; the tick that flips it already shows the new heading.
TEST(DemoMode, TogglesOnEveryEighthTick) {
    for (int tick = 1; tick <= 40; ++tick) {
        const bool expected = (tick >= 8 && tick <= 15) || (tick >= 24 && tick <= 31) || tick == 40;
        EXPECT_EQ(inverted_mode_on_tick(tick), expected) << "tick " << tick;
        EXPECT_EQ(std::string(heading_text(inverted_mode_on_tick(tick))),
                  expected ? "INVERTED MODE" : "Drawing Demo")
            << "tick " << tick;
    }
}

}  // namespace
