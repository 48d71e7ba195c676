// The legal files of the data-file chain are never left half made: strace
// kills the chain's program at each distinct write (the first of every run
// of writes to one file), at each rename and link it makes and at the first
// of each run of unlinks, or makes one of its renames fail. Whatever the
// point, every file of the job's final names is either the file it was,
// untouched, or the whole new file (the COTEPE file and the mirror signed);
// a failed job leaves every earlier file as it was; and a later run in the
// same folder makes the whole set and removes the killed runs' temporary
// files. The same holds where every hard link fails, as on a FAT or exFAT
// pen drive.
#include "kill_test.h"

namespace chaincrash {

using namespace killtest;

class ChainCrashTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Job chain = dataFileChainJob();
        chain.inputs = {{"mf.bin", binaryfiles::mfStream()}, {"mfd.bin", binaryfiles::mfdImage()}};
        ASSERT_NO_FATAL_FAILURE(startJob(chain));
    }
};

TEST_F(ChainCrashTest, AKillAtAnyWriteOrRenameLeavesEarlierOrWholeFiles) { killAtEachPoint(); }

// In a folder without the output files, the job first checks that each can
// be created, before it writes anything: a kill at each unlink of that check
// leaves no file under a final name (the check's probes are temporary files
// of their own, which the next run removes).
TEST_F(ChainCrashTest, AKillDuringTheCheckOfTheNamesLeavesNoFileUnderThem) {
    int checks = 0;
    for (const Event& e : freshEvents) {
        if (e.call == "write") break;
        if (e.call.compare(0, 6, "unlink") != 0) continue;
        ++checks;
        SCOPED_TRACE("killed at " + e.call + " " + std::to_string(e.nth) + " (" + e.target + ")");
        const std::string folder = folderWithInputs("check" + std::to_string(checks), false);
        EXPECT_TRUE(run(folder, straceInjecting(e.call, "signal=SIGKILL", e.nth)).killed);
        for (const std::string& name : job.outputs) EXPECT_FALSE(zavrotest::fileExists(folder + name)) << name;
        expectNextRunWhole(folder);
    }
    EXPECT_GT(checks, 0);
}

TEST_F(ChainCrashTest, ARenameThatFailsLeavesEveryEarlierFile) { failEachRename(); }

// Where the file system makes no hard links, each earlier file is kept
// aside by a rename.
using ChainWithoutLinksCrashTest = WithoutLinks<ChainCrashTest>;

TEST_F(ChainWithoutLinksCrashTest, ARenameThatFailsLeavesEveryEarlierFile) { failEachRename(); }
TEST_F(ChainWithoutLinksCrashTest, AKillAtAnyWriteOrRenameLeavesEarlierOrWholeFiles) { killAtEachPoint(); }

}  // namespace chaincrash
