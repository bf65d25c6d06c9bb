// Draws into a buffer of its own through the installed renderer and checks the bits by hand,
// from the documented buffer format alone. Prints each mismatch and exits 1 if there was one.
#include <renderer/bitmap_picture.h>
#include <renderer/fonts.h>
#include <renderer/low_level_renderer.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int width = 400;
constexpr int height = 300;
constexpr std::size_t buffer_bytes = (width * height + 7) / 8;  // 15000
constexpr std::size_t guard_bytes = 16;
constexpr std::uint8_t guard_value = 0x5A;

// The display buffer with guard bytes on both sides, to catch a write outside it.
std::uint8_t storage[guard_bytes + buffer_bytes + guard_bytes];
std::uint8_t* const buffer = storage + guard_bytes;

int failures = 0;

void expect(bool condition, const char* what) {
    if (!condition) {
        std::printf("consumer: FAILED: %s\n", what);
        ++failures;
    }
}

bool lit(int x, int y) {
    const int bit = y * width + x;
    return (buffer[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

int lit_count() {
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            count += lit(x, y) ? 1 : 0;
        }
    }
    return count;
}

// Whether the 6 x 8 cell at (x, y) shows exactly the glyph of c in the table.
bool cell_shows(int x, int y, const FontTable& table, char c) {
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 8; ++row) {
            const bool bit = (table[c - 32][column] >> row) & 1u;
            if (lit(x + column, y + row) != bit) {
                return false;
            }
        }
    }
    return true;
}

// A font of the caller's own: only 'A' (a frame with one dot) and 'B' (a full 6 x 8 block).
FontTable own_font = {};

// An icon written as a picture, packed at compile time by the installed header.
constexpr const char* arrow_rows[] = {"..#..", ".###.", "#####"};
static_assert(bitmap_picture::is_well_formed<5>(arrow_rows), "rows of 5 '#' or '.'");
constexpr auto arrow_bytes = bitmap_picture::pack<5>(arrow_rows);
const Bitmap arrow = {5, 3, arrow_bytes.bytes};

}  // namespace

