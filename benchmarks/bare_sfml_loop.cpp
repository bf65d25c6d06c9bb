// The least an idle display-emulator can cost: a 400 x 300 window with a texture and a sprite,
// paced by the same 10 ms wait for standard input, and each pass the same clear, sprite draw and
// display. It draws no scene, runs no tick and reads no byte; benchmarks/idle_cpu.sh compares
// the emulator's processor time with this program's.
#include <sys/select.h>
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <vector>

namespace {

void wait_for_standard_input_10ms() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval timeout{0, 10000};
    select(1, &readable, nullptr, nullptr, &timeout);
}

}  // namespace

int main() {
    sf::RenderWindow window(sf::VideoMode(400, 300, 32), sf::String("0.5Hz Update Emulator"),
                            sf::Style::Default, sf::ContextSettings());
    std::vector<std::uint8_t> rgba(400 * 300 * 4, 0);
    sf::Texture texture;
    texture.create(400, 300);
    texture.setSmooth(false);
    texture.update(rgba.data());
    sf::Sprite sprite(texture);
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                window.close();
            }
        }
        wait_for_standard_input_10ms();
        window.clear(sf::Color(0, 0, 0, 255));
        window.draw(sprite);
        window.display();
    }
    return 0;
}
