// The dump reading bridge: request filling per generation, the expansion of
// a compressed dump, the first and next chunks of a reading on the reader of
// the board's generation, and the clean-up.
#include "journal/DumpInformation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "journal/dumpexpand.h"
#include "link/utils.h"

using namespace ejfw;

// The one reader of each family in the process. Every CDumpInformation drives these same objects,
// so two readings at once would share one bound image.
CZavroEJInterface_III cEJ_III;
CZavroEJInterface cEJ;

namespace {

// The requests and replies live at namespace scope and are shared by every CDumpInformation.
// iInitialize zeroes all eight, the first call fills the requests of its generation, and each
// later chunk reuses them with only the first-call flag cleared.
tEJReadByDateRequest dataIn_III;
tEJReadByDateReply dataOut_III;
tEJReadBySerialRequest dataInIII_COO;
tEJReadBySerialReply dataOutIII_COO;
tEJReadByDateRequest_OLD dataIn;
tEJReadByDateReply dataOut;
tEJReadBySerialRequest_OLD dataIn_COO;
tEJReadBySerialReply dataOut_COO;
// The image the reader binds: the caller's flat dump, or the work folder joined with
// DUMP_IMAGE_NAME. iInitialize checks the path against DUMP_PATH_LIMIT before snprintf writes it
// here.
char szInternalDumpFileName[1025];
int dwReturn = 0;
// True only when szInternalDumpFileName names the bridge's own expansion, so vRemoveExpansion
// never deletes a caller's flat dump.
bool bImageIsExpansion = false;
// A reading's steps in order: the image named (iInitialize in mode 'T'),
// then open on the reader (a first chunk that succeeded).
bool bImageNamed = false;
// Set by a first chunk that succeeded and cleared by iInitialize and iFinalize; iGetNextBlock is
// refused while it is false.
bool bReadingOpen = false;

// The range texts of DUMP_RANGE_ALL; they go through wDayNumber like a caller's date texts.
constexpr char WHOLE_JOURNAL_FIRST[] = "01012000";
constexpr char WHOLE_JOURNAL_LAST[] = "01012038";

// A reading of the whole journal also runs the by-date command.
bool bByDate(int kind) { return kind == DUMP_RANGE_DATES || kind == DUMP_RANGE_ALL; }
bool bOlderBoard(int generation) { return generation == 1 || generation == 2; }

// The day number from iStrToJulianDate, kept in its low 16 bits as the requests' day fields hold
// it.
uint16_t wDayNumber(const char* text) { return static_cast<uint16_t>(iStrToJulianDate(text)); }

// The range texts of a kind: as given, or the whole journal's.
void vRangeTexts(int kind, const char* first, const char* last, const char** from, const char** to) {
    *from = kind == DUMP_RANGE_ALL ? WHOLE_JOURNAL_FIRST : first;
    *to = kind == DUMP_RANGE_ALL ? WHOLE_JOURNAL_LAST : last;
}

// The first call's request of the kind's command, by date or by COO; both
// generations' requests have these fields under the same names.
template <class DateIn, class CooIn>
void vFillRequests(int kind, const char* first, const char* last, DateIn& dateIn, CooIn& cooIn) {
    // For DUMP_RANGE_ALL the caller's texts are replaced, which is why iInitialize lets first and
    // last be null only for that kind.
    const char *from = nullptr, *to = nullptr;
    vRangeTexts(kind, first, last, &from, &to);
    if (bByDate(kind)) {
        dateIn.wFirstDay = wDayNumber(from);
        dateIn.wLastDay = wDayNumber(to);
        // The header and first-call flags start at 1; by-journal-date is 1 for DUMP_RANGE_DATES
        // and 0 for DUMP_RANGE_ALL.
        dateIn.uchHeaderFlag = 1;
        dateIn.uchFirstCall = 1;
        dateIn.uchByJournalDate = kind == DUMP_RANGE_DATES;
        dateIn.uchSpare = 0;
        return;
    }
    // A text atoi cannot read gives COO 0. The texts "120" and "5" give a first COO of 120 and a
    // last of 5, passed on in that order.
    cooIn.dwFirstCoo = static_cast<uint32_t>(std::atoi(first));
    cooIn.dwLastCoo = static_cast<uint32_t>(std::atoi(last));
    cooIn.uchHeaderKind = HEADER_BY_COO;
    cooIn.uchHeaderFlag = 1;
    cooIn.uchFirstCall = 1;
    cooIn.uchSpare = 0;
}

// Removes the image when it is the bridge's own expansion.
void vRemoveExpansion() {
    // Only the expansion is deleted; with a flat dump named, this does nothing.
    if (bImageIsExpansion) std::remove(szInternalDumpFileName);
}

void vCloseImage(int generation) {
    // A generation outside 1 to 3 closes nothing.
    if (generation == 3)
        cEJ_III.NAND_CloseMFDFile();
    else if (bOlderBoard(generation))
        cEJ.NAND_CloseMFDFile();
}

// The reading command of the kind on the reader, with the user number given
// on the first call (0: kept).
template <class Reader, class DateIn, class CooIn>
int iRunCommand(Reader& reader, int kind, DateIn& dateIn, tEJReadByDateReply& dateOut, CooIn& cooIn,
                tEJReadBySerialReply& cooOut) {
    // Any kind other than the date kinds and DUMP_RANGE_COO runs no command and answers
    // DUMP_REFUSED.
    if (bByDate(kind)) return reader.command_ej_read_by_date(&dateIn, &dateOut);
    if (kind == DUMP_RANGE_COO) return reader.command_ej_read_by_serial(&cooIn, &cooOut);
    return DUMP_REFUSED;
}

// The first chunk on a reader bound to the image: the journal's user number
// into the request, the command; on failure the image closed and the
// expansion removed.
template <class Reader, class DateIn, class CooIn>
int iFirstChunk(Reader& reader, int kind, int compressed, DateIn& dateIn, tEJReadByDateReply& dateOut, CooIn& cooIn,
                tEJReadBySerialReply& cooOut) {
    // The user number read from the bound journal goes into both requests, so whichever command
    // runs carries it.
    dateIn.uchUser = cooIn.uchUser = reader.journal().fEJ_GetUserNumber();
    // The user number is the dump's own: without a valid one (no readable
    // user-number record) the dump is damaged, not another user's.
    const bool userValid = dateIn.uchUser >= 1 && dateIn.uchUser <= EJ_USER_MOST;
    // A user number outside 1 to EJ_USER_MOST skips the command, and the failure path below runs
    // as for a failed command.
    const int result = userValid ? iRunCommand(reader, kind, dateIn, dateOut, cooIn, cooOut) : DUMP_DAMAGED;
    // On any failure the image is closed and, for a compressed dump, the expansion deleted, so no
    // reading stays bound; GetFirstBlock then returns without setting bReadingOpen.
    if (result != 0) {
        reader.NAND_CloseMFDFile();
        if (compressed == 1) vRemoveExpansion();
    }
    return result;
}

// A later chunk: the first-call flag cleared, the command again.
template <class Reader, class DateIn, class CooIn>
int iNextChunk(Reader& reader, int kind, DateIn& dateIn, tEJReadByDateReply& dateOut, CooIn& cooIn,
               tEJReadBySerialReply& cooOut) {
    // Only the first-call flag changes. The range, user number and header flag stay as the first
    // call left them, so each later chunk continues the same reading.
    dateIn.uchFirstCall = cooIn.uchFirstCall = 0;
    return iRunCommand(reader, kind, dateIn, dateOut, cooIn, cooOut);
}

}  // namespace

