// Draws a line of text with a font that font-import wrote and the CLI test compiled in, and
// prints the pixels as rows of '#' (lit) and '.', one character cell after another.
#include <cstdio>
#include <cstring>
#include <vector>

#include "renderer/low_level_renderer.h"

extern const FontTable IMPORTED_FONT;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_with_imported_font TEXT\n");
        return 2;
    }
    const int width = 6 * static_cast<int>(std::strlen(argv[1]));
    std::vector<std::uint8_t> bits((std::size_t(width) * 8 + 7) / 8, 0);
    LowLevelRenderer renderer(bits.data(), width, 8);
    renderer.set_font(&IMPORTED_FONT);
    renderer.draw_string_scaled(0, 0, argv[1], 1, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < width; ++x) {
            std::putchar(renderer.get_pixel(x, y) ? '#' : '.');
        }
        std::putchar('\n');
    }
    return 0;
}
