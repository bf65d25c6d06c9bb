// Panels: the constructor from a Panel, and the second implementation of the span seam, which
// writes the runs of renderer/detail/spans.h into a panel's own layout, turned by its rotation.
//
// A logical run becomes one native run: rows stay rows at 0 and 180 degrees and become native
// columns at 90 and 270. A native run either follows the bytes of the layout (a row of `rows`
// or `padded_rows`, a column of `pages`), and is written whole bytes at a time at once, or it
// crosses them (a column of the row layouts, a row of `pages`: one bit in each of many bytes).
// Crossing runs are kept back in the surface's batch, 32 neighbouring lines together, and
// written when the shape is done: each byte, or word, of the band then takes the bits of all
// its lines in one write.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "renderer/detail/filled_rows.h"
#include "renderer/detail/spans.h"
#include "renderer/low_level_renderer.h"

namespace {

using renderer_detail::fill_bits;
using renderer_detail::SpanBand;
using renderer_detail::SpanBatch;
using renderer_detail::Surface;

constexpr int band_lines = 32;
// The batch stores positions in 16 bits; a panel longer than this writes crossing runs at once.
constexpr int largest_batched_position = 65535;

bool follows_rows(PanelLayout layout) {
    return layout != PanelLayout::pages;
}

// The distance in bits between the starts of two native rows of the row layouts.
std::size_t row_pitch(const Panel& panel) {
    const std::size_t width = static_cast<std::size_t>(panel.width);
    return panel.layout == PanelLayout::padded_rows ? (width + 7) / 8 * 8 : width;
}

void write_byte(std::uint8_t& byte, unsigned mask, bool on) {
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

// ---- Native runs that follow the bytes ------------------------------------------------------

// Native row ny, columns nx0..nx1, of a row layout.
void row_layout_row(std::uint8_t* bytes, const Panel& panel, int ny, int nx0, int nx1, bool on) {
    const std::size_t first =
        static_cast<std::size_t>(ny) * row_pitch(panel) + static_cast<std::size_t>(nx0);
    fill_bits(bytes, first, first + static_cast<std::size_t>(nx1 - nx0), on);
}

// The bits first..last (0 the top row) of a page byte.
unsigned page_mask(int first, int last) {
    return (0xFFu << first) & (0xFFu >> (7 - last));
}

// Native column nx, rows ny0..ny1, of `pages`: whole bytes, one page apart.
void pages_column(std::uint8_t* bytes, const Panel& panel, int nx, int ny0, int ny1, bool on) {
    const std::size_t stride = static_cast<std::size_t>(panel.width);
    const int first_page = ny0 / 8;
    const int last_page = ny1 / 8;
    std::uint8_t* byte =
        bytes + static_cast<std::size_t>(first_page) * stride + static_cast<std::size_t>(nx);
    if (first_page == last_page) {
        write_byte(*byte, page_mask(ny0 % 8, ny1 % 8), on);
        return;
    }
    write_byte(*byte, page_mask(ny0 % 8, 7), on);
    byte += stride;
    const std::uint8_t fill = on ? 0xFF : 0x00;
    for (int page = first_page + 1; page < last_page; ++page, byte += stride) {
        *byte = fill;
    }
    write_byte(*byte, page_mask(0, ny1 % 8), on);
}

// ---- Native runs that cross the bytes --------------------------------------------------------

// `count` pixels of a column whose rows lie half a byte apart, from `byte` on: pairs of rows
// `step` bytes apart, the second of a pair `second_offset` bytes after the first.
template <bool on>
void column_in_pairs(std::uint8_t* byte, int count, std::size_t step, std::size_t second_offset,
                     unsigned first_mask, unsigned second_mask) {
    const auto write = [](std::uint8_t& target, unsigned mask) {
        target = static_cast<std::uint8_t>(on ? target | mask : target & ~mask);
    };
    int i = 0;
    // Two pairs a pass: the writes are independent, and the processor overlaps them.
    for (; i + 4 <= count; i += 4, byte += 2 * step) {
        write(byte[0], first_mask);
        write(byte[second_offset], second_mask);
        write(byte[step], first_mask);
        write(byte[step + second_offset], second_mask);
    }
    for (; i + 2 <= count; i += 2, byte += step) {
        write(byte[0], first_mask);
        write(byte[second_offset], second_mask);
    }
    if (i < count) {
        write(byte[0], first_mask);
    }
}

// Native column nx, rows ny0..ny1, of a row layout: the column of today's layout, over rows
// `pitch` bits apart.
void row_layout_column(std::uint8_t* bytes, const Panel& panel, int nx, int ny0, int ny1, bool on) {
    const std::size_t pitch = row_pitch(panel);
    if (pitch % 8 == 4) {
        // Rows half a byte apart: the column's pixels go in pairs of rows, the second under the
        // other mask, and each pair ends on a byte.
        const std::size_t bit =
            static_cast<std::size_t>(ny0) * pitch + static_cast<std::size_t>(nx);
        const unsigned first_mask = 0x80u >> (bit % 8);
        const unsigned second_mask = 0x80u >> ((bit + pitch) % 8);
        const std::size_t second_offset = (bit + pitch) / 8 - bit / 8;
        const std::size_t step = pitch / 4;
        std::uint8_t* const byte = bytes + bit / 8;
        const int count = ny1 - ny0 + 1;
        if (on) {
            column_in_pairs<true>(byte, count, step, second_offset, first_mask, second_mask);
        } else {
            column_in_pairs<false>(byte, count, step, second_offset, first_mask, second_mask);
        }
    } else if (on) {
        renderer_detail::fill_column_bits<true>(bytes, pitch, nx, ny0, ny1);
    } else {
        renderer_detail::fill_column_bits<false>(bytes, pitch, nx, ny0, ny1);
    }
}

// Bytes row[0..count - 1] under one mask: eight at a time, the mask repeated across a word.
void write_bytes(std::uint8_t* row, std::size_t count, unsigned mask, bool on) {
    if (count < 8) {
        // The short runs at the edges of a shape: a call of memset would cost more.
        for (std::size_t i = 0; i < count; ++i) {
            write_byte(row[i], mask, on);
        }
        return;
    }
    if (mask == 0xFFu && count >= 64) {
        std::memset(row, on ? 0xFF : 0x00, count);
        return;
    }
    const std::uint64_t word_mask = std::uint64_t{mask} * 0x0101010101010101u;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + i, sizeof word);
        word = on ? word | word_mask : word & ~word_mask;
        std::memcpy(row + i, &word, sizeof word);
    }
    // The last bytes as one more word that overlaps the ones before: the bits are the same.
    if (i < count) {
        std::uint64_t word;
        std::memcpy(&word, row + count - 8, sizeof word);
        word = on ? word | word_mask : word & ~word_mask;
        std::memcpy(row + count - 8, &word, sizeof word);
    }
}

