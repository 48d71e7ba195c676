// The journal's calendar: day numbers, weekdays, date and time steps (none
// leaves 2000 to 2099), rounding, differences, the nine date layouts and
// two time layouts both ways, every day of the calendar against the link's
// date-text conversion, and the clock read from the library's one clock.
#include <gtest/gtest.h>

#include <cstdio>

#include "crypto/clock.h"
#include "journal/calendar.h"
#include "journal_text_helpers.h"
#include "link/utils.h"

using namespace ejfw;
using ejtest::Chars;
using ejtest::Text_;

namespace {

// Starts at 0, but the cases below expect 36600 for every date the calendar refuses, so that value
// is written by CAL_DateFromDMY and not left over from this start.
uint16_t Day(uint16_t d, uint16_t m, uint16_t y) {
    uint16_t date = 0;
    CAL_DateFromDMY(&date, d, m, y);
    return date;
}

// Seconds since midnight, in unsigned arithmetic; for example Time(23, 30, 0) is 82800 + 1800 =
// 84600.
uint32_t Time(uint16_t h, uint16_t m, uint16_t s) { return h * 3600u + m * 60u + s; }

// Day 0 is 1/1/2000. In 2000, a leap year, 29/2 is 31 + 28 = 59 and 1/1/2001 is 366. 31/12/2099 is
// 36524. Days outside 2000 to 2099, 29/2 of a common year, day 31 of a 30-day month, day 0 and
// month 13 all give 36600.
TEST(JournalCalendar, DayNumbers) {
    struct Case {
        uint16_t d, m, y, date;
    } cases[] = {{1, 1, 2000, 0},     {29, 2, 2000, 59},    {1, 3, 2000, 60},     {1, 1, 2001, 366},
                 {5, 3, 2024, 8830},  {31, 12, 2099, 36524}, {1, 1, 2100, 36600}, {29, 2, 2100, 36600},
                 {29, 2, 2001, 36600}, {31, 4, 2024, 36600}, {0, 1, 2024, 36600}, {1, 13, 2024, 36600},
                 {31, 12, 1999, 36600}};
    for (const Case& c : cases) EXPECT_EQ(Day(c.d, c.m, c.y), c.date) << c.d << "/" << c.m << "/" << c.y;
    EXPECT_FALSE(CAL_IsCorrectDateDMY(29, 2, 2001));
    EXPECT_TRUE(CAL_IsCorrectDateDMY(29, 2, 2000));
    // The outputs start at 9, so a sum of 0 shows that day 36525, one past the last, sets all
    // three to zero.
    uint16_t d = 9, m = 9, y = 9;
    CAL_DateToDMY(36525, &d, &m, &y);
    EXPECT_EQ(d + m + y, 0);
    // Day 0 is a Saturday and gives 6, and 5/3/2024 is a Tuesday and gives 2, so the numbering
    // runs from Sunday as 0. A day the calendar refuses gives 7.
    EXPECT_EQ(CAL_GetDayOfWeek(0), 6);
    EXPECT_EQ(CAL_GetDayOfWeek(8830), 2);
    EXPECT_EQ(CAL_GetDayOfWeek(36525), 7);
    EXPECT_EQ(CAL_GetDayOfWeekDMY(30, 2, 2024), 7);
    EXPECT_EQ(CAL_IsLeapYear(2100), 0);
    EXPECT_EQ(CAL_IsLeapYear(2023), -1);
    EXPECT_EQ(CAL_GetYearDays(2024), 366);
    EXPECT_EQ(CAL_DaysInMonth(2, 2023), 28);
    // Month 0 has no length and gives 0 rather than a refusal flag.
    EXPECT_EQ(CAL_DaysInMonth(0, 2023), 0);
}

TEST(JournalCalendar, EveryDayRoundTripsAndAgreesWithTheDateTextConversion) {
    // The text is DDMMYYYY. 1/1/2038 comes after 38 years holding ten leap days (2000 to 2036), so
    // it is 38 × 365 + 10 = 13880.
    EXPECT_EQ(iStrToJulianDate("01012000"), 0);
    EXPECT_EQ(iStrToJulianDate("01032000"), 60);
    EXPECT_EQ(iStrToJulianDate("01012038"), 13880);
    // Seeded so that day 0 must give (5 + 1) % 7 = 6, the Saturday.
    uint16_t previousWeekday = 5;
    // The counter is 32-bit and narrowed at each call, so the loop can step one past CAL_LAST_DATE
    // and end.
    for (uint32_t date = 0; date <= CAL_LAST_DATE; ++date) {
        uint16_t d = 0, m = 0, y = 0;
        CAL_DateToDMY(static_cast<uint16_t>(date), &d, &m, &y);
        ASSERT_TRUE(CAL_IsCorrectDateDMY(d, m, y)) << date;
        ASSERT_EQ(Day(d, m, y), date);
        char text[16];
        std::snprintf(text, sizeof text, "%02u%02u%04u", d, m, y);
        ASSERT_EQ(iStrToJulianDate(text), static_cast<int>(date)) << text;
        const uint16_t weekday = CAL_GetDayOfWeek(static_cast<uint16_t>(date));
        // Each day must follow the one before it modulo 7, which also rules out the 7 of a refused
        // day anywhere in the calendar.
        ASSERT_EQ(weekday, (previousWeekday + 1) % 7);
        previousWeekday = weekday;
    }
}

// 31/1/2024 plus a month overflows February's 29 days by two, giving 2/3. Likewise 29/2/2024 plus
// a year gives 1/3/2025, and 10/1 minus 10 days gives 31/12/2023. A step is refused if it would
// leave 2000 to 2099, if it starts at 36525 or if it asks for 65535 years.
TEST(JournalCalendar, DateSteps) {
    struct Case {
        uint16_t from;
        int sign;
        uint16_t days, months, years;
        uint16_t to;  // CAL_NO_DATE: refused
    } cases[] = {
        {Day(31, 1, 2024), 1, 0, 1, 0, Day(2, 3, 2024)},    {Day(29, 2, 2024), 1, 0, 0, 1, Day(1, 3, 2025)},
        {Day(15, 3, 2024), -1, 0, 5, 0, Day(15, 10, 2023)}, {Day(15, 3, 2024), 1, 0, 25, 0, Day(15, 4, 2026)},
        {Day(10, 1, 2024), -1, 10, 0, 0, Day(31, 12, 2023)}, {Day(31, 12, 2099), 1, 1, 0, 0, CAL_NO_DATE},
        {Day(1, 1, 2000), -1, 1, 0, 0, CAL_NO_DATE},        {Day(1, 6, 2099), 1, 0, 7, 0, CAL_NO_DATE},
        {Day(1, 6, 2000), -1, 0, 6, 0, CAL_NO_DATE},        {36525, 1, 0, 0, 0, CAL_NO_DATE},
        {Day(1, 1, 2024), 1, 0, 0, 65535, CAL_NO_DATE},
    };
    for (const Case& c : cases) {
        uint16_t date = c.from;
        const bool done = c.sign > 0 ? CAL_IncrementDate(&date, c.days, c.months, c.years)
                                     : CAL_DecrementDate(&date, c.days, c.months, c.years);
        EXPECT_EQ(done, c.to != CAL_NO_DATE) << c.from;
        // On a refusal the date stays exactly as given.
        EXPECT_EQ(date, done ? c.to : c.from) << c.from;
    }
}

// Hours carry into days. 23:30 plus an hour on 31/12/2024 gives 00:30 on 1/1/2025, and 49 hours
// from midnight gives two days and one hour. A step past either end of the calendar, or one
// starting from CAL_NO_TIME, is refused and leaves both date and time untouched.
TEST(JournalCalendar, CalendarStepsCarryDaysAndStayInTheCalendar) {
    struct Case {
        uint16_t date;
        uint32_t time;
        int sign;
        uint16_t hours, minutes, seconds;
        uint16_t toDate;  // CAL_NO_DATE: refused, nothing changes
        uint32_t toTime;
    } cases[] = {
        {Day(31, 12, 2024), Time(23, 30, 0), 1, 1, 0, 0, Day(1, 1, 2025), Time(0, 30, 0)},
        {Day(10, 5, 2024), Time(1, 0, 0), -1, 1, 0, 0, Day(10, 5, 2024), Time(0, 0, 0)},
        {Day(10, 5, 2024), Time(0, 30, 0), -1, 1, 0, 0, Day(9, 5, 2024), Time(23, 30, 0)},
        {Day(10, 5, 2024), Time(0, 0, 0), 1, 49, 0, 0, Day(12, 5, 2024), Time(1, 0, 0)},
        {Day(10, 5, 2024), Time(0, 0, 1), -1, 48, 0, 1, Day(8, 5, 2024), Time(0, 0, 0)},
        {Day(31, 12, 2099), Time(23, 30, 0), 1, 1, 0, 0, CAL_NO_DATE, 0},
        {Day(1, 1, 2000), Time(0, 30, 0), -1, 1, 0, 0, CAL_NO_DATE, 0},
        {Day(1, 1, 2024), CAL_NO_TIME, 1, 1, 0, 0, CAL_NO_DATE, 0},
    };
    for (const Case& c : cases) {
        uint16_t date = c.date;
        uint32_t time = c.time;
        const bool done = c.sign > 0 ? CAL_CalendarIncrement(&date, &time, 0, 0, 0, c.hours, c.minutes, c.seconds)
                                     : CAL_CalendarDecrement(&date, &time, 0, 0, 0, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(done, c.toDate != CAL_NO_DATE) << c.date << " " << c.time;
        EXPECT_EQ(date, done ? c.toDate : c.date);
        EXPECT_EQ(time, done ? c.toTime : c.time);
    }
    // The time-only steps wrap within the day with no date to carry: 23:00 plus 2 hours is 01:00,
    // and 01:00 minus 3601 seconds is 23:59:59.
    uint32_t time = Time(23, 0, 0);
    EXPECT_TRUE(CAL_IncrementTime(&time, 2, 0, 0));
    EXPECT_EQ(time, Time(1, 0, 0));
    EXPECT_TRUE(CAL_DecrementTime(&time, 0, 0, 3601));
    EXPECT_EQ(time, Time(23, 59, 59));
    time = CAL_NO_TIME;
    EXPECT_FALSE(CAL_DecrementTime(&time, 0, 0, 1));
}

// Halves round up, and a result of 24:00 wraps to 0, as with 23:30 to the hour or 23:59:30 to the
// minute. CAL_TruncUpToMinutes drops minutes and seconds, CAL_TruncUpToSeconds drops only seconds,
// and 86400 is refused as CAL_NO_TIME.
TEST(JournalCalendar, Rounding) {
    struct Case {
        void (*operation)(uint32_t*);
        uint32_t from, to;
    } cases[] = {
        {CAL_RoundToNearestHour, Time(23, 30, 0), 0},
        {CAL_RoundToNearestHour, Time(23, 29, 59), Time(23, 0, 0)},
        {CAL_RoundToNearestMin, Time(23, 59, 30), 0},
        {CAL_RoundToNearestMin, Time(10, 10, 29), Time(10, 10, 0)},
        {CAL_TruncUpToMinutes, Time(10, 59, 59), Time(10, 0, 0)},
        {CAL_TruncUpToSeconds, Time(10, 59, 59), Time(10, 59, 0)},
        {CAL_TruncUpToSeconds, 86400, CAL_NO_TIME},
    };
    for (const Case& c : cases) {
        uint32_t time = c.from;
        c.operation(&time);
        EXPECT_EQ(time, c.to) << c.from;
    }
}

TEST(JournalCalendar, Differences) {
    int32_t d = 0, m = 0, y = 0, h = 0, mi = 0, s = 0;
    // The later date comes first here and second in the next call, and both give positive parts: 1
    // year, 2 months and 5 days.
    CAL_DatesDifference(Day(20, 5, 2024), Day(15, 3, 2023), &d, &m, &y);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(y, 1);
    CAL_DatesDifference(Day(20, 1, 2024), Day(10, 3, 2024), &d, &m, &y);
    EXPECT_EQ(d, 19);  // 10/03 is 40/02 of a 29-day February
    EXPECT_EQ(m, 1);
    // The two times are given in the other order, yet the difference is 1:30:05. 86400 is taken as
    // a time and gives 24 hours.
    CAL_TimesDifference(Time(1, 0, 0), Time(2, 30, 5), &h, &mi, &s);
    EXPECT_EQ(static_cast<uint32_t>(h * 3600 + mi * 60 + s), Time(1, 30, 5));
    CAL_TimesDifference(86400, 0, &h, &mi, &s);
    EXPECT_EQ(h, 24);
    // 22:00 on 1/1 to 02:00 on 3/1 is 28 hours, split into 1 day and 4 hours.
    CAL_CalendarDifference(Day(1, 1, 2024), Time(22, 0, 0), Day(3, 1, 2024), Time(2, 0, 0), &d, &m, &y, &h, &mi,
                           &s);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 4);
}

// Day 8830 is 5/3/2024. Formats 0 to 8 are checked with '/' and with separator 0, which joins the
// fields with nothing between them.
TEST(JournalCalendar, TheNineDateLayoutsAndTwoTimeLayouts) {
    const uint16_t date = Day(5, 3, 2024);
    struct Case {
        tDateFormat format;
        const char* withSlash;
        const char* without;
    } cases[] = {{0, "05/03/24", "050324"},     {1, "03/05/24", "030524"},     {2, "05/03/2024", "05032024"},
                 {3, "03/05/2024", "03052024"}, {4, "24/03/05", "240305"},     {5, "2024/03/05", "20240305"},
                 {6, "03/24", "0324"},          {7, "03/2024", "032024"},      {8, "24/03", "2403"}};
    for (const Case& c : cases) {
        tString text;
        STR_InitFullWidth(&text);
        ASSERT_TRUE(CAL_DateToString(&text, date, c.format, '/'));
        EXPECT_EQ(Chars(text), c.withSlash) << c.format;
        ASSERT_TRUE(CAL_DateToString(&text, date, c.format, 0));
        EXPECT_EQ(Chars(text), c.without) << c.format;
        // Parsed back: layouts without a day give the first of the month.
        const uint16_t expected = c.format >= 6 ? Day(1, 3, 2024) : date;
        uint16_t parsed = 0;
        // The assignment loads the literal into text before its address is passed.
        CAL_DateFromString(&parsed, &(text = Text_(c.withSlash)), c.format, '/');
        EXPECT_EQ(parsed, expected) << c.withSlash;
        CAL_DateFromString(&parsed, &(text = Text_(c.without)), c.format, 0);
        EXPECT_EQ(parsed, expected) << c.without;
    }
    tString text;
    STR_InitFullWidth(&text);
    ASSERT_TRUE(CAL_TimeToString(&text, Time(9, 5, 7), TIME_HHMMSS, ':'));
    EXPECT_EQ(Chars(text), "09:05:07");
    // Time format 1 drops the seconds.
    ASSERT_TRUE(CAL_TimeToString(&text, Time(9, 5, 7), 1, ':'));
    EXPECT_EQ(Chars(text), "09:05");
    ASSERT_TRUE(CAL_TimeToString(&text, Time(9, 5, 7), TIME_HHMMSS, 0));
    EXPECT_EQ(Chars(text), "090507");
}

// Format 9 and time format 2 empty the text. A date of 36525 or a time of 86400 leaves the text as
// it was.
TEST(JournalCalendar, TextsThatAreRefused) {
    tString text = Text_("keep");
    EXPECT_FALSE(CAL_DateToString(&text, Day(5, 3, 2024), 9, '/'));
    EXPECT_EQ(Chars(text), "");
    text = Text_("keep");
    EXPECT_FALSE(CAL_DateToString(&text, 36525, 2, '/'));
    EXPECT_EQ(Chars(text), "keep");
    EXPECT_FALSE(CAL_TimeToString(&text, 86400, 0, ':'));
    EXPECT_EQ(Chars(text), "keep");
    EXPECT_FALSE(CAL_TimeToString(&text, 0, 2, ':'));
    EXPECT_EQ(Chars(text), "");
    struct Case {
        const char* text;
        tDateFormat format;
        uint8_t separator;
        uint16_t date;
    } dates[] = {{"05/03/2024", 2, '/', 8830},      {"05-03-2024", 2, '/', CAL_NO_DATE},
                 {"5/03/2024", 2, '/', CAL_NO_DATE}, {"03/2024", 7, '/', Day(1, 3, 2024)},
                 {"05/03/20x4", 2, '/', CAL_NO_DATE}, {"05/03/202", 2, '/', CAL_NO_DATE},
                 {"05/03/1999", 2, '/', CAL_NO_DATE}, {"31/02/2024", 2, '/', CAL_NO_DATE},
                 {"05/03/2024", 9, '/', CAL_NO_DATE}, {"05032024", 9, 0, CAL_NO_DATE},
                 {"", 2, 0, CAL_NO_DATE}};
    for (const Case& c : dates) {
        // The output starts at 1, so each CAL_NO_DATE is written by the parse. The refusals cover
        // a wrong separator, a one-digit day, a non-digit, a three-digit year, 1999, 31/2, format
        // 9 and empty text.
        uint16_t date = 1;
        CAL_DateFromString(&date, &(text = Text_(c.text)), c.format, c.separator);
        EXPECT_EQ(date, c.date) << c.text;
    }
    struct TimeCase {
        const char* text;
        tTimeFormat format;
        uint32_t time;
    } times[] = {{"09:05:07", 0, Time(9, 5, 7)}, {"09:05", 1, Time(9, 5, 0)}, {"24:00:00", 0, CAL_NO_TIME},
                 {"09.05.07", 0, CAL_NO_TIME},   {"09:05", 0, CAL_NO_TIME},    {"09:05", 3, CAL_NO_TIME}};
    for (const TimeCase& c : times) {
        uint32_t time = 1;
        CAL_TimeFromString(&time, &(text = Text_(c.text)), c.format, ':');
        EXPECT_EQ(time, c.time) << c.text;
    }
}

TEST(JournalCalendar, JoinedTexts) {
    tString text;
    STR_InitFullWidth(&text);
    // The last argument is the number of spaces between the parts, and the true flag puts the time
    // first. So "0905" (time format 1) is followed directly by "05032024".
    ASSERT_TRUE(CAL_CalendarToString(&text, Day(5, 3, 2024), Time(9, 5, 7), 2, 0, '/', ':', false, 1));
    EXPECT_EQ(Chars(text), "05/03/2024 09:05:07");
    ASSERT_TRUE(CAL_CalendarToString(&text, Day(5, 3, 2024), Time(9, 5, 7), 2, 1, 0, 0, true, 0));
    EXPECT_EQ(Chars(text), "090505032024");
    text = Text_("keep");
    EXPECT_FALSE(CAL_CalendarToString(&text, 36525, 0, 2, 0, '/', ':', false, 1));
    EXPECT_EQ(Chars(text), "keep");

    uint16_t date = 0;
    uint32_t time = 0;
    ASSERT_TRUE(CAL_CalendarFromString(&date, &time, &(text = Text_("05/03/2024  09:05:07")), 2, 0, '/', ':', false,
                                       2));
    EXPECT_EQ(date, 8830);
    EXPECT_EQ(time, Time(9, 5, 7));
    // The single character between time and date is skipped whatever it is. Date format 6, "0324",
    // gives 1/3/2024.
    ASSERT_TRUE(CAL_CalendarFromString(&date, &time, &(text = Text_("0905x0324")), 6, 1, 0, 0, true, 1));
    EXPECT_EQ(date, Day(1, 3, 2024));
    EXPECT_EQ(time, Time(9, 5, 0));
    // A text with one space where two are expected fails, and so does format 9. Neither failure
    // writes the date, so the 7 survives both.
    date = 7;
    EXPECT_FALSE(CAL_CalendarFromString(&date, &time, &(text = Text_("05/03/2024 09:05:07")), 2, 0, '/', ':', false,
                                        2));
    EXPECT_FALSE(CAL_CalendarFromString(&date, &time, &(text = Text_("05/03/2024 09:05:07")), 9, 0, '/', ':', false,
                                        1));
    EXPECT_EQ(date, 7);
}

class JournalClock : public ::testing::Test {
protected:
    // Resets the clock after each test so a pinned moment does not carry into later tests.
    void TearDown() override { CLK_Reset(); }
};

TEST_F(JournalClock, ReadsTheLibraryClockAsLocalTime) {
    // 15/1/2024 was a Monday, so the clock read gives weekday 1 and the two-digit year 24, and
    // returns 1.
    ejtest::PinLocalClock(2024, 1, 15, 9, 5, 7);
    tRTCDateTime rtc{};
    EXPECT_EQ(bios_rtc_read(&rtc), 1);
    EXPECT_EQ(rtc.month, 1);
    EXPECT_EQ(rtc.day, 15);
    EXPECT_EQ(rtc.year, 24);
    EXPECT_EQ(rtc.weekday, 1);
    uint16_t date = 0;
    uint32_t time = 0;
    CAL_GetTodayCalendar(&date, &time);
    EXPECT_EQ(date, Day(15, 1, 2024));
    EXPECT_EQ(time, Time(9, 5, 7));
    tString text;
    STR_InitFullWidth(&text);
    EXPECT_EQ(Chars(*CAL_TodayDateToString(&text, 2, '/')), "15/01/2024");
    EXPECT_EQ(Chars(*CAL_CalendarTodayToString(&text, 2, 0, '/', ':', true, 1)), "09:05:07 15/01/2024");
    // Setting the clock only validates: the next reading is the library clock again.
    EXPECT_TRUE(CAL_SetTodayDate(Day(1, 1, 2030)));
    // Day 36525, time 86400 and 30/2 fail validation.
    EXPECT_FALSE(CAL_SetTodayDate(36525));
    EXPECT_FALSE(CAL_SetTodayTime(86400));
    EXPECT_FALSE(CAL_SetTodayDateDMY(30, 2, 2024));
    CAL_GetTodayDate(&date);
    EXPECT_EQ(date, Day(15, 1, 2024));
}

// A local clock year outside 2000 to 2099 reads as no date and zeroes the day, month and year
// outputs. The date-only text is then left as it was, while the joined date-and-time text is
// emptied.
TEST_F(JournalClock, YearsOutsideTheCalendarReadAsNoDate) {
    for (const int year : {1999, 2100, 2300}) {
        ejtest::PinLocalClock(year, 6, 1, 12, 0, 0);
        uint16_t date = 0;
        CAL_GetTodayDate(&date);
        EXPECT_EQ(date, CAL_NO_DATE) << year;
        uint16_t d = 9, m = 9, y = 9;
        CAL_GetTodayDateDMY(&d, &m, &y);
        EXPECT_EQ(d + m + y, 0) << year;
        tString text = Text_("keep");
        EXPECT_EQ(Chars(*CAL_TodayDateToString(&text, 2, '/')), "keep");
        EXPECT_EQ(Chars(*CAL_CalendarTodayToString(&text, 2, 0, '/', ':', false, 1)), "");
    }
}

}  // namespace
