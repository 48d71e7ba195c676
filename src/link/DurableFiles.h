// Forcing what a job wrote to the disk, so that a file it reports placed
// outlives a power cut: a file is synced after its last write and before it
// is renamed to its final name, and the folder of that name after the last
// rename into it (without the folder's sync, the rename itself may be lost
// and the final name hold the earlier file, or nothing).
//
// A sync that the file system does not offer (EINVAL, EOPNOTSUPP: some
// network shares and FUSE file systems cannot sync a folder) or a folder
// this process may not open for reading is not a failure: there is nothing
// more the library can do there. Any other error (EIO, ENOSPC, EROFS after
// the file system turned read-only on an error, ...) is one: the bytes or
// the names may not be on the disk.
#pragma once

#include <string>
#include <vector>

namespace durable {

// fsync of the open descriptor; false on a failure.
bool bSyncDescriptor(int descriptor);
// The file at path, opened for the sync (read-only, or write-only where the
// file may not be read); false when it cannot be opened or synced.
bool bSyncFile(const char* path);
// The folder that holds path ("." for a name without a folder).
std::string sFolderOf(const std::string& path);
// The folder that holds path, synced; false on a failure.
bool bSyncFolderOf(const std::string& path);
// The folders that hold the paths, each synced once; false when one failed.
bool bSyncFoldersOf(const std::vector<std::string>& paths);

}  // namespace durable
