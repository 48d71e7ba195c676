// The range file: the journal reading of a range of dates, Z reductions or
// COOs as the printer returns it, or the same reading replayed by the
// journal reader over a dump. On generations 1 and 2 a text header comes
// first unless the printer's own reading begins with "MFD"; every further
// part that begins with the continuation mark FF FF is written without it.
//
// The file is written under a temporary name beside its final one and put in
// place only when the whole reading was written: a reading that fails leaves
// nothing under the name.
#include <cstdio>
#include <cstring>
#include <memory>

#include "interface/DataFileRequest.h"
#include "interface/DownloadProgress.h"
#include "interface/FirmwareBuilds.h"
#include "interface/JournalRangeParts.h"
#include "interface/ZavroInterface.h"
#include "link/FileReplacement.h"

namespace {

// The modes of a range file.
constexpr char BY_DATE = 'D';
constexpr char BY_REDUCTION = 'Z';
constexpr char BY_COO = 'C';
constexpr char FROM_DUMP = 'T';
// The work texts of the range, in which the dates may become COOs.
constexpr size_t WORK_TEXT_SIZE = 16;
// The generation whose readings carry a reading header of their own.
constexpr int GENERATION_WITH_HEADER = 3;
// The file name the generation-3 readings are given.
constexpr char AUXILIARY_FILE[] = "SerialAux.txt";
// A range reading ends after this many empty parts.
constexpr int EMPTY_PARTS_ENDING = 10;
// A printer that never stops sending parts is cut off after this many
// (far more than its journal memory holds).
constexpr int MAX_RANGE_PARTS = 1 << 18;
// The continuation mark of a further part.
constexpr unsigned char CONTINUATION_MARK = 0xFF;

unsigned char* uchOf(char* text) { return reinterpret_cast<unsigned char*>(text); }

// A range text over its 8 characters is refused with its range code, never cut.
int dwCheckRangeTexts(CZavroInterface& z, const char* first, const char* last, char mode) {
    const bool byDate = mode == BY_DATE;
    if (first != nullptr && std::strlen(first) > RANGE_TEXT_CHARS) {
        z.vSetInternalState(byDate ? REQUEST_BAD_START_DATE : REQUEST_BAD_START_COUNTER, 0, 0, 0, 0);
        return 1;
    }
    if (last != nullptr && std::strlen(last) > RANGE_TEXT_CHARS) {
        z.vSetInternalState(byDate ? REQUEST_BAD_END_DATE : REQUEST_BAD_END_COUNTER, 0, 0, 0, 0);
        return 1;
    }
    return 0;
}

// The printer's journal reading of the range, by date, by Z or by COO.
class CPrinterRangeParts : public CJournalRangeParts {
public:
    CPrinterRangeParts(CZavroInterface& zavro, char mode, int generation, const char* first, const char* last,
                       const char* reference)
        : rZavro(zavro), chMode(mode), bGeneration3(generation == GENERATION_WITH_HEADER) {
        std::snprintf(szFirst, sizeof szFirst, "%s", first != nullptr ? first : "");
        std::snprintf(szLast, sizeof szLast, "%s", last != nullptr ? last : "");
        std::snprintf(szReference, sizeof szReference, "%s", reference != nullptr ? reference : "");
    }

    int iFirstPart(unsigned char* part, int* length, bool* more, char (&header)[RANGE_HEADER_SIZE]) override {
        header[0] = '\0';
        if (!bGeneration3) vFormatHeader(header);
        return iPart(true, part, length, more);
    }
    int iNextPart(unsigned char* part, int* length, bool* more) override { return iPart(false, part, length, more); }

