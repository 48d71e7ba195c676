// The kill tests of the jobs that make a legal file apart from the data-file
// chain: the reading mirror of an MF file (signed), the split of an Ato
// COTEPE file into day files, and the Z reduction's journal-only day file
// (signed before it gets its day name). Each is killed at each distinct write,
// rename, link and unlink, and has each of its renames made to fail: no
// final name ever holds a part of a file or an unsigned mirror, no earlier
// file is lost, the caller's input never changes, and a later run makes the
// whole set and removes what the killed runs left. The split and the day
// file are also placed where every hard link fails, as on a FAT or exFAT
// pen drive.
#include "../writers/day_files_fixture.h"
#include "kill_test.h"
#include "mf_files.h"

namespace exportcrash {

using namespace killtest;

// A fiscal memory with a user and a Z reduction on each of three days.
std::string memoryOfThreeDays() {
    mftest::MFStream stream(false);
    stream.record(mftest::SERIALIZATION, 4400, 100, binaryfiles::serialization(binaryfiles::SERIAL, "QR-P31 GXII"))
        .record(mftest::FISCALIZATION, 4401, 100,
                mftest::fiscalizationPayload("12.345.678/0001-95", "110.042.490.114", "", "ABCDEFGHIJ", 0x32, 0))
        .record(mftest::GT, 4401, 200, mftest::gtPayload(0));
    for (uint32_t crz = 1; crz <= 3; ++crz) {
        mftest::ZReduction z;
        z.crz = crz;
        z.coo = crz * 10;
        z.gross = 1000 * crz;
        stream.record(mftest::Z_REDUCTION, 4401 + crz, 79200, mftest::zPayload(z));
    }
    return stream.bytes();
}

class MirrorCrashTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Job mirror;
        mirror.arguments = {"mirror"};
        mirror.inputs = {{"mf.bin", memoryOfThreeDays()}};
        mirror.outputs = {"lmfDOC_ESP.txt"};
        mirror.signedOutputs = mirror.outputs;
        ASSERT_NO_FATAL_FAILURE(startJob(mirror));
    }
};

TEST_F(MirrorCrashTest, AKillAtAnyWriteOrRenameLeavesTheEarlierOrTheWholeSignedMirror) { killAtEachPoint(); }
TEST_F(MirrorCrashTest, ARenameThatFailsLeavesTheEarlierMirror) { failEachRename(); }

class SplitCrashTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Job split;
        split.arguments = {"split"};
        // The splitter's own whole input of two days, beside its tests.
        split.inputs = {{"in_CTP.txt", zavrotest::readFile(std::string(ZAVRO_TEST_SOURCE_DIR) +
                                                           "/../writers/golden/split_whole_CTP.txt")}};
        split.outputs = {"in_CTP_0027.txt", "in_CTP_0028.txt"};
        ASSERT_NO_FATAL_FAILURE(startJob(split));
    }
};

TEST_F(SplitCrashTest, AKillAtAnyWriteOrRenameLeavesEarlierOrWholeDayFiles) { killAtEachPoint(); }
TEST_F(SplitCrashTest, ARenameThatFailsLeavesEveryEarlierDayFile) { failEachRename(); }

// Where the file system makes no hard links, each earlier day file is kept
// aside by a rename.
using SplitWithoutLinksCrashTest = WithoutLinks<SplitCrashTest>;

TEST_F(SplitWithoutLinksCrashTest, ARenameThatFailsLeavesEveryEarlierDayFile) { failEachRename(); }
TEST_F(SplitWithoutLinksCrashTest, AKillAtAnyWriteOrRenameLeavesEarlierOrWholeDayFiles) { killAtEachPoint(); }

// A job of day_runner: the calls before the day is recorded are no kill points.
Job dayRunnerJob() {
    Job day;
    day.program = ZAVRO_DAY_RUNNER;
    day.startMark = "day-recorded";
    return day;
}

class DayFileCrashTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Job day = dayRunnerJob();
        // The journal-only file reads no fiscal memory.
        day.outputs = {dayfiles::COTEPE_DETAIL};
        day.signedOutputs = day.outputs;
        ASSERT_NO_FATAL_FAILURE(startJob(day));
    }
};

TEST_F(DayFileCrashTest, AKillAtAnyWriteOrRenameLeavesTheEarlierOrTheWholeSignedDayFile) { killAtEachPoint(); }
TEST_F(DayFileCrashTest, ARenameThatFailsLeavesTheEarlierDayFile) { failEachRename(); }

// The whole day's three files (Ato COTEPE, PAF-ECF, Sintegra), placed as
// one set.
class WholeDayCrashTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Job day = dayRunnerJob();
        day.arguments = {"whole"};
        day.outputs = {dayfiles::COTEPE, dayfiles::PAF_WITH_CODE, dayfiles::SINTEGRA};
        ASSERT_NO_FATAL_FAILURE(startJob(day));
    }
};

// Where the file system makes no hard links, each earlier day file is kept
// aside by a rename.
using WholeDayWithoutLinksCrashTest = WithoutLinks<WholeDayCrashTest>;

TEST_F(WholeDayWithoutLinksCrashTest, ARenameThatFailsLeavesEveryEarlierDayFile) { failEachRename(); }

}  // namespace exportcrash
