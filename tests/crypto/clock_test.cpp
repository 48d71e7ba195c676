// The library's one clock: the pinned wall clock and its release, the
// transport's waits as set and as restored, and sleeps that last their span.
#include <gtest/gtest.h>

#include "crypto/clock.h"

namespace {

time_t pinnedSecond() { return 1700000000; }

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { CLK_Reset(); }
};

TEST_F(ClockTest, APinnedClockIsReadUntilItIsReleased) {
    CLK_Set_Now(pinnedSecond);
    EXPECT_EQ(CLK_Now(), 1700000000);
    CLK_Set_Now(nullptr);
    const time_t system = time(nullptr);
    EXPECT_LE(CLK_Now() - system, 1);
    EXPECT_GE(CLK_Now(), system);
}

TEST_F(ClockTest, TransportWaitsAreKeptAndANegativeOneLeavesTheTransportsOwn) {
    CLK_Set_Transport_Waits(10, 300);
    EXPECT_EQ(CLK_Transport_Waits().iRetryWaitMs, 10);
    EXPECT_EQ(CLK_Transport_Waits().iByteTimeoutMs, 300);
    CLK_Set_Transport_Waits(-7, 0);
    EXPECT_LT(CLK_Transport_Waits().iRetryWaitMs, 0);
    EXPECT_EQ(CLK_Transport_Waits().iByteTimeoutMs, 0);
    CLK_Set_Now(pinnedSecond);
    CLK_Reset();
    EXPECT_LT(CLK_Transport_Waits().iRetryWaitMs, 0);
    EXPECT_LT(CLK_Transport_Waits().iByteTimeoutMs, 0);
    EXPECT_NE(CLK_Now(), 1700000000);
}

TEST_F(ClockTest, ASleepLastsAtLeastItsSpan) {
    const long long start = CLK_Monotonic_Ns();
    CLK_Sleep_Ms(20);
    CLK_Sleep_Ns(5000000);
    EXPECT_GE(CLK_Monotonic_Ns() - start, 25000000);
    const long long before = CLK_Monotonic_Ms();
    CLK_Sleep_Ns(0);
    CLK_Sleep_Ns(-1);
    EXPECT_LT(CLK_Monotonic_Ms() - before, 20);
}

}  // namespace
