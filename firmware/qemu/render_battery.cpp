// A fixed pseudo-random battery of renderer calls, and a sweep of arcs, that prints one line per
// call: its number, a hash of the buffer after it, and the call itself. The same source runs on
// the desktop and on a Cortex-M4 under QEMU (through semihosting), so two runs that print the
// same lines drew the same bytes. With --dump N it prints the buffer after call N instead, so
// that a mismatch can be shown pixel by pixel.
//
// Every public operation is called, with clipping on and off, on buffers whose widths are not
// multiples of 8 (and on empty and negative sizes), in every built-in font and at odd scales,
// with angles past 360 and below 0, and with degenerate triangles; then the same calls on panels
// of every layout at every rotation, in their own layouts; bitmaps last, in a run of their own.
// The arguments stay where an operation's work is bounded: the renderer walks every pixel of a
// shape, even off the buffer.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "renderer/font.h"
#include "renderer/font_registry.h"
#include "renderer/low_level_renderer.h"

#if defined(DEVICE_IMPORTED_FONTS)
// Imported during the build (tests/device/CMakeLists.txt).
extern const Font font_helvR14;
extern const Font font_helvR14_rows;
extern const Font font_helvB24;
extern const Font font_helvB24_runs;
extern const Font font_sans_bold_56;
#endif

namespace {

struct NamedFont {
    const char* name;
    const Font* font;
};

// The Fonts of the text sweep: built-in ones as Fonts, and imported ones of any size in both
// glyph encodings (rows, repeated rows and runs) when the
// build has them.
const NamedFont text_fonts[] = {
    {"font_zxpix_text", &font_zxpix_text},     {"font_5x5_text", &font_5x5_text},
    {"font_BMplain_text", &font_BMplain_text},
#if defined(DEVICE_IMPORTED_FONTS)
    {"font_helvR14", &font_helvR14},           {"font_helvR14_rows", &font_helvR14_rows},
    {"font_helvB24", &font_helvB24},           {"font_helvB24_runs", &font_helvB24_runs},
    {"font_sans_bold_56", &font_sans_bold_56},
#endif
};
constexpr int text_font_count = sizeof text_fonts / sizeof text_fonts[0];

// Texts for the sweep: proportional and Latin-1 text, digits, and every kind of malformed UTF-8
// (a stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF, a sequence
// cut short by the NUL).
const char* const sweep_texts[] = {
    "Hello, World 0123456789",
    "21.5",
    "Gr\xC3\xBC\xC3\x9F"
    "e 21.5 \xC2\xB0"
    "C \xE2\x82\xAC 3,99",
    "\x80\xC0\xAF"
    "x\xED\xA0\x80\xF4\x90\x80\x80 \xE2\x82",
    "SALE",
    "A long description that wraps at its spaces\nand at a newline, in a box",
};
constexpr int sweep_text_count = sizeof sweep_texts / sizeof sweep_texts[0];

constexpr int largest_width = 400;
constexpr int largest_height = 300;
// Room for the largest buffer, a few bytes more for the negative sizes whose product is
// positive, and guard bytes that are hashed too, so that a write past the end shows.
constexpr int guard_bytes = 16;
constexpr int storage_bytes = (largest_width * largest_height + 7) / 8 + guard_bytes;

struct Size {
    int width;
    int height;
};

constexpr Size sizes[] = {
    {400, 300}, {0, 0},     {1, 1},  {7, 5},   {13, 7},   {33, 9},    {64, 64}, {63, 65}, {401, 3},
    {5, 299},   {-10, -10}, {-5, 3}, {100, 0}, {127, 93}, {250, 137}, {9, 1},   {1, 17},  {31, 31},
};
constexpr int size_count = sizeof sizes / sizeof sizes[0];

// xorshift32: the same sequence from the same seed on every platform.
class Random {
  public:
    explicit Random(std::uint32_t seed) : state(seed) {}

    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // Uniform enough in [low, high].
    int between(int low, int high) {
        const std::uint32_t span = static_cast<std::uint32_t>(std::int64_t{high} - low) + 1u;
        return static_cast<int>(std::int64_t{low} + (span == 0 ? next() : next() % span));
    }