// Positions p0..p1 of the lines of a band of a row layout: the lines are native columns, the
// positions native rows, and `bits` the band's 32 columns, most significant first as the layout
// is, from column 32 * group on.
// The eight bytes of a word in the order they lie in memory, the most significant first.
std::uint64_t in_memory_order(std::uint64_t word) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return __builtin_bswap64(word);
#elif defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return word;
#else
    std::uint8_t in_order[8];
    for (unsigned k = 0; k < 8; ++k) {
        in_order[k] = static_cast<std::uint8_t>(word >> (56 - 8 * k));
    }
    std::memcpy(&word, in_order, sizeof word);
    return word;
#endif
}

// Everything a band's runs need, worked out once for the band.
struct RowLayoutBand {
    std::uint8_t* bytes;
    std::size_t pitch;
    std::size_t size;
    std::size_t first_column;
};

template <bool on>
void write_row_layout_run(const RowLayoutBand& band, int p0, int p1, std::uint32_t bits) {
    std::uint8_t* const bytes = band.bytes;
    const std::size_t pitch = band.pitch;
    std::size_t address = static_cast<std::size_t>(p0) * pitch + band.first_column;
    // The rows whose eight bytes from the first one with bits on lie inside the buffer.
    int words = p1 - p0 + 1;
    if ((address + static_cast<std::size_t>(p1 - p0) * pitch) / 8 + 8 > band.size) {
        const std::size_t size = band.size;
        const std::size_t room = size >= 8 ? (size - 8) * 8 + 7 : 0;
        words = size < 8 || address > room ? 0 : static_cast<int>((room - address) / pitch) + 1;
        if (words > p1 - p0 + 1) {
            words = p1 - p0 + 1;
        }
    }
    const std::uint64_t high = std::uint64_t{bits} << 32;
    if (pitch % 8 == 0) {
        // Rows that start on a byte (padded rows, or a width that is a multiple of 8): one
        // mask serves every row.
        const std::uint64_t mask = in_memory_order(high >> (address % 8));
        std::uint8_t* byte = bytes + address / 8;
        const std::size_t step = pitch / 8;
        for (int i = 0; i < words; ++i, byte += step) {
            std::uint64_t word;
            std::memcpy(&word, byte, sizeof word);
            word = on ? word | mask : word & ~mask;
            std::memcpy(byte, &word, sizeof word);
        }
        address += static_cast<std::size_t>(words) * pitch;
    } else if (words >= 16 && pitch % 8 == 4) {
        // Many rows that run on inside a byte by half of one: the rows go in pairs, the second
        // four bits further on, and a pair ends on a byte. Both masks are worked out once.
        const std::uint64_t first_mask = in_memory_order(high >> (address % 8));
        const std::size_t second = address + pitch;
        const std::uint64_t second_mask = in_memory_order(high >> (second % 8));
        const std::size_t second_offset = second / 8 - address / 8;
        std::uint8_t* byte = bytes + address / 8;
        const std::size_t step = pitch / 4;
        const auto write = [](std::uint8_t* target, std::uint64_t mask) {
            std::uint64_t word;
            std::memcpy(&word, target, sizeof word);
            word = on ? word | mask : word & ~mask;
            std::memcpy(target, &word, sizeof word);
        };
        int i = 0;
        for (; i + 2 <= words; i += 2, byte += step) {
            write(byte, first_mask);
            write(byte + second_offset, second_mask);
        }
        if (i < words) {
            write(byte, first_mask);
        }
        address += static_cast<std::size_t>(words) * pitch;
    } else if (words >= 16) {
        // Many rows that run on inside a byte otherwise: the mask of each of the eight
        // starting bits worked out once.
        std::uint64_t masks[8];
        for (unsigned shift = 0; shift < 8; ++shift) {
            masks[shift] = in_memory_order(high >> shift);
        }
        for (int i = 0; i < words; ++i, address += pitch) {
            std::uint8_t* const byte = bytes + address / 8;
            const std::uint64_t mask = masks[address % 8];
            std::uint64_t word;
            std::memcpy(&word, byte, sizeof word);
            word = on ? word | mask : word & ~mask;
            std::memcpy(byte, &word, sizeof word);
        }
    } else {
        for (int i = 0; i < words; ++i, address += pitch) {
            // Rows that run on inside a byte: the 32 bits start on any bit of one.
            std::uint8_t* const byte = bytes + address / 8;
            const std::uint64_t mask = in_memory_order(high >> (address % 8));
            std::uint64_t word;
            std::memcpy(&word, byte, sizeof word);
            word = on ? word | mask : word & ~mask;
            std::memcpy(byte, &word, sizeof word);
        }
    }
    // The last rows, where a word would reach past the buffer: only the bytes with bits.
    for (int p = p0 + words; p <= p1; ++p, address += pitch) {
        const std::uint64_t window = std::uint64_t{bits} << (8 - address % 8);
        for (unsigned k = 0; k < 5; ++k) {
            const unsigned mask = static_cast<unsigned>(window >> (32 - 8 * k)) & 0xFFu;
            if (mask != 0) {
                write_byte(bytes[address / 8 + k], mask, on);
            }
        }
    }
}

