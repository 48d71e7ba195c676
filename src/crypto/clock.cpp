// The library's one clock and sleep, and the transport's waits.
#include "crypto/clock.h"

#include <atomic>
#include <cerrno>

namespace {

constexpr long long NANOS_PER_SECOND = 1000000000LL;
constexpr long long NANOS_PER_MILLI = 1000000LL;
constexpr int TRANSPORT_OWN_WAIT = -1;

ClockNow gNow = nullptr;
STTRANSPORTWAITS gWaits = {TRANSPORT_OWN_WAIT, TRANSPORT_OWN_WAIT};
// Skipped sleeps, and the time they added to the monotonic clock (kept when
// sleeps become real again, so that the clock never goes back).
std::atomic<bool> gSkipSleeps{false};
std::atomic<long long> gSkippedNs{0};

}  // namespace

void CLK_Set_Now(ClockNow now) { gNow = now; }

time_t CLK_Now() { return gNow != nullptr ? gNow() : time(nullptr); }

// localtime_r reads TZ only once per process unless tzset runs first.
bool CLK_Local_Time(time_t moment, struct tm* local) {
    tzset();
    return localtime_r(&moment, local) != nullptr;
}

bool CLK_Calendar_Time(struct tm* local, time_t* moment) {
    tzset();
    *moment = mktime(local);
    return *moment != static_cast<time_t>(-1);
}

void CLK_Sleep_Ns(long long nanoseconds) {
    if (nanoseconds <= 0) return;
    if (gSkipSleeps) {
        gSkippedNs += nanoseconds;
        return;
    }
    struct timespec left;
    left.tv_sec = static_cast<time_t>(nanoseconds / NANOS_PER_SECOND);
    left.tv_nsec = static_cast<long>(nanoseconds % NANOS_PER_SECOND);
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void CLK_Sleep_Ms(long milliseconds) { CLK_Sleep_Ns(milliseconds * NANOS_PER_MILLI); }

long long CLK_Monotonic_Ns() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * NANOS_PER_SECOND + now.tv_nsec + gSkippedNs;
}

long long CLK_Monotonic_Ms() { return CLK_Monotonic_Ns() / NANOS_PER_MILLI; }

void CLK_Set_Transport_Waits(int retryWaitMs, int byteTimeoutMs) {
    gWaits.iRetryWaitMs = retryWaitMs < 0 ? TRANSPORT_OWN_WAIT : retryWaitMs;
    gWaits.iByteTimeoutMs = byteTimeoutMs < 0 ? TRANSPORT_OWN_WAIT : byteTimeoutMs;
}

STTRANSPORTWAITS CLK_Transport_Waits() { return gWaits; }

void CLK_Set_Sleep_Skipped(bool skipped) { gSkipSleeps = skipped; }

void CLK_Reset() {
    CLK_Set_Now(nullptr);
    CLK_Set_Sleep_Skipped(false);
    CLK_Set_Transport_Waits(TRANSPORT_OWN_WAIT, TRANSPORT_OWN_WAIT);
}
