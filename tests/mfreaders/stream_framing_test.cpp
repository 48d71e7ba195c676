// The frame of the MF record stream: what is read as a raw image instead,
// the reading header of generation 3, records of unknown types, the "ZAMM"
// end tag, and the record count.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "mf_fixture.h"
#include "mfreaders/GenMFtemps.h"
#include "mfreaders/GenMFtemps_III.h"

using namespace mftest;
using zavrotest::readFile;
using zavrotest::writeFile;

namespace {

// Day and time written into every record head below, unless a case gives its own.
constexpr uint32_t D = 9000;
constexpr uint32_t T = 43200;

// The 16-byte mf07.tmp line that one GT record becomes. Its six-byte head of time and day sits at
// offset 0, and the GT payload starts at offset 6. Streamed and imaged GT records alike are
// compared against it.
std::string gtRecordOf(uint64_t gt, uint32_t time = T) {
    return layout(16, {{0, head(time, D)}, {6, gtPayload(gt)}});
}

class StreamFramingTest : public MFWorkFileTest {};

// Two marks, four file names and two generations give sixteen runs. Each run must send the GT
// entry at address 100 to mf07.tmp exactly as gtRecordOf lays it out, so the file's name or
// extension plays no part in the choice.
TEST_F(StreamFramingTest, RawImageIsRecognisedByItsFirstBytesWhateverItsName) {
    RawEntry gt;
    gt.type = GT;
    gt.time = T;
    gt.date = D;
    gt.address = 100;
    gt.data = gtPayload(4242);
    for (uint32_t mark : {0xFFFFFFFFu, 0x08040201u}) {
        const std::string image = MFImage(mark).add(gt).end().bytes();
        for (const char* name : {"memoria.bin", "stream_mf.dat", "noextension", "mf01.txt"}) {
            for (Generation generation : {Generation::III, Generation::I_II}) {
                SCOPED_TRACE(std::string(name) + " " + nameOf(generation) + " mark " + std::to_string(mark));
                const std::string path = workDir() + "in/" + name;
                // The folder remains from earlier passes of the loops, so EEXIST counts as
                // success.
                ASSERT_EQ(mkdir((workDir() + "in").c_str(), 0700) == 0 || errno == EEXIST, true);
                writeFile(path, image);
                ASSERT_EQ(runGenerator(generation, path.c_str(), workDir().c_str()), 0);
                EXPECT_EQ(toHex(work("mf07.tmp")), toHex(gtRecordOf(4242)));
            }
        }
    }
}

// The first four bytes are taken as a little-endian u32. Bytes 01 02 04 08 read as 0x08040201, the
// second mark, while the same bytes reversed read as 0x01020408 and are not a mark. Three bytes
// cannot hold the u32, and a stream of either generation does not begin with a mark.
TEST_F(StreamFramingTest, IsDumpMFfileReadsTheFirstU32) {
    const struct {
        const char* what;
        std::string bytes;
        bool raw;
    } cases[] = {
        {"all ones", hex("ffffffff 00"), true},
        {"bytes 01 02 04 08", hex("01020408 ffff"), true},
        {"the same bytes the other way round", hex("08040201 ffff"), false},
        {"three bytes of ones", hex("ffffff"), false},
        {"an empty file", "", false},
        {"a stream of generations 1 and 2", MFStream(false).record(GT, D, T, gtPayload(1)).bytes(), false},
        {"a stream of generation 3", MFStream(true).record(GT, D, T, gtPayload(1)).bytes(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(inputPath(), c.bytes);
        // The classes of both generations must give the same answer for every case.
        EXPECT_EQ(CGenMFtemps_III().isDumpMFfile(inputPath().c_str()), c.raw);
        EXPECT_EQ(CGenMFtemps().isDumpMFfile(inputPath().c_str()), c.raw);
    }
    // A missing path, a folder and a null pointer all answer false rather than raise an error.
    EXPECT_FALSE(CGenMFtemps().isDumpMFfile((workDir() + "missing.bin").c_str()));
    EXPECT_FALSE(CGenMFtemps().isDumpMFfile(workDir().c_str()));
    EXPECT_FALSE(CGenMFtemps().isDumpMFfile(nullptr));
}

// Header-only, end-tag-first and empty inputs leave every work file empty except mf11.tmp. That
// file holds the record count 0 as four bytes.
TEST_F(StreamFramingTest, StreamWithoutRecordsGivesEmptyFilesAndACountOfZero) {
    const struct {
        const char* what;
        Generation generation;
        std::string bytes;
    } cases[] = {
        {"reading header only", Generation::III, MFStream(true).bytes()},
        {"reading header and end tag", Generation::III, MFStream(true).endTag().append("closing block").bytes()},
        {"empty file", Generation::I_II, ""},
        {"end tag first", Generation::I_II, MFStream(false).endTag().append(hex("0102030405")).bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(generate(c.generation, c.bytes), 0);
        for (const std::string& name : workFileNames(isThird(c.generation)))
            EXPECT_EQ(toHex(work(name)), name == "mf11.tmp" ? toHex(u32le(0)) : "") << name;
    }
}

// Ten unknown types sit between two GT records. The GT records still land in mf07.tmp in order,
// the second with time T + 1, and mf01, mf06 and mf10 receive none of the skipped payloads.
TEST_F(StreamFramingTest, RecordsOfUnknownTypesAreSkipped) {
    for (Generation generation : {Generation::III, Generation::I_II}) {
        SCOPED_TRACE(nameOf(generation));
        MFStream stream(isThird(generation));
        stream.record(GT, D, T, gtPayload(1));
        for (uint32_t type : {0u, 255u, 25u, 34u, 35u, 37u, 38u, 41u, 0x1D00u, 0x01000017u})
            stream.record(type, D, T, gtPayload(99));
        stream.record(GT, D, T + 1, gtPayload(2));
        ASSERT_EQ(generate(generation, stream.bytes()), 0);
        EXPECT_EQ(toHex(work("mf07.tmp")), toHex(gtRecordOf(1) + gtRecordOf(2, T + 1)));
        for (const char* other : {"mf01.tmp", "mf06.tmp", "mf10.tmp"}) EXPECT_EQ(work(other), "") << other;
    }
}

// ZAMM ends the stream only where a record type would be read, and later records are then ignored.
// Inside a payload it stays as data. In the place of a date, the day keeps the low 16 bits of ZAMM
// read as a little-endian u32, 0x415A.
TEST_F(StreamFramingTest, EndTagStandsOnlyInThePlaceOfARecordType) {
    const struct {
        const char* what;
        std::string bytes;  // after the reading header
        std::string gtFile;
    } cases[] = {
        {"end tag before any record", MFStream(false).endTag().record(GT, D, T, gtPayload(1)).bytes(), ""},
        {"end tag after one record",
         MFStream(false).record(GT, D, T, gtPayload(1)).endTag().record(GT, D, T, gtPayload(2)).bytes(),
         gtRecordOf(1)},
        {"end tag inside a payload",
         MFStream(false).record(GT, D, T, "ZAMMZAMM").record(GT, D, T, gtPayload(2)).bytes(),
         layout(16, {{0, head(T, D)}, {6, "ZAMMZAMM"}}) + gtRecordOf(2)},
        {"end tag in the place of a date",
         MFStream(false).append(u32le(GT) + "ZAMM" + u32le(T) + u16le(8) + gtPayload(3)).bytes(),
         layout(16, {{0, head(T, 0x415A)}, {6, gtPayload(3)}})},
    };
    for (const auto& c : cases) {
        for (Generation generation : {Generation::III, Generation::I_II}) {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(generation));
            // Only third-generation streams begin with a reading header, so it is prepended for
            // that generation alone. The bytes of each case are the same for both generations.
            const std::string header = isThird(generation) ? MFStream(true).bytes() : "";
            ASSERT_EQ(generate(generation, header + c.bytes), 0);
            EXPECT_EQ(toHex(work("mf07.tmp")), toHex(c.gtFile));
        }
    }
}

// Day 0x00012260 with time 86399 gives the head 7f510100 6022. The time is stored as four
// little-endian bytes (86399 is 0x0001517F), and the day keeps only its low 16 bits. A zero day
// and time give an all-zero head, so only the payload is placed.
TEST_F(StreamFramingTest, RecordHeadsKeepTheTimeAndTheLowBitsOfTheDay) {
    MFStream stream(false);
    stream.record(GT, 0x00012260, 86399, gtPayload(5)).record(GT, 0, 0, gtPayload(6));
    ASSERT_EQ(generate(Generation::I_II, stream.bytes()), 0);
    EXPECT_EQ(toHex(work("mf07.tmp")), toHex(layout(16, {{0, hex("7f510100 6022")}, {6, gtPayload(5)}}) +
                                             layout(16, {{6, gtPayload(6)}})));
}

TEST_F(StreamFramingTest, CountingTakesEveryRecordUpToTheEndOrTheEndTag) {
    // Holds a GT record and records of types 0 and 255, which generation skips but counting still
    // includes.
    const std::string three = MFStream(false)
                                  .record(GT, D, T, gtPayload(1))
                                  .record(0, D, T, "")
                                  .record(255, D, T, hex("01"))
                                  .bytes();
    // Read from byte 0, a third-generation header parses as one record cut short, so I_II counts
    // 1. A length of 0xFFFF is negative and stops the count at 4. A 2000-byte payload is stepped
    // over, so counting goes on to 7. Two trailing bytes too short for a type add nothing.
    const struct {
        const char* what;
        Generation generation;
        std::string bytes;
        int count;
    } cases[] = {
        {"empty file", Generation::I_II, "", 0},
        {"reading header only", Generation::III, MFStream(true).bytes(), 0},
        {"shorter than the reading header", Generation::III, std::string(50, 'L'), 0},
        {"types 0 and 255 count", Generation::I_II, three, 3},
        {"after the reading header", Generation::III, MFStream(true).append(three).bytes(), 3},
        {"read from byte 0, a reading header is one record cut short", Generation::I_II,
         MFStream(true).append(three).bytes(), 1},
        {"up to the end tag", Generation::I_II, three + "ZAMM" + three, 3},
        {"a last record cut short counts", Generation::I_II, three + u32le(GT) + u32le(D), 4},
        {"a record cut in its payload counts", Generation::I_II,
         MFStream(false).append(three).record(GT, D, T, 8, "abc").bytes(), 4},
        {"bytes short of a type do not", Generation::I_II, three + hex("1e00"), 3},
        {"a negative length ends the count", Generation::I_II,
         MFStream(false).append(three).record(GT, D, T, 0xFFFF, "").append(three).bytes(), 4},
        {"a payload over 1024 bytes is passed over", Generation::I_II,
         MFStream(false).append(three).record(GT, D, T, std::string(2000, 'p')).append(three).bytes(), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(inputPath(), c.bytes);
        // Each case is counted by its own generation's class.
        const int counted = isThird(c.generation) ? CGenMFtemps_III().iCountMFregisters(inputPath().c_str())
                                                  : CGenMFtemps().iCountMFregisters(inputPath().c_str());
        EXPECT_EQ(counted, c.count);
    }
    // A missing file and a null path both count as zero records.
    EXPECT_EQ(CGenMFtemps().iCountMFregisters((workDir() + "missing.bin").c_str()), 0);
    EXPECT_EQ(CGenMFtemps_III().iCountMFregisters(nullptr), 0);
}

TEST_F(StreamFramingTest, CutRecordIsCountedButFailsTheGeneration) {
    // The second record declares 8 payload bytes but carries only 5.
    const std::string bytes =
        MFStream(false).record(GT, D, T, gtPayload(1)).record(GT, D, T, 8, gtPayload(2).substr(0, 5)).bytes();
    writeFile(inputPath(), bytes);
    // Counting accepts the cut record, giving 2. Generation still answers 1, leaves only the input
    // and keeps its bytes unchanged.
    EXPECT_EQ(CGenMFtemps().iCountMFregisters(inputPath().c_str()), 2);
    EXPECT_EQ(generate(Generation::I_II, bytes), 1);
    EXPECT_EQ(files(), std::vector<std::string>{"input.bin"});
    EXPECT_EQ(readFile(inputPath()), bytes);
}

}  // namespace
