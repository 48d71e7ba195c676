// The removal of the temporary files that killed runs left beside a final
// name: both temporary forms ("<stem>~<pid>-<tag>" with the work files named
// after it, and "<final>.<pid>-<n>.tmp") are removed when their process is
// gone, and nothing else: not a living process's file, not a caller's file
// that only looks like one, not a folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "library_test.h"
#include "link/FileReplacement.h"
#include "link/TemporaryNames.h"

namespace {

using zavrotest::fileExists;

class TemporaryNamesSweep : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        gone = std::to_string(zavrotest::endedProcess());
        // The test's parent lives as long as the test does.
        living = std::to_string(static_cast<long>(getppid()));
    }
    std::string gone;
    std::string living;
};

TEST_F(TemporaryNamesSweep, RemovesOnlyTheTemporariesOfGoneProcesses) {
    const struct {
        std::string name;
        bool removed;
    } rows[] = {
        // A killed run's files of either form, and a work file named after the first.
        {"out.bin." + gone + "-0.tmp", true},
        {"out.bin." + gone + "-4294967295.tmp", true},
        {"out~" + gone + "-a0z", true},
        {"out~" + gone + "-a0z.coupons.tmp", true},
        // A living process's files.
        {"out.bin." + living + "-0.tmp", false},
        {"out~" + living + "-a0z", false},
        // The caller's files, some of them much like a temporary one.
        {"out.bin", false},
        {"out.bin.1", false},
        {"out.bin." + gone + "-0.tmp.keep", false},
        {"out.bin." + gone + "-0.txt", false},
        {"out.bin." + gone + "-.tmp", false},
        {"out.bin." + gone + "0.tmp", false},
        {"out.bin.-0.tmp", false},
        {"out.bin.x" + gone + "-0.tmp", false},
        {"out.bin.12345678901-0.tmp", false},
        {"out.bin.0-0.tmp", false},
        {"out.bin.1-12345678901.tmp", false},
        {"xout.bin." + gone + "-0.tmp", false},
        {"ut.bin." + gone + "-0.tmp", false},
        {"out.txt." + gone + "-0.tmp", false},
        {"out~" + gone + "-ab", false},
        {"out~" + gone + "-aBc", false},
        {"out~-abc", false},
        {"out~" + gone + "_abc", false},
        {"out~12345678901-abc", false},
        {"other~" + gone + "-abc", false},
    };
    for (const auto& row : rows) zavrotest::writeFile(row.name, "x");
    // A folder and a symbolic link of the form stay too.
    const std::string folder = "out.bin." + gone + "-1.tmp";
    const std::string link = "out.bin." + gone + "-2.tmp";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(symlink("out.bin", link.c_str()), 0);

    EXPECT_EQ(tempname::iSweep("out.bin"), 4);
    for (const auto& row : rows) EXPECT_EQ(fileExists(row.name), !row.removed) << row.name;
    EXPECT_TRUE(fileExists(folder));
    struct stat st;
    EXPECT_EQ(lstat(link.c_str(), &st), 0);
}

// The final name is matched whole, also when it holds the mark or dots, and
// in the folder it names; several names sweep their folders at once.
TEST_F(TemporaryNamesSweep, MatchesEachFinalNameInItsOwnFolder) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    const std::string inSub = "sub/a~b.c.txt." + gone + "-7.tmp";
    const std::string stemInSub = "sub/a~b.c~" + gone + "-xyz";
    const std::string other = "sub/b.txt." + gone + "-7.tmp";
    const std::string here = "a~b.c.txt." + gone + "-7.tmp";
    for (const std::string& name : {inSub, stemInSub, other, here}) zavrotest::writeFile(name, "x");
    EXPECT_EQ(tempname::iSweep(std::vector<std::string>{"sub/a~b.c.txt", "sub/none.txt", "sub/"}), 2);
    EXPECT_FALSE(fileExists(inSub));
    EXPECT_FALSE(fileExists(stemInSub));
    EXPECT_TRUE(fileExists(other));
    EXPECT_TRUE(fileExists(here));
}

// A file replaced in one step first removes what killed replacements of it
// left, and leaves none of its own.
TEST_F(TemporaryNamesSweep, AReplacementRemovesWhatKilledReplacementsLeft) {
    const std::string left = "guard.bin." + gone + "-3.tmp";
    const std::string livingFile = "guard.bin." + living + "-3.tmp";
    zavrotest::writeFile(left, "part of a file");
    zavrotest::writeFile(livingFile, "another process's file");
    ASSERT_TRUE(journal::bReplaceFileWith("guard.bin", "whole", 5));
    EXPECT_EQ(zavrotest::readFile("guard.bin"), "whole");
    EXPECT_FALSE(fileExists(left));
    EXPECT_TRUE(fileExists(livingFile));
    for (const std::string& name : zavrotest::listDir("."))
        EXPECT_TRUE(name == "guard.bin" || name == livingFile) << "left: " << name;
}

}  // namespace
