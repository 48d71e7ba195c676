// The data-file chain: a request for a range and the legal files wanted
// (Ato COTEPE, PAF-ECF, Sintegra, document mirror, XML) is checked, the
// fiscal memory (MF) and the journal memory (MFD) are brought to the host as
// binary files ("temp_mf.bin" and "temp_mfd.bin" in the printer's "Temp/"
// folder) or taken from the caller's files, identified, read into one output
// fan-out, and the COTEPE file and the mirror are signed with the EAD line.
//
// The job stops at its first failed step with result 1. A caller's
// day-journal file is only read: the day journal works on a copy of it.
// The outputs are signed while they are still under their temporary names
// and placed only when every one of them is complete and signed: a failed
// signature (a bad signing key) fails the job and leaves the files of the
// final names as they were.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "interface/DataFileRequest.h"
#include "interface/FirmwareBuilds.h"
#include "interface/JournalRangeParts.h"
#include "interface/ZavroInterface.h"
#include "link/ReplacingFile.h"
#include "mfreaders/MFMFDCoreControllers.h"
#include "writers/DOCGEN.h"
#include "writers/GenerationFiles.h"

namespace {

// The working files of the chain in the printer's "Temp/" folder.
constexpr char MF_WORK_FILE[] = "temp_mf.bin";
constexpr char MFD_WORK_FILE[] = "temp_mfd.bin";
constexpr char CUT_WORK_FILE[] = "temp_serial.bin";
constexpr char DAY_JOURNAL_COPY[] = "temp_mfd_ind.dat";
// The first part of the speed test's reading is given this file name.
constexpr char AUXILIARY_FILE[] = "SerialAux.txt";
// The oldest firmware build whose memories the chain can download.
constexpr int OLDEST_DOWNLOAD_BUILD = 115;
// The speed test: a dump's time from the journal memory's usage, a range
// reading's time from its COOs.
constexpr long long DUMP_BASE_USAGE = 10000;
constexpr long long DUMP_FULL_USAGE = 524288;
constexpr long long DUMP_FULL_SECONDS = 180;
constexpr long long DUMP_START_SECONDS = 20;
constexpr long long RANGE_SECONDS_PER_COO_NUMERATOR = 60;
constexpr long long RANGE_SECONDS_PER_COO_DENOMINATOR = 6000;
// The date of the last document: characters 3 to 10 of its query.
constexpr size_t LAST_DOCUMENT_DATE_AT = 2;
constexpr size_t DATE_CHARS = 8;
// Counters of register E11 by their number in the counters text (1 to 14),
// 0 for the "000000" fields.
constexpr int E11_COUNTERS[] = {2, 3, 1, 4, 8, 0, 0, 7, 0, 10};
constexpr size_t COUNTER_DIGITS = 6;
// The generations whose cut file is removed after use.
constexpr int LAST_OLDER_GENERATION = 2;


// A file of the printer's "Temp/" folder; false when the path does not fit.
bool bTempFile(char (&out)[ZAVRO_PATH_SIZE], const STZAVROPATHS& paths, const char* name) {
    return CZavroInterface::bJoinPath(out, sizeof out, {paths.szPrinterTemp, name});
}

// The whole file at from copied to to, a work file of the job: written under
// a temporary name and put in place, not synced (what the job places from
// it is); false when either cannot be done.
bool bCopyFile(const char* from, const char* to) {
    FILE* file = std::fopen(from, "rb");
    if (file == nullptr) return false;
    std::string bytes;
    char buffer[64 * 1024];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read && ReplacingFile::bReplace(to, bytes.data(), bytes.size(), false);
}

// The address of the Sintegra settings as one text: street, number,
// complement, district, city and state, the parts that are set, joined by
// ", "; empty when none is set.
std::string sEstablishmentAddress(const STSINTEGRADATA& s) {
    std::string address;
    for (const char* part : {s.street, s.number, s.complement, s.district, s.city, s.state}) {
        if (part[0] == '\0') continue;
        if (!address.empty()) address += ", ";
        address += part;
    }
    return address;
}

// The range reading's mode letter of the range type.
char chRangeMode(int rangeType) {
    return rangeType == DOCGEN::RANGE_CRZ ? 'Z' : rangeType == DOCGEN::RANGE_DATE ? 'D' : 'X';
}

// Register E11: ten counters, the grand total, the job's date YYYYMMDD and
// time HHMMSS.
struct STREGISTERE11 {
    char aszCounters[10][COUNTER_DIGITS + 1];
    char szDate[DATE_CHARS + 1];
    char szTime[7];
};

STREGISTERE11 stRegisterE11(const ST_MF_MFD_INFO& request) {
    STREGISTERE11 e11 = {};
    for (size_t i = 0; i < 10; ++i) {
        const int counter = E11_COUNTERS[i];
        if (counter == 0) std::memcpy(e11.aszCounters[i], "000000", COUNTER_DIGITS);
        else std::snprintf(e11.aszCounters[i], sizeof e11.aszCounters[i], "%.6s",
                           request.szCounters + (static_cast<size_t>(counter) - 1) * COUNTER_DIGITS);
    }
    const char* when = request.szDateTime;  // DDMMYYYYHHMMSS
    std::snprintf(e11.szDate, sizeof e11.szDate, "%.4s%.2s%.2s", when + 4, when + 2, when);
    std::snprintf(e11.szTime, sizeof e11.szTime, "%.6s", when + 8);
    return e11;
}

}  // namespace

