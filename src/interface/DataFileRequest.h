// The request of one data-file job: the range, the outputs wanted, the
// memories to read (from the printer or from the caller's files), what the
// identification found in those files and the working paths; with the
// validation codes of its checks and the setters that take the caller's
// texts into it whole or mark them as too long, never cutting them.
#pragma once

#include <cstddef>
#include <memory>

#include "interface/ZavroInterface.h"
#include "journal/BinFileInfo.h"
#include "writers/DOCGEN.h"
#include "writers/GenerationFiles.h"

// Range types of a request: those of the fan-out (dates, CRZ, COO), and the
// whole memory, which the checks turn into the whole date range.
constexpr int RANGE_EVERYTHING = 3;

// Ato COTEPE kinds of a request: the fan-out's modes, and from 8 on the
// PAF-ECF file as well, with the kind less 8.
constexpr int COTEPE_WITH_PAF = 8;

// Validation words of the data-file road and the fiscal-memory mirror.
enum : int {
    REQUEST_BAD_MIRROR_RANGE = 7,
    REQUEST_BAD_START_DATE = 513,
    REQUEST_BAD_END_DATE = 514,  // also a firmware build too old for the downloads
    REQUEST_EMPTY_START = 1537,
    REQUEST_EMPTY_END = 1538,
    REQUEST_END_BEFORE_START = 1792,
    REQUEST_MIRROR_FILE_UNKNOWN = 2048,
    REQUEST_BAD_RANGE_TYPE = 2051,
    REQUEST_BAD_COTEPE_KIND = 2053,
    REQUEST_OUTPUT_NOT_CREATABLE = 2055,
    REQUEST_RANGE_NOT_FOR_OUTPUT = 2307,
    REQUEST_FILE_REFUSED = 2824,
    REQUEST_MFD_DOWNLOAD_UNKNOWN = 2825,
    REQUEST_BAD_START_COUNTER = 3073,
    REQUEST_BAD_END_COUNTER = 3074,
};

// The last day number of a date range: 01/01/2038.
constexpr int LAST_RANGE_DAY = 13880;
// The whole memory as a date range.
constexpr char FIRST_RANGE_DATE[] = "01012000";
constexpr char LAST_RANGE_DATE[] = "01012038";
// Longest range text: DDMMYYYY, or a counter.
constexpr size_t RANGE_TEXT_CHARS = 8;
// Texts of a request: fourteen counters of six digits, the grand total, the
// job's date and time as DDMMYYYYHHMMSS.
constexpr size_t REQUEST_COUNTERS_SIZE = 85;
constexpr size_t REQUEST_GRAND_TOTAL_SIZE = 19;
constexpr size_t REQUEST_DATE_TIME_SIZE = 18;

struct ST_MF_MFD_INFO {
    bool bMFNeeded;
    bool bMFDNeeded;
    bool bFullDump;      // the journal comes as a whole dump and the range is cut out of it
    bool bPAFNeeded;
    bool bFileMode;      // the memories are the caller's files, not the printer's
    bool bSignatureKey;  // the firmware signs its binary MF reading
    int iRangeType;
    int iCotepeKind;
    int iDocumentsMask;  // mirror (low byte) and XML (bits 8 to 15)
    int iSintegraMask;
    int iStart;          // day number, CRZ or COO
    int iEnd;
    char szBuild[BUILD_TEXT_SIZE];
    char szStart[RANGE_TEXT_CHARS + 1];
    char szEnd[RANGE_TEXT_CHARS + 1];
    char szCounters[REQUEST_COUNTERS_SIZE];
    char szGrandTotal[REQUEST_GRAND_TOTAL_SIZE];
    char szDateTime[REQUEST_DATE_TIME_SIZE];
    char szMFPath[ZAVRO_PATH_SIZE];
    char szMFDPath[ZAVRO_PATH_SIZE];
    char szBaseName[ZAVRO_PATH_SIZE];
    STBINFILEINFO stMFInfo;
    STBINFILEINFO stMFDInfo;
    STZAVROPATHS stPaths;
    // The caller's start, end or base name was longer than its field: the
    // validation refuses it with its range code or the output-name code.
    bool bStartTooLong;
    bool bEndTooLong;
    bool bBaseNameTooLong;
};

// A request, cleared, for one job; freed when the job lets go of it.
std::unique_ptr<ST_MF_MFD_INFO> pNewMFMFDRequest();
// The range as the caller gave it; a null text is an empty one.
void vSetRequestRange(ST_MF_MFD_INFO& request, const char* start, const char* end, int rangeType);
// The outputs as the caller asked for them.
void vSetRequestOutputs(ST_MF_MFD_INFO& request, int documentsMask, int cotepeKind, int sintegraMask,
                        const char* baseName);
// The caller's binary files; a name too long for its field is left empty,
// so that it identifies no file.
void vSetRequestFiles(ST_MF_MFD_INFO& request, const char* mfFile, const char* mfdFile);
// A decimal number (a sign allowed in front) that fits an int; false for
// any other text, an empty or null one included.
bool bReadRangeNumber(const char* text, int* value);
// The day number (days since 01/01/2000) of a valid DDMMYYYY date; false
// for any other text.
bool bReadRangeDate(const char* text, int* day);
// The job's date and time, the host's local time, as
// "%02d%02d%04d%02d%02d%02d" (day, month, year, hour, minute, second).
void vSetJobDateTime(ST_MF_MFD_INFO& request);
// Copies the text whole into the field of size bytes: false, with the field
// empty, when it does not fit.
bool bCopyWhole(char* field, size_t size, const char* text);
