// The fixture of the Z report and opening tests: a printer on build 250 whose
// counters, totals, tables, journal data, last document and clock are
// scripted, so that the expected day journal, "LReductionData.dat" and
// segmented journal file can be written out here from the same answers; the
// host's clock pinned and its sleeps skipped; the local time zone chosen.
#pragma once

#include <string>
#include <vector>

#include "document_fixture.h"
#include "segmented_journal.h"

namespace dayclosetest {

using documenttest::Arg;
using documenttest::JOURNAL;
using zavrotest::ReplySpec;

// The printer's files.
const std::string LAST_REDUCTION = apitest::PRINTER_FOLDER + "LReductionData.dat";
const std::string SEGMENTED = zavrotest::segmentedStem(apitest::SERIAL) + ".bin";
const std::string SEGMENTED_CLOSED = zavrotest::segmentedStem(apitest::SERIAL) + "_20240315.bin";

// Time zones written as rules: Brasília without daylight saving, and with
// daylight saving from the third Sunday of October to the third Sunday of
// February.
constexpr char TZ_STANDARD[] = "BRT3";
constexpr char TZ_SUMMER[] = "BRT3BRST,M10.3.0/0,M2.3.0/0";

class DayCloseTest : public documenttest::DocumentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The local time zone of the test (TZ).
    void useTimeZone(const char* rule);
    // The host's clock, pinned (seconds since 1970).
    static void pinHostClock(time_t now);

    // The counters before and after the Z report: the COO and the CRZ move
    // on by one; the other counters are 2, 30, 4, 5, 6, 70, 8, 9, 10, 11, 12
    // and 13 (fields 3 to 14).
    static ReplySpec counterReply(int coo, int crz);
    void countersAround(int cooBefore, int crzBefore);
    // The same with the counters read right after the report refused.
    void countersFailingAfter(int cooBefore, int crzBefore);

    // The day journal made by a first call, then every automatic file mode
    // off and the counters scripted anew; the journal's bytes then.
    std::string journalWithFileModesOff();

    // The segmented download on, with a file that holds the COOs first to
    // last and the data "DAY"; the printer's journal reading of the COO
    // after them answers with its header and the data "NEXT".
    void segmentedFileHolding(int first, int last);

    // The Z report's frame (3/2) and the clock line of the call log.
    documenttest::Step reportStep() const;
    std::string clockLine() const;

    // The journal-total answers (6/33) by 'T' and by 'S'.
    void journalTotals(const std::vector<std::string>& byT, const std::vector<std::string>& byS);

private:
    std::string oldTimeZone_;
    bool hadTimeZone_ = false;
};

}  // namespace dayclosetest
