// How an e-paper panel shows each new picture over time (--refresh epaper), as its controller
// does it. A full refresh flashes the whole panel (the inverse of what was shown, all lit, all
// dark, then the new picture); a partial one changes only the differing pixels inside its
// window (the rest of the panel keeps what it showed), shows them mid-change for a moment, and
// leaves a faint ghost of their previous state until the next full refresh. Each refresh takes
// its time, during which the panel is busy; a request made meanwhile waits until it is free.
// The clock is a parameter, so any sequence can be replayed exactly.
#ifndef EMULATOR_EPAPER_PANEL_H
#define EMULATOR_EPAPER_PANEL_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "emulator/emulator.h"

namespace emulator {

struct EpaperSettings {
    std::int32_t flash_ms = 400;       // a full refresh, its flash in three equal steps
    std::int32_t partial_ms = 300;     // a partial refresh
    std::int32_t full_every = 10;      // after this many partial refreshes the next one is full
    std::int32_t full_share_pct = 50;  // more changed pixels than this share: a full refresh
};

// How far a ghost pulls a changed pixel toward its previous state, out of 255.
constexpr std::uint8_t ghost_level = 40;
// The level of a pixel in the middle of a partial refresh.
constexpr std::uint8_t changing_level = 128;

class EpaperPanel {
  public:
    EpaperPanel(DisplaySize size, EpaperSettings settings);

    // A refresh of the picture bits (rows of the panel's size, most significant bit first)
    // asked for at now_ms, of the rectangle area (empty: the whole panel; cut to the panel). It
    // starts at once when the panel is free, else when the running refresh ends. A request
    // that comes while another one waits takes its place: the newer picture, the union of the
    // two areas, full if either is. The first refresh is always full, as at power-on; a full
    // refresh covers the whole panel. An automatic request of the picture the panel already
    // holds (or waits for) starts nothing.
    void request(const std::uint8_t* bits, std::int64_t now_ms, Refresh kind,
                 RefreshArea area = RefreshArea{});

    // Whether the panel is busy at now_ms: a refresh runs, or one waits.
    bool busy(std::int64_t now_ms);

    // What the panel shows at now_ms (not before the last request): one byte a pixel, 0 dark
    // to 255 lit.
    void levels_at(std::int64_t now_ms, std::uint8_t* levels);

    // The exact bits the panel holds once the refresh that runs (or ran last) is over.
    const std::uint8_t* settled_bits() const { return settled_bits_.data(); }

    bool last_was_full() const { return last_full_; }
    // Whether any refresh has been asked for: before it the panel is blank.
    bool shown_any() const { return shown_any_; }

  private:
    struct Box {
        int left = 0;
        int top = 0;
        int right = 0;  // past the last column
        int bottom = 0;
        bool empty() const { return right <= left || bottom <= top; }
    };
    struct Waiting {
        std::vector<std::uint8_t> bits;
        Refresh kind = Refresh::automatic;
        Box box;
    };

    Box cut_to_panel(RefreshArea area) const;
    // Starts the waiting refresh when the running one has ended by now_ms.
    void advance(std::int64_t now_ms);
    void start(const std::uint8_t* bits, std::int64_t start_ms, Refresh kind, Box box);

    DisplaySize size_;
    std::size_t pixel_count_;
    EpaperSettings settings_;
    std::vector<std::uint8_t> before_;    // the levels shown when the last refresh began
    std::vector<std::uint8_t> settled_;   // the levels once it is over
    std::vector<std::uint8_t> changing_;  // 1 for the pixels a partial refresh changes
    std::vector<std::uint8_t> settled_bits_;
    std::vector<Waiting> waiting_;  // none or one
    std::int64_t start_ms_ = std::numeric_limits<std::int64_t>::min() / 2;
    std::int64_t end_ms_ = std::numeric_limits<std::int64_t>::min() / 2;
    std::int32_t partial_count_ = 0;
    bool last_full_ = false;
    bool shown_any_ = false;
};

// What an e-paper panel shows, followed pass by pass, for the window and a recording: each call
// reads the levels at now_ms, and says whether they differ from the previous call's. The blank
// panel before the first refresh counts as nothing shown yet.
class EpaperFollower {
  public:
    explicit EpaperFollower(DisplaySize size)
        : levels_(std::size_t(size.width) * std::size_t(size.height)) {}
    bool changed(EpaperPanel& panel, std::int64_t now_ms);
    const std::uint8_t* levels() const { return levels_.data(); }

  private:
    std::vector<std::uint8_t> levels_;
    std::vector<std::uint8_t> previous_;
};

}  // namespace emulator

#endif  // EMULATOR_EPAPER_PANEL_H
