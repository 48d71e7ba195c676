// Syncing files and folders: the folder that holds a path, and syncs of what
// is there and of what is not. The syncs that fail on a disk (EIO) or that
// a file system does not offer (EINVAL) are made to fail by strace in the
// jobs' own programs (tests/programs/durable_placing_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "library_test.h"
#include "link/DurableFiles.h"

namespace {

TEST(DurableFiles, FolderThatHoldsAPath) {
    const struct {
        const char* path;
        const char* folder;
    } rows[] = {
        {"out_CTP.txt", "."}, {"./out_CTP.txt", "."}, {"a/b/out.txt", "a/b"}, {"/out.txt", "/"}, {"/a/out.txt", "/a"},
    };
    for (const auto& row : rows) EXPECT_EQ(durable::sFolderOf(row.path), row.folder) << row.path;
}

class DurableFilesSync : public zavrotest::LibraryTest {};

TEST_F(DurableFilesSync, WhatIsThereSyncsAndWhatIsMissingFails) {
    zavrotest::writeFile("out.txt", "bytes\r\n");
    EXPECT_TRUE(durable::bSyncFile("out.txt"));
    EXPECT_TRUE(durable::bSyncFolderOf("out.txt"));
    EXPECT_TRUE(durable::bSyncFoldersOf({"out.txt", "./other.txt", workDir() + "out.txt"}));
    // A missing file or folder is no file system without syncs.
    EXPECT_FALSE(durable::bSyncFile("missing.txt"));
    EXPECT_FALSE(durable::bSyncFile(nullptr));
    EXPECT_FALSE(durable::bSyncFolderOf("missing/out.txt"));
    EXPECT_FALSE(durable::bSyncFoldersOf({"out.txt", "missing/out.txt"}));
}

}  // namespace
