// The size limits of the font readers: inputs beyond them are refused with a message before
// any large allocation, so that a hostile or broken file costs little memory and time.
#ifndef TOOLS_FONT_FILES_LIMITS_H
#define TOOLS_FONT_FILES_LIMITS_H

#include <cstddef>

namespace font_files {

// Any bitmap font file as read from disk (Debian's largest misc PCF font is under 1 MiB
// compressed).
constexpr std::size_t max_file_bytes = 8u << 20;
// A TrueType or OpenType file, which FreeType is handed only within this size (DejaVu Sans is
// under 1 MiB, a font for the whole of Unicode's scripts about 20 MiB).
constexpr std::size_t max_outline_file_bytes = 32u << 20;
// A gzip-compressed input once inflated (the largest misc PCF font inflates to about 3 MiB).
constexpr std::size_t max_inflated_bytes = 16u << 20;
// One BDF line (property values such as COPYRIGHT are the long ones).
constexpr std::size_t max_bdf_line_bytes = 4096;
// Glyphs in one font, in BDF and PCF alike.
constexpr int max_glyphs = 65536;
// Width and height of one glyph's box, in pixels.
constexpr int max_glyph_side = 255;
// Width and height of a font's bounding box, which spans every glyph with its offsets.
constexpr int max_font_box_side = 4096;
// The pixels of all glyphs together (boxes counted whole), so that PCF glyphs that share one
// bitmap cannot multiply it: 64 Mi pixels, 8 MiB of bits.
constexpr long long max_font_pixels = 1ll << 26;
// The pixel sizes font-import hands FreeType.
constexpr int min_pixel_size = 4;
constexpr int max_pixel_size = 255;
// A PNG sheet is exactly 96 x 48 pixels; its file is at most this large.
constexpr std::size_t max_png_bytes = 1u << 20;

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_LIMITS_H
