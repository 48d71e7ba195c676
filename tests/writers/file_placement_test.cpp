// A set of files placed over earlier ones, where the file system makes hard
// links and where it makes none (a FAT or exFAT drive, a share): a place
// that fails leaves the earlier file under its name, a set taken back has
// every earlier file back under its name, and a set kept has every new file
// placed and no earlier file left aside. A symbolic link or a pipe under a
// final name is kept and comes back as it is.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "library_test.h"
#include "writers/FilePlacement.h"

namespace {

// While set, every hard link fails as on a file system without them.
bool gLinksFail = false;
int gLinksRefused = 0;

}  // namespace

// The library's hard links come here: made, or refused while gLinksFail is set.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    if (!gLinksFail) return static_cast<int>(syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
    ++gLinksRefused;
    errno = EPERM;
    return -1;
}

namespace {

using zavrotest::isEntryOfKind;
using zavrotest::linkText;
using zavrotest::readFile;
using zavrotest::writeFile;

class FilePlacementTest : public zavrotest::LibraryTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        gLinksFail = GetParam();
        gLinksRefused = 0;
    }
    void TearDown() override {
        // Without hard links, the earlier files were kept by renames.
        if (gLinksFail) {
            EXPECT_GT(gLinksRefused, 0);
        }
        gLinksFail = false;
        LibraryTest::TearDown();
    }
    // Earlier files of a.txt and b.txt, and the job's new files.
    static void writeEarlierAndNewFiles() {
        writeFile("a.txt", "earlier a");
        writeFile("b.txt", "earlier b");
        for (const char* name : {"new_a", "new_b", "new_c"}) writeFile(name, std::string("job's ") + name);
    }
    // The names in the working folder, and those of them kept aside.
    static std::vector<std::string> names() { return zavrotest::listDir("."); }
    static std::vector<std::string> keptAside() {
        std::vector<std::string> kept;
        for (const std::string& name : names())
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".kept") == 0) kept.push_back(name);
        return kept;
    }
};

TEST_P(FilePlacementTest, APlaceThatFailsLeavesTheEarlierFile) {
    writeFile("a.txt", "earlier a");
    FilePlacement placing;
    // The rename fails: the new file is not there.
    EXPECT_FALSE(placing.bPlace("new_a", "a.txt"));
    EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(readFile("a.txt"), "earlier a");

    // A name whose earlier file cannot be kept (no name beside it fits) is
    // not placed: both files stay as they were.
    const std::string longName(250, 'b');
    writeFile(longName, "earlier b");
    writeFile("new_b", "new b");
    EXPECT_FALSE(placing.bPlace("new_b", longName.c_str()));
    EXPECT_EQ(readFile(longName), "earlier b");
    EXPECT_EQ(readFile("new_b"), "new b");
    placing.vRollBack();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", longName, "new_b"}));
    EXPECT_EQ(readFile("a.txt"), "earlier a");
}

TEST_P(FilePlacementTest, ASetTakenBackHasEveryEarlierFileBack) {
    writeEarlierAndNewFiles();
    FilePlacement placing;
    ASSERT_TRUE(placing.bPlace("new_a", "a.txt"));
    ASSERT_TRUE(placing.bPlace("new_c", "c.txt"));
    ASSERT_TRUE(placing.bPlace("new_b", "b.txt"));
    EXPECT_EQ(readFile("a.txt"), "job's new_a");
    // While the set is placed, each earlier file is kept aside.
    const std::vector<std::string> kept = keptAside();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(readFile(kept[0]) + "|" + readFile(kept[1]), "earlier a|earlier b");
    EXPECT_FALSE(placing.bPlace("new_d", "d.txt"));

    placing.vRollBack();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(readFile("a.txt"), "earlier a");
    EXPECT_EQ(readFile("b.txt"), "earlier b");
}

TEST_P(FilePlacementTest, ASetKeptHasEveryNewFilePlaced) {
    writeEarlierAndNewFiles();
    {
        FilePlacement placing;
        ASSERT_TRUE(placing.bPlace("new_a", "a.txt"));
        ASSERT_TRUE(placing.bPlace("new_b", "b.txt"));
        ASSERT_TRUE(placing.bPlace("new_c", "c.txt"));
        placing.vKeep();
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(readFile("a.txt"), "job's new_a");
    EXPECT_EQ(readFile("b.txt"), "job's new_b");
    EXPECT_EQ(readFile("c.txt"), "job's new_c");
}

// A symbolic link and a pipe under final names are the caller's entries:
// a set taken back has them back as they were (the link's text, the file it
// names untouched), and a set kept has the new files in their place.
TEST_P(FilePlacementTest, ALinkOrAPipeUnderAFinalNameIsKeptAsItIs) {
    writeFile("target", "the file the link names");
    ASSERT_EQ(symlink("target", "a.txt"), 0);
    ASSERT_EQ(mkfifo("b.txt", 0644), 0);
    const auto writeNewFiles = [] {
        for (const char* name : {"new_a", "new_b"}) writeFile(name, std::string("job's ") + name);
    };
    writeNewFiles();
    {
        FilePlacement placing;
        ASSERT_TRUE(placing.bPlace("new_a", "a.txt"));
        ASSERT_TRUE(placing.bPlace("new_b", "b.txt"));
        EXPECT_EQ(readFile("a.txt"), "job's new_a");
        EXPECT_EQ(keptAside().size(), 2u);
        placing.vRollBack();
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "target"}));
    EXPECT_TRUE(isEntryOfKind("a.txt", S_IFLNK));
    EXPECT_EQ(linkText("a.txt"), "target");
    EXPECT_TRUE(isEntryOfKind("b.txt", S_IFIFO));
    EXPECT_EQ(readFile("target"), "the file the link names");

    writeNewFiles();
    {
        FilePlacement placing;
        ASSERT_TRUE(placing.bPlace("new_a", "a.txt"));
        ASSERT_TRUE(placing.bPlace("new_b", "b.txt"));
        placing.vKeep();
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "target"}));
    EXPECT_TRUE(isEntryOfKind("a.txt", S_IFREG));
    EXPECT_EQ(readFile("a.txt"), "job's new_a");
    EXPECT_EQ(readFile("b.txt"), "job's new_b");
    EXPECT_EQ(readFile("target"), "the file the link names");
}

std::string linksNamed(const ::testing::TestParamInfo<bool>& links) { return links.param ? "Refused" : "Made"; }

INSTANTIATE_TEST_SUITE_P(HardLinks, FilePlacementTest, ::testing::Values(false, true), linksNamed);

}  // namespace
