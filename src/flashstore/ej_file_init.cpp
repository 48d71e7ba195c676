// Start-up of the journal streams: the flash link and the block layer come
// up, then the four streams are created on a freshly formatted flash or
// recovered on a written one: each stream's end from its last temp sector,
// its checkpoint table from the previous block's trailer and a scan of the
// records since, and an unfinished transaction of stream 192 closed with a
// marker.
#include "flashstore/JournalSide.h"

#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint32_t UNWRITTEN_TAG = 0xFFFFFFFF;
constexpr uint8_t TAG_UNWRITTEN_BYTE = 0xFF;
// Creation and recovery go in this order.
const uint32_t kStreamOrder[] = {FILE_RECORDS, FILE_DATABLOCKS, FILE_SHARED, FILE_TEMPLATES};

}  // namespace

void CJournalSide::vResetStreams() {
    static const uint32_t cursorStreams[STREAM_CODES] = {FILE_RECORDS, FILE_SHARED, FILE_TEMPLATES, FILE_DATABLOCKS};
    for (uint32_t k = 0; k < STREAM_CODES; ++k) {
        record& cur = aCursors[k];
        std::memset(&cur, 0, sizeof cur);
        cur.recaddr = cur.endaddr = dwStreamStart(cursorStreams[k]);
        cur.limit = wStreamLimit(cursorStreams[k]);
        std::memset(cur.rdbuf, ERASED_BYTE, SLOT_SIZE);
        std::memset(cur.tempsect, ERASED_BYTE, SLOT_SIZE);
    }
    std::memset(auchTable192, ERASED_BYTE, sizeof auchTable192);
    std::memset(auchTable128, ERASED_BYTE, sizeof auchTable128);
    std::memset(auchTable0, ERASED_BYTE, sizeof auchTable0);
    std::memset(auchTable64, ERASED_BYTE, sizeof auchTable64);
    std::memset(auchTable0 + 2 * STREAM0_CHECKPOINTS, 0, STREAM0_CHECKPOINTS);
    vWriteU16(auchTable64 + 2, 0);
    marker_value = 0;
    wb = WriteBuffer{};
}

uint8_t CJournalSide::ejfile_init(uint16_t) {
    std::memset(fmthdr, ERASED_BYTE, sizeof fmthdr);
    const uint8_t start = ejflash_init(0);
    if (start == JOURNAL_FLASH_MISSING || start == JOURNAL_NO_DEVICE || start == JOURNAL_INTERNAL_ERROR) return start;
    const uint8_t block = ejblock_init(start);
    if (block != JOURNAL_DONE) return block;
    vResetStreams();
    for (uint32_t stream : kStreamOrder) {
        const uint8_t status = start == JOURNAL_UNFORMATTED ? uchCreateStream(stream) : uchRecoverStream(stream);
        if (status != JOURNAL_DONE) return status;
    }
    return start == EJ_MODULE_FULL ? JOURNAL_FULL : JOURNAL_DONE;
}

// A stream's first block: its back link 0xFFFF and, in stream 192, the
// marker 0x3FFF that stands for the start of the journal.
uint8_t CJournalSide::uchCreateStream(uint32_t stream) {
    static const uint8_t opening[] = {0xFF, 0xFF, 0x3F, 0xFF};
    record* cur = ejfile_open(stream);
    cur->curaddr = cur->recaddr = dwStreamStart(stream);
    cur->tempsect[TEMP_COUNT_BYTE] = 0;
    const uint16_t bytes = stream == FILE_RECORDS ? 4 : 2;
    uint8_t status = ejfile_wrbuf_start(cur, bytes, cur->rdbuf);
    if (status == JOURNAL_DONE) status = ejfile_wrbuf_data(opening, bytes);
    if (status == JOURNAL_DONE) status = ejfile_wrbuf_flush(&cur->endaddr);
    if (status != JOURNAL_DONE) return status;
    ejfile_updcheckpoint(cur);
    return ejfile_close(cur);
}

uint8_t CJournalSide::uchRecoverStream(uint32_t stream) {
    record* cur = ejfile_open(stream);
    bool fresh = false;
    uint8_t status = uchRecoverEnd(cur, &fresh);
    if (status != JOURNAL_DONE) return status;
    if (fresh) return uchCreateStream(stream);
    uint32_t start = 0, lastMarker = 0;
    status = uchStartPrevious(cur, cur->endaddr, &start);
    if (status == JOURNAL_DONE) status = uchScanToEnd(cur, start, &lastMarker);
    if (status == JOURNAL_DONE && stream == FILE_RECORDS) status = uchCloseOpenTransaction(cur, lastMarker);
    return status;
}

// The stream ends where the data of its last temp sector end. A stream with
// no temp sector starts afresh, but only while its first sector is unwritten:
// otherwise its end is lost, and writing a new start would hide its data.
uint8_t CJournalSide::uchRecoverEnd(record* cur, bool* fresh) {
    const uint32_t stream = cur->file & 0xC0;
    uint8_t status = ejflash_readtempsect(uchStreamCode(stream), 0, cur->tempsect);
    cur->tempsect[TEMP_COUNT_BYTE] = 0;
    if (status != JOURNAL_DONE) return status;
    const uint32_t tag = dwTag(cur->tempsect);
    if (tag == UNWRITTEN_TAG) {
        status = ejflash_readsection(dwStreamStart(stream), cur->rdbuf);
        if (status != JOURNAL_DONE && status != EJ_CORRECTED) return status;
        if (cur->rdbuf[SPARE_TAG] != TAG_UNWRITTEN_BYTE) return uchFail(cur, DETAIL_END_LOST);
        *fresh = true;
        return JOURNAL_DONE;
    }
    const uint32_t end = tag + dwBytesUsed(cur->tempsect);
    const uint32_t offset = end & STREAM_OFFSET_MASK;
    if ((tag & TAG_OFFSET) + dwBytesUsed(cur->tempsect) > SECTOR_DATA || offset < STREAM_BACK_LINK || offset >= cur->limit ||
        !bInArea(stream, end))
        return uchFail(cur, DETAIL_OUTSIDE_AREA);
    cur->endaddr = end;
    ejblock_initalloc(stream, end);
    return JOURNAL_DONE;
}

