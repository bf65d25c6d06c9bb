// Built by tests/package/CMakeLists.txt against the installed package alone, with two sources
// that the installed tools generate during that build: font_package_zxpix, which font-import
// wrote from the BDF that font-export made of the built-in font_zxpix, and package_battery,
// which image-import wrote from firmware/battery.png. Both must compile on the installed headers
// and give back what they came from: the font's table, and the picture of the icon checked in as
// firmware/battery_icon.cpp (compiled here too). Prints each mismatch and exits 1 if there was one.
#include <renderer/bitmap.h>
#include <renderer/fonts.h>
#include <renderer/low_level_renderer.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

extern const FontTable font_package_zxpix;
extern const Bitmap package_battery;
extern const Bitmap battery_icon;

namespace {

constexpr int width = 64;
constexpr int height = 16;
std::uint8_t buffer[(width * height + 7) / 8];

int failures = 0;

void expect(bool condition, const char* what) {
    if (!condition) {
        std::printf("imported sources: FAILED: %s\n", what);
        ++failures;
    }
}

bool lit(int x, int y) {
    const int bit = y * width + x;
    return (buffer[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

bool bitmap_bit(const Bitmap& bitmap, int x, int y) {
    const int row_bytes = (bitmap.width + 7) / 8;
    return (bitmap.bits[y * row_bytes + x / 8] >> (7 - x % 8)) & 1u;
}

}  // namespace

int main() {
    expect(std::memcmp(font_package_zxpix, font_zxpix, sizeof(FontTable)) == 0,
           "the imported font's table equals font_zxpix");

    LowLevelRenderer renderer(buffer, width, height);
    renderer.clear_buffer();
    renderer.set_font(&font_package_zxpix);
    renderer.draw_string(0, 0, "Hi", 0);
    bool cells_match = true;
    for (int i = 0; i < 2; ++i) {
        const int glyph = "Hi"[i] - 32;
        for (int column = 0; column < 6; ++column) {
            for (int row = 0; row < 8; ++row) {
                const bool bit = (font_zxpix[glyph][column] >> row) & 1u;
                cells_match = cells_match && lit(i * 6 + column, row) == bit;
            }
        }
    }
    expect(cells_match, "\"Hi\" in the imported font shows font_zxpix's glyphs");

    expect(package_battery.width == 20 && package_battery.height == 11 &&
               battery_icon.width == 20 && battery_icon.height == 11,
           "the imported icon and the checked-in one are 20 x 11");
    if (failures == 0) {
        // Over a lit ground, draw_image writes every pixel of the icon and nothing else.
        renderer.clear_buffer();
        renderer.invert_buffer();
        renderer.draw_image(3, 2, package_battery);
        bool pixels_match = true;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= 3 && x < 3 + 20 && y >= 2 && y < 2 + 11;
                const bool expected = inside ? bitmap_bit(battery_icon, x - 3, y - 2) : true;
                pixels_match = pixels_match && lit(x, y) == expected;
            }
        }
        expect(pixels_match, "the imported icon draws the checked-in icon's pixels");
    }
    if (failures == 0) {
        std::printf("imported sources: the font and the icon match what they came from\n");
    }
    return failures == 0 ? 0 : 1;
}
