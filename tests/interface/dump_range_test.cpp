// The range file cut out of a generation-III journal dump in the form the
// printer's dump export writes (the header page that identifies it, the pages
// as numbered records, the closing block), by COO and by date (mode 'T').
// The journal's documents are not rebuilt on this branch yet, so the cuts are
// checked by their reading header; the dump is only read and no expansion is
// left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crypto_helpers.h"
#include "interface/ZavroInterface.h"
#include "journal/DumpInformation.h"
#include "journal_dump.h"
#include "library_test.h"
#include "reading_journal.h"
#include "test_files.h"

namespace {

using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

constexpr uint16_t DAY = 9000;  // 22/08/2024
constexpr char EXPANSION[] = "work/temp_dmp.dat";

// The dump's own reading header: a dump (kind digit 4) of tickets 120 to 130.
journal_dump::ReadingHeader dumpHeader() {
    journal_dump::ReadingHeader header;
    header.firstCoo = 120;
    header.lastCoo = 130;
    header.kindDigit = '4';
    return header;
}

// A range and what the reading header of its cut must hold.
struct RangeCase {
    const char* name;
    int kind;
    const char* first;
    const char* last;
    const char* firstCoo;
    const char* lastCoo;
    int coosOut[2];  // the COO range given back (kind 0 only; else left as set)
};
const RangeCase RANGES[] = {
    {"by COO", 2, "122", "125", "0000122", "0000125", {-1, -1}},
    {"by date", 0, "22082024", "22082024", "0000120", "0000130", {120, 130}},
};

class DumpRange : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        ASSERT_EQ(0, mkdir("work", 0755));
        // The journal holds no initial documents: the reading starts without
        // them (with their rebuilders a journal lacking them is refused).
        cEJ_III.Rebuilders().pEjData = nullptr;
        cEJ_III.Rebuilders().pSerializationData = nullptr;
        ASSERT_EQ(journaltest::writeJournalImage(
                      "journal.img", journaltest::ReadingRecipe(3, 3, journaltest::ReadingTickets(120, 130, DAY))),
                  "");
    }

    // The journal's dump as the printer's dump export writes it, as "dump.bin"
    // (the flat image is not needed after it and goes, to spare the disk).
    void writeDump() {
        std::vector<journal_dump::Unit> units;
        ASSERT_TRUE(journal_dump::unitsOfFile(journal_dump::Generation::III, "journal.img", &units));
        std::remove("journal.img");
        const std::vector<uint8_t> dump = journal_dump::exportedDump(units, dumpHeader());
        writeFile("dump.bin", std::string(dump.begin(), dump.end()));
    }

    // The reading header of a range file.
    static void expectReadingHeader(const std::string& file, const RangeCase& range) {
        ASSERT_GE(file.size(), 108u);
        EXPECT_EQ("HIIIB", file.substr(0, 5));
        EXPECT_EQ(range.firstCoo, file.substr(69, 7));
        EXPECT_EQ(range.lastCoo, file.substr(76, 7));
        EXPECT_EQ('2', file[107]) << "the kind digit of a reading";
    }
};

TEST_F(DumpRange, ThePrintersDumpIsIdentifiedAsACompressedGenerationThreeDump) {
    writeDump();
    STBINFILEINFO info = STBINFILEINFO();
    EXPECT_EQ(0, clsZavroInterface.dwVerifyBinFile("dump.bin", &info));
    EXPECT_EQ(2, info.iKind);
    EXPECT_EQ(3, info.iGeneration);
    EXPECT_EQ(1, info.iCompressed);
}

// Only the reading header is asserted: the documents come with the journal's
// rebuilders, not yet on this branch. The cut, identified in its turn, is a
// generation-III reading whatever its range.
TEST_F(DumpRange, ARangeCutFromTheDumpIsAReadingOfTheRangeAndTheDumpIsOnlyRead) {
    writeDump();
    const std::string before = cryptotest::sha256sumOf("dump.bin");
    ASSERT_EQ(64u, before.size());
    for (const RangeCase& range : RANGES) {
        SCOPED_TRACE(range.name);
        int coos[2] = {-1, -1};
        const int cut = clsZavroInterface.dwGenerateMFDbinFile(range.first, range.last, 'T', "dump.bin", nullptr,
                                                               "range.bin", "work/", nullptr, range.kind, &coos[0],
                                                               &coos[1]);
        ASSERT_EQ(0, cut);
        expectReadingHeader(readFile("range.bin"), range);
        EXPECT_EQ(range.coosOut[0], coos[0]);
        EXPECT_EQ(range.coosOut[1], coos[1]);
        STBINFILEINFO info = STBINFILEINFO();
        EXPECT_EQ(0, clsZavroInterface.dwVerifyBinFile("range.bin", &info));
        EXPECT_EQ(0, info.iKind) << "a reading";
        EXPECT_EQ(3, info.iGeneration);
        EXPECT_EQ(before, cryptotest::sha256sumOf("dump.bin")) << "the dump is only read";
        EXPECT_FALSE(fileExists(EXPANSION));
        std::remove("range.bin");
    }
}

TEST_F(DumpRange, ARangeOutsideTheDumpLeavesNoFileAndNoExpansion) {
    writeDump();
    EXPECT_NE(0, clsZavroInterface.dwGenerateMFDbinFile("500", "600", 'T', "dump.bin", nullptr, "range.bin", "work/",
                                                        nullptr, 2, nullptr, nullptr));
    EXPECT_FALSE(fileExists("range.bin"));
    EXPECT_FALSE(fileExists(EXPANSION));
}

}  // namespace
