// Writing the journal streams: the one write buffer (an exact number of
// bytes staged a sector at a time and sent to the module as temp sectors,
// with block trailers and back links where a stream block fills, and the
// Flush, Compress and Migrate suggestions), record headers, checkpoint
// markers of stream 192 and the in-memory checkpoint tables.
#include "flashstore/JournalSide.h"

#include <algorithm>
#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint32_t TEMP_SECTOR_DESCRIPTOR = 0x88000;  // not under repair, bit 15, not committed
constexpr uint8_t LOWER_BLOCK = 0x80;                 // wb_flags: a block below the write address was taken
constexpr uint32_t MAX_SECTORS = 32;
constexpr uint16_t MARKER_BYTES = 2;
constexpr uint16_t MAX_MARKER = 0x3FFF;
constexpr uint16_t WIDE_LENGTH_FIELD = 0x1F;   // types 4 and 6
constexpr uint16_t NARROW_LENGTH_FIELD = 0x0F;
constexpr uint16_t LONG_RECORD = 511;          // the longest record a stream-192 header carries
constexpr uint16_t LONG_BYTE_RECORD = 254;     // a length byte of 0xFF would read as erased flash
constexpr uint16_t LONG_WORD_RECORD = 0xFFFE;

bool bDocumentStart(uint32_t type) { return type == 8 || type == 9; }
bool bRecordType(uint32_t type) { return type == 4 || type == 6 || (type >= 8 && type <= 15); }

}  // namespace

// ---------------------------------------------------------------------------
// Checkpoint tables

void CJournalSide::vRecordCheckpoint(record* cur, uint32_t at) {
    const uint16_t v = static_cast<uint16_t>(at & STREAM_OFFSET_MASK);
    switch (cur->file & 0xC0) {
        case FILE_DATABLOCKS:
            vWriteU16(auchTable64, v);
            vWriteU16(auchTable64 + 2, cur->total);
            break;
        case FILE_SHARED:
            vWriteU16(auchTable128, v);
            break;
        case FILE_RECORDS:
            vThinCheckpoints192(v);
            break;
        default:
            if (!bIsSubFile(cur->file)) break;
            vWriteU16(auchTable0 + 2 * (cur->file - LOWEST_SUBFILE), v);
            auchTable0[2 * STREAM0_CHECKPOINTS + cur->file - LOWEST_SUBFILE] = static_cast<uint8_t>(cur->total);
            break;
    }
}

// The first free checkpoint takes v. A full table drops the checkpoint whose
// neighbours lie closest together, unless v lies closer to checkpoint 30
// than that span: then checkpoint 31 gives way. The newest is always last.
void CJournalSide::vThinCheckpoints192(uint16_t v) {
    auto at = [this](int i) { return static_cast<int>(wReadU16(auchTable192 + 2 * i)); };
    for (int i = 0; i < STREAM192_CHECKPOINTS; ++i) {
        if (at(i) != FREE_CHECKPOINT) continue;
        vWriteU16(auchTable192 + 2 * i, v);
        return;
    }
    int drop = 1, span = at(2) - at(0);
    for (int j = 2; j <= STREAM192_CHECKPOINTS - 2; ++j) {
        if (at(j + 1) - at(j - 1) >= span) continue;
        drop = j;
        span = at(j + 1) - at(j - 1);
    }
    if (static_cast<int>(v) - at(STREAM192_CHECKPOINTS - 2) >= span)
        std::memmove(auchTable192 + 2 * drop, auchTable192 + 2 * (drop + 1), 2 * (STREAM192_CHECKPOINTS - 1 - drop));
    vWriteU16(auchTable192 + 2 * (STREAM192_CHECKPOINTS - 1), v);
}

uint8_t CJournalSide::ejfile_updcheckpoint(record* cur) {
    vRecordCheckpoint(cur, cur->endaddr);
    return JOURNAL_DONE;
}

uint8_t CJournalSide::ejfile_wrbuf_updcheck(record* cur) {
    vRecordCheckpoint(cur, wb.wb_addr);
    return JOURNAL_DONE;
}

