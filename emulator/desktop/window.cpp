/*
 * Shows a picture of one-byte levels in an SFML window and passes the window's events on to a
 * WindowInput. open has to succeed before the other methods are used, since they work on the Parts
 * it creates. New pictures, a changed stale mark, resizes, regained focus and exposure only set
 * needs_drawing. present then does the drawing, if that flag is set: levels are composed into RGBA
 * pixels, copied to the texture and put on the screen.
 */
#include "emulator/desktop/window.h"

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "emulator/desktop/window_system.h"
#include "emulator/pictures/message_line.h"

namespace emulator {

namespace {

// The three ranges rely on SFML numbering its letters, digits and function keys consecutively, and
// on Key doing the same from f1 on. Keyboard::C is 2 past A, so it gives 'A' + 2, which is 'C',
// with or without Shift. Digits of the numeric pad have codes of their own and come out as
// unknown.
Key key_of(sf::Keyboard::Key code) {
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
        default:
            return Key::unknown;
    }
}

}  // namespace

// Two sets of measures live here: size and levels count display pixels and stay fixed after open,
// while width, height, placement, rgba and texture follow the window and are changed together by
// take_size.
struct Window::Parts {
    DisplaySize size{};
    Presentation presentation;
    Placement placement;
    int width = 0;
    int height = 0;
    sf::RenderWindow window;
    sf::Texture texture;
    sf::Sprite sprite;
    std::vector<std::uint8_t> levels;
    std::vector<std::uint8_t> rgba;
    ExposureWatch exposure;
    WindowSlot slot;
    // Starts true, so that the first present draws even if the first picture equals the zeroed
    // levels.
    bool needs_drawing = true;
    bool stale = false;
    // A count instead of a flag, so that letting go of one of two buttons does not end a drag.
    int buttons_held = 0;

    bool display_point(int window_x, int window_y, int& x, int& y) const {
        return window_to_display(placement, size, window_x, window_y, x, y);
    }

    // The window's pixels one to one, whatever its size: the picture is placed by us.
    void take_size(int new_width, int new_height) {
        width = new_width;
        height = new_height;
        // SFML keeps the old view when a window is resized and stretches it to the new size; a
        // view of exactly the window's size prevents that.
        window.setView(sf::View(
            sf::FloatRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height))));
        placement = place_picture(size, width, height);
        // Four bytes for each window pixel: 400 x 300 takes 480000. The casts come before the
        // products, so that these are not computed in int.
        rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        texture.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
        texture.setSmooth(false);
        // The true resets the sprite's rectangle to the whole new texture; otherwise it would keep
        // the extent of the previous one.
        sprite.setTexture(texture, true);
        needs_drawing = true;
    }
};

// Both are defined here because Parts is complete only in this file, and its owning pointer needs
// the complete type to delete it.
Window::Window() = default;
Window::~Window() = default;

bool Window::open(DisplaySize size, Presentation presentation, const std::string& program,
                  const std::string& title, std::string& reason) {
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
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const int desktop_width = static_cast<int>(desktop.width);
    const int desktop_height = static_cast<int>(desktop.height);
    int scale = presentation.scale;
    // A desktop size of 0 is taken as unknown, and the scale is kept. Otherwise one side too long
    // is enough: 800 x 480 at scale 3 needs 2400 x 1440, which a 1920 x 1080 desktop cannot hold.
    if (desktop_width > 0 && desktop_height > 0 &&
        (size.width * scale > desktop_width || size.height * scale > desktop_height)) {
        const int fitting = fitting_scale(size, desktop_width, desktop_height);
        if (fitting < scale) {
            print_message(program, "--scale " + std::to_string(scale) + " needs a " +
                                       std::to_string(size.width * scale) + " x " +
                                       std::to_string(size.height * scale) +
                                       " window, larger than the " + std::to_string(desktop_width) +
                                       " x " + std::to_string(desktop_height) + " desktop; scale " +
                                       std::to_string(fitting) + " instead");
            scale = fitting;
        }
    }
    // Stored back so that opening_scale reports, and present composes with, the scale really used.
    parts.presentation.scale = scale;
    const int width = size.width * scale;
    const int height = size.height * scale;
    // The title is decoded as UTF-8 explicitly, since SFML would convert a plain std::string by
    // the current locale.
    parts.window.create(
        sf::VideoMode(static_cast<unsigned>(width), static_cast<unsigned>(height), 32),
        sf::String::fromUtf8(title.begin(), title.end()), sf::Style::Default,
        sf::ContextSettings());
    // create returns nothing, so a failure shows only here.
    if (!parts.window.isOpen()) {
        reason = "the window system refused it";
        return false;
    }
    // SFML centres a new window on a square of the screen's width; placed by us, it opens in
    // the middle of the desktop, or a step away from the emulator windows opened before it.
    int left = 0;
    int top = 0;
    WindowSlot::position(parts.slot.claim(), desktop_width, desktop_height, width, height, left,
                         top);
    parts.window.setPosition(sf::Vector2i(left, top));
    parts.exposure.watch(static_cast<unsigned long>(parts.window.getSystemHandle()));
    // Sized once, for the display and not the window; show_levels takes its element count from
    // this vector.
    parts.levels.assign(std::size_t(size.width) * std::size_t(size.height), 0);
    parts.take_size(width, height);
    return true;
}