int CDumpInformation::iInitialize(char mode, char* dump, unsigned char* workFolder, STBINFILEINFO* info, int kind,
                                  char* first, char* last) {
    // An unknown kind, DUMP_RANGE_CRZ included, returns before any state is reset.
    if (kind != DUMP_RANGE_DATES && kind != DUMP_RANGE_COO && kind != DUMP_RANGE_ALL) return DUMP_REFUSED;
    // Every buffer of both generations is zeroed, so no field from an earlier reading reaches this
    // one's requests.
    std::memset(&dataIn_III, 0, sizeof dataIn_III);
    std::memset(&dataOut_III, 0, sizeof dataOut_III);
    std::memset(&dataInIII_COO, 0, sizeof dataInIII_COO);
    std::memset(&dataOutIII_COO, 0, sizeof dataOutIII_COO);
    std::memset(&dataIn, 0, sizeof dataIn);
    std::memset(&dataOut, 0, sizeof dataOut);
    std::memset(&dataIn_COO, 0, sizeof dataIn_COO);
    std::memset(&dataOut_COO, 0, sizeof dataOut_COO);
    iKind = kind;
    pszFirst = first;
    pszLast = last;
    dwFirstCooFound = dwLastCooFound = 0;
    // Both steps are cleared, so GetFirstBlock stays refused until this call names an image again.
    bImageIsExpansion = bImageNamed = bReadingOpen = false;
    // Any mode other than 'T' ends here with 0 and no image named, so a GetFirstBlock that follows
    // is refused.
    if (mode != 'T') return 0;
    if (info == nullptr || dump == nullptr || (info->iGeneration != 3 && !bOlderBoard(info->iGeneration)))
        return DUMP_REFUSED;
    if (kind != DUMP_RANGE_ALL && (first == nullptr || last == nullptr)) return DUMP_REFUSED;
    // The requests are filled before the dump is checked; a refused or damaged dump leaves them
    // filled but bImageNamed false.
    if (info->iGeneration == 3)
        vInitEjIIICommand(first, last);
    else
        vInitEjCommand(first, last);
    // A flat dump is opened only to prove it can be read, then closed again; its path becomes the
    // image path as given.
    if (info->iCompressed != 1) {
        if (std::strlen(dump) > DUMP_PATH_LIMIT) return DUMP_REFUSED;
        FILE* f = std::fopen(dump, "rb");
        if (f == nullptr) return DUMP_DAMAGED;
        std::fclose(f);
        std::snprintf(szInternalDumpFileName, sizeof szInternalDumpFileName, "%s", dump);
        bImageNamed = true;
        return 0;
    }
    // A null work folder gives an empty prefix. The folder is joined with no separator, so "work/"
    // gives "work/temp_dmp.dat", and the 12 characters of the name count toward DUMP_PATH_LIMIT.
    const char* folder = workFolder != nullptr ? reinterpret_cast<const char*>(workFolder) : "";
    if (std::strlen(folder) + std::strlen(DUMP_IMAGE_NAME) > DUMP_PATH_LIMIT) return DUMP_REFUSED;
    std::snprintf(szInternalDumpFileName, sizeof szInternalDumpFileName, "%s%s", folder, DUMP_IMAGE_NAME);
    // Set before the expansion runs, so every later vRemoveExpansion, on failure or in iFinalize,
    // targets this file.
    bImageIsExpansion = true;
    const int expanded = iDecompressDumpFile(dump, szInternalDumpFileName);
    // Only a successful expansion names the image; any failure code is returned as it came.
    bImageNamed = expanded == 0;
    return expanded;
}

