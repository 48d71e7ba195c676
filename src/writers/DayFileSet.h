// The day files of one split of an Ato COTEPE file, numbered by their Z
// reduction: each is written under a temporary name beside its final name;
// at most a given number of them are open at once (the one written least
// recently is closed, and reopened for appending when its next line comes);
// all of them go under their final names together at the end of a split that
// succeeded. A set discarded, or destroyed before it was placed, leaves none
// of its files, and files of other names are never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

class DayFileSet {
public:
    // Days 1 to lastDay; openLimit files open at most (at least one).
    DayFileSet(int lastDay, size_t openLimit);
    DayFileSet(const DayFileSet&) = delete;
    DayFileSet& operator=(const DayFileSet&) = delete;
    ~DayFileSet() { vDiscardAll(); }

    // Creates the day's temporary file for the final path; false when the
    // day is out of range or already has a file, the final path is taken by
    // another day, or the file cannot be made.
    bool bCreate(int day, const std::string& finalPath);
    bool bHasFile(int day) const;
    // Appends the bytes to the day's file; false when it cannot be written.
    bool bAppend(int day, const char* bytes, size_t n);
    // Closes every file and renames each over its final name; when a close or
    // a rename fails, nothing of the set is left (false).
    bool bPlaceAll();
    // Closes and removes every file of the set that was not placed.
    void vDiscardAll();

    // Files open now (for the limit's tests).
    size_t uOpenFiles() const { return openDays.size(); }

private:
    struct Day {
        std::string temporary;
        std::string final;
        FILE* file = nullptr;
        uint64_t lastUse = 0;
        bool made = false;
        bool placed = false;
    };

    bool bOpen(Day& day, int number);
    bool bMakeRoom();
    bool bClose(Day& day, int number);
    bool bValid(int day) const { return day >= 1 && static_cast<size_t>(day) < days.size(); }

    std::vector<Day> days;
    std::vector<int> openDays;
    std::unordered_set<std::string> finalNames;
    size_t limit;
    uint64_t tick = 0;
};
