// The run-writing operations against the per-pixel reference: for random arguments, buffers,
// clip rectangles, backgrounds and `on`, every byte of the buffer must come out the same; every
// arc of radius 0 to 300 over a grid of angle pairs and every filled circle of radius 0 to 300
// at a few centres and clip rectangles are compared in full. Radii far past what the per-pixel
// disc can test in time are checked against its inequality, pixel by pixel of the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "renderer/detail/wide_integer.h"
#include "tests/renderer/canvas.h"
#include "tests/renderer/per_pixel_reference.h"

namespace {

// Under the sanitizers every pixel costs several times as much; the exhaustive ranges shrink.
#if defined(__SANITIZE_ADDRESS__)
constexpr int largest_exhaustive_radius = 100;
constexpr int random_operation_count = 3000;
#else
constexpr int largest_exhaustive_radius = 300;
constexpr int random_operation_count = 20000;
#endif

struct Size {
    int width;
    int height;
};

// Widths that are not multiples of 8 (rows then start inside a byte), single rows and columns,
// and sizes with no pixel at all.
const Size sizes[] = {{1, 1},   {3, 3}, {7, 5},   {13, 7}, {33, 9}, {17, 1}, {1, 17},
                      {64, 64}, {8, 3}, {63, 65}, {0, 5},  {5, 0},  {-3, 4}, {100, 37}};

// Two canvases of one size and one background, one drawn by the library and one by the
// reference, compared byte for byte with their guards.
class Twins {
  public:
    Twins(Size size, std::mt19937& random)
        : library(size.width, size.height), reference(size.width, size.height) {
        for (std::size_t i = 0; i < library.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(random());
            library.bytes()[i] = byte;
            reference.bytes()[i] = byte;
        }
    }

    void clip(int x, int y, int w, int h) {
        library.renderer.set_clip_rect(x, y, w, h);
        reference.renderer.set_clip_rect(x, y, w, h);
    }

    void reset_clip() {
        library.renderer.reset_clip_rect();
        reference.renderer.reset_clip_rect();
    }

    bool same() const {
        return std::memcmp(library.bytes(), reference.bytes(), library.size()) == 0 &&
               library.guards_intact() && reference.guards_intact();
    }

    Canvas library;
    Canvas reference;
};

std::int64_t magnitude(std::int64_t value) {
    return value < 0 ? -value : value;
}

// Coordinates near the buffer, just past its edges, far outside it and at the ends of the int
// range; callers reject arguments whose per-pixel cost is too high.
class Arguments {
  public:
    Arguments(std::mt19937& random, Size size) : random_(random), size_(size) {}

