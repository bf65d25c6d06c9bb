// Font sheets: for each font its name, its 96 glyphs magnified in a 16 x 6 grid of 6 x 8 cells,
// and a sample line at scale 1 and 2. Everything on a sheet that is text, the labels included,
// is drawn by the renderer itself.
#include "tools/font_sheet_picture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "renderer/low_level_renderer.h"

namespace {

constexpr const char* sample = "The quick brown fox jumps over the lazy dog 0123456789";
constexpr int sample_length = static_cast<int>(std::char_traits<char>::length(sample));

// The geometry of one font's section, in pixels from the section's top-left corner.
constexpr int glyph_scale = 3;
constexpr int cell_width = 6 * glyph_scale;
constexpr int cell_height = 8 * glyph_scale;
constexpr int grid_columns = 16;
constexpr int grid_rows = 6;
constexpr int label_height = 16;  // the name at scale 2
constexpr int row_header_width = 18;
constexpr int column_header_height = 10;
constexpr int grid_left = row_header_width;
constexpr int grid_top = label_height + 6 + column_header_height;
constexpr int grid_width = grid_columns * (cell_width + 1) + 1;
constexpr int grid_height = grid_rows * (cell_height + 1) + 1;
constexpr int sample_top = grid_top + grid_height + 8;
constexpr int sample_padding = 3;
constexpr int sample_small_height = 8 + 2 * sample_padding;
constexpr int sample_large_top = sample_top + sample_small_height + 4;
constexpr int sample_large_height = 16 + 2 * sample_padding;
constexpr int section_width = 2 * sample_padding + sample_length * 6 * 2;
constexpr int section_height = sample_large_top + sample_large_height;

constexpr int margin = 16;
constexpr int gap = 24;

constexpr std::uint32_t sheet_colour = 0x262b33ffu;
constexpr std::uint32_t cell_colour = 0x000000ffu;
constexpr std::uint32_t separator_colour = 0x4a5a70ffu;
constexpr std::uint32_t glyph_colour = 0xffffffffu;
constexpr std::uint32_t label_colour = 0xffd24affu;
constexpr std::uint32_t header_colour = 0x8c9cb0ffu;

// One bit buffer the size of the sheet, drawn into by a renderer of its own; the sheet keeps
// one such layer per colour.
struct Layer {
    std::vector<std::uint8_t> bits;
    LowLevelRenderer renderer;
    Layer(int width, int height)
        : bits((std::size_t(width) * std::size_t(height) + 7) / 8, 0),
          renderer(bits.data(), width, height) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    bool lit(int x, int y) const { return renderer.get_pixel(x, y); }
};

void fill(emulator::RgbaImage& image, int x, int y, int w, int h, std::uint32_t colour) {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            image.set(column, row, colour);
        }
    }
}

const char hex_digits[] = "0123456789ABCDEF";

void draw_section(const BuiltinFont& font, int left, int top, emulator::RgbaImage& image,
                  Layer& glyphs, Layer& labels, Layer& headers) {
    // The name in a face with a lower case of its own, so it reads as it is spelt in code.
    labels.renderer.set_font(&font_BMplain);
    labels.renderer.draw_string_scaled(left, top, font.name, 2, 0);

    // Column headers are the low hex digit of the code, row headers its high digit.
    headers.renderer.set_font(&font_5x5);
    for (int column = 0; column < grid_columns; ++column) {
        headers.renderer.draw_char_vcol(left + grid_left + column * (cell_width + 1) + 7,
                                        top + grid_top - column_header_height, hex_digits[column]);
    }
    for (int row = 0; row < grid_rows; ++row) {
        const char code[] = {hex_digits[row + 2], '0', '\0'};
        headers.renderer.draw_string_scaled(left, top + grid_top + row * (cell_height + 1) + 8,
                                            code, 1, 0);
    }

    fill(image, left + grid_left, top + grid_top, grid_width, grid_height, separator_colour);
    glyphs.renderer.set_font(font.table);
    for (int g = 0; g < 96; ++g) {
        const int x = left + grid_left + 1 + (g % grid_columns) * (cell_width + 1);
        const int y = top + grid_top + 1 + (g / grid_columns) * (cell_height + 1);
        fill(image, x, y, cell_width, cell_height, cell_colour);
        glyphs.renderer.draw_char_scaled(x, y, static_cast<char>(g + 32), glyph_scale);
    }

    const int small_width = 2 * sample_padding + sample_length * 6;
    fill(image, left, top + sample_top, small_width, sample_small_height, cell_colour);
    glyphs.renderer.draw_string(left + sample_padding, top + sample_top + sample_padding, sample,
                                0);
    fill(image, left, top + sample_large_top, section_width, sample_large_height, cell_colour);
    glyphs.renderer.draw_string_scaled(left + sample_padding,
                                       top + sample_large_top + sample_padding, sample, 2, 0);
}

}  // namespace

emulator::RgbaImage font_sheet_picture(const BuiltinFont* fonts, int count, int columns) {
    const int rows = (count + columns - 1) / columns;
    const int sheet_width = 2 * margin + columns * section_width + (columns - 1) * gap;
    const int sheet_height = 2 * margin + rows * section_height + (rows - 1) * gap;
    emulator::RgbaImage image(sheet_width, sheet_height, sheet_colour);
    Layer glyphs(sheet_width, sheet_height);
    Layer labels(sheet_width, sheet_height);
    Layer headers(sheet_width, sheet_height);
    for (int i = 0; i < count; ++i) {
        const int left = margin + (i % columns) * (section_width + gap);
        const int top = margin + (i / columns) * (section_height + gap);
        draw_section(fonts[i], left, top, image, glyphs, labels, headers);
    }
    for (int y = 0; y < sheet_height; ++y) {
        for (int x = 0; x < sheet_width; ++x) {
            if (glyphs.lit(x, y)) {
                image.set(x, y, glyph_colour);
            } else if (labels.lit(x, y)) {
                image.set(x, y, label_colour);
            } else if (headers.lit(x, y)) {
                image.set(x, y, header_colour);
            }
        }
    }
    return image;
}
