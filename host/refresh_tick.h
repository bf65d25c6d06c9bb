// When the display is refreshed, and what each refresh counts: a tick every 500 ms, and the
// display mode switched on every eighth tick.
#ifndef HOST_REFRESH_TICK_H
#define HOST_REFRESH_TICK_H

#include <cstdint>

// The counting half of a tick, without any clock: the tools use it to name a tick by number.
class TickCounter {
  public:
    // Counts one tick; the tick that makes the count a multiple of 8 switches the mode, so it
    // already shows the new heading.
    void count() {
        ++cycle_count_;
        if (cycle_count_ % 8 == 0) {
            inverted_mode_ = !inverted_mode_;
        }
    }

    std::int32_t cycle_count() const { return cycle_count_; }
    bool inverted_mode() const { return inverted_mode_; }

  private:
    std::int32_t cycle_count_ = 0;
    bool inverted_mode_ = false;
};

// Decides once per pass whether a tick is due, over any clock with sf::Clock's shape:
// getElapsedTime().asMilliseconds() and restart().
template <typename Clock>
class RefreshTicker {
  public:
    static constexpr std::int32_t period_ms = 500;

    explicit RefreshTicker(Clock& clock) : clock_(clock) {}

    // True when this pass runs a tick: the clock shows at least 500 ms. The clock is restarted
    // here, so a pass that was held up gives one tick and the missed ones are not made up.
    bool pass() {
        if (clock_.getElapsedTime().asMilliseconds() < period_ms) {
            return false;
        }
        clock_.restart();
        counter_.count();
        return true;
    }

    const TickCounter& counter() const { return counter_; }

  private:
    Clock& clock_;
    TickCounter counter_;
};

#endif  // HOST_REFRESH_TICK_H
