// How an e-paper panel shows each new picture over time (--refresh epaper): a full refresh
// flashes (the inverse of what was shown, all lit, all dark, then the new picture), a partial
// one changes only the differing pixels and leaves a faint ghost of their previous state until
// the next full refresh. The clock is a parameter, so any sequence can be replayed exactly.
#ifndef EMULATOR_EPAPER_PANEL_H
#define EMULATOR_EPAPER_PANEL_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "emulator/emulator.h"

namespace emulator {

struct EpaperSettings {
    std::int32_t flash_ms = 400;       // the whole flash of a full refresh, in three equal steps
    std::int32_t full_every = 10;      // after this many partial refreshes the next one is full
    std::int32_t full_share_pct = 50;  // more changed pixels than this share: a full refresh
};

// How far a ghost pulls a changed pixel toward its previous state, out of 255.
constexpr std::uint8_t ghost_level = 40;

class EpaperPanel {
  public:
    EpaperPanel(DisplaySize size, EpaperSettings settings);

    // A new picture at now_ms. The first one is always a full refresh, as at power-on; one that
    // comes during a flash becomes the picture the flash ends on.
    void show(const std::uint8_t* bits, std::int64_t now_ms, Refresh request);

    // What the panel shows at now_ms (not before the last show): one byte a pixel, 0 dark to
    // 255 lit.
    void levels_at(std::int64_t now_ms, std::uint8_t* levels) const;

    // Whether the picture still changes after now_ms by itself.
    bool animating(std::int64_t now_ms) const;

    bool last_was_full() const { return last_full_; }

  private:
    std::size_t pixel_count_;
    EpaperSettings settings_;
    std::vector<std::uint8_t> before_;   // the levels shown when the last refresh began
    std::vector<std::uint8_t> settled_;  // the levels once it is over
    std::int64_t start_ms_ = 0;
    std::int32_t partial_count_ = 0;
    bool last_full_ = false;
    bool shown_any_ = false;
};

}  // namespace emulator

#endif  // EMULATOR_EPAPER_PANEL_H