// Copies the stream's table with its forward link as a block trailer, then
// frees its checkpoints (the counts of streams 0 and 64 run on).
uint8_t CJournalSide::ejfile_wrbuf_chkpnt(uint8_t* destination, uint32_t stream, uint16_t next) {
    uint8_t* table = pTable(stream);
    const uint16_t size = wTableSize(stream);
    vWriteU16(table + size - 2, next);
    std::memcpy(destination, table, size);
    uint16_t checkpoints = 1;
    if ((stream & 0xC0) == FILE_RECORDS) checkpoints = STREAM192_CHECKPOINTS;
    if ((stream & 0xC0) == FILE_TEMPLATES) checkpoints = STREAM0_CHECKPOINTS;
    std::memset(table, ERASED_BYTE, 2u * checkpoints);
    return JOURNAL_DONE;
}

// ---------------------------------------------------------------------------
// The write buffer

// The sectors after the first that a write of `total` bytes from `address`
// fills; one that reaches the data limit also carries the block's trailer
// and the next block's back link.
uint32_t CJournalSide::dwSectorsToCome(uint32_t address, uint32_t total, uint16_t limit) {
    uint32_t span = total;
    if ((address & STREAM_OFFSET_MASK) + total >= limit) span += STREAM_BLOCK + STREAM_BACK_LINK - limit;
    return ((address & STREAM_SECTOR_MASK) + span) >> 9;
}

bool CJournalSide::bWriteFits(uint32_t stream, uint32_t total) const {
    const record* cur = const_cast<CJournalSide*>(this)->pCursor(stream);
    return total <= 0xFFFF && dwSectorsToCome(cur->endaddr, total, cur->limit) < MAX_SECTORS;
}

uint8_t CJournalSide::ejfile_wrbuf_start(record* cur, uint16_t total, uint8_t* stage) {
    const uint32_t stream = cur->file & 0xC0;
    ejblock_watermark(stream);
    wb.wb_file = cur->file;
    wb.wb_addr = cur->curaddr;
    wb.wb_stage = stage;
    wb.wb_temp = cur->tempsect;
    wb.wb_fill = 0;
    wb.wb_limit = cur->limit;
    wb.wb_left = total;
    wb.wb_start = static_cast<uint16_t>(wb.wb_addr & STREAM_SECTOR_MASK);
    const uint32_t sectors = dwSectorsToCome(wb.wb_addr, total, cur->limit);
    if (sectors >= MAX_SECTORS) {
        uchDetail = DETAIL_WRITE_SPAN;
        return JOURNAL_INTERNAL_ERROR;
    }
    wb.wb_sectors = static_cast<uint8_t>(sectors);
    std::memset(stage, ERASED_BYTE, SLOT_SIZE);
    uint8_t status = JOURNAL_DONE;
    if (cur->tempsect[TEMP_COUNT_BYTE] + sectors + 1 >= (dwHeaderField(FORMAT_BLOCKSIZE) >> 9)) {
        status = ejflash_sugg_compress(uchStreamCode(stream));
        cur->tempsect[TEMP_COUNT_BYTE] = 0;
    }
    wb.wb_flags = wb.wb_sectors;
    return status;
}

// Sends the staging sector as a temp sector of the write: its tag is the
// write address's sector with this write's offset in it.
uint8_t CJournalSide::uchWriteStaging(uint32_t descriptorBytes) {
    vSetTag(wb.wb_stage, (wb.wb_addr & ~STREAM_SECTOR_MASK) | wb.wb_start);
    vSetDescriptor(wb.wb_stage, TEMP_SECTOR_DESCRIPTOR | (wb.wb_file & 0xC0) << 10 |
                                    static_cast<uint32_t>(wb.wb_sectors & 0x1F) << 10 | (descriptorBytes & 0x3FF));
    const uint8_t status = ejflash_writedata(wb.wb_stage);
    if (status != JOURNAL_DONE) ejblock_backout(wb.wb_file & 0xC0);
    return status;
}

