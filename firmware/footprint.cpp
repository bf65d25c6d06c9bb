// One program, compiled once per operation family of firmware/operation_families.txt
// (FOOTPRINT_PIXELS, FOOTPRINT_LINES, ...; every one of them for the image that uses everything)
// and for FOOTPRINT_EMPTY and FOOTPRINT_CORE: each image calls every operation of its families
// and nothing else, so the difference between its flash size and that of the core image (a
// constructed renderer that draws nothing) is what a family costs a firmware, library helpers
// included. Only the heap-free forms are called, as a firmware without a heap would.
// FOOTPRINT_DRAW_TEXT calls draw_text and text_width alone: the text code every firmware that
// writes in a Font carries.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "renderer/bitmap_picture.h"
#include "renderer/font_registry.h"
#include "renderer/low_level_renderer.h"

namespace {

constexpr int width = 400;
constexpr int height = 300;

// Arguments read at run time, so that no call can be folded into a cheaper one.
volatile int argument[6] = {10, 20, 30, 40, 50, 60};

int a(int i) {
    return argument[i];
}

const std::pair<int, int> points[] = {{10, 10}, {60, 20}, {40, 70}, {5, 40}};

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
    frame[1] = renderer.get_pixel(a(3), a(4)) ? 1 : 0;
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
    renderer.invert_rectangle(a(0), a(1), a(2), a(3));
#endif
#if defined(FOOTPRINT_POLYGONS)
    renderer.draw_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    renderer.draw_filled_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    renderer.fill_bottom_flat_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    renderer.fill_top_flat_triangle(a(0), a(1), a(2), a(3), a(4), a(5), true);
    renderer.draw_polygon(points, static_cast<std::size_t>(a(0) % 5), true);
    renderer.draw_filled_polygon(points, static_cast<std::size_t>(a(1) % 5), true);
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
    renderer.draw_string(a(0), a(1), "", a(2));
    renderer.draw_char_scaled(a(0), a(1), static_cast<char>(a(2)), a(3));
    renderer.draw_string_scaled(a(0), a(1), "", a(2), a(3));
#endif
#if defined(FOOTPRINT_FONT)
    {
        const char* text = "\xC3\xBC";
        frame[3] = static_cast<std::uint8_t>(
            text_width(font_zxpix_text, "x") + text_width(font_zxpix_text, "x", 1) +
            decode_utf8(text) + font_glyph_index(font_zxpix_text, 66) +
            font_glyph_box(font_zxpix_text, 1).width + font_kerning(font_zxpix_text, 1, 2) +
            text_box_line(font_zxpix_text, "a b", a(0)).width +
            fit_text_box(font_zxpix_text, "a b", a(0), a(1)).lines);
    }
#endif
#if defined(FOOTPRINT_FONT_TEXT)
    renderer.draw_text(a(0), a(1), "", font_zxpix_text, a(2) != 0);
    renderer.draw_text(a(0), a(1), "", 0, font_zxpix_text, a(2) != 0);
    renderer.draw_text_box(a(0), a(1), a(2), a(3), "", font_zxpix_text, TextAlign::centre,
                           a(4) != 0);
#endif
#if defined(FOOTPRINT_DRAW_TEXT)
    frame[4] =
        static_cast<std::uint8_t>(renderer.draw_text(a(0), a(1), "", font_zxpix_text, a(2) != 0) +
                                  text_width(font_zxpix_text, ""));
#endif
#if defined(FOOTPRINT_BITMAPS)
    renderer.draw_bitmap(a(0), a(1), icon, a(2) != 0);
    renderer.draw_image(a(0), a(1), icon);
#endif
#if defined(FOOTPRINT_PANELS)
    // A renderer over a panel whose layout and rotation are known only at run time: every
    // layout's runs come with it. The operations themselves are the other families'.
    const Panel panel{a(0), a(1), static_cast<PanelLayout>(a(2) % 3), a(3)};
    renderer = LowLevelRenderer(frame, panel);
    frame[3] = static_cast<std::uint8_t>(panel_buffer_size(panel));
#endif
#if defined(FOOTPRINT_FONT_REGISTRY)
    frame[2] = builtin_fonts[static_cast<std::size_t>(a(0)) % builtin_font_count].table ==
                       find_builtin_font("zxpix")
                   ? 1
                   : 0;
#endif
    return 0;
}
