// Writes the two pictures of the round-trip test into the folder given: round_trip_icon.png
// (23 x 17, written by image-import as rows of '#' and '.') and round_trip_banner.png (100 x 70,
// written as bytes). Both mix greys on either side of the threshold, colours and transparency.
#include <cstdint>
#include <cstdio>
#include <string>

#include "emulator/pictures/image_file.h"
#include "tests/tools/round_trip_colours.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: round_trip_pictures FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    struct Picture {
        const char* name;
        int width;
        int height;
    };
    for (const Picture& picture :
         {Picture{"round_trip_icon.png", 23, 17}, Picture{"round_trip_banner.png", 100, 70}}) {
        emulator::RgbaImage image(picture.width, picture.height, 0);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                image.set(x, y, round_trip_colour(x, y));
            }
        }
        std::string reason;
        if (!emulator::write_png(folder + "/" + picture.name, image, reason)) {
            std::fprintf(stderr, "round_trip_pictures: %s\n", reason.c_str());
            return 1;
        }
    }
    return 0;
}
