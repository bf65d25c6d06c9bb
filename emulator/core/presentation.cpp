/*
 * Turns packed bits into RGBA or into one level byte a pixel, and composes a window from such
 * levels. A placement holds the scale and corner that tie window pixels to display pixels:
 * place_picture computes it, compose_window paints by it and window_to_display maps a point back
 * through it. Stale stripes are painted over a finished window, so they have to come after
 * composing.
 */
#include "emulator/core/presentation.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "emulator/bit_picture.h"

namespace emulator {

namespace {

constexpr std::size_t bytes_per_pixel = 4;
constexpr std::size_t rgba_per_source_byte = 8 * bytes_per_pixel;

using ExpandedByte = std::array<std::uint8_t, rgba_per_source_byte>;

// The 32 RGBA bytes of each possible source byte: one table copy per eight pixels where the
// processor has no 32-byte vectors, and the last byte's pixels when the count is not a multiple
// of eight.
constexpr std::array<ExpandedByte, 256> make_expansion_table() {
    // Filled at compile time, 256 entries of 32 bytes. Value 0xa0 has its first and third bits
    // set, so pixels 0 and 2 come out as four bytes of 255 and the others as 0, 0, 0, 255.
    std::array<ExpandedByte, 256> table{};
    for (std::size_t value = 0; value < 256; ++value) {
        for (std::size_t pixel = 0; pixel < 8; ++pixel) {
            const std::uint8_t byte = static_cast<std::uint8_t>(value);
            const bool lit = picture_bit(&byte, pixel);
            const std::uint8_t level = lit ? 255 : 0;
            ExpandedByte& out = table[value];
            out[pixel * bytes_per_pixel + 0] = level;
            out[pixel * bytes_per_pixel + 1] = level;
            out[pixel * bytes_per_pixel + 2] = level;
            out[pixel * bytes_per_pixel + 3] = 255;
        }
    }
    return table;
}

constexpr std::array<ExpandedByte, 256> expansion_table = make_expansion_table();

void expand_with_table(const std::uint8_t* bits, std::uint8_t* rgba, std::size_t whole_bytes) {
    for (std::size_t i = 0; i < whole_bytes; ++i) {
        std::memcpy(rgba + i * rgba_per_source_byte, expansion_table[bits[i]].data(),
                    rgba_per_source_byte);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// With 32-byte vectors the eight pixels of a source byte are one register: the byte repeated,
// each pixel's four bytes tested against that pixel's bit (the alpha byte against no bit, which
// always compares equal and so comes out 255). Half the instructions of the table copy.
__attribute__((target("avx2"))) void expand_with_vectors(const std::uint8_t* bits,
                                                         std::uint8_t* rgba,
                                                         std::size_t whole_bytes) {
    // The setr form lists bytes from the lowest address up, so the first four belong to the
    // leftmost pixel, whose bit is 0x80.
    const __m256i pixel_bits =
        _mm256_setr_epi8(char(0x80), char(0x80), char(0x80), 0, 0x40, 0x40, 0x40, 0, 0x20, 0x20,
                         0x20, 0, 0x10, 0x10, 0x10, 0, 0x08, 0x08, 0x08, 0, 0x04, 0x04, 0x04, 0,
                         0x02, 0x02, 0x02, 0, 0x01, 0x01, 0x01, 0);
    for (std::size_t i = 0; i < whole_bytes; ++i) {
        const __m256i repeated = _mm256_set1_epi8(static_cast<char>(bits[i]));
        // Comparing with the mask rather than with zero gives 255 for a set bit. For byte 0xa0,
        // the mask 0x80 leaves 0x80, which is equal and yields 255, while 0x40 leaves 0, which
        // differs and yields 0.
        const __m256i lit = _mm256_cmpeq_epi8(_mm256_and_si256(repeated, pixel_bits), pixel_bits);
        // The unaligned store lets rgba start at any address.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rgba + i * rgba_per_source_byte), lit);
    }
}

bool has_avx2() {
    // The processor is asked once and the answer kept. The vector version may run only after a
    // yes, since its instructions are illegal on a processor without AVX2.
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}
#endif

}  // namespace

void expand_bits_to_rgba(const std::uint8_t* bits, std::uint8_t* rgba, std::size_t pixel_count) {
    const std::size_t whole_bytes = pixel_count / 8;
#if defined(__x86_64__) && defined(__GNUC__)
    if (has_avx2()) {
        expand_with_vectors(bits, rgba, whole_bytes);
    } else {
        expand_with_table(bits, rgba, whole_bytes);
    }
#else
    expand_with_table(bits, rgba, whole_bytes);
#endif
    const std::size_t rest = pixel_count % 8;
    // Without this test a count divisible by eight would read one byte past the end of bits. For
    // 20 pixels, two whole bytes fill 64 bytes of rgba, and the remaining 4 pixels copy just 16 of
    // the table entry's 32, so nothing lands beyond the 80 bytes of output.
    if (rest != 0) {
        std::memcpy(rgba + whole_bytes * rgba_per_source_byte,
                    expansion_table[bits[whole_bytes]].data(), rest * bytes_per_pixel);
    }
}

void expand_bits_to_levels(const std::uint8_t* bits, std::uint8_t* levels,
                           std::size_t pixel_count) {
    for (std::size_t i = 0; i < pixel_count; ++i) {
        levels[i] = picture_bit(bits, i) ? 255 : 0;
    }
}

int fitting_scale(DisplaySize display, int width, int height) {
    // The tighter side decides: a 128 x 64 display in a 700 x 300 window gives min(5, 4), so 4.
    // Both display sides must be above zero, as they are divisors.
    const int scale = std::min(width / display.width, height / display.height);
    return std::max(scale, 1);
}

Placement place_picture(DisplaySize display, int width, int height) {
    Placement placement;
    placement.scale = fitting_scale(display, width, height);
    // Floor division, so that a picture wider than the window loses as much on each side.
    const auto half_of = [](int margin) { return margin >= 0 ? margin / 2 : -((1 - margin) / 2); };
    // Negative when the picture is larger than the window. A margin of 5 gives 2 here and leaves 3
    // on the far side; a margin of -5 gives -3.
    placement.left = half_of(width - display.width * placement.scale);
    placement.top = half_of(height - display.height * placement.scale);
    return placement;
}

bool window_to_display(const Placement& placement, DisplaySize display, int window_x, int window_y,
                       int& x, int& y) {
    // Plain division rounds toward zero, so a point one pixel left of the picture would land in
    // column 0. Here -1 at scale 4 gives -((4 - 1 + 1) / 4), so -1, and the range test rejects it.
    // The divisor must be positive.
    const auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((b - 1 - a) / b); };
    x = floor_div(window_x - placement.left, placement.scale);
    y = floor_div(window_y - placement.top, placement.scale);
    return x >= 0 && y >= 0 && x < display.width && y < display.height;
}

void compose_window(const std::uint8_t* levels, DisplaySize display,
                    const Presentation& presentation, const Placement& placement, int width,
                    int height, std::uint8_t* rgba) {
    const Look& look = presentation.look;
    // Mixed once for the 256 levels, so that each picture pixel costs a lookup instead of three
    // divisions.
    std::array<Rgb, 256> colours{};
    for (std::size_t level = 0; level < colours.size(); ++level) {
        colours[level] = level_colour(look, static_cast<std::uint8_t>(level));
    }
    const int scale = placement.scale;
    const bool grid = presentation.pixel_grid && scale >= smallest_grid_scale;
    const auto put = [](std::uint8_t* pixel, Rgb colour) {
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
        pixel[3] = 255;
    };
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = rgba + std::size_t(row) * std::size_t(width) * bytes_per_pixel;
        const int from_top = row - placement.top;
        // The explicit -1 keeps the rows just above the picture out of row 0, where rounding
        // toward zero would put them.
        const int y = from_top >= 0 ? from_top / scale : -1;
        if (y < 0 || y >= display.height) {
            for (int column = 0; column < width; ++column) {
                put(out + std::size_t(column) * bytes_per_pixel, look.margin);
            }
            continue;
        }
        // The gap is the last row of each scaled block: at scale 4, rows 3, 7, 11 and so on from
        // the picture's top.
        const bool grid_row = grid && from_top % scale == scale - 1;
        const std::uint8_t* source = levels + std::size_t(y) * std::size_t(display.width);
        for (int column = 0; column < width; ++column) {
            const int from_left = column - placement.left;
            const int x = from_left >= 0 ? from_left / scale : -1;
            Rgb colour = look.margin;
            // Also guards the read of source[x], which is valid only within the display's width.
            // With a negative left, column 0 already starts inside the picture, whose left part is
            // cut off.
            if (x >= 0 && x < display.width) {
                colour = grid_row || (grid && from_left % scale == scale - 1) ? look.grid
                                                                              : colours[source[x]];
            }
            put(out + std::size_t(column) * bytes_per_pixel, colour);
        }
    }
}

void mark_stale(std::uint8_t* rgba, int width, int height) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = rgba + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x, pixel += 4) {
            // The sum x + y is constant along a diagonal, so the stripes move one pixel left with
            // each row down: row 0 marks columns 0, 1, 12 and 13, row 1 marks 0, 11 and 12. Other
            // pixels keep their composed colour.
            if ((x + y) % stale_stripe_period < stale_stripe_width) {
                pixel[0] = stale_colour.red;
                pixel[1] = stale_colour.green;
                pixel[2] = stale_colour.blue;
                pixel[3] = 255;
            }
        }
    }
}

}  // namespace emulator
