// The journal-memory dump: the whole journal memory copied block by block
// with 6/34 into a file that the journal reader takes as its input. The file
// holds, in the order received, every block (after its u32 little-endian
// number on builds whose blocks are 1056 or 4224 bytes), then the 404-byte
// closing block.
//
// The file is written under a temporary name beside its final one and put in
// place only when the dump reached its closing block: a dump that fails
// leaves nothing under the name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interface/DownloadProgress.h"
#include "interface/FirmwareBuilds.h"
#include "interface/ZavroInterface.h"
#include "link/FileReplacement.h"
#include "link/serial_l.h"

namespace {

using namespace zavrocmd;

// The requests of the dump (the options of 6/34).
constexpr int DUMP_BLOCK_BY_NUMBER = 1;
constexpr int DUMP_NEXT_BLOCK = 2;
constexpr int DUMP_START = 3;
constexpr int DUMP_CLOSING = 4;
// The block text of the closing block.
constexpr char CLOSING_BLOCK_TEXT[] = "999999";
constexpr long long CLOSING_BLOCK_NUMBER = 999999;
// Return codes of the dump: the block holds no data (taken as zeros), and
// the printer names the block it delivers.
constexpr int RETURN_CODE_EMPTY_BLOCK = 0xFF07;
constexpr int RETURN_CODE_NAMED_BLOCK = 0xFF05;
// The flag of a reply after which more blocks follow.
constexpr char MORE_BLOCKS = 'S';
constexpr char NO_MORE_BLOCKS = 'N';

// The progress totals: the largest blocks count against the memory's size
// (over 500000 bytes in use: 0x20000, else 0x8000), the smaller ones against
// 0x40000. Each is also the most blocks the memory holds.
constexpr int LARGE_BLOCK = 4224;
constexpr long long LARGE_MEMORY_USAGE = 500000;
constexpr int64_t LARGE_MEMORY_BLOCKS = 0x20000;
constexpr int64_t SMALL_MEMORY_BLOCKS = 0x8000;
constexpr int64_t SMALL_BLOCK_MEMORY_BLOCKS = 0x40000;
// A dump stops after this many failed requests in a row.
constexpr int FAILED_REQUESTS_IN_A_ROW = 10;
// The block of the smallest size is written without its number.
constexpr int UNNUMBERED_BLOCK = 528;
// Blocks are gathered and written in pieces of about this size.
constexpr size_t WRITE_PIECE = 64 * 1024;

long long llNumberOf(const char* text) { return std::strtoll(text, nullptr, 10); }

// The dump file being written.
class CDumpFile {
public:
    explicit CDumpFile(const char* path) : clsFile(path) {}

    // Creates the temporary file; false when it cannot be created.
    bool bCreate() { return clsFile.bWrite("", 0); }