// The lines of the band among first..first + count - 1, as a mask shifted down to bit 0.
std::uint32_t lines_among(const SpanBand& band, int first, int count) {
    const std::uint32_t range = count == 32 ? ~0u : ((1u << count) - 1u) << first;
    return (band.present & range) >> first;
}

// The lowest set bit of a non-zero mask.
int lowest_bit(std::uint32_t bits) {
#if defined(__GNUC__)
    return __builtin_ctz(bits);
#else
    int bit = 0;
    while (((bits >> bit) & 1u) == 0) {
        ++bit;
    }
    return bit;
#endif
}

// The positions at which lines begin or end, sorted: a run of a line from..to begins at from
// and ends before to + 1. `bits` is the line's bit where the band is written.
struct Edge {
    int position;
    std::uint32_t bits;
};

void sort_edges(Edge* edges, int count) {
    // The lines of a shape come in order, so the edges are nearly always one rising or falling
    // sequence, or a falling one then a rising one (the two sides of a disc's band): reversing
    // the falling start leaves the insertion sort little to move.
    int falling = 1;
    while (falling < count && edges[falling].position <= edges[falling - 1].position) {
        ++falling;
    }
    for (int i = 0, j = falling - 1; i < j; ++i, --j) {
        const Edge swap = edges[i];
        edges[i] = edges[j];
        edges[j] = swap;
    }
    for (int i = 1; i < count; ++i) {
        const Edge edge = edges[i];
        int j = i;
        for (; j > 0 && edges[j - 1].position > edge.position; --j) {
            edges[j] = edges[j - 1];
        }
        edges[j] = edge;
    }
}

// Lines first..first + count - 1 of the band, swept along their positions: between two edges
// the set of lines is constant, and each such stretch is one call of write(p0, p1, bits).
template <typename Write>
void sweep_lines(const SpanBand& band, int first, int count, bool most_significant_first,
                 Write write) {
    Edge starts[32];
    Edge ends[32];
    int edges = 0;
    for (std::uint32_t rest = lines_among(band, first, count); rest != 0; rest &= rest - 1) {
        const int i = first + lowest_bit(rest);
        const int place = i - first;
        const std::uint32_t bit = most_significant_first ? 1u << (count - 1 - place) : 1u << place;
        starts[edges] = {band.from[i], bit};
        ends[edges] = {int{band.to[i]} + 1, bit};
        ++edges;
    }
    if (edges == 0) {
        return;
    }
    sort_edges(starts, edges);
    sort_edges(ends, edges);
    std::uint32_t bits = 0;
    int position = starts[0].position;
    int s = 0;
    int e = 0;
    while (e < edges) {
        const int next = s < edges && starts[s].position < ends[e].position ? starts[s].position
                                                                            : ends[e].position;
        if (bits != 0 && next > position) {
            write(position, next - 1, bits);
        }
        while (s < edges && starts[s].position == next) {
            bits |= starts[s++].bits;
        }
        while (e < edges && ends[e].position == next) {
            bits &= ~ends[e++].bits;
        }
        position = next;
    }
}

// Lines first_line..first_line + count - 1 of the band when all of them cover a common core,
// as a filled shape's neighbouring rows do: the core as one run of every line, and the two edges
// beside it a position at a time, each position's lines taken from the starts (or ends) at it,
// with no sort and no branch that depends on the shape. False, with nothing written, when the
// lines have no common core or an edge is wider than `widest_edge`; the sweep does those.
constexpr int widest_edge = 96;

template <typename Bit, typename Position, typename Core>
bool split_at_core(const SpanBand& band, int first_line, int count, Bit bit_of,
                   Position write_position, Core write_core) {
    int first = 65536;
    int core_first = -1;
    int core_last = 65536;
    int last = -1;
    std::uint32_t every = 0;
    const std::uint32_t lines_present = lines_among(band, first_line, count);
    for (std::uint32_t rest = lines_present; rest != 0; rest &= rest - 1) {
        const int i = first_line + lowest_bit(rest);
        const int from = band.from[i];
        const int to = band.to[i];
        first = from < first ? from : first;
        core_first = from > core_first ? from : core_first;
        core_last = to < core_last ? to : core_last;
        last = to > last ? to : last;
        every |= bit_of(i);
    }
    if (core_first > core_last || core_first - first > widest_edge ||
        last - core_last > widest_edge) {
        return false;
    }
    // The lines that start at each position left of the core, and that are gone from each
    // position right of it on (a run that ends at `to` is gone from to + 1), in one pass.
    std::uint32_t starts[widest_edge];
    std::uint32_t ends[widest_edge];
    const int left = core_first - first;
    const int right = last - core_last;
    for (int k = 0; k < left; ++k) {
        starts[k] = 0;
    }
    for (int k = 0; k < right; ++k) {
        ends[k] = 0;
    }
    for (std::uint32_t rest = lines_present; rest != 0; rest &= rest - 1) {
        const int i = first_line + lowest_bit(rest);
        if (band.from[i] < core_first) {
            starts[band.from[i] - first] |= bit_of(i);
        }
        if (band.to[i] < last) {
            ends[band.to[i] - core_last] |= bit_of(i);
        }
    }
    std::uint32_t lines = 0;
    for (int k = 0; k < left; ++k) {
        lines |= starts[k];
        write_position(first + k, lines);
    }
    write_core(core_first, core_last, every);
    lines = every;
    for (int k = 0; k < right; ++k) {
        lines &= ~ends[k];
        write_position(core_last + 1 + k, lines);
    }
    return true;
}

