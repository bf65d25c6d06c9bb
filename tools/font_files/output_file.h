// Writing an output file whole or not at all, through the emulator's ReplacementFile.
#ifndef TOOLS_FONT_FILES_OUTPUT_FILE_H
#define TOOLS_FONT_FILES_OUTPUT_FILE_H

#include <string>

#include "emulator/pictures/image_file.h"

namespace font_files {

bool write_file_whole(const std::string& path, const std::string& contents, std::string& error);
bool write_png_whole(const std::string& path, const emulator::RgbaImage& image, std::string& error);

}  // namespace font_files

#endif  // TOOLS_FONT_FILES_OUTPUT_FILE_H
