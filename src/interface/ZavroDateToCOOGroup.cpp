// A date range turned into the COO range of the fiscal days it holds, for
// the printers that cannot read their journal by date: the fiscal-memory
// increment gives the Z reductions around the two dates, and the journal
// read by COO after each of them tells on which day the next fiscal day was
// opened, so that a day opened within the range is counted in it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "interface/DataFileRequest.h"
#include "mfreaders/MFMFDCoreControllers.h"

namespace {

using namespace MFMFDCoreControllers;

// The journal is read by COO into a buffer of this size, one document a part.
constexpr size_t SEARCH_BUFFER_SIZE = 5120;
// The first part begins with a text header before its first document.
constexpr size_t FIRST_PART_HEADER = 21;
// The template of the opening of a fiscal day, and where its day number stands.
constexpr uint16_t DAY_OPENING = 8;
constexpr size_t OPENING_DAY_AT = 2;
// A reading by COO goes to the end of the journal.
constexpr char LAST_COO_TEXT[] = "999999";
constexpr char UNUSED_FILE_NAME[] = "notused";
// A printer that never stops sending parts is not followed further than this.
constexpr long MAX_SEARCH_PARTS = 1000000;
// What the buffer is filled with when no opening was found: zeros after the
// Z reduction before the range (a day number before any), 0xFF after the one
// that ends it (a day number after any).
constexpr unsigned char NOTHING_BEFORE = 0x00;
constexpr unsigned char NOTHING_AFTER = 0xFF;

uint16_t uLittleEndian16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// The day number of the first opening of a fiscal day in the journal read by
// COO from the COO on; the fill's day number when none is found (a failed
// reading, an empty part or the end of the reading).
int iDayOfNextOpening(CZavroInterface& zavro, int fromCOO, unsigned char fill) {
    std::vector<unsigned char> buffer(SEARCH_BUFFER_SIZE);
    char first[16];
    std::snprintf(first, sizeof first, "%d", fromCOO);
    char last[sizeof LAST_COO_TEXT];
    char name[sizeof UNUSED_FILE_NAME];
    std::memcpy(last, LAST_COO_TEXT, sizeof last);
    std::memcpy(name, UNUSED_FILE_NAME, sizeof name);
    for (long part = 0; part < MAX_SEARCH_PARTS; ++part) {
        std::fill(buffer.begin(), buffer.end(), 0);
        int length = 0;
        bool more = false;
        const bool firstPart = part == 0;
        if (zavro.dwPrintEJReport(reinterpret_cast<unsigned char*>(first), reinterpret_cast<unsigned char*>(last),
                                  CZavroInterface::EJ_TO_BUFFER_SECOND_OPTIONS, firstPart,
                                  reinterpret_cast<unsigned char*>(name), buffer.data(), buffer.size(), &length,
                                  &more) != 0 ||
            length <= 0)
            break;
        if (uLittleEndian16(buffer.data() + (firstPart ? FIRST_PART_HEADER : 0)) == DAY_OPENING)
            return uLittleEndian16(buffer.data() + OPENING_DAY_AT);
        if (!more) break;
    }
    std::fill(buffer.begin(), buffer.end(), fill);
    return uLittleEndian16(buffer.data() + OPENING_DAY_AT);
}

// The COO of the Z reduction with the CRZ; 999999 when the memory does not hold it.
int iCOOOfReduction(int crz) {
    int coo = 0;
    CMFCoreController().vGetRZCOO(crz, &coo);
    return coo;
}

// A COO as "%d" into a range text; a COO is never more than seven digits.
void vPutCOO(char* text, int coo) {
    const unsigned value = static_cast<unsigned>(std::max(0, std::min(coo, 9999999)));
    std::snprintf(text, RANGE_COO_TEXT_SIZE, "%u", value % 10000000u);
}

}  // namespace

int CZavroInterface::dwConvertDateToCOO(char* first, char* last) {
    int firstDay = 0;
    int lastDay = 0;
    if (!bReadRangeDate(first, &firstDay)) {
        vSetInternalState(REQUEST_BAD_START_DATE, 0, 0, 0, 0);
        return 1;
    }
    if (!bReadRangeDate(last, &lastDay)) {
        vSetInternalState(REQUEST_BAD_END_DATE, 0, 0, 0, 0);
        return 1;
    }
    char increment[ZAVRO_PATH_SIZE];
    STZAVROPATHS paths;
    if (dwUpdateMFIncrement(increment, &paths) != 0) return 1;
    // An increment that does not read whole leaves no work files.
    if (CGenMFtempsController().iGenerateTempFiles(increment, paths.szPrinterTemp) != 0) return 1;
    CMFCoreController queries;
    queries.vSetMFPath(paths.szPrinterTemp);
    const int result = dwConvertWithWorkFiles(firstDay, lastDay, first, last);
    queries.iRemoveTempFiles();
    return result;
}

int CZavroInterface::dwConvertWithWorkFiles(int firstDay, int lastDay, char* first, char* last) {
    CMFCoreController queries;
    int coo = 1;
    int crz = 0;
    queries.vGetRZbeforeDate(firstDay, &coo, &crz);
    if (dwResetFirmwareDSFlag() != 0) return 1;
    // The first fiscal day after that Z reduction began before the range: it is left out.
    if (iDayOfNextOpening(*this, coo, NOTHING_BEFORE) < firstDay) {
        crz += 2;
        coo = iCOOOfReduction(crz - 1);
    } else {
        crz += 1;
    }
    int lastCOO = 1;
    int lastCRZ = 0;
    queries.vGetLastRZforaDate(lastDay, &lastCOO, &lastCRZ);
    if (lastCOO < coo) return 1;  // no fiscal day lies in the range
    // The fiscal day opened after the last Z reduction, within the range, is counted.
    if (lastDay >= iDayOfNextOpening(*this, lastCOO, NOTHING_AFTER)) lastCRZ += 1;
    const int firstOfRange = crz < 2 ? 1 : iCOOOfReduction(crz - 1) + 1;
    vPutCOO(first, firstOfRange);
    vPutCOO(last, iCOOOfReduction(lastCRZ));
    return 0;
}
