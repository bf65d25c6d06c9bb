/*
 * Decodes a whole GIF with giflib and turns its colour-indexed images into full-screen RGB frames.
 * The file is opened and slurped into memory first; then each saved image yields one frame, with
 * its delay, its palette and its place on the screen. Frames are built independently: nothing is
 * carried over from the frame before. Each return after a successful open closes the giflib
 * handle.
 */
#include "tests/support/gif_reading.h"

#include <gif_lib.h>

#include <cstring>

std::optional<GifAnimation> read_gif(const std::string& path, std::string& reason) {
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (file == nullptr) {
        reason = GifErrorString(error);
        return std::nullopt;
    }
    if (DGifSlurp(file) == GIF_ERROR) {
        // The reason is taken from the handle before the close below frees it.
        reason = GifErrorString(file->Error);
        DGifCloseFile(file, &error);
        return std::nullopt;
    }
    GifAnimation animation;
    animation.width = file->SWidth;
    animation.height = file->SHeight;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        for (int block = 0; block < image.ExtensionBlockCount; ++block) {
            const ExtensionBlock& extension = image.ExtensionBlocks[block];
            // The length is tested first because the block's bytes are not a terminated string.
            // The loop count itself is not read.
            if (extension.Function == APPLICATION_EXT_FUNC_CODE && extension.ByteCount == 11 &&
                std::memcmp(extension.Bytes, "NETSCAPE2.0", 11) == 0) {
                animation.loops = true;
            }
        }
        GifFrame frame;
        GraphicsControlBlock control{};
        // An image without a graphics control block keeps the delay of 0.
        if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) {
            frame.delay_cs = control.DelayTime;
        }
        // An image's own palette takes precedence over the palette shared by the file.
        const ColorMapObject* palette =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : file->SColorMap;
        // Pixels that the image's rectangle does not cover stay 0, which is black.
        frame.pixels.assign(std::size_t(animation.width) * std::size_t(animation.height), 0);
        const GifImageDesc& where = image.ImageDesc;
        for (int y = 0; y < where.Height; ++y) {
            for (int x = 0; x < where.Width; ++x) {
                const GifByteType index = image.RasterBits[y * where.Width + x];
                // An index past the end of the palette, or a missing palette, gives black.
                const GifColorType colour = palette != nullptr && index < palette->ColorCount
                                                ? palette->Colors[index]
                                                : GifColorType{0, 0, 0};
                frame.pixels[std::size_t(where.Top + y) * std::size_t(animation.width) +
                             std::size_t(where.Left + x)] = std::uint32_t(colour.Red) << 16 |
                                                            std::uint32_t(colour.Green) << 8 |
                                                            colour.Blue;
            }
        }
        animation.frames.push_back(std::move(frame));
    }
    DGifCloseFile(file, &error);
    return animation;
}
