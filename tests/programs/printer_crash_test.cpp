// The legal files of the data-file chain on the printer road are never left
// half made: printer_runner downloads the fiscal memory and the journal
// memory from an emulated printer it starts in its own process, and strace
// kills it at each distinct write (the first of every run of writes to one
// file), at each rename and link and at the first of each run of unlinks of
// the job's thread, or makes one of its renames fail; the line to the
// printer and the printer's own thread are no kill points. Whatever the
// point, every file of the job's final names is either the file it was,
// untouched, or the whole new file (the COTEPE file and the mirror signed);
// a failed job leaves every earlier file as it was; and a later run in the
// same folder makes the whole set and leaves no temporary file, neither
// beside the outputs nor in the printer folder.
#include <algorithm>
#include <filesystem>

#include "kill_test.h"

namespace printercrash {

using namespace killtest;

class PrinterCrashTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Job chain = dataFileChainJob();
        chain.program = ZAVRO_PRINTER_RUNNER;
        chain.startMark = "port-open";
        ASSERT_NO_FATAL_FAILURE(startJob(chain));
    }

    // No file of a temporary form below the folder: the work files of the
    // downloads and of the generation are gone or in place.
    static void expectNoTemporaryBelow(const std::string& folder) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find('~'), std::string::npos) << "a temporary file left: " << entry.path();
            EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file left: " << entry.path();
        }
    }
};

TEST_F(PrinterCrashTest, AKillAtAnyWriteOrRenameLeavesEarlierOrWholeFiles) {
    // The downloads' files are kill points too.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const Event& e) { return e.target.find("temp_mf.bin") != std::string::npos; }));
    killAtEachPoint();
    expectNoTemporaryBelow(workDir() + "kills");
}

TEST_F(PrinterCrashTest, ARenameThatFailsLeavesEveryEarlierFile) {
    failEachRename();
    expectNoTemporaryBelow(workDir() + "renames");
}

}  // namespace printercrash
