// Timer records of the RSA key generation. The functions give fixed answers:
// an event never expires, so a timeout never ends a key generation.
#pragma once

#include <cstdint>

struct tTimeEvent {
    uint32_t reserved;  // nothing is kept
};

struct tStopwatch {
    tTimeEvent event;
};

void timer_event_set(tTimeEvent* event, uint32_t seconds);
void timer_event_set_msec(tTimeEvent* event, uint32_t milliseconds);
int timer_event_has_expired(const tTimeEvent* event);  // always 0
uint32_t timer_event_get_elapsed_secs(const tTimeEvent* event);   // always 0
uint32_t timer_event_get_elapsed_msecs(const tTimeEvent* event);  // always 0
uint32_t timer_event_get_remaining_secs(const tTimeEvent* event);   // always 10
uint32_t timer_event_get_remaining_msecs(const tTimeEvent* event);  // always 10

// Sets the stopwatch's event to a day, which has no effect.
void timer_stopwatch_start(tStopwatch* stopwatch);
uint32_t timer_stopwatch_elapsed_secs(const tStopwatch* stopwatch);   // always 0
uint32_t timer_stopwatch_elapsed_msecs(const tStopwatch* stopwatch);  // always 0
