// Numbers at the limits of their types and texts without terminators reach
// every operation of the mirror: the texts keep one sign, nothing is read
// past a record's field or written past a line (run under the sanitizers).
#include "mirror_fixture.h"

#include <climits>
#include <cstring>
#include <functional>

#include "writers/MirrorNumbers.h"

using namespace mirrortest;

namespace {

// A plain fixture: each test gets a fresh mirror job.
class MirrorLimitsTest : public MirrorTest {};

TEST_F(MirrorLimitsTest, NumberTextsAtTheLimits) {
    using namespace mirrortext;
    // The magnitude of LLONG_MIN has no positive long long, yet its text comes out exact with a
    // single minus sign.
    EXPECT_STREQ(stAmount(LLONG_MIN).psz(), "-92233720368547758,08");
    // The given sign and suffix texts wrap the digits. LLONG_MAX ends in 07 where LLONG_MIN ends
    // in 08.
    EXPECT_STREQ(stAmount(LLONG_MAX, "+", "#").psz(), "+92233720368547758,07#");
    // The wide form pads to eight columns.
    EXPECT_STREQ(stAmountWide(-5).psz(), "   -0,05");
    EXPECT_STREQ(stAmountWide(12345678).psz(), "123456,78");  // units wider than their columns
    EXPECT_STREQ(stAmount(-50).psz(), "-0,50");
    // A sign text given for a positive value is printed as given, with no second sign.
    EXPECT_STREQ(stAmount(7, "-", "#").psz(), "-0,07#");
    // Trailing zeros of the decimals are dropped, and the comma goes too when no decimals remain.
    EXPECT_STREQ(stQuantity(1500, 3).psz(), "1,5");
    EXPECT_STREQ(stQuantity(2000, 3).psz(), "2");
    // With the flag set, 1230 at three decimals prints as 1,23, while at two decimals it keeps
    // both, 12,30.
    EXPECT_STREQ(stUnitPrice(1230, 3, true).psz(), "1,23");
    EXPECT_STREQ(stUnitPrice(1230, 2, true).psz(), "12,30");
    // The quantity's three decimals split the full digits of LLONG_MIN as 9223372036854775,808.
    EXPECT_STREQ(stQuantity(LLONG_MIN, 3).psz(), "-9223372036854775,808");
    // Percentages take two decimals, so INT_MIN reads -21474836,48%.
    EXPECT_STREQ(stPercentage(INT_MIN).psz(), "-21474836,48%");
    // The remainder keeps the sign of the dividend: -2147483648 modulo 1000 is -648.
    EXPECT_STREQ(stModulo(INT_MIN, 1000).psz(), "-648");
    // -596523 hours (23 modulo 100), -14 minutes, -8 seconds.
    EXPECT_STREQ(stTime(INT_MIN).psz(), "23:14:08");
    // 86399 is the last second of a day.
    EXPECT_STREQ(stTime(86399).psz(), "23:59:59");
    // Day numbers: 0 is 01/01/2000; the day 10957 before it is 01/01/1970;
    // further back the instant's absolute value counts.
    EXPECT_STREQ(stDate(0).psz(), "01/01/2000");
    // 38 years of 365 days plus ten leap days (2000 to 2036) make 13880.
    EXPECT_STREQ(stDate(13880).psz(), "01/01/2038");
    // The 31 days of January and 28 of February put day 59 on the leap day.
    EXPECT_STREQ(stDate(59).psz(), "29/02/2000");
    // 30 years with seven leap days (1972 to 1996) make 10957 days.
    EXPECT_STREQ(stDate(-10957).psz(), "01/01/1970");
    EXPECT_STREQ(stDate(-10958).psz(), "02/01/1970");
    // 0xFFFFFFFF as int32_t is -1, the day before 01/01/2000.
    EXPECT_STREQ(stDate(static_cast<int32_t>(0xFFFFFFFFu)).psz(), "31/12/1999");
    // A 13-character mask is ten asterisks, the comma and two more asterisks, the same form as
    // mask(13) in the report tests.
    EXPECT_STREQ(stMask(13).psz(), "**********,**");
}

// The pieces a line is put together from read as the formats they stand
// for: "%3d", "%06d", "%.6d", "%*s" of an empty text (a negative width
// gives as many blanks) and "%.*s".
TEST_F(MirrorLimitsTest, LinePiecesReadAsTheirFormats) {
    // Each case names the printf format it stands for, the calls that build the line and the text
    // expected.
    const struct {
        const char* format;
        std::function<void(MirrorLine&)> put;
        const char* expected;
    } cases[] = {
        {"%3d of 7", [](MirrorLine& l) { l.rPutNumber(7, 3); }, "  7"},
        {"%3d of -7", [](MirrorLine& l) { l.rPutNumber(-7, 3); }, " -7"},
        {"%3d of 12345", [](MirrorLine& l) { l.rPutNumber(12345, 3); }, "12345"},
        {"%06d of 42", [](MirrorLine& l) { l.rPutZeroFilled(42, 6); }, "000042"},
        {"%06d of -5", [](MirrorLine& l) { l.rPutZeroFilled(-5, 6); }, "-00005"},
        {"%06d of INT_MIN", [](MirrorLine& l) { l.rPutZeroFilled(INT_MIN, 6); }, "-2147483648"},
        {"%.6d of -5", [](MirrorLine& l) { l.rPutDigits(-5, 6); }, "-000005"},
        {"%.6d of 1234567", [](MirrorLine& l) { l.rPutDigits(1234567, 6); }, "1234567"},
        {"%*s of 3", [](MirrorLine& l) { l.rPut('[').rPutPad(3).rPut(']'); }, "[   ]"},
        {"%*s of -2", [](MirrorLine& l) { l.rPut('[').rPutPad(-2).rPut(']'); }, "[  ]"},
        {"%.*s of 2", [](MirrorLine& l) { l.rPutUpTo("ABC", 2).rPutUpTo("D", 5); }, "ABD"},
    };
    // A fresh MirrorLine is used per case, so no case sees another's output.
    for (const auto& c : cases) {
        MirrorLine line;
        c.put(line);
        EXPECT_STREQ(line.psz(), c.expected) << c.format;
    }
}

TEST_F(MirrorLimitsTest, EveryOperationTakesExtremeValues) {
    // LLONG_MIN and INT_MIN go wherever a number goes, and a 5000-character text wherever a text
    // goes.
    const long long big = LLONG_MIN;
    const int low = INT_MIN;
    const std::string huge(5000, 'W');
    const char* text = huge.c_str();
    STHEADERDATA h{};
    std::memset(&h, 'H', sizeof h);  // texts without terminators, counters garbage
    STHEADERDATA_III h3{};
    std::memset(&h3, 'H', sizeof h3);
    STCOUNTERS c{};
    // Filling every byte with 0x80 makes each signed integer field of the counters negative.
    std::memset(&c, 0x80, sizeof c);
    STCOUNTERS_III c3{};
    std::memset(&c3, 0x80, sizeof c3);
    STCUSTOMERDATA customer{};
    std::memset(&customer, 'C', sizeof customer);
    STFOOTERDATA f{};
    std::memset(&f, 'F', sizeof f);
    STVATS vats{};
    std::memset(&vats, 'V', sizeof vats);
    STREPORTXZ report{};
    std::memset(&report, 0x81, sizeof report);
    STREPORTXZ_III report3{};
    std::memset(&report3, 0x81, sizeof report3);
    STRESTARTS restarts{};
    std::memset(&restarts, 0x82, sizeof restarts);
    STEJREADING readings{};
    std::memset(&readings, 0x82, sizeof readings);
    STUSERS users{};
    std::memset(&users, 0x82, sizeof users);
    STJOURNALDAY day{};
    std::memset(&day, 0x83, sizeof day);
    STJOURNALMONTH month{};
    std::memset(&month, 0x83, sizeof month);
    STJOURNALTOTAL total{};
    std::memset(&total, 0x83, sizeof total);
    STGENERALDATA general{};
    std::memset(&general, 0x84, sizeof general);

    // Headers and footers of both generations are written for type numbers -1 through 9, each with
    // every number and text at its extreme.
    for (int type = -1; type <= 9; ++type) {
        mirror->vPrintHeader(type, &h, &customer, &c, low, low, true, text);
        mirror->vPrintHeader_III(type, &h3, &customer, &c3, low, low, true, text);
        mirror->vPrintFooter(type, &f, &customer, low, low, true, text, text, text);
        mirror->vPrintFooter_III(type, &f, &customer, low, low, true, text, text, text);
    }
    mirror->vPrintAdditional(&h, &c, low, low, true, &f);
    mirror->vPrintAdditional_III(&h3, &c3, low, low, true, &f);
    mirror->vPrintPowerFail(low, low);
    // Hardware-block kinds -1, 0, 10, 11 and INT_MIN.
    for (int kind : {-1, 0, 10, 11, low}) {
        mirror->vPrintHardwareBlock(kind, low, text, low);
        mirror->vPrintHardwareBlock_III(kind, low, text, low);
    }
    mirror->vPrintText(text, true);
    for (int mode : {1, 2}) {
        mirror->vPrintFiscalItem(mode, low, text, text, big, low, text, big, low, text, big);
        // The _III item gets 3 decimals for quantity and price, where the base call gets INT_MIN
        // for both.
        mirror->vPrintFiscalItem_III(mode, low, text, text, big, 3, text, big, 3, text, true, big);
    }
    for (bool partial : {false, true}) {
        mirror->vPrintVoidFiscalItem(low, partial, text, big, low, text, big, low, text, big);
        mirror->vPrintVoidFiscalItem_III(low, partial, text, big, 2, text, big, 3, text, false, big);
        // Empty code, unit and rate texts are tried as well as the long ones.
        mirror->vPrintVoidFiscalItem_III(low, partial, "", big, 2, "", big, 3, "", false, big);
    }
    mirror->vPrintDiscountFiscalItem(low, low, big);
    mirror->vPrintIncreaseFiscalItem(low, low, big);
    mirror->vPrintVoidDiscountFiscalItem(low, big);
    mirror->vPrintVoidIncreaseFiscalItem(low, big);
    mirror->vPrintNonFiscalItem(low, text, low, big);
    mirror->vPrintVoidNonFiscalItem(low, text, big);
    mirror->vPrintDiscountNonFiscalItem(low, low, big);
    mirror->vPrintIncreaseNonFiscalItem(low, low, big);
    mirror->vPrintVoidDiscountNonFiscalItem(low, big);
    mirror->vPrintVoidIncreaseNonFiscalItem(low, big);
    for (bool fiscal : {false, true}) {
        mirror->vPrintTotal(fiscal, big);
        mirror->vPrintTotal_III(fiscal, big);
        mirror->vPrintSubTotal(fiscal, big);
        mirror->vPrintSubTotal_III(fiscal, big);
        mirror->vPrintChange(fiscal, big);
        mirror->vPrintSum(fiscal, big);
        mirror->vPrintPayment(fiscal, text, text, text, big);
        mirror->vPrintDiscountSubtotal(fiscal, true, low, big);
        mirror->vPrintIncreaseSubtotal(fiscal, low, big);
        mirror->vPrintVoidDiscountSubtotal(fiscal, big);
        mirror->vPrintVoidIncreaseSubtotal(fiscal, big);
    }
    mirror->vPrintPromotionalLines(text, text, text, text, text, text, text, text);
    mirror->vPrintApplicationLines(text, text);
    mirror->vPrintVatList(&vats);
    mirror->vPrintVoidFiscalTicket(low, low, big, big, low);
    mirror->vPrintVoidNonFiscalTicket(low, low, big, big, low);
    mirror->vPrintVoidNonFiscalTicket_III(low, low, big, big, low);
    mirror->vPrintPaymentVoid(low, text, big, text, big);
    mirror->vPrintCCD(true, true, low, low, big, big, low);
    mirror->vPrintCCD(false, false, low, low, big, big, low);
    mirror->vPrintLX(&report);
    mirror->vPrintRZ(&report);
    mirror->vPrintLX_III(&report3);
    mirror->vPrintRZ_III(&report3);
    // The last argument is 0, the range type that reads dates in ReadingOpeningBlockByRangeType.
    mirror->vPrintLMFinit(low, low, low, low, low, low, low, 0);
    mirror->vPrintLMFrestart(&restarts);
    mirror->vPrintLMFejreading(&readings);
    mirror->vPrintLMFusers(&users);
    mirror->vPrintLMFjournalheader(low, false);
    mirror->vPrintLMFjournalday(&day);
    mirror->vPrintLMFjournalday_III(&day);
    mirror->vPrintLMFjournalmonth(&month);
    mirror->vPrintLMFjournaltotal(&total);
    mirror->vPrintLMFgeneralinfo(&general);
    mirror->vPrintLMFgeneralinfo_III(&general);

    const auto lines = finishLines();
    // Every write reached the file despite the extreme input.
    EXPECT_FALSE(mirror->bFailed());
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    // The widest line the formats can give (three texts of 255 characters,
    // three numbers and two pads) stays under 2,100 columns, well inside
    // the 4,095 characters a line holds.
    EXPECT_LT(widest, 2100u);
    // The widest line still ends with its amount: nothing was cut at the
    // line's capacity.
    for (const std::string& line : lines) {
        // Only the widest lines are checked, and the message shows just their first 80 characters.
        if (line.size() == widest) {
            EXPECT_NE(line.find("92233720368547758,08"), std::string::npos) << line.substr(0, 80);
        }
    }
}

// Null records print nothing, except the restart list, which still gives its two heading lines. A
// null line and null payment texts become empty fields.
TEST_F(MirrorLimitsTest, NullRecordsAndTextsPrintNothingOrEmptyFields) {
    mirror->vPrintLX(nullptr);
    mirror->vPrintRZ_III(nullptr);
    mirror->vPrintLMFrestart(nullptr);
    mirror->vPrintLMFjournalday(nullptr);
    mirror->vPrintLMFjournalmonth(nullptr);
    mirror->vPrintLMFjournaltotal(nullptr);
    mirror->vPrintLMFgeneralinfo(nullptr);
    mirror->vPutIntheBuffer(nullptr);
    // With a null name and null texts, only the amount 1,00 shows, at the end of the line.
    mirror->vPrintPayment(false, nullptr, nullptr, nullptr, 100);
    // The restart heading is padded and cut to 56 columns. The empty line comes from the null
    // vPutIntheBuffer.
    const std::vector<std::string> expected = {
        padded(latin1("                   REINÍCIO OPERAÇÃO")).substr(0, 56),
        "CRO     DATA       HORA        CRO     DATA       HORA",
        "",
        endingAt("", "1,00"),
    };
    EXPECT_EQ(finishLines(), expected);
}

}  // namespace