    bool one_in(int n) { return next() % static_cast<std::uint32_t>(n) == 0; }

  private:
    std::uint32_t state;
};

struct Options {
    long operations = 2000;
    int arc_largest_radius = 150;
    int arc_radius_step = 1;
    int arc_angle_step = 1;
    long panel_operations = 1200;
    int bitmap_calls = 3000;
    long dump = -1;
};

class Battery {
  public:
    explicit Battery(const Options& options_) : options(options_), random(0x2545f491u) {}

    // Runs everything; false once the call to dump has been printed.
    bool run() {
        if (!fixed_cases()) {
            return false;
        }
        while (count < options.operations) {
            if (!scene()) {
                return false;
            }
        }
        return arc_sweep() && text_sweep() && panel_scenes() && bitmap_cases();
    }

  private:
    // The two triangles that change pixels under fast-math and under x87 arithmetic.
    bool fixed_cases() {
        start(Size{16, 8}, false);
        renderer.draw_filled_triangle(0, 0, 7, 6, 0, 6, true);
        if (!report("draw_filled_triangle(0, 0, 7, 6, 0, 6, 1)")) {
            return false;
        }
        start(Size{16, 8}, false);
        renderer.draw_filled_triangle(0, 0, 5, 3, 0, 3, true);
        return report("draw_filled_triangle(0, 0, 5, 3, 0, 3, 1)");
    }

    // A buffer of one size over a random background, and a run of random calls on it.
    bool scene() {
        const Size size = sizes[random.between(0, size_count - 1)];
        start(size, true);
        char line[96];
        std::snprintf(line, sizeof line, "buffer %d x %d, random background", size.width,
                      size.height);
        if (!report(line)) {
            return false;
        }
        for (int i = 0; i < 40 && count < options.operations; ++i) {
            if (!operation()) {
                return false;
            }
        }
        return true;
    }

    void start(Size size, bool random_background) {
        width = size.width;
        height = size.height;
        for (std::uint8_t& byte : storage) {
            byte = random_background ? static_cast<std::uint8_t>(random.next() >> 24) : 0;
        }
        renderer = LowLevelRenderer(storage, width, height);
        bytes_in_use = byte_count();
    }

    // Panels of every layout at every rotation, turn by turn, each a few sizes over a random
    // background with a run of random calls, until panel_operations calls have been made.
    bool panel_scenes() {
        static constexpr Size panel_sizes[] = {{250, 122}, {122, 250}, {128, 64}, {13, 7},
                                               {10, 9},    {33, 65},   {1, 1},    {0, 5},
                                               {296, 128}, {7, 300},   {64, 8},   {17, 3}};
        static constexpr PanelLayout panel_layouts[] = {PanelLayout::rows, PanelLayout::padded_rows,
                                                        PanelLayout::pages};
        const long end = count + options.panel_operations;
        for (long turn = 0; count < end; ++turn) {
            const PanelLayout layout = panel_layouts[turn % 3];
            const int rotation = static_cast<int>(90 * ((turn / 3) % 4));
            const Size size = panel_sizes[random.between(0, 11)];
            const Panel panel{size.width, size.height, layout, rotation};
            for (std::uint8_t& byte : storage) {
                byte = static_cast<std::uint8_t>(random.next() >> 24);
            }
            renderer = LowLevelRenderer(storage, panel);
            width = panel_logical_width(panel);
            height = panel_logical_height(panel);
            bytes_in_use = static_cast<std::int64_t>(panel_buffer_size(panel));
            char line[96];
            std::snprintf(line, sizeof line, "panel %d x %d, layout %d, rotation %d", size.width,
                          size.height, static_cast<int>(layout), rotation);
            if (!report(line)) {
                return false;
            }
            for (int i = 0; i < 40 && count < end; ++i) {
                if (!operation()) {
                    return false;
                }
            }
        }
        return true;
    }

    // A coordinate for an argument whose work does not grow with it (a centre, a text
    // position, a pixel, a clip edge): anywhere, the int limits included.
    int anywhere(int extent) {
        switch (random.between(0, 9)) {
            case 0:
                return random.one_in(2) ? INT_MIN : INT_MAX;
            case 1:
                return random.between(-100000, 100000);
            case 2:
                return random.between(-2 * extent - 50, 3 * extent + 50);
            default:
                return near(extent);
        }
    }

