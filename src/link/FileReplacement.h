// A file written whole under a temporary name in its final folder and then
// put in place in one step, so that a reader, or a process killed at any
// moment, finds the old file or the new one and never a part of it. The
// file is synced to the disk before it is put in place, and its folder
// after (link/DurableFiles.h), so that a power cut after a replacement that
// succeeded leaves the new file too.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace journal {

// Creates, exclusively, a new file under a temporary name beside finalPath
// ("<final>.<pid>-<n>.tmp", the second form of link/TemporaryNames.h) for
// writing; its descriptor (closed on exec), or -1 with temporaryPath empty
// when none could be made.
int iCreateTemporaryBeside(const std::string& finalPath, std::string& temporaryPath);

class FileReplacement {
public:
    // The file will go to finalPath; nothing is created yet.
    explicit FileReplacement(const char* finalPath);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Removes the temporary file when it was not put in place.
    ~FileReplacement();

    // Creates the temporary file (a new name, created exclusively, beside
    // the final one) at the first call and appends the bytes. Creating it
    // first removes the temporary files of the final name that killed runs
    // left (tempname::iSweep).
    bool bWrite(const void* bytes, size_t n);
    // Closes the temporary file; false when any write or the close failed.
    bool bFinishWriting();
    // Where the bytes are until they are put in place.
    const char* szTemporaryPath() const { return temporaryPath.c_str(); }

    // Syncs the written file (with what was appended to it under its
    // temporary path), renames it over the final name and syncs the folder.
    // False when any step failed: the earlier file is left as it was, unless
    // only the folder's sync failed, the new file being in place then.
    bool bReplace();
    // The same, the written file put under the final name only when no file
    // is there.
    bool bPlaceNew();

private:
    bool bOpenTemporary();
    bool bFinishWritingDurably();
    void vDiscard();

    std::string finalPath;
    std::string temporaryPath;
    int descriptor = -1;
    bool failed = false;
    bool written = false;
};

// Writes the bytes as the whole new content of the file at path
// (FileReplacement::bReplace): the old file is left as it was, and nothing
// else is left behind, unless all of them reached the disk and the rename
// succeeded.
bool bReplaceFileWith(const char* path, const void* bytes, size_t n);

// Gives the file at from (or the entry: a symbolic link moves itself, not
// the file it names) the name to, only while nothing has that name: an
// existing file is never replaced. On Failed the file stays where it was.
enum class FreeNameMove { Moved, Taken, Failed };
FreeNameMove eMoveToFreeName(const char* from, const char* to);

// Moves the file at from to nameOf(N), N the first number from 1 to last
// whose name is free; false, with the file where it was, when none is or the
// move fails.
bool bMoveToFirstFreeNumber(const char* from, const std::function<std::string(int)>& nameOf, int last);

// Earlier files kept beside a name that is used again: "<name>.1" to
// "<name>.9999".
constexpr int KEPT_FILE_NUMBERS = 9999;

// Renames the file at from to the name to, never losing a file that is there
// already: that one first moves to "<to>.N", N the first free number. False,
// with the files left where they were, when no number is free or a rename
// fails.
bool bMoveKeepingEarlier(const char* from, const char* to);

}  // namespace journal
