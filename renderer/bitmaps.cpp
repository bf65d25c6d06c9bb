// draw_bitmap and draw_image: the bitmap is cut once to the buffer and the clipping rectangle,
// then each surviving row is combined into the buffer a destination byte at a time, with a
// masked byte at either end. The display's rows are not byte-aligned, so a bitmap row lands on
// any bit of a byte: where source and destination bits line up the middle bytes are taken
// whole, elsewhere each is assembled from two source bytes by a shift.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "renderer/detail/spans.h"
#include "renderer/low_level_renderer.h"

namespace {

// How the source bits change the destination, as two masks that are all ones or all zeros: a
// pixel changes where the span covers it and the source bit is set or `every` is (draw_image),
// and takes the source bit's value where `lit` is set, dark where it is not. One routine serves
// the three cases, so that a firmware image carries it once.
struct Rule {
    std::uintptr_t every;
    std::uintptr_t lit;

    template <typename Word>
    Word apply(Word destination, Word source, Word span) const {
        const Word changed = span & (source | static_cast<Word>(every));
        return static_cast<Word>((destination & ~changed) |
                                 (source & span & static_cast<Word>(lit)));
    }
};

#if defined(__GNUC__)
// A little-endian word read from memory, its bytes turned so that the first is the most
// significant (and back again: the turn is its own inverse).
template <typename Word>
Word most_significant_first(Word word) {
    if constexpr (sizeof(Word) == 8) {
        return static_cast<Word>(__builtin_bswap64(word));
    } else {
        return static_cast<Word>(__builtin_bswap32(word));
    }
}
#endif

// `count` (1 to 8) source bits from bit `bit` of `source` on, placed from bit position `first`
// of a byte (0 the most significant) on. Only the bytes that hold those bits are read: the byte
// after the last one may lie past the end of the bitmap.
unsigned source_bits(const std::uint8_t* source, std::size_t bit, unsigned count, unsigned first) {
    const std::uint8_t* byte = source + bit / 8;
    const unsigned offset = static_cast<unsigned>(bit % 8);
    unsigned word = unsigned{byte[0]} << 8;
    if (offset + count > 8) {
        word |= byte[1];
    }
    // The first wanted bit is now bit 15 of the word; it belongs at bit 7 - first of the byte.
    return ((word << offset) >> (8 + first)) & 0xFFu;
}

// The bit positions first .. first + count - 1 of a byte, most significant first.
unsigned span_mask(unsigned first, unsigned count) {
    return (0xFFu >> first) & (0xFFu << (8 - first - count));
}

// Combines `count` source bits from bit `source_bit` of `source` into the destination from bit
// `destination_bit` of `destination` on.
void combine_run(Rule rule, std::uint8_t* destination, std::size_t destination_bit,
                 const std::uint8_t* source, std::size_t source_bit, std::size_t count) {
    std::uint8_t* out = destination + destination_bit / 8;
    const unsigned lead = static_cast<unsigned>(destination_bit % 8);
    if (lead != 0 || count < 8) {
        const unsigned taken = count < 8 - lead ? static_cast<unsigned>(count) : 8 - lead;
        const unsigned mask = span_mask(lead, taken);
        *out = rule.apply<unsigned>(*out, source_bits(source, source_bit, taken, lead), mask);
        ++out;
        source_bit += taken;
        count -= taken;
    }
    const std::uint8_t* in = source + source_bit / 8;
    const unsigned shift = static_cast<unsigned>(source_bit % 8);
    if (shift == 0) {
        // A machine word of whole bytes at a time (the bit order within the word does not
        // matter to the rule); the copies in and out assume no alignment.
        using Word = std::uintptr_t;
        for (; count >= 8 * sizeof(Word); count -= 8 * sizeof(Word)) {
            Word from;
            Word to;
            std::memcpy(&from, in, sizeof from);
            std::memcpy(&to, out, sizeof to);
            to = rule.apply<Word>(to, from, ~Word{0});
            std::memcpy(out, &to, sizeof to);
            in += sizeof(Word);
            out += sizeof(Word);
        }
        for (; count >= 8; count -= 8, ++in, ++out) {
            *out = rule.apply<unsigned>(*out, *in, 0xFFu);
        }
    } else {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // A machine word of destination bytes at a time, read as one number most significant
        // byte first so that one shift moves every bit; the source byte after the word holds
        // wanted bits, so reading it stays in the bitmap.
        using Word = std::uintptr_t;
        constexpr std::size_t word_bytes = sizeof(Word);
        for (; count >= 8 * word_bytes; count -= 8 * word_bytes) {
            Word from;
            Word to;
            std::memcpy(&from, in, sizeof from);
            std::memcpy(&to, out, sizeof to);
            from = (most_significant_first(from) << shift) | (in[word_bytes] >> (8 - shift));
            to = most_significant_first(
                rule.apply<Word>(most_significant_first(to), from, ~Word{0}));
            std::memcpy(out, &to, sizeof to);
            in += word_bytes;
            out += word_bytes;
        }
#endif
        // Both source bytes hold wanted bits, so reading the second one stays in the bitmap.
        for (; count >= 8; count -= 8, ++in, ++out) {
            const unsigned bits = ((unsigned{in[0]} << shift) | (unsigned{in[1]} >> (8 - shift)));
            *out = rule.apply<unsigned>(*out, bits & 0xFFu, 0xFFu);
        }
    }
    if (count > 0) {
        const unsigned taken = static_cast<unsigned>(count);
        *out = rule.apply<unsigned>(*out, source_bits(in, shift, taken, 0), span_mask(0, taken));
    }
}

std::int64_t larger(std::int64_t a, std::int64_t b) {
    return a > b ? a : b;
}

std::int64_t smaller(std::int64_t a, std::int64_t b) {
    return a < b ? a : b;
}

}  // namespace

