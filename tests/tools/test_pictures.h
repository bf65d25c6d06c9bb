// Pictures made by the tests themselves: RGBA images from a function of (x, y), written as PNG
// files in a scratch folder that is removed with it, and files read back as bytes.
#ifndef TESTS_TOOLS_TEST_PICTURES_H
#define TESTS_TOOLS_TEST_PICTURES_H

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/pictures/image_file.h"

template <typename ColourAt>
emulator::RgbaImage make_picture(int width, int height, ColourAt colour_at) {
    emulator::RgbaImage image(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.set(x, y, colour_at(x, y));
        }
    }
    return image;
}

// An opaque grey 0xGGGGGGff.
inline std::uint32_t grey(int level) {
    const std::uint32_t g = static_cast<std::uint32_t>(level) & 0xffu;
    return (g << 24) | (g << 16) | (g << 8) | 0xffu;
}

inline std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

inline bool file_exists(const std::string& path) {
    return std::ifstream(path).good();
}

class ScratchFolder {
  public:
    ScratchFolder() {
        char path[] = "/tmp/image_import_test_XXXXXX";
        if (mkdtemp(path) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        path_ = path;
    }
    ~ScratchFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes the image as NAME (a PNG) and returns its path.
    std::string png(const std::string& name, const emulator::RgbaImage& image) const {
        std::string reason;
        if (!emulator::write_png(file(name), image, reason)) {
            throw std::runtime_error(reason);
        }
        return file(name);
    }

  private:
    std::string path_;
};

#endif  // TESTS_TOOLS_TEST_PICTURES_H
