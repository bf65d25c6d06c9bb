// The rules for the names of picture files: which extensions name a format we read and write,
// and where a golden's difference picture goes.
#ifndef EMULATOR_PICTURE_FILE_RULES_H
#define EMULATOR_PICTURE_FILE_RULES_H

#include <string>

namespace emulator {

// Where --check writes its difference picture when --diff is not given: beside the golden,
// "golden.pbm" -> "golden.diff.png".
std::string default_diff_path(const std::string& golden);

// Whether the path names a picture format we write: ".png" or ".pbm" (any letter case).
bool has_picture_extension(const std::string& path);
bool has_png_extension(const std::string& path);
// Whether the path names an animated picture (--record): ".gif" (any letter case).
bool has_gif_extension(const std::string& path);

}  // namespace emulator

#endif  // EMULATOR_PICTURE_FILE_RULES_H
