// LowLevelRenderer: draws into a caller-owned one-bit-per-pixel buffer.
//
// Buffer format: pixel (x, y) is bit n = y * width + x, in byte n / 8 under the mask
// 0x80 >> (n % 8). Rows are not aligned to bytes. A set bit is a lit pixel. A renderer built
// from a Panel (renderer/panel.h) writes the panel's own layout instead, turned as the panel is
// mounted; its coordinates are then the viewer's.
//
// Every pixel a shape or character changes lies inside the buffer and inside the clipping
// rectangle: single pixels go through set_pixel, which drops the others, and runs of pixels
// (rows, columns, the spans of filled shapes) and the rows of bitmaps are cut to both once and
// then written a byte or a word at a time, changing exactly the pixels set_pixel would. Only
// invert_buffer and clear_buffer reach past that, to every byte. The renderer never allocates,
// never throws and owns nothing.
#ifndef RENDERER_LOW_LEVEL_RENDERER_H
#define RENDERER_LOW_LEVEL_RENDERER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "renderer/bitmap.h"
#include "renderer/font.h"
#include "renderer/fonts.h"
#include "renderer/panel.h"

namespace renderer_detail {
struct Surface;
struct PanelRoutines;
}  // namespace renderer_detail

class LowLevelRenderer {
  public:
    // The buffer must hold at least (width * height + 7) / 8 bytes for as long as the renderer
    // is used. Nothing is validated: a zero or negative size simply makes every pixel fall
    // outside the buffer.
    LowLevelRenderer(std::uint8_t* buffer, int width, int height);
    // A panel's own layout and rotation: the buffer must hold panel_buffer_size(panel) bytes.
    // Coordinates, the clip rectangle and get_pixel are logical (the size the viewer sees,
    // panel_logical_width x panel_logical_height), and every operation lights the same logical
    // pixels as in the layout above. A panel in `rows` at 0 degrees draws exactly as the
    // constructor above does.
    LowLevelRenderer(std::uint8_t* buffer, const Panel& panel);

    // Clipping. The rectangle is stored as given; it may reach past the buffer or be empty.
    void set_clip_rect(int x, int y, int w, int h);
    void reset_clip_rect();
    bool is_clipping_enabled() const { return clipping_enabled; }
    inline bool is_point_in_clip_rect(int x, int y) const;

    // Whole-buffer operations: they ignore clipping and reach the spare bits of the last byte
    // (and a panel's padding bits).
    void invert_buffer();
    void clear_buffer();

    inline void set_pixel(int x, int y, bool on);
    // True for a lit pixel inside the buffer, false outside it; clipping does not apply.
    inline bool get_pixel(int x, int y) const;

    // Lines and rectangles.
    void draw_line(int x0, int y0, int x1, int y1, bool on);
    void draw_rectangle(int x, int y, int w, int h, bool on);
    void draw_filled_rectangle(int x, int y, int w, int h, bool on);
    void draw_rounded_rectangle(int x, int y, int w, int h, int r, bool on);
    // One quarter of a midpoint circle; quadrant 0 bottom-right, 1 top-right, 2 top-left,
    // 3 bottom-left, any other value draws nothing.
    void draw_corner_arc(int cx, int cy, int r, int quadrant, bool on);

    // Triangles and polygons. The two flat stages expect their vertices already arranged:
    // bottom-flat has its apex at vertex 1 and vertices 2 and 3 on one lower row; top-flat has
    // vertices 1 and 2 on one row and its apex, vertex 3, below them.
    void draw_triangle(int x1, int y1, int x2, int y2, int x3, int y3, bool on);
    void draw_filled_triangle(int x1, int y1, int x2, int y2, int x3, int y3, bool on);
    void fill_bottom_flat_triangle(int x1, int y1, int x2, int y2, int x3, int y3, bool on);
    void fill_top_flat_triangle(int x1, int y1, int x2, int y2, int x3, int y3, bool on);
    // The point-list forms take a pointer and a count, so that firmware without a heap can
    // pass a constant array; the std::vector forms draw exactly the same.
    void draw_polygon(const std::pair<int, int>* points, std::size_t count, bool on);
    void draw_filled_polygon(const std::pair<int, int>* points, std::size_t count, bool on);
    void draw_polygon(const std::vector<std::pair<int, int>>& points, bool on) {
        draw_polygon(points.data(), points.size(), on);
    }
    void draw_filled_polygon(const std::vector<std::pair<int, int>>& points, bool on) {
        draw_filled_polygon(points.data(), points.size(), on);
    }

    // Circles and ellipses.
    void draw_circle(int cx, int cy, int r, bool on);
    void draw_filled_circle(int cx, int cy, int r, bool on);
    void draw_ellipse(int cx, int cy, int rx, int ry, bool on);
    void draw_filled_ellipse(int cx, int cy, int rx, int ry, bool on);

    // The circle of draw_circle between two angles in whole degrees, both included; 0 points
    // along +x and 90 along +y, so angles grow clockwise on the display.
    void draw_arc(int cx, int cy, int r, int start_angle, int end_angle, bool on);

    // Text only lights pixels. Characters outside 32 to 127 draw nothing but keep their cell.
    void set_font(const FontTable* font_table) { font = font_table; }
    void draw_char_vcol(int x, int y, char c);
    // Draws every character of a NUL-terminated text; the std::string form draws every
    // character of the string, embedded NULs included (they draw nothing but keep their cell).
    void draw_string(int x, int y, const char* text, int spacing);
    void draw_string(int x, int y, const std::string& text, int spacing) {
        draw_characters(x, y, text.data(), text.size(), spacing);
    }
    void draw_char_scaled(int x, int y, char c, int scale);
    void draw_string_scaled(int x, int y, const char* text, int scale, int spacing);

