// Reading a font of any supported kind from the bytes of its file: BDF, PCF or a PNG sheet,
// each possibly gzip-compressed, or TrueType and OpenType through FreeType, told apart by
// their contents rather than by file names. This is the entry point for programs and fuzz
// targets alike.
#ifndef TOOLS_FONT_FILES_FONT_INPUT_H
#define TOOLS_FONT_FILES_FONT_INPUT_H

#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"
#include "tools/font_files/outline_reader.h"

namespace font_files {

// How an outline font is rendered; a bitmap font takes every glyph it has and refuses a
// pixel size (it has one of its own).
struct ReadOptions {
    int pixel_size = 0;  // 0: none given
    CodeRanges codes = default_code_ranges();
    bool kerning = true;
};

// kind is set to "BDF", "PCF", "PNG sheet" (after "gzip-compressed " when it was), "TrueType"
// or "OpenType". The glyphs of BDF and PCF fonts are mapped to Unicode (unicode_mapping.h).
bool read_font(std::string_view bytes, const ReadOptions& options, BitmapFont& font,
               std::string& kind, std::string& error);
bool read_font(std::string_view bytes, BitmapFont& font, std::string& kind, std::string& error);

// gzip-compressed bytes inflated, refusing more than max_inflated_bytes.
bool inflate_gzip(std::string_view bytes, std::string& inflated, std::string& error);

// The whole file, refusing more than max_outline_file_bytes (read_font refuses bitmap fonts
// above max_file_bytes).
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_FONT_INPUT_H
