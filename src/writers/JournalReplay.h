// The day journal replayed into the day's fan-out: the totalizer regions as
// registers E17 and E18, then the log record by record as the detail
// registers of the Ato COTEPE and PAF-ECF files (E14 to E16 and E19 to E21,
// R04 to R07) and the Sintegra items, computing on the way the day's gross
// sale from the coupons. The journal must be open while its log is walked.
#pragma once

#include <cstdint>

class C_COTEPE_MFD_IND;
class DOCGEN;

class JournalReplay {
public:
    // What every register of the replay carries.
    struct Day {
        int day = 0;  // day number of the journal date
        int crz = 0;  // the CRZ of the day's Z reduction
        char serial[21] = {};
        char letter = 0;  // the MF-additional letter given to the writers
        char model[21] = {};
        char crzText[7] = {};  // the journal header's CRZ text
    };

    JournalReplay(C_COTEPE_MFD_IND& journal, DOCGEN& docgen, const Day& day);

    // E17 for each non-fiscal totalizer, then E18 for each payment means.
    // The CRZ of the last totalizer record read, or the day's CRZ when the
    // journal holds none.
    int iReplayTotalizers();
    // Every record of the log, then the coupon items and non-fiscal items
    // still waiting are written.
    void vReplayLog();
    // The day's gross sale computed from the coupons replayed.
    long long llComputedGrossSale() const { return computedGross; }

private:
    void vRecord(int tag);
    void vTicket(bool fiscal);
    void vCouponItem();
    void vSintegraItem();
    void vNonFiscalItem();
    void vPayment();
    void vOtherDocument();
    void vAddToGross(int64_t amount);

    C_COTEPE_MFD_IND& journal;
    DOCGEN& docgen;
    const Day& day;
    int itemSequence = 1;
    int lastCouponItemCOO = 0;
    int lastNonFiscalItemCOO = 0;
    int64_t computedGross = 0;
};
