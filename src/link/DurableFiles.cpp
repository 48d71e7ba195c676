// Syncing files and folders to the disk.
#include "link/DurableFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace durable {

namespace {

// An error by which the file system says it has no sync of this kind.
bool bSyncNotOffered(int error) { return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP; }

// Opens without waiting (a name that turned into a pipe never blocks the
// job) and closes on exec.
constexpr int OPEN_FLAGS = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

bool bSyncAndClose(int descriptor) {
    const bool synced = bSyncDescriptor(descriptor);
    // A descriptor only read from loses nothing at its close.
    ::close(descriptor);
    return synced;
}

}  // namespace

bool bSyncDescriptor(int descriptor) {
    int result;
    do result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0 || bSyncNotOffered(errno);
}

bool bSyncFile(const char* path) {
    if (path == nullptr) return false;
    int descriptor = ::open(path, O_RDONLY | OPEN_FLAGS);
    // A file made under a umask that takes the owner's reading away.
    if (descriptor < 0 && errno == EACCES) descriptor = ::open(path, O_WRONLY | OPEN_FLAGS);
    return descriptor >= 0 && bSyncAndClose(descriptor);
}

std::string sFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool bSyncFolderOf(const std::string& path) {
    const std::string folder = sFolderOf(path);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | OPEN_FLAGS);
    if (descriptor < 0) return errno == EACCES || errno == EPERM;
    return bSyncAndClose(descriptor);
}

bool bSyncFoldersOf(const std::vector<std::string>& paths) {
    std::set<std::string> folders;
    for (const std::string& path : paths)
        if (folders.insert(sFolderOf(path)).second && !bSyncFolderOf(path)) return false;
    return true;
}

}  // namespace durable
