// Writing a file under a temporary name and putting it in place by rename.
#include "link/FileReplacement.h"

#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/DurableFiles.h"
#include "link/TemporaryNames.h"

namespace journal {

namespace {

// Temporary names tried before giving up, should all be taken.
constexpr int NAME_ATTEMPTS = 100;

bool bWriteAll(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, bytes, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

int iCreateTemporaryBeside(const std::string& finalPath, std::string& temporaryPath) {
    int descriptor = -1;
    for (int attempt = 0; attempt < NAME_ATTEMPTS && descriptor < 0; ++attempt) {
        // Unique within the process by its count, and within the folder by
        // the process id; exclusive creation settles the rest.
        temporaryPath = tempname::sReplacementName(finalPath);
        // The mode of any file the library makes: 0666 less the umask.
        descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) temporaryPath.clear();
    return descriptor;
}

FileReplacement::FileReplacement(const char* path) : finalPath(path != nullptr ? path : "") {}

FileReplacement::~FileReplacement() { vDiscard(); }

bool FileReplacement::bOpenTemporary() {
    // What runs of this file that were killed left beside it goes first.
    tempname::iSweep(finalPath.c_str());
    descriptor = iCreateTemporaryBeside(finalPath, temporaryPath);
    return descriptor >= 0;
}

bool FileReplacement::bWrite(const void* bytes, size_t n) {
    if (failed || finalPath.empty() || (descriptor < 0 && (written || !bOpenTemporary()))) {
        failed = true;
        return false;
    }
    written = true;
    if (!bWriteAll(descriptor, static_cast<const char*>(bytes), n)) failed = true;
    return !failed;
}

bool FileReplacement::bFinishWriting() {
    if (descriptor >= 0 && ::close(descriptor) != 0) failed = true;
    descriptor = -1;
    return written && !failed;
}

bool FileReplacement::bReplace() {
    if (!bFinishWritingDurably() || ::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) return false;
    temporaryPath.clear();
    return durable::bSyncFolderOf(finalPath);
}

bool FileReplacement::bPlaceNew() {
    if (!bFinishWritingDurably() ||
        eMoveToFreeName(temporaryPath.c_str(), finalPath.c_str()) != FreeNameMove::Moved)
        return false;
    temporaryPath.clear();
    return durable::bSyncFolderOf(finalPath);
}

// Synced by its path: bytes appended after the writing was finished (a
// signature) are the file's too.
bool FileReplacement::bFinishWritingDurably() {
    return bFinishWriting() && durable::bSyncFile(temporaryPath.c_str());
}

void FileReplacement::vDiscard() {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
    temporaryPath.clear();
}

bool bReplaceFileWith(const char* path, const void* bytes, size_t n) {
    FileReplacement replacement(path);
    return replacement.bWrite(bytes, n) && replacement.bReplace();
}

FreeNameMove eMoveToFreeName(const char* from, const char* to) {
    // A hard link never replaces what is there; a symbolic link at from is
    // linked itself, not the file it names.
    if (::linkat(AT_FDCWD, from, AT_FDCWD, to, 0) == 0) {
        if (::unlink(from) == 0) return FreeNameMove::Moved;
        ::unlink(to);
        return FreeNameMove::Failed;
    }
    if (errno == EEXIST) return FreeNameMove::Taken;
    // A file system without hard links: a rename, once the name is seen free.
    struct stat st;
    if (::lstat(to, &st) == 0) return FreeNameMove::Taken;
    return ::rename(from, to) == 0 ? FreeNameMove::Moved : FreeNameMove::Failed;
}

bool bMoveToFirstFreeNumber(const char* from, const std::function<std::string(int)>& nameOf, int last) {
    for (int number = 1; number <= last; ++number) {
        const FreeNameMove moved = eMoveToFreeName(from, nameOf(number).c_str());
        if (moved != FreeNameMove::Taken) return moved == FreeNameMove::Moved;
    }
    return false;
}

bool bMoveKeepingEarlier(const char* from, const char* to) {
    struct stat st;
    const auto numbered = [to](int number) { return std::string(to) + "." + std::to_string(number); };
    if (::lstat(to, &st) == 0 && !bMoveToFirstFreeNumber(to, numbered, KEPT_FILE_NUMBERS)) return false;
    return ::rename(from, to) == 0;
}

}  // namespace journal