    // A coordinate for an argument that sets how many pixels a shape walks: near the buffer.
    int near(int extent) {
        if (random.one_in(5)) {
            return random.between(-extent - 40, 2 * extent + 40);
        }
        return random.between(-8, extent + 8);
    }

    int extent_x() const { return width > 0 ? width : 16; }
    int extent_y() const { return height > 0 ? height : 16; }
    int near_x() { return near(extent_x()); }
    int near_y() { return near(extent_y()); }

    int radius(int largest) {
        if (random.one_in(8)) {
            return random.between(-3, 2);
        }
        return random.between(0, random.one_in(4) ? largest : largest / 6);
    }

    int angle() {
        switch (random.between(0, 3)) {
            case 0:
                return 45 * random.between(-24, 24);
            case 1:
                return random.between(-1000, 1000);
            default:
                return random.between(0, 360);
        }
    }

    bool on() { return random.next() % 2 == 0; }

    std::string text() {
        std::string characters;
        const int length = random.between(0, 12);
        for (int i = 0; i < length; ++i) {
            // Mostly printable, some outside 32 to 127 (negative chars included).
            characters += static_cast<char>(random.one_in(6) ? random.between(-128, 31)
                                                             : random.between(32, 127));
        }
        return characters;
    }

    // A triangle, often a degenerate one: a point, a row, a column or three points on a line.
    void triangle(int* v) {
        for (int i = 0; i < 6; i += 2) {
            v[i] = near_x();
            v[i + 1] = near_y();
        }
        switch (random.between(0, 7)) {
            case 0:
                v[2] = v[4] = v[0];
                v[3] = v[5] = v[1];
                break;
            case 1:
                v[3] = v[5] = v[1];
                break;
            case 2:
                v[2] = v[4] = v[0];
                break;
            case 3:
                v[4] = 2 * v[2] - v[0];
                v[5] = 2 * v[3] - v[1];
                break;
            case 4:
                v[5] = v[3];
                break;
            default:
                break;
        }
    }

