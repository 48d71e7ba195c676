// Number, date and time texts of the text mirror: amounts in cents,
// quantities, unit prices, rates, item numbers, day numbers as dates, seconds
// as times, and the star masks that stand for amounts a report does not show.
//
// Negative numbers carry their sign once, in front ("-1,50" for -150 cents,
// "-0,50" for -50), where printing quotient and remainder would give "-1,-50"
// and "0,-50".
#pragma once

namespace mirrortext {

// A short text made by the helpers below.
struct ShortText {
    static constexpr int SIZE = 48;
    char sz[SIZE] = {};
    int iLen = 0;
    const char* psz() const { return sz; }
};

// An amount in cents as units, a comma and two digits ("%lld,%02lld"),
// between a prefix and a suffix ("-" and "#" give "-1,50#").
ShortText stAmount(long long cents, const char* prefix = "", const char* suffix = "");
// The same with the units right-aligned in five columns ("%5lld,%02lld").
ShortText stAmountWide(long long cents);
// A quantity in hundredths (2 decimals) or thousandths (any other count),
// without trailing zeros and without a comma left at the end: 1,000 gives 1,
// 0,500 gives 0,5.
ShortText stQuantity(long long quantity, int decimals);
// A unit price in thousandths (3 decimals) or hundredths (any other count);
// dropFinalZero removes one final '0' of a three-decimal price (1,230 gives
// 1,23).
ShortText stUnitPrice(long long price, int decimals, bool dropFinalZero);
// A rate in hundredths of a percent with two decimals and '%': 1050 gives
// 10,50%; twoDigitUnits writes the units with two digits at least (07,00%).
ShortText stPercentage(int hundredths, bool twoDigitUnits = false);
// The number as "%lld".
ShortText stInteger(long long number);
// The number modulo the limit as "%d" (item numbers modulo 1000, ...).
ShortText stModulo(long long number, long long limit);
// The number modulo 10 to the power of digits, zero-filled to that many
// digits ("%06.6d" of the value modulo 1000000).
ShortText stCounter(long long number, int digits);
// The calendar date of a day number (days since 01/01/2000) as DD/MM/YYYY:
// the day's instant in seconds, taken as its absolute value when negative.
ShortText stDate(long long dayNumber);
// Seconds since midnight as HH:MM:SS: the hours modulo 100, every part as an
// absolute value.
ShortText stTime(long long seconds);
// The time followed by "V" when summer time is set.
ShortText stDocumentTime(long long seconds, bool summerTime);
// The mask of n characters: n - 3 stars, a comma and two stars (13 gives
// "**********,**").
ShortText stMask(int n);

}  // namespace mirrortext
