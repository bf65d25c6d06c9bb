#include "emulator/desktop/gif_recording.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace emulator {

namespace {

// The four colours a frame can hold, in palette order.
constexpr int palette_size = 4;

int centiseconds(std::int64_t ms) {
    return static_cast<int>((ms + 5) / 10);
}

std::string giflib_reason(const std::string& path, int error) {
    const char* text = GifErrorString(error);
    return "cannot write the recording \"" + path + "\": " + (text != nullptr ? text : "error");
}

}  // namespace

bool recording_frame_fits(emulator::DisplaySize size, int scale, std::string& reason) {
    const std::int64_t width = std::int64_t{size.width} * scale;
    const std::int64_t height = std::int64_t{size.height} * scale;
    const std::string frames = "--record: frames of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels (the display at scale " +
                               std::to_string(scale) + ")";
    if (width > largest_gif_side || height > largest_gif_side) {
        reason = frames + " do not fit a GIF, which holds at most 65535 pixels on a side; " +
                 "record at a smaller --scale";
        return false;
    }
    if (width * height > largest_recorded_frame) {
        reason = frames + " are more than the 8192 x 8192 pixels a recording takes; " +
                 "record at a smaller --scale";
        return false;
    }
    return true;
}

struct GifRecording::Writer {
    GifFileType* file = nullptr;
    ~Writer() {
        if (file != nullptr) {
            int error = 0;
            EGifCloseFile(file, &error);
        }
    }
};

GifRecording::GifRecording(std::string path, DisplaySize size, const Presentation& presentation)
    : path_(std::move(path)),
      file_(std::make_unique<ReplacementFile>(path_)),
      size_(size),
      presentation_(presentation) {
    placement_.scale = presentation.scale;
    const std::size_t width = std::size_t(size.width) * std::size_t(presentation.scale);
    const std::size_t height = std::size_t(size.height) * std::size_t(presentation.scale);
    levels_.resize(std::size_t(size.width) * std::size_t(size.height));
    rgba_.resize(width * height * 4);
    held_.resize(width * height);
}

// Without finish, the replacement file removes what was written.
GifRecording::~GifRecording() = default;

bool GifRecording::add(const std::uint8_t* bits, std::int64_t now_ms, std::string& reason) {
    if (failed_) {
        return true;
    }
    if (!writer_) {
        int error = 0;
        auto writer = std::make_unique<Writer>();
        // Opened here rather than by giflib, which would make the file readable by its owner
        // only; giflib closes it.
        std::string open_reason;
        const int descriptor = file_->open(open_reason) ? file_->release_descriptor() : -1;
        writer->file = descriptor < 0 ? nullptr : EGifOpenFileHandle(descriptor, &error);
        if (descriptor >= 0 && writer->file == nullptr) {
            close(descriptor);
        }
        if (writer->file == nullptr) {
            failed_ = true;
            reason = descriptor < 0
                         ? "cannot write the recording \"" + path_ + "\": " + std::strerror(errno)
                         : giflib_reason(path_, error);
            return false;
        }
        writer_ = std::move(writer);
        GifFileType* file = writer_->file;
        const Look& look = presentation_.look;
        GifColorType colours[palette_size];
        const Rgb order[palette_size] = {look.dark, look.lit, look.grid, look.margin};
        for (int i = 0; i < palette_size; ++i) {
            colours[i] = GifColorType{order[i].red, order[i].green, order[i].blue};
        }
        ColorMapObject* palette = GifMakeMapObject(palette_size, colours);
        EGifSetGifVersion(file, true);
        const int screen = EGifPutScreenDesc(file, size_.width * presentation_.scale,
                                             size_.height * presentation_.scale, 2, 0, palette);
        GifFreeMapObject(palette);
        // The application block that makes viewers play the frames in a loop.
        const unsigned char loop_forever[3] = {1, 0, 0};
        if (screen == GIF_ERROR ||
            EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(file, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(file, 3, loop_forever) == GIF_ERROR ||
            EGifPutExtensionTrailer(file) == GIF_ERROR) {
            failed_ = true;
            reason = giflib_reason(path_, file->Error);
            return false;
        }
    }
    if (holding_ && !write_held_frame(now_ms, reason)) {
        return false;
    }
    const std::size_t pixels = std::size_t(size_.width) * std::size_t(size_.height);
    expand_bits_to_levels(bits, levels_.data(), pixels);
    const int width = size_.width * presentation_.scale;
    const int height = size_.height * presentation_.scale;
    compose_window(levels_.data(), size_, presentation_, placement_, width, height, rgba_.data());
    const Look& look = presentation_.look;
    for (std::size_t i = 0; i < held_.size(); ++i) {
        const Rgb colour{rgba_[i * 4], rgba_[i * 4 + 1], rgba_[i * 4 + 2]};
        // The grid colour may equal the dark one; either index shows the same.
        held_[i] = colour == look.dark ? 0 : colour == look.lit ? 1 : colour == look.grid ? 2 : 3;
    }
    held_ms_ = now_ms;
    holding_ = true;
    return true;
}

bool GifRecording::write_held_frame(std::int64_t until_ms, std::string& reason) {
    GifFileType* file = writer_->file;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    // Rounded on the running clock, so that the delays add up to the real time however each
    // one rounds.
    control.DelayTime = centiseconds(until_ms) - centiseconds(held_ms_);
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    const int width = size_.width * presentation_.scale;
    const int height = size_.height * presentation_.scale;
    bool written = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                                    extension) != GIF_ERROR &&
                   EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    for (int row = 0; written && row < height; ++row) {
        written = EGifPutLine(file, held_.data() + std::size_t(row) * std::size_t(width), width) !=
                  GIF_ERROR;
    }
    holding_ = false;
    if (!written) {
        failed_ = true;
        reason = giflib_reason(path_, file->Error);
        return false;
    }
    return true;
}

bool GifRecording::finish(std::int64_t last_delay_ms, std::string& reason) {
    if (failed_ || !writer_) {
        return !failed_;
    }
    if (holding_ && !write_held_frame(held_ms_ + last_delay_ms, reason)) {
        return false;
    }
    int error = 0;
    GifFileType* file = writer_->file;
    writer_->file = nullptr;
    writer_.reset();
    if (EGifCloseFile(file, &error) == GIF_ERROR) {
        failed_ = true;
        reason = giflib_reason(path_, error);
        return false;
    }
    if (!file_->commit(reason)) {
        failed_ = true;
        reason = "cannot write the recording \"" + path_ + "\": cannot move it into place";
        return false;
    }
    return true;
}

}  // namespace emulator
