// Bounded reading of fiscal-memory files.
#include "mfreaders/MFInputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// bOpen sizes the buffer to this, so bFill reads at most 64 KiB per call.
constexpr size_t READ_BUFFER = 64 * 1024;

// Reads exactly n bytes at the offset unless the file ends or fails.
bool bPreadAll(int fd, uint64_t offset, uint8_t* out, size_t n) {
    while (n > 0) {
        // pread may return fewer bytes than asked; the loop continues from where it stopped. EINTR
        // is retried, while end of file (0) or any other error gives false with out partly filled.
        const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += static_cast<uint64_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}

MFFileIdentity identityOf(const struct stat& st) {
    MFFileIdentity identity;
    identity.bKnown = true;
    identity.device = static_cast<uint64_t>(st.st_dev);
    identity.inode = static_cast<uint64_t>(st.st_ino);
    return identity;
}

}  // namespace

MFFileIdentity identityOfPath(const char* path) {
    struct stat st;
    // stat follows links; a null path or a failed stat gives an identity with bKnown false, which
    // bSameAs never matches.
    return path != nullptr && ::stat(path, &st) == 0 ? identityOf(st) : MFFileIdentity{};
}

MFFileIdentity identityOfName(const char* path) {
    struct stat st;
    return path != nullptr && ::lstat(path, &st) == 0 ? identityOf(st) : MFFileIdentity{};
}

CMFInputFile::~CMFInputFile() { vClose(); }

bool CMFInputFile::bOpen(const char* path) {
    // Closing first drops any earlier descriptor and its buffer state, so a failed reopen leaves
    // the object closed.
    vClose();
    if (path == nullptr) return false;
    // Not blocking on a pipe or device at opening: only a regular file is read.
    descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat st;
    // fstat on the opened descriptor, not the path, ensures the size and identity belong to the
    // file actually being read.
    if (::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode)) {
        vClose();
        return false;
    }
    size = static_cast<uint64_t>(st.st_size);
    fileIdentity = identityOf(st);
    buffer.resize(READ_BUFFER);
    return true;
}

void CMFInputFile::vClose() {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    fileIdentity = MFFileIdentity{};
    size = bufferStart = 0;
    bufferUsed = bufferPos = 0;
}

bool CMFInputFile::bFill() {
    // Only called once the buffer is drained, or after bSkip has emptied it with bufferUsed at 0.
    // The start then moves past the consumed bytes. Example: a 100000-byte file fills 65536 bytes
    // first and 34464 next.
    bufferStart += bufferUsed;
    bufferUsed = bufferPos = 0;
    if (descriptor < 0 || bufferStart >= size) return false;
    const uint64_t left = size - bufferStart;
    const size_t want = left < buffer.size() ? static_cast<size_t>(left) : buffer.size();
    if (!bPreadAll(descriptor, bufferStart, buffer.data(), want)) return false;
    bufferUsed = want;
    return true;
}

size_t CMFInputFile::uRead(void* out, size_t n) {
    uint8_t* to = static_cast<uint8_t*>(out);
    size_t done = 0;
    while (done < n) {
        if (bufferPos == bufferUsed && !bFill()) break;
        const size_t take = n - done < bufferUsed - bufferPos ? n - done : bufferUsed - bufferPos;
        std::memcpy(to + done, buffer.data() + bufferPos, take);
        bufferPos += take;
        done += take;
    }
    return done;
}

bool CMFInputFile::bSkip(uint64_t n) {
    const uint64_t position = bufferStart + bufferPos;
    // The reading position never passes size, so size - position cannot wrap. A failed skip moves
    // the position to the end, and later uRead calls return 0.
    if (descriptor < 0 || n > size - position) {
        bufferStart = size;
        bufferUsed = bufferPos = 0;
        return false;
    }
    // A skip within the buffer just moves bufferPos; a longer one discards the buffer, and the
    // next uRead fills from the new position.
    if (n <= bufferUsed - bufferPos) {
        bufferPos += static_cast<size_t>(n);
    } else {
        bufferStart = position + n;
        bufferUsed = bufferPos = 0;
    }
    return true;
}

bool CMFInputFile::bReadAt(uint64_t offset, void* out, size_t n) const {
    // offset is checked before size - offset is computed, so the subtraction cannot wrap. Example:
    // in a 100-byte file, offset 96 with n 4 is read, while n 5 gives false.
    if (descriptor < 0 || offset > size || n > size - offset) return false;
    return bPreadAll(descriptor, offset, static_cast<uint8_t*>(out), n);
}
