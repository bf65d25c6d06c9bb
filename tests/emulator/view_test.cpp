// How the window shows the display: the scale, the pixel grid, the picture's place in a
// window of any size, and each look's colours, as pure functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "emulator/core/look.h"
#include "emulator/core/presentation.h"

namespace {

// The window as rows of characters: '#' lit, '.' dark, '+' grid, ' ' margin.
std::vector<std::string> compose(const std::vector<std::uint8_t>& levels,
                                 emulator::DisplaySize display,
                                 const emulator::Presentation& presentation, int width,
                                 int height) {
    const emulator::Placement placement = emulator::place_picture(display, width, height);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 7);
    emulator::compose_window(levels.data(), display, presentation, placement, width, height,
                             rgba.data());
    const emulator::Look& look = presentation.look;
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            const emulator::Rgb colour{p[0], p[1], p[2]};
            EXPECT_EQ(p[3], 255);
            row += colour == look.grid     ? '+'
                   : colour == look.lit    ? '#'
                   : colour == look.dark   ? '.'
                   : colour == look.margin ? ' '
                                           : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A look whose four colours differ, so that each shows in the map.
emulator::Presentation distinct(bool grid) {
    emulator::Presentation presentation;
    presentation.look = *emulator::find_look("epaper");
    presentation.pixel_grid = grid;
    return presentation;
}

const std::vector<std::uint8_t> checker = {255, 0, 0, 255};  // 2 x 2: lit, dark / dark, lit

TEST(View, AtScaleThreeEachPixelIsABlockAndTheGridTakesItsLastRowAndColumn) {
    const std::vector<std::string> plain = {
        "###...", "###...", "###...", "...###", "...###", "...###",
    };
    EXPECT_EQ(compose(checker, {2, 2}, distinct(false), 6, 6), plain);
    const std::vector<std::string> grid = {
        "##+..+", "##+..+", "++++++", "..+##+", "..+##+", "++++++",
    };
    EXPECT_EQ(compose(checker, {2, 2}, distinct(true), 6, 6), grid);
}

TEST(View, BelowScaleThreeTheGridIsNotDrawn) {
    const std::vector<std::string> plain = {"##..", "##..", "..##", "..##"};
    EXPECT_EQ(compose(checker, {2, 2}, distinct(true), 4, 4), plain);
}

TEST(View, AWindowThatIsNoWholeMultipleGetsTheFittingScaleCentredInTheMargin) {
    // 8 x 7 holds the 2 x 2 display at scale 3 (not 4, which needs 8 rows): one margin
    // column left, one right; the odd row goes below.
    const std::vector<std::string> expected = {
        " ###... ", " ###... ", " ###... ", " ...### ", " ...### ", " ...### ", "        ",
    };
    EXPECT_EQ(compose(checker, {2, 2}, distinct(false), 8, 7), expected);
}

TEST(View, PlacementAndPointerFollowTheWindowSize) {
    struct Case {
        int width, height;
        emulator::Placement expected;
    };
    const Case cases[] = {
        {400, 300, {1, 0, 0}},      {1200, 900, {3, 0, 0}}, {1201, 899, {2, 200, 149}},
        {655, 333, {1, 127, 16}},   {800, 600, {2, 0, 0}},  {300, 200, {1, -50, -50}},
        {1920, 1080, {3, 360, 90}},
    };
    for (const Case& c : cases) {
        const emulator::Placement placement =
            emulator::place_picture({400, 300}, c.width, c.height);
        EXPECT_EQ(placement.scale, c.expected.scale) << c.width << " x " << c.height;
        EXPECT_EQ(placement.left, c.expected.left) << c.width << " x " << c.height;
        EXPECT_EQ(placement.top, c.expected.top) << c.width << " x " << c.height;
    }
    // At scale 3 with the picture at (360, 90): window (360, 90) is display (0, 0), (362, 92)
    // still is, (363, 90) is (1, 0); the margin and the far edge are outside.
    const emulator::Placement placement = emulator::place_picture({400, 300}, 1920, 1080);
    struct Point {
        int window_x, window_y;
        bool inside;
        int x, y;
    };
    const Point points[] = {{360, 90, true, 0, 0},   {362, 92, true, 0, 0},
                            {363, 90, true, 1, 0},   {1559, 989, true, 399, 299},
                            {359, 90, false, -1, 0}, {1560, 500, false, 400, 136}};
    for (const Point& p : points) {
        int x = 0;
        int y = 0;
        EXPECT_EQ(emulator::window_to_display(placement, {400, 300}, p.window_x, p.window_y, x, y),
                  p.inside)
            << p.window_x << ", " << p.window_y;
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(p.x, p.y)) << p.window_x;
    }
}

TEST(Looks, EachHasItsOwnNameAndLitAndDarkThatDifferAndLevelsBetween) {
    std::size_t count = 0;
    const emulator::Look* const* looks = emulator::all_looks(count);
    ASSERT_GE(count, 5u);
    EXPECT_EQ(looks[0], emulator::find_look("classic"));
    std::set<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        const emulator::Look& look = *looks[i];
        SCOPED_TRACE(look.name);
        names.insert(look.name);
        EXPECT_EQ(emulator::find_look(look.name), &look);
        EXPECT_FALSE(look.lit == look.dark);
        EXPECT_TRUE(emulator::level_colour(look, 0) == look.dark);
        EXPECT_TRUE(emulator::level_colour(look, 255) == look.lit);
        // Half way is half way in each channel.
        const emulator::Rgb middle = emulator::level_colour(look, 128);
        EXPECT_NEAR(middle.green, (look.dark.green + look.lit.green) / 2.0, 1.0);
    }
    EXPECT_EQ(names.size(), count);
    for (const char* name : {"classic", "epaper", "oled-blue", "oled-white", "lcd-green"}) {
        EXPECT_NE(emulator::find_look(name), nullptr) << name;
    }
    EXPECT_EQ(emulator::find_look("Classic"), nullptr);
    // Classic stays the white on black of saved pictures.
    EXPECT_TRUE(emulator::classic_look.lit == (emulator::Rgb{255, 255, 255}));
    EXPECT_TRUE(emulator::classic_look.dark == (emulator::Rgb{0, 0, 0}));
    // On the paper lit bits are the ink: darker than the paper.
    const emulator::Look& paper = *emulator::find_look("epaper");
    EXPECT_LT(paper.lit.red + paper.lit.green + paper.lit.blue,
              paper.dark.red + paper.dark.green + paper.dark.blue);
}

}  // namespace
