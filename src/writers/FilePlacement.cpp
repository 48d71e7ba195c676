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
    struct stat st;
    if (::lstat(to, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string aside(move.sFinal.size() + tempname::EXTRA_CHARS + 1, '\0');
        if (tempname::bLinkAside(to, &aside[0], aside.size())) move.sEarlier = aside.c_str();
    }
    if (std::rename(from, to) != 0) {
        if (!move.sEarlier.empty()) ::unlink(move.sEarlier.c_str());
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
        if (move->sEarlier.empty())
            ::unlink(move->sFinal.c_str());
        else
            std::rename(move->sEarlier.c_str(), move->sFinal.c_str());
    }
    moves.clear();
}

void FilePlacement::vKeep() {
    for (const STMOVE& move : moves)
        if (!move.sEarlier.empty()) ::unlink(move.sEarlier.c_str());
    moves.clear();
}
