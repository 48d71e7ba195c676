// A folder of the fuzz target's process, for targets that work on files:
// made at the first call under /tmp, removed with everything below it when
// the process exits.
#pragma once

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"

namespace fuzzfolder {

inline int iRemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// Removes the folder and everything below it.
inline void vRemoveTree(const std::string& folder) {
    nftw(folder.c_str(), iRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The folder, ending in "/". Its name lives in a plain array, which the exit
// handler can still read after the program's objects are gone.
inline const char* pszFolder(const char* target) {
    static char folder[80];
    if (folder[0] == '\0') {
        char pattern[64];
        std::snprintf(pattern, sizeof pattern, "/tmp/%s.XXXXXX", target);
        FUZZ_CHECK(mkdtemp(pattern) != nullptr);
        std::snprintf(folder, sizeof folder, "%s/", pattern);
        std::atexit([] { vRemoveTree(folder); });
    }
    return folder;
}

}  // namespace fuzzfolder
