// The day files of a split: temporary files, the open-file limit, the end.
#include "writers/DayFileSet.h"

#include <algorithm>
#include <unistd.h>

#include "writers/FileReplacement.h"

DayFileSet::DayFileSet(int lastDay, size_t openLimit)
    : days(static_cast<size_t>(lastDay > 0 ? lastDay : 0) + 1), limit(openLimit > 0 ? openLimit : 1) {}

bool DayFileSet::bHasFile(int day) const { return bValid(day) && days[static_cast<size_t>(day)].made; }

bool DayFileSet::bCreate(int number, const std::string& finalPath) {
    if (!bValid(number) || days[static_cast<size_t>(number)].made || finalNames.count(finalPath) != 0 ||
        !bMakeRoom())
        return false;
    Day& day = days[static_cast<size_t>(number)];
    const int descriptor = journal::iCreateTemporaryBeside(finalPath, day.temporary);
    if (descriptor < 0) return false;
    day.file = fdopen(descriptor, "wb");
    if (day.file == nullptr) {
        ::close(descriptor);
        ::unlink(day.temporary.c_str());
        day.temporary.clear();
        return false;
    }
    day.final = finalPath;
    day.made = true;
    day.lastUse = ++tick;
    finalNames.insert(finalPath);
    openDays.push_back(number);
    return true;
}

bool DayFileSet::bAppend(int number, const char* bytes, size_t n) {
    if (!bHasFile(number)) return false;
    Day& day = days[static_cast<size_t>(number)];
    if (day.file == nullptr && !bOpen(day, number)) return false;
    day.lastUse = ++tick;
    return n == 0 || std::fwrite(bytes, 1, n, day.file) == n;
}

bool DayFileSet::bOpen(Day& day, int number) {
    if (!bMakeRoom()) return false;
    day.file = std::fopen(day.temporary.c_str(), "ab");
    if (day.file == nullptr) return false;
    openDays.push_back(number);
    return true;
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
    bool sound = true;
    while (!openDays.empty()) sound &= bClose(days[static_cast<size_t>(openDays.back())], openDays.back());
    for (size_t n = 1; sound && n < days.size(); ++n) {
        Day& day = days[n];
        if (!day.made) continue;
        if (std::rename(day.temporary.c_str(), day.final.c_str()) != 0) {
            sound = false;
            break;
        }
        day.placed = true;
    }
    if (sound) return true;
    // A set that could not be placed whole leaves nothing.
    for (Day& day : days)
        if (day.placed) ::unlink(day.final.c_str());
    vDiscardAll();
    return false;
}

void DayFileSet::vDiscardAll() {
    while (!openDays.empty()) bClose(days[static_cast<size_t>(openDays.back())], openDays.back());
    for (Day& day : days) {
        if (day.made && !day.placed) ::unlink(day.temporary.c_str());
        day = Day();
    }
    finalNames.clear();
}