template <bool on>
void flush_row_layout_band(const Surface& surface, const SpanBand& band) {
    const Panel& panel = *surface.panel;
    const RowLayoutBand rows{surface.bytes, row_pitch(panel), panel_buffer_size(panel),
                             static_cast<std::size_t>(32 * band.group)};
    // Column 32 * group + i is bit 31 - i: most significant first, as the layout is.
    const auto bit_of = [](int i) { return 0x80000000u >> i; };
    const auto write_run = [&rows](int p0, int p1, std::uint32_t bits) {
        write_row_layout_run<on>(rows, p0, p1, bits);
    };
    const auto write_position = [&rows](int p, std::uint32_t bits) {
        const std::size_t address = static_cast<std::size_t>(p) * rows.pitch + rows.first_column;
        std::uint8_t* const byte = rows.bytes + address / 8;
        if (address / 8 + 8 <= rows.size) {
            const std::uint64_t mask =
                in_memory_order((std::uint64_t{bits} << 32) >> (address % 8));
            std::uint64_t word;
            std::memcpy(&word, byte, sizeof word);
            word = on ? word | mask : word & ~mask;
            std::memcpy(byte, &word, sizeof word);
        } else {
            write_row_layout_run<on>(rows, p, p, bits);
        }
    };
    if (!split_at_core(band, 0, 32, bit_of, write_position, write_run)) {
        sweep_lines(band, 0, 32, true, write_run);
    }
}

template <bool on>
void flush_pages_band(const Surface& surface, const SpanBand& band) {
    const std::size_t width = static_cast<std::size_t>(surface.panel->width);
    for (int k = 0; k < 4; ++k) {
        if (((band.present >> (8 * k)) & 0xFFu) == 0) {
            continue;
        }
        // Lines 8k to 8k + 7 are the bits of one page, its columns neighbouring bytes.
        std::uint8_t* const page =
            surface.bytes + static_cast<std::size_t>(4 * band.group + k) * width;
        const auto bit_of = [k](int i) { return 1u << (i - 8 * k); };
        const auto write_run = [page](int p0, int p1, std::uint32_t bits) {
            write_bytes(page + p0, static_cast<std::size_t>(p1 - p0) + 1, bits, on);
        };
        const auto write_position = [page](int p, std::uint32_t bits) {
            page[p] = static_cast<std::uint8_t>(on ? page[p] | bits : page[p] & ~bits);
        };
        if (!split_at_core(band, 8 * k, 8, bit_of, write_position, write_run)) {
            sweep_lines(band, 8 * k, 8, false, write_run);
        }
    }
}

void flush_band(const Surface& surface, SpanBand& band, bool on) {
    const Panel& panel = *surface.panel;
    if (follows_rows(panel.layout)) {
        if ((band.present & (band.present - 1)) == 0) {
            // A single column (a turned row, or a column at 180 degrees).
            const int slot = lowest_bit(band.present);
            row_layout_column(surface.bytes, panel, 32 * band.group + slot, band.from[slot],
                              band.to[slot], on);
            band.present = 0;
            return;
        }
        // All 32 columns at once: each row takes one word.
        if (on) {
            flush_row_layout_band<true>(surface, band);
        } else {
            flush_row_layout_band<false>(surface, band);
        }
    } else if (on) {
        flush_pages_band<true>(surface, band);
    } else {
        flush_pages_band<false>(surface, band);
    }
    band.present = 0;
}

void flush_batch(const Surface& surface) {
    SpanBatch& batch = surface.batch;
    for (unsigned b = 0; b < 2; ++b) {
        if ((batch.pending >> b) & 1u) {
            flush_band(surface, batch.bands[b], batch.on);
        }
    }
    batch.pending = 0;
}

// The crossing run of native line `line` (a column of the row layouts, a row of pages) over
// positions p0..p1, kept back in the batch.
void crossing_run_slowly(const Surface& surface, int line, int p0, int p1, bool on);

// The band of a line: neighbouring groups of lines take the two bands in turn, so that the
// rows an ellipse fills in pairs above and below its centre each find theirs at once.
inline unsigned band_of(int line) {
    return (static_cast<unsigned>(line) / band_lines) & 1u;
}

// Nearly always the line's band is in use for its group and the line is new there: that much
// inline.
inline void crossing_run(const Surface& surface, int line, int p0, int p1, bool on) {
    SpanBatch& batch = surface.batch;
    const unsigned b = band_of(line);
    SpanBand& band = batch.bands[b];
    const unsigned slot = static_cast<unsigned>(line) % band_lines;
    const std::uint32_t bit = 1u << slot;
    if (((batch.pending >> b) & 1u) && batch.on == on && p1 <= largest_batched_position &&
        band.group == static_cast<int>(static_cast<unsigned>(line) / band_lines) &&
        (band.present & bit) == 0) {
        band.from[slot] = static_cast<std::uint16_t>(p0);
        band.to[slot] = static_cast<std::uint16_t>(p1);
        band.present |= bit;
        return;
    }
    crossing_run_slowly(surface, line, p0, p1, on);
}

void crossing_run_slowly(const Surface& surface, int line, int p0, int p1, bool on) {
    if (p1 > largest_batched_position || line > largest_batched_position) {
        // Beyond what the batch holds: one write a position.
        const Panel& panel = *surface.panel;
        for (int p = p0; p <= p1; ++p) {
            const PanelBit bit = follows_rows(panel.layout) ? panel_native_bit(panel, line, p)
                                                            : panel_native_bit(panel, p, line);
            write_byte(surface.bytes[bit.byte], bit.mask, on);
        }
        return;
    }
    SpanBatch& batch = surface.batch;
    if (batch.pending != 0 && batch.on != on) {
        flush_batch(surface);
    }
    batch.on = on;
    const int group = line / band_lines;
    const unsigned b = band_of(line);
    const int slot = line % band_lines;
    const std::uint32_t bit = 1u << slot;
    SpanBand& band = batch.bands[b];
    if (((batch.pending >> b) & 1u) && (band.group != group || (band.present & bit) != 0)) {
        // The band holds other lines, or the line already holds a run: write the band first.
        flush_band(surface, band, on);
        batch.pending &= ~(1u << b);
    }
    if (((batch.pending >> b) & 1u) == 0) {
        band.group = group;
        band.present = 0;
        batch.pending |= 1u << b;
    }
    band.from[slot] = static_cast<std::uint16_t>(p0);
    band.to[slot] = static_cast<std::uint16_t>(p1);
    band.present |= bit;
}

