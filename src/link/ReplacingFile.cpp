// Output files written under a temporary name and renamed into place.
#include "link/ReplacingFile.h"

#include <cstring>
#include <new>
#include <unistd.h>

#include "link/DurableFiles.h"
#include "link/FileReplacement.h"
#include "link/TemporaryNames.h"

namespace {

// This is the size of the full buffer given to each stream. It is allocated once per object and
// reused by later bCreate calls.
constexpr size_t STREAM_BUFFER = 64 * 1024;

}  // namespace

ReplacingFile::~ReplacingFile() { vDiscard(); }

bool ReplacingFile::bCreate(const char* finalPath) {
    // Dropping an uncommitted earlier file first lets one object be created again, and failed is
    // cleared for the new file.
    vDiscard();
    failed = false;
    // strnlen stops at PATH_LIMIT + 1, and any path that passes this check fits finalName with its
    // zero byte, which keeps the strcpy in bounds.
    if (finalPath == nullptr || finalPath[0] == '\0' || strnlen(finalPath, PATH_LIMIT + 1) > PATH_LIMIT) return false;
    std::strcpy(finalName, finalPath);
    // What runs of this file that were killed left beside it goes first.
    tempname::iSweep(finalName);
    const int fd = journal::iCreateTemporaryBeside(finalName, tempName);
    if (fd < 0) return false;
    stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        std::remove(tempName.c_str());
        return false;
    }
    // The C library takes a buffer size only together with the buffer.
    if (buffer == nullptr) buffer.reset(new (std::nothrow) char[STREAM_BUFFER]);
    // If the allocation failed, the stream keeps the C library's own buffer.
    if (buffer != nullptr) std::setvbuf(stream, buffer.get(), _IOFBF, STREAM_BUFFER);
    return true;
}

bool ReplacingFile::bWrite(const void* bytes, size_t n) {
    if (stream == nullptr || failed) return false;
    // A short write sets failed for good, so later writes and the commit return false.
    if (n > 0 && std::fwrite(bytes, 1, n, stream) != n) failed = true;
    return !failed;
}

bool ReplacingFile::bCommit(bool toDisk) {
    if (stream == nullptr) return false;
    bool ok = !failed && std::fflush(stream) == 0 && (!toDisk || durable::bSyncDescriptor(fileno(stream)));
    // The stream is closed even when the flush or the sync failed.
    if (std::fclose(stream) != 0) ok = false;
    stream = nullptr;
    // The folder's sync follows the rename, so a false here can leave the new file in place.
    if (ok && std::rename(tempName.c_str(), finalName) == 0) return !toDisk || durable::bSyncFolderOf(finalName);
    std::remove(tempName.c_str());
    return false;
}

void ReplacingFile::vDiscard() {
    if (stream == nullptr) return;
    std::fclose(stream);
    stream = nullptr;
    std::remove(tempName.c_str());
}

bool ReplacingFile::bReplace(const char* finalPath, const void* bytes, size_t n, bool toDisk) {
    ReplacingFile file;
    // A failed create or write skips the commit, and the destructor then removes the temporary
    // file.
    return file.bCreate(finalPath) && file.bWrite(bytes, n) && file.bCommit(toDisk);
}
