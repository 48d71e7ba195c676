// The work files of one fiscal-memory file, "mf01.tmp" to "mf13.tmp" (or to
// "mf11.tmp"), written as one set: each under a temporary name in the work
// folder until every one is complete, then all renamed into place (they are
// read and removed within the job, so they are not forced to the disk). A set
// that fails leaves none of its files under their names, neither new ones
// nor those of an earlier set, so that no reader takes another memory's
// files for this one's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/ReplacingFile.h"

#include "mfreaders/MFInputFile.h"

class CMFWorkFiles {
public:
    static constexpr int MAX_FILES = 13;
    // Longest folder text: the longest path taken less "mfNN.tmp".
    static constexpr size_t FOLDER_LIMIT = 1015;
    // Room for a work file's path, with space to spare for the number's format.
    static constexpr size_t PATH_SIZE = FOLDER_LIMIT + 24;

    // A folder text the names are made from: not null, at most FOLDER_LIMIT
    // characters and ending in '/' (file names are appended to it as they are).
    static bool bUsableFolder(const char* folder);
    // "<folder>mfNN.tmp" of a usable folder, into PATH_SIZE bytes.
    static void vPath(const char* folder, int number, char (&path)[PATH_SIZE]);

    CMFWorkFiles() = default;
    CMFWorkFiles(const CMFWorkFiles&) = delete;
    CMFWorkFiles& operator=(const CMFWorkFiles&) = delete;

    // Keeps the folder and creates the temporary files of "mf01.tmp" to
    // "mfNN.tmp" (files = NN). False when one cannot be made, and then no
    // name of the set is left; false too, with nothing touched, when a name
    // of the set is the input file itself, which is never replaced.
    bool bCreate(const char* folder, int files, const MFFileIdentity& input);
    // Removes "mf01.tmp" to "mfNN.tmp" of a usable folder, but a name that is
    // the input file: a set that could not be started leaves no earlier set
    // behind either.
    static void vRemoveNames(const char* folder, int files, const MFFileIdentity& input);

    // Appends bytes to "mfNN.tmp" (number NN, 1 to the set's size); a failed
    // write fails the set.
    void vAppend(int number, const uint8_t* bytes, size_t n);
    bool bFailed() const { return failed; }

    // Puts every file of the set under its name; false, with none of them
    // left, when the set failed or any file does not reach its name.
    bool bCommit();
    // Removes the temporary files and every name of the set in the folder.
    void vAbandon();

private:

    std::array<ReplacingFile, MAX_FILES> files;
    int count = 0;
    bool failed = false;
    MFFileIdentity input;
    char folder[FOLDER_LIMIT + 1] = {};
};
