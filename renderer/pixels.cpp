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
