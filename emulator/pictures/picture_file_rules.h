// The rules for the names of picture files: which extensions name a format we read and write,
// where a golden's difference picture goes, and what screenshots and saved refreshes are called.
#ifndef EMULATOR_PICTURE_FILE_RULES_H
#define EMULATOR_PICTURE_FILE_RULES_H

#include <cstdint>
#include <ctime>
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

// "PROGRAM-20261230-153012.png" for the local time `when`, or with "-2", "-3", ... before the
// extension when a file of that name exists already in the current folder.
std::string screenshot_name(const std::string& program, std::time_t when);

// --save-every's name for the picture of a refresh: "tick-000001.png" for the first.
std::string refresh_picture_name(std::int32_t tick);

}  // namespace emulator

#endif  // EMULATOR_PICTURE_FILE_RULES_H
