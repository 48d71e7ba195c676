// The library's one clock and sleep: every reading of the wall clock (the
// working files, the call log, the random buffer's seed), every conversion
// to local time, every sleep and every deadline of the library goes through
// here, and so do the transport's waits. Tests set what they need here and
// only here.
#pragma once

#include <ctime>

// The wall clock: the one set (tests pin it), or the system's time().
using ClockNow = time_t (*)();
// Sets the wall clock; nullptr restores the system's.
void CLK_Set_Now(ClockNow now);
time_t CLK_Now();
// The local time of a moment; false when it cannot be converted. Local time
// follows the TZ setting as it stands at the call.
bool CLK_Local_Time(time_t moment, struct tm* local);
// The moment of a local date and time (mktime: the fields are normalised and
// tm_isdst tells whether daylight saving is in effect then); false when it
// cannot be converted.
bool CLK_Calendar_Time(struct tm* local, time_t* moment);

// Sleeps the whole span; a signal does not cut it short.
void CLK_Sleep_Ns(long long nanoseconds);
void CLK_Sleep_Ms(long milliseconds);
// A monotonic count of nanoseconds and of milliseconds, for deadlines.
long long CLK_Monotonic_Ns();
long long CLK_Monotonic_Ms();

// Runs attempt() until it returns true or windowMs have passed since the first
// try, sleeping pauseMs (or what is left of the window) between tries; the
// last attempt's result.
template <typename Attempt>
bool CLK_Retry_For(long windowMs, long pauseMs, Attempt attempt) {
    constexpr long long NS_PER_MS = 1000000;
    const long long deadline = CLK_Monotonic_Ns() + windowMs * NS_PER_MS;
    for (;;) {
        if (attempt()) return true;
        const long long left = deadline - CLK_Monotonic_Ns();
        if (left <= 0) return false;
        CLK_Sleep_Ns(left < pauseMs * NS_PER_MS ? left : pauseMs * NS_PER_MS);
    }
}

// The transport's waits in milliseconds: before a NAK or a new write attempt,
// and for each byte of a reply. A negative value (the default) leaves the
// transport's own wait; tests shorten them.
struct STTRANSPORTWAITS {
    int iRetryWaitMs;
    int iByteTimeoutMs;
};
void CLK_Set_Transport_Waits(int retryWaitMs, int byteTimeoutMs);
STTRANSPORTWAITS CLK_Transport_Waits();

// Tests: with skipped sleeps a sleep does not wait but moves the monotonic
// clock on by its span, so that a wait of seconds runs at once and still
// sees its time pass. Off at load.
void CLK_Set_Sleep_Skipped(bool skipped);

// Back to the system clock, real sleeps and the transport's own waits.
void CLK_Reset();
