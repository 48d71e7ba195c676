// The printer of the Z report and opening tests.
#include "day_close_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace dayclosetest {

using namespace zavrocmd;

namespace {

// Every table sequence gets exactly this many replies: entries past those given answer with
// REFUSED.
constexpr int TABLE_ENTRIES = 20;
constexpr uint16_t REFUSED = 0x0200;

// pinnedNow is a plain function that reads this file-scope value, so pinHostClock can move the
// pinned time just by writing gHostNow.
time_t gHostNow = 0;
time_t pinnedNow() { return gHostNow; }

// Entries of a totalizer table (6/14): those given, the others refused.
std::vector<ReplySpec> tableOf(const std::vector<std::vector<std::string>>& entries) {
    // Example: two entries give replies for entries 0 and 1 with their data, then 18 refused
    // replies.
    std::vector<ReplySpec> replies;
    for (int entry = 0; entry < TABLE_ENTRIES; ++entry)
        replies.push_back(static_cast<size_t>(entry) < entries.size() ? apitest::reply(entries[entry])
                                                                       : apitest::reply({}, REFUSED));
    return replies;
}


}  // namespace

void DayCloseTest::SetUp() {
    // TZ is saved before useTimeZone overrides it, because setenv may invalidate the pointer
    // getenv returned; hadTimeZone_ tells an unset TZ from a set one, so TearDown can unset or
    // restore it.
    const char* zone = std::getenv("TZ");
    hadTimeZone_ = zone != nullptr;
    if (hadTimeZone_) oldTimeZone_ = zone;
    useTimeZone(TZ_STANDARD);
    DocumentTest::SetUp();
    // 15/03/2024 18:31:00 in Brasília.
    pinHostClock(1710538260);
    CLK_Set_Sleep_Skipped(true);

    // Commands with no script get empty data, return code 0 and documentStatus_, which stays
    // NO_DOCUMENT in this fixture.
    printer.setDefaultReply(reply());
    useBuild("250");
    // Two rates, each given as name, rate and amount: Ta and Sa.
    printer.script(VAT_TABLE.pszCode, "*", reply({"Ta", "1800", "150000", "Sa", "0500", "20000"}));
    // Accumulator field f holds f x 111.
    std::vector<std::string> accumulators;
    // Fields 6 to 26 make 21 values: field 6 is "666", field 26 is "2886".
    for (int field = 6; field <= 26; ++field) accumulators.push_back(std::to_string(field * 111));
    printer.script(ACCUMULATORS.pszCode, "*", reply(accumulators));
    // Option "0001" is the non-fiscal table with three fields per entry; option "0000" below is
    // the payment means with four.
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "0001",
                           tableOf({{"Sangria", "500", "3"}, {"Suprimento", "1200", "2"}}));
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "0000",
                           tableOf({{"Dinheiro", "15000", "0", "0"}, {"Cartao", "5000", "0", "1"}}));
    printer.script(JOURNAL_TABLE.pszCode, "0000",
                   reply({"15032024", "080000", "15032024", "183000", "7", "8", "9", "10", "11", "12", "N", "N",
                          "N"}));
    // The last document is stamped one minute before the printer's clock, which matches the pinned
    // host clock.
    lastDocument("05", "15032024", "183000");
    clock("15032024", "183100");
    printer.script(BRUT_AMOUNT.pszCode, "*", reply({"100000", "90000", "855"}));
    printer.script(FISCALIZATION_TABLE.pszCode, "*",
                   reply({"LOJA ZAVRO LTDA", "CNPJ 12.345.678/0001-90", "RUA DAS FLORES, 100",
                          "CENTRO - SAO PAULO - SP", "", "12.345.678/0001-90", "123.456.789", "98765",
                          "001", "0002", "01022023", "2"}));
    // COO and CRZ read 122 before the report and 123 after it.
    countersAround(122, 122);
    // A fatal failure here ends SetUp, so the test body does not run on a port that failed to
    // open.
    ASSERT_EQ(openByPath(), 0);
}