// Where the scan of a stream starts: after the last checkpoint of the
// previous block (whose trailer gives the checkpoint table its counts), or
// at the start of the first block.
uint8_t CJournalSide::uchStartPrevious(record* cur, uint32_t at, uint32_t* start) {
    const uint32_t stream = cur->file & 0xC0;
    const uint32_t block = dwStreamBlockStart(at);
    uint8_t status = uchLoadAt(cur, block);
    if (status != JOURNAL_DONE) return status;
    const uint16_t link = wReadU16(cur->rdbuf);
    *start = block + STREAM_BACK_LINK;
    if (link == NO_LINK) return JOURNAL_DONE;
    const uint32_t previous = static_cast<uint32_t>(link) << STREAM_BLOCK_SHIFT;
    if (!bInArea(stream, previous)) return uchFail(cur, DETAIL_OUTSIDE_AREA);
    if (!bLater(stream, block, previous)) return uchFail(cur, DETAIL_LINK_LOOP);
    status = uchLoadAt(cur, previous + STREAM_LAST_SECTOR);
    if (status != JOURNAL_DONE) return status;
    uint8_t* table = pTable(stream);
    std::memcpy(table, cur->rdbuf + (cur->limit - STREAM_LAST_SECTOR), wTableSize(stream));
    const uint16_t checkpoints = stream == FILE_RECORDS ? STREAM192_CHECKPOINTS
                                 : stream == FILE_TEMPLATES ? STREAM0_CHECKPOINTS : 1;
    uint16_t chosen = FREE_CHECKPOINT;
    for (uint16_t i = 0; i < checkpoints; ++i) {
        const uint16_t checkpoint = wReadU16(table + 2 * i);
        if (checkpoint == FREE_CHECKPOINT) continue;
        if (stream == FILE_TEMPLATES && chosen != FREE_CHECKPOINT && checkpoint < chosen) continue;
        chosen = checkpoint;
    }
    std::memset(table, ERASED_BYTE, 2u * checkpoints);
    *start = previous + STREAM_BACK_LINK;
    if (chosen == FREE_CHECKPOINT) return JOURNAL_DONE;
    if (uchCheckPosition(cur, previous, chosen) != JOURNAL_DONE) return JOURNAL_INTERNAL_ERROR;
    *start = previous + chosen;
    return JOURNAL_DONE;
}

// Skips every record from start to the end of the stream, recording a
// checkpoint after each marker (stream 192) or record (the others). A
// stream-0 record of a number that is no sub-file is passed over.
uint8_t CJournalSide::uchScanToEnd(record* cur, uint32_t start, uint32_t* lastMarker) {
    const uint32_t stream = cur->file & 0xC0;
    cur->curaddr = cur->recaddr = start;
    *lastMarker = start;
    for (;;) {
        const uint8_t status = ejfile_skiprec(cur);
        if (status == EJ_END_OF_STREAM) return JOURNAL_DONE;
        if (status == EJ_MARKER) {
            *lastMarker = cur->curaddr;
            vRecordCheckpoint(cur, cur->curaddr);
            continue;
        }
        if (status != JOURNAL_DONE) return status;
        if (stream == FILE_TEMPLATES) {
            if (!bIsSubFile(cur->rectype)) continue;
            cur->file = cur->rectype;
            cur->total = static_cast<uint16_t>(auchTable0[2 * STREAM0_CHECKPOINTS + cur->file - LOWEST_SUBFILE] + 1);
            vRecordCheckpoint(cur, cur->curaddr);
            cur->file = FILE_TEMPLATES;
        } else if (stream == FILE_DATABLOCKS) {
            cur->total = static_cast<uint16_t>(wReadU16(auchTable64 + 2) + 1);
            vRecordCheckpoint(cur, cur->curaddr);
        } else if (stream == FILE_SHARED) {
            vRecordCheckpoint(cur, cur->curaddr);
        }
    }
}

// The record bytes written since the last marker, less the block overhead
// when the marker lies in an earlier block; when there are any, the journal
// stopped inside a transaction, which a closing marker now ends.
uint8_t CJournalSide::uchCloseOpenTransaction(record* cur, uint32_t lastMarker) {
    int32_t open = ejblock_transdiff(lastMarker, cur->endaddr);
    if (dwStreamBlockStart(lastMarker) != dwStreamBlockStart(cur->endaddr)) open -= STREAM_BACK_LINK + wTableSize(FILE_RECORDS);
    if (open < 0 || open > MARKER_SPAN) return uchFail(cur, DETAIL_HEADER_FORM);
    cur->count = static_cast<uint16_t>(open);
    if (open == 0) return JOURNAL_DONE;
    return ejfile_writerec(cur, 0, nullptr, 0, 1);
}

}  // namespace flashstore
