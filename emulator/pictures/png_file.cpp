/*
 * Converts between PNG bytes and RgbaImage through libspng, one context for each call. Both
 * directions run as a chain in which a step is taken only while error is 0, so the first failure
 * reaches the message at the end. Results are handed to the caller only after the last step
 * succeeds, so a failure leaves the output image or bytes unchanged.
 */
#include "emulator/pictures/png_file.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "emulator/pictures/decoded_picture.h"

namespace emulator {

namespace {

using Context = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;

}  // namespace

bool decode_png(const std::uint8_t* data, std::size_t size, int largest_side, RgbaImage& image,
                std::string& reason) {
    int width = 0;
    int height = 0;
    if (!read_png_size(data, size, largest_side, width, height, reason)) {
        return false;
    }
    // The context is freed on every return below, the early ones included.
    Context context(spng_ctx_new(0), &spng_ctx_free);
    if (!context) {
        reason = "no memory to decode a PNG picture";
        return false;
    }
    std::size_t decoded_size = 0;
    int error = spng_set_image_limits(context.get(), std::uint32_t(largest_side),
                                      std::uint32_t(largest_side));
    if (error == 0) {
        // The limits are for one chunk and for all chunk data kept; neither needs more than the
        // file's own size.
        error = spng_set_chunk_limits(context.get(), size, size);
    }
    if (error == 0) {
        error = spng_set_png_buffer(context.get(), data, size);
    }
    if (error == 0) {
        error = spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &decoded_size);
    }
    // RGBA8 takes 4 bytes a pixel, so 3 x 2 must give 24.
    if (error == 0 && decoded_size != std::size_t(width) * std::size_t(height) * 4) {
        reason = "a PNG picture whose pixels do not match its size";
        return false;
    }
    RgbaImage decoded(0, 0, 0);
    if (error == 0) {
        decoded.width = width;
        decoded.height = height;
        decoded.pixels.resize(decoded_size);
        // SPNG_DECODE_TRNS carries a tRNS chunk's transparency into the alpha bytes, which would
        // otherwise come out opaque.
        error = spng_decode_image(context.get(), decoded.pixels.data(), decoded_size,
                                  SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (error != 0) {
        reason = std::string("a damaged PNG picture (") + spng_strerror(error) + ")";
        return false;
    }
    image = std::move(decoded);
    return true;
}

bool encode_png(const RgbaImage& image, std::vector<std::uint8_t>& png, std::string& reason) {
    Context context(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    if (!context) {
        reason = "no memory to encode a PNG picture";
        return false;
    }
    spng_ihdr header{};
    header.width = std::uint32_t(image.width);
    header.height = std::uint32_t(image.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // Must be set before encoding: spng_get_png_buffer below has a buffer to give only in this
    // mode.
    int error = spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (error == 0) {
        error = spng_set_ihdr(context.get(), &header);
    }
    if (error == 0) {
        // SPNG_FMT_PNG takes the pixels in the header's own layout, so their size must be width *
        // height * 4. SPNG_ENCODE_FINALIZE also writes the closing chunk.
        error = spng_encode_image(context.get(), image.pixels.data(), image.pixels.size(),
                                  SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    }
    std::size_t length = 0;
    std::unique_ptr<void, void (*)(void*)> buffer(nullptr, &std::free);
    if (error == 0) {
        // The buffer now belongs to the caller, not the context, and comes from malloc, hence
        // std::free.
        buffer.reset(spng_get_png_buffer(context.get(), &length, &error));
    }
    if (error != 0 || !buffer) {
        reason = std::string("cannot encode a PNG picture (") + spng_strerror(error) + ")";
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    png.assign(bytes, bytes + length);
    return true;
}

}  // namespace emulator
