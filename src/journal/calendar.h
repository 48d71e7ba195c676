// The journal's calendar: dates as day numbers since 01/01/2000 (day 0;
// valid up to 36,524 = 31/12/2099; 36,600 means no date) and times as
// seconds since midnight (valid up to 86,399; 86,500 means no time);
// conversions, validation, leap years, weekdays, date and time arithmetic,
// the nine date layouts and two time layouts in both directions, and the
// firmware clock, which reads the library's one clock as local time and is
// never set.
#pragma once

#include <cstdint>

#include "journal/fstring.h"

namespace ejfw {

constexpr uint16_t CAL_NO_DATE = 36600;
constexpr uint32_t CAL_NO_TIME = 86500;
constexpr uint16_t CAL_LAST_DATE = 36524;
constexpr uint32_t CAL_LAST_TIME = 86399;
constexpr uint16_t CAL_NO_WEEKDAY = 7;

// The clock record: seconds, minutes, hours, day of week (0 Sunday), day of
// month, month 1..12, year minus 2000.
struct tRTCDateTime {
    uint8_t seconds;
    uint8_t minutes;
    uint8_t hours;
    uint8_t weekday;
    uint8_t day;
    uint8_t month;
    uint8_t year;
};
using tRTCDateTime_OLD = tRTCDateTime;

// Date layouts 0..8 (see CAL_DateToString) and time layouts 0 (HH MM SS) and 1 (HH MM).
using tDateFormat = int32_t;
using tTimeFormat = int32_t;
using tDateFormat_OLD = tDateFormat;
using tTimeFormat_OLD = tTimeFormat;
constexpr tDateFormat DATE_DDMMYYYY = 2;
constexpr tTimeFormat TIME_HHMMSS = 0;

// ----- the firmware clock
// The library clock's present moment as local time; a year outside
// 2000..2099 (or a moment that has no local time) reads as one the calendar
// rejects. Always 1.
int bios_rtc_read(tRTCDateTime* rtc);
// Does nothing: the host clock is never set. Always 1.
int bios_rtc_write(const tRTCDateTime* rtc);

void _calendar_read_rtc(tRTCDateTime* rtc);
void CAL_GetTodayDate(uint16_t* date);
void CAL_GetTodayTime(uint32_t* time);
void CAL_GetTodayCalendar(uint16_t* date, uint32_t* time);
void CAL_GetTodayDateDMY(uint16_t* day, uint16_t* month, uint16_t* year);
void CAL_GetTodayTimeHMS(uint16_t* hour, uint16_t* minute, uint16_t* second);
void CAL_GetTodayDMYHMS(uint16_t* day, uint16_t* month, uint16_t* year, uint16_t* hour, uint16_t* minute,
                        uint16_t* second);
bool CAL_SetTodayDate(uint16_t date);
bool CAL_SetTodayTime(uint32_t time);
bool CAL_SetTodayDateDMY(uint16_t day, uint16_t month, uint16_t year);
bool CAL_SetTodayTimeHMS(uint16_t hour, uint16_t minute, uint16_t second);

// ----- conversions and tests
void CAL_DateFromDMY(uint16_t* date, uint16_t day, uint16_t month, uint16_t year);
void CAL_DateToDMY(uint16_t date, uint16_t* day, uint16_t* month, uint16_t* year);
void CAL_TimeFromHMS(uint32_t* time, uint16_t hour, uint16_t minute, uint16_t second);
void CAL_TimeToHMS(uint32_t time, uint16_t* hour, uint16_t* minute, uint16_t* second);
bool CAL_IsCorrectDateDMY(uint16_t day, uint16_t month, uint16_t year);
bool CAL_IsCorrectTime(uint16_t hour, uint16_t minute, uint16_t second);
uint16_t CAL_DaysInMonth(uint16_t month, uint16_t year);
// 1 leap year, -1 common year, 0 outside 2000..2099.
int32_t CAL_IsLeapYear(uint16_t year);
uint16_t CAL_GetYearDays(uint16_t year);
uint16_t CAL_GetDayOfWeek(uint16_t date);
uint16_t CAL_GetDayOfWeekDMY(uint16_t day, uint16_t month, uint16_t year);

// ----- arithmetic: false leaves the target unchanged, and so does a step
// whose result would leave 01/01/2000 .. 31/12/2099
bool CAL_IncrementDate(uint16_t* date, uint16_t days, uint16_t months, uint16_t years);
bool CAL_DecrementDate(uint16_t* date, uint16_t days, uint16_t months, uint16_t years);
bool CAL_IncrementTime(uint32_t* time, uint16_t hours, uint16_t minutes, uint16_t seconds);
bool CAL_DecrementTime(uint32_t* time, uint16_t hours, uint16_t minutes, uint16_t seconds);
bool CAL_CalendarIncrement(uint16_t* date, uint32_t* time, uint16_t days, uint16_t months, uint16_t years,
                           uint16_t hours, uint16_t minutes, uint16_t seconds);
bool CAL_CalendarDecrement(uint16_t* date, uint32_t* time, uint16_t days, uint16_t months, uint16_t years,
                           uint16_t hours, uint16_t minutes, uint16_t seconds);
void CAL_RoundToNearestHour(uint32_t* time);
void CAL_RoundToNearestMin(uint32_t* time);
void CAL_TruncUpToMinutes(uint32_t* time);
void CAL_TruncUpToSeconds(uint32_t* time);
bool CAL_AreEqualDates(uint16_t a, uint16_t b);
bool CAL_AreEqualTimes(uint32_t a, uint32_t b);
int32_t CAL_CompareDates(uint16_t a, uint16_t b);
int32_t CAL_CompareTimes(uint32_t a, uint32_t b);
void CAL_DatesDifference(uint16_t a, uint16_t b, int32_t* days, int32_t* months, int32_t* years);
void CAL_TimesDifference(uint32_t a, uint32_t b, int32_t* hours, int32_t* minutes, int32_t* seconds);
void CAL_CalendarDifference(uint16_t dateA, uint32_t timeA, uint16_t dateB, uint32_t timeB, int32_t* days,
                            int32_t* months, int32_t* years, int32_t* hours, int32_t* minutes, int32_t* seconds);

// ----- texts (a separator character of 0: none written or expected)
bool CAL_DateToString(tStr* text, uint16_t date, tDateFormat format, uint8_t separator);
bool CAL_TimeToString(tStr* text, uint32_t time, tTimeFormat format, uint8_t separator);
tStr* CAL_TodayDateToString(tStr* text, tDateFormat format, uint8_t separator);
tStr* CAL_TodayTimeToString(tStr* text, tTimeFormat format, uint8_t separator);
bool CAL_CalendarToString(tStr* text, uint16_t date, uint32_t time, tDateFormat dateFormat, tTimeFormat timeFormat,
                          uint8_t dateSeparator, uint8_t timeSeparator, bool timeFirst, uint16_t gap);
tStr* CAL_CalendarTodayToString(tStr* text, tDateFormat dateFormat, tTimeFormat timeFormat, uint8_t dateSeparator,
                                uint8_t timeSeparator, bool timeFirst, uint16_t gap);
void CAL_DateFromString(uint16_t* date, const tStr* text, tDateFormat format, uint8_t separator);
void CAL_TimeFromString(uint32_t* time, const tStr* text, tTimeFormat format, uint8_t separator);
bool CAL_CalendarFromString(uint16_t* date, uint32_t* time, const tStr* text, tDateFormat dateFormat,
                            tTimeFormat timeFormat, uint8_t dateSeparator, uint8_t timeSeparator, bool timeFirst,
                            uint16_t gap);

}  // namespace ejfw