// ---- Native runs of any direction ------------------------------------------------------------

// Runs of the other value still kept back must land before a run written at once, as they
// were drawn first. (A crossing run sees to that itself, on its slow path.)
void settle_batch(const Surface& surface, bool on) {
    if (renderer_detail::seldom(surface.batch.pending != 0 && surface.batch.on != on)) {
        flush_batch(surface);
    }
}

inline void native_row(const Surface& surface, int ny, int nx0, int nx1, bool on) {
    const Panel& panel = *surface.panel;
    if (follows_rows(panel.layout)) {
        settle_batch(surface, on);
        row_layout_row(surface.bytes, panel, ny, nx0, nx1, on);
    } else {
        crossing_run(surface, ny, nx0, nx1, on);
    }
}

inline void native_column(const Surface& surface, int nx, int ny0, int ny1, bool on) {
    const Panel& panel = *surface.panel;
    if (follows_rows(panel.layout)) {
        crossing_run(surface, nx, ny0, ny1, on);
    } else {
        settle_batch(surface, on);
        pages_column(surface.bytes, panel, nx, ny0, ny1, on);
    }
}

void native_block(const Surface& surface, int nx0, int nx1, int ny0, int ny1, bool on) {
    const Panel& panel = *surface.panel;
    std::uint8_t* const bytes = surface.bytes;
    if (follows_rows(panel.layout) && nx0 == 0 && nx1 == panel.width - 1) {
        const std::size_t width = static_cast<std::size_t>(panel.width);
        const std::size_t pitch = row_pitch(panel);
        if (pitch == width) {
            // Whole rows without padding follow each other without a gap.
            fill_bits(bytes, static_cast<std::size_t>(ny0) * width,
                      static_cast<std::size_t>(ny1) * width + width - 1, on);
            return;
        }
        // Whole padded rows: every byte of 32 rows at once, with the padding bits of each row's
        // last byte kept and put back. (Larger blocks than this would leave the processor's
        // nearest cache on some machines, and the bytes put back would then be fetched again.)
        const std::size_t row_bytes = pitch / 8;
        const unsigned padding = 0xFFu >> (width % 8);
        const std::uint8_t fill = on ? 0xFF : 0x00;
        const unsigned set = fill & ~padding & 0xFFu;
        constexpr int block_rows = 32;
        for (int top = ny0; top <= ny1; top += block_rows) {
            const int rows = ny1 - top + 1 < block_rows ? ny1 - top + 1 : block_rows;
            std::uint8_t* const first = bytes + static_cast<std::size_t>(top) * row_bytes;
            std::uint8_t* const last_bytes = first + row_bytes - 1;
            std::uint8_t kept[block_rows];
            for (int i = 0; i < rows; ++i) {
                kept[i] = static_cast<std::uint8_t>(
                    (last_bytes[static_cast<std::size_t>(i) * row_bytes] & padding) | set);
            }
            std::memset(first, fill, static_cast<std::size_t>(rows) * row_bytes);
            for (int i = 0; i < rows; ++i) {
                last_bytes[static_cast<std::size_t>(i) * row_bytes] = kept[i];
            }
        }
        return;
    }
    if (follows_rows(panel.layout)) {
        for (int ny = ny0; ny <= ny1; ++ny) {
            row_layout_row(bytes, panel, ny, nx0, nx1, on);
        }
        return;
    }
    const std::size_t width = static_cast<std::size_t>(panel.width);
    const int first_page = ny0 / 8;
    const int last_page = ny1 / 8;
    const std::size_t count = static_cast<std::size_t>(nx1 - nx0) + 1;
    for (int page = first_page; page <= last_page; ++page) {
        const unsigned mask =
            page_mask(page == first_page ? ny0 % 8 : 0, page == last_page ? ny1 % 8 : 7);
        std::uint8_t* const row =
            bytes + static_cast<std::size_t>(page) * width + static_cast<std::size_t>(nx0);
        if (mask == 0xFFu) {
            if (count == width) {
                // Whole pages across the whole width follow each other: one run for all of them
                // (every page up to the last, and the last too when it ends on its bottom row).
                const int whole = ny1 % 8 == 7 ? last_page : last_page - 1;
                std::memset(row, on ? 0xFF : 0x00,
                            count * static_cast<std::size_t>(whole - page + 1));
                page = whole;
                continue;
            }
        }
        write_bytes(row, count, mask, on);
    }
}

// ---- Filled discs and ellipses along the native lines ---------------------------------------
//
// A turn maps the pixel grid onto itself without changing distances, so a disc turned is the
// disc about the turned centre, and an ellipse turned by 90 or 270 degrees is the ellipse of
// swapped radii. Both are therefore drawn straight in native coordinates, along the lines that
// suit the layout, with no logical run in between.

// The columns and rows, inclusive, that a shape may change, in native coordinates.
struct NativeWindow {
    int left;
    int top;
    int right;
    int bottom;
};

NativeWindow native_window(const Surface& surface) {
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (panel.rotation) {
        case 90:
            return {surface.top, h - surface.right, surface.bottom, h - surface.left};
        case 180:
            return {w - surface.right, h - surface.bottom, w - surface.left, h - surface.top};
        case 270:
            return {w - surface.bottom, surface.left, w - surface.top, surface.right};
        default:
            return {surface.left, surface.top, surface.right, surface.bottom};
    }
}

