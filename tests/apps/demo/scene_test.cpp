// The picture of a tick, pixel for pixel against checked-in PBM pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "apps/demo/display_geometry.h"
#include "apps/demo/scene.h"
#include "emulator/console.h"
#include "renderer/low_level_renderer.h"

namespace {

// 60 characters; only the first 56 fit on the display.
const std::string sixty_characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<bool> lit;  // row by row

    bool at(int x, int y) const { return lit[std::size_t(y) * std::size_t(width) + x]; }
};

Picture picture_of_bits(const std::vector<std::uint8_t>& bits) {
    Picture picture{display_width, display_height, {}};
    for (std::size_t i = 0; i < display_pixel_count; ++i) {
        picture.lit.push_back((bits[i / 8] >> (7 - i % 8)) & 1u);
    }
    return picture;
}

// A netpbm P4 file, where 1 is black: a lit pixel is a 0 bit.
bool read_pbm(const std::string& path, Picture& picture, std::string& reason) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = "cannot open " + path;
        return false;
    }
    std::string magic;
    file >> magic >> picture.width >> picture.height;
    if (!file || magic != "P4" || picture.width <= 0 || picture.height <= 0) {
        reason = path + " is not a P4 picture";
        return false;
    }
    file.get();  // the single white-space byte before the raster
    const std::size_t row_bytes = (std::size_t(picture.width) + 7) / 8;
    std::vector<char> raster(row_bytes * std::size_t(picture.height));
    if (!file.read(raster.data(), std::streamsize(raster.size()))) {
        reason = path + " is cut short";
        return false;
    }
    picture.lit.clear();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto byte = static_cast<unsigned char>(raster[y * row_bytes + x / 8]);
            picture.lit.push_back(((byte >> (7 - x % 8)) & 1u) == 0);
        }
    }
    return true;
}

// Empty when the pictures agree; else the count of differing pixels, their bounding box and a
// map of (the start of) that box: '#' lit in both, '.' dark in both, '+' lit only in the
// actual picture, '-' lit only in the expected one.
std::string difference(const Picture& expected, const Picture& actual) {
    if (expected.width != actual.width || expected.height != actual.height) {
        std::ostringstream out;
        out << "size " << actual.width << " x " << actual.height << ", expected " << expected.width
            << " x " << expected.height;
        return out.str();
    }
    int count = 0;
    int left = expected.width, right = -1, top = expected.height, bottom = -1;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (expected.at(x, y) != actual.at(x, y)) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (count == 0) {
        return "";
    }
    std::ostringstream out;
    out << count << " pixels differ, within x " << left << ".." << right << ", y " << top << ".."
        << bottom << "\n";
    const int map_right = std::min(right, left + 79);
    const int map_bottom = std::min(bottom, top + 39);
    out << "map of x " << left << ".." << map_right << ", y " << top << ".." << map_bottom
        << " ('+' only actual, '-' only expected):\n";
    for (int y = top; y <= map_bottom; ++y) {
        for (int x = left; x <= map_right; ++x) {
            const bool want = expected.at(x, y);
            const bool got = actual.at(x, y);
            out << (want == got ? (got ? '#' : '.') : (got ? '+' : '-'));
        }
        out << "\n";
    }
    return out.str();
}

// The picture of the given tick with the given line typed, drawn the way the host draws it:
// over a buffer that still holds an earlier tick in the other mode, and garbage before that.
Picture tick_picture(int tick, const std::string& typed) {
    const bool inverted = inverted_mode_on_tick(tick);
    CommandLine line(nullptr);
    for (const char c : typed) {
        line.apply(static_cast<unsigned char>(c));
    }
    std::vector<std::uint8_t> bits(display_bit_buffer_size, 0xA5);
    LowLevelRenderer renderer(bits.data(), display_width, display_height);
    draw_tick_picture(renderer, !inverted, "left over from the tick before");
    draw_tick_picture(renderer, inverted, line.text());
    return picture_of_bits(bits);
}

void expect_same(const Picture& expected, const Picture& actual) {
    const std::string report = difference(expected, actual);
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
    EXPECT_NE(difference(tick_picture(1, sixty_characters.substr(0, 55)), sixty), "");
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
