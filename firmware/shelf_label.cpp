// The shelf label on the device: the very source of examples/shelf_label, drawn into the
// 296 x 128 frame after the commands that the shop's system would send.
#include <cstdint>

#include "shelf_label_screen.h"

// The frame, in RAM (.bss), and a sum of its bytes that a debugger or a test can read back.
std::uint8_t frame[(ShelfLabelScreen::width * ShelfLabelScreen::height + 7) / 8];
volatile std::uint32_t frame_sum;

int main() {
    ShelfLabelScreen screen;
    screen.command("price 2,49");
    screen.command("sale on");
    screen.command("price 1,99");
    LowLevelRenderer renderer(frame, ShelfLabelScreen::width, ShelfLabelScreen::height);
    screen.draw(renderer);

    std::uint32_t sum = 0;
    for (const std::uint8_t byte : frame) {
        sum += byte;
    }
    frame_sum = sum;
    return 0;
}