// The native point of logical (x, y), anywhere; false when it leaves the int range.
bool native_centre(const Panel& panel, int x, int y, int& native_x, int& native_y) {
    const std::int64_t w = panel.width - 1;
    const std::int64_t h = panel.height - 1;
    const int rotation = panel.rotation;
    const std::int64_t nx = rotation == 0     ? x
                            : rotation == 90  ? y
                            : rotation == 180 ? w - x
                                              : w - y;
    const std::int64_t ny = rotation == 0     ? y
                            : rotation == 90  ? h - x
                            : rotation == 180 ? h - y
                                              : x;
    native_x = static_cast<int>(nx);
    native_y = static_cast<int>(ny);
    return native_x == nx && native_y == ny;
}

// Up to eight rows of one page of `pages`, each a run, gathered so that each byte of the page
// takes the bits of all of them in one write.
struct PageRows {
    int page;
    unsigned present;  // the rows that hold a run, bit 0 the page's top row
    int from[8];
    int to[8];
};

// The runs of a page written. When all eight rows hold runs whose starts, and whose ends, come
// in order (the rows of a disc's half), the positions that all of them cover take one write,
// and each edge beside them is seven stretches at most, each under the rows begun so far.
void write_page_rows(std::uint8_t* bytes, std::size_t width, const PageRows& rows, bool on) {
    std::uint8_t* const page = bytes + static_cast<std::size_t>(rows.page) * width;
    if (rows.present == 0xFFu) {
        const int* const from = rows.from;
        const int* const to = rows.to;
        bool starts_rise = true;
        bool starts_fall = true;
        bool ends_rise = true;
        bool ends_fall = true;
        for (int i = 1; i < 8; ++i) {
            starts_rise = starts_rise && from[i] >= from[i - 1];
            starts_fall = starts_fall && from[i] <= from[i - 1];
            ends_rise = ends_rise && to[i] >= to[i - 1];
            ends_fall = ends_fall && to[i] <= to[i - 1];
        }
        const int core_first = starts_rise ? from[7] : from[0];
        const int core_last = ends_rise ? to[0] : to[7];
        if ((starts_rise || starts_fall) && (ends_rise || ends_fall) && core_first <= core_last) {
            const auto stretch = [page, on](int p0, int p1, unsigned mask) {
                if (p1 - p0 >= 8) {
                    write_bytes(page + p0, static_cast<std::size_t>(p1 - p0), mask, on);
                    return;
                }
                for (int p = p0; p < p1; ++p) {
                    write_byte(page[p], mask, on);
                }
            };
            for (int k = 0; k < 7; ++k) {
                // Rising starts: rows 0..k begun; falling: rows 7 - k..7.
                if (starts_rise) {
                    stretch(from[k], from[k + 1], 0xFFu >> (7 - k));
                } else {
                    stretch(from[7 - k], from[6 - k], (0xFFu << (7 - k)) & 0xFFu);
                }
                // Rising ends: rows 7 - k..7 still going; falling: rows 0..k.
                if (ends_rise) {
                    stretch(to[6 - k] + 1, to[7 - k] + 1, (0xFFu << (7 - k)) & 0xFFu);
                } else {
                    stretch(to[k + 1] + 1, to[k] + 1, 0xFFu >> (7 - k));
                }
            }
            write_bytes(page + core_first, static_cast<std::size_t>(core_last - core_first) + 1,
                        0xFFu, on);
            return;
        }
    }
    // Fewer rows, or rows out of order (where the disc's halves meet, at its ends, at the
    // clip): a row at a time.
    for (unsigned i = 0; i < 8; ++i) {
        if ((rows.present >> i) & 1u) {
            write_bytes(page + rows.from[i],
                        static_cast<std::size_t>(rows.to[i] - rows.from[i]) + 1, 1u << i, on);
        }
    }
}

// A disc is drawn along native rows: in the row layouts they follow the bytes; in pages they
// cross them, and the rows of each page are gathered so that each of its bytes is written once.
bool panel_fill_disc(const Surface& surface, int cx, int cy, int r, bool on) {
    const Panel& panel = *surface.panel;
    int nx = 0;
    int ny = 0;
    if (!native_centre(panel, cx, cy, nx, ny)) {
        return false;
    }
    const NativeWindow window = native_window(surface);
    settle_batch(surface, on);
    std::uint8_t* const bytes = surface.bytes;
    const bool pages = !follows_rows(panel.layout);
    PageRows rows;
    rows.page = -1;
    rows.present = 0;
    renderer_detail::fill_disc<int>(
        window, nx, ny, r, [&rows, &panel, bytes, pages, on](int from, int to, int y) {
            if (!pages) {
                row_layout_row(bytes, panel, y, from, to, on);
                return;
            }
            const int page = y / 8;
            const unsigned slot = static_cast<unsigned>(y % 8);
            if (page != rows.page || ((rows.present >> slot) & 1u) != 0) {
                if (rows.present != 0) {
                    write_page_rows(bytes, static_cast<std::size_t>(panel.width), rows, on);
                }
                rows.page = page;
                rows.present = 0;
            }
            rows.from[slot] = from;
            rows.to[slot] = to;
            rows.present |= 1u << slot;
        });
    if (rows.present != 0) {
        write_page_rows(bytes, static_cast<std::size_t>(panel.width), rows, on);
    }
    return true;
}

