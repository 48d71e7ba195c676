// The open day-journal file: reads and writes at file offsets through one
// buffered stream, keeps track of every failed read or write since the file
// was opened and of whether anything was written, and digests the whole
// file for its guard.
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
    // Pushes buffered writes to the file and the file to the disk; false
    // when either failed.
    bool bSync();
    // SHA-1 digest of the whole file as it stands on disk once the buffered
    // writes are pushed to it, read in large pieces; false when it could not
    // be read.
    bool bDigest(uint8_t digest[20]);

    // A read or write failed since the file was opened.
    bool bFailed() const { return failed; }
    // Something was written since the file was opened.
    bool bModified() const { return modified; }

private:
    bool bSeek(uint64_t offset);
    void vResetState();


    FILE* stream = nullptr;
    int openErrno = 0;
    int64_t position = -1;  // where the stream stands, -1 when not known
    bool lastWasWrite = false;
    bool failed = false;
    bool modified = false;
};

}  // namespace journal