    // One block as the file lays it out: its number first unless it is of
    // the smallest size.
    bool bAddBlock(const char* number, const unsigned char* data, int length) {
        if (length != UNNUMBERED_BLOCK) {
            const uint32_t value = static_cast<uint32_t>(llNumberOf(number));
            for (int i = 0; i < 4; ++i) sPending.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
        return bAdd(data, static_cast<size_t>(length));
    }
    bool bAdd(const unsigned char* data, size_t length) {
        sPending.append(reinterpret_cast<const char*>(data), length);
        return sPending.size() < WRITE_PIECE || bFlush();
    }
    // Writes the rest and puts the file in place.
    bool bPutInPlace() { return bFlush() && clsFile.bReplace(); }

private:
    bool bFlush() {
        const bool written = clsFile.bWrite(sPending.data(), sPending.size());
        sPending.clear();
        return written;
    }

    journal::FileReplacement clsFile;
    std::string sPending;
};

// The progress total, which is also the most blocks the memory holds; 1
// when the memory's usage cannot be read.
int dwDumpTotal(CZavroInterface& z, int blockSize, int64_t* total) {
    if (blockSize != LARGE_BLOCK) {
        *total = SMALL_BLOCK_MEMORY_BLOCKS;
        return 0;
    }
    unsigned char usage[2 * COUNT_TEXT_SIZE];
    if (z.dwGetEJStats(usage) != 0) return 1;
    char used[COUNT_TEXT_SIZE] = "";
    std::memcpy(used, usage, COUNT_TEXT_SIZE - 1);
    *total = llNumberOf(used) > LARGE_MEMORY_USAGE ? LARGE_MEMORY_BLOCKS : SMALL_MEMORY_BLOCKS;
    return 0;
}

// The blocks after the first, up to the one after which the printer has no
// more. 1 when a request for the next block fails, after ten failed requests
// in a row, when the memory would hold more blocks than it can, or when the
// file cannot be written; a failed request for a known block skips it.
int dwDumpFurtherBlocks(CZavroInterface& z, CDumpFile& file, char (&block)[DUMP_BLOCK_TEXT_SIZE],
                        unsigned char* data, int* length, char* more, int64_t total,
                        CDownloadBinaryProgress& progressOf, char* progress) {
    // The block after one that could not be read, asked for by its number.
    long long pending = 0;
    int failedInARow = 0;
    int64_t blocks = 1;
    while (*more == MORE_BLOCKS) {
        if (pending > 0) std::snprintf(block, sizeof block, "%07u", static_cast<unsigned>(pending) % 10000000u);
        else block[0] = '\0';
        pending = 0;
        if (z.dwGetDumpMFD(block, data, length, more) != 0) {
            const long long asked = llNumberOf(block);
            if (asked <= 0 || ++failedInARow >= FAILED_REQUESTS_IN_A_ROW) return 1;
            pending = asked + 1;
            *more = MORE_BLOCKS;
            continue;
        }
        failedInARow = 0;
        if (++blocks > total || !file.bAddBlock(block, data, *length)) return 1;
        progressOf.vNextPack(llNumberOf(block), progress);
    }
    return 0;
}

}  // namespace

int CZavroInterface::dwGetDumpMFD(char* block, unsigned char* data, int* length, char* more) {
    if (dwCheckArguments({{1, block, RULE_PRESENT}, {2, data, RULE_PRESENT}, {3, more, RULE_PRESENT}}) != 0)
        return 1;
    STREPLY_DUMP_MFD reply;
    const long long number = llNumberOf(block);
    if (block[0] != '\0' && number == 0) dwRecordOutcome(iExchange(DUMP_MFD, reply, DUMP_START, ""), &reply);
    if (number == CLOSING_BLOCK_NUMBER) {
        if (dwRecordOutcome(iExchange(DUMP_MFD, reply, DUMP_CLOSING, ""), &reply) != 0) return 1;
        std::memcpy(data, reply.uchData, DUMP_CLOSING_BLOCK_SIZE);
        *more = NO_MORE_BLOCKS;
        return 0;
    }
    const bool byNumber = block[0] != '\0';
    const int transport = iExchange(DUMP_MFD, reply, byNumber ? DUMP_BLOCK_BY_NUMBER : DUMP_NEXT_BLOCK,
                                    byNumber ? block : "");
    dwRecordOutcome(transport, &reply);
    if (dwCheckBuild() != 0) return 1;
    *length = firmware::iJournalDumpBlockSize(iFirmwareBuild);
    const int returnCode = reply.stStatus.usReturnCode;
    if (returnCode == RETURN_CODE_EMPTY_BLOCK) {
        block[0] = '\0';
        std::memset(data, 0, static_cast<size_t>(*length));
        *more = MORE_BLOCKS;
        return 0;
    }
    if (returnCode == RETURN_CODE_NAMED_BLOCK)
        std::snprintf(block, DUMP_BLOCK_TEXT_SIZE, "%s", reply.szPosition);
    if (transport != 0 || (returnCode != 0 && returnCode != RETURN_CODE_NAMED_BLOCK)) return 1;
    std::snprintf(block, DUMP_BLOCK_TEXT_SIZE, "%s", reply.szPosition);
    std::memcpy(data, reply.uchData, static_cast<size_t>(*length));
    *more = static_cast<char>(reply.uchFlag);
    return 0;
}

namespace {

// The transport's frame log is off while its guard lives, and at the
// library's log level afterwards.
class CFrameLogOff {
public:
    CFrameLogOff() { _vSerial_Set_Log(nullptr, 0); }
    ~CFrameLogOff() { _vSerial_Set_Log(nullptr, chLoggerAction); }
    CFrameLogOff(const CFrameLogOff&) = delete;
    CFrameLogOff& operator=(const CFrameLogOff&) = delete;
};

}  // namespace

int CZavroInterface::dwGetDumpMFDFile(const char* path, char* progress) {
    static CDownloadBinaryProgress clsDownloadProgress;
    const CFrameLogOff quiet;
    bLMFFirmwareBug = false;
    char block[DUMP_BLOCK_TEXT_SIZE] = "0";
    unsigned char data[DUMP_BLOCK_MAX_SIZE];
    int length = 0;
    char more = NO_MORE_BLOCKS;
    const int first = dwGetDumpMFD(block, data, &length, &more);
    if (first != 0) return first;
    CDumpFile file(path);
    if (path == nullptr || !file.bCreate()) {
        vSetInternalState(0, 0, 0, 0, 0);
        return 1;
    }
    int64_t total = 0;
    if (dwDumpTotal(*this, length, &total) != 0) return 1;
    clsDownloadProgress.vConfigInitialInfo(total);
    bool dumped = file.bAddBlock(block, data, length) &&
                  dwDumpFurtherBlocks(*this, file, block, data, &length, &more, total, clsDownloadProgress,
                                      progress) == 0;
    if (dumped) {
        std::snprintf(block, sizeof block, "%s", CLOSING_BLOCK_TEXT);
        dumped = dwGetDumpMFD(block, data, &length, &more) == 0 &&
                 file.bAdd(data, DUMP_CLOSING_BLOCK_SIZE) && file.bPutInPlace();
    }
    const int check = dwSetLMFFirmwareBug();
    return dumped ? check : 1;
}
