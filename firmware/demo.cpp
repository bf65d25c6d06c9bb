// A bare-metal program that draws one screen into its own 400 x 300 buffer: the frame a display
// driver would then send to the panel. It uses the default font only, so the image carries one
// font table, one icon, battery_icon.cpp, which image-import wrote from battery.png, and only
// forms that need no heap: its point lists are constant arrays and its text is C strings.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "renderer/low_level_renderer.h"

extern const Bitmap battery_icon;

namespace {

constexpr int width = 400;
constexpr int height = 300;

constexpr std::pair<int, int> arrow[] = {{230, 40}, {270, 20}, {270, 32}, {290, 32},
                                         {290, 48}, {270, 48}, {270, 60}};
constexpr std::pair<int, int> diamond[] = {{150, 200}, {180, 170}, {210, 200}, {180, 230}};

}  // namespace

// The frame, in RAM (.bss), and a sum of its bytes that a debugger or a test can read back.
std::uint8_t frame[(width * height + 7) / 8];
volatile std::uint32_t frame_sum;

int main() {
    LowLevelRenderer renderer(frame, width, height);
    renderer.clear_buffer();
    renderer.draw_rectangle(0, 0, width, height, true);
    renderer.draw_line(0, 0, width - 1, height - 1, true);
    renderer.draw_filled_rectangle(20, 40, 60, 30, true);
    renderer.draw_rounded_rectangle(100, 40, 80, 40, 8, true);
    renderer.draw_circle(300, 80, 40, true);
    renderer.draw_filled_triangle(40, 260, 120, 180, 200, 260, true);
    renderer.set_clip_rect(220, 150, 160, 130);
    renderer.draw_filled_circle(300, 215, 80, true);
    renderer.reset_clip_rect();
    renderer.draw_polygon(arrow, sizeof arrow / sizeof arrow[0], true);
    renderer.draw_filled_polygon(diamond, sizeof diamond / sizeof diamond[0], true);
    renderer.draw_string_scaled(10, 10, "FIRMWARE", 2, 1);
    renderer.draw_string(10, 100, "no heap, no exceptions", 1);
    renderer.draw_bitmap(width - 28, 8, battery_icon, true);

    std::uint32_t sum = 0;
    for (const std::uint8_t byte : frame) {
        sum += byte;
    }
    frame_sum = sum;
    return 0;
}
