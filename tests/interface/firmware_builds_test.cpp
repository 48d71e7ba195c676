// The firmware-build rules at both sides of each rule's boundary.
#include <gtest/gtest.h>

#include "interface/FirmwareBuilds.h"

namespace {

// A rule label for failure messages, the rule as a function of the build, the build to try, and
// the answer expected.
struct BuildCase {
    const char* rule;
    bool (*decides)(int build);
    int build;
    bool expected;
};

// Fixes the second argument so the two-argument rule fits the one-int pointer. With the last line
// empty the rule turns on at 269; with it used, at 244.
bool bFifteenLinesWithLastEmpty(int build) { return firmware::bSendsFifteenLinesAsOne(build, false); }
bool bFifteenLinesWithLastUsed(int build) { return firmware::bSendsFifteenLinesAsOne(build, true); }

// Rows come in pairs one build apart, so that each pair pins a boundary. Some rules hold only
// within a range and so need two pairs: ticket status refused for 244 to 268, journal dump restart
// for 300 to 310. Closing lines are omitted only at 269. Build -1 is the object's build before any
// build has been read; the blank-line rule treats it like an old build.
const BuildCase CASES[] = {
    {"coupon subtotal in the status", firmware::bGivesCouponSubtotalInStatus, 243, true},
    {"coupon subtotal in the status", firmware::bGivesCouponSubtotalInStatus, 244, false},
    {"receipt subtotal query", firmware::bHasReceiptSubtotalQuery, 243, false},
    {"receipt subtotal query", firmware::bHasReceiptSubtotalQuery, 244, true},
    {"line rewrite", firmware::bNeedsLineRewrite, 243, true},
    {"line rewrite", firmware::bNeedsLineRewrite, 244, false},
    {"month-end refusal", firmware::bRefusesManagerReportAtMonthEnd, 243, true},
    {"month-end refusal", firmware::bRefusesManagerReportAtMonthEnd, 244, false},
    {"fifteen lines, last empty", bFifteenLinesWithLastEmpty, 268, false},
    {"fifteen lines, last empty", bFifteenLinesWithLastEmpty, 269, true},
    {"fifteen lines, last used", bFifteenLinesWithLastUsed, 243, false},
    {"fifteen lines, last used", bFifteenLinesWithLastUsed, 244, true},
    {"ticket status refused", firmware::bRefusesTicketStatusWhileBit9, 243, false},
    {"ticket status refused", firmware::bRefusesTicketStatusWhileBit9, 244, true},
    {"ticket status refused", firmware::bRefusesTicketStatusWhileBit9, 268, true},
    {"ticket status refused", firmware::bRefusesTicketStatusWhileBit9, 269, false},
    {"blank-line rule", firmware::bNeedsBlankLineRule, 297, true},
    {"blank-line rule", firmware::bNeedsBlankLineRule, 298, false},
    {"blank-line rule, build unknown", firmware::bNeedsBlankLineRule, -1, true},
    {"COO-overflow query", firmware::bHasCOOOverflowQuery, 296, false},
    {"COO-overflow query", firmware::bHasCOOOverflowQuery, 297, true},
    {"old slip options", firmware::bHasOldSlipOptions, 300, true},
    {"old slip options", firmware::bHasOldSlipOptions, 301, false},
    {"journal dump restart", firmware::bMayNeedJournalDumpRestart, 299, false},
    {"journal dump restart", firmware::bMayNeedJournalDumpRestart, 300, true},
    {"journal dump restart", firmware::bMayNeedJournalDumpRestart, 310, true},
    {"journal dump restart", firmware::bMayNeedJournalDumpRestart, 311, false},
    {"journal by date, later options", firmware::bReadsJournalByDateWithLaterOptions, 284, false},
    {"journal by date, later options", firmware::bReadsJournalByDateWithLaterOptions, 285, true},
    {"reading closing lines", firmware::bOmitsReadingClosingLines, 268, false},
    {"reading closing lines", firmware::bOmitsReadingClosingLines, 269, true},
    {"reading closing lines", firmware::bOmitsReadingClosingLines, 270, false},
    {"signed binary reading", firmware::bMaySignBinaryReading, 287, false},
    {"signed binary reading", firmware::bMaySignBinaryReading, 288, true},
    {"gross amounts query", firmware::bHasGrossAmountsQuery, 243, false},
    {"gross amounts query", firmware::bHasGrossAmountsQuery, 244, true},
    {"signed reading state", firmware::bKeepsSignedReadingState, 291, false},
    {"signed reading state", firmware::bKeepsSignedReadingState, 292, true},
};

// EXPECT rather than ASSERT, so every wrong row is reported, each with its rule and build.
TEST(FirmwareBuildsTest, EachRuleChangesAtItsBoundary) {
    for (const BuildCase& c : CASES)
        EXPECT_EQ(c.decides(c.build), c.expected) << c.rule << ", build " << c.build;
}

}  // namespace
