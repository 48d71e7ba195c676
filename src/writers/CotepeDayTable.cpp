// The day table of a split and the day of a COO.
#include "writers/CotepeDayTable.h"

#include <algorithm>

// Every day becomes unknown again, and an empty order counts as indexed and ordered, so lookups
// find nothing without a rebuild.
void CotepeDayTable::vClear() {
    std::fill(days.begin(), days.end(), Day());
    order.clear();
    indexed = true;
    ordered = true;
}

void CotepeDayTable::vSetDay(int crz, int lastCOO, const std::string& date) {
    // The CRZ must be at least 1. For CRZ 1 this reads slot 0, which vSetDay never sets, so the
    // first COO is 1. Example: day 4 ends at 120, so vSetDay(5, 200, date) makes day 5 run from
    // 121 to 200.
    const Day& before = days[static_cast<size_t>(crz - 1)];
    Day& day = days[static_cast<size_t>(crz)];
    day.firstCOO = before.known ? before.lastCOO + 1 : 1;
    day.lastCOO = lastCOO;
    day.date = date;
    day.known = true;
    // The next lookup rebuilds order.
    indexed = false;
}

const std::vector<int>& CotepeDayTable::knownDays() {
    vIndex();
    return order;
}

void CotepeDayTable::vIndex() {
    if (indexed) return;
    order.clear();
    for (int crz = 1; crz <= LAST_CRZ; ++crz)
        if (days[static_cast<size_t>(crz)].known) order.push_back(crz);
    ordered = true;
    // The table stays ordered only while each day runs forward and starts after the previous known
    // day's last COO; the check stops at the first break.
    for (size_t i = 0; i < order.size() && ordered; ++i) {
        const Day& d = days[static_cast<size_t>(order[i])];
        if (d.firstCOO > d.lastCOO) ordered = false;
        if (i > 0 && d.firstCOO <= days[static_cast<size_t>(order[i - 1])].lastCOO) ordered = false;
    }
    indexed = true;
}

int CotepeDayTable::iLastStartingAtOrBefore(int coo) const {
    // This finds the last day whose first COO is at most the COO. Example: first COOs 1, 121, 201
    // and COO 150 give index 1.
    const auto after = std::upper_bound(order.begin(), order.end(), coo, [&](int value, int crz) {
        return value < days[static_cast<size_t>(crz)].firstCOO;
    });
    return static_cast<int>(after - order.begin()) - 1;
}

int CotepeDayTable::iDayOf(int coo) {
    vIndex();
    if (ordered) {
        const int at = iLastStartingAtOrBefore(coo);
        // The strict < leaves out the Z reduction's own COO. COO 200 in day 121..200 gives 0 here,
        // while vDaysHolding finds that day.
        return at >= 0 && coo < days[static_cast<size_t>(order[static_cast<size_t>(at)])].lastCOO
                   ? order[static_cast<size_t>(at)]
                   : 0;
    }
    for (int crz : order) {
        const Day& d = days[static_cast<size_t>(crz)];
        if (d.firstCOO <= coo && coo < d.lastCOO) return crz;
    }
    return 0;
}

void CotepeDayTable::vDaysHolding(int coo, std::vector<int>& found) {
    found.clear();
    vIndex();
    if (ordered) {
        const int at = iLastStartingAtOrBefore(coo);
        if (at >= 0 && coo <= days[static_cast<size_t>(order[static_cast<size_t>(at)])].lastCOO)
            found.push_back(order[static_cast<size_t>(at)]);
        return;
    }
    // Overlapping days can all hold the COO; each one is added.
    for (int crz : order) {
        const Day& d = days[static_cast<size_t>(crz)];
        if (d.firstCOO <= coo && coo <= d.lastCOO) found.push_back(crz);
    }
}
