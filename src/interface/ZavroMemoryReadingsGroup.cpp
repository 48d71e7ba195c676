// The printer's memory readings: the journal memory (MFD) read part by part
// by COO, by COO with a reference date, by date or by Z report; and the
// fiscal-memory reading as text, printed, returned in the caller's buffer
// or written to a file that is signed with the EAD line.
//
// Files are written under a temporary name beside their final one and put in
// place only when the reading succeeded, so that a failed reading leaves
// nothing new and the file that was there before as it was.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "interface/FirmwareBuilds.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/ReportClosingLines.h"
#include "interface/ZavroInterface.h"
#include "link/FileReplacement.h"
#include "link/utils.h"

namespace {

using namespace zavrocmd;

// The refusal of an output type the readings do not have: code 7, argument 3.
constexpr int UNKNOWN_OUTPUT_TYPE = 7 * 256 + 3;
// The printer's answer to a reading by date outside its memory.
constexpr int RETURN_CODE_DATE_RANGE = 0x0915;
// The fiscal-memory text too long for the caller's buffer.
constexpr int TEXT_BUFFER_TOO_SMALL = 1799;
// A reading ends when the printer says so; a printer that never does is cut
// off after this many parts (far more than any fiscal memory holds).
constexpr int MAX_READING_PARTS = 65536;
// The file name's argument of the readings.
constexpr int FILE_NAME_ARGUMENT = 5;

// The printed fiscal-memory reading's document type in the day journal.
constexpr char MF_READING_RECORD[] = "MF";

// ---------------------------------------------------------------------------
// Journal readings

// The options of a reading: for its first part and for every further part.
struct STPARTOPTIONS {
    int iFirst;
    int iFurther;
};
constexpr STPARTOPTIONS PRINTED = {0, 0};

// The options of one reading command by output type: the file and buffer
// types 1 to 3 (by date, the later builds' pair as well), type 4 and type 6.
struct STREADINGOPTIONS {
    STPARTOPTIONS stText;
    STPARTOPTIONS stTextLaterBuilds;
    STPARTOPTIONS stSecondFamily;
    STPARTOPTIONS stGeneration3;
};

// How the four readings differ: the command, its options, whether the
// printer's refusal fails it (else only the transport decides), and whether
// its range is a range of dates.
struct STJOURNALREADING {
    STZAVROCOMMAND stCommand;
    STREADINGOPTIONS stOptions;
    bool bReturnCodeFails;
    bool bByDate;
};

constexpr STJOURNALREADING READING_BY_COO = {MFD_READING, {{1, 3}, {1, 3}, {2, 3}, {10, 12}}, true, false};
constexpr STJOURNALREADING READING_BY_COO_AND_DATE = {MFD_READING_BY_COO, {{1, 3}, {1, 3}, {2, 3}, PRINTED}, true,
                                                      false};
constexpr STJOURNALREADING READING_BY_DATE = {MFD_READING_BY_DATE, {{1, 3}, {4, 5}, PRINTED, {8, 9}}, false, true};
constexpr STJOURNALREADING READING_BY_REDUCTION = {MFD_READING_BY_REDUCTION, {{1, 3}, {1, 3}, PRINTED, {10, 12}},
                                                   false, false};

// Type 5 would write a file and fill the buffer with the printed option,
// which no reading does: it is refused with the types the readings lack.
constexpr int REFUSED_OUTPUT_TYPE = 5;

bool bIsKnownOutputType(int type) {
    return type >= CZavroInterface::EJ_PRINTED && type <= CZavroInterface::EJ_TO_BUFFER_GENERATION_3 &&
           type != REFUSED_OUTPUT_TYPE;
}

bool bWritesFile(int type) {
    return type == CZavroInterface::EJ_TO_FILE || type == CZavroInterface::EJ_TO_FILE_AND_BUFFER;
}

STPARTOPTIONS stOptionsOf(const STREADINGOPTIONS& options, int type, bool laterBuild) {
    switch (type) {
        case CZavroInterface::EJ_TO_FILE:
        case CZavroInterface::EJ_TO_BUFFER:
        case CZavroInterface::EJ_TO_FILE_AND_BUFFER: return laterBuild ? options.stTextLaterBuilds : options.stText;
        case CZavroInterface::EJ_TO_BUFFER_SECOND_OPTIONS: return options.stSecondFamily;
        case CZavroInterface::EJ_TO_BUFFER_GENERATION_3: return options.stGeneration3;
        default: return PRINTED;
    }
}

// A type that returns the part in the buffer, unless this reading prints it.
bool bReturnsData(int type, const STPARTOPTIONS& options) {
    return type != CZavroInterface::EJ_PRINTED && type != CZavroInterface::EJ_TO_FILE && options.iFirst != 0;
}

// The caller's side of one part.
struct STJOURNALPART {
    int iOutputType;
    bool bFirstPart;
    unsigned char* pFileName;
    unsigned char* pData;
    size_t uDataSize;
    int* pLength;
    bool* pMore;
};

// Each byte of the part as "%02x ".
std::string sHexText(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text(3 * count, ' ');
    for (size_t i = 0; i < count; ++i) {
        text[3 * i] = digits[bytes[i] >> 4];
        text[3 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return text;
}

// ---------------------------------------------------------------------------
// The fiscal-memory reading as text

// The options of 3/3 by bits 0 to 2 of the flags: first part, further parts.
constexpr STPARTOPTIONS MF_READING_OPTIONS[] = {{4, 5}, {2, 3}, {10, 11}, {8, 9}, {1, 1}, {0, 0}, {7, 7}, {6, 6}};
constexpr int MF_OPTION_BITS = 7;

// Where the text of the reading goes: the caller's buffer and the file.
class CReadingText {
public:
    CReadingText(CZavroInterface& zavro, int flags, unsigned char* buffer, int* length, int size,
                 const char* path)
        : rZavro(zavro),
          bToBuffer((flags & CZavroInterface::MF_TO_BUFFER) != 0),
          pBuffer(buffer),
          pLength(length),
          uSize(size > 0 ? static_cast<size_t>(size) : 0),
          stFile(path) {}

    bool bToFile() const { return stFile.bWanted; }

    // Appends one part's text; 1 when the buffer cannot take it (validation
    // word 1799) or the file cannot be written.
    int dwAppend(const char* text, bool first) {
        const size_t n = std::strlen(text);
        if (bToBuffer && dwAppendToBuffer(text, n, first) != 0) return 1;
        return stFile.bWanted && !stFile.clsFile.bWrite(text, n) ? 1 : 0;
    }
    int dwAppendToFile(const char* text) { return stFile.clsFile.bWrite(text, std::strlen(text)) ? 0 : 1; }

    // Signs the written file when signing is on and puts it in place.
    int dwFinishFile() {
        if (!stFile.bWanted) return 0;
        if (!stFile.clsFile.bWrite("", 0) || !stFile.clsFile.bFinishWriting()) return 1;
        if (rZavro.bEAD && rZavro.dwInsertDS(EAD_SIGN, stFile.clsFile.szTemporaryPath()) != 0) return 1;
        return stFile.clsFile.bReplace() ? 0 : 1;
    }

private:
    int dwAppendToBuffer(const char* text, size_t n, bool first) {
        const size_t used = first ? 0 : static_cast<size_t>(*pLength);
        if (used + n > uSize) {
            rZavro.vSetInternalState(TEXT_BUFFER_TOO_SMALL, 0, 0, 0, 0);
            return 1;
        }
        std::memcpy(pBuffer + used, text, n);
        if (used + n < uSize) pBuffer[used + n] = '\0';
        *pLength = static_cast<int>(used + n);
        return 0;
    }

    struct STFILE {
        explicit STFILE(const char* path) : bWanted(path != nullptr), clsFile(path) {}
        bool bWanted;
        journal::FileReplacement clsFile;
    };

    CZavroInterface& rZavro;
    bool bToBuffer;
    unsigned char* pBuffer;
    int* pLength;
    size_t uSize;
    STFILE stFile;
};

// The closing lines that build 269 leaves out of its reading: the code word,
// then the lines that identify the printer.
constexpr char CODE_WORD_LINES_FORMAT[] =
    "CODIFICA\xC7"
    "\xC3"
    "O GT:                                         \n"
    "0=%c, 1=%c, 2=%c, 3=%c, 4=%c, 5=%c, 6=%c, 7=%c, 8=%c, 9=%c\n"
    "--------------------------------------------------------\n";
constexpr size_t GT_CODE_DIGITS = 10;
constexpr size_t CLOSING_LINES_SIZE = 1024;

// The code word's lines, then the lines that identify the printer.
void vFormatClosingLines(const closinglines::STIDENTITY& f, char (&text)[CLOSING_LINES_SIZE]) {
    const char* code = reinterpret_cast<const char*>(f.szCode);
    char word[GT_CODE_DIGITS];
    for (size_t d = 0; d < GT_CODE_DIGITS; ++d) word[d] = d < strnlen(code, GT_CODE_DIGITS) ? code[d] : ' ';
    const int head = std::snprintf(text, sizeof text, CODE_WORD_LINES_FORMAT, word[0], word[1], word[2], word[3],
                                   word[4], word[5], word[6], word[7], word[8], word[9]);
    closinglines::vFormatIdentityLines(f, text + head, sizeof text - static_cast<size_t>(head));
}

bool bBeginsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Journal readings

namespace {

// The reading's arguments checked in their order: first and last (dates
// rewritten as DDMMYYYY for the reading by date), the output type, the file
// name (not empty when a file is written). 1, with the refusal recorded,
// when one fails; an invalid date after the check fails without a record.
int dwCheckJournalArguments(CZavroInterface& z, const STJOURNALREADING& reading, unsigned char* first,
                            unsigned char* last, const STJOURNALPART& part) {
    const int rangeRule = reading.bByDate ? RULE_PRESENT | RULE_DATE : RULE_NOT_EMPTY;
    if (z.dwCheckArguments({{1, first, rangeRule}, {2, last, rangeRule}}) != 0) return 1;
    if (reading.bByDate && (iConvertDate(first, DATE_DDMMYYYY) != 0 || iConvertDate(last, DATE_DDMMYYYY) != 0)) return 1;
    if (!bIsKnownOutputType(part.iOutputType)) {
        z.vSetInternalState(UNKNOWN_OUTPUT_TYPE, 0, 0, 0, 0);
        return 1;
    }
    const int fileRule = bWritesFile(part.iOutputType) ? RULE_NOT_EMPTY : RULE_PRESENT;
    if (z.dwCheckArguments({{FILE_NAME_ARGUMENT, part.pFileName, fileRule}}) != 0) return 1;
    return bWritesFile(part.iOutputType) ? z.dwCheckPathFits(part.pFileName, FILE_NAME_ARGUMENT) : 0;
}

// One part of any journal reading.
int dwJournalReading(CZavroInterface& z, const STJOURNALREADING& reading, unsigned char* first, unsigned char* last,
                     const char* referenceDate, const STJOURNALPART& part) {
    if (dwCheckJournalArguments(z, reading, first, last, part) != 0) return 1;
    const bool byDate = reading.bByDate;
    if (byDate && z.dwCheckBuild() != 0) return 1;
    const bool laterBuild = byDate && firmware::bReadsJournalByDateWithLaterOptions(z.iFirmwareBuild);
    const STPARTOPTIONS options = stOptionsOf(reading.stOptions, part.iOutputType, laterBuild);
    const bool returnsData = bReturnsData(part.iOutputType, options);
    if (returnsData && z.dwCheckArguments({{6, part.pData, RULE_PRESENT},
                                           {7, part.pLength, RULE_PRESENT},
                                           {8, part.pMore, RULE_PRESENT}}) != 0)
        return 1;

    const bool toFile = bWritesFile(part.iOutputType);
    journal::FileReplacement file(toFile ? reinterpret_cast<const char*>(part.pFileName) : nullptr);
    if (toFile && !file.bWrite("", 0)) return 1;
    if (returnsData) *part.pLength = 0;

    STCOMMAND_INPUT input = {};
    input.iOption = part.bFirstPart ? options.iFirst : options.iFurther;
    input.pszText[0] = reinterpret_cast<const char*>(first);
    input.pszText[1] = reinterpret_cast<const char*>(last);
    input.pszText[2] = referenceDate;
    STREPLY_MFD_READING reply;
    const int transport = z.iExchange(reading.stCommand, input, &reply, sizeof reply);
    const int refused = z.dwRecordOutcome(transport, &reply);
    if (byDate && transport == 0 && reply.stStatus.usReturnCode == RETURN_CODE_DATE_RANGE) {
        if (part.pLength != nullptr) *part.pLength = -1;
        return 1;
    }
    if (transport != 0 || (reading.bReturnCodeFails && refused != 0)) return 1;

    const size_t length = reply.uiLength;
    if (length > sizeof reply.uchData || (returnsData && length > part.uDataSize)) {
        z.vSetInternalState(SERIAL_OVERFLOW, reply.stStatus.usPrinterStatus, reply.stStatus.usFiscalStatus,
                            reply.stStatus.usReturnCode);
        return 1;
    }
    if (toFile) {
        const std::string hex = sHexText(reply.uchData, length);
        if (!file.bWrite(hex.data(), hex.size()) || !file.bReplace()) return 1;
    }
    if (returnsData) {
        std::memcpy(part.pData, reply.uchData, length);
        *part.pLength = static_cast<int>(length);
        *part.pMore = reply.uchMore != 0;
    }
    return 0;
}

}  // namespace

int CZavroInterface::dwPrintEJReport(unsigned char* first, unsigned char* last, int outputType, bool firstPart,
                                     unsigned char* fileName, unsigned char* data, size_t dataSize, int* length,
                                     bool* more) {
    const STJOURNALPART part = {outputType, firstPart, fileName, data, dataSize, length, more};
    return dwJournalReading(*this, READING_BY_COO, first, last, nullptr, part);
}

int CZavroInterface::dwPrintEJReportByCOOAndReferDate(unsigned char* first, unsigned char* last, int outputType,
                                                      bool firstPart, unsigned char* fileName, unsigned char* data,
                                                      size_t dataSize, int* length, bool* more,
                                                      unsigned char* referenceDate) {
    const STJOURNALPART part = {outputType, firstPart, fileName, data, dataSize, length, more};
    return dwJournalReading(*this, READING_BY_COO_AND_DATE, first, last,
                            reinterpret_cast<const char*>(referenceDate), part);
}

int CZavroInterface::dwPrintEJReportByDate(unsigned char* first, unsigned char* last, int outputType, bool firstPart,
                                           unsigned char* fileName, unsigned char* data, size_t dataSize,
                                           int* length, bool* more) {
    const STJOURNALPART part = {outputType, firstPart, fileName, data, dataSize, length, more};
    return dwJournalReading(*this, READING_BY_DATE, first, last, nullptr, part);
}

int CZavroInterface::dwPrintEJReportByRZ(unsigned char* first, unsigned char* last, int outputType, bool firstPart,
                                         unsigned char* fileName, unsigned char* data, size_t dataSize, int* length,
                                         bool* more) {
    const STJOURNALPART part = {outputType, firstPart, fileName, data, dataSize, length, more};
    return dwJournalReading(*this, READING_BY_REDUCTION, first, last, nullptr, part);
}

// ---------------------------------------------------------------------------
// The fiscal-memory reading as text

int CZavroInterface::iRunMFReadingPart(int option, const char* first, const char* last, STREPLY_MF_READING& reply) {
    STCOMMAND_INPUT input = {};
    input.iOption = option;
    input.pszText[0] = first;
    input.pszText[1] = last;
    const int transport = iExchange(MF_READING, input, &reply, sizeof reply);
    dwRecordOutcome(transport, &reply);
    return transport;
}

int CZavroInterface::dwPrintFiscalMemoryReport(unsigned char* first, unsigned char* last, int flags,
                                               unsigned char* buffer, unsigned char* fileName, int* length,
                                               int size) {
    const bool printed = (flags & MF_PRINTED) != 0;
    const bool toBuffer = !printed && (flags & MF_TO_BUFFER) != 0;
    const bool toFile = (flags & MF_TO_FILE) != 0;
    if (dwCheckArguments({{1, first, RULE_NOT_EMPTY},
                          {2, last, RULE_NOT_EMPTY},
                          {4, buffer, toBuffer ? RULE_PRESENT : 0},
                          {5, fileName, toFile ? RULE_NOT_EMPTY : RULE_PRESENT},
                          {6, length, toBuffer ? RULE_PRESENT : 0}}) != 0)
        return 1;
    if (toFile && dwCheckPathFits(fileName, FILE_NAME_ARGUMENT) != 0) return 1;
    if (printed) clsSpreadDownload.vBeforeDocument();
    if (dwCheckBuild() != 0) return 1;

    const char* from = reinterpret_cast<const char*>(first);
    const char* to = reinterpret_cast<const char*>(last);
    const STPARTOPTIONS options = MF_READING_OPTIONS[flags & MF_OPTION_BITS];
    STREPLY_MF_READING reply;
    if (iRunMFReadingPart(options.iFirst, from, to, reply) != 0) return 1;
    if (printed) {
        // A reading the printer refused was not printed and is not recorded.
        if (reply.stStatus.usReturnCode != 0) return 1;
        vRecordPrintedReading();
        clsSpreadDownload.vAfterDocument();
        return 0;
    }

    CReadingText text(*this, flags, buffer, length, size,
                      toFile ? reinterpret_cast<const char*>(fileName) : nullptr);
    const bool closingLinesMissing = firmware::bOmitsReadingClosingLines(iFirmwareBuild);
    for (int part = 0;; ++part) {
        vConvertFromPrinter(reply.szText);
        if (text.dwAppend(reply.szText, part == 0) != 0) return 1;
        if (closingLinesMissing && part > 0 && bBeginsWith(reply.szText, "MFD:")) break;
        if (reply.uchMore == 0 || part + 1 >= MAX_READING_PARTS) break;
        if (iRunMFReadingPart(options.iFurther, from, to, reply) != 0) return 1;
    }
    if (closingLinesMissing && text.bToFile()) {
        closinglines::STIDENTITY facts;
        if (!closinglines::bReadIdentity(*this, facts)) return 1;
        char lines[CLOSING_LINES_SIZE];
        vFormatClosingLines(facts, lines);
        if (text.dwAppendToFile(lines) != 0) return 1;
    }
    return text.dwFinishFile();
}

// The printed reading in the day journal: an "MF" document with the current
// COO and the last document's date and time.
void CZavroInterface::vRecordPrintedReading() { fiscalsteps::vSaveReport(*this, MF_READING_RECORD); }
