// The example's weather screen: what each command does to its state, and where each change
// shows on the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/examples/weather_picture.h"
#include "weather_screen.h"

// The sky's icons (examples/weather_station/icons).
extern const Bitmap sun_icon;
extern const Bitmap cloud_icon;
extern const Bitmap rain_icon;

namespace {

using Sky = WeatherScreen::Sky;

// One command and the full state expected after it. A rejected command leaves temperature, city
// and sky at their starting values but still replaces the status, so the status is listed for
// failures too.
struct CommandCase {
    const char* line;
    bool understood;
    int temperature;
    const char* city;
    Sky sky;
    const char* status;
};

// Each from a fresh screen: 21 degrees, Oslo, sunny.
const std::vector<CommandCase> command_cases = {
    {"temp 7", true, 7, "Oslo", Sky::sunny, "Temperature: 7 C"},
    {"temp -40", true, -40, "Oslo", Sky::sunny, "Temperature: -40 C"},
    {"temp 60", true, 60, "Oslo", Sky::sunny, "Temperature: 60 C"},
    {"temp +5", true, 5, "Oslo", Sky::sunny, "Temperature: 5 C"},
    {"temp -0", true, 0, "Oslo", Sky::sunny, "Temperature: 0 C"},
    {"   temp   12   ", true, 12, "Oslo", Sky::sunny, "Temperature: 12 C"},
    {"temp 61", false, 21, "Oslo", Sky::sunny, "temp wants a whole number from -40 to 60"},
    {"temp -41", false, 21, "Oslo", Sky::sunny, "temp wants a whole number from -40 to 60"},
    {"temp 0021", false, 21, "Oslo", Sky::sunny, "temp wants a whole number from -40 to 60"},
    {"temp 2 3", false, 21, "Oslo", Sky::sunny, "temp wants a whole number from -40 to 60"},
    {"temp 5C", false, 21, "Oslo", Sky::sunny, "temp wants a whole number from -40 to 60"},
    {"temp -", false, 21, "Oslo", Sky::sunny, "temp wants a whole number from -40 to 60"},
    {"temp", false, 21, "Oslo", Sky::sunny, "temp wants a whole number from -40 to 60"},
    {"city Bergen", true, 21, "Bergen", Sky::sunny, "City: Bergen"},
    {"city  New York ", true, 21, "New York", Sky::sunny, "City: New York"},
    {"city Llanfairpwllgwy", true, 21, "Llanfairpwllgwy", Sky::sunny, "City: Llanfairpwllgwy"},
    {"city Llanfairpwllgwyn", true, 21, "Llanfairpwllgwyn", Sky::sunny, "City: Llanfairpwllgwyn"},
    {"city Llanfairpwllgwyng", false, 21, "Oslo", Sky::sunny,
     "city wants a name of 1 to 16 characters"},
    {"city   ", false, 21, "Oslo", Sky::sunny, "city wants a name of 1 to 16 characters"},
    {"sky cloudy", true, 21, "Oslo", Sky::cloudy, "Sky: cloudy"},
    {"sky rainy", true, 21, "Oslo", Sky::rainy, "Sky: rainy"},
    {"sky sunny", true, 21, "Oslo", Sky::sunny, "Sky: sunny"},
    {"sky Rainy", false, 21, "Oslo", Sky::sunny, "sky wants sunny, cloudy or rainy"},
    {"sky rainy later", false, 21, "Oslo", Sky::sunny, "sky wants sunny, cloudy or rainy"},
    {"temperature 5", false, 21, "Oslo", Sky::sunny, "Unknown command: temperature"},
    {"tem 5", false, 21, "Oslo", Sky::sunny, "Unknown command: tem"},
    {"hello", false, 21, "Oslo", Sky::sunny, "Unknown command: hello"},
    {"", false, 21, "Oslo", Sky::sunny, "Commands: temp N, city NAME, sky sunny|cloudy|rainy"},
};

TEST(WeatherScreen, Commands) {
    for (const CommandCase& test : command_cases) {
        SCOPED_TRACE(test.line);
        // A new screen for each row keeps the rows independent of their order.
        WeatherScreen screen;
        EXPECT_EQ(screen.command(test.line), test.understood);
        EXPECT_EQ(screen.temperature(), test.temperature);
        EXPECT_STREQ(screen.city(), test.city);
        EXPECT_EQ(screen.sky(), test.sky);
        EXPECT_STREQ(screen.status(), test.status);
    }
}

// The table above starts each command from a fresh screen, so it can't tell "left unchanged" from
// "reset to the defaults". Here the state is first moved away from 21, Oslo and sunny, then one
// bad command of each kind follows.
TEST(WeatherScreen, ARejectedCommandKeepsWhatTheEarlierOnesSet) {
    WeatherScreen screen;
    screen.command("temp -3");
    screen.command("city Tromso");
    screen.command("sky rainy");
    screen.command("temp 100");
    screen.command("city");
    screen.command("sky snowy");
    EXPECT_EQ(screen.temperature(), -3);
    EXPECT_STREQ(screen.city(), "Tromso");
    EXPECT_EQ(screen.sky(), Sky::rainy);
    // Each command overwrites the status, so the last rejection is the one that remains.
    EXPECT_STREQ(screen.status(), "sky wants sunny, cloudy or rainy");
}

TEST(WeatherScreen, ALongUnknownWordIsCutToTheStatusLine) {
    WeatherScreen screen;
    // With the 17 characters of the prefix the full message would be 217 characters long.
    const std::string word(200, 'x');
    screen.command(word.c_str());
    const std::string expected = "Unknown command: " + word;
    // One place of the capacity goes to the terminating null, hence the - 1. Comparing with a
    // std::string compares the text, not the pointers.
    EXPECT_EQ(screen.status(), expected.substr(0, WeatherScreen::status_capacity - 1));
    // A null line is refused like any other bad command.
    EXPECT_FALSE(screen.command(nullptr));
}

// Rows 0 to 277 hold the header, the reading, the icon and the typed line; the status line,
// which answers every command, is below them.
constexpr int last_row_above_status = 277;

// A command and the rectangle its change has to stay in; the corners are inclusive, as Box::within
// takes them.
struct AreaCase {
    const char* line;
    const char* area;
    int x0, y0, x1, y1;
};

// Compares a screen that took one command with an untouched one, both with an empty typed line, so
// whatever differs comes from that command. The cases include long and short contents, because a
// short text also has to clear what the default one had lit.
TEST(WeatherPicture, EachCommandChangesOnlyItsOwnArea) {
    const std::vector<AreaCase> cases = {
        {"temp -40", "reading", 1, 50, 255, 250},
        {"temp 7", "reading", 1, 50, 255, 250},
        {"temp 60", "reading", 1, 50, 255, 250},
        {"city WWWWWWWWWWWWWWWW", "header", 1, 1, 392, 47},
        {"city i", "header", 1, 1, 392, 47},
        {"sky cloudy", "icon", 256, 50, 398, 200},
        {"sky rainy", "icon", 256, 50, 398, 200},
    };
    WeatherScreen before;
    WeatherPicture original;
    LowLevelRenderer original_renderer = original.renderer();
    before.draw(original_renderer, "");
    for (const AreaCase& test : cases) {
        SCOPED_TRACE(test.line);
        WeatherScreen screen;
        ASSERT_TRUE(screen.command(test.line));
        WeatherPicture changed;
        LowLevelRenderer renderer = changed.renderer();
        screen.draw(renderer, "");
        // Stops at row 277: the status text changes with each of these commands and would stretch
        // the box down to the status line.
        const Box box = changed.difference(original, 0, last_row_above_status);
        // within() accepts an empty box, so without this check a command that drew nothing new
        // would pass.
        EXPECT_FALSE(box.empty()) << "nothing changed";
        EXPECT_TRUE(box.within(test.x0, test.y0, test.x1, test.y1))
            << "changed (" << box.left << ", " << box.top << ") to (" << box.right << ", "
            << box.bottom << "), outside the " << test.area;
        // Rows 278 to 299, where the answer to the command has to appear.
        EXPECT_FALSE(changed.difference(original, last_row_above_status + 1).empty())
            << "the status line did not answer";
    }
}

TEST(WeatherPicture, TheThreeSkiesLookDifferent) {
    WeatherPicture pictures[3];
    const char* commands[3] = {"sky sunny", "sky cloudy", "sky rainy"};
    for (int i = 0; i < 3; ++i) {
        WeatherScreen screen;
        screen.command(commands[i]);
        // Without this, the texts "Sky: sunny", "Sky: cloudy" and "Sky: rainy" alone would make
        // the pictures differ, even if the icons were the same.
        screen.command("");  // the same status line for all three
        LowLevelRenderer renderer = pictures[i].renderer();
        screen.draw(renderer, "");
    }
    EXPECT_FALSE(pictures[0] == pictures[1]);
    EXPECT_FALSE(pictures[1] == pictures[2]);
    // All three pairs are needed: the first two checks would still pass if sunny and rainy looked
    // alike.
    EXPECT_FALSE(pictures[0] == pictures[2]);
}

// The sky is drawn as its imported picture, whole and unchanged, in the 64 x 64 square from
// (280, 86); the square's border around it stays dark.
TEST(WeatherPicture, EachSkyShowsItsImportedIcon) {
    const struct {
        const char* line;
        const Bitmap& icon;
    } cases[] = {{"sky sunny", sun_icon}, {"sky cloudy", cloud_icon}, {"sky rainy", rain_icon}};
    constexpr int left = 280;
    constexpr int top = 86;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        // The loops below read 64 rows of 8 bytes, so an icon of another size has to end the test
        // before its bits are indexed.
        ASSERT_EQ(test.icon.width, 64);
        ASSERT_EQ(test.icon.height, 64);
        WeatherScreen screen;
        ASSERT_TRUE(screen.command(test.line));
        WeatherPicture picture;
        LowLevelRenderer renderer = picture.renderer();
        screen.draw(renderer, "");
        int lit_in_icon = 0;
        int mismatches = 0;
        for (int row = 0; row < 64; ++row) {
            for (int column = 0; column < 64; ++column) {
                // The icon uses the picture's bit order with 8 bytes to a row: row 2, column 10 is
                // byte 2 * 8 + 1 = 17, mask 0x20.
                const bool set =
                    (test.icon.bits[row * 8 + column / 8] & (0x80 >> (column % 8))) != 0;
                lit_in_icon += set ? 1 : 0;
                // Both lit and dark pixels count: icon pixel (0, 0) belongs at (280, 86) and (63,
                // 63) at (343, 149).
                mismatches += picture.lit(left + column, top + row) != set ? 1 : 0;
            }
        }
        // Counted from the icon's own bits, since a blank icon would match a blank square without
        // a mismatch.
        EXPECT_GT(lit_in_icon, 200) << "the icon is nearly empty";
        EXPECT_EQ(mismatches, 0);
        // Running from -1 to 64 takes in the corners too: the ring is rows 85 and 150 and columns
        // 279 and 344.
        for (int i = -1; i <= 64; ++i) {
            EXPECT_FALSE(picture.lit(left + i, top - 1) || picture.lit(left + i, top + 64) ||
                         picture.lit(left - 1, top + i) || picture.lit(left + 64, top + i))
                << "lit beside the icon at step " << i;
        }
    }
}

