// Files moved to their final names as one set: every file of a job is
// written whole (and signed) under a temporary name first, then the files
// are synced to the disk and renamed into place one after the other, and the
// folders of the final names are synced after the last rename
// (link/DurableFiles.h). When one of those syncs or renames fails, the set
// is taken back: each file this job placed goes, and what had its name
// before comes back to it. A final name that the job never reached is not
// touched.
//
// What a final name held before is kept aside under a name of the third
// form of link/TemporaryNames.h while the set is placed, whatever it is but
// a folder: a file, a symbolic link (the link itself; its target is never
// opened nor changed), a pipe. It is kept by a hard link where the file
// system makes one, else moved there itself by a rename (FAT and exFAT
// drives and many shares make no hard links). A final name whose earlier
// entry cannot be kept either way is not placed, so the job never removes
// an entry it has not kept; a placed set replaces a symbolic link with the
// new file and leaves its target as it was. A killed run's kept entries go
// back to their names, or go once the name holds a whole file, at the next
// run's sweep.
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

    // Syncs the file at from and renames it to the name to, the entry that
    // had that name (anything but a folder) kept aside first. False when
    // the sync failed, the earlier entry could not be kept or the rename
    // failed: from and the earlier entry are then where they were.
    bool bPlace(const char* from, const char* to);
    // Syncs the folders of the files placed so far, each once, so that their
    // renames outlive a power cut: the step after the last rename of the
    // set, before vKeep. False when a folder's sync failed (one the file
    // system does not offer is no failure): the set is then to be taken
    // back, as after a failed place.
    bool bSyncFolders();
    // Takes back every file placed so far, last first: the earlier entry
    // goes back over the job's file (where that rename fails, the job's file
    // goes first and the rename is tried again), and a final name that had
    // none loses the job's file.
    void vRollBack();
    // The set stays; the earlier entries kept aside go.
    void vKeep();

private:
    struct STMOVE {
        std::string sFinal;
        std::string sEarlier;  // empty when the name had no earlier entry
    };
    std::vector<STMOVE> moves;
};
