// The identification of a binary file by its content: the first 126 bytes
// tell a third-generation reading, a journal dump of either older form, the
// day journal, the segmented journal file or an MFD image, and anything else
// is taken for a fiscal-memory file; the three bytes 259 before the end tell
// whether an EAD line ends it. The serial number comes from the header, the
// day journal, the MFD image or the fiscal-memory file. Every read is
// bounded by the file's real size; the file is only read.
#include <cstring>

#include "interface/ZavroInterface.h"
#include "mfreaders/MFInputFile.h"
#include "mfreaders/MFMFDCoreControllers.h"

namespace {

using namespace MFMFDCoreControllers;

// What the identification reads of a file: its first bytes and the bytes
// where an EAD line ending it would begin.
constexpr size_t START_BYTES = 126;
constexpr size_t EAD_LINE_BYTES = EAD_LINE_CHARS;  // "EAD" and 256 hexadecimal digits
constexpr char EAD_MARK[] = "EAD";
constexpr size_t EAD_MARK_BYTES = sizeof EAD_MARK - 1;

// Where a third-generation reading header may stand.
constexpr size_t HEADER_AT_START = 0;
constexpr size_t HEADER_AFTER_LENGTH = 4;

constexpr char READING_MAGIC[] = "HIIIB";
constexpr char FIRST_GENERATION_DUMP[] = "C_1.00ZA";
constexpr char SECOND_GENERATION_DUMP[] = "2.13ZAVR";
constexpr char SECOND_GENERATION_VERSION[] = "2.13";
constexpr char DAY_JOURNAL[] = "MFD_IND";
constexpr char SPREAD_FILE[] = "SFD";
constexpr const char* MFD_IMAGE_MARKS[] = {"MFD002", "MFD001", "MFD000"};

// A serial number the library takes from a day journal or an MF file.
constexpr size_t SERIAL_CHARS = 20;
constexpr char SERIAL_PREFIX[] = "ZA";

struct STFILESTART {
    unsigned char bytes[START_BYTES];
    size_t count;     // of the start's bytes, those the file holds
    bool bEADEnding;  // the EAD line's mark stands 259 bytes before the end
};

// Reads the file's start and the place of an EAD line; false when the file
// cannot be opened for reading. A file shorter than an EAD line has none.
bool bReadFileStart(const char* path, STFILESTART& start) {
    CMFInputFile file;
    if (!file.bOpen(path)) return false;
    std::memset(start.bytes, 0, sizeof start.bytes);
    start.count = file.uRead(start.bytes, sizeof start.bytes);
    unsigned char mark[EAD_MARK_BYTES];
    start.bEADEnding = file.ullSize() >= EAD_LINE_BYTES &&
                       file.bReadAt(file.ullSize() - EAD_LINE_BYTES, mark, sizeof mark) &&
                       std::memcmp(mark, EAD_MARK, sizeof mark) == 0;
    return true;
}

bool bHasAt(const STFILESTART& start, size_t offset, const char* text) {
    const size_t length = std::strlen(text);
    return offset + length <= start.count && std::memcmp(start.bytes + offset, text, length) == 0;
}

// Copies the next field of the header into its text.
template <size_t N>
void vTakeField(const unsigned char*& from, char (&field)[N]) {
    std::memcpy(field, from, N - 1);
    field[N - 1] = '\0';
    from += N - 1;
}

void vTakeReadingHeader(const unsigned char* header, STBINFILEINFO& info) {
    const unsigned char* from = header;
    vTakeField(from, info.szMagic);
    vTakeField(from, info.szDate);
    vTakeField(from, info.szTime);
    vTakeField(from, info.szSerial);
    vTakeField(from, info.szJournalSerial);
    vTakeField(from, info.szVersion);
    vTakeField(from, info.szBuild);
    vTakeField(from, info.szFirstCOO);
    vTakeField(from, info.szLastCOO);
    vTakeField(from, info.szFirstCRZ);
    vTakeField(from, info.szLastCRZ);
    vTakeField(from, info.szFirstDate);
    vTakeField(from, info.szLastDate);
    vTakeField(from, info.szKindDigit);
}

// Kind and compressed flag by the header's kind digit; a digit of no known
// meaning leaves both as they are.
void vSetKindByDigit(char digit, size_t headerAt, STBINFILEINFO& info) {
    switch (digit) {
        case '1': info.iKind = BIN_MF_FILE; info.iCompressed = 0; break;
        case '2': info.iKind = BIN_MFD_IMAGE; info.iCompressed = 1; break;
        case '3': info.iKind = BIN_READING_KIND_3; info.iCompressed = 1; break;
        case '4': info.iKind = BIN_JOURNAL_DUMP; info.iCompressed = headerAt == HEADER_AFTER_LENGTH ? 1 : 0; break;
        default: break;
    }
}

// A third-generation reading: its header copied field by field. False when
// the file ends before the header does.
bool bIdentifyReading(const STFILESTART& start, size_t headerAt, STBINFILEINFO& info) {
    if (headerAt + READING_HEADER_CHARS > start.count) return false;
    vTakeReadingHeader(start.bytes + headerAt, info);
    info.iGeneration = 3;
    info.chSigned = 1;
    vSetKindByDigit(info.szKindDigit[0], headerAt, info);
    return true;
}

// A serial number of 20 characters that begins with "ZA".
bool bIsPrinterSerial(const char* serial) {
    return std::strlen(serial) == SERIAL_CHARS && std::strncmp(serial, SERIAL_PREFIX, sizeof SERIAL_PREFIX - 1) == 0;
}

// The board generation of a fiscal-memory file by its model name; a model
// of no known name leaves it as it is.
void vSetGenerationByModel(const char* model, STBINFILEINFO& info) {
    struct STMODELGENERATION {
        const char* pszModel;
        int iGeneration;
    };
    static const STMODELGENERATION MODELS[] = {
        {"QR-P31 GX", 1},     {"QR-P38 GX", 1},     {"QR-V5100 GX", 1},
        {"QR-P31 GXII", 2},   {"QR-P38 GXII", 2},   {"QR-V5100 GXII", 2},
        {"QR-P31 GXIII", 3},  {"QR-P38 GXIII", 3},  {"QR-V5100 GXIII", 3},
    };
    for (const STMODELGENERATION& known : MODELS)
        if (std::strcmp(model, known.pszModel) == 0) info.iGeneration = known.iGeneration;
}

// The model as the fiscal-memory file names it, without blanks at its ends.
void vTrimBlanks(char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
    const size_t lead = std::strspn(text, " ");
    std::memmove(text, text + lead, length - lead + 1);
}

bool bIsMFDImage(const STFILESTART& start) {
    for (const char* mark : MFD_IMAGE_MARKS)
        if (bHasAt(start, 0, mark)) return true;
    return false;
}

// The kind found at the file's start. The EAD test tells the signature of
// the kinds that may carry one; the others are never signed.
int dwIdentifyAs(STBINFILEINFO& info, int kind, int generation, int compressed, bool mayBeSigned) {
    info.iKind = kind;
    info.iGeneration = generation;
    info.iCompressed = compressed;
    if (!mayBeSigned) info.chSigned = 0;
    return 0;
}

int dwIdentifyMFDImage(const char* path, STBINFILEINFO& info) {
    dwIdentifyAs(info, BIN_MFD_IMAGE, 2, 0, true);
    char serial[SERIAL_NUMBER_SIZE] = "";
    if (CMFDCoreController().iGetECFSerialNumber(path, serial) != 0) return 1;
    std::memcpy(info.szSerial, serial, sizeof info.szSerial);
    return 0;
}

int dwIdentifyMFFile(const char* path, STBINFILEINFO& info) {
    info.iKind = BIN_MF_FILE;
    info.iCompressed = 0;
    char serial[SERIAL_NUMBER_SIZE] = "";
    char model[MODEL_NAME_SIZE] = "";
    if (CMFCoreController().iGetECFSerialNumber(path, serial, model) != 0 || !bIsPrinterSerial(serial)) return 1;
    std::memcpy(info.szSerial, serial, sizeof info.szSerial);
    vTrimBlanks(model);
    vSetGenerationByModel(model, info);
    return 0;
}

}  // namespace