    // Text in a Font (renderer/font.h), from UTF-8: the pen starts at x on the baseline row y
    // (the bottom row of a capital H). Returns the pen's x after the last glyph, x plus the
    // advances and the kerning (saturated to the int range). `on` false clears the glyphs'
    // pixels instead, for dark text on a lit ground. Malformed UTF-8 and code points the font
    // lacks draw its fallback glyph. The length form stops after that many bytes or at a NUL.
    int draw_text(int x, int y, const char* utf8, const Font& font, bool on = true);
    int draw_text(int x, int y, const char* utf8, std::size_t length, const Font& font,
                  bool on = true);
    // The text in lines within the box of width x height pixels with its top-left at (x, y),
    // as fit_text_box and text_box_line cut it, each line aligned within the width. Returns
    // how much fit; what did not is not drawn.
    TextBoxFit draw_text_box(int x, int y, int width, int height, const char* utf8,
                             const Font& font, TextAlign align = TextAlign::left, bool on = true);

    // Flips every pixel of the rectangle inside the buffer and the clip rectangle.
    void invert_rectangle(int x, int y, int w, int h);

    // Bitmaps, with their top-left pixel at (x, y). draw_bitmap passes every set bit as `on`,
    // exactly as set_pixel(x + column, y + row, on) would, and leaves the display under clear
    // bits as it was (an icon over a background); draw_image writes every pixel, set bits lit
    // and clear bits dark (a picture that replaces what was under it). Both are cut by the
    // buffer and the clipping rectangle; an empty bitmap draws nothing.
    void draw_bitmap(int x, int y, const Bitmap& bitmap, bool on);
    void draw_image(int x, int y, const Bitmap& bitmap);

  private:
    // The bitmap operations: the rows of the bitmap's part that survives the buffer and the
    // clipping rectangle, combined into the buffer a byte or a word at a time (bitmaps.cpp).
    // every_pixel: clear bits darken too (draw_image); otherwise only set bits change, to `on`.
    void blit(int x, int y, const Bitmap& bitmap, bool every_pixel, bool on);

    // Draws length characters, or every character up to the NUL when length is until_nul.
    static constexpr std::size_t until_nul = static_cast<std::size_t>(-1);

    // The buffer with the window of pixels that may change: the buffer cut by the clip rectangle
    // (renderer/detail/spans.h defines Surface, for the sources that write runs).
    renderer_detail::Surface surface() const;
    void draw_characters(int x, int y, const char* text, std::size_t length, int spacing);
    // draw_line past its first test: columns, slanted lines, and rows under clipping.
    void draw_line_in_window(int x0, int y0, int x1, int y1, bool on);
    // set_pixel's way for a pixel that the clip rectangle may drop or that another layout holds.
    void set_pixel_detour(int x, int y, bool on);
    void update_detour() { detour = clipping_enabled || routines != nullptr; }
    bool read_panel_pixel(int x, int y) const;
    int draw_text_until(int x, int y, const char* utf8, const char* end, const Font& font, bool on);

    std::uint8_t* buffer;
    int width;  // logical
    int height;
    const FontTable* font;
    bool clipping_enabled;
    // Clipping is on or the panel is not today's layout: set_pixel leaves its straight path.
    bool detour;
    int clip_x;
    int clip_y;
    int clip_width;
    int clip_height;
    // The bytes clear_buffer and invert_buffer cover.
    std::size_t byte_count;
    // The panel's layout and rotation (rotation normalized), and the routines that write it;
    // null for today's layout, so that a program that never names a Panel carries none of them.
    Panel panel;
    const renderer_detail::PanelRoutines* routines;
};

// The two per-pixel routines are inline: every drawing operation funnels through them, and the
// compiler must see them to keep a pixel write down to a few compares and one byte update.

inline bool LowLevelRenderer::is_point_in_clip_rect(int x, int y) const {
    if (!clipping_enabled) {
        return true;
    }
    // The far edges are summed in 64 bits so that a rectangle reaching past the int range still
    // clips exactly instead of wrapping around.
    return clip_x <= x && std::int64_t{x} < std::int64_t{clip_x} + clip_width && clip_y <= y &&
           std::int64_t{y} < std::int64_t{clip_y} + clip_height;
}

inline void LowLevelRenderer::set_pixel(int x, int y, bool on) {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        return;
    }
    // Clipping is off for nearly every pixel drawn (the host clips one shape of its scene), and
    // most panels use today's layout, so one flag covers both and the compiler is told it is
    // seldom set: a pixel then costs the bound tests, one predicted branch and the byte update,
    // with no jump out of the straight path.
#if defined(__GNUC__)
    const bool leave_straight_path = __builtin_expect(detour, false);
#else
    const bool leave_straight_path = detour;
#endif
    if (leave_straight_path) {
        set_pixel_detour(x, y, on);
        return;
    }
    // Both coordinates are in range here, so the bit number is non-negative and std::size_t
    // holds it exactly for every buffer that fits in memory.
    const std::size_t bit =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
    if (on) {
        buffer[bit / 8] |= mask;
    } else {
        buffer[bit / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

inline bool LowLevelRenderer::get_pixel(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        return false;
    }
    // Only a renderer built from a Panel has routines.
    if (routines != nullptr) {
        return read_panel_pixel(x, y);
    }
    const std::size_t bit =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return (buffer[bit / 8] & (0x80u >> (bit % 8))) != 0;
}

#endif  // RENDERER_LOW_LEVEL_RENDERER_H
