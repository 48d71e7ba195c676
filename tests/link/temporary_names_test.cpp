// What a sweep does beside a final name: the exact forms the library makes
// ("<stem>~<pid>-<three digits>", alone or followed by one of the writers'
// work-file suffixes or by ".<pid>-<n>.tmp"; "<final>.<pid>-<n>.tmp") are
// removed when their process is gone; an earlier file kept aside
// ("<final>.<pid>-<n>.kept") goes back under its final name when that is
// missing and goes when the final name holds a file; so does a kept
// symbolic link or pipe. Nothing else is touched: not a living process's
// file, not a caller's file that only looks like one, not a folder, nor a
// link under a temporary name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "library_test.h"
#include "link/FileReplacement.h"
#include "link/TemporaryNames.h"

namespace {

using zavrotest::fileExists;
using zavrotest::isEntryOfKind;
using zavrotest::linkText;
using zavrotest::readFile;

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

TEST_F(TemporaryNamesSweep, RemovesOnlyTheExactFormsOfGoneProcesses) {
    const std::string& g = gone;
    const struct {
        std::string name;
        bool removed;
    } rows[] = {
        // A killed run's files: the one-step replacement's form, the first
        // form, the work files the writers name after it, and a one-step
        // replacement of a file of the first form.
        {"out.bin." + g + "-0.tmp", true},
        {"out.bin." + g + "-4294967295.tmp", true},
        {"out~" + g + "-000", true},
        {"out~" + g + "-907", true},
        {"out~" + g + "-907.coupons.tmp", true},
        {"out~" + g + "-907.items.tmp", true},
        {"out~" + g + "-907.descriptions.tmp", true},
        {"out~" + g + "-907.payments.tmp", true},
        {"out~" + g + "-90760I_temp.txt", true},
        {"out~" + g + "-907." + g + "-12.tmp", true},
        {"out_CTP~" + g + "-123", true},
        {"out_~" + g + "-123.items.tmp", true},
        // A living process's files, also where only one of the two
        // processes of a one-step replacement of a temporary file lives.
        {"out.bin." + living + "-0.tmp", false},
        {"out~" + living + "-907", false},
        {"out~" + living + "-907.items.tmp", false},
        {"out~" + g + "-907." + living + "-12.tmp", false},
        {"out~" + living + "-907." + g + "-12.tmp", false},
        // The caller's files, some much like a temporary one: the issue's
        // two, tags of letters or of more or fewer digits, characters after
        // the tag, suffixes that are not the writers' own or more than one.
        {"out_CTP~2024-backup.txt", false},
        {"out_~4000001-notes.xml", false},
        {"out_CTP~" + g + "-backup.txt", false},
        {"out_~" + g + "-notes.xml", false},
        {"out~" + g + "-a0z", false},
        {"out~" + g + "-abc", false},
        {"out~" + g + "-12a", false},
        {"out~" + g + "-aBc", false},
        {"out~" + g + "-12", false},
        {"out~" + g + "-1234", false},
        {"out~" + g + "-907x", false},
        {"out~" + g + "-907.bak", false},
        {"out~" + g + "-907.tmp", false},
        {"out~" + g + "-907.txt", false},
        {"out~" + g + "-907.kept", false},
        {"out~" + g + "-907.coupon.tmp", false},
        {"out~" + g + "-907.coupons.tmp.old", false},
        {"out~" + g + "-907.coupons.tmp.items.tmp", false},
        {"out~" + g + "-907.60I_temp.txt", false},
        {"out~" + g + "-90760I_temp.txt.bak", false},
        {"out~" + g + "-907." + g + "-.tmp", false},
        {"out~" + g + "-907." + g + "-01.tmp", false},
        {"out~" + g + "-907.x-1.tmp", false},
        {"out~" + g + "-907-" + g + "-1.tmp", false},
        {"out~0" + g + "-907", false},
        {"out~-123", false},
        {"out~" + g + "_123", false},
        {"out~12345678901-123", false},
        {"out~0-123", false},
        {"out.bin~" + g + "-123", false},
        {"other~" + g + "-123", false},
        {"out", false},
        {"out.bin", false},
        {"out.bin.1", false},
        {"out.bin." + g + "-0.tmp.keep", false},
        {"out.bin." + g + "-0.txt", false},
        {"out.bin." + g + "-.tmp", false},
        {"out.bin." + g + "0.tmp", false},
        {"out.bin.-0.tmp", false},
        {"out.bin.x" + g + "-0.tmp", false},
        {"out.bin.0" + g + "-0.tmp", false},
        {"out.bin." + g + "-00.tmp", false},
        {"out.bin.12345678901-0.tmp", false},
        {"out.bin.0-0.tmp", false},
        {"out.bin." + g + "-12345678901.tmp", false},
        {"out.bin." + g + "-4294967296.tmp", false},
        {"xout.bin." + g + "-0.tmp", false},
        {"ut.bin." + g + "-0.tmp", false},
        {"out.txt." + g + "-0.tmp", false},
        {"out.bin." + g + "-0.kept.old", false},
        {"out.bin." + g + "-01.kept", false},
        {"out.bin." + g + "-0.Kept", false},
        {"out.txt." + g + "-0.kept", false},
    };
    for (const auto& row : rows) zavrotest::writeFile(row.name, "x");
    // A folder and a symbolic link of a removed form stay too.
    const std::string folder = "out.bin." + g + "-1.tmp";
    const std::string link = "out~" + g + "-555";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(symlink("out.bin", link.c_str()), 0);

    EXPECT_EQ(tempname::iSweep(std::vector<std::string>{"out.bin", "out_CTP.txt", "out_.xml"}), 12);
    for (const auto& row : rows) EXPECT_EQ(fileExists(row.name), !row.removed) << row.name;
    EXPECT_TRUE(fileExists(folder));
    struct stat st;
    EXPECT_EQ(lstat(link.c_str(), &st), 0);
}

// An earlier file that a killed placing kept aside is the only copy of the
// caller's file when its final name is missing: it goes back under that
// name. Where the final name holds a regular file, that file stays as it is
// and the kept one goes; where it holds anything else, both stay. A living
// process's kept file stays.
TEST_F(TemporaryNamesSweep, AKeptEarlierFileGoesBackOnlyToAFreeName) {
    const std::string missing = "day_0001.txt." + gone + "-4.kept";
    const std::string taken = "day_0002.txt." + gone + "-5.kept";
    const std::string folderTaken = "day_0003.txt." + gone + "-6.kept";
    const std::string livingKept = "day_0004.txt." + living + "-7.kept";
    zavrotest::writeFile(missing, "the earlier day 1");
    zavrotest::writeFile(taken, "the earlier day 2");
    zavrotest::writeFile("day_0002.txt", "the new day 2");
    zavrotest::writeFile(folderTaken, "the earlier day 3");
    ASSERT_EQ(mkdir("day_0003.txt", 0755), 0);
    zavrotest::writeFile(livingKept, "the earlier day 4");

    EXPECT_EQ(tempname::iSweep(std::vector<std::string>{"day_0001.txt", "day_0002.txt", "day_0003.txt",
                                                        "day_0004.txt"}),
              2);
    EXPECT_EQ(readFile("day_0001.txt"), "the earlier day 1");
    EXPECT_FALSE(fileExists(missing));
    EXPECT_EQ(readFile("day_0002.txt"), "the new day 2");
    EXPECT_FALSE(fileExists(taken));
    EXPECT_EQ(readFile(folderTaken), "the earlier day 3");
    EXPECT_FALSE(fileExists("day_0004.txt"));
    EXPECT_EQ(readFile(livingKept), "the earlier day 4");
}

// A symbolic link or a pipe that a killed placing kept aside is the
// caller's entry: it goes back under its final name when that is missing,
// and goes when the final name holds a regular file or is a second name of
// the kept entry itself (kept by a hard link, the kill before the rename).
// Where the final name holds another link, both stay.
TEST_F(TemporaryNamesSweep, AKeptLinkOrPipeGoesBackLikeAKeptFile) {
    const std::string linkBack = "a.txt." + gone + "-1.kept";
    const std::string pipeBack = "b.txt." + gone + "-2.kept";
    const std::string linkReplaced = "c.txt." + gone + "-3.kept";
    const std::string linkItself = "d.txt." + gone + "-4.kept";
    const std::string linkOther = "e.txt." + gone + "-5.kept";
    for (const std::string& kept : {linkBack, linkReplaced, linkOther}) ASSERT_EQ(symlink("target", kept.c_str()), 0);
    ASSERT_EQ(mkfifo(pipeBack.c_str(), 0644), 0);
    zavrotest::writeFile("c.txt", "the new c");
    ASSERT_EQ(symlink("target", "d.txt"), 0);
    ASSERT_EQ(link("d.txt", linkItself.c_str()), 0);
    ASSERT_EQ(symlink("other", "e.txt"), 0);

    EXPECT_EQ(tempname::iSweep(std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}), 4);
    EXPECT_EQ(linkText("a.txt"), "target");
    EXPECT_TRUE(isEntryOfKind("b.txt", S_IFIFO));
    EXPECT_EQ(readFile("c.txt"), "the new c");
    EXPECT_EQ(linkText("d.txt"), "target");
    EXPECT_EQ(linkText("e.txt"), "other");
    EXPECT_EQ(linkText(linkOther), "target");
    struct stat st;
    for (const std::string& kept : {linkBack, pipeBack, linkReplaced, linkItself})
        EXPECT_NE(lstat(kept.c_str(), &st), 0) << kept;
}

