#include "emulator/core/epaper_panel.h"

#include <algorithm>

#include "emulator/bit_picture.h"

namespace emulator {

EpaperPanel::EpaperPanel(DisplaySize size, EpaperSettings settings)
    : pixel_count_(std::size_t(size.width) * std::size_t(size.height)),
      settings_(settings),
      before_(pixel_count_, 0),
      settled_(pixel_count_, 0) {}

void EpaperPanel::show(const std::uint8_t* bits, std::int64_t now_ms, Refresh request) {
    // A panel busy with a flash takes no new refresh: the flash runs on and ends on the latest
    // picture.
    if (animating(now_ms)) {
        for (std::size_t i = 0; i < pixel_count_; ++i) {
            settled_[i] = picture_bit(bits, i) ? 255 : 0;
        }
        return;
    }
    std::size_t changed = 0;
    for (std::size_t i = 0; i < pixel_count_; ++i) {
        changed += picture_bit(bits, i) != (settled_[i] >= 128);
    }
    bool full = !shown_any_ || request == Refresh::full;
    if (request == Refresh::automatic) {
        full = full || partial_count_ >= settings_.full_every ||
               changed * 100 > pixel_count_ * std::size_t(settings_.full_share_pct);
    }
    before_ = settled_;
    for (std::size_t i = 0; i < pixel_count_; ++i) {
        const bool lit = picture_bit(bits, i);
        const bool was_lit = settled_[i] >= 128;
        if (full) {
            settled_[i] = lit ? 255 : 0;
        } else if (lit != was_lit) {
            settled_[i] = lit ? 255 - ghost_level : ghost_level;
        }
    }
    partial_count_ = full ? 0 : partial_count_ + 1;
    last_full_ = full;
    shown_any_ = true;
    start_ms_ = now_ms;
}

void EpaperPanel::levels_at(std::int64_t now_ms, std::uint8_t* levels) const {
    const std::int64_t since = now_ms - start_ms_;
    const int step =
        last_full_ && settings_.flash_ms > 0
            ? static_cast<int>(std::min<std::int64_t>(3, since * 3 / settings_.flash_ms))
            : 3;
    for (std::size_t i = 0; i < pixel_count_; ++i) {
        switch (step) {
            case 0:
                levels[i] = static_cast<std::uint8_t>(255 - before_[i]);
                break;
            case 1:
                levels[i] = 255;
                break;
            case 2:
                levels[i] = 0;
                break;
            default:
                levels[i] = settled_[i];
                break;
        }
    }
}

bool EpaperPanel::animating(std::int64_t now_ms) const {
    return last_full_ && now_ms - start_ms_ < settings_.flash_ms;
}

}  // namespace emulator
