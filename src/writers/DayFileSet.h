// The day files of one split of an Ato COTEPE file, numbered by their Z
// reduction: each is written under a temporary name beside its final name.
// At most a given number of them are open at once. A day whose file is not
// open keeps its lines in memory, up to a bound for all days together; they
// reach its file when the bound is reached and at the end, the file being
// made then, or reopened for appending. All of them go under their final
// names together at the end of a split that succeeded, synced to the disk
// before their renames and their folder after them (FilePlacement.h). A
// set discarded, or destroyed before it was placed, leaves none of its
// files, and files of other names are never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

class DayFileSet {
public:
    // Bytes waiting in memory for day files that are not open, all days
    // together.
    static constexpr size_t PENDING_LIMIT = 32u << 20;

    // Days 1 to lastDay; openLimit files open at most (at least one).
    DayFileSet(int lastDay, size_t openLimit);
    DayFileSet(const DayFileSet&) = delete;
    DayFileSet& operator=(const DayFileSet&) = delete;
    ~DayFileSet() { vDiscardAll(); }

    // Gives the day a file for the final path (made at once while fewer files
    // than the limit are open, else when its lines are first written); false
    // when the day is out of range or already has a file, the final path is
    // taken by another day, or the file cannot be made.
    bool bCreate(int day, const std::string& finalPath);
    bool bHasFile(int day) const;
    // Appends the bytes to the day's file (or to what waits for it); false
    // when they cannot be written.
    bool bAppend(int day, const char* bytes, size_t n);
    // Clears what killed runs left beside the set's final names
    // (tempname::iSweep), writes what waits, closes every file, syncs and
    // renames each over its final name, and syncs the folders of the final
    // names; when a write, a close, a sync or a rename fails, nothing of the
    // set is left and the files it replaced are back (false).
    bool bPlaceAll();
    // Closes and removes every file of the set that was not placed.
    void vDiscardAll();

private:
    struct Day {
        bool given = false;  // the day has a file, made or still to be made
        std::string temporary;  // empty until the file is made
        std::string final;
        FILE* file = nullptr;
        std::string pending;  // written while the file was not open
        uint64_t lastUse = 0;
        bool placed = false;
    };

    bool bMake(Day& day, int number);
    bool bReopen(Day& day, int number);
    bool bFlushPending();
    bool bMakeRoom();
    bool bClose(Day& day, int number);
    bool bValid(int day) const { return day >= 1 && static_cast<size_t>(day) < days.size(); }

    std::vector<Day> days;
    std::vector<int> openDays;
    std::unordered_set<std::string> finalNames;
    size_t limit;
    uint64_t tick = 0;
    size_t pendingBytes = 0;
};