// The final name is matched whole, also when it holds the mark or dots, and
// in the folder it names; several names sweep their folders at once.
TEST_F(TemporaryNamesSweep, MatchesEachFinalNameInItsOwnFolder) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    const std::string inSub = "sub/a~b.c.txt." + gone + "-7.tmp";
    const std::string stemInSub = "sub/a~b.c~" + gone + "-042";
    const std::string keptInSub = "sub/a~b.c.txt." + gone + "-8.kept";
    const std::string other = "sub/b.txt." + gone + "-7.tmp";
    const std::string here = "a~b.c.txt." + gone + "-7.tmp";
    for (const std::string& name : {inSub, stemInSub, keptInSub, other, here}) zavrotest::writeFile(name, "x");
    EXPECT_EQ(tempname::iSweep(std::vector<std::string>{"sub/a~b.c.txt", "sub/none.txt", "sub/"}), 3);
    EXPECT_FALSE(fileExists(inSub));
    EXPECT_FALSE(fileExists(stemInSub));
    EXPECT_FALSE(fileExists(keptInSub));
    EXPECT_EQ(readFile("sub/a~b.c.txt"), "x");
    EXPECT_TRUE(fileExists(other));
    EXPECT_TRUE(fileExists(here));
}

// A new temporary name is the first form with a tag of three digits, and
// never ends in the final name's extension.
TEST_F(TemporaryNamesSweep, ATemporaryNameHasATagOfThreeDigits) {
    const std::string prefix = "out_CTP~" + std::to_string(static_cast<long>(getpid())) + "-";
    for (int n = 0; n < 3; ++n) {
        char name[64];
        ASSERT_TRUE(tempname::bMake("out_CTP.txt", name, sizeof name));
        const std::string made = name;
        ASSERT_EQ(made.size(), prefix.size() + 3) << made;
        EXPECT_EQ(made.compare(0, prefix.size(), prefix), 0) << made;
        EXPECT_EQ(made.find_first_not_of("0123456789", prefix.size()), std::string::npos) << made;
    }
}

