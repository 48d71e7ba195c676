// The open day-journal file: reads and writes at file offsets through one
// buffered stream, keeps track of every failed read or write since the file
// was opened, and of which parts were written (what the guard must hash
// again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace journal {

// What identifies a file's content on disk without reading it: any write
// through any handle changes its change time (and usually its size and
// modification time); renaming another file into its place changes the inode.
struct FileIdentity {
    bool known = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;

    static FileIdentity ofPath(const char* path);
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

class JournalFile {
public:
    JournalFile() = default;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;
    ~JournalFile();

    // Opens an existing file, for reading only or for reading and writing;
    // false when it cannot be opened (iOpenErrno tells why).
    bool bOpen(const char* path, bool writable);
    // Creates a file that must not exist yet, for reading and writing.
    bool bCreate(const char* path);
    // Flushes and closes; false when the buffered bytes could not be written.
    bool bClose();
    bool bIsOpen() const { return stream != nullptr; }
    int iOpenErrno() const { return openErrno; }

    // n bytes at the offset; bytes past the end of the file read as zeros.
    bool bReadAt(uint64_t offset, void* buffer, size_t n);
    bool bWriteAt(uint64_t offset, const void* buffer, size_t n);
    // The file's size, buffered writes included; 0 when it cannot be told.
    uint64_t ullSize();
    // Pushes buffered writes to the file; false when they could not be written.
    bool bFlush();

    // A read or write failed since the file was opened.
    bool bFailed() const { return failed; }
    // Something was written since the file was opened.
    bool bModified() const { return modified; }
    // The file is watched as two parts split at a boundary offset: whether
    // anything below it was written since opening, and the lowest offset at
    // or above it that was (UINT64_MAX when none).
    void vSetWriteBoundary(uint64_t boundary) { writeBoundary = boundary; }
    bool bWroteBelowBoundary() const { return wroteBelow; }
    uint64_t ullLowestWriteAboveBoundary() const { return lowestHighWrite; }

private:
    bool bSeek(uint64_t offset);
    void vResetState();

    static constexpr size_t STREAM_BUFFER = 64 * 1024;

    FILE* stream = nullptr;
    int openErrno = 0;
    int64_t position = -1;  // where the stream stands, -1 when not known
    bool lastWasWrite = false;
    bool failed = false;
    bool modified = false;
    uint64_t writeBoundary = 0;
    bool wroteBelow = false;
    uint64_t lowestHighWrite = UINT64_MAX;
};

}  // namespace journal
