// The dump reading bridge over flat and compressed generation-III dumps of
// store-built journals: the range kinds it takes, the chunks it hands out
// (the same image from a flat dump and from its compressed form), the COO
// range of a reading by dates, a flat dump left unchanged, the expansion
// removed after the reading and after a failed first chunk, a stale
// expansion never read, and the refusals (generation, index past the
// memory, unreadable dump, over-long folder).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "crypto_helpers.h"
#include "journal/DumpInformation.h"
#include "journal_dump.h"
#include "journal_text_helpers.h"
#include "reading_fixture.h"
#include "test_files.h"

using namespace ejfw;
using ejtest::Chunk;

namespace {

constexpr uint16_t DAY = 9000;  // 22/08/2024

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

STBINFILEINFO Info(int generation, int compressed) {
    STBINFILEINFO info{};
    info.iKind = 2;
    info.iGeneration = generation;
    info.iCompressed = compressed;
    return info;
}

// Tickets 120 to 130 of one day: a flat generation-III dump.
void WriteJournal(const std::string& path) {
    ASSERT_EQ(journaltest::writeJournalImage(path, journaltest::ReadingRecipe(3, 3, journaltest::ReadingTickets(120, 130, DAY))), "");
}

// The compressed form of a flat dump.
void Compress(const std::string& flatPath, const std::string& dumpPath) {
    std::vector<journal_dump::Unit> units;
    ASSERT_TRUE(journal_dump::unitsOfFile(journal_dump::Generation::III, flatPath, &units)) << flatPath;
    const auto dump = journal_dump::compressed(journal_dump::Generation::III, units);
    zavrotest::writeFile(dumpPath, std::string(dump.begin(), dump.end()));
}

class DumpBridge : public zavrotest::LibraryTest {
protected:
    CDumpInformation bridge{};
    char first[16] = "120";
    char last[16] = "130";
    unsigned char folder[16] = "work/";

    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        ASSERT_EQ(0, mkdir("work", 0755));
        // The stand-in rebuilder alone: these journals hold no initial documents.
        cEJ_III.Rebuilders() = ejfw::tEJRebuilders<CZavroEJInterface_III>{};
        for (uint16_t type : {1, 3, 8}) cEJ_III.Rebuilders().apDocument[type] = journaltest::CopyDocument<CZavroEJInterface_III>;
        ejtest::PinLocalClock(2024, 8, 21, 12, 0, 0);
    }

    // A whole reading: the chunks joined as the interface joins them; the
    // first failing code goes to *failed.
    Chunk Read(char* dump, STBINFILEINFO info, int kind, int* failed = nullptr) {
        Chunk joined;
        int result = bridge.iInitialize('T', dump, folder, &info, kind, first, last);
        if (result == 0) {
            std::vector<char> data(4513);
            bool more = false;
            int length = 0;
            char header[DUMP_HEADER_LINE] = {};
            result = bridge.GetFirstBlock(&info, &more, data.data(), &length, header);
            std::vector<Chunk> chunks;
            for (int calls = 0; result == 0; ++calls) {
                chunks.emplace_back(data.begin(), data.begin() + length);
                if (!more || calls > 1000) break;
                result = bridge.iGetNextBlock(&info, &more, data.data(), &length);
            }
            if (result == 0) bridge.iFinalize(&info);
            joined = ejtest::JoinChunks(chunks);
        }
        if (failed != nullptr) *failed = result;
        return joined;
    }
};

}  // namespace

TEST_F(DumpBridge, RangeKinds) {
    WriteJournal("dump.img");
    char dump[] = "dump.img";
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 1}, {-1, 1}};
    for (const auto& [kind, expected] : cases) {
        STBINFILEINFO info = Info(3, 0);
        EXPECT_EQ(expected, bridge.iInitialize('T', dump, folder, &info, kind, first, last)) << kind;
    }
}

TEST_F(DumpBridge, AFlatDumpIsReadInPlaceAndLeftAsItWas) {
    WriteJournal("dump.img");
    const std::string before = cryptotest::sha256sumOf("dump.img");
    ASSERT_EQ(64u, before.size());
    char dump[] = "dump.img";
    int failed = -1;
    const Chunk image = Read(dump, Info(3, 0), DUMP_RANGE_COO, &failed);
    ASSERT_EQ(0, failed);
    ASSERT_GE(image.size(), 108u);
    EXPECT_EQ("HIIIB", std::string(image.begin(), image.begin() + 5));
    EXPECT_EQ("0000120", std::string(image.begin() + 69, image.begin() + 76));
    EXPECT_EQ("0000130", std::string(image.begin() + 76, image.begin() + 83));
    EXPECT_EQ(before, cryptotest::sha256sumOf("dump.img"));
    EXPECT_FALSE(Exists("work/temp_dmp.dat"));
    unsigned int found[2] = {7, 7};
    bridge.vGetCOOs(&found[0], &found[1]);
    EXPECT_EQ(0u, found[0]);
    EXPECT_EQ(0u, found[1]);
}

