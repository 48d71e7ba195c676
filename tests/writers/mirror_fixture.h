// Fixture of the text mirror tests: a writer whose issue-line clock is fixed
// and whose file lies in the test's directory, readers of its lines, texts
// written in UTF-8 and compared as the Latin-1 bytes the mirror holds, and
// small records of a bakery's documents.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library_test.h"
#include "writers/DOCESP.h"

namespace mirrortest {

constexpr char MIRROR_FILE[] = "job_ESP.txt";

// 05/03/2024 14:30:07 in the test's local time: the moment every test's
// mirror is written (set with CLK_Set_Now).
time_t fixedClock();
// The Latin-1 bytes of a UTF-8 text (every character below 256).
std::string latin1(const std::string& utf8);
// The lines of a mirror file, without their line feeds; a last piece without
// a line feed is a line too.
std::vector<std::string> linesOf(const std::string& file);
// The bytes of a golden file of tests/writers/golden.
std::string golden(const std::string& name);
// The text followed by blanks up to 56 columns.
std::string padded(const std::string& text);
// The left text, blanks, and the right text ending at the column.
std::string endingAt(const std::string& left, const std::string& right, size_t column = 56);

// Records of the fixtures.
STHEADERDATA header();
STHEADERDATA_III headerIII();
STCOUNTERS counters();
STCOUNTERS_III countersIII();
STCUSTOMERDATA customer();
STFOOTERDATA footer();
STVATS vats();
STREPORTXZ report();
STREPORTXZ_III reportIII();
STRESTARTS restarts(int count);
STEJREADING readings();
STUSERS users();
STJOURNALDAY journalDay(int crz, int date);
STJOURNALMONTH journalMonth();
STJOURNALTOTAL journalTotal();
STGENERALDATA generalData(int remaining);

class MirrorTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new writer on a new file in a new directory, for the next row of a
    // table.
    void restart();
    // The file after the final flush.
    std::string finish();
    // Its lines.
    std::vector<std::string> finishLines() { return linesOf(finish()); }

    std::unique_ptr<DOCESP> mirror;
};

}  // namespace mirrortest
