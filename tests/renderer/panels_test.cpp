// Panels: every layout and rotation against today's layout. A renderer over a panel's buffer and
// today's renderer over a plain buffer of the logical size take the same random calls; after each
// one the panel's buffer must hold exactly today's logical pixels, placed through the layout and
// the rotation, with its padding bits and the bytes around it untouched. Then a few small
// panels as byte pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "renderer/bitmap.h"
#include "renderer/font.h"
#include "renderer/low_level_renderer.h"
#include "renderer/panel.h"
#include "tests/renderer/per_pixel_reference.h"

namespace {

constexpr PanelLayout layouts[] = {PanelLayout::rows, PanelLayout::padded_rows, PanelLayout::pages};
constexpr int rotations[] = {0, 90, 180, 270};

const char* layout_name(PanelLayout layout) {
    switch (layout) {
        case PanelLayout::padded_rows:
            return "padded_rows";
        case PanelLayout::pages:
            return "pages";
        default:
            return "rows";
    }
}

TEST(PanelBufferSize, IsWhatEachLayoutNeeds) {
    struct Case {
        Panel panel;
        std::size_t bytes;
    };
    const Case cases[] = {
        {{250, 122, PanelLayout::rows, 0}, 3813},
        {{122, 250, PanelLayout::padded_rows, 90}, 4000},
        {{128, 64, PanelLayout::pages, 0}, 1024},
        {{10, 9, PanelLayout::pages, 0}, 20},
        {{10, 9, PanelLayout::padded_rows, 90}, 18},
        {{10, 9, PanelLayout::rows, 270}, 12},
        {{0, 9, PanelLayout::pages, 0}, 0},
        {{-8, 8, PanelLayout::rows, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel_buffer_size(c.panel), c.bytes)
            << c.panel.width << " x " << c.panel.height << " " << layout_name(c.panel.layout);
    }
    static_assert(panel_buffer_size(Panel{128, 296, PanelLayout::padded_rows, 90}) == 4736,
                  "usable for the size of a static buffer");
    EXPECT_EQ(panel_logical_width(Panel{128, 296, PanelLayout::padded_rows, 90}), 296);
    EXPECT_EQ(panel_logical_height(Panel{128, 296, PanelLayout::padded_rows, -270}), 128);
    EXPECT_EQ(panel_rotation(Panel{1, 1, PanelLayout::rows, 450}), 90);
    EXPECT_EQ(panel_rotation(Panel{1, 1, PanelLayout::rows, 45}), 0);
}

// A panel's buffer with guard bytes on both sides.
class PanelBuffer {
  public:
    static constexpr std::size_t guard = 32;
    static constexpr std::uint8_t guard_value = 0x5A;

    explicit PanelBuffer(std::size_t size) : size_(size), storage_(size + 2 * guard, guard_value) {}
    std::uint8_t* bytes() { return storage_.data() + guard; }
    const std::uint8_t* bytes() const { return storage_.data() + guard; }
    std::size_t size() const { return size_; }
    bool guards_intact() const {
        for (std::size_t i = 0; i < storage_.size(); ++i) {
            if ((i < guard || i >= guard + size_) && storage_[i] != guard_value) {
                return false;
            }
        }
        return true;
    }

  private:
    std::size_t size_;
    std::vector<std::uint8_t> storage_;
};

// The pixels of a plain buffer of the logical size written into a panel's buffer through the
// layout and the rotation; padding bits are left as they are.
void place_pixels(const LowLevelRenderer& today, const Panel& panel, std::uint8_t* bytes) {
    for (int y = 0; y < panel_logical_height(panel); ++y) {
        for (int x = 0; x < panel_logical_width(panel); ++x) {
            const PanelPoint native = panel_native_point(panel, x, y);
            const PanelBit bit = panel_native_bit(panel, native.x, native.y);
            if (today.get_pixel(x, y)) {
                bytes[bit.byte] = static_cast<std::uint8_t>(bytes[bit.byte] | bit.mask);
            } else {
                bytes[bit.byte] = static_cast<std::uint8_t>(bytes[bit.byte] & ~bit.mask);
            }
        }
    }
}

class Random {
  public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool coin() { return between(0, 1) != 0; }
    // Near the buffer mostly, across its edges, and now and then far outside or at the limits.
    int coordinate(int extent) {
        switch (between(0, 11)) {
            case 0:
                return between(-3000, 3000);
            case 1:
                return coin() ? INT_MAX - between(0, 2) : INT_MIN + between(0, 2);
            case 2:
                return coin() ? between(-2, 1) : extent + between(-2, 1);
            default:
                return between(-6, extent + 6);
        }
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(engine_()); }

  private:
    std::mt19937 engine_;
};

const std::uint8_t bitmap_bits[] = {0xA5, 0x3C, 0xFF, 0x81, 0x5A, 0x00, 0x7E, 0xC3, 0x99,
                                    0x24, 0x18, 0xE7, 0x42, 0xBD, 0x66, 0x0F, 0xF0, 0x55};
const Bitmap bitmaps[] = {{11, 9, bitmap_bits}, {3, 5, bitmap_bits}, {16, 4, bitmap_bits + 2}};

// Applies one random call to both renderers (the same call with the same arguments); returns
// what it was, for the failure message.
std::string random_call(Random& r, LowLevelRenderer& panel, LowLevelRenderer& today, int w, int h) {
    namespace ref = per_pixel_reference;
    std::ostringstream text;
    const bool on = r.coin();
    const int x0 = r.coordinate(w), y0 = r.coordinate(h);
    int x1 = r.coordinate(w), y1 = r.coordinate(h);
    // Shapes whose work grows with their size stay within a few thousand pixels.
    const int small = r.between(-3, w + h + 4);
    const int near_x = r.between(-8, w + 8), near_y = r.between(-8, h + 8);
    // The per-pixel reference stands in for today's renderer half the time, where it has the
    // operation; the differential tests hold the two to the same bytes.
    const bool per_pixel = r.coin();
    switch (r.between(0, 24)) {
        case 0:
            panel.set_clip_rect(x0, y0, x1, y1);
            today.set_clip_rect(x0, y0, x1, y1);
            text << "set_clip_rect(" << x0 << ", " << y0 << ", " << x1 << ", " << y1 << ")";
            break;
        case 1: {
            const int cw = r.between(-1, w + 2), ch = r.between(-1, h + 2);
            panel.set_clip_rect(near_x, near_y, cw, ch);
            today.set_clip_rect(near_x, near_y, cw, ch);
            text << "set_clip_rect(" << near_x << ", " << near_y << ", " << cw << ", " << ch << ")";
            break;
        }
        case 2:
            panel.reset_clip_rect();
            today.reset_clip_rect();
            text << "reset_clip_rect()";
            break;
        case 3:
            panel.set_pixel(x0, y0, on);
            today.set_pixel(x0, y0, on);
            text << "set_pixel(" << x0 << ", " << y0 << ", " << on << ")";
            break;
        case 4:
        case 5: {
            // Rows and columns most of the time.
            const int kind = r.between(0, 2);
            if (kind == 0) {
                y1 = y0;
            } else if (kind == 1) {
                x1 = x0;
            } else {
                x1 = near_x;
                y1 = near_y;
            }
            const int ax = kind == 2 ? r.between(-8, w + 8) : x0;
            const int ay = kind == 2 ? r.between(-8, h + 8) : y0;
            panel.draw_line(ax, ay, x1, y1, on);
            const long long length = static_cast<long long>(x1) - ax + y1 - ay;
            per_pixel&& length > -100000 && length < 100000
                ? ref::draw_line(today, ax, ay, x1, y1, on)
                : today.draw_line(ax, ay, x1, y1, on);
            text << "draw_line(" << ax << ", " << ay << ", " << x1 << ", " << y1 << ", " << on
                 << ")";
            break;
        }
        case 6:
        case 7: {
            const int rw = r.coin() ? x1 : small, rh = r.coin() ? y1 : r.between(-3, h + 4);
            panel.draw_filled_rectangle(x0, y0, rw, rh, on);
            if (per_pixel && rw > -3000 && rw < 3000 && rh < 3000) {
                ref::draw_filled_rectangle(today, x0, y0, rw, rh, on);
            } else {
                today.draw_filled_rectangle(x0, y0, rw, rh, on);
            }
            text << "draw_filled_rectangle(" << x0 << ", " << y0 << ", " << rw << ", " << rh << ", "
                 << on << ")";
            break;
        }
        case 8: {
            const int rh = r.between(-3, h + 4);
            panel.draw_rectangle(near_x, near_y, small, rh, on);
            today.draw_rectangle(near_x, near_y, small, rh, on);
            text << "draw_rectangle(" << near_x << ", " << near_y << ", " << small << ", " << rh
                 << ", " << on << ")";
            break;
        }
        case 9: {
            const int rh = r.between(-3, h + 4), radius = r.between(-2, 12);
            panel.draw_rounded_rectangle(near_x, near_y, small, rh, radius, on);
            today.draw_rounded_rectangle(near_x, near_y, small, rh, radius, on);
            text << "draw_rounded_rectangle(" << near_x << ", " << near_y << ", " << small << ", "
                 << rh << ", " << radius << ", " << on << ")";
            break;
        }
        case 10:
        case 11: {
            int v[6];
            for (int i = 0; i < 6; i += 2) {
                v[i] = r.between(-12, w + 12);
                v[i + 1] = r.between(-12, h + 12);
            }
            if (r.between(0, 3) == 0) {
                v[3] = v[1];  // a flat edge
            }
            panel.draw_filled_triangle(v[0], v[1], v[2], v[3], v[4], v[5], on);
            per_pixel ? ref::draw_filled_triangle(today, v[0], v[1], v[2], v[3], v[4], v[5], on)
                      : today.draw_filled_triangle(v[0], v[1], v[2], v[3], v[4], v[5], on);
            text << "draw_filled_triangle(" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3]
                 << ", " << v[4] << ", " << v[5] << ", " << on << ")";
            break;
        }
        case 12: {
            const std::pair<int, int> points[] = {{near_x, near_y},
                                                  {x0 % 64, y0 % 64},
                                                  {r.between(-5, w + 5), r.between(-5, h + 5)},
                                                  {r.between(-5, w + 5), r.between(-5, h + 5)}};
            const bool filled = r.coin();
            filled ? panel.draw_filled_polygon(points, 4, on) : panel.draw_polygon(points, 4, on);
            filled ? today.draw_filled_polygon(points, 4, on) : today.draw_polygon(points, 4, on);
            text << (filled ? "draw_filled_polygon" : "draw_polygon") << "(" << near_x << ", "
                 << near_y << ", ...)";
            break;
        }
        case 13:
        case 14: {
            const int radius = r.between(0, 6) == 0 ? r.between(-3, 3000) : r.between(0, w + h);
            panel.draw_filled_circle(x0 % 5000, y0 % 5000, radius, on);
            per_pixel&& radius < 200
                ? ref::draw_filled_circle(today, x0 % 5000, y0 % 5000, radius, on)
                : today.draw_filled_circle(x0 % 5000, y0 % 5000, radius, on);
            text << "draw_filled_circle(" << x0 % 5000 << ", " << y0 % 5000 << ", " << radius
                 << ", " << on << ")";
            break;
        }
        case 15: {
            const int radius = r.between(-2, w + h);
            panel.draw_circle(near_x, near_y, radius, on);
            today.draw_circle(near_x, near_y, radius, on);
            text << "draw_circle(" << near_x << ", " << near_y << ", " << radius << ", " << on
                 << ")";
            break;
        }
        case 16: {
            const int rx = r.between(-2, w + 2), ry = r.between(-2, h + 2);
            const bool filled = r.coin();
            if (filled) {
                panel.draw_filled_ellipse(near_x, near_y, rx, ry, on);
                per_pixel ? ref::draw_filled_ellipse(today, near_x, near_y, rx, ry, on)
                          : today.draw_filled_ellipse(near_x, near_y, rx, ry, on);
            } else {
                panel.draw_ellipse(near_x, near_y, rx, ry, on);
                today.draw_ellipse(near_x, near_y, rx, ry, on);
            }
            text << (filled ? "draw_filled_ellipse(" : "draw_ellipse(") << near_x << ", " << near_y
                 << ", " << rx << ", " << ry << ", " << on << ")";
            break;
        }
        case 17: {
            const int radius = r.between(-1, w + h), from = r.between(-400, 400),
                      to = r.between(-400, 400);
            panel.draw_arc(near_x, near_y, radius, from, to, on);
            today.draw_arc(near_x, near_y, radius, from, to, on);
            text << "draw_arc(" << near_x << ", " << near_y << ", " << radius << ", " << from
                 << ", " << to << ", " << on << ")";
            break;
        }
        case 18: {
            const int scale = r.between(0, 3), spacing = r.between(-1, 2);
            const char* words = r.coin() ? "Ag#" : "~q|";
            panel.draw_string_scaled(near_x, near_y, words, scale, spacing);
            today.draw_string_scaled(near_x, near_y, words, scale, spacing);
            text << "draw_string_scaled(" << near_x << ", " << near_y << ", " << words << ", "
                 << scale << ", " << spacing << ")";
            break;
        }
        case 19: {
            const Bitmap& bitmap = bitmaps[r.between(0, 2)];
            const bool image = r.coin();
            image ? panel.draw_image(near_x, near_y, bitmap)
                  : panel.draw_bitmap(near_x, near_y, bitmap, on);
            image ? today.draw_image(near_x, near_y, bitmap)
                  : today.draw_bitmap(near_x, near_y, bitmap, on);
            text << (image ? "draw_image(" : "draw_bitmap(") << near_x << ", " << near_y << ", "
                 << bitmap.width << " x " << bitmap.height << ")";
            break;
        }
        case 20:
            panel.invert_buffer();
            today.invert_buffer();
            text << "invert_buffer()";
            break;
        case 21: {
            const int rh = r.between(-3, h + 4);
            panel.invert_rectangle(near_x, near_y, small, rh);
            today.invert_rectangle(near_x, near_y, small, rh);
            text << "invert_rectangle(" << near_x << ", " << near_y << ", " << small << ", " << rh
                 << ")";
            break;
        }
        case 22:
        case 23: {
            const Font& font = r.coin() ? font_BMplain_text : font_5x5_text;
            const char* words = r.coin() ? "Ag#\xc3\xa9" : "Wy|";
            panel.draw_text(near_x, near_y, words, font, on);
            today.draw_text(near_x, near_y, words, font, on);
            text << "draw_text(" << near_x << ", " << near_y << ", " << words << ", " << on << ")";
            break;
        }
        default:
            panel.clear_buffer();
            today.clear_buffer();
            text << "clear_buffer()";
            break;
    }
    return text.str();
}

struct Size {
    int width, height;
};

// Random calls on a panel of every layout, rotation and size against today's layout drawing the
// same logical pixels; returns the number of calls.
template <std::size_t count>
int draw_against_today(const Size (&sizes)[count], std::uint32_t seed) {
    Random r(seed);
    int calls = 0;
    for (const PanelLayout layout : layouts) {
        for (const int rotation : rotations) {
            for (const Size size : sizes) {
                const Panel panel{size.width, size.height, layout, rotation};
                const int w = panel_logical_width(panel) > 0 ? panel_logical_width(panel) : 0;
                const int h = panel_logical_height(panel) > 0 ? panel_logical_height(panel) : 0;
                PanelBuffer drawn(panel_buffer_size(panel));
                for (std::size_t i = 0; i < drawn.size(); ++i) {
                    drawn.bytes()[i] = r.byte();
                }
                std::vector<std::uint8_t> expected(drawn.bytes(), drawn.bytes() + drawn.size());
                // Today's buffer starts from the panel's logical pixels.
                std::vector<std::uint8_t> plain((static_cast<std::size_t>(w) * h + 7) / 8 + 1);
                LowLevelRenderer today(plain.data(), w, h);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        today.set_pixel(x, y, panel_pixel(drawn.bytes(), panel, x, y));
                    }
                }
                LowLevelRenderer renderer(drawn.bytes(), panel);
                std::ostringstream where;
                where << layout_name(layout) << " " << size.width << " x " << size.height << " at "
                      << rotation << ": ";
                for (int i = 0; i < 200; ++i) {
                    const std::string call = random_call(r, renderer, today, w, h);
                    ++calls;
                    if (call == "clear_buffer()") {
                        std::fill(expected.begin(), expected.end(), std::uint8_t{0});
                    } else if (call == "invert_buffer()") {
                        for (std::uint8_t& byte : expected) {
                            byte = static_cast<std::uint8_t>(~byte);
                        }
                    } else {
                        place_pixels(today, panel, expected.data());
                    }
                    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), drawn.bytes()))
                        << where.str() << call;
                    EXPECT_TRUE(drawn.guards_intact()) << where.str() << call;
                    // get_pixel is logical, inside and outside the buffer.
                    const int px = r.between(-2, w + 1), py = r.between(-2, h + 1);
                    EXPECT_EQ(renderer.get_pixel(px, py), today.get_pixel(px, py))
                        << where.str() << "get_pixel(" << px << ", " << py << ") after " << call;
                    EXPECT_EQ(renderer.is_clipping_enabled(), today.is_clipping_enabled());
                    if (::testing::Test::HasFailure()) {
                        return calls;
                    }
                }
            }
        }
    }
    return calls;
}