TEST_F(DumpBridge, ACompressedDumpGivesTheSameImageAndLeavesNoExpansion) {
    WriteJournal("flat.img");
    Compress("flat.img", "dump.cmp");
    char flatPath[] = "flat.img", dumpPath[] = "dump.cmp";
    const Chunk fromFlat = Read(flatPath, Info(3, 0), DUMP_RANGE_ALL);
    int failed = -1;
    const Chunk fromDump = Read(dumpPath, Info(3, 1), DUMP_RANGE_ALL, &failed);
    ASSERT_EQ(0, failed);
    EXPECT_EQ(fromFlat, fromDump);
    EXPECT_FALSE(Exists("work/temp_dmp.dat"));
    // Each reading started the store once and replayed the journal silently once.
    EXPECT_EQ(2u, cEJ_III.ReadingCounts().dwStoreStarts);
    EXPECT_EQ(2u, cEJ_III.ReadingCounts().dwSilentReplays);
    EXPECT_EQ(2u, cEJ_III.ReadingCounts().dwLimitLookups);
}

TEST_F(DumpBridge, AReadingByDatesReportsItsCooRange) {
    WriteJournal("dump.img");
    char dump[] = "dump.img";
    std::snprintf(first, sizeof first, "22082024");
    std::snprintf(last, sizeof last, "22082024");
    int failed = -1;
    Read(dump, Info(3, 0), DUMP_RANGE_DATES, &failed);
    ASSERT_EQ(0, failed);
    unsigned int found[2] = {};
    bridge.vGetCOOs(&found[0], &found[1]);
    EXPECT_EQ(120u, found[0]);
    EXPECT_EQ(130u, found[1]);
    // The conversion and the reading by COO it runs share one read of the journal's limits.
    EXPECT_EQ(1u, cEJ_III.ReadingCounts().dwLimitLookups);
    EXPECT_EQ(1u, cEJ_III.ReadingCounts().dwStoreStarts);
}

TEST_F(DumpBridge, AFailedFirstChunkRemovesTheExpansion) {
    WriteJournal("flat.img");
    Compress("flat.img", "dump.cmp");
    std::remove("flat.img");
    char dump[] = "dump.cmp";
    std::snprintf(first, sizeof first, "500");
    std::snprintf(last, sizeof last, "600");
    STBINFILEINFO info = Info(3, 1);
    ASSERT_EQ(0, bridge.iInitialize('T', dump, folder, &info, DUMP_RANGE_COO, first, last));
    EXPECT_TRUE(Exists("work/temp_dmp.dat"));
    bool more = true;
    int length = -5;
    std::vector<char> data(4513, 'x');
    char header[DUMP_HEADER_LINE] = {};
    EXPECT_EQ(1795, bridge.GetFirstBlock(&info, &more, data.data(), &length, header));
    EXPECT_FALSE(Exists("work/temp_dmp.dat"));
    EXPECT_TRUE(more);
    EXPECT_EQ(-5, length);
}

TEST_F(DumpBridge, ChunksOnlyAfterTheirSteps) {
    WriteJournal("dump.img");
    char dump[] = "dump.img";
    STBINFILEINFO info = Info(3, 0);
    bool more = false;
    int length = 0;
    std::vector<char> data(4513);
    EXPECT_EQ(1, bridge.GetFirstBlock(&info, &more, data.data(), &length, nullptr)) << "no image named";
    ASSERT_EQ(0, bridge.iInitialize('T', dump, folder, &info, DUMP_RANGE_COO, first, last));
    EXPECT_EQ(1, bridge.iGetNextBlock(&info, &more, data.data(), &length)) << "no first chunk";
    ASSERT_EQ(0, bridge.GetFirstBlock(&info, &more, data.data(), &length, nullptr));
    EXPECT_EQ(0, bridge.iGetNextBlock(&info, &more, data.data(), &length));
    bridge.iFinalize(&info);
    EXPECT_EQ(1, bridge.iGetNextBlock(&info, &more, data.data(), &length)) << "after the end";
}

