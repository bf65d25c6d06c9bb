// The OLED status screen on the device: the very source of examples/oled_status, drawn straight
// into the controller's pages (128 x 64, 1024 bytes) after the commands a serial line would
// bring; the frame goes to the controller as it is.
#include <cstdint>

#include "status_screen.h"

// The controller's memory image, in RAM (.bss), and a sum of its bytes that a debugger or a test
// can read back.
std::uint8_t frame[StatusScreen::buffer_size];
volatile std::uint32_t frame_sum;

int main() {
    StatusScreen screen;
    screen.command("battery 15");
    screen.command("signal 1");
    screen.command("load 88");
    LowLevelRenderer renderer(frame, StatusScreen::panel);
    screen.draw(renderer, frame, 3);

    std::uint32_t sum = 0;
    for (const std::uint8_t byte : frame) {
        sum += byte;
    }
    frame_sum = sum;
    return 0;
}
