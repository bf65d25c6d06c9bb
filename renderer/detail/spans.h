// Runs of pixels written whole bytes at a time, with masks at their ends: the one way filled
// shapes, rows, columns and rectangles reach the buffer. A run is cut once to the visible
// window (the buffer and the clip rectangle), so it lights exactly the pixels that set_pixel
// would let through, one call per pixel, in fewer steps.
//
// Today's layout is written here. A panel with another layout or a rotation has a second
// implementation of the same runs (renderer/panels.cpp), reached through a table of routines
// that only the Panel constructor names: each run is cut here, then handed over once.
#ifndef RENDERER_DETAIL_SPANS_H
#define RENDERER_DETAIL_SPANS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "renderer/low_level_renderer.h"

namespace renderer_detail {

// Marks a condition that is almost never true, so that the compiler lays out the other path as
// straight-line code.
inline bool seldom(bool condition) {
#if defined(__GNUC__)
    return __builtin_expect(condition, false);
#else
    return condition;
#endif
}

struct Surface;

// The runs of another layout or rotation, in logical coordinates already cut to the window.
struct PanelRoutines {
    void (*set_pixel)(std::uint8_t* bytes, const Panel& panel, int x, int y, bool on);
    bool (*get_pixel)(const std::uint8_t* bytes, const Panel& panel, int x, int y);
    void (*fill_row)(const Surface& surface, int from, int to, int y, bool on);
    void (*fill_column)(const Surface& surface, int x, int from, int to, bool on);
    // A row or a column on its own (draw_line), cut to the window: written at once, since no run
    // of the same shape follows it to share its bytes.
    void (*line_row)(std::uint8_t* bytes, const Panel& panel, int from, int to, int y, bool on);
    void (*line_column)(std::uint8_t* bytes, const Panel& panel, int x, int from, int to, bool on);
    void (*fill_block)(const Surface& surface, int left, int right, int top, int bottom, bool on);
    // Writes the runs a surface still holds back (see SpanBatch).
    void (*flush)(const Surface& surface);
    // The pixels of row y from column x on whose bits are set in `bits` (most significant
    // first, `count` of them, already cut to the window) become `on`.
    void (*fill_row_bits)(const Surface& surface, int x, int y, std::uint32_t bits, unsigned count,
                          bool on);
    // Columns from..to of rows top..bottom, cut to the window, flipped.
    void (*flip_block)(const Surface& surface, int from, int to, int top, int bottom);
    // The bitmap's pixels in logical columns left..right - 1 of rows top..bottom - 1 (already
    // cut), its top-left at (x, y); every_pixel and on as in LowLevelRenderer::blit.
    void (*blit)(std::uint8_t* bytes, const Panel& panel, const Bitmap& bitmap, int x, int y,
                 int left, int top, int right, int bottom, bool every_pixel, bool on);
    // A filled disc of radius 0 to 32767, or a filled ellipse whose radii are at most 46340 either
    // way, with the pixels of renderer/detail/filled_rows.h, drawn along the panel's native lines
    // (both shapes are the same turned). False, with nothing drawn, when the panel leaves the
    // shape to the logical runs above.
    bool (*fill_disc)(const Surface& surface, int cx, int cy, int r, bool on);
    bool (*fill_ellipse)(const Surface& surface, int cx, int cy, int rx, int ry, bool on);
};

// Runs that cross the bytes of a panel's layout (a row of `pages`, a column of `rows`) are kept
// back a band of 32 neighbouring lines at a time and written together when the shape is done:
// then each byte (or word) is written once for every line of the band instead of once a line.
// Two bands, since an ellipse fills its rows in pairs above and below its centre.
struct SpanBand {
    int group;               // the lines 32 * group to 32 * group + 31
    std::uint32_t present;   // the lines that hold a run
    std::uint16_t from[32];  // each line's run, along the line
    std::uint16_t to[32];
};

struct SpanBatch {
    // Only the count of bands in use is set: a band is read only once it is in use, and
    // clearing them all would cost every shape of today's layout a few hundred bytes of stores.
    SpanBatch() : pending(0) {}

