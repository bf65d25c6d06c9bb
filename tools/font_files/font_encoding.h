// Turning a BitmapFont into the tables of a renderer Font (renderer/font.h), and those tables
// into a C++ source that defines `const Font NAME` and includes only the renderer's headers.
#ifndef TOOLS_FONT_FILES_FONT_ENCODING_H
#define TOOLS_FONT_FILES_FONT_ENCODING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "renderer/font.h"
#include "tools/font_files/bitmap_font.h"

namespace font_files {

// The tables of one font. font() points into them, so an EncodedFont must outlive every Font
// taken from it (tests draw with one straight away, without compiling a source).
struct EncodedFont {
    std::vector<std::uint8_t> bitmaps;
    std::vector<std::uint8_t> records;
    std::vector<std::uint8_t> advances;
    std::vector<FontRange> ranges;
    std::vector<FontKerningPair> kerning;
    std::vector<std::uint32_t> codes;  // the code point of each glyph, in glyph order
    Font header{};                     // every field but the pointers
    // What the pixels take in each encoding, in bits, as measured for this font.
    std::uint64_t row_bits = 0;
    std::uint64_t repeated_row_bits = 0;
    std::uint64_t run_bits = 0;

    Font font() const;
    // The bytes the font takes in a 32-bit firmware image: its tables and the Font itself.
    std::size_t flash_bytes() const;
};

// Encodes every glyph of font, in order of code point. Each glyph keeps the box of its lit
// pixels only (an empty glyph keeps none), its advance, and the kerning pairs between glyphs
// the font holds. fallback_code names the glyph drawn for a missing code point; it must be in
// the font. The font's ascent and descent are taken from font.ascent and font.descent, or from
// the glyph boxes when both are 0; the line height is their sum. Returns false with a one-line
// reason for a font that cannot be encoded (no glyphs, two glyphs for one code, a code above
// U+10FFFF, a box or advance beyond the Font's fields, no glyph for the fallback).
// encoding chooses how the pixels are written (renderer/font.h); smallest takes whichever of
// the three gives the fewest bytes for this font.
enum class EncodingChoice { rows, repeated_rows, runs, smallest };

bool encode_font(const BitmapFont& font, int fallback_code, EncodedFont& encoded,
                 std::string& error, EncodingChoice encoding = EncodingChoice::smallest);

// The whole source: the tables as constant arrays and `extern const Font NAME`, defined with
// constant initialisation. description holds the lines of its opening comment, without "// ".
// name must be a usable identifier (font_source_writer.h's is_usable_table_name).
std::string encoded_font_source(const EncodedFont& encoded, const std::string& name,
                                const std::vector<std::string>& description);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_FONT_ENCODING_H
