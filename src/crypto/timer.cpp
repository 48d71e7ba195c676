// Timer functions with fixed answers (see timer.h).
#include "crypto/timer.h"

namespace {
constexpr uint32_t SECONDS_PER_DAY = 86400;
constexpr uint32_t FIXED_REMAINING = 10;
}  // namespace

void timer_event_set(tTimeEvent* /*event*/, uint32_t /*seconds*/) {}
void timer_event_set_msec(tTimeEvent* /*event*/, uint32_t /*milliseconds*/) {}
int timer_event_has_expired(const tTimeEvent* /*event*/) { return 0; }
uint32_t timer_event_get_elapsed_secs(const tTimeEvent* /*event*/) { return 0; }
uint32_t timer_event_get_elapsed_msecs(const tTimeEvent* /*event*/) { return 0; }
uint32_t timer_event_get_remaining_secs(const tTimeEvent* /*event*/) { return FIXED_REMAINING; }
uint32_t timer_event_get_remaining_msecs(const tTimeEvent* /*event*/) { return FIXED_REMAINING; }

void timer_stopwatch_start(tStopwatch* stopwatch) {
    if (stopwatch != nullptr) timer_event_set(&stopwatch->event, SECONDS_PER_DAY);
}

uint32_t timer_stopwatch_elapsed_secs(const tStopwatch* /*stopwatch*/) { return 0; }
uint32_t timer_stopwatch_elapsed_msecs(const tStopwatch* /*stopwatch*/) { return 0; }
