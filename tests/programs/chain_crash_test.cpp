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
//
// A symbolic link or a pipe under a final name is kept as it is by a job
// that fails (the link's text and the file it names unchanged), and
// replaced by the new file in a job that succeeds. A rename that fails
// while a failed job takes its set back is tried again after the job's file
// is removed, so that the earlier file is back under its name.
#include <sys/stat.h>
#include <unistd.h>

#include "kill_test.h"

namespace chaincrash {

using namespace killtest;
using zavrotest::isEntryOfKind;
using zavrotest::linkText;

// A caller's file outside the job's folder, named by symbolic links under
// final names.
constexpr char LINK_TEXT[] = "../elsewhere/caller_file.txt";
constexpr char LINKED_FILE[] = "the caller's file that the links name\r\n";

bool isFailedRename(const Event& e) { return e.failed && isRename(e); }

class ChainCrashTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Job chain = dataFileChainJob();
        chain.inputs = {{"mf.bin", binaryfiles::mfStream()}, {"mfd.bin", binaryfiles::mfdImage()}};
        ASSERT_NO_FATAL_FAILURE(startJob(chain));
    }

    // The rename of the traced run that placed the file onto the final
    // name, or none.
    const Event* placingOnto(const std::string& name) const {
        const auto placing = std::find_if(events.begin(), events.end(),
                                          [&name](const Event& e) { return isRename(e) && placedName(e) == name; });
        return placing == events.end() ? nullptr : &*placing;
    }

    // The Sintegra file is placed last: when its rename fails, the four
    // other files are taken back.
    const Event* lastPlacing() const {
        const Event* sintegra = placingOnto("out_SIN.txt");
        for (const std::string& name : job.outputs) {
            const Event* other = placingOnto(name);
            EXPECT_TRUE(sintegra == nullptr || (other != nullptr && other <= sintegra))
                << name << " not placed before out_SIN.txt";
        }
        return sintegra;
    }

    // Symbolic links to the caller's file under out_CTP.txt and under
    // out_SIN.txt (the name whose rename is made to fail), a pipe under
    // out_PAF.txt; an earlier file under the other names.
    std::string folderWithLinksAndAPipe() {
        const std::string elsewhere = workDir() + "elsewhere/";
        EXPECT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
        zavrotest::writeFile(elsewhere + "caller_file.txt", LINKED_FILE);
        const std::string folder = folderWithInputs("links", true);
        for (const char* name : {"out_CTP.txt", "out_SIN.txt", "out_PAF.txt"})
            EXPECT_EQ(unlink((folder + name).c_str()), 0);
        EXPECT_EQ(symlink(LINK_TEXT, (folder + "out_CTP.txt").c_str()), 0);
        EXPECT_EQ(symlink(LINK_TEXT, (folder + "out_SIN.txt").c_str()), 0);
        EXPECT_EQ(mkfifo((folder + "out_PAF.txt").c_str(), 0644), 0);
        return folder;
    }

    void linksAndAPipeOutliveAFailedJobAndAGoodJobReplacesThem() {
        const Event* placing = lastPlacing();
        ASSERT_NE(placing, nullptr) << "no rename onto out_SIN.txt";
        const std::string folder = folderWithLinksAndAPipe();
        const std::string linkedFile = workDir() + "elsewhere/caller_file.txt";
        EXPECT_EQ(run(folder, straceInjecting(placing->call, "error=EIO", placing->nth, linksFail)).exitCode, 1);
        for (const char* name : {"out_CTP.txt", "out_SIN.txt"}) {
            EXPECT_TRUE(isEntryOfKind(folder + name, S_IFLNK)) << name;
            EXPECT_EQ(linkText(folder + name), LINK_TEXT) << name;
        }
        EXPECT_TRUE(isEntryOfKind(folder + "out_PAF.txt", S_IFIFO));
        for (const char* name : {"out_ESP.txt", "out_.xml"})
            EXPECT_EQ(zavrotest::readFile(folder + name), EARLIER) << name;
        EXPECT_EQ(zavrotest::readFile(linkedFile), LINKED_FILE);
        expectNoTemporaryIn(folder);

        // A good job puts its new files in their place; the file the links
        // named is not touched.
        ASSERT_EQ(run(folder, {}).exitCode, 0);
        for (size_t o = 0; o < job.outputs.size(); ++o) {
            EXPECT_TRUE(isEntryOfKind(folder + job.outputs[o], S_IFREG)) << job.outputs[o];
            EXPECT_TRUE(isWholeNew(folder, o)) << job.outputs[o];
        }
        EXPECT_EQ(zavrotest::readFile(linkedFile), LINKED_FILE);
        expectNoTemporaryIn(folder);
    }

    // The rename onto out_SIN.txt fails, and so does the first rename that
    // takes the set back (the earlier file of the name placed before it
    // going back over the job's file): the job's file is removed and the
    // rename tried again, so every earlier file is back under its name and
    // none is left kept aside.
    void aRenameThatFailsWhileTheSetIsTakenBackIsTriedAgain() {
        const Event* placing = lastPlacing();
        ASSERT_NE(placing, nullptr) << "no rename onto out_SIN.txt";
        const std::string failing = placing->call + ":error=EIO:when=";
        // Which rename takes the set back first, in a run whose placing fails.
        const std::string counted = workDir() + "trace_taken_back.txt";
        ASSERT_EQ(run(folderWithInputs("taken-back", true),
                      straceWith(counted, TRACED, {failing + std::to_string(placing->nth)}, linksFail))
                      .exitCode,
                  1);
        const std::vector<Event> takenBack = eventsOf(counted);
        const auto failed = std::find_if(takenBack.begin(), takenBack.end(), isFailedRename);
        const auto firstBack = std::find_if(failed, takenBack.end(), [](const Event& e) {
            const std::string to = placedName(e);
            return isRename(e) && !to.empty() && to != "out_SIN.txt" &&
                   isKeptAsideOf(e.paths[0].substr(e.paths[0].rfind('/') + 1), to);
        });
        ASSERT_NE(firstBack, takenBack.end()) << "no rename takes an earlier file back";
        ASSERT_EQ(firstBack->call, placing->call);
        const int step = firstBack->nth - placing->nth;

        // Both renames fail, and only they (with links failing, the rename
        // that puts the earlier out_SIN.txt back lies between them).
        const std::string folder = folderWithInputs("taken-back-twice", true);
        const std::vector<std::string> before = outputsIn(folder);
        const std::string traced = workDir() + "trace_taken_back_twice.txt";
        const std::string twice = failing + std::to_string(placing->nth) + ".." + std::to_string(firstBack->nth) + "+" +
                                  std::to_string(step);
        EXPECT_EQ(run(folder, straceWith(traced, TRACED, {twice}, linksFail)).exitCode, 1);
        const std::vector<Event> retried = eventsOf(traced);
        EXPECT_EQ(std::count_if(retried.begin(), retried.end(), isFailedRename), 2);
        expectWholeFiles(folder, before, true);
        for (const std::string& name : job.outputs) EXPECT_EQ(zavrotest::readFile(folder + name), EARLIER) << name;
        expectNoTemporaryIn(folder);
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

TEST_F(ChainCrashTest, LinksAndAPipeUnderFinalNamesOutliveAFailedJobAndAGoodJobReplacesThem) {
    linksAndAPipeOutliveAFailedJobAndAGoodJobReplacesThem();
}

TEST_F(ChainCrashTest, ARenameThatFailsWhileTheSetIsTakenBackIsTriedAgain) {
    aRenameThatFailsWhileTheSetIsTakenBackIsTriedAgain();
}

// Where the file system makes no hard links, each earlier file is kept
// aside by a rename.
using ChainWithoutLinksCrashTest = WithoutLinks<ChainCrashTest>;

TEST_F(ChainWithoutLinksCrashTest, ARenameThatFailsLeavesEveryEarlierFile) { failEachRename(); }
TEST_F(ChainWithoutLinksCrashTest, AKillAtAnyWriteOrRenameLeavesEarlierOrWholeFiles) { killAtEachPoint(); }
TEST_F(ChainWithoutLinksCrashTest, LinksAndAPipeUnderFinalNamesOutliveAFailedJobAndAGoodJobReplacesThem) {
    linksAndAPipeOutliveAFailedJobAndAGoodJobReplacesThem();
}
TEST_F(ChainWithoutLinksCrashTest, ARenameThatFailsWhileTheSetIsTakenBackIsTriedAgain) {
    aRenameThatFailsWhileTheSetIsTakenBackIsTriedAgain();
}

}  // namespace chaincrash