// An ellipse is drawn along the lines that follow the bytes: native rows in the row layouts,
// native columns in pages. Along logical columns only with both radii at least 1, where its
// pixels are the same turned (renderer/detail/filled_rows.h); otherwise the logical runs do it.
bool panel_fill_ellipse(const Surface& surface, int cx, int cy, int rx, int ry, bool on) {
    const Panel& panel = *surface.panel;
    const bool turned = panel.rotation % 180 != 0;
    const bool along_columns = !follows_rows(panel.layout);
    if (turned != along_columns && (rx < 1 || ry < 1)) {
        return false;
    }
    int nx = 0;
    int ny = 0;
    if (!native_centre(panel, cx, cy, nx, ny)) {
        return false;
    }
    const NativeWindow window = native_window(surface);
    settle_batch(surface, on);
    // The ellipse drawn in (u, v): native (x, y) along rows, native (y, x) along columns; its
    // window, centre and radii there.
    const int u_first = along_columns ? window.top : window.left;
    const int u_last = along_columns ? window.bottom : window.right;
    const int v_first = along_columns ? window.left : window.top;
    const int v_last = along_columns ? window.right : window.bottom;
    const int native_rx = turned ? ry : rx;
    const int native_ry = turned ? rx : ry;
    std::uint8_t* const bytes = surface.bytes;
    renderer_detail::fill_ellipse_rows<std::int64_t>(
        along_columns ? ny : nx, along_columns ? nx : ny, along_columns ? native_ry : native_rx,
        along_columns ? native_rx : native_ry, [=, &panel](int from, int to, int v) {
            from = from < u_first ? u_first : from;
            to = to > u_last ? u_last : to;
            if (v < v_first || v > v_last || from > to) {
                return;
            }
            if (along_columns) {
                pages_column(bytes, panel, v, from, to, on);
            } else {
                row_layout_row(bytes, panel, v, from, to, on);
            }
        });
    return true;
}

// ---- The routines: logical runs turned into native ones --------------------------------------

template <int rotation>
void panel_fill_row(const Surface& surface, int from, int to, int y, bool on) {
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (rotation) {
        case 90:
            native_column(surface, y, h - to, h - from, on);
            break;
        case 180:
            native_row(surface, h - y, w - to, w - from, on);
            break;
        case 270:
            native_column(surface, w - y, from, to, on);
            break;
        default:
            native_row(surface, y, from, to, on);
            break;
    }
}

template <int rotation>
void panel_fill_column(const Surface& surface, int x, int from, int to, bool on) {
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (rotation) {
        case 90:
            native_row(surface, h - x, from, to, on);
            break;
        case 180:
            native_column(surface, w - x, h - to, h - from, on);
            break;
        case 270:
            native_row(surface, x, w - to, w - from, on);
            break;
        default:
            native_column(surface, x, from, to, on);
            break;
    }
}

// ---- Lines on their own (draw_line) --------------------------------------------------------
// A row or a column drawn alone is one native run, written at once and never kept back, since no
// other run of a shape is coming to share its bytes. One routine each for every rotation: a test
// of the rotation, and one copy in flash.

void line_native_row(std::uint8_t* bytes, const Panel& panel, int ny, int nx0, int nx1, bool on) {
    if (follows_rows(panel.layout)) {
        row_layout_row(bytes, panel, ny, nx0, nx1, on);
        return;
    }
    // A row of pages: one bit in each of neighbouring bytes.
    write_bytes(bytes + static_cast<std::size_t>(ny / 8) * static_cast<std::size_t>(panel.width) +
                    static_cast<std::size_t>(nx0),
                static_cast<std::size_t>(nx1 - nx0) + 1, 1u << (ny % 8), on);
}

void line_native_column(std::uint8_t* bytes, const Panel& panel, int nx, int ny0, int ny1,
                        bool on) {
    if (follows_rows(panel.layout)) {
        row_layout_column(bytes, panel, nx, ny0, ny1, on);
    } else {
        pages_column(bytes, panel, nx, ny0, ny1, on);
    }
}

// Columns from..to of logical row y: a native column at 90 and 270 degrees.
void panel_line_row(std::uint8_t* bytes, const Panel& panel, int from, int to, int y, bool on) {
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (panel.rotation) {
        case 90:
            line_native_column(bytes, panel, y, h - to, h - from, on);
            return;
        case 180:
            line_native_row(bytes, panel, h - y, w - to, w - from, on);
            return;
        case 270:
            line_native_column(bytes, panel, w - y, from, to, on);
            return;
        default:
            line_native_row(bytes, panel, y, from, to, on);
            return;
    }
}

// Rows from..to of logical column x: a native row at 90 and 270 degrees.
void panel_line_column(std::uint8_t* bytes, const Panel& panel, int x, int from, int to, bool on) {
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (panel.rotation) {
        case 90:
            line_native_row(bytes, panel, h - x, from, to, on);
            return;
        case 180:
            line_native_column(bytes, panel, w - x, h - to, h - from, on);
            return;
        case 270:
            line_native_row(bytes, panel, x, w - to, w - from, on);
            return;
        default:
            line_native_column(bytes, panel, x, from, to, on);
            return;
    }
}

template <int rotation>
void panel_fill_block(const Surface& surface, int left, int right, int top, int bottom, bool on) {
    if (surface.batch.pending != 0 && surface.batch.on != on) {
        // Runs of the other value still kept back must land first, as they were drawn first.
        flush_batch(surface);
    }
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (rotation) {
        case 90:
            native_block(surface, top, bottom, h - right, h - left, on);
            break;
        case 180:
            native_block(surface, w - right, w - left, h - bottom, h - top, on);
            break;
        case 270:
            native_block(surface, w - bottom, w - top, left, right, on);
            break;
        default:
            native_block(surface, left, right, top, bottom, on);
            break;
    }
}

// The native pixel of logical (x, y), for a rotation already normalized.
PanelPoint native_point(const Panel& panel, int x, int y) {
    switch (panel.rotation) {
        case 90:
            return {y, panel.height - 1 - x};
        case 180:
            return {panel.width - 1 - x, panel.height - 1 - y};
        case 270:
            return {panel.width - 1 - y, x};
        default:
            return {x, y};
    }
}

