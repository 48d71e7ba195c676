// Files moved to their final names as one set: every file of a job is
// written whole (and signed) under a temporary name first, then the files
// are synced to the disk and renamed into place one after the other, and the
// folders of the final names are synced after the last rename
// (link/DurableFiles.h). When one of those syncs or renames fails, the set
// is taken back: each file this job placed goes, and the file that had its
// name before comes back to it. A file of a final name that the job never
// reached is not touched.
//
// The earlier file of a final name is kept aside under a name of the third
// form of link/TemporaryNames.h while the set is placed: a hard link where
// the file system makes one, else the file itself moved there by a rename
// (FAT and exFAT drives and many shares make no hard links). A final name
// whose earlier file cannot be kept either way is not placed, so no earlier
// file is ever lost; a killed run's kept files go back to their names, or
// go once the name holds a whole file, at the next run's sweep.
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
    // had that name kept aside first. False when the sync failed, the
    // earlier file could not be kept or the rename failed: from and the
    // earlier file are then where they were.
    bool bPlace(const char* from, const char* to);
    // Syncs the folders of the files placed so far, each once, so that their
    // renames outlive a power cut: the step after the last rename of the
    // set, before vKeep. False when a folder's sync failed (one the file
    // system does not offer is no failure): the set is then to be taken
    // back, as after a failed place.
    bool bSyncFolders();
    // Takes back every file placed so far, last first: the earlier file goes
    // back over the job's file, and a final name that had none loses the
    // job's file.
    void vRollBack();
    // The set stays; the earlier files kept aside go.
    void vKeep();

private:
    struct STMOVE {
        std::string sFinal;
        std::string sEarlier;  // empty when the name had no earlier file
    };
    std::vector<STMOVE> moves;
};
