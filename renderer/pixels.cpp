// Construction, clipping and the two whole-buffer operations.
#include <cstdint>
#include <cstring>

#include "renderer/low_level_renderer.h"

LowLevelRenderer::LowLevelRenderer(std::uint8_t* buffer_, int width_, int height_)
    : buffer(buffer_),
      width(width_),
      height(height_),
      font(&font_acme_5_outlines),
      clipping_enabled(false),
      clip_x(0),
      clip_y(0),
      clip_width(width_),
      clip_height(height_) {}

void LowLevelRenderer::set_clip_rect(int x, int y, int w, int h) {
    clip_x = x;
    clip_y = y;
    clip_width = w;
    clip_height = h;
    clipping_enabled = true;
}

void LowLevelRenderer::reset_clip_rect() {
    clipping_enabled = false;
    clip_x = 0;
    clip_y = 0;
    clip_width = width;
    clip_height = height;
}

namespace {

// The number of bytes the buffer holds, (width * height + 7) / 8, formed in 64 bits so that no
// size overflows; zero when the product is zero or negative.
std::int64_t buffer_byte_count(int width, int height) {
    const std::int64_t count = (std::int64_t{width} * height + 7) / 8;
    return count > 0 ? count : 0;
}

}  // namespace

// Both loops read the buffer pointer once, into a local: a byte written through the member
// could, as far as the compiler knows, be the member itself, which would force a reload after
// every byte and keep it from clearing or inverting many bytes at a time.

void LowLevelRenderer::invert_buffer() {
    std::uint8_t* const bytes = buffer;
    const std::int64_t count = buffer_byte_count(width, height);
    // Eight bytes at a time, since the complement of a word is the complement of each of its
    // bytes, in whatever order they lie; the copies in and out make no assumption of alignment.
    std::int64_t i = 0;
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
    const std::int64_t count = buffer_byte_count(width, height);
    for (std::int64_t i = 0; i < count; ++i) {
        bytes[i] = 0;
    }
}
