// Reading a Font's tables: bit fields of its records and rows, glyph lookup by code point, and
// the walk over a UTF-8 text that draw_text and text_width share.
#ifndef RENDERER_DETAIL_FONT_TABLES_H
#define RENDERER_DETAIL_FONT_TABLES_H

#include <cstddef>
#include <cstdint>

#include "renderer/detail/spans.h"
#include "renderer/font.h"

namespace renderer_detail {

// The four bytes from `at` on, the first the most significant.
inline std::uint32_t big_endian_word(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           std::uint32_t{at[3]};
}

// count (0 to 25) bits from bit `bit` of data on, most significant first. Reads the four bytes
// from bit / 8 on, which the encoder leaves room for at the end of every table: three bytes
// after the last one that holds a bit. No bits read nothing, since they may start past that
// byte (a field of no width at the end of the last record).
inline std::uint32_t read_bits(const std::uint8_t* data, std::uint32_t bit, unsigned count) {
    if (count == 0) {
        return 0;
    }
    const std::uint32_t word = big_endian_word(data + bit / 8);
    return (word << (bit % 8)) >> (32 - count);
}

// The same for a field of up to 32 bits, which may reach into a fifth byte; that byte is read
// only then.
inline std::uint32_t read_field(const std::uint8_t* data, std::uint32_t bit, unsigned count) {
    if (count == 0) {
        return 0;
    }
    const std::uint8_t* const at = data + bit / 8;
    const unsigned shift = bit % 8;
    std::uint32_t word = big_endian_word(at) << shift;
    if (shift + count > 32) {
        word |= std::uint32_t{at[4]} >> (8 - shift);
    }
    return word >> (32 - count);
}

// A glyph's record, its fields in the order they are stored: offset, width, height, left and
// top (left and top with the font's left_min and top_min added).
struct GlyphRecord {
    std::uint32_t field[sizeof(FontRecordFields)];

    std::uint32_t offset() const { return field[0]; }
    int width() const { return static_cast<int>(field[1]); }
    int height() const { return static_cast<int>(field[2]); }
    int left() const { return static_cast<int>(field[3]); }
    int top() const { return static_cast<int>(field[4]); }
};

// The fields one after the other, in one loop: a record is read once a glyph, and a loop keeps
// the code small.
inline GlyphRecord glyph_record(const Font& font, std::uint32_t glyph) {
    // The widths of the fields, as the bytes of the struct that holds them.
    static_assert(sizeof(FontRecordFields) == 5, "five widths of one byte each, in order");
    const auto* const widths = reinterpret_cast<const std::uint8_t*>(&font.fields);
    GlyphRecord record;
    std::uint32_t bit = glyph * std::uint32_t{font.record_bits};
    for (std::size_t i = 0; i < sizeof(FontRecordFields); ++i) {
        record.field[i] = read_field(font.records, bit, widths[i]);
        bit += widths[i];
    }
    // Unsigned sums that wrap around to the negative values.
    record.field[3] += static_cast<std::uint32_t>(font.left_min);
    record.field[4] += static_cast<std::uint32_t>(font.top_min);
    return record;
}

// The glyph of a code point, or the fallback glyph.
inline std::uint32_t range_glyph(const Font& font, std::uint32_t code_point) {
    // The last range that starts at or before the code point.
    const FontRange* range = font.ranges;
    std::uint32_t count = font.range_count;
    while (count > 1) {
        const std::uint32_t half = count / 2;
        if (range[half].first <= code_point) {
            range += half;
            count -= half;
        } else {
            count = half;
        }
    }
    // Below the first range the difference wraps around to a large number.
    const std::uint32_t step = code_point - range->first;
    return count == 1 && step < range->count ? range->glyph + step : font.fallback_glyph;
}

inline int glyph_advance(const Font& font, std::uint32_t glyph) {
    return font.advances[glyph];
}

// No glyph before the first of a text: no kerning applies to it.
constexpr std::uint32_t no_glyph = 0xFFFFFFFFu;

inline int pair_kerning(const Font& font, std::uint32_t previous, std::uint32_t glyph) {
    if (font.kerning_count == 0 || previous == no_glyph) {
        return 0;
    }
    return font_kerning(font, previous, glyph);
}

// Where walk_text draws the glyphs it passes: the visible window, the baseline row and the
// colour.
struct TextTarget {
    Surface window;
    int baseline;
    bool on;
};

// Pens this far from 0 put no glyph in a buffer of fewer than 2^29 - 2^16 columns; within the
// bound, every glyph box is in ints.
constexpr std::int64_t far_pen = std::int64_t{1} << 29;

// The walk over a UTF-8 text that draw_text and text_width share: moves the pen from x by each
// glyph's advance and kerning, and returns where it ends, saturated to int. With a target,
// each glyph whose pen lies within far_pen of 0 is drawn there; without one, the text is only
// measured.
int walk_text(const Font& font, const char* text, const char* end, int x, const TextTarget* target);

}  // namespace renderer_detail

#endif  // RENDERER_DETAIL_FONT_TABLES_H