TEST(PanelOracle, EveryLayoutAndRotationLightsTodaysPixels) {
    // Native sizes: odd ones, single rows and columns, sizes that are and are not multiples of
    // 8, and empty ones.
    const Size sizes[] = {{1, 1},  {3, 5},  {10, 9}, {13, 7},  {7, 13}, {17, 33},
                          {9, 16}, {16, 9}, {64, 8}, {33, 65}, {8, 1},  {1, 8},
                          {0, 5},  {-3, 4}, {5, 0},  {70, 23}, {23, 70}};
    EXPECT_GT(draw_against_today(sizes, 20261230), 40000);
}

TEST(PanelOracle, RowsHalfAByteApartLightTodaysPixels) {
    // Native rows 4 bits past a byte (the rows of one pair end on a byte), tall enough for the
    // long runs that cross them.
    const Size sizes[] = {{20, 44}, {44, 20}, {36, 70}, {12, 33}};
    EXPECT_GT(draw_against_today(sizes, 20261231), 8000);
}

// A panel over a buffer of patterned bytes beside today's layout holding the same logical
// pixels: draw on both, then the panel's bytes must be today's pixels placed in the pattern.
struct PanelBesideToday {
    PanelBesideToday(const Panel& panel_, std::uint8_t multiplier, std::uint8_t addend)
        : panel(panel_),
          w(panel_logical_width(panel_)),
          h(panel_logical_height(panel_)),
          drawn(panel_buffer_size(panel_)),
          plain((static_cast<std::size_t>(w) * h + 7) / 8),
          today(plain.data(), w, h),
          renderer(drawn.bytes(), panel_) {
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            drawn.bytes()[i] = static_cast<std::uint8_t>(i * multiplier + addend);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                today.set_pixel(x, y, panel_pixel(drawn.bytes(), panel, x, y));
            }
        }
        expected.assign(drawn.bytes(), drawn.bytes() + drawn.size());
    }

    bool agree() {
        place_pixels(today, panel, expected.data());
        return std::equal(expected.begin(), expected.end(), drawn.bytes()) && drawn.guards_intact();
    }

    const Panel panel;
    const int w, h;
    PanelBuffer drawn;
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> expected;
    LowLevelRenderer today;
    LowLevelRenderer renderer;
};

