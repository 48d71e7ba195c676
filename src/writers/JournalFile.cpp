// Positioned reads and writes on the day-journal file.
#include "writers/JournalFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "crypto/sha1.h"
#include "link/DurableFiles.h"

namespace journal {

namespace {

// Device, inode, size and both timestamps to the nanosecond together tell whether a file was
// replaced or changed.
void vFillIdentity(const struct stat& st, FileIdentity& id) {
    id.known = true;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    id.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    id.changedSeconds = static_cast<int64_t>(st.st_ctim.tv_sec);
    id.changedNanoseconds = static_cast<int64_t>(st.st_ctim.tv_nsec);
}

}  // namespace

FileIdentity FileIdentity::ofPath(const char* path) {
    FileIdentity id;
    struct stat st;
    // When stat fails or the path is null, id is returned as constructed, without vFillIdentity
    // marking it known.
    if (path != nullptr && ::stat(path, &st) == 0) vFillIdentity(st, id);
    return id;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    // Two identities that are not both known never compare equal. Any change to size, modification
    // time or change time makes them differ.
    return known && other.known && device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds &&
           changedSeconds == other.changedSeconds && changedNanoseconds == other.changedNanoseconds;
}

JournalFile::~JournalFile() { bClose(); }

void JournalFile::vResetState() {
    // A position of -1 means unknown, which forces a seek on the next read or write.
    position = -1;
    lastWasWrite = false;
    failed = false;
    modified = false;
}

bool JournalFile::bOpen(const char* path, bool writable) {
    // Any stream already open is closed first, and the result of that close is discarded.
    bClose();
    vResetState();
    // "rb+" opens only an existing file; neither mode creates one.
    stream = std::fopen(path, writable ? "rb+" : "rb");
    // errno is kept for a failed open and is 0 after a successful one.
    openErrno = stream == nullptr ? errno : 0;
    return stream != nullptr;
}

bool JournalFile::bClose() {
    if (stream == nullptr) return true;
    // Both flush and close are attempted. The stream is dropped even when either fails, and the
    // result is then false.
    bool ok = std::fflush(stream) == 0;
    if (std::fclose(stream) != 0) ok = false;
    stream = nullptr;
    position = -1;
    return ok;
}

bool JournalFile::bSeek(uint64_t offset) {
    // Offsets that off_t cannot hold are refused before the cast.
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    if (fseeko(stream, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    position = static_cast<int64_t>(offset);
    return true;
}

bool JournalFile::bReadAt(uint64_t offset, void* buffer, size_t n) {
    if (stream == nullptr) return false;
    // The stream may go on reading where it stands; a switch from writing to
    // reading needs a seek.
    if ((lastWasWrite || position != static_cast<int64_t>(offset)) && !bSeek(offset)) {
        // A failed seek marks the file failed.
        failed = true;
        return false;
    }
    lastWasWrite = false;
    const size_t got = std::fread(buffer, 1, n, stream);
    position = static_cast<int64_t>(offset + got);
    // At the end of the file, a short read zero-fills the rest and still succeeds. For example,
    // asking 10 bytes 4 before the end gives 4 bytes and 6 zeros.
    if (got < n) {
        if (std::ferror(stream)) {
            failed = true;
            std::clearerr(stream);
            // After a read error the stream's place is unknown, so the next access must seek.
            position = -1;
            return false;
        }
        std::memset(static_cast<uint8_t*>(buffer) + got, 0, n - got);
        // The end-of-file flag is cleared so that later reads and writes are not affected by it.
        std::clearerr(stream);
    }
    return true;
}

bool JournalFile::bWriteAt(uint64_t offset, const void* buffer, size_t n) {
    if (stream == nullptr) return false;
    // Going from reading to writing on a stdio stream needs a positioning call, so a seek is made
    // even at the same offset.
    if ((!lastWasWrite || position != static_cast<int64_t>(offset)) && !bSeek(offset)) {
        failed = true;
        return false;
    }
    lastWasWrite = true;
    // Set before the write, so a file is counted as modified even when the write fails.
    modified = true;
    const size_t put = std::fwrite(buffer, 1, n, stream);
    position = static_cast<int64_t>(offset + put);
    if (put < n) {
        failed = true;
        std::clearerr(stream);
        position = -1;
        return false;
    }
    return true;
}

bool JournalFile::bFlush() {
    if (stream == nullptr) return false;
    // A failed flush marks the file failed and clears the stream's error flag.
    if (std::fflush(stream) != 0) {
        failed = true;
        std::clearerr(stream);
        return false;
    }
    return true;
}

bool JournalFile::bSync() {
    if (!bFlush()) return false;
    // The stdio buffers are flushed first, so the sync covers every write made so far.
    if (durable::bSyncDescriptor(fileno(stream))) return true;
    failed = true;
    return false;
}

bool JournalFile::bDigest(uint8_t digest[20]) {
    if (stream == nullptr || !bFlush()) return false;
    // The digest reads the stream from its start to its end.
    position = -1;
    lastWasWrite = false;
    return SHA1_ExecuteChecked(stream, digest);
}

uint64_t JournalFile::ullSize() {
    // 0 stands both for an empty file and for a failure. The flush makes buffered writes count in
    // the size.
    if (stream == nullptr || !bFlush()) return 0;
    struct stat st;
    if (fstat(fileno(stream), &st) != 0 || st.st_size < 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace journal
