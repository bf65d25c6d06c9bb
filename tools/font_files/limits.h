// The size limits of the font readers: inputs beyond them are refused with a message before
// any large allocation, so that a hostile or broken file costs little memory and time.
#ifndef TOOLS_FONT_FILES_LIMITS_H
#define TOOLS_FONT_FILES_LIMITS_H

#include <cstddef>

namespace font_files {

// Any input file as read from disk (Debian's largest misc PCF font is under 1 MiB compressed).
constexpr std::size_t max_file_bytes = 8u << 20;
// A gzip-compressed input once inflated (the largest misc PCF font inflates to about 3 MiB).
constexpr std::size_t max_inflated_bytes = 16u << 20;
// One BDF line (property values such as COPYRIGHT are the long ones).
constexpr std::size_t max_bdf_line_bytes = 4096;
// Glyphs in one font, in BDF and PCF alike.
constexpr int max_glyphs = 65536;
// Width and height of one glyph's box, in pixels.
constexpr int max_glyph_side = 256;
// A PNG sheet is exactly 96 x 48 pixels; its file is at most this large.
constexpr std::size_t max_png_bytes = 1u << 20;

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_LIMITS_H
