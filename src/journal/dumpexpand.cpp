// Expansion of a compressed journal dump into the flat journal image.
#include "journal/dumpexpand.h"

#include <cstring>
#include <vector>

#include "link/ReplacingFile.h"

namespace ejfw {

namespace {

constexpr char FORM_III_MARK[] = "HIIIB";
constexpr size_t FORM_III_MARK_OFFSET = 4;

// How one form lays out its records.
struct DumpLayout {
    uint64_t start;         // offset of the first record
    uint32_t unitBytes;     // bytes of one unit of the image
    uint32_t unitsPerRecord;
    uint32_t lastIndex;     // highest index a record may carry
};

DumpLayout layoutOf(DumpForm form) {
    if (form == DumpForm::GenerationIII) return {DUMP_LEAD_BYTES, DUMP_PAGE_BYTES, 1, DUMP_LAST_PAGE};
    // A generation-II record holds its sector and the next one.
    return {0, DUMP_SECTOR_BYTES, 2, DUMP_LAST_SECTOR - 1};
}

uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool readExactly(FILE* f, uint8_t* bytes, size_t n) { return std::fread(bytes, 1, n, f) == n; }

// Writes `units` erased units of `unitBytes` each.
bool writeErased(DumpSink& sink, uint64_t units, uint32_t unitBytes) {
    static const std::vector<uint8_t> erased(DUMP_PAGE_BYTES, 0xFF);
    for (uint64_t i = 0; i < units; ++i) {
        if (!sink.bWrite(erased.data(), unitBytes)) return false;
    }
    return true;
}

// A sink over the temporary file of the image.
class ReplacingFileSink : public DumpSink {
public:
    explicit ReplacingFileSink(ReplacingFile& f) : file(f) {}
    bool bWrite(const uint8_t* bytes, size_t n) override { return file.bWrite(bytes, n); }

private:
    ReplacingFile& file;
};

}  // namespace

DumpForm eDumpForm(const uint8_t* head, size_t n) {
    const size_t markLength = sizeof FORM_III_MARK - 1;
    if (n >= FORM_III_MARK_OFFSET + markLength && std::memcmp(head + FORM_III_MARK_OFFSET, FORM_III_MARK, markLength) == 0)
        return DumpForm::GenerationIII;
    return DumpForm::GenerationII;
}

DumpExpansion eExpandDump(FILE* dump, uint64_t size, DumpSink& sink) {
    uint8_t head[FORM_III_MARK_OFFSET + sizeof FORM_III_MARK - 1] = {};
    const size_t headRead = std::fread(head, 1, sizeof head, dump);
    const DumpForm form = eDumpForm(head, headRead);
    const DumpLayout layout = layoutOf(form);
    if (size < layout.start) return DumpExpansion::DumpCut;
    if (std::fseek(dump, static_cast<long>(layout.start), SEEK_SET) != 0) return DumpExpansion::DumpUnreadable;

    const uint32_t recordBytes = layout.unitBytes * layout.unitsPerRecord;
    std::vector<uint8_t> record(recordBytes);
    uint64_t position = layout.start;
    uint64_t expected = 0;
    uint8_t indexBytes[4];
    for (;;) {
        // Past the whole records only the closing block may follow (the
        // export writes it after page 0xFFFF or 0x7FFF, or after the last
        // page it holds); it is never read.
        const uint64_t left = size - position;
        if (left == 0 || left == DUMP_END_BLOCK_BYTES) break;
        if (left < sizeof indexBytes + recordBytes) return DumpExpansion::DumpCut;
        if (!readExactly(dump, indexBytes, sizeof indexBytes) || !readExactly(dump, record.data(), recordBytes))
            return DumpExpansion::DumpUnreadable;
        position += sizeof indexBytes + recordBytes;
        const uint32_t index = readLe32(indexBytes);
        if (index < expected) break;  // a damaged or reordered dump ends here
        if (index > layout.lastIndex) return DumpExpansion::IndexPastMemory;
        if (!writeErased(sink, index - expected, layout.unitBytes) || !sink.bWrite(record.data(), recordBytes))
            return DumpExpansion::ImageUnwritable;
        expected = static_cast<uint64_t>(index) + layout.unitsPerRecord;
        if (index == layout.lastIndex) break;
    }
    return DumpExpansion::Done;
}

DumpExpansion eExpandDumpFile(const char* dumpPath, const char* imagePath) {
    if (imagePath == nullptr || std::strlen(imagePath) > DUMP_PATH_LIMIT) return DumpExpansion::PathTooLong;
    std::remove(imagePath);
    FILE* dump = dumpPath != nullptr ? std::fopen(dumpPath, "rb") : nullptr;
    if (dump == nullptr) return DumpExpansion::DumpUnreadable;
    DumpExpansion result = DumpExpansion::DumpUnreadable;
    if (std::fseek(dump, 0, SEEK_END) == 0) {
        const long size = std::ftell(dump);
        ReplacingFile image;
        if (size < 0 || std::fseek(dump, 0, SEEK_SET) != 0) {
            result = DumpExpansion::DumpUnreadable;
        } else if (!image.bCreate(imagePath)) {
            result = DumpExpansion::ImageUnwritable;
        } else {
            ReplacingFileSink sink(image);
            result = eExpandDump(dump, static_cast<uint64_t>(size), sink);
            if (result == DumpExpansion::Done && !image.bCommit(false)) result = DumpExpansion::ImageUnwritable;
        }
    }
    std::fclose(dump);
    return result;
}

}  // namespace ejfw