TEST(PanelOracle, DiscsAndEllipsesDrawnInNativeCoordinatesLightTodaysPixels) {
    // Panels draw these two shapes turned, along their own lines: discs wider than the panel,
    // centres whose turned point leaves the int range, radii of 0 and below (an ellipse that is
    // then not its own turn), each shape drawn, cleared smaller and drawn again, also clipped.
    struct Shape {
        int cx, cy, rx, ry;  // ry < -100: a disc of radius rx
    };
    constexpr int disc = -1000;
    const Shape shapes[] = {
        {75, 40, 70, disc},
        {75, 40, 200, disc},
        {-120, 30, 190, disc},
        {10, 90, 0, disc},
        {300, -50, 320, disc},
        {INT_MAX, 40, 32767, disc},
        {INT_MIN, INT_MIN, 5, disc},
        {40, INT_MAX - 1, 9, disc},
        {75, 40, 60, 30},
        {75, 40, 30, 60},
        {20, 70, 1, 1},
        {75, 40, 0, 12},
        {75, 40, 12, 0},
        {75, 40, -9, 14},
        {75, 40, 14, -9},
        {-30, 100, 140, 90},
        {INT_MAX, INT_MIN, 40, 40},
        {INT_MIN, 20, 46340, 3},
    };
    for (const PanelLayout layout : layouts) {
        for (const int rotation : rotations) {
            const Panel panel{rotation % 180 == 0 ? 150 : 77, rotation % 180 == 0 ? 77 : 150,
                              layout, rotation};
            for (const Shape& shape : shapes) {
                for (const bool clipped : {false, true}) {
                    PanelBesideToday both(panel, 37, 11);
                    for (LowLevelRenderer* target : {&both.renderer, &both.today}) {
                        if (clipped) {
                            target->set_clip_rect(13, 7, 90, 51);
                        }
                        for (const bool on : {true, false, true}) {
                            if (shape.ry < -100) {
                                target->draw_filled_circle(shape.cx, shape.cy, shape.rx - !on, on);
                            } else {
                                target->draw_filled_ellipse(shape.cx, shape.cy, shape.rx - !on,
                                                            shape.ry, on);
                            }
                        }
                    }
                    EXPECT_TRUE(both.agree())
                        << layout_name(layout) << " at " << rotation << ": (" << shape.cx << ", "
                        << shape.cy << ", " << shape.rx << ", " << shape.ry << ")"
                        << (clipped ? " clipped" : "");
                }
            }
        }
    }
}

