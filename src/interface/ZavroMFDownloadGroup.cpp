// The fiscal memory read as binary records (3/4), one record a request, and
// written whole into an MF record-stream file: for a third-generation
// printer the reading header first, then every record (u32 type, u32 date,
// u32 time, u16 length, the data; little-endian, no padding; type 255
// skipped), and, when the firmware signs its reading, its signature block.
//
// The file is written under a temporary name beside its final one and put in
// place only when every record was read and written: a download that fails
// leaves no file of its own and the file that was there before as it was.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "interface/FirmwareBuilds.h"
#include "interface/ZavroInterface.h"
#include "link/FileReplacement.h"
#include "mfreaders/MFInputFile.h"
#include "mfreaders/MFRecordStream.h"

namespace {

using namespace zavrocmd;

// The binary reading's options: one record, the start of the signed
// reading, its signature block.
constexpr int RECORD_OPTION = 0;
constexpr int SIGNED_START_OPTION = 1;
constexpr int SIGNATURE_OPTION = 2;
// Parts of the signed reading as its callers number them.
constexpr short SIGNED_START_PART = 1;
constexpr short SIGNATURE_PART = 2;
constexpr short RECORD_PART = 0;

// The validation word of a missing file name.
constexpr int MISSING_FILE_NAME = 2305;
// A file name that cannot name a file of the library's: code 8, argument 1.
constexpr int UNCREATABLE_FILE_NAME = VALIDATION_FILE * 256 + 1;
// What a relative file name is completed with.
constexpr char RELATIVE_FOLDER[] = "./";

// The records of a fiscal memory: 1 to 4000; type 0 ends them, type 255 is
// not written.
constexpr int FIRST_RECORD = 1;
constexpr int LAST_RECORD = 4000;
constexpr int END_OF_MEMORY = 0;
constexpr int SKIPPED_TYPE = 255;
constexpr char HEADER_RECORD[] = "0";
// Progress lines in the call log: every this many records, and the total.
constexpr int PROGRESS_STEP = 500;
// Records are gathered and written in pieces of about this size.
constexpr size_t WRITE_PIECE = 64 * 1024;

// One record as the printer delivered it; only its first sLength data bytes count.
struct STMFRECORD {
    int iType = 0;
    int iDate = 0;
    int iTime = 0;
    short sLength = 0;
    unsigned char auchData[MF_RECORD_DATA_SIZE];

    // Cleared before each request, so that an answer without a record reads as type 0.
    void vClear() { iType = iDate = iTime = sLength = 0; }
};

void vPutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A record as the file lays it out.
void vAppendRecord(std::string& out, const STMFRECORD& record) {
    vPutLittleEndian(out, static_cast<uint32_t>(record.iType), 4);
    vPutLittleEndian(out, static_cast<uint32_t>(record.iDate), 4);
    vPutLittleEndian(out, static_cast<uint32_t>(record.iTime), 4);
    vPutLittleEndian(out, static_cast<uint16_t>(record.sLength), 2);
    out.append(reinterpret_cast<const char*>(record.auchData), static_cast<uint16_t>(record.sLength));
}

// The record-stream file being written, and the progress of the download.
class CMFRecordFile {
public:
    explicit CMFRecordFile(const char* path) : clsFile(path) {}

    // Creates the temporary file; false when it cannot be created.
    bool bCreate() { return clsFile.bWrite("", 0); }

    void vAddBytes(const unsigned char* bytes, size_t count) {
        sPending.append(reinterpret_cast<const char*>(bytes), count);
    }
    void vAddRecord(const STMFRECORD& record) {
        vAppendRecord(sPending, record);
        if (++iRecords % PROGRESS_STEP == 0) vLogProgress("MF: %d registros lidos");
    }
    // Writes what is gathered once it fills a piece; false when a write failed.
    bool bFlushFull() { return sPending.size() < WRITE_PIECE || bFlush(); }

    // Writes the rest and puts the file in place.
    bool bPutInPlace() {
        if (!bFlush() || !clsFile.bReplace()) return false;
        vLogProgress("MF: %d registros gravados");
        return true;
    }

private:
    bool bFlush() {
        const bool written = clsFile.bWrite(sPending.data(), sPending.size());
        sPending.clear();
        return written;
    }
    void vLogProgress(const char* format) const {
        char line[64];
        std::snprintf(line, sizeof line, format, iRecords);
        clsLog.LogLine(line, chLoggerAction);
    }

