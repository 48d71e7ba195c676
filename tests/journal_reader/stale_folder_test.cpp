// The working folders of killed test runs (journal images of hundreds of
// megabytes among them) are removed by the next run; the folders of live
// tests, kept folders and folders of other names are left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library_test.h"
#include "test_files.h"

namespace {

using zavrotest::endedProcess;

class StaleFolders : public zavrotest::LibraryTest {
protected:
    std::string base;

    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        base = workDir() + "base";
        ASSERT_EQ(0, mkdir(base.c_str(), 0700));
    }
    // A folder in the base with a file in it, as a test leaves it.
    std::string folder(const std::string& name) {
        const std::string path = base + "/" + name;
        EXPECT_EQ(0, mkdir(path.c_str(), 0700)) << name;
        zavrotest::writeFile(path + "/journal.img", std::string(4096, '\xFF'));
        return path;
    }
};

TEST_F(StaleFolders, OnlyFoldersOfEndedUnlockedUnkeptRunsAreRemoved) {
    const std::string ended = std::to_string(endedProcess());
    const std::string alive = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    folder("zavrotest." + ended + ".a1B2c3");
    folder("zavrotest." + ended + ".d4E5f6");
    zavrotest::writeFile(folder("zavrotest." + ended + ".kept00") + "/zavrotest.kept", "");
    const int lock = open(folder("zavrotest." + ended + ".locked").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(0, flock(lock, LOCK_EX));
    folder("zavrotest." + alive + ".alive0");
    folder("zavrotest." + self + ".mine00");
    folder("zavrotest.Xy12Z9");           // the older name, without a process id
    folder("zavrotest." + ended + ".long000");
    folder("other." + ended + ".a1B2c3");
    zavrotest::writeFile(base + "/zavrotest." + ended + ".file00", "not a folder");

    zavrotest::removeStaleTestFolders(base);
    close(lock);

    const std::vector<std::string> left = zavrotest::listDir(base);
    std::vector<std::string> expected = {"other." + ended + ".a1B2c3",
                                         "zavrotest." + alive + ".alive0",
                                         "zavrotest." + ended + ".file00",
                                         "zavrotest." + ended + ".kept00",
                                         "zavrotest." + ended + ".locked",
                                         "zavrotest." + ended + ".long000",
                                         "zavrotest." + self + ".mine00",
                                         "zavrotest.Xy12Z9"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, left);
}

}  // namespace