    // Once the reading ran, the signed-reading state is reset; after a
    // failed part without disturbing the status record of the failure.
    void vEnd(Ending ending) override {
        if (ending == Ending::FirstPartFailed) return;
        if (ending == Ending::Done) {
            rZavro.dwResetFirmwareDSFlag();
            return;
        }
        const int transport = rZavro.iCommError;
        const int printerStatus = rZavro.iPrinterStatus;
        const int fiscalStatus = rZavro.iFiscalStatus;
        const int returnCode = rZavro.iReturnCode;
        rZavro.dwResetFirmwareDSFlag();
        rZavro.vSetInternalState(transport, printerStatus, fiscalStatus, returnCode);
    }

private:
    void vFormatHeader(char (&header)[RANGE_HEADER_SIZE]) const {
        if (chMode == BY_DATE) std::snprintf(header, sizeof header, "MFD000DATA%.8s%.8s", szFirst, szLast);
        else if (chMode == BY_REDUCTION) std::snprintf(header, sizeof header, "MFD000RZ%4.4s%4.4s", szFirst, szLast);
        else std::snprintf(header, sizeof header, "MFD000COO%6.6s%6.6s", szFirst, szLast);
    }

    int iPart(bool firstPart, unsigned char* part, int* length, bool* more) {
        const int type = bGeneration3 ? CZavroInterface::EJ_TO_BUFFER_GENERATION_3 : CZavroInterface::EJ_TO_BUFFER;
        unsigned char* file = uchOf(szAuxiliary);
        if (chMode == BY_DATE)
            return rZavro.dwPrintEJReportByDate(uchOf(szFirst), uchOf(szLast), type, firstPart, file, part,
                                                RANGE_PART_SIZE, length, more);
        if (chMode == BY_REDUCTION)
            return rZavro.dwPrintEJReportByRZ(uchOf(szFirst), uchOf(szLast), type, firstPart, file, part,
                                              RANGE_PART_SIZE, length, more);
        if (!bGeneration3 && szReference[0] != '\0')
            return rZavro.dwPrintEJReportByCOOAndReferDate(uchOf(szFirst), uchOf(szLast), type, firstPart, file,
                                                           part, RANGE_PART_SIZE, length, more,
                                                           uchOf(szReference));
        return rZavro.dwPrintEJReport(uchOf(szFirst), uchOf(szLast), type, firstPart, file, part, RANGE_PART_SIZE,
                                      length, more);
    }

    CZavroInterface& rZavro;
    char chMode;
    bool bGeneration3;
    char szFirst[WORK_TEXT_SIZE];
    char szLast[WORK_TEXT_SIZE];
    char szReference[WORK_TEXT_SIZE];
    char szAuxiliary[sizeof AUXILIARY_FILE] = "SerialAux.txt";
};

// The reading of the printer for a mode other than the dump's: dates become
// a COO range first on the builds that cannot read their journal by date.
std::unique_ptr<CJournalRangeParts> pPrinterRangeParts(CZavroInterface& z, char mode, const char* first,
                                                       const char* last, const char* reference) {
    if (z.dwCheckBuild() != 0) return nullptr;
    char from[WORK_TEXT_SIZE];
    char to[WORK_TEXT_SIZE];
    std::snprintf(from, sizeof from, "%s", first != nullptr ? first : "");
    std::snprintf(to, sizeof to, "%s", last != nullptr ? last : "");
    if (mode == BY_DATE && firmware::bReadsJournalRangeByCOOOnly(z.iFirmwareBuild)) {
        if (z.dwConvertDateToCOO(from, to) != 0) return nullptr;
        mode = BY_COO;
    }
    return std::unique_ptr<CJournalRangeParts>(
        new CPrinterRangeParts(z, mode, z.dwGetDovanModel(), from, to, reference));
}

bool bContinues(const unsigned char* part, int length) {
    return length >= 2 && part[0] == CONTINUATION_MARK && part[1] == CONTINUATION_MARK;
}

// The first part into the file: the text header unless the part begins as
// the header does, then the part; the progress range from its COO range.
bool bWriteFirstPart(journal::FileReplacement& file, const char* header, const unsigned char* part, int length,
                     CDownloadSerialProgress& progress) {
    const bool ownHeader = length >= 3 && std::strlen(header) >= 3 && std::memcmp(part, header, 3) == 0;
    if (!ownHeader && !file.bWrite(header, std::strlen(header))) return false;
    if (length <= 0) return true;
    const STREADINGCOOS coos = stReadingHeaderCOOs(part, length);
    progress.vConfigRange(coos.iFirst, coos.iLast);
    return file.bWrite(part, static_cast<size_t>(length));
}

// The further parts while the source has more, up to ten empty ones. 1 when
// a part cannot be read or written.
int dwWriteFurtherParts(CJournalRangeParts& parts, journal::FileReplacement& file, unsigned char* part, bool more,
                        CDownloadSerialProgress& progress, char* progressText) {
    int emptyParts = 0;
    for (int count = 0; more && emptyParts < EMPTY_PARTS_ENDING; ++count) {
        if (count >= MAX_RANGE_PARTS) return 1;
        int length = 0;
        if (parts.iNextPart(part, &length, &more) != 0) return 1;
        if (length <= 0) {
            ++emptyParts;
            continue;
        }
        const bool continues = bContinues(part, length);
        const int skip = continues ? 2 : 0;
        if (!file.bWrite(part + skip, static_cast<size_t>(length - skip))) return 1;
        if (!continues) progress.vStepOneMore(progressText);
    }
    return 0;
}

}  // namespace

