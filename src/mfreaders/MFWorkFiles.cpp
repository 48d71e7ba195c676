// The set of fiscal-memory work files, written under temporary names and
// renamed into place together.
#include "mfreaders/MFWorkFiles.h"

#include <cstdio>
#include <cstring>

// With a usable folder the name always fits: FOLDER_LIMIT characters, "mfNN.tmp" and the
// terminator stay within PATH_SIZE. snprintf would cut a longer result rather than overrun.
void CMFWorkFiles::vPath(const char* workFolder, int number, char (&path)[PATH_SIZE]) {
    std::snprintf(path, sizeof path, "%smf%02d.tmp", workFolder, number);
}

bool CMFWorkFiles::bUsableFolder(const char* text) {
    if (text == nullptr) return false;
    // The strnlen limit of FOLDER_LIMIT + 1 stops the scan one past the limit, so that length
    // alone marks an overlong text.
    const size_t length = strnlen(text, FOLDER_LIMIT + 1);
    return length > 0 && length <= FOLDER_LIMIT && text[length - 1] == '/';
}

void CMFWorkFiles::vRemoveNames(const char* workFolder, int fileCount, const MFFileIdentity& inputFile) {
    if (!bUsableFolder(workFolder)) return;
    char path[PATH_SIZE];
    // Also bounded by MAX_FILES, so a larger count removes only "mf01.tmp" to "mf13.tmp".
    for (int number = 1; number <= fileCount && number <= MAX_FILES; ++number) {
        vPath(workFolder, number, path);
        // Every other name is removed whether or not it exists, and failures are ignored.
        if (!identityOfName(path).bSameAs(inputFile)) std::remove(path);
    }
}

bool CMFWorkFiles::bCreate(const char* workFolder, int fileCount, const MFFileIdentity& inputFile) {
    // An open set is discarded first, and failed stays true until every check passes, so a refused
    // call leaves bFailed true.
    vAbandon();
    failed = true;
    if (!bUsableFolder(workFolder) || fileCount < 1 || fileCount > MAX_FILES) return false;
    char path[PATH_SIZE];
    for (int number = 1; number <= fileCount; ++number) {
        // Every name is checked before anything is created, so a refusal creates no file.
        vPath(workFolder, number, path);
        if (identityOfName(path).bSameAs(inputFile)) return false;
    }
    // Fits because bUsableFolder bounded the length to FOLDER_LIMIT.
    std::strcpy(folder, workFolder);
    input = inputFile;
    count = fileCount;
    failed = false;
    for (int number = 1; number <= count; ++number) {
        vPath(folder, number, path);
        // count is already set, so vAbandon also removes every name of the set, including an
        // earlier set's files.
        if (!files[static_cast<size_t>(number - 1)].bCreate(path)) {
            vAbandon();
            failed = true;
            return false;
        }
    }
    return true;
}

void CMFWorkFiles::vAppend(int number, const uint8_t* bytes, size_t n) {
    // Once the set has failed, later appends are dropped.
    if (failed || number < 1 || number > count) {
        failed = true;
        return;
    }
    if (!files[static_cast<size_t>(number - 1)].bWrite(bytes, n)) failed = true;
}

bool CMFWorkFiles::bCommit() {
    // Stops at the first file that fails to commit. vAbandon then also removes names already
    // renamed into place. Zeroing count makes a repeated commit or abandon do nothing.
    for (int number = 1; number <= count && !failed; ++number)
        if (!files[static_cast<size_t>(number - 1)].bCommit(false)) failed = true;
    if (failed) vAbandon();
    count = 0;
    return !failed;
}

void CMFWorkFiles::vAbandon() {
    for (int number = 1; number <= count; ++number) files[static_cast<size_t>(number - 1)].vDiscard();
    if (count > 0) vRemoveNames(folder, count, input);
    count = 0;
}