int CDumpInformation::iDecompressDumpFile(const char* dump, const char* image) {
    // Done gives 0 and the dump's own faults give DUMP_DAMAGED. An unwritable image, a path too
    // long and any value outside these cases fall through to DUMP_REFUSED.
    switch (eExpandDumpFile(dump, image)) {
        case DumpExpansion::Done: return 0;
        case DumpExpansion::DumpUnreadable:
        case DumpExpansion::DumpCut:
        case DumpExpansion::IndexPastMemory: return DUMP_DAMAGED;
        case DumpExpansion::ImageUnwritable:
        case DumpExpansion::PathTooLong: break;
    }
    return DUMP_REFUSED;
}

void CDumpInformation::vInitEjIIICommand(const char* first, const char* last) {
    vFillRequests(iKind, first, last, dataIn_III, dataInIII_COO);
    // Only the generation-III by-date request has a compact flag; it is set for both
    // DUMP_RANGE_DATES and DUMP_RANGE_ALL.
    if (bByDate(iKind)) dataIn_III.uchCompact = 1;
}

void CDumpInformation::vInitEjCommand(const char* first, const char* last) {
    vFillRequests(iKind, first, last, dataIn, dataIn_COO);
}

void CDumpInformation::vCopyOut(const uint8_t* chunk, uint16_t chunkLength, uint8_t moreData, bool* more, char* data,
                                int* length) {
    // The reply's length is read as signed 16-bit: 0xFFFF becomes -1, nothing is copied and
    // *length is -1. A length of 0 copies nothing either, and data must hold any positive length.
    const int16_t signedLength = static_cast<int16_t>(chunkLength);
    if (signedLength > 0 && chunk != nullptr) std::memcpy(data, chunk, static_cast<size_t>(signedLength));
    *length = signedLength;
    *more = moreData != 0;
}

int CDumpInformation::GetFirstBlock(STBINFILEINFO* info, bool* more, char* data, int* length, char* header) {
    if (info == nullptr || (info->iGeneration != 3 && !bOlderBoard(info->iGeneration)) || !bImageNamed)
        return DUMP_REFUSED;
    // Cleared before the command runs, so a second call without a new iInitialize is refused
    // whether this one succeeds or fails.
    bImageNamed = false;
    const bool older = bOlderBoard(info->iGeneration);
    dwReturn = older ? iExecuteEjCommand(info->iCompressed, info->iGeneration) : iExecuteEjIIICommand(info->iCompressed);
    if (dwReturn != 0) return dwReturn;
    bReadingOpen = true;
    // Only the older boards get the text line, and only when a buffer is given. By dates it is
    // "MFD000DATA" plus two 8-character texts, 26 characters; by COO the two request numbers
    // follow unpadded, so 5 and 120 give "MFD000COO5120".
    if (older && header != nullptr) {
        const char *from = nullptr, *to = nullptr;
        vRangeTexts(iKind, pszFirst, pszLast, &from, &to);
        if (bByDate(iKind))
            std::snprintf(header, DUMP_HEADER_LINE, "MFD000DATA%.8s%.8s", from, to);
        else
            std::snprintf(header, DUMP_HEADER_LINE, "MFD000COO%d%d", static_cast<int>(dataIn_COO.dwFirstCoo),
                          static_cast<int>(dataIn_COO.dwLastCoo));
    }
    // The reply of the kind's command, from the generation's buffers.
    vCopyReply(iKind, older ? dataOut : dataOut_III, older ? dataOut_COO : dataOutIII_COO, more, data, length);
    return dwReturn;
}

