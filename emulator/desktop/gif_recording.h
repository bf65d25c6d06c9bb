// --record OUT.gif: every refresh as a frame of an animated GIF (written through giflib), each
// shown until the next refresh came. The file appears under its name only once it is complete:
// by finish(), or by seal_after_failure() when the process is ending in a way that leaves no
// time for more (a crash, a signal, exit()).
#ifndef EMULATOR_GIF_RECORDING_H
#define EMULATOR_GIF_RECORDING_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/core/presentation.h"
#include "emulator/emulator.h"
#include "emulator/pictures/replacement_file.h"

// giflib's, which only the source includes.
struct GifFileType;

namespace emulator {

// A GIF holds at most 65535 pixels on a side; a recording also keeps a frame in memory twice
// over, so it takes frames of at most 8192 x 8192 pixels.
constexpr std::int64_t largest_gif_side = 65535;
constexpr std::int64_t largest_recorded_frame = std::int64_t{8192} * 8192;

// Whether frames of the display at the scale can be recorded; false with a one-line reason.
bool recording_frame_fits(emulator::DisplaySize size, int scale, std::string& reason);

class GifRecording {
  public:
    // The frames show the display at the presentation's scale and look (and grid). Nothing is
    // written before the first frame.
    GifRecording(std::string path, DisplaySize size, const Presentation& presentation);
    ~GifRecording();
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;

    // The picture of a refresh at now_ms. False with a one-line reason when the file cannot be
    // written; the recording is then given up.
    bool add(const std::uint8_t* bits, std::int64_t now_ms, std::string& reason);
    // A picture of levels (one byte a pixel, 0 dark to 255 lit) at now_ms: an e-paper panel's
    // steps and ghosts, each frame shown until the next one.
    bool add_levels(const std::uint8_t* levels, std::int64_t now_ms, std::string& reason);

    // Gives the last frame its delay, last_delay_ms, writes the end of the file and moves it
    // into place. False with a one-line reason, or with none when add already failed and gave
    // its own.
    bool finish(std::int64_t last_delay_ms, std::string& reason);

    const std::string& path() const { return path_; }

    // Makes the recording alive now complete, if any: its whole frames, the last one shown for
    // fallback_delay_ms, then the end of the file, moved into place. Only calls that are safe
    // in a signal handler: the frames are written to the file as they come, their delays
    // mended in place, and a frame cut off half way is cut from the file.
    static void seal_after_failure(std::int64_t fallback_delay_ms);

  private:
    struct Writer;
    static int write_to_pending(::GifFileType* file, const unsigned char* bytes, int length);
    bool write_pending(std::string& reason);
    bool set_last_delay(std::int64_t until_ms);

    std::string path_;
    std::unique_ptr<ReplacementFile> file_;  // before writer_, which is closed first
    DisplaySize size_;
    Presentation presentation_;
    Placement placement_;
    std::unique_ptr<Writer> writer_;
    std::vector<std::uint8_t> levels_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> indices_;  // palette indices of the frame being written
    std::vector<std::uint8_t> pending_;  // bytes giflib gave that are not in the file yet
    int descriptor_ = -1;
    // Read by seal_after_failure: the bytes of whole frames in the file, where the last frame's
    // delay sits (-1 before the first frame), and the time of that frame.
    std::atomic<std::int64_t> complete_length_{0};
    std::atomic<std::int64_t> last_delay_offset_{-1};
    std::int64_t last_frame_ms_ = 0;
    bool failed_ = false;
};

}  // namespace emulator

#endif  // EMULATOR_GIF_RECORDING_H