void DayCloseTest::TearDown() {
    if (hadTimeZone_)
        setenv("TZ", oldTimeZone_.c_str(), 1);
    else
        unsetenv("TZ");
    // tzset makes the C library reload the restored or removed TZ before the base fixture tears
    // down.
    tzset();
    DocumentTest::TearDown();
}

void DayCloseTest::useTimeZone(const char* rule) {
    setenv("TZ", rule, 1);
    // Without tzset, the local-time conversions could keep the previous zone.
    tzset();
}

void DayCloseTest::pinHostClock(time_t now) {
    gHostNow = now;
    CLK_Set_Now(pinnedNow);
}

ReplySpec DayCloseTest::counterReply(int coo, int crz) {
    // Fourteen fields: the COO first, the CRZ second.
    return apitest::reply({std::to_string(coo), std::to_string(crz), "2", "30", "4", "5", "6", "70", "8", "9", "10",
                           "11", "12", "13"});
}

void DayCloseTest::countersAround(int cooBefore, int crzBefore) {
    // The first reply serves the reading before the report; the second serves the reading after
    // it.
    printer.scriptSequence(COUNTERS.pszCode, "*",
                           {counterReply(cooBefore, crzBefore), counterReply(cooBefore + 1, crzBefore + 1)});
}

void DayCloseTest::countersFailingAfter(int cooBefore, int crzBefore) {
    // The middle reply refuses, so only a second reading after the report sees 123/123.
    printer.scriptSequence(COUNTERS.pszCode, "*",
                           {counterReply(cooBefore, crzBefore), apitest::reply({}, REFUSED),
                            counterReply(cooBefore + 1, crzBefore + 1)});
}

std::string DayCloseTest::journalWithFileModesOff() {
    // One extra byte for the terminating zero.
    char counters[ZAVRO_COUNTERS_WIDTH + 1];
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void.
    EXPECT_EQ(ZAVRO_Obter_Contadores(counters), 0);
    EXPECT_EQ(ZAVRO_Config_Habilita_CAT52_Auto(false), 0);
    // The counters are scripted again so that a later report finds a fresh before/after pair.
    countersAround(122, 122);
    return journalBytes();
}

void DayCloseTest::segmentedFileHolding(int first, int last) {
    ASSERT_EQ(ZAVRO_Download_Segmentado_MFD(true), 0);
    // The printer folder must exist before the segmented file is written into it.
    ASSERT_EQ(iCreatePath(apitest::PRINTER_FOLDER.c_str()), 0);
    zavrotest::writeFile(SEGMENTED, zavrotest::segmentedHeader("001", first, last) + "DAY");
    // The reading starts at the COO right after the file's last one: holding 5 to 9 gives a
    // reading of COO 10.
    const std::string reading = zavrotest::readingHeader("001", last + 1, last + 1) + "NEXT";
    printer.script(MFD_READING.pszCode, "0002", zavrotest::readingPart(reading));
}

// An empty Step if no Z report frame was received.
documenttest::Step DayCloseTest::reportStep() const { return lastStepOf(Z_REPORT.pszCode); }

std::string DayCloseTest::clockLine() const {
    // The clock line of the last call stands between its argument line and
    // its result line; the frames' lines of the line log begin with "LL".
    const std::vector<std::string> lines = dayFileLines();
    size_t call = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("HLI {", 0) == 0) call = i;
    // The scan stops at the first "HLO" line; for "HLI {", "LL…", "clock", "HLO" it returns
    // "clock".
    for (size_t i = call + 1; i < lines.size() && lines[i].rfind("HLO", 0) != 0; ++i)
        if (lines[i].rfind("LL", 0) != 0) return lines[i];
    return "<none>";
}

void DayCloseTest::journalTotals(const std::vector<std::string>& byT, const std::vector<std::string>& byS) {
    // Option "0000" answers the 'T' totals and option "0001" the 'S' totals.
    printer.script(JOURNAL_TOTAL.pszCode, "0000", reply(byT));
    printer.script(JOURNAL_TOTAL.pszCode, "0001", reply(byS));
}

}  // namespace dayclosetest