// ---------------------------------------------------------------------------
// The downloads

// The speed test of a journal download over USB or a device path: the full
// dump is chosen when it would take less time than the range reading. A range
// of Z reductions is never served by the dump (the journal reader cuts dumps
// by date or COO only), so it is not tested. 1 when a query failed.
int CZavroInterface::dwChooseFullDump(ST_MF_MFD_INFO& request) {
    if (iSerialPort != 0 || request.bFullDump || request.iRangeType == DOCGEN::RANGE_CRZ) return 0;
    unsigned char part[RANGE_PART_SIZE];
    int length = 0;
    bool more = false;
    char file[sizeof AUXILIARY_FILE];
    std::memcpy(file, AUXILIARY_FILE, sizeof file);
    unsigned char* first = reinterpret_cast<unsigned char*>(request.szStart);
    unsigned char* last = reinterpret_cast<unsigned char*>(request.szEnd);
    unsigned char* name = reinterpret_cast<unsigned char*>(file);
    const int read = request.iRangeType == DOCGEN::RANGE_COO
                         ? dwPrintEJReport(first, last, EJ_TO_BUFFER_GENERATION_3, true, name, part, sizeof part,
                                           &length, &more)
                         : dwPrintEJReportByDate(first, last, EJ_TO_BUFFER_GENERATION_3, true, name, part,
                                                 sizeof part, &length, &more);
    if (read != 0) return 1;
    const STREADINGCOOS coos = stReadingHeaderCOOs(part, length);
    const long long rangeSeconds = (static_cast<long long>(coos.iLast) - coos.iFirst) *
                                   RANGE_SECONDS_PER_COO_NUMERATOR / RANGE_SECONDS_PER_COO_DENOMINATOR;
    unsigned char usage[2 * COUNT_TEXT_SIZE];
    if (dwGetEJStats(usage) != 0) return 1;
    // The second of the two nine-digit counts: the bytes in use.
    const long long used = std::strtoll(reinterpret_cast<const char*>(usage) + COUNT_TEXT_SIZE - 1, nullptr, 10);
    const long long dumpSeconds =
        (used - DUMP_BASE_USAGE) * DUMP_FULL_SECONDS / (DUMP_FULL_USAGE - DUMP_BASE_USAGE) + DUMP_START_SECONDS;
    if (dumpSeconds < rangeSeconds) request.bFullDump = true;
    return 0;
}

