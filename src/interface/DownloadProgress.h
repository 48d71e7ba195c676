// How far a download of the journal memory has come, as a number of
// hundredths of a per cent (0 to 9999): the dump counts block numbers
// against a total, the range file counts the parts of a reading against its
// COO range. Each value is written into the caller's progress text, when one
// is given, and into the call log whenever it reaches a new whole per cent.
#pragma once

#include <cstddef>
#include <cstdint>

// The progress text: "%d" of at most 9999, in a buffer of this many bytes.
constexpr size_t PROGRESS_TEXT_SIZE = 12;
// The highest progress a download reports.
constexpr int64_t PROGRESS_CEILING = 9999;

class CDownloadBinaryProgress {
public:
    void vConfigInitialInfo(int64_t total);
    // position x 10000 / total (0 when the total is 0), at most 9999.
    void vNextPack(int64_t position, char* progress);
    int64_t llTotal() const { return llTotalBlocks; }

private:
    int64_t llTotalBlocks = 0;
    int64_t llLoggedPercent = -1;
};

class CDownloadSerialProgress {
public:
    // Sets the range and clears the count.
    void vConfigRange(int first, int last);
    // With a progress text: one more part, count x 9500 / (last - first)
    // (0 when first equals last), from 0 to 9999.
    void vStepOneMore(char* progress);

private:
    int iFirst = 0;
    int iLast = 0;
    int iCount = 0;
    int64_t llLoggedPercent = -1;
};
