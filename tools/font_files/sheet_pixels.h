// The PNG sheet's reading around the PNG decoder, without it, so that it can be fuzzed with
// made-up decoded data: the size its header declares, checked before anything is decoded, and
// the decoded pixels turned into glyphs.
#ifndef TOOLS_FONT_FILES_SHEET_PIXELS_H
#define TOOLS_FONT_FILES_SHEET_PIXELS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

constexpr int sheet_columns = 16;
constexpr int sheet_rows = 6;
constexpr int sheet_width = sheet_columns * 6;  // 96
constexpr int sheet_height = sheet_rows * 8;    // 48

// False with a one-line reason unless the bytes are a PNG whose header says 96 x 48.
bool check_sheet_header(std::string_view bytes, std::string& error);

// Decoded RGBA pixels (width * height * 4 bytes, as the decoder says) as the sheet's 96
// glyphs; anything but 96 x 48 with all its pixels is refused.
bool sheet_from_rgba(unsigned width, unsigned height, const std::uint8_t* rgba,
                     std::size_t rgba_bytes, BitmapFont& font, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_SHEET_PIXELS_H