TEST_F(DumpBridge, AStaleExpansionIsNeverRead) {
    WriteJournal("flat.img");
    ASSERT_EQ(0, std::rename("flat.img", "work/temp_dmp.dat")) << "a whole image left under the expansion's name";
    char missing[] = "no-such-dump.cmp";
    STBINFILEINFO info = Info(3, 1);
    EXPECT_NE(0, bridge.iInitialize('T', missing, folder, &info, DUMP_RANGE_COO, first, last));
    EXPECT_FALSE(Exists("work/temp_dmp.dat"));
}

TEST_F(DumpBridge, Refusals) {
    WriteJournal("flat.img");
    // A compressed dump whose page index lies past the memory.
    auto units = std::vector<journal_dump::Unit>{journal_dump::unitOf(journal_dump::Generation::III, 0x20000, 0x11)};
    const auto pastMemory = journal_dump::compressed(journal_dump::Generation::III, units);
    zavrotest::writeFile("past.cmp", std::string(pastMemory.begin(), pastMemory.end()));
    char flat[] = "flat.img", past[] = "past.cmp", missing[] = "missing.img";
    STBINFILEINFO info = Info(4, 0);
    EXPECT_EQ(1, bridge.iInitialize('T', flat, folder, &info, DUMP_RANGE_COO, first, last)) << "generation 4";
    bool more = false;
    int length = 0;
    std::vector<char> data(4513);
    EXPECT_NE(0, bridge.GetFirstBlock(&info, &more, data.data(), &length, nullptr));
    EXPECT_NE(0, bridge.iGetNextBlock(&info, &more, data.data(), &length));
    info = Info(3, 1);
    EXPECT_EQ(1799, bridge.iInitialize('T', past, folder, &info, DUMP_RANGE_COO, first, last))
        << "index past the memory: a damaged dump";
    EXPECT_FALSE(Exists("work/temp_dmp.dat"));
    info = Info(3, 0);
    EXPECT_EQ(1799, bridge.iInitialize('T', missing, folder, &info, DUMP_RANGE_COO, first, last))
        << "no dump: one that cannot be read";
    std::string longFolder(600, 'd');
    longFolder += "/";
    std::vector<unsigned char> folderBytes(longFolder.begin(), longFolder.end());
    folderBytes.push_back(0);
    info = Info(3, 1);
    EXPECT_EQ(1, bridge.iInitialize('T', past, folderBytes.data(), &info, DUMP_RANGE_COO, first, last))
        << "folder too long";
}

// A damaged, cut or unreadable dump gets its own answer, 1799, never the
// 1796 of a user that is not the journal's: a compressed dump cut inside a
// page is refused by the expansion, and a dump whose journal holds no user
// number (no readable user-number record) by the first chunk; either way
// no expansion is left.
TEST_F(DumpBridge, ADamagedDumpIsNotAWrongUser) {
    WriteJournal("flat.img");
    Compress("flat.img", "whole.cmp");
    const std::string whole = zavrotest::readFile("whole.cmp");
    zavrotest::writeFile("cut.cmp", whole.substr(0, whole.size() - 100));
    char cut[] = "cut.cmp";
    STBINFILEINFO info = Info(3, 1);
    EXPECT_EQ(1799, bridge.iInitialize('T', cut, folder, &info, DUMP_RANGE_COO, first, last));
    EXPECT_FALSE(Exists("work/temp_dmp.dat"));

    // The same journal with its blocks blanked: the store opens the image but
    // finds no user number in it.
    const std::string erased(whole.size(), '\xFF');
    zavrotest::writeFile("blank.img", erased);
    zavrotest::writeFile("blank.cmp", whole.substr(0, 4228));  // the lead record alone: an erased image
    for (const auto& [name, compressed] : {std::pair<const char*, int>{"blank.img", 0}, {"blank.cmp", 1}}) {
        SCOPED_TRACE(name);
        std::vector<char> path(name, name + std::strlen(name) + 1);
        info = Info(3, compressed);
        ASSERT_EQ(0, bridge.iInitialize('T', path.data(), folder, &info, DUMP_RANGE_COO, first, last));
        bool more = false;
        int length = 0;
        std::vector<char> data(4513);
        EXPECT_EQ(1799, bridge.GetFirstBlock(&info, &more, data.data(), &length, nullptr));
        EXPECT_FALSE(Exists("work/temp_dmp.dat"));
    }
    // The whole dump still reads.
    char dump[] = "whole.cmp";
    int failed = -1;
    Read(dump, Info(3, 1), DUMP_RANGE_COO, &failed);
    EXPECT_EQ(0, failed);
}