int CZavroInterface::dwVerifyBinFile(const char* path, STBINFILEINFO* info) {
    if (info == nullptr) return 1;
    info->iKind = BIN_MFD_IMAGE;
    STFILESTART start;
    if (path == nullptr || path[0] == '\0' || !bReadFileStart(path, start)) return 1;
    for (size_t headerAt : {HEADER_AT_START, HEADER_AFTER_LENGTH})
        if (bHasAt(start, headerAt, READING_MAGIC)) return bIdentifyReading(start, headerAt, *info) ? 0 : 1;
    info->chSigned = start.bEADEnding ? 1 : 0;
    if (bHasAt(start, 0, FIRST_GENERATION_DUMP)) return dwIdentifyAs(*info, BIN_JOURNAL_DUMP, 1, 0, false);
    if (bHasAt(start, 0, SECOND_GENERATION_DUMP)) return dwIdentifyAs(*info, BIN_JOURNAL_DUMP, 2, 0, true);
    if (bHasAt(start, HEADER_AFTER_LENGTH, SECOND_GENERATION_VERSION))
        return dwIdentifyAs(*info, BIN_JOURNAL_DUMP, 2, 1, true);
    if (bHasAt(start, 0, DAY_JOURNAL)) return dwIdentifyDayJournal(path, *info);
    if (bHasAt(start, 0, SPREAD_FILE)) return dwIdentifyAs(*info, BIN_SPREAD_FILE, 2, 0, false);
    if (bIsMFDImage(start)) return dwIdentifyMFDImage(path, *info);
    return dwIdentifyMFFile(path, *info);
}

int CZavroInterface::dwIdentifyDayJournal(const char* path, STBINFILEINFO& info) {
    dwIdentifyAs(info, BIN_DAY_JOURNAL, 2, 0, false);
    char serial[SERIAL_NUMBER_SIZE] = "";
    clsDayJournal.iGetECFSerialNumber(path, serial);
    std::memcpy(info.szSerial, serial, sizeof info.szSerial);
    // The day journal now points at this file; the next call points it at its own again.
    bPathsPending = true;
    return bIsPrinterSerial(info.szSerial) ? 0 : 1;
}
