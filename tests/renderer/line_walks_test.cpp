// draw_line takes shortcuts for rows and columns and walks on a copy of the renderer; these
// tests hold every path to the one-error-term walk written out plainly, over a buffer whose rows
// share bytes, with end points inside and outside it, clipping on and off, lighting and
// darkening.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/renderer/canvas.h"

namespace {

struct Clip {
    bool enabled;
    int x, y, w, h;
};

// The pixel rule and the walk exactly as they are stated, with no shortcut: bounds first, then
// the clipping rectangle, then one bit.
void reference_pixel(std::vector<std::uint8_t>& bytes, int width, int height, const Clip& clip,
                     int x, int y, bool on) {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        return;
    }
    if (clip.enabled &&
        !(clip.x <= x && x < clip.x + clip.w && clip.y <= y && y < clip.y + clip.h)) {
        return;
    }
    const int bit = y * width + x;
    const auto mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
    if (on) {
        bytes[bit / 8] |= mask;
    } else {
        bytes[bit / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

void reference_line(std::vector<std::uint8_t>& bytes, int width, int height, const Clip& clip,
                    int x0, int y0, int x1, int y1, bool on) {
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int sx = x0 < x1 ? 1 : -1;
    const int dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    for (;;) {
        reference_pixel(bytes, width, height, clip, x, y, on);
        if (x == x1 && y == y1) {
            return;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

struct Segment {
    int x0, y0, x1, y1;
};

// Random segments reaching past every edge of a width x height buffer; one in three is a row and
// one in three a column, so the shortcuts get as many cases as the general walk.
std::vector<Segment> random_segments(int width, int height, int count) {
    std::mt19937 generator(20261229);
    std::uniform_int_distribution<int> column(-12, width + 12);
    std::uniform_int_distribution<int> row(-12, height + 12);
    std::vector<Segment> segments;
    for (int i = 0; i < count; ++i) {
        Segment s{column(generator), row(generator), column(generator), row(generator)};
        if (i % 3 == 1) {
            s.y1 = s.y0;
        } else if (i % 3 == 2) {
            s.x1 = s.x0;
        }
        segments.push_back(s);
    }
    return segments;
}

TEST(LineWalks, EveryPathLightsAndDarkensWhatThePlainWalkDoes) {
    constexpr int width = 37;
    constexpr int height = 23;
    const Clip clips[] = {
        {false, 0, 0, width, height},
        {true, 5, 3, 20, 11},
        {true, -4, 10, 9, 40},
        {true, 8, 8, 0, 5},
    };
    const std::vector<Segment> segments = random_segments(width, height, 600);
    for (const Clip& clip : clips) {
        for (const bool on : {true, false}) {
            // A patterned start, so that darkening has lit bits to clear.
            Canvas canvas(width, height, on ? 0x00 : 0xFF);
            std::vector<std::uint8_t> expected(canvas.bytes(), canvas.bytes() + canvas.size());
            if (clip.enabled) {
                canvas.renderer.set_clip_rect(clip.x, clip.y, clip.w, clip.h);
            }
            for (std::size_t i = 0; i < segments.size(); ++i) {
                const Segment& s = segments[i];
                // Alternate the value every few segments so that later lines cross earlier ones
                // of the other value and the order of the calls matters.
                const bool value = (i / 7) % 2 == 0 ? on : !on;
                canvas.renderer.draw_line(s.x0, s.y0, s.x1, s.y1, value);
                reference_line(expected, width, height, clip, s.x0, s.y0, s.x1, s.y1, value);
                const std::vector<std::uint8_t> actual(canvas.bytes(),
                                                       canvas.bytes() + canvas.size());
                ASSERT_EQ(actual, expected)
                    << "after segment " << i << " (" << s.x0 << ", " << s.y0 << ") to (" << s.x1
                    << ", " << s.y1 << "), on " << value << ", clipping " << clip.enabled;
            }
            EXPECT_TRUE(canvas.guards_intact());
        }
    }
}

TEST(LineWalks, RowsAndColumnsRunInEitherDirectionAndSinglePointsDrawOnce) {
    // Rows and columns from either end light the same pixels, end points included, and a
    // segment of one point lights that point alone, on every path.
    const struct {
        Segment segment;
        PixelSet lit;
    } cases[] = {
        {{2, 3, 6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {{6, 3, 2, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {{4, 1, 4, 4}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {{4, 4, 4, 1}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {{5, 5, 5, 5}, {{5, 5}}},
        {{-3, 0, 1, 0}, {{0, 0}, {1, 0}}},
        {{9, 2, 9, 6}, {{9, 2}, {9, 3}, {9, 4}, {9, 5}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(10, 6);
        canvas.renderer.draw_line(c.segment.x0, c.segment.y0, c.segment.x1, c.segment.y1, true);
        EXPECT_EQ(canvas.lit_pixels(), c.lit)
            << "(" << c.segment.x0 << ", " << c.segment.y0 << ") to (" << c.segment.x1 << ", "
            << c.segment.y1 << ")";
    }
}

}  // namespace
