// battery_icon: 20 x 11 pixels, from "battery.png" by image-import (threshold 128).
// Each row is a row of the display, '#' lit and '.' dark.
// Where it is drawn: extern const Bitmap battery_icon;
#include "renderer/bitmap_picture.h"

namespace {

// clang-format off
constexpr const char* battery_icon_rows[] = {
    "##################..",
    "#................#..",
    "#.####.####.####.#..",
    "#.####.####.####.###",
    "#.####.####.####.###",
    "#.####.####.####.###",
    "#.####.####.####.###",
    "#.####.####.####.###",
    "#.####.####.####.#..",
    "#................#..",
    "##################..",
};
// clang-format on
static_assert(bitmap_picture::is_well_formed<20>(battery_icon_rows),
              "every row of battery_icon is 20 '#' or '.'");
constexpr auto battery_icon_bytes = bitmap_picture::pack<20>(battery_icon_rows);

}  // namespace

extern const Bitmap battery_icon;
const Bitmap battery_icon = {20, 11, battery_icon_bytes.bytes};
