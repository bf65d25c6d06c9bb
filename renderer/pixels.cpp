// Construction, clipping and the two whole-buffer operations.
#include <cstdint>
#include <cstring>

#include "renderer/detail/spans.h"
#include "renderer/low_level_renderer.h"

namespace {

// The number of bytes the buffer holds, (width * height + 7) / 8, formed in 64 bits so that no
// size overflows; zero when the product is zero or negative.
std::size_t buffer_byte_count(int width, int height) {
    const std::int64_t count = (std::int64_t{width} * height + 7) / 8;
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

}  // namespace

LowLevelRenderer::LowLevelRenderer(std::uint8_t* buffer_, int width_, int height_)
    : buffer(buffer_),
      width(width_),
      height(height_),
      font(&font_acme_5_outlines),
      clipping_enabled(false),
      detour(false),
      clip_x(0),
      clip_y(0),
      clip_width(width_),
      clip_height(height_),
      byte_count(buffer_byte_count(width_, height_)),
      panel{width_, height_, PanelLayout::rows, 0},
      routines(nullptr) {}

void LowLevelRenderer::set_clip_rect(int x, int y, int w, int h) {
    clip_x = x;
    clip_y = y;
    clip_width = w;
    clip_height = h;
    clipping_enabled = true;
    update_detour();
}

void LowLevelRenderer::reset_clip_rect() {
    clipping_enabled = false;
    clip_x = 0;
    clip_y = 0;
    clip_width = width;
    clip_height = height;
    update_detour();
}

void LowLevelRenderer::set_pixel_detour(int x, int y, bool on) {
    if (clipping_enabled && !is_point_in_clip_rect(x, y)) {
        return;
    }
    if (routines != nullptr) {
        routines->set_pixel(buffer, panel, x, y, on);
        return;
    }
    const std::size_t bit =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
    if (on) {
        buffer[bit / 8] |= mask;
    } else {
        buffer[bit / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

bool LowLevelRenderer::read_panel_pixel(int x, int y) const {
    return routines->get_pixel(buffer, panel, x, y);
}

// Both loops read the buffer pointer once, into a local: a byte written through the member
// could, as far as the compiler knows, be the member itself, which would force a reload after
// every byte and keep it from clearing or inverting many bytes at a time.

void LowLevelRenderer::invert_buffer() {
    std::uint8_t* const bytes = buffer;
    const std::size_t count = byte_count;
    // Eight bytes at a time, since the complement of a word is the complement of each of its
    // bytes, in whatever order they lie; the copies in and out make no assumption of alignment.
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        word = ~word;
        std::memcpy(bytes + i, &word, sizeof word);
    }
    for (; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    }
}

void LowLevelRenderer::clear_buffer() {
    std::uint8_t* const bytes = buffer;
    const std::size_t count = byte_count;
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = 0;
    }
}

// One copy for every shape: a call costs a few instructions a shape, the code inline in each
// caller some 200 bytes of flash.
renderer_detail::Surface LowLevelRenderer::surface() const {
    // The far edges are summed in 64 bits, as is_point_in_clip_rect does, and the window is left
    // empty (right < left) when the buffer or the clip rectangle has no pixel.
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = std::int64_t{width} - 1;
    std::int64_t bottom = std::int64_t{height} - 1;
    if (clipping_enabled) {
        const std::int64_t clip_right = std::int64_t{clip_x} + clip_width - 1;
        const std::int64_t clip_bottom = std::int64_t{clip_y} + clip_height - 1;
        left = clip_x > 0 ? clip_x : 0;
        top = clip_y > 0 ? clip_y : 0;
        right = clip_right < right ? clip_right : right;
        bottom = clip_bottom < bottom ? clip_bottom : bottom;
    }
    if (left > right || top > bottom) {
        left = 0;
        top = 0;
        right = -1;
        bottom = -1;
    }
    return {buffer,
            width,
            static_cast<int>(left),
            static_cast<int>(top),
            static_cast<int>(right),
            static_cast<int>(bottom),
            &panel,
            routines,
            renderer_detail::SpanBatch{}};
}
