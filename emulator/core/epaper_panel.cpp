/*
 * Models the timing and grey levels of an e-paper panel on a clock supplied by the caller. A
 * request starts a refresh at once or goes into the single waiting slot; start computes the final
 * levels straight away, and levels_at derives the stages in between from the time since start_ms_.
 * There is no timer: request, busy and levels_at each call advance first, which starts a waiting
 * refresh once its turn has come.
 */
#include "emulator/core/epaper_panel.h"

#include <algorithm>

#include "emulator/bit_picture.h"

namespace emulator {

EpaperPanel::EpaperPanel(DisplaySize size, EpaperSettings settings)
    : size_(size),
      pixel_count_(std::size_t(size.width) * std::size_t(size.height)),
      settings_(settings),
      before_(pixel_count_, 0),
      settled_(pixel_count_, 0),
      changing_(pixel_count_, 0),
      settled_bits_((pixel_count_ + 7) / 8, 0) {}

// The sums are made in 64 bits so that a large x plus width cannot overflow before the cut. On a
// panel 400 wide, x = -10 with width 50 gives left 0 and right 40. An area wholly outside gives an
// empty box, whereas a zero size selects the whole panel.
EpaperPanel::Box EpaperPanel::cut_to_panel(RefreshArea area) const {
    if (area.width <= 0 || area.height <= 0) {
        return Box{0, 0, size_.width, size_.height};
    }
    const auto cut = [](std::int64_t value, int high) {
        return static_cast<int>(std::clamp<std::int64_t>(value, 0, high));
    };
    Box box;
    box.left = cut(area.x, size_.width);
    box.top = cut(area.y, size_.height);
    box.right = cut(std::int64_t{area.x} + area.width, size_.width);
    box.bottom = cut(std::int64_t{area.y} + area.height, size_.height);
    return box;
}

void EpaperPanel::request(const std::uint8_t* bits, std::int64_t now_ms, Refresh kind,
                          RefreshArea area) {
    advance(now_ms);
    const std::size_t bytes = (pixel_count_ + 7) / 8;
    // A draw that changes nothing and asks for nothing sends the controller nothing.
    const std::uint8_t* target =
        waiting_.empty() ? settled_bits_.data() : waiting_.front().bits.data();
    if (kind == Refresh::automatic && shown_any_ && std::equal(bits, bits + bytes, target)) {
        return;
    }
    Box box = cut_to_panel(area);
    if (now_ms >= end_ms_) {
        start(bits, now_ms, kind, box);
        return;
    }
    if (!waiting_.empty()) {
        const Waiting& older = waiting_.front();
        // An empty box is kept out of the min and max below, since its corners would stretch the
        // union over pixels that neither request named.
        if (older.box.empty()) {
            // box stays as it is
        } else if (box.empty()) {
            box = older.box;
        } else {
            box = Box{std::min(box.left, older.box.left), std::min(box.top, older.box.top),
                      std::max(box.right, older.box.right), std::max(box.bottom, older.box.bottom)};
        }
        // The stronger kind survives the merge: full over automatic, automatic over partial.
        if (older.kind == Refresh::full ||
            (older.kind == Refresh::automatic && kind == Refresh::partial)) {
            kind = older.kind;
        }
        waiting_.clear();
    }
    waiting_.push_back(Waiting{std::vector<std::uint8_t>(bits, bits + bytes), kind, box});
}

void EpaperPanel::advance(std::int64_t now_ms) {
    if (!waiting_.empty() && now_ms >= end_ms_) {
        // The next refresh is dated from end_ms_, not now_ms, so a late call does not shift it: if
        // the running one ended at 400 and the call comes at 450, the next is already 50 ms in.
        const Waiting next = std::move(waiting_.front());
        waiting_.clear();
        // As the device's firmware, which waits on the busy line and sends at once.
        start(next.bits.data(), end_ms_, next.kind, next.box);
    }
}

void EpaperPanel::start(const std::uint8_t* bits, std::int64_t start_ms, Refresh kind, Box box) {
    std::size_t changed = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(size_.width) + std::size_t(x);
            changed += picture_bit(bits, i) != picture_bit(settled_bits_.data(), i);
        }
    }
    const std::size_t area_pixels =
        box.empty() ? 0 : std::size_t(box.right - box.left) * std::size_t(box.bottom - box.top);
    bool full = !shown_any_ || kind == Refresh::full;
    // With 100 pixels in the box and a share of 50, 50 changed pixels stay partial and 51 make it
    // full. An explicit partial request skips both tests but still raises partial_count_.
    if (kind == Refresh::automatic) {
        full = full || partial_count_ >= settings_.full_every ||
               changed * 100 > area_pixels * std::size_t(settings_.full_share_pct);
    }
    if (full) {
        box = Box{0, 0, size_.width, size_.height};
    }
    // Saved before the loop overwrites settled_. The previous refresh is over whenever start runs,
    // so these are the levels on show.
    before_ = settled_;
    std::fill(changing_.begin(), changing_.end(), std::uint8_t{0});
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(size_.width) + std::size_t(x);
            const bool lit = picture_bit(bits, i);
            const bool was_lit = picture_bit(settled_bits_.data(), i);
            // A full refresh rewrites every level and so clears the ghosts; a partial one stores
            // 215 or 40 for changed pixels and leaves older ghosts on the others.
            if (full) {
                settled_[i] = lit ? 255 : 0;
            } else if (lit != was_lit) {
                settled_[i] = lit ? 255 - ghost_level : ghost_level;
                changing_[i] = 1;
            }
            if (lit != was_lit) {
                settled_bits_[i / 8] =
                    static_cast<std::uint8_t>(settled_bits_[i / 8] ^ (0x80u >> (i % 8)));
            }
        }
    }
    partial_count_ = full ? 0 : partial_count_ + 1;
    last_full_ = full;
    shown_any_ = true;
    start_ms_ = start_ms;
    end_ms_ = start_ms + (full ? settings_.flash_ms : settings_.partial_ms);
}

bool EpaperPanel::busy(std::int64_t now_ms) {
    advance(now_ms);
    return now_ms < end_ms_ || !waiting_.empty();
}

void EpaperPanel::levels_at(std::int64_t now_ms, std::uint8_t* levels) {
    advance(now_ms);
    const std::int64_t since = now_ms - start_ms_;
    if (!last_full_) {
        const bool midway = since < settings_.partial_ms;
        for (std::size_t i = 0; i < pixel_count_; ++i) {
            levels[i] = midway && changing_[i] != 0 ? changing_level : settled_[i];
        }
        return;
    }
    // With flash_ms 400, 133 ms gives 399 / 400 = step 0, 134 gives step 1, 267 step 2 and 400
    // step 3. A zero length goes straight to the final picture without dividing.
    const int step =
        settings_.flash_ms > 0
            ? static_cast<int>(std::clamp<std::int64_t>(since * 3 / settings_.flash_ms, 0, 3))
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

bool EpaperFollower::changed(EpaperPanel& panel, std::int64_t now_ms) {
    if (!panel.shown_any()) {
        return false;
    }
    panel.levels_at(now_ms, levels_.data());
    // previous_ starts empty, so the first comparison differs in size and reports a change even
    // for an all-dark picture.
    if (levels_ == previous_) {
        return false;
    }
    previous_ = levels_;
    return true;
}

}  // namespace emulator
