// Files moved to their final names as one set: every file of a job is
// written whole (and signed) under a temporary name first, then the files
// are synced to the disk and renamed into place one after the other, and the
// folders of the final names are synced after the last rename
// (link/DurableFiles.h). When one of those syncs or renames fails, the set
// is taken back: each file this job placed goes, and the file that had its
// name before comes back to it. A file of a final name that the job never
// reached is not touched.
//
// The earlier file is kept aside under a second name (a hard link, made in
// the temporary-name form, so a killed run leaves nothing that the next run
// does not sweep) while the set is placed; on a file system without hard
// links it cannot be kept, and taking the set back removes the job's file.
#pragma once

#include <string>
#include <vector>

class FilePlacement {
public:
    FilePlacement() = default;
    FilePlacement(const FilePlacement&) = delete;
    FilePlacement& operator=(const FilePlacement&) = delete;
    // A set neither taken back nor kept is kept.
    ~FilePlacement() { vKeep(); }

    // Syncs the file at from and renames it to the name to, the file that
    // had that name kept aside first. False, with from where it was, when
    // the sync or the rename failed.
    bool bPlace(const char* from, const char* to);
    // Syncs the folders of the files placed so far, each once, so that their
    // renames outlive a power cut: the step after the last rename of the
    // set, before vKeep. False when a folder's sync failed (one the file
    // system does not offer is no failure): the set is then to be taken
    // back, as after a failed place.
    bool bSyncFolders();
    // Takes back every file placed so far, last first.
    void vRollBack();
    // The set stays; the earlier files kept aside go.
    void vKeep();

private:
    struct STMOVE {
        std::string sFinal;
        std::string sEarlier;  // empty when no earlier file was kept
    };
    std::vector<STMOVE> moves;
};