TEST(PanelOracle, RectanglesOfWholeNativeRowsKeepThePadding) {
    // A rectangle that covers whole native rows is written a row of bytes at a time, each row's
    // last bytes read and written back around its padding: rows of 8 to 15 bytes and of 16 and
    // more, with and without padding bits, turned so that whole native rows are logical columns.
    const Size sizes[] = {{61, 5}, {64, 3}, {70, 12}, {130, 7}, {195, 3}, {300, 4}};
    for (const PanelLayout layout : layouts) {
        for (const int rotation : rotations) {
            for (const Size size : sizes) {
                const Panel panel{size.width, size.height, layout, rotation};
                const int w = panel_logical_width(panel), h = panel_logical_height(panel);
                const struct {
                    int x, y, width, height;
                } rectangles[] = {{0, 0, w, h},     {-5, -5, w + 10, h + 10}, {1, 0, w - 2, h},
                                  {0, 1, w, h - 2}, {2, -3, w - 3, h + 1},    {-1, 2, w + 2, 1}};
                for (const auto& rectangle : rectangles) {
                    PanelBesideToday both(panel, 53, 7);
                    for (LowLevelRenderer* target : {&both.renderer, &both.today}) {
                        for (const bool on : {true, false, true}) {
                            target->draw_filled_rectangle(rectangle.x, rectangle.y, rectangle.width,
                                                          rectangle.height - !on, on);
                        }
                    }
                    EXPECT_TRUE(both.agree())
                        << layout_name(layout) << " " << size.width << " x " << size.height
                        << " at " << rotation << ": (" << rectangle.x << ", " << rectangle.y << ", "
                        << rectangle.width << ", " << rectangle.height << ")";
                }
            }
        }
    }
}

}  // namespace

