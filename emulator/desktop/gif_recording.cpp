#include "emulator/desktop/gif_recording.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emulator/core/epaper_panel.h"

namespace emulator {

namespace {

// The colours a frame can hold, in palette order: the look's four, and the levels an e-paper
// panel passes through (its ghosts and its pixels mid-change).
constexpr int palette_size = 8;

int centiseconds(std::int64_t ms) {
    return static_cast<int>((ms + 5) / 10);
}

std::string giflib_reason(const std::string& path, int error) {
    const char* text = GifErrorString(error);
    return "cannot write the recording \"" + path + "\": " + (text != nullptr ? text : "error");
}

// The recording that seal_after_failure completes: one at a time, the one that started last.
std::atomic<GifRecording*> recording_in_progress{nullptr};

// Writes all of it, from a signal handler too.
bool write_whole(int descriptor, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool put_delay(int descriptor, std::int64_t offset, int delay_cs) {
    const std::uint8_t delay[2] = {static_cast<std::uint8_t>(delay_cs & 0xff),
                                   static_cast<std::uint8_t>((delay_cs >> 8) & 0xff)};
    return pwrite(descriptor, delay, 2, off_t(offset)) == 2;
}

extern "C" void seal_at_exit() {
    GifRecording::seal_after_failure(500);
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
    indices_.resize(width * height);
    // A program that ends through exit() (a lost X display, an app's own call) still leaves
    // its recording whole.
    static const bool exit_hook_registered = std::atexit(seal_at_exit) == 0;
    (void)exit_hook_registered;
}

// Without finish, the replacement file removes what was written.
GifRecording::~GifRecording() {
    GifRecording* self = this;
    recording_in_progress.compare_exchange_strong(self, nullptr);
    writer_.reset();
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

int GifRecording::write_to_pending(GifFileType* file, const unsigned char* bytes, int length) {
    auto* recording = static_cast<GifRecording*>(file->UserData);
    recording->pending_.insert(recording->pending_.end(), bytes, bytes + length);
    return length;
}

bool GifRecording::write_pending(std::string& reason) {
    if (!write_whole(descriptor_, pending_.data(), pending_.size())) {
        failed_ = true;
        reason = "cannot write the recording \"" + path_ + "\": " + std::strerror(errno);
        return false;
    }
    complete_length_ += static_cast<std::int64_t>(pending_.size());
    pending_.clear();
    return true;
}

bool GifRecording::set_last_delay(std::int64_t until_ms) {
    const std::int64_t offset = last_delay_offset_;
    // Rounded on the running clock, so that the delays add up to the real time however each
    // one rounds.
    return offset < 0 ||
           put_delay(descriptor_, offset, centiseconds(until_ms) - centiseconds(last_frame_ms_));
}

bool GifRecording::add(const std::uint8_t* bits, std::int64_t now_ms, std::string& reason) {
    const std::size_t pixels = std::size_t(size_.width) * std::size_t(size_.height);
    expand_bits_to_levels(bits, levels_.data(), pixels);
    return add_levels(levels_.data(), now_ms, reason);
}

bool GifRecording::add_levels(const std::uint8_t* levels, std::int64_t now_ms,
                              std::string& reason) {
    if (failed_) {
        return true;
    }
    if (!writer_) {
        int error = 0;
        auto writer = std::make_unique<Writer>();
        // Opened here rather than by giflib, which would make the file readable by its owner
        // only. The frames are written to it here, not by giflib.
        std::string open_reason;
        descriptor_ = file_->open(open_reason) ? file_->release_descriptor() : -1;
        writer->file = descriptor_ < 0 ? nullptr : EGifOpen(this, write_to_pending, &error);
        if (writer->file == nullptr) {
            failed_ = true;
            reason = descriptor_ < 0 ? open_reason : giflib_reason(path_, error);
            return false;
        }
        writer_ = std::move(writer);
        GifFileType* file = writer_->file;
        const Look& look = presentation_.look;
        GifColorType colours[palette_size];
        const Rgb order[palette_size] = {look.dark,
                                         look.lit,
                                         look.grid,
                                         look.margin,
                                         level_colour(look, ghost_level),
                                         level_colour(look, 255 - ghost_level),
                                         level_colour(look, changing_level),
                                         look.dark};
        for (int i = 0; i < palette_size; ++i) {
            colours[i] = GifColorType{order[i].red, order[i].green, order[i].blue};
        }
        ColorMapObject* palette = GifMakeMapObject(palette_size, colours);
        EGifSetGifVersion(file, true);
        const int screen = EGifPutScreenDesc(file, size_.width * presentation_.scale,
                                             size_.height * presentation_.scale, 3, 0, palette);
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
        if (!write_pending(reason)) {
            return false;
        }
        recording_in_progress = this;
    }
    if (!set_last_delay(now_ms)) {
        failed_ = true;
        reason = "cannot write the recording \"" + path_ + "\": " + std::strerror(errno);
        return false;
    }
    const int width = size_.width * presentation_.scale;
    const int height = size_.height * presentation_.scale;
    compose_window(levels, size_, presentation_, placement_, width, height, rgba_.data());
    const Look& look = presentation_.look;
    const Rgb ghost_dark = level_colour(look, ghost_level);
    const Rgb ghost_lit = level_colour(look, 255 - ghost_level);
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        const Rgb colour{rgba_[i * 4], rgba_[i * 4 + 1], rgba_[i * 4 + 2]};
        // The grid colour may equal the dark one; either index shows the same. Any level an
        // e-paper panel does not pass through is taken as mid-change.
        indices_[i] = colour == look.dark     ? 0
                      : colour == look.lit    ? 1
                      : colour == look.grid   ? 2
                      : colour == look.margin ? 3
                      : colour == ghost_dark  ? 4
                      : colour == ghost_lit   ? 5
                                              : 6;
    }

    // The frame goes to the file now, with no delay yet: the next frame (or the end) tells
    // how long this one is shown, and its two bytes are then written in place.
    GifFileType* file = writer_->file;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    control.DelayTime = 0;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    // The extension's introducer, label and size come first, then its packed byte, then the
    // delay.
    const std::int64_t delay_offset = complete_length_ + 4;
    bool written = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                                    extension) != GIF_ERROR &&
                   EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    for (int row = 0; written && row < height; ++row) {
        written = EGifPutLine(file, indices_.data() + std::size_t(row) * std::size_t(width),
                              width) != GIF_ERROR;
    }
    if (!written) {
        failed_ = true;
        reason = giflib_reason(path_, file->Error);
        return false;
    }
    if (!write_pending(reason)) {
        return false;
    }
    last_frame_ms_ = now_ms;
    last_delay_offset_ = delay_offset;
    return true;
}

bool GifRecording::finish(std::int64_t last_delay_ms, std::string& reason) {
    if (failed_ || !writer_) {
        return !failed_;
    }
    // From here the file is this function's alone.
    GifRecording* self = this;
    recording_in_progress.compare_exchange_strong(self, nullptr);
    int error = 0;
    GifFileType* file = writer_->file;
    writer_->file = nullptr;
    writer_.reset();
    const bool delayed = set_last_delay(last_frame_ms_ + last_delay_ms);
    const bool closed = EGifCloseFile(file, &error) != GIF_ERROR;
    const bool written = delayed && closed && write_pending(reason);
    const bool descriptor_closed = close(descriptor_) == 0;
    descriptor_ = -1;
    if (!written || !descriptor_closed) {
        failed_ = true;
        if (!closed) {
            reason = giflib_reason(path_, error);
        } else if (reason.empty()) {
            reason = "cannot write the recording \"" + path_ + "\": " + std::strerror(errno);
        }
        return false;
    }
    if (!file_->commit(reason)) {
        failed_ = true;
        reason = "cannot write the recording \"" + path_ + "\": cannot move it into place";
        return false;
    }
    return true;
}

void GifRecording::seal_after_failure(std::int64_t fallback_delay_ms) {
    GifRecording* recording = recording_in_progress.exchange(nullptr);
    if (recording == nullptr || recording->descriptor_ < 0) {
        return;
    }
    const int descriptor = recording->descriptor_;
    const std::int64_t length = recording->complete_length_;
    const std::int64_t delay_offset = recording->last_delay_offset_;
    if (delay_offset < 0) {
        return;  // no frame yet: nothing worth a file
    }
    const int delay_cs = centiseconds(fallback_delay_ms);
    const std::uint8_t trailer = 0x3b;
    if (ftruncate(descriptor, off_t(length)) == 0 &&
        put_delay(descriptor, delay_offset, delay_cs) &&
        pwrite(descriptor, &trailer, 1, off_t(length)) == 1) {
        rename(recording->file_->temporary_path().c_str(), recording->path_.c_str());
    }
}

}  // namespace emulator