// A file replaced in one step first removes what killed replacements of it
// left, and leaves none of its own.
TEST_F(TemporaryNamesSweep, AReplacementRemovesWhatKilledReplacementsLeft) {
    const std::string left = "guard.bin." + gone + "-3.tmp";
    const std::string livingFile = "guard.bin." + living + "-3.tmp";
    zavrotest::writeFile(left, "part of a file");
    zavrotest::writeFile(livingFile, "another process's file");
    ASSERT_TRUE(journal::bReplaceFileWith("guard.bin", "whole", 5));
    EXPECT_EQ(readFile("guard.bin"), "whole");
    EXPECT_FALSE(fileExists(left));
    EXPECT_TRUE(fileExists(livingFile));
    for (const std::string& name : zavrotest::listDir("."))
        EXPECT_TRUE(name == "guard.bin" || name == livingFile) << "left: " << name;
}

// The longest name made beside a final name, by hand from the forms with a
// process id and a count of ten digits each: the first form written in one
// step, "<stem>~<pid>-<tag>.<pid>-<n>.tmp", is the stem and 1 + 10 + 1 + 3 +
// 1 + 10 + 1 + 10 + 4 = 41 characters. The others are shorter: the widest
// work file "<stem>~<pid>-<tag>.descriptions.tmp" the stem and 15 + 17 = 32,
// "<final>.<pid>-<n>.kept" the final name and 27, "<final>.<pid>-<n>.tmp"
// the final name and 26. The stem is the file name without an extension of
// a dot and three characters; a name without one is its own stem; the
// folder does not count.
TEST(LongestNameBeside, IsTheStemAndFortyOneCharacters) {
    const struct {
        std::string finalPath;
        size_t longest;
    } rows[] = {
        {"out_CTP.txt", 7 + 41},
        {"out_.xml", 4 + 41},
        {"a.bin", 1 + 41},
        {"dir.d/sub/out_CTP.txt", 7 + 41},
        {"/abs/out", 3 + 41},
        {"notes", 5 + 41},
        {"photo.jpeg", 10 + 41},
        {"archive.tar.gz", 14 + 41},
        {std::string(210, 'n') + "_CTP.txt", 210 + 4 + 41},
        {std::string(211, 'n') + "_CTP.txt", 211 + 4 + 41},
        {std::string(213, 'n') + "_.xml", 213 + 1 + 41},
        {"./" + std::string(207, 'n') + "DOC_ESP.txt", 207 + 7 + 41},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.finalPath);
        EXPECT_EQ(tempname::uLongestNameBeside(row.finalPath.c_str()), row.longest);
    }
    EXPECT_EQ(tempname::uLongestNameBeside(nullptr), 0u);
}

// The names fit a folder when the longest is within 255 bytes and within
// the folder's own limit on a file name where that is lower; within 255
// where the folder cannot be asked.
TEST_F(TemporaryNamesSweep, NamesFitUpToTheFoldersLimitOnAFileName) {
    const long limit = pathconf(".", _PC_NAME_MAX);
    ASSERT_GT(limit, 50);
    // The longest base of "_CTP.txt": the stem base + 4, and 41 more.
    const size_t base = std::min(static_cast<size_t>(limit), size_t{255}) - 4 - 41;
    const struct {
        std::string finalPath;
        bool fits;
    } rows[] = {
        {"out_CTP.txt", true},
        {std::string(base, 'n') + "_CTP.txt", true},
        {std::string(base + 1, 'n') + "_CTP.txt", false},
        {"./" + std::string(base + 1, 'n') + "_CTP.txt", false},
        {"missing/" + std::string(210, 'n') + "_CTP.txt", true},
        {"missing/" + std::string(211, 'n') + "_CTP.txt", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.finalPath);
        EXPECT_EQ(tempname::bNamesFitFolder(row.finalPath.c_str()), row.fits);
    }
    EXPECT_FALSE(tempname::bNamesFitFolder(nullptr));
}

}  // namespace