    unsigned pending;  // the bands in use, one bit each
    bool on;           // read only while a band is in use
    SpanBand bands[2];
};

// The buffer and the pixels a shape may change: columns left to right and rows top to bottom,
// all inclusive, inside both the buffer and the clip rectangle. Empty when left > right or
// top > bottom. The runs below take their coordinates as 64-bit values, so that far edges such
// as y + h - 1 can be passed exactly.
struct Surface {
    std::uint8_t* bytes;
    int width;
    int left;
    int top;
    int right;
    int bottom;
    // Null for today's layout; otherwise the panel (rotation normalized) and its routines.
    const Panel* panel;
    const PanelRoutines* routines;
    mutable SpanBatch batch;

    bool empty() const { return left > right || top > bottom; }

    ~Surface() {
        if (seldom(batch.pending != 0)) {
            routines->flush(*this);
        }
    }
};

// Bits first to last, both inclusive, of the bit string, most significant bit of a byte first.
inline void fill_bits(std::uint8_t* bytes, std::size_t first, std::size_t last, bool on) {
    std::uint8_t* const head = bytes + first / 8;
    std::uint8_t* const tail = bytes + last / 8;
    const unsigned head_mask = 0xFFu >> (first % 8);
    const unsigned tail_mask = (0xFF00u >> (last % 8 + 1)) & 0xFFu;
    if (head == tail) {
        const unsigned mask = head_mask & tail_mask;
        *head = static_cast<std::uint8_t>(on ? *head | mask : *head & ~mask);
        return;
    }
    if (on) {
        *head = static_cast<std::uint8_t>(*head | head_mask);
        *tail = static_cast<std::uint8_t>(*tail | tail_mask);
    } else {
        *head = static_cast<std::uint8_t>(*head & ~head_mask);
        *tail = static_cast<std::uint8_t>(*tail & ~tail_mask);
    }
    // The bytes between: a row of the display is a few dozen bytes, too short for a call to
    // memset to pay for itself, so such runs go sixteen bytes at a time, the last sixteen
    // overlapping the ones before rather than leaving a remainder; a block of whole rows is
    // long enough for memset.
    std::uint8_t* const first_byte = head + 1;
    const std::ptrdiff_t count = tail - first_byte;
    const std::uint8_t fill = on ? 0xFF : 0x00;
    if (count >= 256) {
        std::memset(first_byte, fill, static_cast<std::size_t>(count));
    } else if (count >= 16) {
        std::uint8_t block[16];
        std::memset(block, fill, sizeof block);
        std::uint8_t* byte = first_byte;
        for (; tail - byte > 16; byte += 16) {
            std::memcpy(byte, block, sizeof block);
        }
        std::memcpy(tail - 16, block, sizeof block);
    } else if (count >= 8) {
        const std::uint64_t word = on ? ~std::uint64_t{0} : 0;
        std::memcpy(first_byte, &word, sizeof word);
        std::memcpy(tail - 8, &word, sizeof word);
    } else {
        for (std::uint8_t* byte = first_byte; byte < tail; ++byte) {
            *byte = fill;
        }
    }
}

inline std::size_t bit_of(const Surface& surface, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width) +
           static_cast<std::size_t>(x);
}

// Columns from..to of rows top..bottom (from <= to, top <= bottom, in any range), cut to the
// window. Rows that span the whole width of the buffer follow each other in the bit string
// without a gap, so such a block is one run.
inline void fill_block(const Surface& surface, std::int64_t from, std::int64_t to, std::int64_t top,
                       std::int64_t bottom, bool on) {
    if (from < surface.left) {
        from = surface.left;
    }
    if (to > surface.right) {
        to = surface.right;
    }
    if (top < surface.top) {
        top = surface.top;
    }
    if (bottom > surface.bottom) {
        bottom = surface.bottom;
    }
    if (from > to || top > bottom) {
        return;
    }
    const int left = static_cast<int>(from);
    const int right = static_cast<int>(to);
    if (seldom(surface.routines != nullptr)) {
        surface.routines->fill_block(surface, left, right, static_cast<int>(top),
                                     static_cast<int>(bottom), on);
        return;
    }
    if (left == 0 && right == surface.width - 1) {
        fill_bits(surface.bytes, bit_of(surface, 0, static_cast<int>(top)),
                  bit_of(surface, right, static_cast<int>(bottom)), on);
        return;
    }
    std::size_t first = bit_of(surface, left, static_cast<int>(top));
    const std::size_t length = static_cast<std::size_t>(right - left);
    const std::size_t stride = static_cast<std::size_t>(surface.width);
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y, first += stride) {
        fill_bits(surface.bytes, first, first + length, on);
    }
}

