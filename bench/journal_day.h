// A busy day journal laid down directly in the journal's layout, for the
// benchmarks: tickets of 20 items and 2 payments each (an item slot region
// holds at most 1000 items of one ticket, so a busy day is many tickets),
// written with the guard the journal itself would have left, in a temporary
// working directory of the benchmark's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "writers/JournalLayout.h"

namespace benchday {

constexpr int ITEMS_PER_TICKET = 20;
constexpr int PAYMENTS_PER_TICKET = 2;
constexpr char PRINTER[] = "PRN/";
constexpr char WORK[] = "PRN/Temp/";
constexpr char JOURNAL[] = "PRN/Temp/temp_ctp.dat";
constexpr char GUARD[] = "PRN/Temp/temp_jornal_info.dat";

// A tag and its record appended to a log.
template <class Record>
void vAppend(std::vector<uint8_t>& log, char tag, const Record& record, size_t size) {
    uint8_t bytes[journal::TICKET_SIZE];
    journal::vEncode(record, bytes);
    log.push_back(static_cast<uint8_t>(tag));
    log.insert(log.end(), bytes, bytes + size);
}

// The log of a day of `items` items dated YYYYMMDD, COOs from 1.
std::vector<uint8_t> busyDayLog(int items, const char* date);
// Writes the journal (the header, zeros up to the log, the log, the header's
// log end set) and its guard; false when it cannot.
bool bWriteJournal(journal::JournalHeader header, const std::vector<uint8_t>& log);

// A temporary working directory with the printer and work folders, entered
// for the benchmark's run and removed afterwards.
class WorkDirectory {
public:
    WorkDirectory();
    ~WorkDirectory();
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;
    bool bReady() const { return ready; }

private:
    char previous[4096] = "";
    std::string path;
    bool ready = false;
};

}  // namespace benchday
