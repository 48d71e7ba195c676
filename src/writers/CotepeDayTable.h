// The day table of an Ato COTEPE split: for each Z reduction (CRZ 1 to 4999)
// the range of document counters (COO) of its fiscal day and its movement
// date, and the day that holds a COO. The day of CRZ n runs from the last
// COO of day n - 1 plus one (1 when day n - 1 is not known) to the COO of
// its own Z reduction. Lookups use a binary search while the days follow
// one another without overlapping, as they do in the files the printers
// write, and a walk over the known days otherwise.
#pragma once

#include <string>
#include <vector>

class CotepeDayTable {
public:
    static constexpr int LAST_CRZ = 4999;

    struct Day {
        bool known = false;
        int firstCOO = 0;
        int lastCOO = 0;  // the COO of the day's Z reduction
        std::string date;  // YYYYMMDD, empty when not found
    };

    CotepeDayTable() : days(LAST_CRZ + 1) {}

    static bool bValidCRZ(int crz) { return crz >= 1 && crz <= LAST_CRZ; }
    void vClear();
    // Makes the day of the CRZ (which must be valid) known with the COO of
    // its Z reduction and its date.
    void vSetDay(int crz, int lastCOO, const std::string& date);
    void vSetDate(int crz, const std::string& date) { days[static_cast<size_t>(crz)].date = date; }
    const Day& day(int crz) const { return days[static_cast<size_t>(crz)]; }
    // The known CRZs, lowest first.
    const std::vector<int>& knownDays();

    // The lowest CRZ whose day holds the COO, its own Z reduction's COO
    // excluded (first <= COO < last); 0 when none does.
    int iDayOf(int coo);
    // The CRZs whose day holds the COO, both ends included, lowest first.
    void vDaysHolding(int coo, std::vector<int>& found);

private:
    void vIndex();
    // Index into order of the last day whose first COO is at most the COO;
    // -1 when there is none (in an ordered table).
    int iLastStartingAtOrBefore(int coo) const;

    std::vector<Day> days;
    std::vector<int> order;  // known CRZs, ascending
    bool indexed = true;
    bool ordered = true;  // the days of order follow one another
};
