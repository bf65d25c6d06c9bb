// When ticks come and what they count, against a clock that the test moves by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/refresh_tick.h"
#include "host/scene.h"

namespace {

// The shape of sf::Clock, with time that only moves when the test says so.
class ManualClock {
  public:
    struct Time {
        std::int32_t milliseconds;
        std::int32_t asMilliseconds() const { return milliseconds; }
    };
    Time getElapsedTime() const { return Time{now_ - started_}; }
    Time restart() {
        const Time elapsed = getElapsedTime();
        started_ = now_;
        return elapsed;
    }
    void advance(std::int32_t milliseconds) { now_ += milliseconds; }

  private:
    std::int32_t now_ = 0;
    std::int32_t started_ = 0;
};

TEST(RefreshTicker, FirstTickNotBefore500Milliseconds) {
    ManualClock clock;
    RefreshTicker<ManualClock> ticker(clock);
    for (int pass = 0; pass < 49; ++pass) {
        clock.advance(10);
        EXPECT_FALSE(ticker.pass()) << "at " << (pass + 1) * 10 << " ms";
    }
    clock.advance(9);  // 499 ms
    EXPECT_FALSE(ticker.pass());
    clock.advance(1);  // 500 ms
    EXPECT_TRUE(ticker.pass());
    EXPECT_EQ(ticker.counter().cycle_count(), 1);
    EXPECT_FALSE(ticker.pass()) << "at most one tick per pass";
}

// The next period is measured from the pass that ran the tick, so lateness is not made up.
TEST(RefreshTicker, AHeldUpPassGivesOneTickWithoutCatchingUp) {
    ManualClock clock;
    RefreshTicker<ManualClock> ticker(clock);
    clock.advance(1730);
    EXPECT_TRUE(ticker.pass());
    EXPECT_FALSE(ticker.pass());
    clock.advance(499);
    EXPECT_FALSE(ticker.pass());
    clock.advance(1);
    EXPECT_TRUE(ticker.pass());
    EXPECT_EQ(ticker.counter().cycle_count(), 2);
}

// The mode flips on ticks 8, 16, 24, ...; the tick that flips it already shows the new heading.
TEST(TickCounter, TogglesOnEveryEighthTick) {
    TickCounter counter;
    EXPECT_FALSE(counter.inverted_mode());
    for (int tick = 1; tick <= 40; ++tick) {
        counter.count();
        const bool expected = (tick / 8) % 2 == 1;
        EXPECT_EQ(counter.cycle_count(), tick);
        EXPECT_EQ(counter.inverted_mode(), expected) << "tick " << tick;
        EXPECT_EQ(std::string(heading_text(counter.inverted_mode())),
                  expected ? "INVERTED MODE" : "Drawing Demo")
            << "tick " << tick;
    }
}

}  // namespace
