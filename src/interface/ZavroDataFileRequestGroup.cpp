// The request of a data-file job and its checks: the outputs it asks for
// decide which memories are read; the caller's files must be identified and
// of kinds that go together; the range is read by its type and checked
// against its limits; every output file must be one that can be created.
// The caller's texts are taken whole or refused, never cut.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "crypto/clock.h"
#include "interface/DataFileRequest.h"
#include "link/ValidateField.h"
#include "link/utils.h"

namespace {

// The limits of the counters of a range.
constexpr int LAST_CRZ = 9999;
constexpr int LAST_COO = 999999;
// The argument the output names are checked as.
constexpr int BASE_NAME_ARGUMENT = 7;

// The last kind that stands with the PAF-ECF file: the PAF-ECF kind less 8
// names one of the file's own kinds, 0 to 4.
constexpr int LAST_KIND_WITH_PAF = COTEPE_WITH_PAF + DOCGEN::COTEPE_Z;

// The outputs ask for the memories: 0, or the validation word of a refused kind.
int iSetNeeds(ST_MF_MFD_INFO& request) {
    int& kind = request.iCotepeKind;
    if (kind < DOCGEN::COTEPE_NONE || kind > LAST_KIND_WITH_PAF) return REQUEST_BAD_COTEPE_KIND;
    if (kind > DOCGEN::COTEPE_NONE && request.iRangeType == DOCGEN::RANGE_COO) return REQUEST_RANGE_NOT_FOR_OUTPUT;
    if (kind >= COTEPE_WITH_PAF) {
        kind -= COTEPE_WITH_PAF;
        request.bPAFNeeded = request.bMFNeeded = request.bMFDNeeded = true;
    } else if (kind > DOCGEN::COTEPE_Z) {
        return REQUEST_BAD_COTEPE_KIND;
    } else {
        request.bMFNeeded = kind == DOCGEN::COTEPE_MF || kind == DOCGEN::COTEPE_WHOLE;
        request.bMFDNeeded = kind == DOCGEN::COTEPE_MFD || kind == DOCGEN::COTEPE_WHOLE || kind == DOCGEN::COTEPE_Z;
        request.bFileMode |= kind == DOCGEN::COTEPE_Z;
    }
    if (request.iDocumentsMask > 0) request.bMFDNeeded = true;
    if (request.iSintegraMask > 0) {
        if (request.iRangeType != DOCGEN::RANGE_DATE && request.iRangeType != RANGE_EVERYTHING)
            return REQUEST_RANGE_NOT_FOR_OUTPUT;
        request.bMFDNeeded = true;
    }
    return 0;
}

// Two serial numbers of the same printer.
bool bSameSerial(const STBINFILEINFO& a, const STBINFILEINFO& b) { return std::strcmp(a.szSerial, b.szSerial) == 0; }

// Two generations whose files go together: equal, or neither the third.
bool bSameGenerationFamily(const STBINFILEINFO& a, const STBINFILEINFO& b) {
    return a.iGeneration == b.iGeneration || (a.iGeneration != 3 && b.iGeneration != 3);
}

// The range read by its type: 0, or the validation word of the first fault.
int iCheckRange(ST_MF_MFD_INFO& request) {
    if (request.iRangeType == RANGE_EVERYTHING) {
        request.iRangeType = DOCGEN::RANGE_DATE;
        request.bFullDump = true;
        std::memcpy(request.szStart, FIRST_RANGE_DATE, sizeof FIRST_RANGE_DATE);
        std::memcpy(request.szEnd, LAST_RANGE_DATE, sizeof LAST_RANGE_DATE);
        request.iStart = 0;
        request.iEnd = LAST_RANGE_DAY;
        return 0;
    }
    if (request.iRangeType < DOCGEN::RANGE_DATE || request.iRangeType > DOCGEN::RANGE_COO)
        return REQUEST_BAD_RANGE_TYPE;
    if (request.szStart[0] == '\0' && !request.bStartTooLong) return REQUEST_EMPTY_START;
    if (request.szEnd[0] == '\0' && !request.bEndTooLong) return REQUEST_EMPTY_END;
    const bool byDate = request.iRangeType == DOCGEN::RANGE_DATE;
    const int startFault = byDate ? REQUEST_BAD_START_DATE : REQUEST_BAD_START_COUNTER;
    const int endFault = byDate ? REQUEST_BAD_END_DATE : REQUEST_BAD_END_COUNTER;
    if (request.bStartTooLong) return startFault;
    if (request.bEndTooLong) return endFault;
    int& start = request.iStart;
    int& end = request.iEnd;
    if (byDate) {
        if (!bReadRangeDate(request.szStart, &start) || start < 0) return startFault;
        if (!bReadRangeDate(request.szEnd, &end) || end > LAST_RANGE_DAY || end < 0) return endFault;
    } else {
        const bool byCOO = request.iRangeType == DOCGEN::RANGE_COO;
        if (!bReadRangeNumber(request.szStart, &start) || start < 0) return startFault;
        if (!bReadRangeNumber(request.szEnd, &end) || end > (byCOO ? LAST_COO : LAST_CRZ) || end < (byCOO ? 1 : 0))
            return endFault;
    }
    return end < start ? REQUEST_END_BEFORE_START : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The range's texts

bool bReadRangeNumber(const char* text, int* value) {
    // A digit or the minus sign first: no blanks, no plus sign.
    if (text == nullptr || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0 || number < INT_MIN || number > INT_MAX) return false;
    *value = static_cast<int>(number);
    return true;
}

bool bReadRangeDate(const char* text, int* day) {
    if (text == nullptr || std::strlen(text) != RANGE_TEXT_CHARS ||
        std::strspn(text, "0123456789") != RANGE_TEXT_CHARS)
        return false;
    char checked[RANGE_TEXT_CHARS + 1];
    if (iConvertDate(reinterpret_cast<const unsigned char*>(text), DATE_DDMMYYYY, checked, sizeof checked) != 0)
        return false;
    *day = iStrToJulianDate(text);
    return true;
}

// ---------------------------------------------------------------------------
// The request's setters

std::unique_ptr<ST_MF_MFD_INFO> pNewMFMFDRequest() { return std::unique_ptr<ST_MF_MFD_INFO>(new ST_MF_MFD_INFO()); }

bool bCopyWhole(char* field, size_t size, const char* text) {
    const char* given = text != nullptr ? text : "";
    const size_t length = strnlen(given, size);
    if (length >= size) {
        field[0] = '\0';
        return false;
    }
    std::memcpy(field, given, length + 1);
    return true;
}

void vSetRequestRange(ST_MF_MFD_INFO& request, const char* start, const char* end, int rangeType) {
    request.bStartTooLong = !bCopyWhole(request.szStart, sizeof request.szStart, start);
    request.bEndTooLong = !bCopyWhole(request.szEnd, sizeof request.szEnd, end);
    request.iRangeType = rangeType;
}

void vSetRequestOutputs(ST_MF_MFD_INFO& request, int documentsMask, int cotepeKind, int sintegraMask,
                        const char* baseName) {
    request.iDocumentsMask = documentsMask;
    request.iCotepeKind = cotepeKind;
    request.iSintegraMask = sintegraMask;
    request.bBaseNameTooLong = !bCopyWhole(request.szBaseName, sizeof request.szBaseName, baseName);
}

void vSetJobDateTime(ST_MF_MFD_INFO& request) {
    struct tm local = {};
    CLK_Local_Time(CLK_Now(), &local);
    // Each part within its width, as the calendar keeps it.
    std::snprintf(request.szDateTime, sizeof request.szDateTime, "%02u%02u%04u%02u%02u%02u", local.tm_mday % 100u,
                  (local.tm_mon + 1) % 100u, (local.tm_year + 1900) % 10000u, local.tm_hour % 100u,
                  local.tm_min % 100u, local.tm_sec % 100u);
}

void vSetRequestFiles(ST_MF_MFD_INFO& request, const char* mfFile, const char* mfdFile) {
    bCopyWhole(request.szMFPath, sizeof request.szMFPath, mfFile);
    bCopyWhole(request.szMFDPath, sizeof request.szMFDPath, mfdFile);
}

// ---------------------------------------------------------------------------
// The checks

int CZavroInterface::dwValidateMFMFDParameters(ST_MF_MFD_INFO* request) {
    if (request == nullptr) return 1;
    std::snprintf(request->szCounters, sizeof request->szCounters, "%084d", 0);
    std::snprintf(request->szGrandTotal, sizeof request->szGrandTotal, "%018d", 0);
    vSetJobDateTime(*request);
    int fault = iSetNeeds(*request);
    if (fault == 0 && request->bFileMode) fault = iCheckRequestFiles(*request);
    if (fault == 0 && !request->bFileMode) {
        unsigned char build[BUILD_TEXT_SIZE] = "";
        if (dwGetFWBuild(build, &request->bSignatureKey) != 0) return 1;
        std::memcpy(request->szBuild, build, sizeof request->szBuild);
    }
    if (fault == 0) fault = iCheckRange(*request);
    if (fault == 0) fault = iCheckOutputNames(*request);
    if (fault == 0) return 0;
    vSetInternalState(fault, 0, 0, 0, 0);
    return 1;
}

int CZavroInterface::iCheckRequestFiles(ST_MF_MFD_INFO& request) {
    if (request.bMFNeeded &&
        (dwVerifyBinFile(request.szMFPath, &request.stMFInfo) != 0 || request.stMFInfo.iKind != BIN_MF_FILE))
        return REQUEST_FILE_REFUSED;
    if (!request.bMFDNeeded) return 0;
    const STBINFILEINFO& mfd = request.stMFDInfo;
    if (dwVerifyBinFile(request.szMFDPath, &request.stMFDInfo) != 0) return REQUEST_FILE_REFUSED;
    switch (mfd.iKind) {
        case BIN_MFD_IMAGE:
            if (!request.bMFNeeded) return 0;
            return bSameGenerationFamily(mfd, request.stMFInfo) && bSameSerial(mfd, request.stMFInfo)
                       ? 0
                       : REQUEST_FILE_REFUSED;
        case BIN_JOURNAL_DUMP:
            request.bFullDump = true;
            return 0;
        case BIN_DAY_JOURNAL:
            return request.bMFNeeded ? 0 : REQUEST_FILE_REFUSED;
        case BIN_SPREAD_FILE:
            return clsSpreadDownload.iGetSpreadFileData(request.szMFDPath, request.szGrandTotal, request.szCounters,
                                                        request.szDateTime) == 0
                       ? 0
                       : REQUEST_FILE_REFUSED;
        case BIN_READING_KIND_3:
            return request.bMFNeeded ? REQUEST_FILE_REFUSED : 0;
        default:
            return REQUEST_FILE_REFUSED;
    }
}

// Every output the fan-out makes of the request is checked: a final name
// the job's files cannot take (a path longer than 1012 characters, or a
// name whose longest name beside it is over 255 bytes or its folder's lower
// limit on a file name), or one that cannot be created, refuses the request
// before anything is downloaded or written, whatever the process id.
int CZavroInterface::iCheckOutputNames(ST_MF_MFD_INFO& request) {
    if (request.bBaseNameTooLong) return REQUEST_OUTPUT_NOT_CREATABLE;
    const struct {
        bool bAsked;
        GenerationFiles::Output eOutput;
    } outputs[] = {
        {DOCGEN::iMirrorMaskOf(request.iDocumentsMask) != 0, GenerationFiles::MIRROR},
        {DOCGEN::iXMLMaskOf(request.iDocumentsMask) != 0, GenerationFiles::XML},
        {request.iCotepeKind > DOCGEN::COTEPE_NONE, GenerationFiles::COTEPE},
        {request.iSintegraMask != 0, GenerationFiles::SINTEGRA},
        {request.bPAFNeeded, GenerationFiles::PAF_ECF},
    };
    for (const auto& output : outputs) {
        if (!output.bAsked) continue;
        std::string name = GenerationFiles::sFinalName(request.szBaseName, output.eOutput);
        if (!GenerationFiles::bFinalNameFits(name)) return REQUEST_OUTPUT_NOT_CREATABLE;
        clsValidator.vPurge();
        if (clsValidator.iValidateField(BASE_NAME_ARGUMENT, reinterpret_cast<unsigned char*>(&name[0]), CONVENTION_ZAVRO,
                                        RULE_CREATABLE_FILE, 0) != 0)
            return REQUEST_OUTPUT_NOT_CREATABLE;
    }
    return 0;
}
