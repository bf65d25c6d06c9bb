/*
 * Judges paths by their extension and builds the names of difference pictures, screenshots and
 * refreshes. The extension checks share one comparison that ignores letter case. Only
 * screenshot_name looks at the disk, and nothing here creates a file.
 */
#include "emulator/pictures/picture_file_rules.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace emulator {

namespace {

// The suffix must be given in lower case, since only the path's end is lowered before comparing.
bool ends_with_lower_case(const std::string& path, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    // A path that is nothing but the suffix, such as ".png", does not count.
    if (path.size() <= length) {
        return false;
    }
    std::string tail = path.substr(path.size() - length);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == suffix;
}

}  // namespace

bool has_png_extension(const std::string& path) {
    return ends_with_lower_case(path, ".png");
}

bool has_picture_extension(const std::string& path) {
    return has_png_extension(path) || ends_with_lower_case(path, ".pbm");
}

bool has_gif_extension(const std::string& path) {
    return ends_with_lower_case(path, ".gif");
}

std::string default_diff_path(const std::string& golden) {
    const std::size_t slash = golden.rfind('/');
    const std::size_t dot = golden.rfind('.');
    // A dot before the last slash belongs to a folder: "runs.v2/golden" becomes
    // "runs.v2/golden.diff.png".
    const bool has_extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_extension ? golden.substr(0, dot) : golden) + ".diff.png";
}

std::string screenshot_name(const std::string& program, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = program + "-" + stamp;
    std::string name = stem + ".png";
    struct stat status {};
    // A stat that succeeds means the name is taken; the first that fails ends the search.
    for (int number = 2; stat(name.c_str(), &status) == 0; ++number) {
        name = stem + "-" + std::to_string(number) + ".png";
    }
    return name;
}

std::string refresh_picture_name(std::int32_t tick) {
    char name[32];
    // Six digits keep names in tick order when sorted as text; a longer number is written in full.
    std::snprintf(name, sizeof name, "tick-%06d.png", static_cast<int>(tick));
    return name;
}

}  // namespace emulator
