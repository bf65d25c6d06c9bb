// When refreshes come, on a clock that the test moves by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "emulator/core/refresh_tick.h"

namespace {

TEST(RefreshTicker, FirstTickNotBeforeAPeriod) {
    emulator::RefreshTicker ticker;
    std::int64_t now = 0;
    for (int pass = 0; pass < 49; ++pass) {
        now += 10;
        EXPECT_FALSE(ticker.pass(now)) << "at " << now << " ms";
    }
    EXPECT_FALSE(ticker.pass(499));
    EXPECT_TRUE(ticker.pass(500));
    EXPECT_EQ(ticker.tick(), 1);
    EXPECT_FALSE(ticker.pass(500)) << "at most one tick per pass";
}

// The next period is measured from the pass that ran the tick, so lateness is not made up.
TEST(RefreshTicker, AHeldUpPassGivesOneTickWithoutCatchingUp) {
    emulator::RefreshTicker ticker;
    EXPECT_TRUE(ticker.pass(1730));
    EXPECT_FALSE(ticker.pass(1730));
    EXPECT_FALSE(ticker.pass(2229));
    EXPECT_TRUE(ticker.pass(2230));
    EXPECT_EQ(ticker.tick(), 2);
}

TEST(RefreshTicker, TheAppsPeriodWithTenMillisecondsAtLeast) {
    struct Case {
        std::int32_t asked;
        std::int32_t used;
    };
    for (const Case test : {Case{250, 250}, Case{10, 10}, Case{3, 10}, Case{0, 10}, Case{-5, 10}}) {
        emulator::RefreshTicker ticker(test.asked);
        EXPECT_EQ(ticker.period_ms(), test.used) << test.asked;
        EXPECT_FALSE(ticker.pass(test.used - 1));
        EXPECT_TRUE(ticker.pass(test.used));
    }
}

}  // namespace