TEST(WeatherPicture, TheTypedLineShowsInItsRowAndALongOneShowsItsEnd) {
    WeatherScreen screen;
    WeatherPicture empty;
    LowLevelRenderer empty_renderer = empty.renderer();
    screen.draw(empty_renderer, "");

    WeatherPicture typed;
    LowLevelRenderer typed_renderer = typed.renderer();
    screen.draw(typed_renderer, "city Bergen");
    // Covers all rows, the status line included, so text being typed may not change the status.
    const Box box = typed.difference(empty);
    EXPECT_FALSE(box.empty());
    EXPECT_TRUE(box.within(1, 253, 398, last_row_above_status));

    const std::string end(60, 'e');
    // 40 times s, then 60 times e. Equal pictures for the whole line and for its last 60
    // characters mean that no s is shown and that the cut leaves no mark.
    const std::string long_line = std::string(40, 's') + end;
    WeatherPicture long_picture;
    LowLevelRenderer long_renderer = long_picture.renderer();
    screen.draw(long_renderer, long_line.c_str());
    WeatherPicture end_picture;
    LowLevelRenderer end_renderer = end_picture.renderer();
    screen.draw(end_renderer, end.c_str());
    EXPECT_TRUE(long_picture == end_picture);
    EXPECT_TRUE(long_picture.difference(empty).within(1, 253, 398, last_row_above_status));

    WeatherPicture none;
    LowLevelRenderer none_renderer = none.renderer();
    // A null typed line draws the same as an empty one.
    screen.draw(none_renderer, nullptr);
    EXPECT_TRUE(none == empty);
}

