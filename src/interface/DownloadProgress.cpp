// The progress counters of the journal-memory dump and range files.
#include "interface/DownloadProgress.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "interface/ZavroInterface.h"

namespace {

constexpr int64_t PER_CENT = 100;

// Writes the progress into the text, when one is given, and into the call
// log when it reached a new whole per cent since the last line.
void vReport(int64_t value, char* progress, int64_t& loggedPercent, const char* what) {
    if (progress != nullptr) std::snprintf(progress, PROGRESS_TEXT_SIZE, "%" PRId64, value);
    if (value / PER_CENT == loggedPercent) return;
    loggedPercent = value / PER_CENT;
    char line[64];
    std::snprintf(line, sizeof line, "%s: %" PRId64 "/10000", what, value);
    clsLog.LogLine(line, chLoggerAction);
}

int64_t llBounded(int64_t value) { return std::max<int64_t>(0, std::min(value, PROGRESS_CEILING)); }

}  // namespace

void CDownloadBinaryProgress::vConfigInitialInfo(int64_t total) {
    llTotalBlocks = total;
    llLoggedPercent = -1;
}

void CDownloadBinaryProgress::vNextPack(int64_t position, char* progress) {
    const int64_t value = llTotalBlocks == 0 ? 0 : position * 10000 / llTotalBlocks;
    vReport(llBounded(value), progress, llLoggedPercent, "MFD dump");
}

void CDownloadSerialProgress::vConfigRange(int first, int last) {
    iFirst = first;
    iLast = last;
    iCount = 0;
    llLoggedPercent = -1;
}

void CDownloadSerialProgress::vStepOneMore(char* progress) {
    if (progress == nullptr) return;
    ++iCount;
    const int64_t span = static_cast<int64_t>(iLast) - iFirst;
    const int64_t value = span == 0 ? 0 : static_cast<int64_t>(iCount) * 9500 / span;
    vReport(llBounded(value), progress, llLoggedPercent, "MFD range");
}
