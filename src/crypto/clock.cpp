// The library's one clock and sleep, and the transport's waits.
#include "crypto/clock.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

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

// The zone the C library last read: TZ as it stood then (unset and empty
// apart) and the real second of the reading.
std::mutex gZoneMutex;
bool gZoneRead = false;
bool gZoneSet = false;
std::string gZoneText;
time_t gZoneSecond = 0;

// tzset makes the C library read TZ again, and the zone file when TZ names
// none: a stat or more per call. It runs when TZ changed since the last
// reading, and otherwise at most once per real second, so that a changed
// zone file is still seen soon.
void vReadZoneWhenChanged() {
    const char* zone = std::getenv("TZ");
    const time_t second = time(nullptr);
    std::lock_guard<std::mutex> lock(gZoneMutex);
    const bool same = gZoneRead && second == gZoneSecond && (zone != nullptr) == gZoneSet &&
                      (zone == nullptr || gZoneText == zone);
    if (same) return;
    tzset();
    gZoneRead = true;
    gZoneSet = zone != nullptr;
    gZoneText = zone != nullptr ? zone : "";
    gZoneSecond = second;
}

}  // namespace

void CLK_Set_Now(ClockNow now) { gNow = now; }

time_t CLK_Now() { return gNow != nullptr ? gNow() : time(nullptr); }

// localtime_r reads TZ only once per process unless tzset runs first.
bool CLK_Local_Time(time_t moment, struct tm* local) {
    vReadZoneWhenChanged();
    return localtime_r(&moment, local) != nullptr;
}

bool CLK_Calendar_Time(struct tm* local, time_t* moment) {
    vReadZoneWhenChanged();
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
