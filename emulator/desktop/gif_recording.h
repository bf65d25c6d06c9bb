// --record OUT.gif: every refresh as a frame of an animated GIF (written through giflib), each
// shown until the next refresh came. The file appears under its name only once it is complete.
#ifndef EMULATOR_GIF_RECORDING_H
#define EMULATOR_GIF_RECORDING_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/core/presentation.h"
#include "emulator/emulator.h"
#include "emulator/pictures/replacement_file.h"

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

    // Writes the last frame, shown for last_delay_ms, and the end of the file, and moves it
    // into place. False with a one-line reason.
    bool finish(std::int64_t last_delay_ms, std::string& reason);

    const std::string& path() const { return path_; }

  private:
    struct Writer;
    bool write_held_frame(std::int64_t until_ms, std::string& reason);

    std::string path_;
    std::unique_ptr<ReplacementFile> file_;  // before writer_, which is closed first
    DisplaySize size_;
    Presentation presentation_;
    Placement placement_;
    std::unique_ptr<Writer> writer_;
    std::vector<std::uint8_t> levels_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> held_;  // palette indices of the frame waiting for its delay
    std::int64_t held_ms_ = 0;
    bool holding_ = false;
    bool failed_ = false;
};

}  // namespace emulator

#endif  // EMULATOR_GIF_RECORDING_H