// Columns from..to (from <= to) of row y, all inside the window already.
inline void fill_row_in_window(const Surface& surface, int from, int to, int y, bool on) {
    if (seldom(surface.routines != nullptr)) {
        surface.routines->fill_row(surface, from, to, y, on);
        return;
    }
    const std::size_t first = bit_of(surface, from, y);
    fill_bits(surface.bytes, first, first + static_cast<std::size_t>(to - from), on);
}

// Columns from..to (from <= to) of row y, cut to the window.
inline void fill_row(const Surface& surface, std::int64_t from, std::int64_t to, std::int64_t y,
                     bool on) {
    if (y < surface.top || y > surface.bottom) {
        return;
    }
    if (from < surface.left) {
        from = surface.left;
    }
    if (to > surface.right) {
        to = surface.right;
    }
    if (from > to) {
        return;
    }
    fill_row_in_window(surface, static_cast<int>(from), static_cast<int>(to), static_cast<int>(y),
                       on);
}

// Rows top..bottom (top <= bottom) of column x of a bit string whose rows are `stride` bits
// long. A stride that is a multiple of 8 keeps a column under one mask and one byte stride.
template <bool on>
inline void fill_column_bits(std::uint8_t* bytes, std::size_t stride, int x, int top, int bottom) {
    std::size_t bit = static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(x);
    const int count = bottom - top + 1;
    if (stride % 8 == 0) {
        std::uint8_t* byte = bytes + bit / 8;
        const unsigned mask = 0x80u >> (bit % 8);
        const std::size_t byte_stride = stride / 8;
        const auto write = [mask](std::uint8_t& target) {
            target = static_cast<std::uint8_t>(on ? target | mask : target & ~mask);
        };
        // Four rows a pass: the writes are independent, and the processor overlaps them.
        int i = 0;
        for (; i + 4 <= count; i += 4, byte += 4 * byte_stride) {
            write(byte[0]);
            write(byte[byte_stride]);
            write(byte[2 * byte_stride]);
            write(byte[3 * byte_stride]);
        }
        for (; i < count; ++i, byte += byte_stride) {
            write(*byte);
        }
        return;
    }
    for (int i = 0; i < count; ++i, bit += stride) {
        std::uint8_t& byte = bytes[bit / 8];
        const unsigned mask = 0x80u >> (bit % 8);
        byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
    }
}