uint8_t CJournalSide::ejfile_wrbuf_data(const uint8_t* data, uint16_t n) {
    uint32_t sectorRoom = SECTOR_DATA - (wb.wb_addr & STREAM_SECTOR_MASK);
    uint32_t blockRoom = wb.wb_limit - (wb.wb_addr & STREAM_OFFSET_MASK);
    for (;;) {
        const uint32_t piece = std::min(sectorRoom, blockRoom);
        if (n < piece) {
            std::memcpy(wb.wb_stage + wb.wb_fill, data, n);
            std::memcpy(wb.wb_temp + (wb.wb_addr & STREAM_SECTOR_MASK), data, n);
            wb.wb_fill = static_cast<uint16_t>(wb.wb_fill + n);
            wb.wb_addr += n;
            wb.wb_left = static_cast<uint16_t>(wb.wb_left - n);
            return JOURNAL_DONE;
        }
        if (wb.wb_sectors == 0 || n > wb.wb_left) {
            uchDetail = DETAIL_SECTOR_OVERRUN;
            return JOURNAL_INTERNAL_ERROR;
        }
        std::memset(wb.wb_temp, ERASED_BYTE, SECTOR_DATA + 1);
        std::memcpy(wb.wb_stage + wb.wb_fill, data, piece);
        wb.wb_fill = static_cast<uint16_t>(wb.wb_fill + piece);
        data += piece;
        n = static_cast<uint16_t>(n - piece);
        blockRoom -= piece;
        wb.wb_left = static_cast<uint16_t>(wb.wb_left - piece);
        const uint32_t next = ejblock_allocate(wb.wb_addr);
        if (next == 0) {
            ejblock_backout(wb.wb_file & 0xC0);
            return EJ_MODULE_FULL;
        }
        if (next < wb.wb_addr) wb.wb_flags |= LOWER_BLOCK;
        if (blockRoom == 0) {
            ejfile_wrbuf_chkpnt(wb.wb_stage + wb.wb_fill, wb.wb_file, static_cast<uint16_t>(next >> STREAM_BLOCK_SHIFT));
            wb.wb_fill = static_cast<uint16_t>(wb.wb_fill + wTableSize(wb.wb_file));
        }
        const uint8_t status = uchWriteStaging(SECTOR_DATA - wb.wb_start);
        if (status != JOURNAL_DONE) return status;
        wb.wb_fill = 0;
        wb.wb_start = 0;
        --wb.wb_sectors;
        if (blockRoom == 0) {
            const uint32_t back = wb.wb_addr >> STREAM_BLOCK_SHIFT;
            vWriteU16(wb.wb_stage, back);
            vWriteU16(wb.wb_temp, back);
            wb.wb_addr = next + STREAM_BACK_LINK;
            wb.wb_fill = STREAM_BACK_LINK;
            sectorRoom = SECTOR_DATA - STREAM_BACK_LINK;
            blockRoom = wb.wb_limit - STREAM_BACK_LINK;
        } else {
            wb.wb_addr = next;
            sectorRoom = SECTOR_DATA;
        }
    }
}

// Ends the write: the last sector (and any announced one not used) goes to
// the module; a write that filled a sector asks for a Flush, one that took a
// block below the write address for a Migrate.
uint8_t CJournalSide::ejfile_wrbuf_flush(uint32_t* endaddr) {
    const uint32_t stream = wb.wb_file & 0xC0;
    const uint8_t code = uchStreamCode(stream);
    if (wb.wb_left != 0) {
        ejblock_backout(stream);
        uchDetail = DETAIL_FLUSH_SHORT;
        return JOURNAL_INTERNAL_ERROR;
    }
    ++wb.wb_temp[TEMP_COUNT_BYTE];
    std::memset(wb.wb_stage + wb.wb_fill, ERASED_BYTE, SECTOR_DATA - wb.wb_fill);
    uint8_t status = uchWriteStaging(wb.wb_fill);
    if (status != JOURNAL_DONE) return status;
    while (wb.wb_sectors != 0) {
        std::memset(wb.wb_stage, ERASED_BYTE, SECTOR_DATA);
        status = uchWriteStaging(0);
        --wb.wb_sectors;
        if (status != JOURNAL_DONE) return status;
    }
    if (wb.wb_flags != 0) {
        status = ejflash_sugg_flush(code);
        wb.wb_temp[TEMP_COUNT_BYTE] = 0;
        if (status == EJ_MODULE_FULL) {
            const uint8_t compress = ejflash_sugg_compress(code);
            if (compress != JOURNAL_DONE) return compress;
            const uint8_t reread = ejflash_readtempsect(code, 0, wb.wb_temp);
            if (reread != JOURNAL_DONE) return reread;
            wb.wb_temp[TEMP_COUNT_BYTE] = 0;
            return EJ_MODULE_FULL;
        }
        if (status != JOURNAL_DONE) return status;
        if (wb.wb_flags & LOWER_BLOCK) {
            uint8_t moved = 0;
            status = ejflash_sugg_migrate(&moved);
            if (status != JOURNAL_DONE) return status;
            for (uint8_t k = 0; k < STREAM_CODES; ++k)
                if (moved & (1u << k)) pCursor(static_cast<uint32_t>(k) << 6)->tempsect[TEMP_COUNT_BYTE] = 0;
        }
    }
    if (endaddr != nullptr) *endaddr = wb.wb_addr;
    return JOURNAL_DONE;
}

