/*
 * Shows a one-bit picture in an SFML window and turns SFML events into calls on a WindowInput. A
 * successful open() has to come first, since it builds the Parts that the other methods
 * dereference unchecked. A picture goes from packed bits through show() into an RGBA buffer and on
 * to a texture, and reaches the screen at the next present(), which can redraw the same texture
 * repeatedly. Input runs the other way: handle_events() maps window positions back to display
 * pixels and drops those outside.
 */
#include "emulator/window.h"

#include <SFML/Graphics.hpp>

#include <cmath>
#include <vector>

#include "emulator/window_system.h"

namespace {

constexpr const char* window_title = "0.5Hz Update Emulator";

// Letters, digits and function keys are mapped by their distance from the first of their range, so
// both enumerations must keep these runs consecutive: Keyboard::C is 2 past A and gives 'A' + 2,
// 'C'.
emulator::Key key_of(sf::Keyboard::Key code) {
    using emulator::Key;
    using sf::Keyboard;
    if (code >= Keyboard::A && code <= Keyboard::Z) {
        return static_cast<Key>('A' + (code - Keyboard::A));
    }
    if (code >= Keyboard::Num0 && code <= Keyboard::Num9) {
        return static_cast<Key>('0' + (code - Keyboard::Num0));
    }
    if (code >= Keyboard::F1 && code <= Keyboard::F12) {
        return static_cast<Key>(static_cast<int>(Key::f1) + (code - Keyboard::F1));
    }
    switch (code) {
        case Keyboard::Space:
            return Key::space;
        case Keyboard::Enter:
            return Key::enter;
        case Keyboard::Escape:
            return Key::escape;
        case Keyboard::Backspace:
            return Key::backspace;
        case Keyboard::Tab:
            return Key::tab;
        case Keyboard::Delete:
            return Key::delete_key;
        case Keyboard::Insert:
            return Key::insert;
        case Keyboard::Home:
            return Key::home;
        case Keyboard::End:
            return Key::end;
        case Keyboard::PageUp:
            return Key::page_up;
        case Keyboard::PageDown:
            return Key::page_down;
        case Keyboard::Left:
            return Key::left;
        case Keyboard::Right:
            return Key::right;
        case Keyboard::Up:
            return Key::up;
        case Keyboard::Down:
            return Key::down;
        // Keys without a counterpart are still reported by handle_events(), as unknown.
        default:
            return Key::unknown;
    }
}

}  // namespace

// The sprite keeps a pointer to the texture beside it, so this object must stay at one address
// once open() has linked the two.
struct Window::Parts {
    emulator::DisplaySize size{};
    Presentation presentation;
    sf::RenderWindow window;
    sf::Texture texture;
    sf::Sprite sprite;
    std::vector<std::uint8_t> rgba;
    // Counted over all mouse buttons, so a drag lasts until the last one is released.
    int buttons_held = 0;

    // Window pixels to display pixels through the window's view, so a window the user has
    // resized still maps to the right display pixel.
    bool display_point(int window_x, int window_y, int& x, int& y) const {
        const sf::Vector2f point = window.mapPixelToCoords({window_x, window_y});
        // Rounding down before the cast matters left of and above the picture: -0.5 would truncate
        // to 0 and pass as inside, while floor gives -1, which is rejected.
        x = static_cast<int>(std::floor(point.x / presentation.scale));
        y = static_cast<int>(std::floor(point.y / presentation.scale));
        return x >= 0 && y >= 0 && x < size.width && y < size.height;
    }
};

Window::Window() = default;
// Defined here because unique_ptr can destroy Parts only where the type is complete.
Window::~Window() = default;

