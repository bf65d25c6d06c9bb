// Reading a font of any supported kind from the bytes of its file: BDF, PCF or a PNG sheet,
// each possibly gzip-compressed, told apart by their contents rather than by file names.
// This is the entry point for programs and fuzz targets alike.
#ifndef TOOLS_FONT_FILES_FONT_INPUT_H
#define TOOLS_FONT_FILES_FONT_INPUT_H

#include <string>
#include <string_view>

#include "tools/font_files/bitmap_font.h"

namespace font_files {

// kind is set to "BDF", "PCF" or "PNG sheet", after "gzip-compressed " when it was.
bool read_font(std::string_view bytes, BitmapFont& font, std::string& kind, std::string& error);

// gzip-compressed bytes inflated, refusing more than max_inflated_bytes.
bool inflate_gzip(std::string_view bytes, std::string& inflated, std::string& error);

// The whole file, refusing more than max_file_bytes.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_FONT_INPUT_H
