// One program, compiled once per operation family (FOOTPRINT_EMPTY, FOOTPRINT_CORE,
// FOOTPRINT_PIXELS, ...): each image calls every operation of its family and nothing else, so
// the difference between its flash size and that of the core image (a constructed renderer
// that draws nothing) is what the family costs a firmware, library helpers included.
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "renderer/bitmap_picture.h"
#include "renderer/low_level_renderer.h"

#if defined(FOOTPRINT_ALL)
#define FOOTPRINT_PIXELS
#define FOOTPRINT_LINES
#define FOOTPRINT_POLYGONS
#define FOOTPRINT_ELLIPSES
#define FOOTPRINT_ARCS
#define FOOTPRINT_TEXT
#define FOOTPRINT_BITMAPS
#endif

namespace {

constexpr int width = 400;
constexpr int height = 300;

// Arguments read at run time, so that no call can be folded into a cheaper one.
volatile int argument[6] = {10, 20, 30, 40, 50, 60};

int a(int i) {
    return argument[i];
}

// Objects that are built in place and never destroyed: the image should not carry the heap
// just because a destructor might free something.
template <typename T>
T& never_destroyed() {
    alignas(T) static unsigned char storage[sizeof(T)];
    return *new (storage) T();
}

#if defined(FOOTPRINT_BITMAPS)
constexpr const char* icon_rows[] = {"#.#", ".#.", "#.#"};
constexpr auto icon_bytes = bitmap_picture::pack<3>(icon_rows);
const Bitmap icon = {3, 3, icon_bytes.bytes};
#endif

}  // namespace

std::uint8_t frame[(width * height + 7) / 8];

int main() {
    // Every image does this much, so that the images differ only in their renderer calls.
    frame[a(0)] = static_cast<std::uint8_t>(a(1));
#if !defined(FOOTPRINT_EMPTY)
    LowLevelRenderer renderer(frame, width, height);
#endif
#if defined(FOOTPRINT_PIXELS)
    renderer.set_clip_rect(a(0), a(1), a(2), a(3));
    frame[0] = renderer.is_point_in_clip_rect(a(4), a(5)) ? 1 : 0;
    renderer.set_pixel(a(0), a(1), a(2) != 0);
    renderer.reset_clip_rect();
    renderer.invert_buffer();
    renderer.clear_buffer();
#endif
#if defined(FOOTPRINT_LINES)
    renderer.draw_line(a(0), a(1), a(2), a(3), true);
    renderer.draw_rectangle(a(0), a(1), a(2), a(3), true);
    renderer.draw_filled_rectangle(a(0), a(1), a(2), a(3), true);
    renderer.draw_rounded_rectangle(a(0), a(1), a(2), a(3), a(4), true);
    renderer.draw_corner_arc(a(0), a(1), a(2), a(3), true);
#endif
#if defined(FOOTPRINT_POLYGONS)
    renderer.draw_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    renderer.draw_filled_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    renderer.fill_bottom_flat_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    renderer.fill_top_flat_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    // An empty point list: filling a real one would need the heap, which is the caller's cost.
    const auto& points = never_destroyed<std::vector<std::pair<int, int>>>();
    renderer.draw_polygon(points, true);
    renderer.draw_filled_polygon(points, true);
#endif
#if defined(FOOTPRINT_ELLIPSES)
    renderer.draw_circle(a(0), a(1), a(2), true);
    renderer.draw_filled_circle(a(0), a(1), a(2), true);
    renderer.draw_ellipse(a(0), a(1), a(2), a(3), true);
    renderer.draw_filled_ellipse(a(0), a(1), a(2), a(3), true);
#endif
#if defined(FOOTPRINT_ARCS)
    renderer.draw_arc(a(0), a(1), a(2), a(3), a(4), true);
#endif
#if defined(FOOTPRINT_TEXT)
    renderer.set_font(&font_acme_5_outlines);
    renderer.draw_char_vcol(a(0), a(1), static_cast<char>(a(2)));
    renderer.draw_string(a(0), a(1), never_destroyed<std::string>(), a(2));
    renderer.draw_char_scaled(a(0), a(1), static_cast<char>(a(2)), a(3));
    renderer.draw_string_scaled(a(0), a(1), "", a(2), a(3));
#endif
#if defined(FOOTPRINT_BITMAPS)
    renderer.draw_bitmap(a(0), a(1), icon, a(2) != 0);
    renderer.draw_image(a(0), a(1), icon);
#endif
    return 0;
}