    bool operation() {
        char line[160];
        const bool lit = on();
        switch (random.between(0, 25)) {
            case 0: {
                const int x = random.one_in(6) ? anywhere(extent_x()) : near_x();
                const int y = random.one_in(6) ? anywhere(extent_y()) : near_y();
                const int w =
                    random.one_in(6) ? anywhere(extent_x()) : random.between(-4, extent_x());
                const int h =
                    random.one_in(6) ? anywhere(extent_y()) : random.between(-4, extent_y());
                renderer.set_clip_rect(x, y, w, h);
                std::snprintf(line, sizeof line, "set_clip_rect(%d, %d, %d, %d)", x, y, w, h);
                break;
            }
            case 1:
                renderer.reset_clip_rect();
                std::snprintf(line, sizeof line, "reset_clip_rect()");
                break;
            case 2: {
                const int x = anywhere(extent_x());
                const int y = anywhere(extent_y());
                renderer.set_pixel(x, y, lit);
                std::snprintf(line, sizeof line, "set_pixel(%d, %d, %d)", x, y, lit);
                break;
            }
            case 3: {
                const int x = anywhere(extent_x());
                const int y = anywhere(extent_y());
                std::snprintf(line, sizeof line,
                              "get_pixel(%d, %d) = %d, is_point_in_clip_rect = %d, "
                              "is_clipping_enabled = %d",
                              x, y, renderer.get_pixel(x, y), renderer.is_point_in_clip_rect(x, y),
                              renderer.is_clipping_enabled());
                break;
            }
            case 4: {
                const int x0 = near_x(), y0 = near_y(), x1 = near_x(), y1 = near_y();
                renderer.draw_line(x0, y0, x1, y1, lit);
                std::snprintf(line, sizeof line, "draw_line(%d, %d, %d, %d, %d)", x0, y0, x1, y1,
                              lit);
                break;
            }
            case 5:
            case 6: {
                const int x = near_x(), y = near_y();
                const int w = random.between(-3, extent_x() + 8);
                const int h = random.between(-3, extent_y() + 8);
                if (random.one_in(2)) {
                    renderer.draw_rectangle(x, y, w, h, lit);
                    std::snprintf(line, sizeof line, "draw_rectangle(%d, %d, %d, %d, %d)", x, y, w,
                                  h, lit);
                } else {
                    renderer.draw_filled_rectangle(x, y, w, h, lit);
                    std::snprintf(line, sizeof line, "draw_filled_rectangle(%d, %d, %d, %d, %d)", x,
                                  y, w, h, lit);
                }
                break;
            }
            case 7: {
                const int x = near_x(), y = near_y();
                const int w = random.between(-3, extent_x() + 8);
                const int h = random.between(-3, extent_y() + 8);
                const int r = random.between(-3, 60);
                renderer.draw_rounded_rectangle(x, y, w, h, r, lit);
                std::snprintf(line, sizeof line, "draw_rounded_rectangle(%d, %d, %d, %d, %d, %d)",
                              x, y, w, h, r, lit);
                break;
            }
            case 8: {
                const int x = anywhere(extent_x()), y = anywhere(extent_y());
                const int r = radius(300);
                const int quadrant = random.between(-1, 4);
                renderer.draw_corner_arc(x, y, r, quadrant, lit);
                std::snprintf(line, sizeof line, "draw_corner_arc(%d, %d, %d, %d, %d)", x, y, r,
                              quadrant, lit);
                break;
            }
            case 9:
            case 10:
            case 11:
            case 12: {
                int v[6];
                triangle(v);
                const char* name = nullptr;
                switch (random.between(0, 4)) {
                    case 0:
                        renderer.draw_triangle(v[0], v[1], v[2], v[3], v[4], v[5], lit);
                        name = "draw_triangle";
                        break;
                    case 1:
                        renderer.fill_bottom_flat_triangle(v[0], v[1], v[2], v[3], v[4], v[5], lit);
                        name = "fill_bottom_flat_triangle";
                        break;
                    case 2:
                        renderer.fill_top_flat_triangle(v[0], v[1], v[2], v[3], v[4], v[5], lit);
                        name = "fill_top_flat_triangle";
                        break;
                    default:
                        renderer.draw_filled_triangle(v[0], v[1], v[2], v[3], v[4], v[5], lit);
                        name = "draw_filled_triangle";
                        break;
                }
                std::snprintf(line, sizeof line, "%s(%d, %d, %d, %d, %d, %d, %d)", name, v[0], v[1],
                              v[2], v[3], v[4], v[5], lit);
                break;
            }
            case 13: {
                std::vector<std::pair<int, int>> points(
                    static_cast<std::size_t>(random.between(0, 7)));
                for (std::pair<int, int>& point : points) {
                    point = {near_x(), near_y()};
                }
                const bool filled = random.one_in(2);
                const bool as_vector = random.one_in(2);
                if (filled) {
                    as_vector ? renderer.draw_filled_polygon(points, lit)
                              : renderer.draw_filled_polygon(points.data(), points.size(), lit);
                } else {
                    as_vector ? renderer.draw_polygon(points, lit)
                              : renderer.draw_polygon(points.data(), points.size(), lit);
                }
                int length = std::snprintf(line, sizeof line, "%s(%s{",
                                           filled ? "draw_filled_polygon" : "draw_polygon",
                                           as_vector ? "vector" : "array");
                for (const std::pair<int, int>& point : points) {
                    length +=
                        std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                                      " (%d, %d)", point.first, point.second);
                }
                std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                              " }, %d)", lit);
                break;
            }
            case 14:
            case 15: {
                const int x = anywhere(extent_x()), y = anywhere(extent_y());
                if (random.one_in(2)) {
                    const int r = random.one_in(20) ? random.between(0, 20000) : radius(300);
                    renderer.draw_circle(x, y, r, lit);
                    std::snprintf(line, sizeof line, "draw_circle(%d, %d, %d, %d)", x, y, r, lit);
                } else {
                    const int r = radius(150);
                    renderer.draw_filled_circle(x, y, r, lit);
                    std::snprintf(line, sizeof line, "draw_filled_circle(%d, %d, %d, %d)", x, y, r,
                                  lit);
                }
                break;
            }
            case 16:
            case 17: {
                const int x = anywhere(extent_x()), y = anywhere(extent_y());
                if (random.one_in(2)) {
                    const int rx = random.one_in(20) ? random.between(0, 20000) : radius(300);
                    const int ry = random.one_in(20) ? random.between(0, 20000) : radius(300);
                    renderer.draw_ellipse(x, y, rx, ry, lit);
                    std::snprintf(line, sizeof line, "draw_ellipse(%d, %d, %d, %d, %d)", x, y, rx,
                                  ry, lit);
                } else {
                    const int rx = radius(200), ry = radius(200);
                    renderer.draw_filled_ellipse(x, y, rx, ry, lit);
                    std::snprintf(line, sizeof line, "draw_filled_ellipse(%d, %d, %d, %d, %d)", x,
                                  y, rx, ry, lit);
                }
                break;
            }
            case 18:
            case 19: {
                const int x = anywhere(extent_x()), y = anywhere(extent_y());
                const int r = radius(120);
                const int from = angle(), to = angle();
                renderer.draw_arc(x, y, r, from, to, lit);
                std::snprintf(line, sizeof line, "draw_arc(%d, %d, %d, %d, %d, %d)", x, y, r, from,
                              to, lit);
                break;
            }
            case 20: {
                const BuiltinFont& font = builtin_fonts[random.between(0, builtin_font_count - 1)];
                renderer.set_font(font.table);
                std::snprintf(line, sizeof line, "set_font(&%s)", font.name);
                break;
            }
            case 21: {
                const int x = anywhere(extent_x()), y = anywhere(extent_y());
                const char c = static_cast<char>(random.between(-128, 127));
                if (random.one_in(2)) {
                    renderer.draw_char_vcol(x, y, c);
                    std::snprintf(line, sizeof line, "draw_char_vcol(%d, %d, %d)", x, y,
                                  static_cast<unsigned char>(c));
                } else {
                    const int scale = random.between(-2, 6);
                    renderer.draw_char_scaled(x, y, c, scale);
                    std::snprintf(line, sizeof line, "draw_char_scaled(%d, %d, %d, %d)", x, y,
                                  static_cast<unsigned char>(c), scale);
                }
                break;
            }
            case 22:
            case 23: {
                const int x = anywhere(extent_x()), y = anywhere(extent_y());
                std::string characters = text();
                const int spacing = random.between(-8, 8);
                const int form = random.between(0, 2);
                if (form == 0) {
                    renderer.draw_string(x, y, characters.c_str(), spacing);
                } else if (form == 1) {
                    // The string form draws embedded NULs as empty cells.
                    if (!characters.empty() && random.one_in(2)) {
                        characters[characters.size() / 2] = '\0';
                    }
                    renderer.draw_string(x, y, characters, spacing);
                } else {
                    const int scale = random.between(-2, 5);
                    renderer.draw_string_scaled(x, y, characters.c_str(), scale, spacing);
                    std::snprintf(line, sizeof line, "draw_string_scaled(%d, %d, %s, %d, %d)", x, y,
                                  quoted(characters).c_str(), scale, spacing);
                    break;
                }
                std::snprintf(line, sizeof line, "draw_string(%d, %d, %s%s, %d)", x, y,
                              form == 1 ? "std::string " : "", quoted(characters).c_str(), spacing);
                break;
            }
            case 24:
                renderer.invert_buffer();
                std::snprintf(line, sizeof line, "invert_buffer()");
                break;
            default:
                if (random.one_in(3)) {
                    renderer.clear_buffer();
                    std::snprintf(line, sizeof line, "clear_buffer()");
                } else {
                    std::snprintf(line, sizeof line, "is_clipping_enabled() = %d",
                                  renderer.is_clipping_enabled());
                }
                break;
        }
        return report(line);
    }

    static std::string quoted(const std::string& characters) {
        std::string result = "\"";
        for (const char c : characters) {
            if (c >= 32 && c < 127 && c != '"' && c != '\\') {
                result += c;
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
                result += escape;
            }
        }
        return result + "\"";
    }

    // Every radius up to the largest against whole-degree bounds: each arc begins at one bound
    // and ends 45 degrees later, so every bound is used as a start and as an end.
    bool arc_sweep() {
        constexpr int side = 2 * 150 + 3;
        char line[64];
        for (int r = 0; r <= options.arc_largest_radius; r += options.arc_radius_step) {
            for (int bound = 0; bound < 360; bound += options.arc_angle_step) {
                start(Size{side, side}, false);
                renderer.draw_arc(side / 2, side / 2, r, bound, bound + 45, true);
                std::snprintf(line, sizeof line, "draw_arc(%d, %d, %d, %d, %d, 1)", side / 2,
                              side / 2, r, bound, bound + 45);
                if (!report(line)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Text in Fonts on buffers of every size: placed anywhere, clipped or not, lit and dark,
    // measured, in boxes of every alignment, and highlighted by invert_rectangle.
    bool text_sweep() {
        char line[200];
        for (int i = 0; i < 600; ++i) {
            if (i % 20 == 0) {
                start(sizes[random.between(0, size_count - 1)], true);
                std::snprintf(line, sizeof line, "buffer %d x %d, random background", width,
                              height);
                if (!report(line)) {
                    return false;
                }
            }
            const NamedFont& font = text_fonts[random.between(0, text_font_count - 1)];
            const int text_number = random.between(0, sweep_text_count - 1);
            const char* const text = sweep_texts[text_number];
            const bool on = !random.one_in(3);
            if (random.one_in(2)) {
                // One draw a statement: the order of a call's arguments is the compiler's.
                const int clip_x = anywhere(extent_x());
                const int clip_y = anywhere(extent_y());
                const int clip_w = random.between(-5, extent_x() + 10);
                const int clip_h = random.between(-5, extent_y() + 10);
                renderer.set_clip_rect(clip_x, clip_y, clip_w, clip_h);
            } else {
                renderer.reset_clip_rect();
            }
            const int x = random.one_in(4) ? anywhere(extent_x()) : near_x();
            const int y = random.one_in(4) ? anywhere(extent_y()) : near_y();
            switch (random.between(0, 5)) {
                case 0:
                case 1:
                case 2: {
                    const int end = renderer.draw_text(x, y, text, *font.font, on);
                    std::snprintf(line, sizeof line, "draw_text(%d, %d, text %d, %s, %d) = %d", x,
                                  y, text_number, font.name, on, end);
                    break;
                }
                case 3: {
                    const int w = random.between(-5, extent_x() + 20);
                    const int h = random.between(-5, extent_y() + 20);
                    const int align = random.between(0, 2);
                    const TextBoxFit fit = renderer.draw_text_box(
                        x, y, w, h, text, *font.font, static_cast<TextAlign>(align), on);
                    std::snprintf(line, sizeof line,
                                  "draw_text_box(%d, %d, %d, %d, text %d, %s, %d, %d) = %d, %d, %d",
                                  x, y, w, h, text_number, font.name, align, on,
                                  static_cast<int>(fit.bytes), fit.lines, fit.complete);
                    break;
                }
                case 4: {
                    const int w = random.between(-5, extent_x() + 20);
                    const int h = random.between(-5, extent_y() + 20);
                    renderer.invert_rectangle(x, y, w, h);
                    std::snprintf(line, sizeof line, "invert_rectangle(%d, %d, %d, %d)", x, y, w,
                                  h);
                    break;
                }
                default:
                    std::snprintf(line, sizeof line, "text_width(%s, text %d) = %d", font.name,
                                  text_number, text_width(*font.font, text));
                    break;
            }
            if (!report(line)) {
                return false;
            }
        }
        return true;
    }

    // Bitmaps on a random background, from a sequence of their own so that the calls above keep
    // their numbers: narrow ones and ones wider than the buffer, of widths that are rarely whole
    // bytes, at positions that are rarely byte-aligned, cut by every edge of the buffer and of
    // the clip, with draw_bitmap lit and dark and draw_image.
    bool bitmap_cases() {
        Random saved = random;
        random = Random(0x9e3779b9u);
        char line[160];
        for (int call = 0; call < options.bitmap_calls; ++call) {
            if (call % 20 == 0) {
                // Mostly buffers that a bitmap can land in whole or in part.
                constexpr Size roomy[] = {{400, 300}, {127, 93}, {250, 137}, {64, 64},
                                          {63, 65},   {401, 3},  {31, 31}};
                const Size size =
                    random.one_in(5) ? sizes[random.between(0, size_count - 1)]
                                     : roomy[random.between(0, sizeof roomy / sizeof roomy[0] - 1)];
                start(size, true);
                std::snprintf(line, sizeof line, "buffer %d x %d, random background", size.width,
                              size.height);
                if (!report(line)) {
                    return false;
                }
            }
            int clip[4] = {};
            const bool clipped = random.one_in(2);
            if (clipped) {
                clip[0] = random.between(-8, extent_x());
                clip[1] = random.between(-8, extent_y());
                clip[2] = random.between(0, extent_x() + 8);
                clip[3] = random.between(0, extent_y() + 8);
                renderer.set_clip_rect(clip[0], clip[1], clip[2], clip[3]);
            } else {
                renderer.reset_clip_rect();
            }
            Bitmap bitmap = random_bitmap();
            // Mostly where some of the bitmap lands on the buffer, cut by any of its edges.
            const int x = random.one_in(10) ? anywhere(extent_x())
                                            : random.between(-bitmap.width - 4, extent_x() + 4);
            const int y = random.one_in(10) ? anywhere(extent_y())
                                            : random.between(-bitmap.height - 4, extent_y() + 4);
            const int form = random.between(0, 2);
            if (form == 2) {
                renderer.draw_image(x, y, bitmap);
            } else {
                renderer.draw_bitmap(x, y, bitmap, form == 1);
            }
            int length =
                std::snprintf(line, sizeof line, "%s(%d, %d, {%d x %d, bits %08lx}",
                              form == 2 ? "draw_image" : "draw_bitmap", x, y, bitmap.width,
                              bitmap.height, static_cast<unsigned long>(bitmap_hash(bitmap)));
            length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                                    form == 2 ? ")" : ", %d)", form == 1);
            if (clipped) {
                std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                              " in clip (%d, %d, %d, %d)", clip[0], clip[1], clip[2], clip[3]);
            }
            if (!report(line)) {
                return false;
            }
        }
        random = saved;
        return true;
    }

    // Random bits, mostly in a narrow bitmap or one as wide as the largest buffer and more; now
    // and then an empty one. The bitmap's bytes end where its rows do, so a read past them shows
    // under a sanitizer on the desktop.
    Bitmap random_bitmap() {
        int width = 0;
        switch (random.between(0, 7)) {
            case 0:
                width = random.between(-2, 0);
                break;
            case 1:
            case 2:
            case 3:
                width = random.between(1, 24);
                break;
            default:
                width = random.between(25, largest_bitmap_width);
                break;
        }
        const int height =
            random.one_in(12) ? random.between(-2, 0) : random.between(1, largest_bitmap_height);
        const std::size_t bytes =
            width > 0 && height > 0
                ? static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height)
                : 0;
        std::uint8_t* bits = bitmap_storage + sizeof bitmap_storage - bytes;
        for (std::size_t i = 0; i < bytes; ++i) {
            bits[i] = static_cast<std::uint8_t>(random.next() >> 24);
        }
        return Bitmap{width, height, bits};
    }

    static std::uint32_t bitmap_hash(const Bitmap& bitmap) {
        std::uint32_t value = 2166136261u;
        if (bitmap.width > 0 && bitmap.height > 0) {
            const std::size_t bytes = static_cast<std::size_t>((bitmap.width + 7) / 8) *
                                      static_cast<std::size_t>(bitmap.height);
            for (std::size_t i = 0; i < bytes; ++i) {
                value = (value ^ bitmap.bits[i]) * 16777619u;
            }
        }
        return value;
    }

    std::int64_t byte_count() const {
        const std::int64_t bytes = (std::int64_t{width} * height + 7) / 8;
        return bytes > 0 ? bytes : 0;
    }

    // FNV-1a over the buffer's bytes and the guard bytes after them.
    std::uint32_t hash() const {
        std::uint32_t value = 2166136261u;
        const std::int64_t end = bytes_in_use + guard_bytes;
        for (std::int64_t i = 0; i < end; ++i) {
            value = (value ^ storage[i]) * 16777619u;
        }
        return value;
    }

    // Prints the call's line, or, for the call to dump, the buffer; false after the dump.
    bool report(const char* call) {
        const long number = count++;
        if (options.dump < 0) {
            std::printf("%ld %08lx %s\n", number, static_cast<unsigned long>(hash()), call);
            return true;
        }
        if (number != options.dump) {
            return true;
        }
        std::printf("dump %ld %d %d %s\n", number, width, height, call);
        const std::int64_t end = bytes_in_use + guard_bytes;
        for (std::int64_t i = 0; i < end; ++i) {
            std::printf("%02x%s", storage[i], (i + 1) % 32 == 0 || i + 1 == end ? "\n" : "");
        }
        return false;
    }

    static constexpr int largest_bitmap_width = largest_width + 21;
    static constexpr int largest_bitmap_height = 40;

    const Options options;
    Random random;
    std::uint8_t bitmap_storage[(largest_bitmap_width + 7) / 8 * largest_bitmap_height] = {};
    long count = 0;
    std::uint8_t storage[storage_bytes] = {};
    int width = 0;
    int height = 0;
    std::int64_t bytes_in_use = 0;
    LowLevelRenderer renderer{storage, 0, 0};
};

