/*
 * Hands contents and images on to the emulator's writers, text by pointer and explicit length, and
 * returns their result and error text unchanged.
 */
#include "tools/font_files/output_file.h"

#include "emulator/pictures/replacement_file.h"

namespace font_files {

bool write_file_whole(const std::string& path, const std::string& contents, std::string& error) {
    return emulator::write_whole_file(path, contents.data(), contents.size(), error);
}

bool write_png_whole(const std::string& path, const emulator::RgbaImage& image,
                     std::string& error) {
    return emulator::write_png(path, image, error);
}

}  // namespace font_files