// A record header: [length, sub-file] in stream 0, a u16 length in stream
// 64, a length byte in stream 128; in stream 192 one byte of type and length
// for lengths 1 to 14 (30 for types 4 and 6), else the type byte with a
// length field of 0 (lengths up to 255) or at its maximum (256 to 511) and
// the length's low byte.
uint8_t CJournalSide::ejfile_wrbuf_length(uint32_t stream, uint16_t type, uint16_t length, uint8_t header[2]) {
    switch (stream & 0xC0) {
        case FILE_TEMPLATES:
            header[0] = static_cast<uint8_t>(length);
            header[1] = static_cast<uint8_t>(stream);
            return 2;
        case FILE_DATABLOCKS:
            vWriteU16(header, length);
            return 2;
        case FILE_SHARED:
            header[0] = static_cast<uint8_t>(length);
            return 1;
        default:
            break;
    }
    const uint16_t maximum = type == 4 || type == 6 ? WIDE_LENGTH_FIELD : NARROW_LENGTH_FIELD;
    if (length != 0 && length < maximum) {
        header[0] = static_cast<uint8_t>(type * 16 + length);
        return 1;
    }
    header[0] = static_cast<uint8_t>(type * 16 | (length > 255 ? maximum : 0));
    header[1] = static_cast<uint8_t>(length);
    return 2;
}

// ---------------------------------------------------------------------------
// Records

namespace {

// Whether the stream's header can carry a record of this type and length.
bool bHeaderCarries(uint32_t file, uint32_t type, uint16_t length) {
    switch (file & 0xC0) {
        case FILE_RECORDS:  // type 15 with the long form would begin with 0xFF, which reads as erased flash
            return bRecordType(type) && length <= LONG_RECORD && !(type == 15 && length > 255);
        case FILE_DATABLOCKS: return length <= LONG_WORD_RECORD;
        default: return length <= LONG_BYTE_RECORD;
    }
}

// Refuses, before anything is written, a record its stream cannot carry:
// stream 0 takes records only through a sub-file.
uint8_t uchRefusal(uint32_t file, uint32_t type, uint16_t length, uint8_t* detail) {
    if ((file & 0xC0) == FILE_TEMPLATES && !bIsSubFile(file)) {
        *detail = DETAIL_STREAM_NUMBER;
        return JOURNAL_INTERNAL_ERROR;
    }
    if (!bHeaderCarries(file, type, length)) {
        *detail = DETAIL_HEADER_FORM;
        return JOURNAL_INTERNAL_ERROR;
    }
    return JOURNAL_DONE;
}

}  // namespace

uint8_t CJournalSide::uchRecordFailure(record* cur, uint8_t status) {
    if (status != JOURNAL_DONE && cur->error == JOURNAL_DONE) cur->error = status;
    return status;
}

uint8_t CJournalSide::uchWriteMarker(uint16_t value) {
    if (value > MAX_MARKER) {
        uchDetail = DETAIL_HEADER_FORM;
        return JOURNAL_INTERNAL_ERROR;
    }
    const uint8_t bytes[MARKER_BYTES] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return ejfile_wrbuf_data(bytes, MARKER_BYTES);
}

