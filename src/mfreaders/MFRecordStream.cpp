// Reading and counting the records of an MF record stream.
#include "mfreaders/MFRecordStream.h"

#include <cstring>

#include "mfreaders/MFInputFile.h"
#include "writers/JournalLayout.h"

namespace {

constexpr size_t TYPE_BYTES = 4;
constexpr size_t FRAME_REST = 10;  // date, time and payload length
constexpr char END_TAG[TYPE_BYTES] = {'Z', 'A', 'M', 'M'};

// What the next read of a record found: a record, the end of the stream,
// fewer bytes than a type, a record cut short after its type, or a record
// whose payload length is out of bounds.
enum class Frame { Record, End, PartialType, Cut, BadLength };

struct RecordHead {
    uint32_t type = 0;
    uint32_t date = 0;
    uint32_t time = 0;
    int length = 0;
};

// Reads a record's type, date, time and length.
Frame eReadHead(CMFInputFile& file, RecordHead& head) {
    uint8_t type[TYPE_BYTES];
    const size_t got = file.uRead(type, sizeof type);
    if (got == 0) return Frame::End;
    if (got < sizeof type) return Frame::PartialType;
    if (std::memcmp(type, END_TAG, sizeof type) == 0) return Frame::End;
    head.type = journal::uGetU32(type);
    uint8_t rest[FRAME_REST];
    if (file.uRead(rest, sizeof rest) < sizeof rest) return Frame::Cut;
    head.date = journal::uGetU32(rest);
    head.time = journal::uGetU32(rest + 4);
    head.length = static_cast<int16_t>(rest[8] | (rest[9] << 8));
    return head.length < 0 || head.length > mfstream::MAX_PAYLOAD ? Frame::BadLength : Frame::Record;
}

}  // namespace

bool bReadRecordStream(CMFInputFile& file, const MFGeneration& generation, CMFTempRecords& records) {
    if (!file.bSkip(generation.uStreamHeader)) return false;
    uint8_t payload[mfstream::MAX_PAYLOAD];
    RecordHead head;
    for (Frame frame; (frame = eReadHead(file, head)) != Frame::End;) {
        if (frame != Frame::Record) return false;
        const size_t length = static_cast<size_t>(head.length);
        if (file.uRead(payload, length) < length) return false;
        records.vDispatch(head.type, MFPayload{payload, length}, head.date, head.time);
        if (records.bFailed()) return false;
    }
    records.vSaveCFDCount();
    return !records.bFailed();
}

int iCountStreamRecords(CMFInputFile& file, const MFGeneration& generation) {
    if (!file.bSkip(generation.uStreamHeader)) return 0;
    int count = 0;
    RecordHead head;
    for (Frame frame; (frame = eReadHead(file, head)) != Frame::End && frame != Frame::PartialType;) {
        ++count;
        // A payload longer than a record may have is still passed over by its
        // length; a negative length leaves nothing to follow.
        if (frame == Frame::Cut || head.length < 0 || !file.bSkip(static_cast<uint64_t>(head.length))) break;
    }
    return count;
}

MFStreamExtent stWholeStreamRecords(CMFInputFile& file) {
    MFStreamExtent extent;
    RecordHead head;
    while (eReadHead(file, head) == Frame::Record && file.bSkip(static_cast<uint64_t>(head.length))) {
        ++extent.iRecords;
        extent.ullEnd += TYPE_BYTES + FRAME_REST + static_cast<uint64_t>(head.length);
    }
    return extent;
}
