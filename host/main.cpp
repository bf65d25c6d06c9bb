// display-emulator: a 400 x 300 one-bit display in a desktop window, redrawn every 500 ms, with
// the line typed in the terminal shown at its bottom.
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/display_geometry.h"
#include "host/presentation.h"
#include "host/refresh_tick.h"
#include "host/scene.h"
#include "host/terminal.h"
#include "host/window_system.h"
#include "renderer/low_level_renderer.h"

std::uint8_t bit_buffer[display_bit_buffer_size];
CommandLine command_line(stdout);

namespace {

constexpr const char* window_title = "0.5Hz Update Emulator";

void present(std::vector<std::uint8_t>& rgba, sf::Texture& texture) {
    expand_bits_to_rgba(bit_buffer, rgba.data(), display_pixel_count);
    texture.update(rgba.data());
}

int fail_to_open_window(TerminalCharacterMode& terminal, const std::string& reason) {
    terminal.restore();
    std::fprintf(stderr, "display-emulator: cannot open the window: %s\n", reason.c_str());
    return 1;
}

}  // namespace

int main() {
    TerminalCharacterMode terminal(STDIN_FILENO);
    ConsoleInput console(STDIN_FILENO);

    std::string reason;
    if (!window_system_reachable(reason)) {
        return fail_to_open_window(terminal, reason);
    }
    sf::RenderWindow window(sf::VideoMode(display_width, display_height, 32),
                            sf::String(window_title), sf::Style::Default, sf::ContextSettings());
    if (!window.isOpen()) {
        return fail_to_open_window(terminal, "the window system refused it");
    }
    std::vector<std::uint8_t> rgba(display_rgba_size, 0);
    sf::Texture texture;
    texture.create(display_width, display_height);
    texture.setSmooth(false);
    // Until the first tick the display shows dark pixels rather than whatever creation left.
    present(rgba, texture);
    sf::Sprite sprite(texture);
    sprite.setScale(1.f, 1.f);
    LowLevelRenderer renderer(bit_buffer, display_width, display_height);
    sf::Clock refresh_clock;
    RefreshTicker<sf::Clock> ticker(refresh_clock);

    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                window.close();
            }
        }
        console.poll(command_line);
        if (ticker.pass()) {
            draw_tick_picture(renderer, ticker.counter().inverted_mode(), command_line.text());
            present(rgba, texture);
        }
        window.clear(sf::Color(0, 0, 0, 255));
        window.draw(sprite, sf::RenderStates::Default);
        window.display();
    }
    terminal.restore();
    return 0;
}
