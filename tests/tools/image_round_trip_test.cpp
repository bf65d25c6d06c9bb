// The whole way from a picture to the display: round_trip_pictures wrote two PNGs at build
// time, image-import turned them into C++ sources, and those were compiled into this test.
// Drawn by the renderer and saved as a PBM, each must give back its thresholded picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "emulator/pictures/image_file.h"
#include "renderer/bitmap.h"
#include "renderer/low_level_renderer.h"
#include "tests/tools/round_trip_colours.h"
#include "tests/tools/test_pictures.h"

extern const Bitmap round_trip_icon;
extern const Bitmap round_trip_banner;

namespace {

// A netpbm P4 file as rows of lit pixels (a 0 bit in the file is white, lit).
std::vector<std::vector<bool>> read_pbm(const std::string& path, int& width, int& height) {
    const std::vector<std::uint8_t> bytes = file_bytes(path);
    const std::string text(bytes.begin(), bytes.end());
    int consumed = 0;
    if (std::sscanf(text.c_str(), "P4\n%d %d\n%n", &width, &height, &consumed) != 2) {
        return {};
    }
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    std::vector<std::vector<bool>> rows(height, std::vector<bool>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t byte = bytes[consumed + y * row_bytes + x / 8];
            rows[y][x] = ((byte >> (7 - x % 8)) & 1u) == 0;
        }
    }
    return rows;
}

TEST(ImageRoundTrip, ImportedPicturesDrawnAndSavedGiveTheThresholdedPictureBack) {
    struct Case {
        const char* name;
        const Bitmap& bitmap;
        int width;
        int height;
    };
    const Case cases[] = {{"icon (rows of '#' and '.')", round_trip_icon, 23, 17},
                          {"banner (bytes)", round_trip_banner, 100, 70}};
    ScratchFolder folder;
    for (const Case& c : cases) {
        ASSERT_EQ(c.bitmap.width, c.width) << c.name;
        ASSERT_EQ(c.bitmap.height, c.height) << c.name;
        // An odd display width, so the bitmap's rows land on every bit position of a byte, and
        // a background of stripes that draw_image must replace.
        constexpr int display_width = 131;
        constexpr int display_height = 83;
        std::vector<std::uint8_t> bits((display_width * display_height + 7) / 8, 0x0f);
        LowLevelRenderer renderer(bits.data(), display_width, display_height);
        constexpr int left = 13;
        constexpr int top = 5;
        renderer.draw_image(left, top, c.bitmap);
        const std::string path = folder.file("display.pbm");
        std::string reason;
        ASSERT_TRUE(emulator::write_pbm(path, bits.data(), display_width, display_height, reason))
            << reason;

        int width = 0;
        int height = 0;
        const std::vector<std::vector<bool>> shown = read_pbm(path, width, height);
        ASSERT_EQ(width, display_width);
        ASSERT_EQ(height, display_height);
        int differences = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                differences += shown[top + y][left + x] != round_trip_lit(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differences, 0) << c.name;
    }
}

}  // namespace