int main() {
    std::memset(storage, guard_value, sizeof storage);
    LowLevelRenderer renderer(buffer, width, height);
    renderer.clear_buffer();
    expect(lit_count() == 0, "clear_buffer leaves every pixel dark");

    // The bit format: pixel (x, y) is bit y * 400 + x, most significant bit first.
    renderer.set_pixel(0, 0, true);
    renderer.set_pixel(9, 0, true);
    renderer.set_pixel(3, 1, true);
    expect(buffer[0] == 0x80, "pixel (0, 0) is the top bit of byte 0");
    expect(buffer[1] == 0x40, "pixel (9, 0) is bit 6 of byte 1");
    expect(buffer[50] == 0x10, "pixel (3, 1) is bit 4 of byte 50");
    renderer.set_pixel(-1, 0, true);
    renderer.set_pixel(width, height - 1, true);
    expect(lit_count() == 3, "pixels outside the buffer are dropped");
    renderer.clear_buffer();

    // A full-width line on the last row fills the last 50 bytes exactly.
    renderer.draw_line(0, height - 1, width - 1, height - 1, true);
    bool last_row_full = true;
    for (std::size_t i = buffer_bytes - 50; i < buffer_bytes; ++i) {
        last_row_full = last_row_full && buffer[i] == 0xFF;
    }
    expect(last_row_full, "a line across the last row sets its 50 bytes");
    expect(buffer[buffer_bytes - 51] == 0, "the row above the line stays dark");
    renderer.clear_buffer();

    // Rectangles, outlined and filled.
    renderer.draw_filled_rectangle(10, 20, 5, 3, true);
    expect(lit(10, 20) && lit(14, 22) && !lit(15, 22) && !lit(10, 23), "filled rectangle edges");
    expect(lit_count() == 15, "a 5 x 3 filled rectangle lights 15 pixels");
    renderer.draw_filled_rectangle(10, 20, 5, 3, false);
    expect(lit_count() == 0, "the same rectangle with on = false clears it again");
    renderer.draw_rectangle(100, 100, 4, 4, true);
    expect(lit_count() == 12 && !lit(101, 101) && lit(103, 103),
           "a 4 x 4 outline lights 12 pixels");
    renderer.clear_buffer();

    // Clipping: a 20 x 20 rectangle over a 10 x 10 clip rectangle leaves 100 pixels.
    renderer.set_clip_rect(200, 100, 10, 10);
    renderer.draw_filled_rectangle(195, 95, 20, 20, true);
    expect(lit_count() == 100 && lit(200, 100) && lit(209, 109) && !lit(210, 109),
           "clipping keeps exactly the clip rectangle");
    renderer.reset_clip_rect();
    renderer.clear_buffer();

    // A circle reaches its four axis points and leaves its centre dark.
    renderer.draw_circle(50, 150, 10, true);
    expect(lit(60, 150) && lit(40, 150) && lit(50, 140) && lit(50, 160) && !lit(50, 150),
           "circle of radius 10");
    renderer.clear_buffer();

    // Text in a font of the caller's own: "AB" with spacing 1 puts B's cell at x + 7.
    own_font['A' - 32][0] = 0xFF;
    own_font['A' - 32][5] = 0xFF;
    own_font['A' - 32][2] = 0x81 | 0x10;
    for (int column = 0; column < 6; ++column) {
        own_font['B' - 32][column] = 0xFF;
    }
    renderer.set_font(&own_font);
    renderer.draw_string(300, 40, std::string("AB"), 1);
    expect(cell_shows(300, 40, own_font, 'A'), "own font: the A cell");
    expect(!lit(306, 40) && cell_shows(307, 40, own_font, 'B'), "own font: B one column apart");
    expect(lit_count() == 8 + 8 + 3 + 48, "own font: nothing outside the two cells");
    renderer.clear_buffer();

    // The built-in fonts come with the library; text at scale 2 doubles every bit.
    renderer.set_font(&font_acme_5_outlines);
    renderer.draw_char_vcol(20, 200, 'M');
    expect(cell_shows(20, 200, font_acme_5_outlines, 'M'), "built-in font: the M cell");
    renderer.clear_buffer();
    renderer.draw_string_scaled(0, 0, "M", 2, 0);
    bool doubled = true;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 12; ++x) {
            doubled =
                doubled && lit(x, y) == ((font_acme_5_outlines['M' - 32][x / 2] >> (y / 2)) & 1u);
        }
    }
    expect(doubled, "built-in font: M at scale 2");
    renderer.clear_buffer();

    // A bitmap: the set bits lit at (x + column, y + row), one bit into a byte; draw_image over
    // a lit block also darkens the clear bits.
    renderer.draw_bitmap(9, 7, arrow, true);
    expect(lit(11, 7) && !lit(10, 7) && lit(10, 8) && lit(9, 9) && lit(13, 9) && lit_count() == 9,
           "draw_bitmap lights the arrow's 9 pixels");
    renderer.draw_filled_rectangle(100, 100, 7, 5, true);
    renderer.draw_image(101, 101, arrow);
    expect(!lit(101, 101) && lit(103, 101) && lit(100, 101) && lit(106, 101),
           "draw_image darkens the clear bits and leaves the rest");

    bool guards_intact = true;
    for (std::size_t i = 0; i < guard_bytes; ++i) {
        guards_intact = guards_intact && storage[i] == guard_value &&
                        storage[guard_bytes + buffer_bytes + i] == guard_value;
    }
    expect(guards_intact, "nothing is written outside the buffer");

    if (failures != 0) {
        std::printf("consumer: %d check(s) failed\n", failures);
        return 1;
    }
    std::printf("consumer: all checks passed\n");
    return 0;
}
