// A fiscal-memory file opened for reading: a regular file whose size is taken
// once at opening, read in order through a buffer of fixed size or at given
// offsets, never past that size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which file a path names (device and inode), to tell an input from the
// files written; not known for a path that names nothing.
struct MFFileIdentity {
    bool bKnown = false;
    uint64_t device = 0;
    uint64_t inode = 0;

    bool bSameAs(const MFFileIdentity& other) const {
        return bKnown && other.bKnown && device == other.device && inode == other.inode;
    }
};
// The file a path leads to (links followed).
MFFileIdentity identityOfPath(const char* path);
// The name itself (a link is not followed).
MFFileIdentity identityOfName(const char* path);

class CMFInputFile {
public:
    CMFInputFile() = default;
    CMFInputFile(const CMFInputFile&) = delete;
    CMFInputFile& operator=(const CMFInputFile&) = delete;
    ~CMFInputFile();

    // Opens a regular file for reading; false for a null path, a file that
    // cannot be opened or anything that is not a regular file.
    bool bOpen(const char* path);
    void vClose();
    bool bIsOpen() const { return descriptor >= 0; }

    uint64_t ullSize() const { return size; }
    const MFFileIdentity& identity() const { return fileIdentity; }

    // Reads up to n bytes at the reading position and advances it; the count
    // read is short only at the end of the file.
    size_t uRead(void* out, size_t n);
    // Moves the reading position n bytes on; false when the file ends first.
    bool bSkip(uint64_t n);
    // The n bytes at the offset, the reading position unchanged; false when
    // they do not all lie within the file.
    bool bReadAt(uint64_t offset, void* out, size_t n) const;

private:
    bool bFill();

    int descriptor = -1;
    uint64_t size = 0;
    MFFileIdentity fileIdentity;
    uint64_t bufferStart = 0;  // file offset of buffer[0]
    size_t bufferUsed = 0;     // bytes of the buffer that hold file data
    size_t bufferPos = 0;      // next byte to hand out
    std::vector<uint8_t> buffer;
};
