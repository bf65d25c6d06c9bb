#include "tools/font_files/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace font_files {

namespace {

// A fresh, empty temporary file beside path, ending in suffix (SFML picks the image format by
// the file name's extension).
bool make_temporary(const std::string& path, const std::string& suffix, std::string& temporary,
                    std::string& error) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string pattern = folder + ".font-output-XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0) {
        error = "cannot create a file beside \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // mkstemps makes the file private; the output gets the permissions of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    close(descriptor);
    temporary = name.data();
    return true;
}

bool move_into_place(const std::string& temporary, const std::string& path, std::string& error) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool write_file_whole(const std::string& path, const std::string& contents, std::string& error) {
    std::string temporary;
    if (!make_temporary(path, "", temporary, error)) {
        return false;
    }
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr &&
                   std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    if (file != nullptr && std::fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return move_into_place(temporary, path, error);
}

bool write_png_whole(const std::string& path, const emulator::RgbaImage& image,
                     std::string& error) {
    std::string temporary;
    if (!make_temporary(path, ".png", temporary, error)) {
        return false;
    }
    if (!emulator::write_png(temporary, image, error)) {
        error = "cannot write the PNG file \"" + path + "\"";
        std::remove(temporary.c_str());
        return false;
    }
    return move_into_place(temporary, path, error);
}

}  // namespace font_files
