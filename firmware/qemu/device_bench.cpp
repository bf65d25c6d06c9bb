// Instruction counts of renderer operations on a Cortex-M4, for QEMU's mps2-an386 run with
// -icount shift=10,align=off,sleep=off: every instruction then advances the virtual clock by
// exactly 1024 ns, and the board's FPGA counter, which runs at 25 MHz, advances by 25.6 ticks,
// so instructions = ticks * 40 / 1024 whatever the host's speed. Each operation runs once on a
// cleared 400 x 300 buffer; the cost of reading the counter is measured and taken off. Prints
// one line per operation: its name, the instructions and the pixels lit afterwards.
#include <cstdint>
#include <cstdio>

#include "apps/demo/scene.h"
#include "renderer/low_level_renderer.h"

#if defined(DEVICE_IMPORTED_FONTS)
// Imported during the desktop build (tests/device/CMakeLists.txt), in each glyph encoding.
extern const Font font_helvR14;
extern const Font font_helvR14_rows;
extern const Font font_helvR14_runs;
extern const Font font_helvB24;
extern const Font font_helvB24_runs;
extern const Font font_sans_bold_56;
#endif

namespace {

volatile int text_width_result;

constexpr int width = 400;
constexpr int height = 300;
std::uint8_t frame[(width * height + 7) / 8];

volatile const std::uint32_t* const fpga_counter =
    reinterpret_cast<volatile const std::uint32_t*>(0x40028018u);

struct Operation {
    const char* name;
    void (*draw)(LowLevelRenderer& renderer);
};

const Operation operations[] = {
    {"draw_arc a quarter, r 140",
     [](LowLevelRenderer& renderer) { renderer.draw_arc(200, 150, 140, 0, 90, true); }},
    {"draw_arc a quarter, r 25",
     [](LowLevelRenderer& renderer) { renderer.draw_arc(200, 150, 25, 0, 90, true); }},
    {"draw_filled_circle r 140",
     [](LowLevelRenderer& renderer) { renderer.draw_filled_circle(200, 150, 140, true); }},
    {"draw_filled_circle r 25",
     [](LowLevelRenderer& renderer) { renderer.draw_filled_circle(200, 150, 25, true); }},
    {"draw_filled_rectangle 400 x 300",
     [](LowLevelRenderer& renderer) { renderer.draw_filled_rectangle(0, 0, 400, 300, true); }},
    {"draw_filled_rectangle 40 x 30",
     [](LowLevelRenderer& renderer) { renderer.draw_filled_rectangle(180, 135, 40, 30, true); }},
    {"draw_line of one 400-pixel row",
     [](LowLevelRenderer& renderer) { renderer.draw_line(0, 150, 399, 150, true); }},
    {"draw_filled_triangle, about 60 pixels a side",
     [](LowLevelRenderer& renderer) {
         renderer.draw_filled_triangle(170, 120, 230, 130, 190, 180, true);
     }},
    {"draw_string_scaled, 40 characters",
     [](LowLevelRenderer& renderer) {
         renderer.draw_string_scaled(0, 100, "The quick brown fox jumps over a lazy do", 1, 1);
     }},
#if defined(DEVICE_IMPORTED_FONTS)
    {"draw_text helvR14 repeated rows \"Hello, World 0123456789\"",
     [](LowLevelRenderer& renderer) {
         renderer.draw_text(10, 100, "Hello, World 0123456789", font_helvR14);
     }},
    {"draw_text helvR14 rows \"Hello, World 0123456789\"",
     [](LowLevelRenderer& renderer) {
         renderer.draw_text(10, 100, "Hello, World 0123456789", font_helvR14_rows);
     }},
    {"draw_text helvR14 runs \"Hello, World 0123456789\"",
     [](LowLevelRenderer& renderer) {
         renderer.draw_text(10, 100, "Hello, World 0123456789", font_helvR14_runs);
     }},
    {"draw_text helvB24 repeated rows \"21.5\"",
     [](LowLevelRenderer& renderer) { renderer.draw_text(10, 100, "21.5", font_helvB24); }},
    {"draw_text helvB24 runs \"21.5\"",
     [](LowLevelRenderer& renderer) { renderer.draw_text(10, 100, "21.5", font_helvB24_runs); }},
    {"draw_text DejaVu Sans Bold 56 px \"21.5\"",
     [](LowLevelRenderer& renderer) { renderer.draw_text(10, 100, "21.5", font_sans_bold_56); }},
    {"text_width helvR14, 23 characters",
     [](LowLevelRenderer&) {
         text_width_result = text_width(font_helvR14, "Hello, World 0123456789");
     }},
#endif
    {"the demonstration scene",
     [](LowLevelRenderer& renderer) { draw_demonstration_scene(renderer); }},
    {"clear_buffer", [](LowLevelRenderer& renderer) { renderer.clear_buffer(); }},
};

// Ticks of the counter around one call, through the same code as the measurements.
__attribute__((noinline)) std::uint32_t ticks_of(const Operation& operation,
                                                 LowLevelRenderer& renderer) {
    const std::uint32_t start = *fpga_counter;
    operation.draw(renderer);
    const std::uint32_t end = *fpga_counter;
    return end - start;
}

long instructions(std::uint32_t ticks) {
    return static_cast<long>((std::uint64_t{ticks} * 40 + 512) / 1024);
}

int lit_pixels() {
    int count = 0;
    for (const std::uint8_t byte : frame) {
        count += __builtin_popcount(byte);
    }
    return count;
}

}  // namespace

int main() {
    LowLevelRenderer renderer(frame, width, height);
    const Operation nothing = {"nothing", [](LowLevelRenderer&) {}};
    const long overhead = instructions(ticks_of(nothing, renderer));
    for (const Operation& operation : operations) {
        renderer.clear_buffer();
        const long count = instructions(ticks_of(operation, renderer)) - overhead;
        std::printf("%s|%ld|%d\n", operation.name, count, lit_pixels());
    }
    return 0;
}
