// Fonts of any size: proportional glyphs up to 255 x 255 pixels for sparse sets of Unicode code
// points, as constant data that LowLevelRenderer::draw_text walks, and the measuring of text.
//
// A Font is written by font-import (the built-in 6 x 8 fonts have one each, below); its tables
// are read-only arrays and the struct itself is an aggregate of pointers and numbers, so a
// `const Font` defined at namespace scope sits in flash and runs no constructor at start-up.
//
// Coordinates: a glyph is drawn with the pen at x and the baseline at row y. Its box lies from
// column x + left and row y + top on (top is negative above the baseline); the bottom row of a
// capital H lies on row y. After the glyph the pen moves by the glyph's advance, plus the
// kerning of the pair when the next glyph has one with it.
//
// Glyph encoding. Glyph i has a record of record_bits bits at bit i * record_bits of `records`:
// the fields offset, width, height, left and top, each an unsigned number of the number of bits
// given in `fields`, the most significant bit first; left and top are stored less left_min and
// top_min. Its pixels start at bit `offset` of `bitmaps` (the most significant bit of a byte
// first), in one of three encodings, as the font's `encoding` says:
// - rows: `height` rows of `width` bits each, lit bits set;
// - repeated_rows: the same, but every row after the first begins with one bit, set when the
//   row repeats the one above it, which then takes no more bits;
// - runs: the box's pixels row after row as one sequence, written as pairs of a dark run of
//   dark_bits bits and a lit run of lit_bits bits, until the pairs cover the box (the last
//   pair may stop after its dark run). A run of the largest value followed by an empty run of
//   the other kind continues into the next pair.
// Rows and glyphs follow each other without padding. Both arrays end with three bytes to spare,
// which readers of 32-bit words may touch.
#ifndef RENDERER_FONT_H
#define RENDERER_FONT_H

#include <cstddef>
#include <cstdint>

// Code points first .. first + count - 1 are glyphs glyph .. glyph + count - 1.
struct FontRange {
    std::uint32_t first;
    std::uint16_t count;
    std::uint16_t glyph;
};

// When glyph right follows glyph left, the pen moves by adjust pixels more (fewer if negative).
struct FontKerningPair {
    std::uint16_t left;
    std::uint16_t right;
    std::int16_t adjust;
};

enum class GlyphEncoding : std::uint8_t { rows, repeated_rows, runs };

// The widths in bits of the fields of a glyph record, in the order they are stored.
struct FontRecordFields {
    std::uint8_t offset;
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t left;
    std::uint8_t top;
};

struct Font;

namespace renderer_detail {
struct TextTarget;
// Writes glyph `glyph` with the pen at column pen of the target's baseline, cut to the target's
// window (it may lie wholly outside it): the decoder of a Font's encoding. A Font names its
// own, so that a firmware links only the decoders of the fonts it uses.
using GlyphPainter = void (*)(const TextTarget& target, const Font& font, std::uint32_t glyph,
                              int pen);
// rows and repeated_rows
void paint_rows(const TextTarget& target, const Font& font, std::uint32_t glyph, int pen);
void paint_runs(const TextTarget& target, const Font& font, std::uint32_t glyph, int pen);
}  // namespace renderer_detail

struct Font {
    // Rows of pixels of every glyph (see the encoding above).
    const std::uint8_t* bitmaps;
    // One record per glyph.
    const std::uint8_t* records;
    // One byte per glyph: how far the pen moves after it.
    const std::uint8_t* advances;
    // In ascending order of first, none overlapping another.
    const FontRange* ranges;
    // Sorted by left, then right; nullptr when kerning_count is 0.
    const FontKerningPair* kerning;
    // paint_rows for the rows encodings, paint_runs for runs.
    renderer_detail::GlyphPainter painter;
    std::uint16_t range_count;
    std::uint16_t kerning_count;
    // The glyph drawn for a code point the font lacks and for malformed UTF-8.
    std::uint16_t fallback_glyph;
    // Rows above the baseline, the baseline row included; rows below it; and the distance from
    // one baseline to the next.
    std::int16_t ascent;
    std::int16_t descent;
    std::int16_t line_height;
    std::int16_t left_min;
    std::int16_t top_min;
    FontRecordFields fields;
    std::uint8_t record_bits;
    GlyphEncoding encoding;
    std::uint8_t dark_bits;
    std::uint8_t lit_bits;
};

// One glyph's box and advance, as draw_text places it (see the coordinates above).
struct GlyphBox {
    int left;
    int top;
    int width;
    int height;
    int advance;
};

// The glyph index of a code point, or the fallback glyph's when the font lacks it.
std::uint32_t font_glyph_index(const Font& font, std::uint32_t code_point);
GlyphBox font_glyph_box(const Font& font, std::uint32_t glyph);
// The kerning adjustment when glyph right follows glyph left; 0 for most pairs.
int font_kerning(const Font& font, std::uint32_t left, std::uint32_t right);

// How far draw_text moves the pen for this text: exactly what it returns minus x.
int text_width(const Font& font, const char* utf8);
// The same for the first `length` bytes of utf8 (stopping earlier at a NUL).
int text_width(const Font& font, const char* utf8, std::size_t length);

// UTF-8 decoding as draw_text does it. Returns the code point that begins at text and moves
// text past it; a byte that does not begin a well-formed sequence (a stray continuation byte,
// an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short by a NUL or by
// end) gives invalid_code_point and moves text by that one byte. Never reads at or past end
// (nullptr: no end but the NUL), nor past a NUL. text must not point at the NUL or at end.
constexpr std::uint32_t invalid_code_point = 0xFFFFFFFFu;
std::uint32_t decode_utf8(const char*& text, const char* end = nullptr);

// Text boxes. A box's text is cut into lines at '\n' and, where a line would grow wider than
// the box, at the last space before that point (a word wider than the box alone is cut between
// two code points). The spaces at a cut are dropped.
enum class TextAlign : std::uint8_t { left, centre, right };

struct TextLine {
    const char* begin;  // the line's text, begin up to end
    const char* end;
    const char* next;  // where the next line begins; at the NUL when this line is the last
    int width;         // text_width of the line
};

// The first line of text within width pixels.
TextLine text_box_line(const Font& font, const char* utf8, int width);

struct TextBoxFit {
    std::size_t bytes;  // how many bytes of the text the box holds (all of them when it fit)
    int lines;          // the lines drawn
    bool complete;      // whether the whole text fit
};

// What draw_text_box draws for this text in a box width x height: lines one line_height apart,
// as many as fit with their ascent and descent inside the box.
TextBoxFit fit_text_box(const Font& font, const char* utf8, int width, int height);

// The built-in fonts as Font values, defined beside their tables (renderer/glyph_sheet.h
// makes them, and the same for every 6 x 8 font font-import writes): the same glyphs for the
// characters 32 to 127, the fallback '?', every advance 6, the baseline on the bottom row of
// the font's 'H' (row 6 when H has no pixels), line height 8.
extern const Font font_5x5_text;
extern const Font font_7linedigital_text;
extern const Font font_BMplain_text;
extern const Font font_Blokus_text;
extern const Font font_HISKYF21_text;
extern const Font font_Minimum_text;
extern const Font font_SUPERDIG_text;
extern const Font font_acme_5_outlines_text;
extern const Font font_aztech_text;
extern const Font font_crackers_text;
extern const Font font_haiku_text;
extern const Font font_sloth_text;
extern const Font font_zxpix_text;

#endif  // RENDERER_FONT_H