// Stays the same when the user resizes the window, as take_size leaves presentation alone.
int Window::opening_scale() const {
    return parts_->presentation.scale;
}

// Empties the event queue without waiting and draws nothing itself; redraws are left to the next
// present.
void Window::handle_events(WindowInput& input) {
    Parts& parts = *parts_;
    sf::Event event;
    while (parts.window.pollEvent(event)) {
        int x = 0;
        int y = 0;
        switch (event.type) {
            case sf::Event::Closed:
                input.close_requested();
                break;
            case sf::Event::Resized:
                // An empty size is skipped and the former buffers stay, since a texture cannot be
                // created with a zero side.
                if (event.size.width > 0 && event.size.height > 0) {
                    parts.take_size(static_cast<int>(event.size.width),
                                    static_cast<int>(event.size.height));
                }
                break;
            case sf::Event::GainedFocus:
                parts.needs_drawing = true;
                break;
            case sf::Event::TextEntered:
                // The Delete key comes as a key press below; its character 127 is not taken
                // twice.
                if (event.text.unicode < 127) {
                    // A key that produces text is reported twice, in different forms: its
                    // character here, and its press and release through input.key below.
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
                // Counted before the position is tested, so a drag that starts beside the picture
                // is still followed once it enters it.
                ++parts.buttons_held;
                if (parts.display_point(event.mouseButton.x, event.mouseButton.y, x, y)) {
                    input.pointer(x, y, true);
                }
                break;
            case sf::Event::MouseButtonReleased:
                // Held at 0, because LostFocus may have cleared the count before this release
                // arrives.
                parts.buttons_held = parts.buttons_held > 0 ? parts.buttons_held - 1 : 0;
                if (parts.display_point(event.mouseButton.x, event.mouseButton.y, x, y)) {
                    input.pointer(x, y, false);
                }
                break;
            case sf::Event::MouseMoved:
                // Moves are passed on only while a button is down, so hovering sends nothing.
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
    // After the window library's own events: a lost X display is then found first on its
    // connection, as it would be without the watch.
    if (parts.exposure.exposed()) {
        parts.needs_drawing = true;
    }
}

// levels must hold as many bytes as the display has pixels, because both the comparison and the
// copy run over that length. An identical picture returns early and costs no redraw.
void Window::show_levels(const std::uint8_t* levels) {
    Parts& parts = *parts_;
    if (std::equal(parts.levels.begin(), parts.levels.end(), levels)) {
        return;
    }
    std::copy(levels, levels + parts.levels.size(), parts.levels.begin());
    parts.needs_drawing = true;
}

// Expands into a temporary buffer, so that show_levels still has the previous levels to compare
// with.
void Window::show(const std::uint8_t* bits) {
    Parts& parts = *parts_;
    std::vector<std::uint8_t> levels(parts.levels.size());
    expand_bits_to_levels(bits, levels.data(), levels.size());
    show_levels(levels.data());
}

// Only a change of the mark asks for a redraw, and the "or" keeps one that is already pending.
void Window::mark_stale(bool stale) {
    Parts& parts = *parts_;
    parts.needs_drawing = parts.needs_drawing || parts.stale != stale;
    parts.stale = stale;
}

void Window::present() {
    Parts& parts = *parts_;
    if (!parts.needs_drawing) {
        return;
    }
    parts.needs_drawing = false;
    compose_window(parts.levels.data(), parts.size, parts.presentation, parts.placement,
                   parts.width, parts.height, parts.rgba.data());
    // Marks the composed pixels and not the levels, so the next composition after the mark is
    // lifted is plain again. The emulator:: is needed, as the member function of the same name
    // hides the free one.
    if (parts.stale) {
        emulator::mark_stale(parts.rgba.data(), parts.width, parts.height);
    }
    // update reads width x height x 4 bytes for the whole texture, which fits only because
    // take_size sizes rgba and texture alike.
    parts.texture.update(parts.rgba.data());
    parts.window.clear(sf::Color(0, 0, 0, 255));
    parts.window.draw(parts.sprite, sf::RenderStates::Default);
    parts.window.display();
}

}  // namespace emulator
