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

// Writes positions p0..p1 of the band's lines given by `lines` (bit i for line 32 * group + i).
// Row layouts: the lines are native columns and the positions native rows, so each position is
// a group of 32 neighbouring bits of one row. Pages: the lines are native rows (four pages) and
// the positions columns, so each page is a run of neighbouring bytes under one mask.
void write_band_run(const Surface& surface, int group, int p0, int p1, std::uint32_t lines,
                    bool on) {
    const Panel& panel = *surface.panel;
    std::uint8_t* const bytes = surface.bytes;
    if (!follows_rows(panel.layout)) {
        const std::size_t width = static_cast<std::size_t>(panel.width);
        for (int k = 0; k < 4; ++k) {
            const unsigned mask = (lines >> (8 * k)) & 0xFFu;
            if (mask == 0) {
                continue;
            }
            std::uint8_t* const row = bytes + static_cast<std::size_t>(4 * group + k) * width +
                                      static_cast<std::size_t>(p0);
            const std::size_t count = static_cast<std::size_t>(p1 - p0) + 1;
            if (mask == 0xFFu) {
                std::memset(row, on ? 0xFF : 0x00, count);
            } else if (on) {
                for (std::size_t i = 0; i < count; ++i) {
                    row[i] = static_cast<std::uint8_t>(row[i] | mask);
                }
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    row[i] = static_cast<std::uint8_t>(row[i] & ~mask);
                }
            }
        }
        return;
    }
    // Line i is bit 31 - i of the group, most significant first as the row layouts are.
    std::uint32_t reversed = 0;
    for (int i = 0; i < band_lines; ++i) {
        reversed |= ((lines >> i) & 1u) << (31 - i);
    }
    const std::size_t pitch = row_pitch(panel);
    const std::size_t size = panel_buffer_size(panel);
    std::size_t address =
        static_cast<std::size_t>(p0) * pitch + static_cast<std::size_t>(32 * group);
    for (int p = p0; p <= p1; ++p, address += pitch) {
        const std::size_t byte = address / 8;
        const unsigned shift = static_cast<unsigned>(address % 8);
        // The 32 bits from bit `shift` of the byte on, in a 40-bit window of five bytes.
        const std::uint64_t window = std::uint64_t{reversed} << (8 - shift);
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (byte + 8 <= size) {
            // One word, read most significant byte first; its last three bytes take no bits.
            const std::uint64_t mask = window << 24;
            std::uint64_t word;
            std::memcpy(&word, bytes + byte, sizeof word);
            word = __builtin_bswap64(word);
            word = on ? word | mask : word & ~mask;
            word = __builtin_bswap64(word);
            std::memcpy(bytes + byte, &word, sizeof word);
            continue;
        }
#endif
        for (unsigned k = 0; k < 5; ++k) {
            const unsigned mask = static_cast<unsigned>(window >> (32 - 8 * k)) & 0xFFu;
            if (mask != 0) {
                write_byte(bytes[byte + k], mask, on);
            }
        }
    }
}

