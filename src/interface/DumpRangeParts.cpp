// The range cut out of a journal dump: the journal reader's dump bridge
// replays the reading of the range over the dump, part by part, and closes
// the dump image (removing an expanded copy) when the reading ends.
#include "interface/JournalRangeParts.h"

#include <cstdio>

#include "interface/ZavroInterface.h"
#include "journal/DumpInformation.h"
#include "journal/ejreading.h"

static_assert(ejfw::EJ_CHUNK_ROOM <= RANGE_PART_SIZE, "a part of the range file holds the reader's largest chunk");
static_assert(DUMP_HEADER_LINE <= static_cast<int>(RANGE_HEADER_SIZE), "the reader's text header fits");

namespace {

// The mode of the bridge's readings over a dump.
constexpr char DUMP_MODE = 'T';
// The range texts the bridge reads: a date DDMMYYYY or a counter.
constexpr size_t RANGE_TEXT_SIZE = 16;

class CDumpRangeParts : public CJournalRangeParts {
public:
    CDumpRangeParts(CZavroInterface& zavro, const STBINFILEINFO& info, const char* first, const char* last)
        : rZavro(zavro), stInfo(info) {
        std::snprintf(szFirst, sizeof szFirst, "%s", first != nullptr ? first : "");
        std::snprintf(szLast, sizeof szLast, "%s", last != nullptr ? last : "");
    }

    // 0 when the bridge took the dump and the range.
    int iOpen(const char* dump, const char* folder, int kind) {
        char dumpPath[ZAVRO_PATH_SIZE];
        char workFolder[ZAVRO_PATH_SIZE];
        if (dump == nullptr || !CZavroInterface::bJoinPath(dumpPath, sizeof dumpPath, {dump}) ||
            !CZavroInterface::bJoinPath(workFolder, sizeof workFolder, {folder != nullptr ? folder : ""}))
            return 1;
        const int opened = iAnswer(clsBridge.iInitialize(DUMP_MODE, dumpPath,
                                                         reinterpret_cast<unsigned char*>(workFolder), &stInfo, kind,
                                                         szFirst, szLast));
        bOpen = opened == 0;
        return opened;
    }

    int iFirstPart(unsigned char* part, int* length, bool* more, char (&header)[RANGE_HEADER_SIZE]) override {
        header[0] = '\0';
        *length = 0;
        return iAnswer(clsBridge.GetFirstBlock(&stInfo, more, reinterpret_cast<char*>(part), length, header));
    }
    int iNextPart(unsigned char* part, int* length, bool* more) override {
        *length = 0;
        return iAnswer(clsBridge.iGetNextBlock(&stInfo, more, reinterpret_cast<char*>(part), length));
    }
    // The dump image is closed, and an expanded copy removed, however the
    // reading ended.
    void vEnd(Ending) override {
        if (bOpen) clsBridge.iFinalize(&stInfo);
        bOpen = false;
    }
    void vGetCOOs(int* first, int* last) override {
        unsigned int from = 0;
        unsigned int to = 0;
        clsBridge.vGetCOOs(&from, &to);
        *first = static_cast<int>(from);
        *last = static_cast<int>(to);
    }

private:
    // The reading's codes (a damaged dump, a range outside the journal, ...)
    // go into the return-code word, where the printer's own answer to a
    // reading goes; the bridge's plain refusal leaves the status record.
    int iAnswer(int code) {
        if (code != 0 && code != DUMP_REFUSED) rZavro.vSetInternalState(0, 0, 0, code);
        return code;
    }

    CZavroInterface& rZavro;
    STBINFILEINFO stInfo;
    CDumpInformation clsBridge{};
    char szFirst[RANGE_TEXT_SIZE];
    char szLast[RANGE_TEXT_SIZE];
    bool bOpen = false;
};

}  // namespace

std::unique_ptr<CJournalRangeParts> pDumpRangeParts(CZavroInterface& zavro, const char* dump, const char* folder,
                                                    int kind, const char* first, const char* last) {
    // The identification's own result is not examined: its generation and
    // compressed flag tell the bridge how to read the dump.
    STBINFILEINFO info = STBINFILEINFO();
    zavro.dwVerifyBinFile(dump, &info);
    std::unique_ptr<CDumpRangeParts> parts(new CDumpRangeParts(zavro, info, first, last));
    if (parts->iOpen(dump, folder, kind) != 0) return nullptr;
    return std::unique_ptr<CJournalRangeParts>(parts.release());
}