    journal::FileReplacement clsFile;
    std::string sPending;
    int iRecords = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Binary records

int CZavroInterface::dwReadBinaryRecord(const char* index, int option, int* type, int* date, int* time,
                                        short* length, unsigned char* data, size_t dataSize) {
    const bool delivers = option != SIGNED_START_OPTION;
    const bool isRecord = option == RECORD_OPTION;
    if (dwCheckArguments({{1, const_cast<char*>(index), RULE_NOT_EMPTY},
                          {2, type, isRecord ? RULE_PRESENT : 0},
                          {3, date, isRecord ? RULE_PRESENT : 0},
                          {4, time, isRecord ? RULE_PRESENT : 0},
                          {5, length, delivers ? RULE_PRESENT : 0},
                          {6, data, delivers ? RULE_PRESENT : 0}}) != 0)
        return 1;
    STREPLY_BINARY_MF_READING reply;
    const int transport = iExchange(MF_READING_BINARY, reply, option, index);
    dwRecordOutcome(transport, &reply);
    if (transport != 0) return 1;
    if (!delivers) return 0;
    if (reply.usLength > sizeof reply.uchData || reply.usLength > dataSize) {
        vSetInternalState(SERIAL_OVERFLOW, reply.stStatus.usPrinterStatus, reply.stStatus.usFiscalStatus,
                          reply.stStatus.usReturnCode);
        return 1;
    }
    if (isRecord) {
        *type = reply.sField6;
        *date = reply.iField7;
        *time = reply.iField8;
    }
    *length = static_cast<short>(reply.usLength);
    std::memcpy(data, reply.uchData, reply.usLength);
    return 0;
}

int CZavroInterface::dwPrintBinaryFiscalMemoryReport(const char* index, int* type, int* date, int* time,
                                                     short* length, unsigned char* data, size_t dataSize) {
    return dwReadBinaryRecord(index, RECORD_OPTION, type, date, time, length, data, dataSize);
}

int CZavroInterface::dwPrintBinaryFiscalMemoryReportDS(const char* index, int* type, int* date, int* time,
                                                       short* length, unsigned char* data, size_t dataSize,
                                                       short part) {
    const int option = part == SIGNED_START_PART ? SIGNED_START_OPTION
                       : part == SIGNATURE_PART  ? SIGNATURE_OPTION
                                                 : RECORD_OPTION;
    return dwReadBinaryRecord(index, option, type, date, time, length, data, dataSize);
}

// ---------------------------------------------------------------------------
// The record-stream file

namespace {

// Reads one record, plain or on the signed reading.
int dwReadRecord(CZavroInterface& z, const char* index, bool signedReading, STMFRECORD& record) {
    record.vClear();
    if (signedReading)
        return z.dwPrintBinaryFiscalMemoryReportDS(index, &record.iType, &record.iDate, &record.iTime,
                                                   &record.sLength, record.auchData, sizeof record.auchData,
                                                   RECORD_PART);
    return z.dwPrintBinaryFiscalMemoryReport(index, &record.iType, &record.iDate, &record.iTime, &record.sLength,
                                             record.auchData, sizeof record.auchData);
}

// Records 1 to 4000 into the file, up to the first of type 0; the index text
// of the last request is left in lastIndex. 1 when a reading or a write failed.
int dwWriteRecords(CZavroInterface& z, bool signedReading, CMFRecordFile& file, char (&lastIndex)[8]) {
    STMFRECORD record;
    for (int index = FIRST_RECORD; index <= LAST_RECORD; ++index) {
        std::snprintf(lastIndex, sizeof lastIndex, "%d", index);
        if (dwReadRecord(z, lastIndex, signedReading, record) != 0) return 1;
        if (record.iType == END_OF_MEMORY) break;
        if (record.iType != SKIPPED_TYPE) file.vAddRecord(record);
        if (!file.bFlushFull()) return 1;
    }
    return 0;
}

// The reading header of a third-generation printer (record 0): its text up
// to the first zero byte, or, on the signed reading, all its bytes.
int dwWriteHeader(CZavroInterface& z, bool signedReading, CMFRecordFile& file) {
    STMFRECORD header;
    if (dwReadRecord(z, HEADER_RECORD, signedReading, header) != 0) return 1;
    const size_t length = static_cast<uint16_t>(header.sLength);
    const size_t text = signedReading ? length : strnlen(reinterpret_cast<const char*>(header.auchData), length);
    file.vAddBytes(header.auchData, text);
    return 0;
}

constexpr int GENERATION_WITH_HEADER = 3;

}  // namespace

int CZavroInterface::dwGenerateMFbinFile(const char* path) {
    return dwWriteMFFile(path, false);
}

int CZavroInterface::dwGenerateMFbinFileDS(const char* path) {
    return dwWriteMFFile(path, true);
}

int CZavroInterface::dwWriteMFFile(const char* path, bool signedReading) {
    CMFRecordFile file(path);
    if (path == nullptr || !file.bCreate()) {
        vSetInternalState(0, 0, 0, 0, 0);
        return 1;
    }
    STMFRECORD block;
    if (signedReading && dwPrintBinaryFiscalMemoryReportDS(HEADER_RECORD, &block.iType, &block.iDate, &block.iTime,
                                                          &block.sLength, block.auchData, sizeof block.auchData,
                                                          SIGNED_START_PART) != 0)
        return 1;
    if (dwGetDovanModel() == GENERATION_WITH_HEADER && dwWriteHeader(*this, signedReading, file) != 0) return 1;
    char lastIndex[8] = "";
    if (dwWriteRecords(*this, signedReading, file, lastIndex) != 0) return 1;
    if (signedReading) {
        block.vClear();
        if (dwPrintBinaryFiscalMemoryReportDS(lastIndex, &block.iType, &block.iDate, &block.iTime, &block.sLength,
                                              block.auchData, sizeof block.auchData, SIGNATURE_PART) != 0)
            return 1;
        file.vAddBytes(block.auchData, static_cast<uint16_t>(block.sLength));
    }
    return file.bPutInPlace() ? 0 : 1;
}

int CZavroInterface::dwGetMFBinFile(unsigned char* name) {
    if (name == nullptr) {
        vSetInternalState(MISSING_FILE_NAME, 0, 0, 0, 0);
        return 1;
    }
    if (dwCheckArguments({{1, name, RULE_CREATABLE_FILE}}) != 0) return 1;
    // A name the path cannot hold whole is refused, never cut to another file's.
    char path[ZAVRO_PATH_SIZE];
    const char* text = reinterpret_cast<const char*>(name);
    const size_t room = ZAVRO_PATH_SIZE - 1 - (text[0] == '/' ? 0 : sizeof RELATIVE_FOLDER - 1);
    if (strnlen(text, room + 1) > room) {
        vSetInternalState(UNCREATABLE_FILE_NAME, 0, 0, 0, 0);
        return 1;
    }
    dwGetFileNameWithPath(path, text, 1);
    if (dwCheckBuild() != 0) return 1;
    bool signatureKey = false;
    if (firmware::bMaySignBinaryReading(iFirmwareBuild)) {
        unsigned char build[BUILD_TEXT_SIZE];
        if (dwGetFWBuild(build, &signatureKey) != 0) return 1;
    }
    return signatureKey ? dwGenerateMFbinFileDS(path) : dwGenerateMFbinFile(path);
}

// ---------------------------------------------------------------------------
// The increment of a record-stream file

namespace {

// The whole records a file already holds; none when there is no such file.
MFStreamExtent stRecordsHeld(const char* path) {
    CMFInputFile file;
    return file.bOpen(path) ? stWholeStreamRecords(file) : MFStreamExtent();
}

// The file opened for the records that follow its whole ones: created anew
// when it holds none, else cut back to them and opened for appending.
FILE* pOpenForIncrement(const char* path, const MFStreamExtent& held) {
    if (held.iRecords == 0) return std::fopen(path, "wb");
    if (truncate(path, static_cast<off_t>(held.ullEnd)) != 0) return nullptr;
    return std::fopen(path, "ab");
}

// Closes the file. After a failed reading it is cut back to the records
// written whole (end); when what was written could not reach the file, to
// the records it held before (start). False in either case.
bool bCloseIncrement(FILE* file, uint64_t start, uint64_t end, bool failed) {
    const bool flushed = std::fflush(file) == 0;
    if (failed || !flushed) {
        if (ftruncate(fileno(file), static_cast<off_t>(flushed ? end : start)) != 0) failed = true;
    }
    return std::fclose(file) == 0 && flushed && !failed;
}

}  // namespace

int CZavroInterface::dwGenerateMFbinFileInc(const char* path) {
    if (dwCheckBuild() != 0) return 1;
    bool signedReading = false;
    if (firmware::bMaySignBinaryReading(iFirmwareBuild)) {
        unsigned char build[BUILD_TEXT_SIZE];
        if (dwGetFWBuild(build, &signedReading) != 0) return 1;
    }
    MFStreamExtent held = path != nullptr ? stRecordsHeld(path) : MFStreamExtent();
    STMFRECORD record;
    if (signedReading && dwPrintBinaryFiscalMemoryReportDS("1", &record.iType, &record.iDate, &record.iTime,
                                                          &record.sLength, record.auchData, sizeof record.auchData,
                                                          SIGNED_START_PART) != 0)
        return 1;
    FILE* file = path != nullptr ? pOpenForIncrement(path, held) : nullptr;
    if (file == nullptr) {
        vSetInternalState(0, 0, 0, 0, 0);
        return 1;
    }
    const uint64_t start = held.ullEnd;
    int result = 0;
    std::string bytes;
    for (int index = held.iRecords + 1; index <= LAST_RECORD && result == 0; ++index) {
        char text[12];
        std::snprintf(text, sizeof text, "%d", index);
        if (dwReadRecord(*this, text, signedReading, record) != 0) result = 1;
        else if (record.iType == END_OF_MEMORY) break;
        else if (record.iType != SKIPPED_TYPE) {
            bytes.clear();
            vAppendRecord(bytes, record);
            if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) result = 1;
            else held.ullEnd += bytes.size();
        }
    }
    return bCloseIncrement(file, start, held.ullEnd, result != 0) ? 0 : 1;
}