// Positions the cursor at the end, starts the write (with a marker before
// the record where one is due) and writes the header.
uint8_t CJournalSide::uchStartRecord(record* cur, uint32_t type, const uint8_t* header, uint8_t headerBytes,
                                     uint16_t length, uint8_t close) {
    const bool is192 = bIsStream192(cur);
    cur->recaddr = cur->curaddr = cur->endaddr;
    cur->bufaddr = 0;
    if (!is192) cur->count = cur->total;
    const bool markerBefore =
        is192 && (headerBytes + cur->count + length > MARKER_SPAN || (cur->count != 0 && bDocumentStart(type)));
    const uint32_t total = length + headerBytes + (markerBefore ? MARKER_BYTES : 0) + (is192 && close ? MARKER_BYTES : 0);
    if (total > 0xFFFF) {
        uchDetail = DETAIL_WRITE_SPAN;
        return uchRecordFailure(cur, JOURNAL_INTERNAL_ERROR);
    }
    uint8_t status = ejfile_wrbuf_start(cur, static_cast<uint16_t>(total), cur->rdbuf);
    if (status == JOURNAL_DONE && markerBefore) {
        status = uchWriteMarker(cur->count);
        cur->count = marker_value = 0;
        if (status == JOURNAL_DONE) ejfile_wrbuf_updcheck(cur);
    }
    if (status == JOURNAL_DONE && headerBytes != 0) status = ejfile_wrbuf_data(header, headerBytes);
    return uchRecordFailure(cur, status);
}

// The closing marker (stream 192, when asked), the flush, and the
// checkpoint of the record.
uint8_t CJournalSide::uchEndRecord(record* cur, uint8_t close) {
    const bool is192 = bIsStream192(cur);
    uint8_t status = is192 && close ? uchWriteMarker(marker_value) : JOURNAL_DONE;
    if (status == JOURNAL_DONE) status = ejfile_wrbuf_flush(&cur->endaddr);
    cur->curaddr = cur->endaddr;
    if (status != JOURNAL_DONE) return uchRecordFailure(cur, status);
    if (is192 && close) {
        cur->count = 0;
        ejfile_updcheckpoint(cur);
    } else if (is192) {
        cur->count = marker_value;
    } else {
        ++cur->total;
        ejfile_updcheckpoint(cur);
    }
    return JOURNAL_DONE;
}

uint8_t CJournalSide::ejfile_writerec(record* cur, uint32_t type, const uint8_t* data, uint16_t length, uint8_t close) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    uint8_t header[2] = {0, 0};
    uint8_t headerBytes = 0;
    if (data != nullptr) {
        const uint8_t refused = uchRefusal(cur->file, type, length, &uchDetail);
        if (refused != JOURNAL_DONE) return refused;
        headerBytes = ejfile_wrbuf_length(cur->file, static_cast<uint16_t>(type), length, header);
    }
    uint8_t status = uchStartRecord(cur, type, header, headerBytes, length, close);
    if (status != JOURNAL_DONE) return status;
    if (data != nullptr) status = uchRecordFailure(cur, ejfile_wrbuf_data(data, length));
    if (status != JOURNAL_DONE) return status;
    if (bIsStream192(cur)) marker_value = static_cast<uint16_t>(length + cur->count + headerBytes);
    return uchEndRecord(cur, close);
}

uint8_t CJournalSide::ejfile_writerec_open(record* cur, uint32_t type, uint16_t length, uint8_t close) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    const uint8_t refused = uchRefusal(cur->file, type, length, &uchDetail);
    if (refused != JOURNAL_DONE) return refused;
    uint8_t header[2] = {0, 0};
    const uint8_t headerBytes = ejfile_wrbuf_length(cur->file, static_cast<uint16_t>(type), length, header);
    const uint8_t status = uchStartRecord(cur, type, header, headerBytes, length, close);
    if (status != JOURNAL_DONE) return status;
    marker_value = static_cast<uint16_t>(length + cur->count + headerBytes);
    return JOURNAL_DONE;
}

uint8_t CJournalSide::ejfile_writerec_data(record* cur, const uint8_t* data, uint16_t n) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    return uchRecordFailure(cur, ejfile_wrbuf_data(data, n));
}

uint8_t CJournalSide::ejfile_writerec_close(record* cur, uint8_t close) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    return uchEndRecord(cur, close);
}

}  // namespace flashstore
