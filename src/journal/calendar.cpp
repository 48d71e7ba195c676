// The journal's calendar of day numbers and times of day, its texts and its clock.
#include "journal/calendar.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "crypto/clock.h"

namespace ejfw {

namespace {

// Day number 0 is 1 January FIRST_YEAR, and the clock's year byte counts years from FIRST_YEAR;
// every date conversion and test refuses years outside FIRST_YEAR..LAST_YEAR.
constexpr uint16_t FIRST_YEAR = 2000;
constexpr uint16_t LAST_YEAR = 2099;
constexpr uint32_t SECONDS_PER_DAY = 86400;
constexpr uint32_t SECONDS_PER_HOUR = 3600;
// One past the largest valid hour and minute: CAL_TimeToHMS and _calendar_read_rtc report a
// missing time as 24, 60, 60, and CAL_TimesDifference hands out the same triple for an invalid
// time.
constexpr uint16_t NO_HOUR = 24;
constexpr uint16_t NO_MINUTE = 60;
// A clock year byte that the calendar rejects.
constexpr uint8_t REJECTED_YEAR = 255;
// Capacities of the work texts of the joined texts.
constexpr uint16_t SECOND_PART_CAPACITY = 10;
// 8 holds "hh:mm:ss"; the 10 above holds the longest date texts, "dd/mm/yyyy" or "yyyy/mm/dd".
constexpr uint16_t TIME_PART_CAPACITY = 8;

// DAY, MONTH and YEAR double as indexes into the three-value arrays that the layouts write and
// read; CENTURY_YEAR is never an index, it only marks a four-digit year and is mapped onto the
// YEAR slot.
enum Piece : uint8_t { DAY, MONTH, YEAR, CENTURY_YEAR };

// A text layout: its pieces in order, where its separators stand (1-based),
// and how many digits it holds without them.
struct Layout {
    Piece pieces[3];
    uint8_t count;
    // Two-piece layouts put 0 in the second slot, which is never read because only count - 1
    // separators are checked.
    uint8_t separatorAt[2];
    uint8_t digits;
};

// A date format is an index into this table: 0 dd mm yy, 1 mm dd yy, 2 dd mm yyyy, 3 mm dd yyyy, 4
// yy mm dd, 5 yyyy mm dd, 6 mm yy, 7 mm yyyy, 8 yy mm; the last three carry no day piece.
constexpr Layout DATE_LAYOUTS[] = {
    {{DAY, MONTH, YEAR}, 3, {3, 6}, 6},          {{MONTH, DAY, YEAR}, 3, {3, 6}, 6},
    {{DAY, MONTH, CENTURY_YEAR}, 3, {3, 6}, 8},  {{MONTH, DAY, CENTURY_YEAR}, 3, {3, 6}, 8},
    {{YEAR, MONTH, DAY}, 3, {3, 6}, 6},          {{CENTURY_YEAR, MONTH, DAY}, 3, {5, 8}, 8},
    {{MONTH, YEAR, DAY}, 2, {3, 0}, 4},          {{MONTH, CENTURY_YEAR, DAY}, 2, {3, 0}, 6},
    {{YEAR, MONTH, DAY}, 2, {3, 0}, 4},
};
// The count (9) comes from the table itself, so pDateLayout's range check follows any added
// layout.
constexpr tDateFormat DATE_FORMATS = sizeof DATE_LAYOUTS / sizeof DATE_LAYOUTS[0];

// Times reuse the pieces: hours, minutes, seconds.
constexpr Layout TIME_LAYOUTS[] = {
    {{DAY, MONTH, YEAR}, 3, {3, 6}, 6},
    {{DAY, MONTH, YEAR}, 2, {3, 0}, 4},
};
// Time format 0 is hh mm ss and 1 is hh mm, the pieces standing for hours, minutes and seconds.
constexpr tTimeFormat TIME_FORMATS = sizeof TIME_LAYOUTS / sizeof TIME_LAYOUTS[0];

// Every caller tests for nullptr, which is how negative or unknown format numbers are refused.
const Layout* pDateLayout(tDateFormat format) {
    return format >= 0 && format < DATE_FORMATS ? &DATE_LAYOUTS[format] : nullptr;
}

const Layout* pTimeLayout(tTimeFormat format) {
    return format >= 0 && format < TIME_FORMATS ? &TIME_LAYOUTS[format] : nullptr;
}

// The length of a layout's text, with or without its separators.
uint16_t wTextLength(const Layout& layout, uint8_t separator) {
    // Example: format 0 with '/' takes 6 + 2 = 8 characters and format 7 takes 6 + 1 = 7; with
    // separator 0 only the digits count.
    return static_cast<uint16_t>(layout.digits + (separator != 0 ? layout.count - 1 : 0));
}

void vAppendBytes(tStr* text, const char* bytes, uint16_t n) {
    tStr piece;
    // The raw bytes are wrapped in a temporary text of capacity n because STR_Concatenate joins
    // two texts.
    STR_FromBuffer(STR_Init(&piece, n), reinterpret_cast<const uint8_t*>(bytes), n);
    STR_Concatenate(text, &piece);
}

// Appends a value of 0..99 as two digits, a "0" in front of 0..9.
void vAppendTwoDigits(tStr* text, uint16_t value) {
    // The extra % 10 keeps the tens position a digit: 7 gives "07", and 123 would give "23".
    const char digits[2] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
    vAppendBytes(text, digits, 2);
}

// Writes the values of a layout's pieces (a year as two digits, "20" in
// front of a century year) with the separator between them.
void vWriteLayout(tStr* text, const Layout& layout, const uint16_t values[3], uint8_t separator) {
    const char sep = static_cast<char>(separator);
    for (uint8_t i = 0; i < layout.count; ++i) {
        if (i > 0 && separator != 0) vAppendBytes(text, &sep, 1);
        // A century year is written as "20" followed by values[YEAR], so callers pass the year as
        // its offset from FIRST_YEAR (0..99); for times the three slots are hours, minutes and
        // seconds. Example: 5 March 2024 in format 2 with '/' gives "05/03/2024".
        if (layout.pieces[i] == CENTURY_YEAR) vAppendBytes(text, "20", 2);
        vAppendTwoDigits(text, values[layout.pieces[i] == CENTURY_YEAR ? YEAR : layout.pieces[i]]);
    }
}

// The digits of a layout's text with its separators checked and removed;
// false when a separator is missing or anything else than digits is left or
// their count is not the layout's.
bool bLayoutDigits(const tStr* text, const Layout& layout, uint8_t separator, tStr* digits) {
    // Separators are checked at their own positions first because the deletion below removes every
    // occurrence of the separator wherever it stands.
    if (separator != 0) {
        for (uint8_t i = 0; i + 1 < layout.count; ++i) {
            const uint16_t at = layout.separatorAt[i];
            if (at > text->length || STR_GetChar(text, at) != separator) return false;
        }
    }
    // The work copy gets the largest capacity so nothing of the text is cut off before the checks.
    STR_Copy(STR_Init(digits, STR_MAX_CAPACITY), text);
    if (separator != 0) STR_DeleteCharOccurences(digits, separator);
    // The count test after deletion rejects extra or missing digits: "05/03/245" passes the
    // separator checks but leaves seven digits where layout 0 needs six.
    return STR_IsNumeric(digits) && digits->length == layout.digits;
}

// The values of a layout's pieces read from its digits (day 1 when the layout has none).
void vReadLayout(const tStr* digits, const Layout& layout, uint16_t values[3]) {
    // Two-piece date layouts carry no day, so their dates read as the 1st of the month.
    values[DAY] = 1;
    uint16_t at = 0;
    for (uint8_t i = 0; i < layout.count; ++i) {
        const uint8_t width = layout.pieces[i] == CENTURY_YEAR ? 4 : 2;
        uint16_t value = 0;
        // Digits are consumed in sequence from index 0, two per piece and four for a century year;
        // nothing here checks the length, so this relies on bLayoutDigits having confirmed the
        // digit count.
        for (uint8_t d = 0; d < width; ++d) value = static_cast<uint16_t>(value * 10 + (digits->chars[at++] - '0'));
        values[layout.pieces[i] == CENTURY_YEAR ? YEAR : layout.pieces[i]] = value;
    }
}

// A time as hours, minutes and seconds (24, 60, 60 when it is no time).
void vSplitTime(uint32_t time, uint16_t values[3]) { CAL_TimeToHMS(time, &values[0], &values[1], &values[2]); }

uint32_t dwOffset(uint16_t hours, uint16_t minutes, uint16_t seconds) {
    // Seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109. The products are unsigned
    // 32-bit, so even 65535 hours (235926000) fits.
    return hours * SECONDS_PER_HOUR + minutes * 60u + seconds;
}

bool bInvalidMoment(uint16_t date, uint32_t time) { return date > CAL_LAST_DATE || time > CAL_LAST_TIME; }

// Date arithmetic (increment when sign is 1, decrement when -1): whole
// months and years on a day clamped to 28, then the days and the clamped excess.
bool bStepDate(uint16_t* date, int sign, uint16_t days, uint16_t months, uint16_t years) {
    if (*date > CAL_LAST_DATE) return false;
    uint16_t d = 0, m = 0, y = 0;
    CAL_DateToDMY(*date, &d, &m, &y);
    // Days past the 28th are set aside so the day can be rebuilt in any target month, then added
    // back as plain days: 31 January 2024 plus one month rebuilds 28 February 2024, and the excess
    // 3 lands on 2 March 2024.
    const int excess = d >= 28 ? d - 28 : 0;
    // months % 12 keeps the month shift in 0..11, so month ends in -10..23 and the single
    // correction below brings it to 1..12 with at most one year carried or borrowed; whole years
    // of months go straight to the year.
    int month = m + sign * (months % 12);
    int year = y + sign * (years + months / 12);
    if (month > 12) {
        month -= 12;
        ++year;
    } else if (month <= 0) {
        month += 12;
        --year;
    }
    // An out-of-range year fails before anything is written, so *date changes only on success.
    if (year < FIRST_YEAR || year > LAST_YEAR) return false;
    uint16_t rebuilt = 0;
    CAL_DateFromDMY(&rebuilt, static_cast<uint16_t>(std::min(d, uint16_t{28})), static_cast<uint16_t>(month),
                    static_cast<uint16_t>(year));
    if (rebuilt == CAL_NO_DATE) return false;
    // The excess is added for both signs, then the days are added or subtracted; the sum is
    // checked as a long, so a step below day 0 or past CAL_LAST_DATE is refused instead of
    // wrapping.
    const long result = static_cast<long>(rebuilt) + excess + sign * static_cast<long>(days);
    if (result < 0 || result > CAL_LAST_DATE) return false;
    *date = static_cast<uint16_t>(result);
    return true;
}

bool bStepTime(uint32_t* time, int sign, uint16_t hours, uint16_t minutes, uint16_t seconds) {
    if (*time > CAL_LAST_TIME) return false;
    // Whole days in the offset are dropped and the time wraps around midnight with no date change;
    // adding one day before the modulo keeps the sum non-negative when stepping back. Example:
    // 01:00 minus 2 h gives (3600 - 7200 + 86400) % 86400 = 82800, 23:00.
    const long long offset = dwOffset(hours, minutes, seconds) % SECONDS_PER_DAY;
    const long long moved = (static_cast<long long>(*time) + sign * offset + SECONDS_PER_DAY) % SECONDS_PER_DAY;
    *time = static_cast<uint32_t>(moved);
    return true;
}

// Steps a moment; the whole days that the time carries or borrows move the
// date as well. A result outside the calendar changes nothing.
bool bStepCalendar(uint16_t* date, uint32_t* time, int sign, const uint16_t dmy[3], const uint16_t hms[3]) {
    // The date is stepped on a copy, and date and time are written only together at the end, so a
    // failure of either part changes nothing.
    if (bInvalidMoment(*date, *time)) return false;
    uint16_t newDate = *date;
    if (!bStepDate(&newDate, sign, dmy[0], dmy[1], dmy[2])) return false;
    // Unlike bStepTime, the full offset is kept so the carry counts every day the time crosses:
    // 23:00 plus 2 h carries (7200 + 82800) / 86400 = 1 day, and 01:00 minus 2 h borrows ceil(3600
    // / 86400) = 1 day.
    const long long offset = dwOffset(hms[0], hms[1], hms[2]);
    long long carry = 0;
    if (sign > 0)
        carry = (offset + *time) / SECONDS_PER_DAY;
    else if (offset > *time)
        carry = -((offset - *time + SECONDS_PER_DAY - 1) / SECONDS_PER_DAY);
    const long long moved = newDate + carry;
    if (moved < 0 || moved > CAL_LAST_DATE) return false;
    uint32_t newTime = *time;
    // The time was validated above, so bStepTime cannot fail here and only supplies the wrapped
    // time of day.
    bStepTime(&newTime, sign, hms[0], hms[1], hms[2]);
    *date = static_cast<uint16_t>(moved);
    *time = newTime;
    return true;
}

void vRoundTime(uint32_t* time, bool toHour, bool roundUp) {
    // An invalid time comes back as CAL_NO_TIME rather than being left as it was.
    if (*time > CAL_LAST_TIME) {
        *time = CAL_NO_TIME;
        return;
    }
    uint16_t h = 0, m = 0, s = 0;
    CAL_TimeToHMS(*time, &h, &m, &s);
    // Rounding to the hour carries at 30 minutes and wraps 23:30 to 00:00 without touching any
    // date; without rounding only the hour is kept. Seconds are dropped in every case.
    if (toHour) {
        if (roundUp && m >= 30) h = static_cast<uint16_t>((h + 1) % 24);
        m = 0;
    } else if (roundUp && s >= 30 && ++m == 60) {
        m = 0;
        h = static_cast<uint16_t>((h + 1) % 24);
    }
    *time = h * SECONDS_PER_HOUR + m * 60u;
}

}  // namespace

// ----- the firmware clock

int bios_rtc_read(tRTCDateTime* rtc) {
    struct tm local {};
    // When the local-time conversion fails the record is filled with the NO_HOUR, NO_MINUTE and
    // REJECTED_YEAR markers; both paths return 1, so _calendar_read_rtc ignores the result and
    // validates the fields instead.
    if (!CLK_Local_Time(CLK_Now(), &local)) {
        *rtc = tRTCDateTime{NO_MINUTE, NO_MINUTE, NO_HOUR, 0, 0, 0, REJECTED_YEAR};
        return 1;
    }
    // tm_year counts from 1900, so subtracting 100 gives years since FIRST_YEAR; tm_mon is
    // 0-based, hence the + 1 below.
    const int year = local.tm_year - 100;
    rtc->seconds = static_cast<uint8_t>(local.tm_sec);
    rtc->minutes = static_cast<uint8_t>(local.tm_min);
    rtc->hours = static_cast<uint8_t>(local.tm_hour);
    rtc->weekday = static_cast<uint8_t>(local.tm_wday);
    rtc->day = static_cast<uint8_t>(local.tm_mday);
    rtc->month = static_cast<uint8_t>(local.tm_mon + 1);
    // A year outside 2000..2099 becomes REJECTED_YEAR, and 255 + 2000 = 2255 then fails
    // CAL_IsCorrectDateDMY in _calendar_read_rtc.
    rtc->year = year >= 0 && year <= LAST_YEAR - FIRST_YEAR ? static_cast<uint8_t>(year) : REJECTED_YEAR;
    return 1;
}

int bios_rtc_write(const tRTCDateTime* /*rtc*/) { return 1; }

// Normalizes the record so that day 0 marks a missing date and hour 24 a missing time; date and
// time are judged separately, so either can survive without the other.
void _calendar_read_rtc(tRTCDateTime* rtc) {
    bios_rtc_read(rtc);
    if (!CAL_IsCorrectDateDMY(rtc->day, rtc->month, static_cast<uint16_t>(rtc->year + FIRST_YEAR)))
        rtc->day = rtc->month = rtc->year = 0;
    if (!CAL_IsCorrectTime(rtc->hours, rtc->minutes, rtc->seconds)) {
        rtc->hours = NO_HOUR;
        rtc->minutes = rtc->seconds = NO_MINUTE;
    }
}

// Date and time come from a single clock read, so both belong to the same moment.
void CAL_GetTodayCalendar(uint16_t* date, uint32_t* time) {
    tRTCDateTime rtc;
    _calendar_read_rtc(&rtc);
    if (rtc.day == 0)
        *date = CAL_NO_DATE;
    else
        CAL_DateFromDMY(date, rtc.day, rtc.month, static_cast<uint16_t>(rtc.year + FIRST_YEAR));
    if (rtc.hours == NO_HOUR)
        *time = CAL_NO_TIME;
    else
        CAL_TimeFromHMS(time, rtc.hours, rtc.minutes, rtc.seconds);
}

// Reads the whole clock and discards the time part.
void CAL_GetTodayDate(uint16_t* date) {
    uint32_t time = 0;
    CAL_GetTodayCalendar(date, &time);
}

void CAL_GetTodayTime(uint32_t* time) {
    uint16_t date = 0;
    CAL_GetTodayCalendar(&date, time);
}

// Without a valid date all three date values are 0 (the year is not 2000); without a valid time
// the values are 24, 60, 60.
void CAL_GetTodayDMYHMS(uint16_t* day, uint16_t* month, uint16_t* year, uint16_t* hour, uint16_t* minute,
                        uint16_t* second) {
    tRTCDateTime rtc;
    _calendar_read_rtc(&rtc);
    *day = rtc.day;
    *month = rtc.month;
    *year = rtc.day == 0 ? 0 : static_cast<uint16_t>(rtc.year + FIRST_YEAR);
    *hour = rtc.hours;
    *minute = rtc.minutes;
    *second = rtc.seconds;
}

void CAL_GetTodayDateDMY(uint16_t* day, uint16_t* month, uint16_t* year) {
    uint16_t hour = 0, minute = 0, second = 0;
    CAL_GetTodayDMYHMS(day, month, year, &hour, &minute, &second);
}

void CAL_GetTodayTimeHMS(uint16_t* hour, uint16_t* minute, uint16_t* second) {
    uint16_t day = 0, month = 0, year = 0;
    CAL_GetTodayDMYHMS(&day, &month, &year, hour, minute, second);
}

// The clock is read first so its time fields are written back unchanged; the year is stored as its
// offset from FIRST_YEAR, which validation keeps in 0..99. The result is true only when
// bios_rtc_write returns 1.
bool CAL_SetTodayDateDMY(uint16_t day, uint16_t month, uint16_t year) {
    if (!CAL_IsCorrectDateDMY(day, month, year)) return false;
    tRTCDateTime rtc;
    bios_rtc_read(&rtc);
    rtc.day = static_cast<uint8_t>(day);
    rtc.month = static_cast<uint8_t>(month);
    rtc.year = static_cast<uint8_t>(year - FIRST_YEAR);
    return bios_rtc_write(&rtc) == 1;
}

// The same read-modify-write as the date setter, changing only hours, minutes and seconds.
bool CAL_SetTodayTimeHMS(uint16_t hour, uint16_t minute, uint16_t second) {
    if (!CAL_IsCorrectTime(hour, minute, second)) return false;
    tRTCDateTime rtc;
    bios_rtc_read(&rtc);
    rtc.hours = static_cast<uint8_t>(hour);
    rtc.minutes = static_cast<uint8_t>(minute);
    rtc.seconds = static_cast<uint8_t>(second);
    return bios_rtc_write(&rtc) == 1;
}

// Day numbers past CAL_LAST_DATE are refused here; valid ones go through the DMY setter, which
// validates again.
bool CAL_SetTodayDate(uint16_t date) {
    if (date > CAL_LAST_DATE) return false;
    uint16_t d = 0, m = 0, y = 0;
    CAL_DateToDMY(date, &d, &m, &y);
    return CAL_SetTodayDateDMY(d, m, y);
}

bool CAL_SetTodayTime(uint32_t time) {
    if (time > CAL_LAST_TIME) return false;
    uint16_t h = 0, m = 0, s = 0;
    CAL_TimeToHMS(time, &h, &m, &s);
    return CAL_SetTodayTimeHMS(h, m, s);
}

// ----- conversions and tests

int32_t CAL_IsLeapYear(uint16_t year) {
    // Three results: 0 for a year outside the calendar, 1 leap, -1 common; callers test for 0 to
    // reject a year. Within 2000..2099 only 2000 is a multiple of 100, and it is also one of 400,
    // so every year divisible by 4 is leap.
    if (year < FIRST_YEAR || year > LAST_YEAR) return 0;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : -1;
}

uint16_t CAL_DaysInMonth(uint16_t month, uint16_t year) {
    // 0 doubles as the answer for a bad month or year, which CAL_IsCorrectDateDMY relies on.
    if (month == 0 || month > 12 || CAL_IsLeapYear(year) == 0) return 0;
    if (month == 2) return CAL_IsLeapYear(year) == 1 ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

uint16_t CAL_GetYearDays(uint16_t year) {
    const int32_t leap = CAL_IsLeapYear(year);
    return leap == 0 ? 0 : (leap == 1 ? 366 : 365);
}

bool CAL_IsCorrectDateDMY(uint16_t day, uint16_t month, uint16_t year) {
    const uint16_t days = CAL_DaysInMonth(month, year);
    return days != 0 && day >= 1 && day <= days;
}

bool CAL_IsCorrectTime(uint16_t hour, uint16_t minute, uint16_t second) {
    return hour <= 23 && minute <= 59 && second <= 59;
}

void CAL_DateFromDMY(uint16_t* date, uint16_t day, uint16_t month, uint16_t year) {
    if (!CAL_IsCorrectDateDMY(day, month, year)) {
        *date = CAL_NO_DATE;
        return;
    }
    long result = 0;
    // Days before March 2000 are counted directly (1 January is 0, 1 February is 31). Later dates
    // use years that start in March, so the leap day ends each year: y * 1461 / 4 counts the days
    // of whole such years and (m * 153 + 2) / 5 the days from 1 March to month m. Example 5 March
    // 2024: 8766 + 0 + 5 + 59 = 8830.
    if (year == FIRST_YEAR && month <= 2) {
        result = month == 1 ? day - 1 : day + 30;
    } else {
        const long m = month > 2 ? month - 3 : month + 9;
        const long y = month > 2 ? year - 2000 : year - 2001;
        result = y * 1461 / 4 + (m * 153 + 2) / 5 + day + 59;
    }
    *date = result > CAL_LAST_DATE ? CAL_NO_DATE : static_cast<uint16_t>(result);
}

void CAL_DateToDMY(uint16_t date, uint16_t* day, uint16_t* month, uint16_t* year) {
    // Out-of-range day numbers give 0, 0, 0, the same marker _calendar_read_rtc uses for a missing
    // date.
    if (date > CAL_LAST_DATE) {
        *day = *month = *year = 0;
        return;
    }
    // Days 0..59 are January and February 2000, which fall before the first March-based year.
    if (date <= 59) {
        *year = FIRST_YEAR;
        *month = date <= 30 ? 1 : 2;
        *day = static_cast<uint16_t>(date <= 30 ? date + 1 : date - 30);
        return;
    }
    // The inverse of CAL_DateFromDMY: 4 * date - 237 equals 4 * (date - 60) + 3, quarter days
    // since 1 March 2000. Example day 8830: c = 35083, y = 24, c2 = 19 / 4 * 5 + 2 = 22, m = 0 and
    // day (22 + 5) / 5 = 5, so 5 March 2024.
    const uint32_t c = 4u * date - 237;
    uint32_t y = c / 1461;
    const uint32_t c2 = (c % 1461) / 4 * 5 + 2;
    uint32_t m = c2 / 153;
    *day = static_cast<uint16_t>((c2 % 153 + 5) / 5);
    // March-based month indexes 10 and 11 are January and February of the next calendar year.
    if (m > 9) {
        m -= 9;
        ++y;
    } else {
        m += 3;
    }
    *month = static_cast<uint16_t>(m);
    *year = static_cast<uint16_t>(y + FIRST_YEAR);
}

void CAL_TimeFromHMS(uint32_t* time, uint16_t hour, uint16_t minute, uint16_t second) {
    *time = CAL_IsCorrectTime(hour, minute, second) ? dwOffset(hour, minute, second) : CAL_NO_TIME;
}

// Out-of-range times give 24, 60, 60.
void CAL_TimeToHMS(uint32_t time, uint16_t* hour, uint16_t* minute, uint16_t* second) {
    if (time > CAL_LAST_TIME) {
        *hour = NO_HOUR;
        *minute = *second = NO_MINUTE;
        return;
    }
    *hour = static_cast<uint16_t>(time / SECONDS_PER_HOUR);
    *minute = static_cast<uint16_t>(time % SECONDS_PER_HOUR / 60);
    *second = static_cast<uint16_t>(time % 60);
}

uint16_t CAL_GetDayOfWeek(uint16_t date) {
    // Day 0 (1 January 2000, a Saturday) gives 6, so 0 stands for Sunday, the numbering of struct
    // tm's tm_wday.
    return date > CAL_LAST_DATE ? CAL_NO_WEEKDAY : static_cast<uint16_t>((date + 6) % 7);
}

uint16_t CAL_GetDayOfWeekDMY(uint16_t day, uint16_t month, uint16_t year) {
    uint16_t date = 0;
    CAL_DateFromDMY(&date, day, month, year);
    return CAL_GetDayOfWeek(date);
}

// ----- arithmetic

bool CAL_IncrementDate(uint16_t* date, uint16_t days, uint16_t months, uint16_t years) {
    return bStepDate(date, 1, days, months, years);
}

bool CAL_DecrementDate(uint16_t* date, uint16_t days, uint16_t months, uint16_t years) {
    return bStepDate(date, -1, days, months, years);
}

bool CAL_IncrementTime(uint32_t* time, uint16_t hours, uint16_t minutes, uint16_t seconds) {
    return bStepTime(time, 1, hours, minutes, seconds);
}

bool CAL_DecrementTime(uint32_t* time, uint16_t hours, uint16_t minutes, uint16_t seconds) {
    return bStepTime(time, -1, hours, minutes, seconds);
}

bool CAL_CalendarIncrement(uint16_t* date, uint32_t* time, uint16_t days, uint16_t months, uint16_t years,
                           uint16_t hours, uint16_t minutes, uint16_t seconds) {
    const uint16_t dmy[3] = {days, months, years}, hms[3] = {hours, minutes, seconds};
    return bStepCalendar(date, time, 1, dmy, hms);
}

bool CAL_CalendarDecrement(uint16_t* date, uint32_t* time, uint16_t days, uint16_t months, uint16_t years,
                           uint16_t hours, uint16_t minutes, uint16_t seconds) {
    const uint16_t dmy[3] = {days, months, years}, hms[3] = {hours, minutes, seconds};
    return bStepCalendar(date, time, -1, dmy, hms);
}

void CAL_RoundToNearestHour(uint32_t* time) { vRoundTime(time, true, true); }
void CAL_RoundToNearestMin(uint32_t* time) { vRoundTime(time, false, true); }
// TruncUpToMinutes keeps only the hour, dropping minutes and seconds; TruncUpToSeconds drops only
// the seconds.
void CAL_TruncUpToMinutes(uint32_t* time) { vRoundTime(time, true, false); }
void CAL_TruncUpToSeconds(uint32_t* time) { vRoundTime(time, false, false); }

bool CAL_AreEqualDates(uint16_t a, uint16_t b) { return a == b; }
bool CAL_AreEqualTimes(uint32_t a, uint32_t b) { return a == b; }
int32_t CAL_CompareDates(uint16_t a, uint16_t b) { return a > b ? 1 : (a < b ? -1 : 0); }
int32_t CAL_CompareTimes(uint32_t a, uint32_t b) { return a > b ? 1 : (a < b ? -1 : 0); }

void CAL_DatesDifference(uint16_t a, uint16_t b, int32_t* days, int32_t* months, int32_t* years) {
    *days = *months = *years = 0;
    // If either date is invalid all three results stay 0.
    if (a > CAL_LAST_DATE || b > CAL_LAST_DATE) return;
    uint16_t ed = 0, em = 0, ey = 0, ld = 0, lm = 0, ly = 0;
    // The order of a and b does not matter: the earlier date is always subtracted from the later
    // one.
    CAL_DateToDMY(std::min(a, b), &ed, &em, &ey);
    CAL_DateToDMY(std::max(a, b), &ld, &lm, &ly);
    int32_t laterDay = ld, laterMonth = lm, laterYear = ly;
    // A day borrow moves the later date back one month and adds that month's length: 20 January to
    // 5 March 2024 borrows February's 29 days, giving 34 - 20 = 14 days and 2 - 1 = 1 month.
    if (laterDay < ed) {
        if (--laterMonth == 0) {
            laterMonth = 12;
            --laterYear;
        }
        laterDay += CAL_DaysInMonth(static_cast<uint16_t>(laterMonth), static_cast<uint16_t>(laterYear));
    }
    *days = laterDay - ed;
    if (laterMonth < em) {
        laterMonth += 12;
        --laterYear;
    }
    *months = laterMonth - em;
    *years = laterYear - ey;
}

void CAL_TimesDifference(uint32_t a, uint32_t b, int32_t* hours, int32_t* minutes, int32_t* seconds) {
    uint16_t h = NO_HOUR, m = NO_MINUTE, s = NO_MINUTE;
    // The difference is absolute, so the result never says which time is later.
    if (a <= CAL_LAST_TIME && b <= CAL_LAST_TIME) CAL_TimeToHMS(a > b ? a - b : b - a, &h, &m, &s);
    *hours = h;
    *minutes = m;
    *seconds = s;
}

void CAL_CalendarDifference(uint16_t dateA, uint32_t timeA, uint16_t dateB, uint32_t timeB, int32_t* days,
                            int32_t* months, int32_t* years, int32_t* hours, int32_t* minutes, int32_t* seconds) {
    CAL_DatesDifference(dateA, dateB, days, months, years);
    CAL_TimesDifference(timeA, timeB, hours, minutes, seconds);
    if (timeA > CAL_LAST_TIME || timeB > CAL_LAST_TIME) return;
    // Dates are compared as whole days, so when the later date has the earlier time a day is
    // borrowed: date 10 at 22:00 to date 12 at 02:00 gives 86400 - 72000 = 4 h and 2 - 1 = 1 day.
    // Equal dates never borrow.
    const bool borrows = (dateA < dateB && timeB < timeA) || (dateB < dateA && timeA < timeB);
    if (!borrows) return;
    const uint32_t apart = timeA > timeB ? timeA - timeB : timeB - timeA;
    uint16_t h = 0, m = 0, s = 0;
    CAL_TimeToHMS(SECONDS_PER_DAY - apart, &h, &m, &s);
    *hours = h;
    *minutes = m;
    *seconds = s;
    --*days;
}

// ----- texts

bool CAL_DateToString(tStr* text, uint16_t date, tDateFormat format, uint8_t separator) {
    uint16_t values[3] = {0, 0, 0};
    CAL_DateToDMY(date, &values[DAY], &values[MONTH], &values[YEAR]);
    // Day 0 comes only from an invalid date, which returns false before the text is touched.
    if (values[DAY] == 0) return false;
    values[YEAR] = static_cast<uint16_t>(values[YEAR] - FIRST_YEAR);
    // The text is emptied before the format check, so an unknown format returns false with an
    // empty text.
    STR_Reset(text);
    const Layout* layout = pDateLayout(format);
    if (layout == nullptr) return false;
    vWriteLayout(text, *layout, values, separator);
    return true;
}

bool CAL_TimeToString(tStr* text, uint32_t time, tTimeFormat format, uint8_t separator) {
    if (time > CAL_LAST_TIME) return false;
    uint16_t values[3];
    vSplitTime(time, values);
    STR_Reset(text);
    const Layout* layout = pTimeLayout(format);
    if (layout == nullptr) return false;
    vWriteLayout(text, *layout, values, separator);
    return true;
}

tStr* CAL_TodayDateToString(tStr* text, tDateFormat format, uint8_t separator) {
    uint16_t date = 0;
    CAL_GetTodayDate(&date);
    // Without a readable date the text is left as passed in, not emptied.
    if (date != CAL_NO_DATE) CAL_DateToString(text, date, format, separator);
    return text;
}

tStr* CAL_TodayTimeToString(tStr* text, tTimeFormat format, uint8_t separator) {
    uint32_t time = 0;
    CAL_GetTodayTime(&time);
    if (time != CAL_NO_TIME) CAL_TimeToString(text, time, format, separator);
    return text;
}

bool CAL_CalendarToString(tStr* text, uint16_t date, uint32_t time, tDateFormat dateFormat, tTimeFormat timeFormat,
                          uint8_t dateSeparator, uint8_t timeSeparator, bool timeFirst, uint16_t gap) {
    // Both parts are checked up front; a format failure after the reset still leaves partial text
    // behind.
    if (bInvalidMoment(date, time)) return false;
    STR_Reset(text);
    const bool firstDone = timeFirst ? CAL_TimeToString(text, time, timeFormat, timeSeparator)
                                     : CAL_DateToString(text, date, dateFormat, dateSeparator);
    if (!firstDone) return false;
    // The gap lengthens the text past its first part, bounded by STR_MAX_CAPACITY, before the
    // second part is appended.
    STR_Extend(text, static_cast<uint16_t>(std::min<uint32_t>(text->length + gap, STR_MAX_CAPACITY)));
    tStr second;
    STR_Init(&second, SECOND_PART_CAPACITY);
    const bool secondDone = timeFirst ? CAL_DateToString(&second, date, dateFormat, dateSeparator)
                                      : CAL_TimeToString(&second, time, timeFormat, timeSeparator);
    if (!secondDone) return false;
    STR_Concatenate(text, &second);
    return true;
}

tStr* CAL_CalendarTodayToString(tStr* text, tDateFormat dateFormat, tTimeFormat timeFormat, uint8_t dateSeparator,
                                uint8_t timeSeparator, bool timeFirst, uint16_t gap) {
    // The Today functions leave the text empty when the clock gives nothing or the format is
    // unknown, which the emptiness tests below detect; date and time come from two separate clock
    // reads.
    STR_Reset(text);
    if (timeFirst)
        CAL_TodayTimeToString(text, timeFormat, timeSeparator);
    else
        CAL_TodayDateToString(text, dateFormat, dateSeparator);
    if (text->length == 0) return text;
    STR_Extend(text, static_cast<uint16_t>(std::min<uint32_t>(text->length + gap, STR_MAX_CAPACITY)));
    tStr second;
    STR_Init(&second, SECOND_PART_CAPACITY);
    if (timeFirst)
        CAL_TodayDateToString(&second, dateFormat, dateSeparator);
    else
        CAL_TodayTimeToString(&second, timeFormat, timeSeparator);
    // A missing second part empties the whole text, so the result holds both parts or nothing.
    if (second.length == 0) return STR_Reset(text);
    return STR_Concatenate(text, &second);
}

void CAL_DateFromString(uint16_t* date, const tStr* text, tDateFormat format, uint8_t separator) {
    *date = CAL_NO_DATE;
    const Layout* layout = pDateLayout(format);
    tStr digits;
    if (layout == nullptr || !bLayoutDigits(text, *layout, separator, &digits)) return;
    uint16_t values[3];
    vReadLayout(&digits, *layout, values);
    // Two-digit years are taken as FIRST_YEAR plus the value; four-digit ones are used as read and
    // left to CAL_DateFromDMY's range check. Example "05/03/24" in format 0 with '/' gives digits
    // "050324", day 5, month 3, year 2024, day number 8830.
    if (values[YEAR] < 100) values[YEAR] = static_cast<uint16_t>(values[YEAR] + FIRST_YEAR);
    CAL_DateFromDMY(date, values[DAY], values[MONTH], values[YEAR]);
}

void CAL_TimeFromString(uint32_t* time, const tStr* text, tTimeFormat format, uint8_t separator) {
    *time = CAL_NO_TIME;
    const Layout* layout = pTimeLayout(format);
    tStr digits;
    if (layout == nullptr || !bLayoutDigits(text, *layout, separator, &digits)) return;
    uint16_t values[3] = {0, 0, 0};  // a layout without seconds reads them as 0
    vReadLayout(&digits, *layout, values);
    CAL_TimeFromHMS(time, values[0], values[1], values[2]);
}

bool CAL_CalendarFromString(uint16_t* date, uint32_t* time, const tStr* text, tDateFormat dateFormat,
                            tTimeFormat timeFormat, uint8_t dateSeparator, uint8_t timeSeparator, bool timeFirst,
                            uint16_t gap) {
    const Layout* dateLayout = pDateLayout(dateFormat);
    const Layout* timeLayout = pTimeLayout(timeFormat);
    if (dateLayout == nullptr || timeLayout == nullptr) return false;
    const uint16_t dateLength = wTextLength(*dateLayout, dateSeparator);
    const uint16_t timeLength = wTextLength(*timeLayout, timeSeparator);
    const uint16_t firstLength = timeFirst ? timeLength : dateLength;
    // The text must be exactly both part lengths plus the gap; the gap characters themselves are
    // never checked. Example: date format 0 with '/' (8), gap 1 and time format 0 with ':' (8)
    // need 17 characters.
    if (text->length != static_cast<uint32_t>(firstLength) + gap + (timeFirst ? dateLength : timeLength)) return false;
    tStr first, second;
    STR_NCopy(STR_Init(&first, timeFirst ? TIME_PART_CAPACITY : SECOND_PART_CAPACITY), text, firstLength);
    STR_NCopyFromIndex(STR_Init(&second, timeFirst ? SECOND_PART_CAPACITY : TIME_PART_CAPACITY), text, STR_MAX_CAPACITY,
                       static_cast<uint16_t>(firstLength + gap + 1));
    uint16_t newDate = CAL_NO_DATE;
    uint32_t newTime = CAL_NO_TIME;
    CAL_TimeFromString(&newTime, timeFirst ? &first : &second, timeFormat, timeSeparator);
    CAL_DateFromString(&newDate, timeFirst ? &second : &first, dateFormat, dateSeparator);
    // Both parts must parse; otherwise *date and *time keep their former values.
    if (newDate == CAL_NO_DATE || newTime == CAL_NO_TIME) return false;
    *date = newDate;
    *time = newTime;
    return true;
}

}  // namespace ejfw