bool Window::open(emulator::DisplaySize size, Presentation presentation, const std::string& program,
                  std::string& reason) {
    WindowSystemProbe probe;
    if (!probe.connect(reason)) {
        return false;
    }
    end_in_one_line_when_the_window_system_is_lost(program);
    // SFML's window and texture connect to the display as soon as they are constructed, so
    // they are made only now that the display is known to answer.
    parts_ = std::make_unique<Parts>();
    Parts& parts = *parts_;
    parts.size = size;
    parts.presentation = presentation;
    const unsigned scale = static_cast<unsigned>(presentation.scale);
    parts.window.create(sf::VideoMode(static_cast<unsigned>(size.width) * scale,
                                      static_cast<unsigned>(size.height) * scale, 32),
                        sf::String(window_title), sf::Style::Default, sf::ContextSettings());
    if (!parts.window.isOpen()) {
        reason = "the window system refused it";
        return false;
    }
    // Sized once, four bytes a pixel; show() writes into it without checking or resizing.
    parts.rgba.assign(std::size_t(size.width) * std::size_t(size.height) * 4, 0);
    parts.texture.create(static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    parts.texture.setSmooth(false);
    // The true makes the sprite cover the whole texture, so the texture must already have its
    // size.
    parts.sprite.setTexture(parts.texture, true);
    parts.sprite.setScale(static_cast<float>(scale), static_cast<float>(scale));
    // Until the first refresh the display shows dark pixels rather than whatever creation left.
    std::vector<std::uint8_t> dark((std::size_t(size.width) * std::size_t(size.height) + 7) / 8, 0);
    // The bit count is rounded up to whole bytes: 250 x 122 is 30500 bits, hence 3813 bytes.
    show(dark.data());
    return true;
}

void Window::handle_events(WindowInput& input) {
    Parts& parts = *parts_;
    sf::Event event;
    // Empties the queue without waiting, so the call returns at once when nothing has happened.
    while (parts.window.pollEvent(event)) {
        int x = 0;
        int y = 0;
        switch (event.type) {
            case sf::Event::Closed:
                input.close_requested();
                break;
            case sf::Event::TextEntered:
                // The Delete key comes as a key press below; its character 127 is not taken
                // twice.
                if (event.text.unicode < 127) {
                    input.typed(static_cast<unsigned char>(event.text.unicode));
                }
                break;
            case sf::Event::KeyPressed:
            case sf::Event::KeyReleased: {
                const bool pressed = event.type == sf::Event::KeyPressed;
                if (pressed && event.key.code == sf::Keyboard::Delete) {
                    input.typed(127);
                }
                input.key(key_of(event.key.code), pressed);
                break;
            }
            case sf::Event::MouseButtonPressed:
                // Counted even outside the display, so a drag that starts there is reported once
                // it enters.
                ++parts.buttons_held;
                if (parts.display_point(event.mouseButton.x, event.mouseButton.y, x, y)) {
                    input.pointer(x, y, true);
                }
                break;
            case sf::Event::MouseButtonReleased:
                // Stops at 0 because a release can still arrive after lost focus has reset the
                // count.
                parts.buttons_held = parts.buttons_held > 0 ? parts.buttons_held - 1 : 0;
                if (parts.display_point(event.mouseButton.x, event.mouseButton.y, x, y)) {
                    input.pointer(x, y, false);
                }
                break;
            case sf::Event::MouseMoved:
                if (parts.buttons_held > 0 &&
                    parts.display_point(event.mouseMove.x, event.mouseMove.y, x, y)) {
                    input.pointer(x, y, true);
                }
                break;
            case sf::Event::LostFocus:
                // A release outside the window never comes.
                parts.buttons_held = 0;
                break;
            default:
                break;
        }
    }
}

void Window::show(const std::uint8_t* bits) {
    Parts& parts = *parts_;
    // Rows follow each other without padding bits, so width times height covers the picture.
    expand_bits_to_rgba(bits, parts.rgba.data(),
                        std::size_t(parts.size.width) * std::size_t(parts.size.height));
    parts.texture.update(parts.rgba.data());
}

void Window::present() {
    Parts& parts = *parts_;
    parts.window.clear(sf::Color(0, 0, 0, 255));
    parts.window.draw(parts.sprite, sf::RenderStates::Default);
    parts.window.display();
}
