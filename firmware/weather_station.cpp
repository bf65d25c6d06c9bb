// The weather station's screen on the device: the very source of examples/weather_station,
// drawn into the 400 x 300 frame after the commands that a keypad or a serial line would bring.
#include <cstdint>

#include "weather_screen.h"

// The frame, in RAM (.bss), and a sum of its bytes that a debugger or a test can read back.
std::uint8_t frame[(WeatherScreen::width * WeatherScreen::height + 7) / 8];
volatile std::uint32_t frame_sum;

int main() {
    WeatherScreen screen;
    screen.command("city Tromso");
    screen.command("temp -3");
    screen.command("sky rainy");
    LowLevelRenderer renderer(frame, WeatherScreen::width, WeatherScreen::height);
    screen.draw(renderer, "");

    std::uint32_t sum = 0;
    for (const std::uint8_t byte : frame) {
        sum += byte;
    }
    frame_sum = sum;
    return 0;
}