STREADINGCOOS stReadingHeaderCOOs(const unsigned char* part, int length) {
    // The COO range of the header: bytes 70 to 76 and 77 to 83.
    constexpr size_t FIRST_COO_AT = 69;
    constexpr size_t LAST_COO_AT = 76;
    constexpr size_t COO_DIGITS = 7;
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    auto number = [&](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + COO_DIGITS && i < size; ++i)
            if (part[i] >= '0' && part[i] <= '9') value = value * 10 + (part[i] - '0');
        return value;
    };
    return {number(FIRST_COO_AT), number(LAST_COO_AT)};
}

int CZavroInterface::dwGenerateMFDbinFile(const char* first, const char* last, char mode, const char* dump,
                                          const char* reference, const char* output, const char* folder,
                                          char* progress, int kind, int* firstCOO, int* lastCOO) {
    static CDownloadSerialProgress clsDownloadProgress;
    if (dwCheckRangeTexts(*this, first, last, mode) != 0) return 1;
    if (output == nullptr || std::strlen(output) >= ZAVRO_PATH_SIZE) {
        vSetInternalState(0, 0, 0, 0, 0);
        return 1;
    }
    std::unique_ptr<CJournalRangeParts> parts =
        mode == FROM_DUMP ? pDumpRangeParts(*this, dump, folder, kind, first, last)
                          : pPrinterRangeParts(*this, mode, first, last, reference);
    if (parts == nullptr) return 1;

    unsigned char part[RANGE_PART_SIZE];
    int length = 0;
    bool more = false;
    char header[RANGE_HEADER_SIZE] = "";
    const int firstResult = parts->iFirstPart(part, &length, &more, header);
    if (firstResult != 0) {
        parts->vEnd(CJournalRangeParts::Ending::FirstPartFailed);
        if (length != -1) return firstResult;
        return journal::bReplaceFileWith(output, header, std::strlen(header)) ? 0 : 1;
    }
    if (mode == FROM_DUMP && kind == 0 && firstCOO != nullptr && lastCOO != nullptr) parts->vGetCOOs(firstCOO, lastCOO);

    journal::FileReplacement file(output);
    if (!file.bWrite("", 0)) {
        parts->vEnd(CJournalRangeParts::Ending::PartFailed);
        vSetInternalState(0, 0, 0, 0, 0);
        return 1;
    }
    if (!bWriteFirstPart(file, header, part, length, clsDownloadProgress) ||
        dwWriteFurtherParts(*parts, file, part, more, clsDownloadProgress, progress) != 0) {
        parts->vEnd(CJournalRangeParts::Ending::PartFailed);
        return 1;
    }
    parts->vEnd(CJournalRangeParts::Ending::Done);
    return file.bReplace() ? 0 : 1;
}
