// Where the parts of a range file come from: the printer's journal reading
// of a range, or the same reading replayed by the journal reader over a dump.
// The range file asks for the first part, then for further parts while the
// source has more, and ends the source once, whatever happened.
#pragma once

#include <cstddef>
#include <memory>

class CZavroInterface;

// The largest part of a reading.
constexpr size_t RANGE_PART_SIZE = 4513;
// The text header of a range file of generations 1 and 2: "MFD000DATA" and
// two dates, "MFD000RZ" and two CRZ in four characters, "MFD000COO" and two
// COO in six characters.
constexpr size_t RANGE_HEADER_SIZE = 32;

// The COO range of the generation-3 reading header that begins a reading's
// first part (bytes 70 to 76 and 77 to 83, seven digits each); a number the
// part is too short for reads as 0.
struct STREADINGCOOS {
    int iFirst;
    int iLast;
};
STREADINGCOOS stReadingHeaderCOOs(const unsigned char* part, int length);

class CJournalRangeParts {
public:
    virtual ~CJournalRangeParts() = default;
    // The first part (at most RANGE_PART_SIZE bytes) and whether more
    // follow; header gets the text header of the range file (empty on
    // generation 3). 0, or the failure (for a reading by date that the
    // printer answered with 0915 *length is -1).
    virtual int iFirstPart(unsigned char* part, int* length, bool* more, char (&header)[RANGE_HEADER_SIZE]) = 0;
    virtual int iNextPart(unsigned char* part, int* length, bool* more) = 0;
    // How the reading ended: its first part failed, a further part failed,
    // or every part was read.
    enum class Ending { FirstPartFailed, PartFailed, Done };
    // Called once when the reading ends.
    virtual void vEnd(Ending ending) = 0;
    // The COO range that a reading by date of a dump found.
    virtual void vGetCOOs(int* first, int* last) {
        *first = 0;
        *last = 0;
    }
};

// The reading of a range by the journal reader over the dump at path, with
// the work folder for an expanded copy: kind 0 by date (first and last
// DDMMYYYY), 2 by COO, 3 the whole journal. Null when the reader cannot be
// prepared.
std::unique_ptr<CJournalRangeParts> pDumpRangeParts(CZavroInterface& zavro, const char* dump, const char* folder,
                                                    int kind, const char* first, const char* last);