// The positions at which lines begin or end, sorted: a run of a line from..to begins at from
// and ends before to + 1.
struct Edge {
    int position;
    std::uint32_t line;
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

void flush_band(const Surface& surface, SpanBand& band, bool on) {
    if (band.present == 0) {
        return;
    }
    Edge starts[band_lines];
    Edge ends[band_lines];
    int count = 0;
    for (int i = 0; i < band_lines; ++i) {
        if ((band.present >> i) & 1u) {
            starts[count] = {band.from[i], 1u << i};
            ends[count] = {int{band.to[i]} + 1, 1u << i};
            ++count;
        }
    }
    band.present = 0;
    sort_edges(starts, count);
    sort_edges(ends, count);
    // A sweep along the positions: between two edges the set of lines is constant.
    std::uint32_t lines = 0;
    int position = starts[0].position;
    int s = 0;
    int e = 0;
    while (e < count) {
        const int next = s < count && starts[s].position < ends[e].position ? starts[s].position
                                                                            : ends[e].position;
        if (lines != 0 && next > position) {
            write_band_run(surface, band.group, position, next - 1, lines, on);
        }
        while (s < count && starts[s].position == next) {
            lines |= starts[s++].line;
        }
        while (e < count && ends[e].position == next) {
            lines &= ~ends[e++].line;
        }
        position = next;
    }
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
void crossing_run(const Surface& surface, int line, int p0, int p1, bool on) {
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
    const std::uint32_t bit = 1u << (line % band_lines);
    unsigned chosen = 2;
    for (unsigned b = 0; b < 2; ++b) {
        if (((batch.pending >> b) & 1u) && batch.bands[b].group == group) {
            chosen = b;
        }
    }
    if (chosen < 2 && (batch.bands[chosen].present & bit) != 0) {
        // The line already holds a run: write the band first.
        flush_band(surface, batch.bands[chosen], on);
        batch.pending &= ~(1u << chosen);
    }
    if (chosen == 2 || ((batch.pending >> chosen) & 1u) == 0) {
        if (chosen == 2) {
            // A free band, or else the one used longest ago.
            chosen = (batch.pending & 1u) == 0 ? 0 : (batch.pending & 2u) == 0 ? 1 : 1 - batch.last;
            if ((batch.pending >> chosen) & 1u) {
                flush_band(surface, batch.bands[chosen], on);
            }
        }
        batch.bands[chosen].group = group;
        batch.bands[chosen].present = 0;
        batch.pending |= 1u << chosen;
    }
    SpanBand& band = batch.bands[chosen];
    const int slot = line % band_lines;
    band.from[slot] = static_cast<std::uint16_t>(p0);
    band.to[slot] = static_cast<std::uint16_t>(p1);
    band.present |= bit;
    batch.last = chosen;
}

// ---- Native runs of any direction ------------------------------------------------------------

void native_row(const Surface& surface, int ny, int nx0, int nx1, bool on) {
    const Panel& panel = *surface.panel;
    if (follows_rows(panel.layout)) {
        row_layout_row(surface.bytes, panel, ny, nx0, nx1, on);
    } else {
        crossing_run(surface, ny, nx0, nx1, on);
    }
}

void native_column(const Surface& surface, int nx, int ny0, int ny1, bool on) {
    const Panel& panel = *surface.panel;
    if (follows_rows(panel.layout)) {
        crossing_run(surface, nx, ny0, ny1, on);
    } else {
        pages_column(surface.bytes, panel, nx, ny0, ny1, on);
    }
}

void native_block(const Surface& surface, int nx0, int nx1, int ny0, int ny1, bool on) {
    const Panel& panel = *surface.panel;
    std::uint8_t* const bytes = surface.bytes;
    if (panel.layout == PanelLayout::rows && nx0 == 0 && nx1 == panel.width - 1) {
        // Whole rows of `rows` follow each other without a gap.
        const std::size_t width = static_cast<std::size_t>(panel.width);
        fill_bits(bytes, static_cast<std::size_t>(ny0) * width,
                  static_cast<std::size_t>(ny1) * width + width - 1, on);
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
            std::memset(row, on ? 0xFF : 0x00, count);
        } else if (on) {
            for (std::size_t i = 0; i < count; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] | mask);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] & ~mask);
            }
        }
    }
}

// ---- The routines: logical runs turned into native ones --------------------------------------

void panel_fill_row(const Surface& surface, int from, int to, int y, bool on) {
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (panel.rotation) {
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

void panel_fill_column(const Surface& surface, int x, int from, int to, bool on) {
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (panel.rotation) {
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

void panel_fill_block(const Surface& surface, int left, int right, int top, int bottom, bool on) {
    const Panel& panel = *surface.panel;
    const int w = panel.width - 1;
    const int h = panel.height - 1;
    switch (panel.rotation) {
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

constexpr renderer_detail::PanelRoutines panel_routines = {
    panel_set_pixel,  panel_get_pixel, panel_fill_row, panel_fill_column,
    panel_fill_block, flush_batch,     panel_blit,
};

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
        routines = &panel_routines;
    }
    update_detour();
}