namespace {

std::string logical_picture(const LowLevelRenderer& renderer, int width, int height) {
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            text += renderer.get_pixel(x, y) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

// The same picture on both panels below: a top row, a right column, a block and a corner pixel.
void draw_the_picture(LowLevelRenderer& renderer, int width, int height) {
    renderer.draw_line(0, 0, width - 1, 0, true);
    renderer.draw_line(width - 1, 0, width - 1, height - 1, true);
    renderer.draw_filled_rectangle(2, 3, 3, 4, true);
    renderer.set_pixel(0, height - 1, true);
}

TEST(PanelBytes, TenByNineInPages) {
    const Panel panel{10, 9, PanelLayout::pages, 0};
    std::uint8_t bytes[20] = {};
    LowLevelRenderer renderer(bytes, panel);
    draw_the_picture(renderer, 10, 9);
    EXPECT_EQ(logical_picture(renderer, 10, 9),
              "##########\n"
              ".........#\n"
              ".........#\n"
              "..###....#\n"
              "..###....#\n"
              "..###....#\n"
              "..###....#\n"
              ".........#\n"
              "#........#\n");
    // Page 0 holds rows 0 to 7, one byte a column with the top row in bit 0; page 1 holds row 8.
    const std::uint8_t expected[20] = {
        0x01, 0x01, 0x79, 0x79, 0x79, 0x01, 0x01, 0x01, 0x01, 0xFF,  // page 0
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,  // page 1
    };
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
    }
}

TEST(PanelBytes, TenByNinePaddedRowsTurnedBy90) {
    // Native 10 x 9, two bytes a row with six bits of padding; the viewer sees it 9 x 10.
    const Panel panel{10, 9, PanelLayout::padded_rows, 90};
    std::uint8_t bytes[18];
    for (int i = 0; i < 18; ++i) {
        bytes[i] = i % 2 == 0 ? 0x00 : 0x3F;  // padding set, to show that drawing leaves it
    }
    LowLevelRenderer renderer(bytes, panel);
    draw_the_picture(renderer, 9, 10);
    EXPECT_EQ(logical_picture(renderer, 9, 10),
              "#########\n"
              "........#\n"
              "........#\n"
              "..###...#\n"
              "..###...#\n"
              "..###...#\n"
              "..###...#\n"
              "........#\n"
              "........#\n"
              "#.......#\n");
    // The native picture, as the controller takes it: the viewer's top row is the native left
    // column read upwards, the viewer's right column is the native top row.
    std::string native;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 10; ++x) {
            const PanelBit bit = panel_native_bit(panel, x, y);
            native += (bytes[bit.byte] & bit.mask) != 0 ? '#' : '.';
        }
        native += '\n';
    }
    EXPECT_EQ(native,
              "##########\n"
              "#.........\n"
              "#.........\n"
              "#.........\n"
              "#..####...\n"
              "#..####...\n"
              "#..####...\n"
              "#.........\n"
              "#........#\n");
    // Each row's second byte holds columns 8 and 9 in its top bits and the padding, still set.
    const std::uint8_t expected[18] = {
        0xFF, 0xFF, 0x80, 0x3F, 0x80, 0x3F, 0x80, 0x3F, 0x9E,
        0x3F, 0x9E, 0x3F, 0x9E, 0x3F, 0x80, 0x3F, 0x80, 0x7F,
    };
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
    }
}

TEST(PanelBytes, WholeBufferOperationsCoverThePadding) {
    std::uint8_t bytes[18 + 2] = {};
    bytes[18] = 0xEE;
    bytes[19] = 0xEE;
    LowLevelRenderer renderer(bytes, Panel{10, 9, PanelLayout::padded_rows, 90});
    renderer.invert_buffer();
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(bytes[i], 0xFF) << "byte " << i;
    }
    renderer.clear_buffer();
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(bytes[i], 0x00) << "byte " << i;
    }
    EXPECT_EQ(bytes[18], 0xEE);
    EXPECT_EQ(bytes[19], 0xEE);
}

}  // namespace
