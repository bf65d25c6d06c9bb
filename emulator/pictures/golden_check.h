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

// "12 pixels differ from golden.pbm, within x 10..20 and y 270..277"
std::string describe_difference(const PictureDifference& difference, const std::string& golden);

}  // namespace emulator

#endif  // EMULATOR_GOLDEN_CHECK_H
