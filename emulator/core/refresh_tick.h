// When the display is refreshed: a tick once a period has passed on the loop's clock, counted
// from 1. The clock is a plain number of milliseconds, so the window's real clock and the
// headless run's virtual one drive the same ticker.
#ifndef EMULATOR_REFRESH_TICK_H
#define EMULATOR_REFRESH_TICK_H

#include <cstdint>

namespace emulator {

class RefreshTicker {
  public:
    static constexpr std::int32_t default_period_ms = 500;
    static constexpr std::int32_t shortest_period_ms = 10;

    // Periods below 10 ms count as 10 ms: the loop makes one pass per 10 ms.
    explicit RefreshTicker(std::int32_t period_ms = default_period_ms, std::int64_t start_ms = 0)
        : last_tick_ms_(start_ms) {
        set_period(period_ms);
    }

    void set_period(std::int32_t period_ms) {
        period_ms_ = period_ms < shortest_period_ms ? shortest_period_ms : period_ms;
    }

    // True when the pass at now_ms runs a tick: a period has passed since the last one (or the
    // start). The next period is measured from this pass, so a pass that was held up gives one
    // tick and the missed ones are not made up.
    bool pass(std::int64_t now_ms) {
        if (now_ms - last_tick_ms_ < period_ms_) {
            return false;
        }
        last_tick_ms_ = now_ms;
        ++tick_;
        return true;
    }

    std::int32_t tick() const { return tick_; }
    std::int32_t period_ms() const { return period_ms_; }

  private:
    std::int64_t last_tick_ms_;
    std::int32_t period_ms_ = default_period_ms;
    std::int32_t tick_ = 0;
};

}  // namespace emulator

#endif  // EMULATOR_REFRESH_TICK_H