// The screen is drawn whole, whatever the buffer held (a clip rectangle left set included),
// and its widest contents stay inside the buffer.
TEST(WeatherPicture, DrawnWholeOverAnyBufferAndInsideIt) {
    // The longest accepted reading, a full 16 characters of a wide letter for the city, and far
    // more typing than fits: contents that would reach the guards if drawing were not bounded.
    WeatherScreen screen;
    screen.command("temp -40");
    screen.command("city WWWWWWWWWWWWWWWW");
    screen.command("sky rainy");
    const std::string typing(255, 'W');

    WeatherPicture clean;
    LowLevelRenderer clean_renderer = clean.renderer();
    screen.draw(clean_renderer, typing.c_str());

    // Starts with all pixels lit and a small clip rectangle set. Any pixel that draw() left alone
    // would stay lit, and a clip it failed to lift would confine the drawing to that corner;
    // either would break the equality with the clean picture.
    WeatherPicture dirty(0xFF);
    LowLevelRenderer dirty_renderer = dirty.renderer();
    dirty_renderer.set_clip_rect(10, 10, 20, 20);
    screen.draw(dirty_renderer, typing.c_str());
    EXPECT_TRUE(dirty == clean);
    EXPECT_TRUE(clean.guards_intact());
    EXPECT_TRUE(dirty.guards_intact());
    // The rounded frame marks the panel's edge.
    EXPECT_TRUE(clean.lit(200, 0) && clean.lit(0, 150) && clean.lit(399, 150) &&
                clean.lit(200, 299));
}

}  // namespace