inline void fill_column(const Surface& surface, std::int64_t x, std::int64_t from, std::int64_t to,
                        bool on) {
    if (x < surface.left || x > surface.right) {
        return;
    }
    if (from < surface.top) {
        from = surface.top;
    }
    if (to > surface.bottom) {
        to = surface.bottom;
    }
    if (from > to) {
        return;
    }
    if (seldom(surface.routines != nullptr)) {
        surface.routines->fill_column(surface, static_cast<int>(x), static_cast<int>(from),
                                      static_cast<int>(to), on);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(surface.width);
    if (on) {
        fill_column_bits<true>(surface.bytes, stride, static_cast<int>(x), static_cast<int>(from),
                               static_cast<int>(to));
    } else {
        fill_column_bits<false>(surface.bytes, stride, static_cast<int>(x), static_cast<int>(from),
                                static_cast<int>(to));
    }
}

// The pixels from bit `bit` of the bit string on whose bits are set in `bits`, the most
// significant bit first, `count` (1 to 32) of them, become `on`; the others stay as they are.
// Only the bytes that hold those pixels are touched.
inline void put_row_bits(std::uint8_t* bytes, std::size_t bit, std::uint32_t bits, unsigned count,
                         bool on) {
    std::uint8_t* const byte = bytes + bit / 8;
    const unsigned shift = static_cast<unsigned>(bit % 8);
    const unsigned last = (shift + count - 1) / 8;
    const std::uint32_t head = bits >> shift;
    // Without a branch: a byte b becomes b | mask when on, b & ~mask when not.
    const unsigned fill = 0u - static_cast<unsigned>(on);
    const auto put = [fill](std::uint8_t& target, unsigned mask) {
        target = static_cast<std::uint8_t>(target ^ ((target ^ fill) & mask));
    };
    // From the last byte back to the first.
    switch (last) {
        case 4:
            put(byte[4], (bits << (8 - shift)) & 0xFFu);
            [[fallthrough]];
        case 3:
            put(byte[3], head & 0xFFu);
            [[fallthrough]];
        case 2:
            put(byte[2], (head >> 8) & 0xFFu);
            [[fallthrough]];
        case 1:
            put(byte[1], (head >> 16) & 0xFFu);
            [[fallthrough]];
        default:
            put(byte[0], head >> 24);
    }
}

// The same for `count` pixels of row y from column x on, cut to the window's columns, for a row
// y already within the window's rows whose column 0 is bit row_bit of the buffer: a piece of a
// glyph's row that is not wholly inside the window. x + count must not pass the int range.
inline void fill_row_bits_in_columns(const Surface& surface, std::size_t row_bit, int x, int y,
                                     std::uint32_t bits, unsigned count, bool on) {
    const int from = x > surface.left ? x : surface.left;
    const int last = x + static_cast<int>(count) - 1;
    const int to = last < surface.right ? last : surface.right;
    if (from > to) {
        return;
    }
    bits <<= from - x;
    count = static_cast<unsigned>(to - from + 1);
    if (seldom(surface.routines != nullptr)) {
        surface.routines->fill_row_bits(surface, from, y, bits, count, on);
        return;
    }
    put_row_bits(surface.bytes, row_bit + static_cast<unsigned>(from),
                 bits & (~std::uint32_t{0} << (32 - count)), count, on);
}

// The same for `count` pixels of row y from column x on, cut to the window: the row of a glyph.
// x + count must not pass the int range.
inline void fill_row_bits(const Surface& surface, int x, int y, std::uint32_t bits, unsigned count,
                          bool on) {
    if (y < surface.top || y > surface.bottom) {
        return;
    }
    if (x < surface.left) {
        const unsigned cut = static_cast<unsigned>(surface.left - x);
        if (cut >= count) {
            return;
        }
        bits <<= cut;
        count -= cut;
        x = surface.left;
    }
    if (x + static_cast<int>(count) - 1 > surface.right) {
        if (x > surface.right) {
            return;
        }
        count = static_cast<unsigned>(surface.right - x + 1);
        bits &= ~std::uint32_t{0} << (32 - count);
    }
    if (bits != 0 && seldom(surface.routines != nullptr)) {
        surface.routines->fill_row_bits(surface, x, y, bits, count, on);
        return;
    }
    if (bits != 0) {
        put_row_bits(surface.bytes, bit_of(surface, x, y), bits, count, on);
    }
}

// Bits first to last, both inclusive, flipped.
inline void flip_bits(std::uint8_t* bytes, std::size_t first, std::size_t last) {
    std::uint8_t* const head = bytes + first / 8;
    std::uint8_t* const tail = bytes + last / 8;
    const unsigned head_mask = 0xFFu >> (first % 8);
    const unsigned tail_mask = (0xFF00u >> (last % 8 + 1)) & 0xFFu;
    if (head == tail) {
        *head = static_cast<std::uint8_t>(*head ^ (head_mask & tail_mask));
        return;
    }
    *head = static_cast<std::uint8_t>(*head ^ head_mask);
    *tail = static_cast<std::uint8_t>(*tail ^ tail_mask);
    for (std::uint8_t* byte = head + 1; byte < tail; ++byte) {
        *byte = static_cast<std::uint8_t>(~*byte);
    }
}

// Columns from..to of rows top..bottom (from <= to, top <= bottom, in any range) flipped, cut
// to the window.
inline void flip_block(const Surface& surface, std::int64_t from, std::int64_t to, std::int64_t top,
                       std::int64_t bottom) {
    from = from < surface.left ? surface.left : from;
    to = to > surface.right ? surface.right : to;
    top = top < surface.top ? surface.top : top;
    bottom = bottom > surface.bottom ? surface.bottom : bottom;
    if (from > to || top > bottom) {
        return;
    }
    if (seldom(surface.routines != nullptr)) {
        surface.routines->flip_block(surface, static_cast<int>(from), static_cast<int>(to),
                                     static_cast<int>(top), static_cast<int>(bottom));
        return;
    }
    std::size_t first = bit_of(surface, static_cast<int>(from), static_cast<int>(top));
    const std::size_t length = static_cast<std::size_t>(to - from);
    const std::size_t stride = static_cast<std::size_t>(surface.width);
    for (std::int64_t y = top; y <= bottom; ++y, first += stride) {
        flip_bits(surface.bytes, first, first + length);
    }
}

}  // namespace renderer_detail

#endif  // RENDERER_DETAIL_SPANS_H
