// The day files of a split: temporary files, the open-file limit, the lines
// waiting in memory, the end.
#include "writers/DayFileSet.h"

#include <algorithm>
#include <unistd.h>

#include "writers/FilePlacement.h"
#include "link/FileReplacement.h"
#include "link/TemporaryNames.h"

DayFileSet::DayFileSet(int lastDay, size_t openLimit)
    : days(static_cast<size_t>(lastDay > 0 ? lastDay : 0) + 1), limit(openLimit > 0 ? openLimit : 1) {}

bool DayFileSet::bHasFile(int day) const { return bValid(day) && days[static_cast<size_t>(day)].given; }

bool DayFileSet::bCreate(int number, const std::string& finalPath) {
    if (!bValid(number) || days[static_cast<size_t>(number)].given || finalNames.count(finalPath) != 0)
        return false;
    Day& day = days[static_cast<size_t>(number)];
    day.given = true;
    day.final = finalPath;
    day.lastUse = ++tick;
    finalNames.insert(finalPath);
    return openDays.size() >= limit || bMake(day, number);
}

bool DayFileSet::bAppend(int number, const char* bytes, size_t n) {
    if (!bHasFile(number)) return false;
    Day& day = days[static_cast<size_t>(number)];
    day.lastUse = ++tick;
    if (day.file != nullptr) return n == 0 || std::fwrite(bytes, 1, n, day.file) == n;
    day.pending.append(bytes, n);
    pendingBytes += n;
    return pendingBytes <= PENDING_LIMIT || bFlushPending();
}

// Makes the day's temporary file and keeps it open.
bool DayFileSet::bMake(Day& day, int number) {
    if (!bMakeRoom()) return false;
    const int descriptor = journal::iCreateTemporaryBeside(day.final, day.temporary);
    if (descriptor < 0) return false;
    day.file = fdopen(descriptor, "wb");
    if (day.file == nullptr) {
        ::close(descriptor);
        ::unlink(day.temporary.c_str());
        day.temporary.clear();
        return false;
    }
    openDays.push_back(number);
    return true;
}

bool DayFileSet::bReopen(Day& day, int number) {
    if (!bMakeRoom()) return false;
    day.file = std::fopen(day.temporary.c_str(), "ab");
    if (day.file == nullptr) return false;
    openDays.push_back(number);
    return true;
}

// Every day's waiting lines into its file, made or reopened for appending.
bool DayFileSet::bFlushPending() {
    bool sound = true;
    for (size_t n = 1; n < days.size() && sound; ++n) {
        Day& day = days[n];
        if (!day.given || (day.pending.empty() && !day.temporary.empty())) continue;
        const int number = static_cast<int>(n);
        sound = day.file != nullptr || (day.temporary.empty() ? bMake(day, number) : bReopen(day, number));
        sound = sound && std::fwrite(day.pending.data(), 1, day.pending.size(), day.file) == day.pending.size();
        pendingBytes -= day.pending.size();
        std::string().swap(day.pending);
    }
    return sound;
}

// Closes the file written least recently when the limit is reached.
bool DayFileSet::bMakeRoom() {
    if (openDays.size() < limit) return true;
    const auto oldest = std::min_element(openDays.begin(), openDays.end(), [&](int a, int b) {
        return days[static_cast<size_t>(a)].lastUse < days[static_cast<size_t>(b)].lastUse;
    });
    return bClose(days[static_cast<size_t>(*oldest)], *oldest);
}

bool DayFileSet::bClose(Day& day, int number) {
    if (day.file == nullptr) return true;
    const bool closed = std::fclose(day.file) == 0;
    day.file = nullptr;
    openDays.erase(std::find(openDays.begin(), openDays.end(), number));
    return closed;
}

bool DayFileSet::bPlaceAll() {
    // The temporary files that killed splits left beside these day files go
    // before the set is placed.
    std::vector<std::string> finals;
    for (size_t n = 1; n < days.size(); ++n)
        if (days[n].given) finals.push_back(days[n].final);
    tempname::iSweep(finals);
    bool sound = bFlushPending();
    while (!openDays.empty()) sound &= bClose(days[static_cast<size_t>(openDays.back())], openDays.back());
    FilePlacement placing;
    for (size_t n = 1; sound && n < days.size(); ++n) {
        Day& day = days[n];
        if (!day.given) continue;
        if (!placing.bPlace(day.temporary.c_str(), day.final.c_str())) {
            sound = false;
            break;
        }
        day.placed = true;
    }
    if (sound && placing.bSyncFolders()) {
        placing.vKeep();
        return true;
    }
    // A set that could not be placed whole, or whose folders could not be
    // synced, is taken back: its files go, and the files that had their
    // names before are back under them.
    placing.vRollBack();
    vDiscardAll();
    return false;
}

void DayFileSet::vDiscardAll() {
    while (!openDays.empty()) bClose(days[static_cast<size_t>(openDays.back())], openDays.back());
    for (Day& day : days) {
        if (!day.temporary.empty() && !day.placed) ::unlink(day.temporary.c_str());
        day = Day();
    }
    finalNames.clear();
    pendingBytes = 0;
}
