// The fiscal-memory reading (leitura da memória fiscal) rebuilt from the open
// work files of one folder and handed to a job's fan-out section by section
// as document type 4: opening, restarts, detail-memory readings, users, each
// user's daily list of Z reductions with its month and period totals, and
// the general data. A section holds what its record can; what lies beyond
// is left out and reported.
#pragma once

#include <vector>

#include "mfreaders/MFWorkFileReader.h"
#include "writers/OutputRecords.h"

class DOCGEN;

class MFReadingMirror {
public:
    // Mirror options: the complete reading (with a line per reduction) and
    // the simplified one; other values print no reduction lines and no label.
    static constexpr int COMPLETE = 0;
    static constexpr int SIMPLIFIED = 1;

    MFReadingMirror(const MFWorkFileReader& reader, DOCGEN& fanOut);

    // The six sections in their order.
    void vGenerateMFMirror(int option);
    // A section's record could not take everything the files hold.
    bool bLeftOut() const { return leftOut; }

    void vGenerateMFMInitInformation(int option);
    void vGenerateMFMRestart();
    void vGenerateMFMEJReading();
    void vGenerateMFMUsers();
    void vGenerateMFMJournalHistory(int option);
    void vGenerateMFMGeneralInformation();
    // Adds a rate totalizer's value into the slot of its label in the month
    // and in the period record (the first slot of the label, or the first
    // empty one of its letter's rates, which takes the label and the rate).
    void vVATUpdateValue(int rate, const char* label, long long value, STJOURNALMONTH* month,
                         STJOURNALTOTAL* total);

private:
    struct MonthReference {
        int day = 0;
        int crz = 0;
    };

    // One reduction of a user's daily list into the day, month and period records.
    void vTakeReduction(const MFRecordBuffer& reduction, bool inRange, STJOURNALDAY& day, STJOURNALMONTH& month,
                        STJOURNALTOTAL& total);
    // A fixed slot of the records (its label and amount added in range).
    void vFixedSlot(int slot, const char* label, long long value, bool inRange, STJOURNALDAY& day,
                    STJOURNALMONTH& month, STJOURNALTOTAL& total);
    // The non-zero rates of one letter from the first slot of its range on.
    void vRateSlots(const MFRecordBuffer& reduction, char letter, bool inRange, STJOURNALDAY& day,
                    STJOURNALMONTH& month, STJOURNALTOTAL& total);
    // Adds into the first slot of the label, or the first free one, in the
    // letter's rate range; false when the range is full.
    bool bAddRate(char (*labels)[JOURNAL_LABEL_SIZE], int32_t* rates, int64_t* amounts, int rate, const char* label,
                  long long value);
    void vMonthOut(const MonthReference& reference, STJOURNALMONTH& month);
    void vUserHeaderOut(int user, bool readingFlag);
    void vTotalOut(STJOURNALTOTAL& total);

    const MFWorkFileReader& reader;
    DOCGEN& fanOut;
    // The Z reductions of each user (by user index, 1 on), in file order.
    std::vector<std::vector<int>> reductionsOfUser;
    std::vector<long long> grossOfUser;
    bool leftOut = false;
};

// The whole reading on a reader whose folder is set: 0; 1 with no forwarder
// called and the files left as they are when they cannot be opened (or
// there is no fan-out); 1 too, with the job marked failed, when a section
// had to leave records out. The work files are closed and deleted afterwards.
int iParseMFReading(MFWorkFileReader& reader, DOCGEN* fanOut, int option);