int CDumpInformation::iExecuteEjIIICommand(int compressed) {
    cEJ_III.vBeginReading();
    // A binding failure removes any expansion and answers DUMP_DAMAGED before the reader is
    // started.
    if (cEJ_III.NAND_SetMFDFile(szInternalDumpFileName) != 0) {
        vRemoveExpansion();
        return DUMP_DAMAGED;
    }
    cEJ_III.CEJInit_III();
    const int result = iFirstChunk(cEJ_III, iKind, compressed, dataIn_III, dataOut_III, dataInIII_COO, dataOutIII_COO);
    // The COO range found is kept only for DUMP_RANGE_DATES; a whole-journal reading leaves it 0
    // and 0.
    if (result == 0 && iKind == DUMP_RANGE_DATES) {
        dwFirstCooFound = dataOut_III.dwFirstCoo;
        dwLastCooFound = dataOut_III.dwLastCoo;
    }
    return result;
}

int CDumpInformation::iExecuteEjCommand(int compressed, int board) {
    cEJ.vBeginReading();
    // First-generation boards bind through the H1 call, which the older reader always answers 0;
    // other boards bind through the read-only store.
    const int bound = board == EJ_BOARD_FIRST_GENERATION ? cEJ.NAND_SetMFDFile_H1(szInternalDumpFileName)
                                                          : cEJ.NAND_SetMFDFile(szInternalDumpFileName);
    if (bound != 0) {
        vRemoveExpansion();
        return DUMP_DAMAGED;
    }
    // Starts the board's storage over the bound image and stores the type that NAND_CloseMFDFile
    // uses to pick the storage to close.
    cEJ.vSetBoardType(board);
    const int result = iFirstChunk(cEJ, iKind, compressed, dataIn, dataOut, dataIn_COO, dataOut_COO);
    if (result == 0 && iKind == DUMP_RANGE_DATES) {
        dwFirstCooFound = dataOut.dwFirstCoo;
        dwLastCooFound = dataOut.dwLastCoo;
    }
    return result;
}

void CDumpInformation::vGetCOOs(unsigned int* first, unsigned int* last) {
    *first = dwFirstCooFound;
    *last = dwLastCooFound;
}

int CDumpInformation::iGetNextBlock(STBINFILEINFO* info, bool* more, char* data, int* length) {
    if (info == nullptr || !bReadingOpen) return DUMP_REFUSED;
    // A copy of iKind is passed down; the Next methods only read it.
    int kind = iKind;
    if (info->iGeneration == 3)
        dwReturn = iExecuteEjIIICommandNext(&kind, length, more, data);
    else if (bOlderBoard(info->iGeneration))
        dwReturn = iExecuteEjCommandNext(&kind, length, more, data);
    else
        dwReturn = DUMP_REFUSED;
    return dwReturn;
}

int CDumpInformation::iExecuteEjIIICommandNext(int* kind, int* length, bool* more, char* data) {
    const int result = iNextChunk(cEJ_III, *kind, dataIn_III, dataOut_III, dataInIII_COO, dataOutIII_COO);
    // On failure the caller's outputs are left untouched and bReadingOpen stays true.
    if (result == 0) vCopyReply(*kind, dataOut_III, dataOutIII_COO, more, data, length);
    return result;
}

int CDumpInformation::iExecuteEjCommandNext(int* kind, int* length, bool* more, char* data) {
    const int result = iNextChunk(cEJ, *kind, dataIn, dataOut, dataIn_COO, dataOut_COO);
    if (result == 0) vCopyReply(*kind, dataOut, dataOut_COO, more, data, length);
    return result;
}

void CDumpInformation::vCopyReply(int kind, const tEJReadByDateReply& byDate, const tEJReadBySerialReply& byCoo,
                                  bool* more, char* data, int* length) {
    if (bByDate(kind))
        vCopyOut(byDate.pChunk, byDate.wChunkLength, byDate.uchMoreData, more, data, length);
    else
        vCopyOut(byCoo.pChunk, byCoo.wChunkLength, byCoo.uchMoreData, more, data, length);
}

int CDumpInformation::iFinalize(STBINFILEINFO* info) {
    // The flags are cleared first, so later chunks are refused even when info is null; then
    // nothing is closed or removed. The answer is always 0.
    bImageNamed = bReadingOpen = false;
    if (info != nullptr) vCloseImage(info->iGeneration);
    if (info != nullptr && info->iCompressed == 1) vRemoveExpansion();
    return 0;
}