bool parse_number(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

void print_help() {
    std::printf(
        "Usage: render_battery [--operations N] [--arc-radius R] [--arc-radius-step S]\n"
        "                      [--arc-angle-step D] [--panel-operations P] [--bitmaps B]\n"
        "                      [--dump N]\n"
        "Draws a fixed pseudo-random battery of N renderer calls (default 2000), then arcs of\n"
        "every S-th radius from 0 to R (default 150, 1) starting at every D-th degree (default\n"
        "1), and prints one line per call: its number, an FNV-1a hash of the buffer after it and\n"
        "the call; then P calls (default 1200) on panels of every layout and rotation, then B\n"
        "bitmaps (default 3000). --dump N prints the buffer after call N in hexadecimal "
        "instead.\n");
}

// Static: the battery's buffer is too large for a small device's stack.
Battery* battery_storage(const Options& options) {
    alignas(Battery) static unsigned char storage[sizeof(Battery)];
    return new (storage) Battery(options);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (std::strcmp(name, "--help") == 0) {
            print_help();
            return 0;
        }
        // Every option takes one number.
        const char* const text = i + 1 < argc ? argv[++i] : "";
        long value = 0;
        bool valid = false;
        if (std::strcmp(name, "--operations") == 0) {
            valid = parse_number(text, 0, 100000000, &options.operations);
        } else if (std::strcmp(name, "--arc-radius") == 0) {
            valid = parse_number(text, -1, 150, &value);
            options.arc_largest_radius = static_cast<int>(value);
        } else if (std::strcmp(name, "--arc-radius-step") == 0) {
            valid = parse_number(text, 1, 151, &value);
            options.arc_radius_step = static_cast<int>(value);
        } else if (std::strcmp(name, "--arc-angle-step") == 0) {
            valid = parse_number(text, 1, 360, &value);
            options.arc_angle_step = static_cast<int>(value);
        } else if (std::strcmp(name, "--panel-operations") == 0) {
            valid = parse_number(text, 0, 100000000, &options.panel_operations);
        } else if (std::strcmp(name, "--bitmaps") == 0) {
            valid = parse_number(text, 0, 10000000, &value);
            options.bitmap_calls = static_cast<int>(value);
        } else if (std::strcmp(name, "--dump") == 0) {
            valid = parse_number(text, 0, 1000000000, &options.dump);
        } else {
            std::fprintf(stderr, "render_battery: unknown option '%s' (see --help)\n", name);
            return 2;
        }
        if (!valid) {
            std::fprintf(stderr, "render_battery: bad value '%s' for %s (see --help)\n", text,
                         name);
            return 2;
        }
    }
    battery_storage(options)->run();
    std::printf("end\n");
    return 0;
}
