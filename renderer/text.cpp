// Characters and strings in the current 6 x 8 font.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "renderer/detail/saturate.h"
#include "renderer/low_level_renderer.h"

using renderer_detail::offset;
using renderer_detail::saturate;

namespace {

// The test is made on the int value of the char, so it rejects the bytes 128 to 255 both where
// char is unsigned (above 127) and where it is signed (negative).
bool has_glyph(char c) {
    const int code = c;
    return code >= 32 && code <= 127;
}

bool in_int_range(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// The left edges of a string's cells form the sequence x, x + step, x + 2 * step, ...; it is
// walked by adding the step rather than multiplying by the index, and the walk stops moving
// once it has left the int range. The sequence is monotone, so every later cell lies beyond
// the range too and saturates to the same point outside every buffer, and the running sum
// never grows past the int range by more than one step.
class CellWalk {
  public:
    CellWalk(int x, std::int64_t cell_step) : position(x), step(cell_step) {}
    int left_edge() const { return saturate(position); }
    void advance() {
        if (in_int_range(position)) {
            position += step;
        }
    }

  private:
    std::int64_t position;
    std::int64_t step;
};

// Lights each set bit of the glyph as a scale x scale block, column by column, on a copy of the
// renderer for the reason given in lines.cpp. Whether the whole cell lies within the int range is
// decided once: it does everywhere but next to INT_MAX, and there the coordinates are plain int
// sums (at scale 1 without the block loops); otherwise every pixel is saturated onto the edge of
// the range, where set_pixel drops it.
void draw_glyph(LowLevelRenderer renderer, const std::uint8_t* glyph, int x, int y, int scale) {
    const bool cell_fits_int = in_int_range(std::int64_t{x} + std::int64_t{6} * scale - 1) &&
                               in_int_range(std::int64_t{y} + std::int64_t{8} * scale - 1);
    if (cell_fits_int && scale == 1) {
        for (int i = 0; i < 6; ++i) {
            const unsigned column = glyph[i];
            for (int j = 0; j < 8; ++j) {
                if ((column >> j) & 1u) {
                    renderer.set_pixel(x + i, y + j, true);
                }
            }
        }
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const unsigned column = glyph[i];
        for (int j = 0; j < 8; ++j) {
            if (!((column >> j) & 1u)) {
                continue;
            }
            const std::int64_t block_left = std::int64_t{i} * scale;
            const std::int64_t block_top = std::int64_t{j} * scale;
            if (cell_fits_int) {
                const int left = static_cast<int>(x + block_left);
                const int top = static_cast<int>(y + block_top);
                for (int k = 0; k < scale; ++k) {
                    for (int l = 0; l < scale; ++l) {
                        renderer.set_pixel(left + l, top + k, true);
                    }
                }
            } else {
                for (int k = 0; k < scale; ++k) {
                    for (int l = 0; l < scale; ++l) {
                        renderer.set_pixel(offset(x, block_left + l), offset(y, block_top + k),
                                           true);
                    }
                }
            }
        }
    }
}

}  // namespace

void LowLevelRenderer::draw_char_vcol(int x, int y, char c) {
    if (!has_glyph(c)) {
        return;
    }
    draw_glyph(*this, (*font)[c - 32], x, y, 1);
}

void LowLevelRenderer::draw_string(int x, int y, const char* text, int spacing) {
    // Walked to the NUL rather than measured first: a length loop is turned into a call of the C
    // library's strlen, some 200 bytes that a firmware image would carry for nothing.
    if (text == nullptr) {
        return;
    }
    draw_characters(x, y, text, until_nul, spacing);
}

void LowLevelRenderer::draw_characters(int x, int y, const char* text, std::size_t length,
                                       int spacing) {
    CellWalk cell(x, std::int64_t{6} + spacing);
    for (std::size_t i = 0; i < length && (length != until_nul || text[i] != '\0'); ++i) {
        draw_char_vcol(cell.left_edge(), y, text[i]);
        cell.advance();
    }
}

void LowLevelRenderer::draw_char_scaled(int x, int y, char c, int scale) {
    // The range test comes before the clamp: a character without a glyph draws nothing at any
    // scale.
    if (!has_glyph(c)) {
        return;
    }
    if (scale < 1) {
        scale = 1;
    }
    draw_glyph(*this, (*font)[c - 32], x, y, scale);
}

void LowLevelRenderer::draw_string_scaled(int x, int y, const char* text, int scale, int spacing) {
    // The advance takes the scale as passed, not clamped: a scale of 0 stacks every character
    // on the first cell and a negative scale runs the string leftwards. Both factors are at
    // most about 2^31 in size, so their product fits in 64 bits.
    if (text == nullptr) {
        return;
    }
    CellWalk cell(x, (std::int64_t{6} + spacing) * scale);
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        draw_char_scaled(cell.left_edge(), y, text[i], scale);
        cell.advance();
    }
}