void LowLevelRenderer::blit(int x, int y, const Bitmap& bitmap, bool every_pixel, bool on) {
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return;
    }
    // The part of the bitmap that survives, in display coordinates, formed in 64 bits: a far
    // edge such as x + width may lie beyond the int range.
    std::int64_t left = larger(x, 0);
    std::int64_t top = larger(y, 0);
    std::int64_t right = smaller(std::int64_t{x} + bitmap.width, width);
    std::int64_t bottom = smaller(std::int64_t{y} + bitmap.height, height);
    if (clipping_enabled) {
        left = larger(left, clip_x);
        top = larger(top, clip_y);
        right = smaller(right, std::int64_t{clip_x} + clip_width);
        bottom = smaller(bottom, std::int64_t{clip_y} + clip_height);
    }
    if (left >= right || top >= bottom) {
        return;
    }
    std::size_t pitch = static_cast<std::size_t>(width);
    if (renderer_detail::seldom(routines != nullptr)) {
        if (panel.layout != PanelLayout::padded_rows || panel.rotation != 0) {
            routines->blit(buffer, panel, bitmap, x, y, static_cast<int>(left),
                           static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom),
                           every_pixel, on);
            return;
        }
        // Padded rows at 0 degrees are today's rows, each starting on a byte of its own.
        pitch = (static_cast<std::size_t>(panel.width) + 7) / 8 * 8;
    }
    // Everything below is non-negative and within the bitmap or the buffer, so std::size_t
    // holds it for every bitmap and buffer that fit in memory.
    std::uint8_t* const bytes = buffer;
    const Rule rule{every_pixel ? ~std::uintptr_t{0} : 0, on ? ~std::uintptr_t{0} : 0};
    const std::size_t row_bytes = (static_cast<std::size_t>(bitmap.width) + 7) / 8;
    const std::size_t first_column = static_cast<std::size_t>(left - x);
    const std::size_t count = static_cast<std::size_t>(right - left);
    const std::uint8_t* source = bitmap.bits + static_cast<std::size_t>(top - y) * row_bytes;
    std::size_t destination_bit =
        static_cast<std::size_t>(top) * pitch + static_cast<std::size_t>(left);
    for (std::int64_t row = top; row < bottom; ++row) {
        combine_run(rule, bytes, destination_bit, source, first_column, count);
        source += row_bytes;
        destination_bit += pitch;
    }
}

void LowLevelRenderer::draw_bitmap(int x, int y, const Bitmap& bitmap, bool on) {
    blit(x, y, bitmap, false, on);
}

void LowLevelRenderer::draw_image(int x, int y, const Bitmap& bitmap) {
    blit(x, y, bitmap, true, true);
}
