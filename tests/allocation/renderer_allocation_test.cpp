// The renderer allocates nothing: every operation, with ordinary arguments and with arguments
// that take its rarer paths (far outside the buffer, near the ends of the int range, clipped,
// degenerate sizes), runs with no call of operator new.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "renderer/font_registry.h"
#include "renderer/low_level_renderer.h"
#include "tests/allocation/allocation_counter.h"

namespace {

using PointList = std::vector<std::pair<int, int>>;

// Everything an operation needs that the caller allocates, built before counting starts.
struct Inputs {
    PointList star{{320, 140}, {325, 155}, {340, 155}, {330, 170}, {335, 185},
                   {320, 175}, {305, 185}, {310, 170}, {300, 155}, {315, 155}};
    // Every vertex lies outside the 400 x 300 buffer, so each edge starts and ends off it.
    PointList far_polygon{{-3000, -2000}, {3000, 10}, {10, 2500}, {-5, 7}};
    PointList two_points{{1, 1}, {5, 5}};
    PointList empty;
    std::string long_text = std::string(300, 'W') + "every glyph ~}|{";
    std::string short_text = "Hi";
    // 400 pixels at one bit each are 50 bytes a row, for 300 rows. This member must stay above
    // picture, which takes its data pointer while the members are initialized in order of
    // declaration.
    std::vector<std::uint8_t> picture_bytes = std::vector<std::uint8_t>(50 * 300, 0x5A);
    Bitmap picture{400, 300, picture_bytes.data()};
};

// A plain function pointer is enough because the lambdas below capture nothing, and calling
// through it cannot allocate. What an operation needs from the heap comes in through Inputs.
struct Operation {
    const char* name;
    void (*run)(LowLevelRenderer&, const Inputs&);
};

const Operation operations[] = {
    {"set_clip_rect and reset_clip_rect",
     [](LowLevelRenderer& r, const Inputs&) {
         r.set_clip_rect(300, 200, 80, 60);
         r.set_clip_rect(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
         r.reset_clip_rect();
     }},
    {"is_clipping_enabled and is_point_in_clip_rect",
     [](LowLevelRenderer& r, const Inputs&) {
         r.set_clip_rect(10, 10, 5, 5);
         // These checks run while counting is on, so a passing expectation must not allocate
         // either.
         EXPECT_TRUE(r.is_clipping_enabled());
         EXPECT_TRUE(r.is_point_in_clip_rect(12, 12));
         EXPECT_FALSE(r.is_point_in_clip_rect(INT_MIN, INT_MAX));
         r.reset_clip_rect();
     }},
    {"invert_buffer and clear_buffer",
     [](LowLevelRenderer& r, const Inputs&) {
         r.invert_buffer();
         r.clear_buffer();
     }},
    {"set_pixel",
     [](LowLevelRenderer& r, const Inputs&) {
         r.set_pixel(0, 0, true);
         r.set_pixel(399, 299, false);
         r.set_pixel(-1, INT_MAX, true);
     }},
    {"draw_line",
     [](LowLevelRenderer& r, const Inputs&) {
         r.draw_line(0, 0, 399, 299, true);
         r.draw_line(399, 10, 0, 10, false);
         r.draw_line(5, 0, 5, 299, true);
         r.draw_line(INT_MIN, INT_MIN, INT_MIN + 100, INT_MIN + 40, true);
     }},
    {"draw_rectangle and draw_filled_rectangle",
     [](LowLevelRenderer& r, const Inputs&) {
         r.draw_rectangle(10, 50, 80, 60, true);
         r.draw_rectangle(2, 2, -2, 0, true);
         r.draw_filled_rectangle(0, 0, 400, 300, true);
         // The far edges, INT_MAX - 3 + 10, lie past the int range.
         r.draw_filled_rectangle(INT_MAX - 3, INT_MAX - 3, 10, 10, false);
     }},
    {"draw_rounded_rectangle and draw_corner_arc",
     [](LowLevelRenderer& r, const Inputs&) {
         r.draw_rounded_rectangle(210, 50, 80, 60, 10, true);
         // The radius of 100 is far larger than the 10 x 8 rectangle.
         r.draw_rounded_rectangle(0, 0, 10, 8, 100, true);
         r.draw_rounded_rectangle(INT_MAX - 20, INT_MIN, 40, 40, -3, true);
         for (int quadrant = -1; quadrant <= 4; ++quadrant) {
             r.draw_corner_arc(200, 150, 30, quadrant, true);
         }
     }},
    {"draw_triangle and draw_filled_triangle",
     [](LowLevelRenderer& r, const Inputs&) {
         r.draw_triangle(20, 130, 80, 130, 50, 180, true);
         // Two vertices share the top row, so this goes straight to the top-flat stage.
         r.draw_filled_triangle(120, 130, 180, 130, 150, 180, true);
         // No two vertices share a row, so the triangle is cut at row 150, in column 0 + 150 * 200
         // / 299 = 100, and both flat stages run.
         r.draw_filled_triangle(0, 0, 399, 150, 200, 299, true);
         // All three vertices coincide: the bottom-flat stage draws the single row 5 with both
         // slopes 0, which is one pixel.
         r.draw_filled_triangle(5, 5, 5, 5, 5, 5, true);
         // The cut falls in column -5000 + 160 * 5000 / 410 = -3049, so row 150 runs from there to
         // 5000 and has to be trimmed on both sides.
         r.draw_filled_triangle(-5000, -10, 5000, 150, 0, 400, true);
         r.draw_filled_triangle(INT_MIN, INT_MIN, INT_MIN + 9, INT_MIN + 20, INT_MIN, INT_MIN + 30,
                                true);
     }},
    {"fill_bottom_flat_triangle and fill_top_flat_triangle",
     [](LowLevelRenderer& r, const Inputs&) {
         // The apex is at the top: rows 10 to 60 are drawn, the ends moving by -0.8 and +0.8 a
         // row. The next call starts from its apex at row 60 and stops at row 11.
         r.fill_bottom_flat_triangle(50, 10, 10, 60, 90, 60, true);
         r.fill_top_flat_triangle(10, 10, 90, 10, 50, 60, true);
     }},
    {"draw_polygon and draw_filled_polygon",
     [](LowLevelRenderer& r, const Inputs& in) {
         r.draw_polygon(in.star, true);
         // Ten points make a fan of eight triangles around the first.
         r.draw_filled_polygon(in.star, true);
         // Two points, and none in the next call, take the early return for fewer than three.
         r.draw_polygon(in.two_points, true);
         r.draw_filled_polygon(in.empty, true);
         r.draw_polygon(in.far_polygon, true);
     }},
    {"draw_circle and draw_filled_circle",
     [](LowLevelRenderer& r, const Inputs&) {
         r.draw_circle(60, 160, 25, true);
         r.draw_filled_circle(160, 160, 25, true);
         r.set_clip_rect(300, 200, 80, 60);
         // The circle spans rows 190 to 270 while the clip rectangle keeps rows 200 to 259, so it
         // is cut at the top and the bottom.
         r.draw_filled_circle(340, 230, 40, true);
         // Without this reset the small circle at the origin further down would fall outside the
         // clip rectangle.
         r.reset_clip_rect();
         r.draw_circle(INT_MAX - 2, INT_MIN + 2, 30, true);
         r.draw_filled_circle(INT_MAX - 2, 0, 20, true);
         r.draw_circle(0, 0, 0, true);
         r.draw_filled_circle(0, 0, -1, true);
     }},
    {"draw_ellipse and draw_filled_ellipse",
     [](LowLevelRenderer& r, const Inputs&) {
         r.draw_ellipse(60, 220, 30, 20, true);
         r.draw_filled_ellipse(160, 220, 30, 20, true);
         r.draw_ellipse(200, 150, 199, 149, true);
         r.draw_ellipse(INT_MIN + 3, INT_MAX - 3, 40, 30, true);
         r.draw_filled_ellipse(INT_MAX - 3, 10, 40, 30, true);
         r.draw_ellipse(5, 5, 0, 0, true);
         r.draw_filled_ellipse(5, 5, -1, 3, true);
     }},
    {"draw_arc",
     [](LowLevelRenderer& r, const Inputs&) {
         r.draw_arc(60, 270, 25, 45, 315, true);
         r.draw_arc(160, 270, 25, 0, 180, true);
         // The start angle is larger than the end angle here, and the next call spans several full
         // turns.
         r.draw_arc(200, 150, 140, 300, 60, true);
         r.draw_arc(200, 150, 10, -720, 720, true);
         r.draw_arc(INT_MAX - 5, 0, 50, 0, 359, true);
     }},
    {"set_font and the text operations in every font",
     [](LowLevelRenderer& r, const Inputs& in) {
         for (const BuiltinFont& font : builtin_fonts) {
             r.set_font(font.table);
             r.draw_char_vcol(10, 10, 'A');
             // Code 200 has no glyph whether char is signed or not, so the call returns before
             // reading the font table.
             r.draw_char_vcol(10, 10, static_cast<char>(200));
             // Each cell advances 6 + 1 = 7 columns, so the character at index 58 already starts
             // at column 406, past the right edge, and the rest of the string is walked outside
             // the buffer.
             r.draw_string(0, 100, in.long_text, 1);
             // The first cell still fits the int range, but the step of 6 + INT_MAX carries the
             // second beyond it, where its left edge saturates to INT_MAX.
             r.draw_string(INT_MAX - 8, 0, in.short_text, INT_MAX);
             r.draw_char_scaled(50, 50, 'g', 3);
             // A scale of 0 is raised to 1 and the glyph is still drawn.
             r.draw_char_scaled(50, 50, 'g', 0);
             r.draw_string_scaled(10, 10, "Drawing Demo", 2, 1);
             r.draw_string_scaled(10, 270, in.long_text.c_str(), 1, 1);
             // The step is (6 - 7) * 100 = -100, so the second character would start below INT_MIN
             // and saturates there.
             r.draw_string_scaled(INT_MIN, INT_MIN, in.short_text.c_str(), 100, -7);
         }
     }},
    {"draw_bitmap and draw_image",
     [](LowLevelRenderer& r, const Inputs& in) {
         r.draw_bitmap(3, 5, in.picture, true);
         // The negative origin puts the first seven columns and the first row of the picture
         // outside the buffer.
         r.draw_bitmap(-7, -1, in.picture, false);
         r.draw_image(0, 0, in.picture);
         r.set_clip_rect(10, 10, 50, 50);
         // The picture starts two columns short of INT_MAX, so nearly all of its columns lie past
         // the int range; the call after it overlaps the clip rectangle.
         r.draw_image(INT_MAX - 2, INT_MIN, in.picture);
         r.draw_image(1, 1, in.picture);
         r.reset_clip_rect();
     }},
};

TEST(RendererAllocation, TheCounterSeesAnAllocationMadeInItsScope) {
    // Without this the tests below could pass with a counter that counts nothing.
    CountedAllocations allocations;
    std::vector<int> values(3, 1);
    // Counting has to end before the checks, since sizes() and the expected vector both allocate.
    allocations.stop();
    EXPECT_EQ(allocations.count(), 1u);
    EXPECT_EQ(allocations.sizes(), std::vector<std::size_t>{3 * sizeof(int)});
}

TEST(RendererAllocation, NoOperationAllocates) {
    // 400 * 300 / 8 = 15000 bytes, one bit a pixel. The buffer is shared by all operations, so
    // each draws over what the earlier ones left.
    static std::uint8_t buffer[15000];
    const Inputs inputs;
    for (const Operation& operation : operations) {
        // A new scope for each operation restarts the count at zero, so a failure names the
        // operation that allocated.
        CountedAllocations allocations;
        // The renderer is built inside the scope, so its constructor is held to the same rule, and
        // each operation starts with clipping off.
        LowLevelRenderer renderer(buffer, 400, 300);
        operation.run(renderer, inputs);
        allocations.stop();
        EXPECT_EQ(allocations.count(), 0u) << operation.name;
    }
}

}  // namespace
