/*
 * Compares a run's picture with a golden one and draws the result for a person to read.
 * compare_pictures gives the count and bounding box, difference_picture the colours pixel by
 * pixel; readable_difference_picture magnifies the latter and uses the former to place a frame.
 * The loops take their size from the actual picture, so the caller must have made sure that the
 * sizes match.
 */
#include "emulator/pictures/golden_check.h"

#include <algorithm>

namespace emulator {

namespace {

// Colours are 0xRRGGBBAA, as RgbaImage::set takes them; the final ff makes them opaque.
constexpr std::uint32_t unchanged_lit = 0x505050ffu;
constexpr std::uint32_t unchanged_dark = 0x000000ffu;
constexpr std::uint32_t only_in_golden = 0xff3030ffu;
constexpr std::uint32_t only_in_actual = 0x30e0ffffu;
constexpr std::uint32_t outline = 0xffd700ffu;

constexpr int readable_width = 800;
constexpr int largest_difference_scale = 16;
constexpr int largest_difference_side = 8192;

}  // namespace

PictureDifference compare_pictures(const BitPicture& actual, const BitPicture& golden) {
    PictureDifference difference;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.lit(x, y) == golden.lit(x, y)) {
                continue;
            }
            // The first difference starts the box, as the zeros it holds until then would pull
            // left and top to the corner. Rows are scanned downwards, so top is final from here on
            // and bottom is simply the latest row; left and right can still move either way.
            if (difference.count == 0) {
                difference.left = difference.right = x;
                difference.top = difference.bottom = y;
            }
            ++difference.count;
            difference.left = std::min(difference.left, x);
            difference.right = std::max(difference.right, x);
            difference.bottom = y;
        }
    }
    return difference;
}

RgbaImage difference_picture(const BitPicture& actual, const BitPicture& golden) {
    // Starting from the dark colour leaves only the lit and the differing pixels to set.
    RgbaImage image(actual.width, actual.height, unchanged_dark);
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const bool now = actual.lit(x, y);
            const bool before = golden.lit(x, y);
            if (now == before) {
                if (now) {
                    image.set(x, y, unchanged_lit);
                }
            } else {
                image.set(x, y, before ? only_in_golden : only_in_actual);
            }
        }
    }
    return image;
}

int difference_scale(int width, int height) {
    const int longer = std::max(width, height);
    // Rounded up to reach the readable width: 296 pixels give (800 + 295) / 296 = 3, so 888
    // across. The inner max keeps a width of 0 from dividing by zero.
    int scale = width >= readable_width ? 1 : (readable_width + width - 1) / std::max(width, 1);
    scale = std::min(scale, largest_difference_scale);
    // The longer side decides, so a tall picture is magnified less: 296 x 4000 drops from 3 to 2,
    // as 12000 is above the limit and 8000 is not. Scale 1 stays even if the side is above the
    // limit.
    while (scale > 1 && longer * scale > largest_difference_side) {
        --scale;
    }
    return scale;
}

RgbaImage readable_difference_picture(const BitPicture& actual, const BitPicture& golden) {
    const RgbaImage plain = difference_picture(actual, golden);
    const int scale = difference_scale(plain.width, plain.height);
    RgbaImage image(plain.width * scale, plain.height * scale, unchanged_dark);
    for (int y = 0; y < image.height; ++y) {
        // Whole-number division maps each block of scale x scale output pixels to one source
        // pixel, copied as 4 bytes.
        const std::uint8_t* row =
            &plain.pixels[std::size_t(y / scale) * std::size_t(plain.width) * 4];
        std::uint8_t* out = &image.pixels[std::size_t(y) * std::size_t(image.width) * 4];
        for (int x = 0; x < image.width; ++x) {
            std::copy(row + std::size_t(x / scale) * 4, row + std::size_t(x / scale) * 4 + 4,
                      out + std::size_t(x) * 4);
        }
    }
    const PictureDifference difference = compare_pictures(actual, golden);
    // With no differences the box means nothing, and framing it would mark the top left corner.
    if (difference.count == 0) {
        return image;
    }
    // The frame leaves at least one display pixel free around the box and is at least two
    // pixels thick, so that it reads as a frame at scale 1 too; around a box of a pixel or two
    // it stays some 24 pixels across, large enough to be found at a glance.
    constexpr int smallest_frame = 24;
    const int thickness = std::max(scale / 2, 2);
    // The gap grows around a small box: one pixel at scale 4 gets (24 - 4) / 2 = 10 on each side,
    // leaving 24 pixels inside the frame. For a box 10 pixels wide the last term is negative and
    // the scale, 4, wins.
    const auto gap = [&](int first, int last) {
        return std::max({scale, 2, (smallest_frame - (last - first + 1) * scale) / 2});
    };
    const int gap_x = gap(difference.left, difference.right);
    const int gap_y = gap(difference.top, difference.bottom);
    // These are the frame's outer edges, inclusive. A box at column 5 alone, at scale 4 with gap
    // 10 and thickness 2, gives left 20 - 10 - 2 = 8 and right 23 + 10 + 2 = 35.
    const int left = difference.left * scale - gap_x - thickness;
    const int top = difference.top * scale - gap_y - thickness;
    const int right = (difference.right + 1) * scale - 1 + gap_x + thickness;
    const int bottom = (difference.bottom + 1) * scale - 1 + gap_y + thickness;
    // Only the loop's range is clipped to the image; the ring test uses the unclipped edges. Near
    // the image's border a side of the frame is therefore cut off, not moved in over the differing
    // pixels.
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, image.width - 1); ++x) {
            const bool in_ring = x < left + thickness || x > right - thickness ||
                                 y < top + thickness || y > bottom - thickness;
            if (in_ring) {
                image.set(x, y, outline);
            }
        }
    }
    return image;
}

// Meant for a count above 0, since the ranges are printed whatever the count is.
std::string describe_difference(const PictureDifference& difference, const std::string& golden) {
    return std::to_string(difference.count) +
           (difference.count == 1 ? " pixel differs" : " pixels differ") + " from " + golden +
           ", within x " + std::to_string(difference.left) + ".." +
           std::to_string(difference.right) + " and y " + std::to_string(difference.top) + ".." +
           std::to_string(difference.bottom);
}

}  // namespace emulator