// A glyph's row: each stretch of set bits is a run of the row.
template <int rotation>
void panel_fill_row_bits(const Surface& surface, int x, int y, std::uint32_t bits, unsigned count,
                         bool on) {
    bits &= count >= 32 ? ~0u : ~(~0u >> count);
    while (bits != 0) {
        // The most significant set bit starts a stretch; the first clear bit after it ends it.
        int start = 0;
        while (((bits << start) & 0x80000000u) == 0) {
            ++start;
        }
        int end = start;
        while (end < 32 && ((bits << end) & 0x80000000u) != 0) {
            ++end;
        }
        panel_fill_row<rotation>(surface, x + start, x + end - 1, y, on);
        bits &= end >= 32 ? 0u : ~0u >> end;
    }
}

// A logical block flipped: the native block, row by row in the row layouts, page by page in
// pages. Anything the batch still holds is written first, since flipping does not commute with
// it.
void panel_flip_block(const Surface& surface, int left, int right, int top, int bottom) {
    if (surface.batch.pending != 0) {
        flush_batch(surface);
    }
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    int nx0 = left, nx1 = right, ny0 = top, ny1 = bottom;
    switch (panel.rotation) {
        case 90:
            nx0 = top, nx1 = bottom, ny0 = h - right, ny1 = h - left;
            break;
        case 180:
            nx0 = w - right, nx1 = w - left, ny0 = h - bottom, ny1 = h - top;
            break;
        case 270:
            nx0 = w - bottom, nx1 = w - top, ny0 = left, ny1 = right;
            break;
        default:
            break;
    }
    std::uint8_t* const bytes = surface.bytes;
    if (follows_rows(panel.layout)) {
        const std::size_t pitch = row_pitch(panel);
        for (int ny = ny0; ny <= ny1; ++ny) {
            const std::size_t first =
                static_cast<std::size_t>(ny) * pitch + static_cast<std::size_t>(nx0);
            renderer_detail::flip_bits(bytes, first, first + static_cast<std::size_t>(nx1 - nx0));
        }
        return;
    }
    const std::size_t width = static_cast<std::size_t>(panel.width);
    for (int page = ny0 / 8; page <= ny1 / 8; ++page) {
        const unsigned mask =
            page_mask(page == ny0 / 8 ? ny0 % 8 : 0, page == ny1 / 8 ? ny1 % 8 : 7);
        std::uint8_t* const row = bytes + static_cast<std::size_t>(page) * width;
        for (int nx = nx0; nx <= nx1; ++nx) {
            row[nx] = static_cast<std::uint8_t>(row[nx] ^ mask);
        }
    }
}

void panel_set_pixel(std::uint8_t* bytes, const Panel& panel, int x, int y, bool on) {
    const PanelPoint native = native_point(panel, x, y);
    const PanelBit bit = panel_native_bit(panel, native.x, native.y);
    write_byte(bytes[bit.byte], bit.mask, on);
}

bool panel_get_pixel(const std::uint8_t* bytes, const Panel& panel, int x, int y) {
    const PanelPoint native = native_point(panel, x, y);
    const PanelBit bit = panel_native_bit(panel, native.x, native.y);
    return (bytes[bit.byte] & bit.mask) != 0;
}

void panel_blit(std::uint8_t* bytes, const Panel& panel, const Bitmap& bitmap, int x, int y,
                int left, int top, int right, int bottom, bool every_pixel, bool on) {
    const std::size_t row_bytes = (static_cast<std::size_t>(bitmap.width) + 7) / 8;
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* const source =
            bitmap.bits + static_cast<std::size_t>(std::int64_t{row} - y) * row_bytes;
        for (int column = left; column < right; ++column) {
            const std::size_t bit = static_cast<std::size_t>(std::int64_t{column} - x);
            const bool set = (source[bit / 8] & (0x80u >> (bit % 8))) != 0;
            if (set || every_pixel) {
                panel_set_pixel(bytes, panel, column, row, set && on);
            }
        }
    }
}

// One table for each rotation, so that a run's turn is worked out when the routine is compiled.
template <int rotation>
constexpr renderer_detail::PanelRoutines turned_routines() {
    return {panel_set_pixel,
            panel_get_pixel,
            panel_fill_row<rotation>,
            panel_fill_column<rotation>,
            panel_line_row,
            panel_line_column,
            panel_fill_block<rotation>,
            flush_batch,
            panel_fill_row_bits<rotation>,
            panel_flip_block,
            panel_blit,
            panel_fill_disc,
            panel_fill_ellipse};
}

constexpr renderer_detail::PanelRoutines panel_routines[4] = {
    turned_routines<0>(), turned_routines<90>(), turned_routines<180>(), turned_routines<270>()};

// Today's layout at 0 degrees, and padded rows whose rows end on a byte (the same bytes), need
// no second implementation.
bool is_todays_layout(const Panel& panel) {
    if (panel_rotation(panel) != 0) {
        return false;
    }
    return panel.layout == PanelLayout::rows ||
           (panel.layout == PanelLayout::padded_rows && panel.width % 8 == 0);
}

}  // namespace

LowLevelRenderer::LowLevelRenderer(std::uint8_t* buffer_, const Panel& panel_)
    : LowLevelRenderer(buffer_, panel_logical_width(panel_), panel_logical_height(panel_)) {
    const bool empty = panel_.width <= 0 || panel_.height <= 0;
    if (empty) {
        width = 0;
        height = 0;
        clip_width = 0;
        clip_height = 0;
    }
    byte_count = panel_buffer_size(panel_);
    panel = {empty ? 0 : panel_.width, empty ? 0 : panel_.height, panel_.layout,
             panel_rotation(panel_)};
    if (!is_todays_layout(panel) && !empty) {
        routines = &panel_routines[panel.rotation / 90];
    }
    update_detour();
}