    int between(int low, int high) {
        if (high < low) {
            std::swap(low, high);
        }
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    int coordinate() {
        const int extent = size_.width > size_.height ? size_.width : size_.height;
        switch (between(0, 9)) {
            case 0:
                return between(-3000, 3000);
            case 1:
                return between(-200000, 200000);
            case 2:
                return between(0, 1) != 0 ? INT_MAX - between(0, 3) : INT_MIN + between(0, 3);
            default:
                return between(-20, extent + 20);
        }
    }

    int radius() {
        switch (between(0, 9)) {
            case 0:
                return between(-5, 0);
            case 1:
                return between(100, 2000);
            case 2:
                return between(0, 1) != 0 ? INT_MAX - between(0, 3) : INT_MIN + between(0, 3);
            default:
                return between(0, 60);
        }
    }

    int angle() {
        const int special[] = {0, 45, 90, 135, 180, 225, 270, 315, 360, -45, -360, 405, 720};
        switch (between(0, 3)) {
            case 0:
                return special[between(0, 12)];
            case 1:
                return between(-800, 800);
            default:
                return between(0, 359);
        }
    }

    bool on() { return between(0, 1) != 0; }

  private:
    std::mt19937& random_;
    Size size_;
};

// The pixels the reference offers to set_pixel for each operation, roughly, so that no call
// takes more than a moment.
constexpr double pixel_budget = 200000;

double span(std::int64_t a, std::int64_t b) {
    return static_cast<double>(magnitude(a - b)) + 1;
}

struct Operation {
    std::string description;
    double cost;
    std::function<void(LowLevelRenderer&)> library;
    std::function<void(LowLevelRenderer&)> reference;
};

template <typename... Values>
std::string describe(const char* name, Values... values) {
    std::ostringstream text;
    text << name << "(";
    const char* separator = "";
    ((text << separator << values, separator = ", "), ...);
    text << ")";
    return text.str();
}

Operation random_operation(Arguments& a) {
    namespace ref = per_pixel_reference;
    const bool on = a.on();
    switch (a.between(0, 10)) {
        case 0: {
            // Rows, columns and, now and then, a slanted line.
            const int x0 = a.coordinate(), y0 = a.coordinate();
            const int kind = a.between(0, 2);
            const int x1 = kind == 1 ? x0 : a.coordinate();
            const int y1 = kind == 0 ? y0 : a.coordinate();
            return {describe("draw_line", x0, y0, x1, y1, on), std::max(span(x0, x1), span(y0, y1)),
                    [=](LowLevelRenderer& r) { r.draw_line(x0, y0, x1, y1, on); },
                    [=](LowLevelRenderer& r) { ref::draw_line(r, x0, y0, x1, y1, on); }};
        }
        case 1: {
            const int x = a.coordinate(), y = a.coordinate(), w = a.coordinate(),
                      h = a.coordinate();
            return {describe("draw_rectangle", x, y, w, h, on), 2 * (span(w, 0) + span(h, 0)),
                    [=](LowLevelRenderer& r) { r.draw_rectangle(x, y, w, h, on); },
                    [=](LowLevelRenderer& r) { ref::draw_rectangle(r, x, y, w, h, on); }};
        }
        case 2: {
            const int x = a.coordinate(), y = a.coordinate(), w = a.coordinate(),
                      h = a.coordinate();
            return {describe("draw_filled_rectangle", x, y, w, h, on),
                    h > 0 ? span(h, 0) * span(w, 0) : 1,
                    [=](LowLevelRenderer& r) { r.draw_filled_rectangle(x, y, w, h, on); },
                    [=](LowLevelRenderer& r) { ref::draw_filled_rectangle(r, x, y, w, h, on); }};
        }
        case 3: {
            const int x = a.coordinate(), y = a.coordinate(), w = a.coordinate(),
                      h = a.coordinate(), radius = a.radius();
            return {describe("draw_rounded_rectangle", x, y, w, h, radius, on),
                    2 * (span(w, 0) + span(h, 0)) + 8 * span(radius, 0),
                    [=](LowLevelRenderer& r) { r.draw_rounded_rectangle(x, y, w, h, radius, on); },
                    [=](LowLevelRenderer& r) {
                        ref::draw_rounded_rectangle(r, x, y, w, h, radius, on);
                    }};
        }
        case 4:
        case 5: {
            // Triangles stay within a few thousand pixels: far vertices make rows of millions.
            int v[6];
            for (int& value : v) {
                value = a.coordinate() % 3000;
            }
            const double rows = span(std::min({v[1], v[3], v[5]}), std::max({v[1], v[3], v[5]}));
            const double columns = span(std::min({v[0], v[2], v[4]}), std::max({v[0], v[2], v[4]}));
            return {describe("draw_filled_triangle", v[0], v[1], v[2], v[3], v[4], v[5], on),
                    rows * (columns + 2),
                    [=](LowLevelRenderer& r) {
                        r.draw_filled_triangle(v[0], v[1], v[2], v[3], v[4], v[5], on);
                    },
                    [=](LowLevelRenderer& r) {
                        ref::draw_filled_triangle(r, v[0], v[1], v[2], v[3], v[4], v[5], on);
                    }};
        }
        case 6: {
            // The flat stages called directly, with vertices as they come.
            int v[6];
            for (int& value : v) {
                value = a.coordinate() % 500;
            }
            const bool bottom = a.between(0, 1) != 0;
            return {describe(bottom ? "fill_bottom_flat_triangle" : "fill_top_flat_triangle", v[0],
                             v[1], v[2], v[3], v[4], v[5], on),
                    1000 * 1000,
                    [=](LowLevelRenderer& r) {
                        if (bottom) {
                            r.fill_bottom_flat_triangle(v[0], v[1], v[2], v[3], v[4], v[5], on);
                        } else {
                            r.fill_top_flat_triangle(v[0], v[1], v[2], v[3], v[4], v[5], on);
                        }
                    },
                    [=](LowLevelRenderer& r) {
                        if (bottom) {
                            ref::fill_bottom_flat_triangle(r, v[0], v[1], v[2], v[3], v[4], v[5],
                                                           on);
                        } else {
                            ref::fill_top_flat_triangle(r, v[0], v[1], v[2], v[3], v[4], v[5], on);
                        }
                    }};
        }
        case 7: {
            const int cx = a.coordinate(), cy = a.coordinate(), radius = a.radius();
            return {describe("draw_filled_circle", cx, cy, radius, on),
                    radius < 0
                        ? 1
                        : span(2 * std::int64_t{radius}, -1) * span(2 * std::int64_t{radius}, -1),
                    [=](LowLevelRenderer& r) { r.draw_filled_circle(cx, cy, radius, on); },
                    [=](LowLevelRenderer& r) { ref::draw_filled_circle(r, cx, cy, radius, on); }};
        }
        case 8: {
            const int cx = a.coordinate(), cy = a.coordinate(), rx = a.radius(),
                      ry = a.between(0, 4) == 0 ? a.between(-60, 0) : a.radius();
            return {describe("draw_filled_ellipse", cx, cy, rx, ry, on),
                    (ry > 0 ? span(ry, 0) : 1) * span(2 * std::int64_t{rx}, -1),
                    [=](LowLevelRenderer& r) { r.draw_filled_ellipse(cx, cy, rx, ry, on); },
                    [=](LowLevelRenderer& r) { ref::draw_filled_ellipse(r, cx, cy, rx, ry, on); }};
        }
        default: {
            const int cx = a.coordinate(), cy = a.coordinate(), radius = a.radius(),
                      start = a.angle(), end = a.angle();
            return {describe("draw_arc", cx, cy, radius, start, end, on),
                    radius < 0 ? 1 : 16.0 * radius,
                    [=](LowLevelRenderer& r) { r.draw_arc(cx, cy, radius, start, end, on); },
                    [=](LowLevelRenderer& r) { ref::draw_arc(r, cx, cy, radius, start, end, on); }};
        }
    }
}

// A clip rectangle for the buffer: none, inside it, across its edges, beyond it, empty, or
// reaching past the ends of the int range.
std::string random_clip(Twins& twins, Arguments& a, Size size) {
    int x = 0, y = 0, w = 0, h = 0;
    switch (a.between(0, 7)) {
        case 0:
        case 1:
            twins.reset_clip();
            return "no clip";
        case 2:
            x = a.between(0, size.width), y = a.between(0, size.height);
            w = a.between(1, size.width + 1), h = a.between(1, size.height + 1);
            break;
        case 3:
            x = a.between(-10, size.width + 10), y = a.between(-10, size.height + 10);
            w = a.between(-3, size.width + 20), h = a.between(-3, size.height + 20);
            break;
        case 4:
            x = INT_MIN, y = INT_MIN + a.between(0, 1), w = INT_MAX, h = INT_MAX;
            break;
        case 5:
            x = a.between(-5, 5), y = a.between(-5, 5), w = INT_MAX, h = INT_MAX;
            break;
        case 6:
            x = a.between(0, size.width), y = a.between(0, size.height), w = 1, h = 1;
            break;
        default:
            x = size.width + a.between(0, 5), y = -a.between(1, 5), w = 0, h = a.between(0, 9);
            break;
    }
    twins.clip(x, y, w, h);
    return describe("set_clip_rect", x, y, w, h);
}

TEST(PerPixelReference, RandomOperationsLeaveTheSameBuffer) {
    std::mt19937 random(20261230);
    int compared = 0;
    while (compared < random_operation_count) {
        const Size size = sizes[random() % (sizeof sizes / sizeof sizes[0])];
        Twins twins(size, random);
        Arguments arguments(random, size);
        const std::string clip = random_clip(twins, arguments, size);
        // A few operations on the one buffer, so that each starts from the last one's pixels.
        for (int i = 0; i < 4; ++i) {
            const Operation operation = random_operation(arguments);
            if (operation.cost > pixel_budget) {
                continue;
            }
            operation.library(twins.library.renderer);
            operation.reference(twins.reference.renderer);
            ++compared;
            ASSERT_TRUE(twins.same()) << size.width << " x " << size.height << ", " << clip << ", "
                                      << operation.description;
        }
    }
}

// Every arc of radius 0 to 300 (100 under the sanitizers) whose two angles come from a grid of
// axis and diagonal directions, directions beside them and between them, negative ones and ones
// past 360, on one buffer that holds the largest circle.
TEST(PerPixelReference, EveryArcOfTheGridIsTheReferenceArc) {
    const int angles[] = {-45, 0, 10, 45, 90, 135, 180, 269, 315, 359, 360, 400};
    const int side = 2 * largest_exhaustive_radius + 3;
    const int centre = side / 2;
    Canvas library(side, side);
    Canvas reference(side, side);
    const std::size_t row_bytes = static_cast<std::size_t>(side) / 8 + 2;
    for (int r = 0; r <= largest_exhaustive_radius; ++r) {
        // The rows the circle covers, from the byte before the first to the byte after the last.
        const std::size_t first = (static_cast<std::size_t>(centre - r) * side) / 8;
        const std::size_t length =
            std::min(library.size() - first, (2 * static_cast<std::size_t>(r) + 1) * row_bytes + 2);
        for (const int start : angles) {
            for (const int end : angles) {
                library.renderer.draw_arc(centre, centre, r, start, end, true);
                per_pixel_reference::draw_arc(reference.renderer, centre, centre, r, start, end,
                                              true);
                ASSERT_EQ(std::memcmp(library.bytes() + first, reference.bytes() + first, length),
                          0)
                    << "draw_arc r " << r << ", " << start << " to " << end;
                std::memset(library.bytes() + first, 0, length);
                std::memset(reference.bytes() + first, 0, length);
            }
        }
        // Nothing outside the circle's rows, which are cleared after every arc.
        ASSERT_TRUE(std::all_of(library.bytes(), library.bytes() + library.size(),
                                [](std::uint8_t byte) { return byte == 0; }))
            << "draw_arc r " << r;
        ASSERT_TRUE(library.guards_intact());
    }
}

// Every filled circle of radius 0 to 300 (100 under the sanitizers) at a centre inside an
// odd-sized buffer, one near a corner and one outside it, with and without clip rectangles.
TEST(PerPixelReference, EveryFilledCircleIsTheReferenceDisc) {
    struct Setting {
        int cx, cy;
        bool clip;
        int clip_x, clip_y, clip_w, clip_h;
    };
    const Setting settings[] = {
        {150, 151, false, 0, 0, 0, 0},     {3, 290, false, 0, 0, 0, 0},
        {-40, 100, false, 0, 0, 0, 0},     {150, 151, true, 17, 23, 111, 97},
        {301, -7, true, -5, -5, 260, 400}, {150, 151, true, 149, 0, 3, INT_MAX},
    };
    Canvas library(301, 303);
    Canvas reference(301, 303);
    for (const Setting& s : settings) {
        if (s.clip) {
            library.renderer.set_clip_rect(s.clip_x, s.clip_y, s.clip_w, s.clip_h);
            reference.renderer.set_clip_rect(s.clip_x, s.clip_y, s.clip_w, s.clip_h);
        } else {
            library.renderer.reset_clip_rect();
            reference.renderer.reset_clip_rect();
        }
        for (int r = 0; r <= largest_exhaustive_radius; ++r) {
            // Lit and then darkened again over the lit disc of the radius before, so that both
            // values of `on` meet a background with pixels of both kinds.
            const bool on = r % 2 == 0;
            library.renderer.draw_filled_circle(s.cx, s.cy, r, on);
            per_pixel_reference::draw_filled_circle(reference.renderer, s.cx, s.cy, r, on);
            ASSERT_EQ(std::memcmp(library.bytes(), reference.bytes(), library.size()), 0)
                << "draw_filled_circle(" << s.cx << ", " << s.cy << ", " << r << ")"
                << (s.clip ? " clipped" : "");
        }
    }
}

// The disc's own test, dx^2 + dy^2 <= r^2 for every pixel the buffer and the clip let through,
// exact in 128 bits: the reference itself would test (2r + 1)^2 points.
TEST(PerPixelReference, FilledCirclesOfHugeRadiiPassTheDiscTestPixelByPixel) {
    using renderer_detail::Int128;
    std::mt19937 random(14);
    const int radii[] = {40000, 46341, 1000000, 123456789, INT_MAX - 1, INT_MAX};
    for (const int r : radii) {
        for (int trial = 0; trial < 12; ++trial) {
            const Size size = sizes[trial % 10];
            Twins twins(size, random);
            Arguments arguments(random, size);
            const std::string clip = random_clip(twins, arguments, size);
            // Centres about r away, so that the edge of the disc crosses the buffer, or anywhere.
            const std::int64_t reach = std::int64_t{r} - arguments.between(-40, 40);
            const std::int64_t cx64 =
                trial % 3 == 0 ? arguments.coordinate() : (trial % 2 != 0 ? -reach : reach) + 10;
            const std::int64_t cy64 = trial % 4 == 1 ? arguments.coordinate() : 5;
            const int cx = static_cast<int>(
                std::max<std::int64_t>(INT_MIN, std::min<std::int64_t>(INT_MAX, cx64)));
            const int cy = static_cast<int>(cy64);
            const bool on = arguments.on();
            twins.library.renderer.draw_filled_circle(cx, cy, r, on);
            for (int y = 0; y < size.height; ++y) {
                for (int x = 0; x < size.width; ++x) {
                    const Int128 dx = Int128{x} - cx;
                    const Int128 dy = Int128{y} - cy;
                    if (dx * dx + dy * dy <= Int128{r} * r) {
                        twins.reference.renderer.set_pixel(x, y, on);
                    }
                }
            }
            ASSERT_TRUE(twins.same())
                << size.width << " x " << size.height << ", " << clip << ", draw_filled_circle("
                << cx << ", " << cy << ", " << r << ", " << on << ")";
        }
    }
}

// A pixel of a large circle that lies 3 * 10^-12 radians from 30 degrees (262087 / 151316
// approximates the square root of 3 that closely), where only atan2 can tell the sides apart;
// the walk of radius 302633 passes through it.
TEST(PerPixelReference, AnArcBoundThatAPixelAlmostTouchesIsDecidedAsTheReferenceDoes) {
    const int x = 262087;
    const int y = 151316;
    const int r = 302633;
    {
        for (const int bound_is_end : {0, 1}) {
            Canvas library(16, 16);
            Canvas reference(16, 16);
            const int start = bound_is_end != 0 ? 0 : 30;
            const int end = bound_is_end != 0 ? 30 : 60;
            library.renderer.draw_arc(8 - x, 8 - y, r, start, end, true);
            per_pixel_reference::draw_arc(reference.renderer, 8 - x, 8 - y, r, start, end, true);
            EXPECT_EQ(library.lit_pixels(), reference.lit_pixels())
                << "r " << r << ", " << start << " to " << end;
        }
    }
}

}  // namespace
