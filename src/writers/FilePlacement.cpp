// A set of files put in place together, and taken back together.
#include "writers/FilePlacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "link/DurableFiles.h"
#include "link/TemporaryNames.h"

bool FilePlacement::bPlace(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return false;
    // The file's bytes reach the disk before its new name does.
    if (!durable::bSyncFile(from)) return false;
    STMOVE move{to, ""};
    bool linked = false;
    // Whatever the name holds, but a folder, is the caller's and kept: a
    // file, a symbolic link (the link itself, its target untouched), a pipe.
    struct stat st;
    if (::lstat(to, &st) == 0 && !S_ISDIR(st.st_mode) && !tempname::bKeepAside(to, move.sEarlier, linked))
        return false;
    if (std::rename(from, to) != 0) {
        // A linked earlier file never left its name; a moved one goes back.
        if (linked)
            ::unlink(move.sEarlier.c_str());
        else if (!move.sEarlier.empty())
            std::rename(move.sEarlier.c_str(), to);
        return false;
    }
    moves.push_back(move);
    return true;
}

bool FilePlacement::bSyncFolders() {
    std::vector<std::string> finals;
    for (const STMOVE& move : moves) finals.push_back(move.sFinal);
    return durable::bSyncFoldersOf(finals);
}

void FilePlacement::vRollBack() {
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        const char* finalName = move->sFinal.c_str();
        const char* earlierName = move->sEarlier.c_str();
        if (move->sEarlier.empty()) {
            ::unlink(finalName);
        } else if (std::rename(earlierName, finalName) != 0) {
            // Where the rename cannot replace the job's file, the job's file
            // goes first; the earlier file stays kept aside until it is back.
            ::unlink(finalName);
            std::rename(earlierName, finalName);
        }
    }
    moves.clear();
}

void FilePlacement::vKeep() {
    for (const STMOVE& move : moves)
        if (!move.sEarlier.empty()) ::unlink(move.sEarlier.c_str());
    moves.clear();
}
