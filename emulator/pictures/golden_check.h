// --check: the last picture against a golden one, and a difference picture that a person reads
// at a glance.
#ifndef EMULATOR_GOLDEN_CHECK_H
#define EMULATOR_GOLDEN_CHECK_H

#include <cstdint>
#include <string>

#include "emulator/pictures/image_file.h"

namespace emulator {

struct PictureDifference {
    long count = 0;  // pixels that differ
    // Their bounding box, inclusive; meaningful only when count > 0.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Both pictures have the same size.
PictureDifference compare_pictures(const BitPicture& actual, const BitPicture& golden);

// Unchanged pixels dimmed (lit ones dark grey, dark ones black); pixels lit in the golden only
// red, pixels lit in this run only cyan.
RgbaImage difference_picture(const BitPicture& actual, const BitPicture& golden);

// The whole-number scale of the picture a person reads: enough for at least 800 pixels across,
// at most 16, and no side above 8192 pixels (a display already that wide keeps scale 1).
int difference_scale(int width, int height);

// difference_picture magnified difference_scale times, with the box of the differing pixels
// framed in yellow at least one display pixel outside it (a frame some 24 pixels across at the
// least), so that a single differing pixel is found at a glance. Equal pictures get no frame.
RgbaImage readable_difference_picture(const BitPicture& actual, const BitPicture& golden);

// "12 pixels differ from golden.pbm, within x 10..20 and y 270..277"
std::string describe_difference(const PictureDifference& difference, const std::string& golden);

}  // namespace emulator

#endif  // EMULATOR_GOLDEN_CHECK_H
