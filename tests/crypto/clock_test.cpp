// The library's one clock: the pinned wall clock and its release, the
// transport's waits as set and as restored, sleeps that last their span, and
// skipped sleeps that move the monotonic clock on instead of waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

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

// Conversions read the zone once and keep it while TZ stays the same; a TZ
// changed in between is seen by the very next conversion, both ways.
TEST_F(ClockTest, AChangedTimeZoneIsSeenByTheNextConversion) {
    const char* before = std::getenv("TZ");
    const std::string saved = before != nullptr ? before : "";
    struct tm local = {};
    for (int round = 0; round < 3; ++round) {
        setenv("TZ", "UTC0", 1);
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(CLK_Local_Time(pinnedSecond(), &local));
        EXPECT_EQ(local.tm_hour, 22);  // 2023-11-14 22:13:20 UTC
        setenv("TZ", "<-03>3", 1);
        ASSERT_TRUE(CLK_Local_Time(pinnedSecond(), &local));
        EXPECT_EQ(local.tm_hour, 19);
        time_t moment = 0;
        ASSERT_TRUE(CLK_Calendar_Time(&local, &moment));
        EXPECT_EQ(moment, pinnedSecond());
        setenv("TZ", "UTC0", 1);
        local.tm_isdst = -1;
        ASSERT_TRUE(CLK_Calendar_Time(&local, &moment));
        EXPECT_EQ(moment, pinnedSecond() - 3 * 3600);
    }
    if (before != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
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

// A skipped sleep of minutes takes no real time but its span on the monotonic
// clock; after the reset sleeps wait again and the clock does not go back.
TEST_F(ClockTest, ASkippedSleepMovesTheMonotonicClockOnWithoutWaiting) {
    const auto realStart = std::chrono::steady_clock::now();
    const long long start = CLK_Monotonic_Ns();
    CLK_Set_Sleep_Skipped(true);
    CLK_Sleep_Ms(120000);
    CLK_Sleep_Ns(500);
    const long long skipped = CLK_Monotonic_Ns() - start;
    EXPECT_GE(skipped, 120000000500LL);
    EXPECT_LT(skipped, 121000000000LL);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(1));

    CLK_Reset();
    const long long afterReset = CLK_Monotonic_Ns();
    EXPECT_GE(afterReset, start + skipped);
    CLK_Sleep_Ms(20);
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(20));
    EXPECT_GE(CLK_Monotonic_Ns() - afterReset, 20000000);
}

}  // namespace