// The reference date of a reading by COO: after a COO overflow, the date of
// the last document; else none. 1 when a query failed.
int CZavroInterface::dwReferenceDate(char (&date)[DATE_OUTPUT_SIZE]) {
    date[0] = '\0';
    bool overflow = false;
    if (dwIsCOOOverflow(&overflow) != 0) return 1;
    if (!overflow) return 0;
    unsigned char last[LAST_DOCUMENT_SIZE] = "";
    if (dwGetLastDocInfo(last) != 0) return 1;
    std::snprintf(date, sizeof date, "%.8s", reinterpret_cast<const char*>(last) + LAST_DOCUMENT_DATE_AT);
    return 0;
}

int CZavroInterface::dwGetBinaryFiles(ST_MF_MFD_INFO* request, char* progress) {
    ST_MF_MFD_INFO& r = *request;
    if (std::atoi(r.szBuild) < OLDEST_DOWNLOAD_BUILD) {
        vSetInternalState(REQUEST_BAD_END_DATE, 0, 0, 0, 0);
        return 1;
    }
    if (r.bMFNeeded) {
        const int written = r.bSignatureKey ? dwGenerateMFbinFileDS(r.szMFPath) : dwGenerateMFbinFile(r.szMFPath);
        if (written != 0) return 1;
        r.stMFInfo = STBINFILEINFO();
        if (dwVerifyBinFile(r.szMFPath, &r.stMFInfo) != 0) {
            vSetInternalState(REQUEST_FILE_REFUSED, 0, 0, 0, 0);
            return 1;
        }
    }
    if (r.bMFDNeeded) {
        if (dwChooseFullDump(r) != 0) return 1;
        int downloaded = 1;
        if (r.bFullDump) {
            downloaded = dwGetDumpMFDFile(r.szMFDPath, progress);
        } else {
            char reference[DATE_OUTPUT_SIZE] = "";
            if (r.iRangeType == DOCGEN::RANGE_COO && dwReferenceDate(reference) != 0) return 1;
            downloaded = dwGenerateMFDbinFile(r.szStart, r.szEnd, chRangeMode(r.iRangeType), nullptr, reference,
                                              r.szMFDPath, r.stPaths.szPrinterTemp, progress, r.iRangeType,
                                              nullptr, nullptr);
        }
        if (downloaded != 0) return 1;
        r.stMFDInfo = STBINFILEINFO();
        if (dwVerifyBinFile(r.szMFDPath, &r.stMFDInfo) != 0) {
            vSetInternalState(REQUEST_MFD_DOWNLOAD_UNKNOWN, 0, 0, 0, 0);
            return 1;
        }
    }
    vSetJobDateTime(r);
    if (dwGetCounters(reinterpret_cast<unsigned char*>(r.szCounters)) != 0) return 1;
    return dwGetGrandTotal(reinterpret_cast<unsigned char*>(r.szGrandTotal)) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The generation

// The day's files of a day-journal file given as the journal memory, made by
// the day journal on a copy of the caller's file into the printer's "Temp/"
// folder (never beside the caller's files, whose day files of the same names
// stay as they are), signed there and placed as the base name's COTEPE and
// PAF-ECF files together.
int CZavroInterface::dwParseDayJournalFile(ST_MF_MFD_INFO& r) {
    char copy[ZAVRO_PATH_SIZE];
    if (!bTempFile(copy, r.stPaths, DAY_JOURNAL_COPY) || !bCopyFile(r.szMFDPath, copy)) return 1;
    bPathsPending = true;
    clsDayJournal.iSetPathsAndFile(r.stPaths.szPrinterTemp, r.stPaths.szPrinter, r.stPaths.szPrinterTemp, copy);
    clsDayJournal.iSetHeaderToRegisterE11();
    const int generated = clsDayJournal.iGenerateCotepe(r.szMFPath, r.iCotepeKind != DOCGEN::COTEPE_NONE ? 1 : 0,
                                                        r.bPAFNeeded ? 1 : 0, r.iSintegraMask != 0, 0, 0);
    if (generated != 0) return 1;
    const struct {
        GenerationFiles::Output eOutput;
        bool bWanted;
        const char* pszDayFile;
    } dayFiles[] = {
        {GenerationFiles::COTEPE, r.iCotepeKind != DOCGEN::COTEPE_NONE, clsDayJournal.szLastCotepeFile()},
        {GenerationFiles::PAF_ECF, r.bPAFNeeded, clsDayJournal.szLastPAFFile()},
    };
    bool wanted[GenerationFiles::OUTPUTS] = {};
    for (const auto& day : dayFiles) wanted[day.eOutput] = day.bWanted;
    GenerationFiles outputs;
    bool ready = outputs.bName(r.szBaseName, wanted);
    for (const auto& day : dayFiles) {
        if (!day.bWanted) continue;
        ready = ready && outputs.bReserve(day.eOutput) &&
                std::rename(day.pszDayFile, outputs.pszTemporary(day.eOutput)) == 0 &&
                bSignOutput(r, day.eOutput, outputs.pszTemporary(day.eOutput));
        // A day file not taken is a work file no longer needed.
        if (day.pszDayFile[0] != '\0') std::remove(day.pszDayFile);
    }
    return ready && outputs.bPlaceAll() ? 0 : 1;
}

// The range cut out of a full dump into "temp_serial.bin". The request keeps
// its range: a range of dates stays the dates asked for, so that the writers
// date the files (Sintegra record 10, the PAF-ECF reductions) as they do for
// the same day's journal reading, whose documents the cut holds.
int CZavroInterface::dwCutRangeFromDump(ST_MF_MFD_INFO& r, char (&cut)[ZAVRO_PATH_SIZE]) {
    if (!bTempFile(cut, r.stPaths, CUT_WORK_FILE)) return 1;
    if (dwGenerateMFDbinFile(r.szStart, r.szEnd, 'T', r.szMFDPath, nullptr, cut, r.stPaths.szPrinterTemp, nullptr,
                             r.iRangeType, nullptr, nullptr) != 0)
        return 1;
    return bCopyWhole(r.szMFDPath, sizeof r.szMFDPath, cut) ? 0 : 1;
}

namespace {

using namespace MFMFDCoreControllers;

// The fiscal memory into the fan-out through its work files; 1 when they
// cannot be made or read.
int iReadFiscalMemory(DOCGEN& docgen, const ST_MF_MFD_INFO& r) {
    const char* folder = r.stPaths.szPrinterTemp;
    if (r.stMFInfo.iGeneration == DOCGEN::THIRD_GENERATION) {
        if (CGenMFtemps_IIIController().iGenerateTempFiles(r.szMFPath, folder) != 0) return 1;
        return CMFCore_IIIController().vParseData(&docgen, folder) != 0 ? 1 : 0;
    }
    if (CGenMFtempsController().iGenerateTempFiles(r.szMFPath, folder) != 0) return 1;
    return CMFCoreController().vParseData(&docgen, folder) != 0 ? 1 : 0;
}

// The journal memory into the fan-out; 1 when the analyser did not read the
// file to its end.
int iReadJournalMemory(DOCGEN& docgen, const ST_MF_MFD_INFO& r) {
    docgen.vCTPRangeofDateE01Clear();
    const bool notByCRZ = r.iRangeType != DOCGEN::RANGE_CRZ;
    const int read = r.stMFDInfo.iGeneration == DOCGEN::THIRD_GENERATION
                         ? CMFDCore_IIIController().vStartMFDAnalyzer(&docgen, r.szMFDPath, notByCRZ)
                         : CMFDCoreController().vStartMFDAnalyzer(&docgen, r.szMFDPath, notByCRZ);
    return read != 0 ? 1 : 0;
}

}  // namespace

// The fan-out set up for the request's range and outputs and started.
void CZavroInterface::vStartFanOut(DOCGEN& docgen, const ST_MF_MFD_INFO& r) {
    docgen.iSetRange(r.iStart, r.iEnd, r.iRangeType);
    docgen.iSetCotepeGenerator(r.iCotepeKind);
    docgen.iSetDocumentGenerator(r.iDocumentsMask);
    docgen.iSetXMLGenerator(r.iDocumentsMask);
    docgen.iSetSintegraGenerator(r.iSintegraMask);
    if (r.bPAFNeeded) {
        const STPAFECFDATA& paf = stPAFECFData;
        docgen.iSetPAFGenerator(1);
        docgen.vPAFSetPAFECFDataR01(paf.szCNPJ, paf.szStateRegistration, paf.szCityRegistration,
                                    paf.szDeveloperName, paf.szApplicationName, paf.szApplicationVersion,
                                    paf.szMD5, paf.szRequirementsVersion);
    }
    docgen.vSetOutputFinisher(
        [this, &r](GenerationFiles::Output output, const char* path) { return bSignOutput(r, output, path); });
    docgen.iStartGeneration(r.szBaseName, r.stPaths.szPrinterTemp);
    const STSINTEGRADATA& s = stSintegraData;
    docgen.vSINSaveSintegraData(s.name, s.street, s.number, s.complement, s.district, s.city, s.state,
                                s.postalCode, s.fax, s.phone, s.contact, r.szStart, r.szEnd);
    // The establishment of the Sintegra settings names E02's user before the
    // readers run: a journal that names its user replaces the name and the
    // address it gives, and one that names none leaves them.
    const std::string address = sEstablishmentAddress(s);
    docgen.vCTPSetRegisterE02("", '\0', "", "", "", s.name, address.c_str(), "", "", "", "", "");
}

int CZavroInterface::dwParseBinaryFiles(ST_MF_MFD_INFO* request) {
    ST_MF_MFD_INFO& r = *request;
    if (r.bMFDNeeded && r.stMFDInfo.iKind == BIN_DAY_JOURNAL) return dwParseDayJournalFile(r);
    char cut[ZAVRO_PATH_SIZE] = "";
    if (r.bMFDNeeded && r.bFullDump && dwCutRangeFromDump(r, cut) != 0) return 1;
    const STREGISTERE11 e11 = stRegisterE11(r);

    DOCGEN docgen(r.bMFNeeded ? r.stMFInfo.iGeneration : r.stMFDInfo.iGeneration);
    vStartFanOut(docgen, r);
    int result = 0;
    if (r.bMFNeeded) {
        result = iReadFiscalMemory(docgen, r);
        docgen.vCTPSaveRegisterE11(e11.aszCounters[0], e11.aszCounters[1], e11.aszCounters[2], e11.aszCounters[3],
                                   e11.aszCounters[4], e11.aszCounters[5], e11.aszCounters[6], e11.aszCounters[7],
                                   e11.aszCounters[8], e11.aszCounters[9], r.szGrandTotal, e11.szDate, e11.szTime);
    }
    if (result == 0) {
        if (r.bMFDNeeded) result = iReadJournalMemory(docgen, r);
        // The printer's grand total; the rest of E02 stays as the readers
        // left it.
        docgen.vCTPSetRegisterE02("", '\0', "", "", "", "", "", "", "", "", r.szGrandTotal, "");
        if (docgen.iEndGeneration(r.szBaseName) != 0 || docgen.bFailed()) result = 1;
        // A line that its layout cannot hold tells the caller why.
        if (docgen.iFailure() != WRITER_NO_FAILURE) vSetInternalState(docgen.iFailure(), 0, 0, 0, 0);
    }
    if (cut[0] != '\0' && r.stMFDInfo.iGeneration <= LAST_OLDER_GENERATION) std::remove(cut);
    return result;
}

// ---------------------------------------------------------------------------
// The jobs

int CZavroInterface::dwSignFile(const char* path, const char* key) {
    if (key != nullptr && key[0] != '\0') return 1;
    return dwInsertDS(EAD_SIGN, path);
}

// With EAD signing on, the COTEPE file and the mirror carry the EAD line. A
// file that cannot be signed fails the job, the mirror's included, so that
// no legal file is ever placed unsigned.
bool CZavroInterface::bSignOutput(const ST_MF_MFD_INFO& r, int output, const char* path) {
    if (!bEAD) return true;
    const bool signedOutput = (output == GenerationFiles::COTEPE && r.iCotepeKind > DOCGEN::COTEPE_NONE) ||
                              (output == GenerationFiles::MIRROR && r.iDocumentsMask > 0);
    return !signedOutput || dwSignFile(path, "") == 0;
}

int CZavroInterface::dwGetMFMFDData(const char* start, const char* end, int rangeType, int documentsMask,
                                    int cotepeKind, int sintegraMask, const char* baseName, char* progress) {
    bLMFFirmwareBug = false;
    std::unique_ptr<ST_MF_MFD_INFO> request = pNewMFMFDRequest();
    ST_MF_MFD_INFO& r = *request;
    vSetRequestRange(r, start, end, rangeType);
    vSetRequestOutputs(r, documentsMask, cotepeKind, sintegraMask, baseName);
    bool failed = dwValidateMFMFDParameters(&r) != 0 || dwGetZavroPathsStructureFromPrinter(&r.stPaths) != 0 ||
                  !bTempFile(r.szMFPath, r.stPaths, MF_WORK_FILE) || !bTempFile(r.szMFDPath, r.stPaths, MFD_WORK_FILE);
    failed = failed || dwGetBinaryFiles(&r, progress) != 0 || dwParseBinaryFiles(&r) != 0;
    request.reset();
    const int check = dwSetLMFFirmwareBug();
    return failed ? 1 : check;
}

int CZavroInterface::dwGetMFMFDDataFile(const char* start, const char* end, int rangeType, int documentsMask,
                                        int cotepeKind, int sintegraMask, const char* baseName, const char* mfFile,
                                        const char* mfdFile) {
    std::unique_ptr<ST_MF_MFD_INFO> request = pNewMFMFDRequest();
    ST_MF_MFD_INFO& r = *request;
    vSetRequestRange(r, start, end, rangeType);
    vSetRequestOutputs(r, documentsMask, cotepeKind, sintegraMask, baseName);
    vSetRequestFiles(r, mfFile, mfdFile);
    r.bFileMode = true;
    if (dwValidateMFMFDParameters(&r) != 0) return 1;
    const char* serial = r.bMFNeeded ? r.stMFInfo.szSerial : r.stMFDInfo.szSerial;
    if (dwGetZavroPathsStructure(serial, &r.stPaths) != 0) return 1;
    return dwParseBinaryFiles(&r) != 0 ? 1 : 0;
}

int CZavroInterface::dwGetDataFiles(const char* start, const char* end, int rangeType, const char* mfFile,
                                    const char* mfdFile) {
    bLMFFirmwareBug = false;
    std::unique_ptr<ST_MF_MFD_INFO> request = pNewMFMFDRequest();
    ST_MF_MFD_INFO& r = *request;
    vSetRequestRange(r, start, end, rangeType);
    vSetRequestOutputs(r, 0, DOCGEN::COTEPE_NONE, 0, "");
    bool failed = dwValidateMFMFDParameters(&r) != 0;
    if (!failed) {
        r.bMFNeeded = bCopyWhole(r.szMFPath, sizeof r.szMFPath, mfFile) && r.szMFPath[0] != '\0';
        r.bMFDNeeded = bCopyWhole(r.szMFDPath, sizeof r.szMFDPath, mfdFile) && r.szMFDPath[0] != '\0';
        failed = dwGetBinaryFiles(&r, nullptr) != 0;
    }
    const int check = dwSetLMFFirmwareBug();
    return failed ? 1 : check;
}
