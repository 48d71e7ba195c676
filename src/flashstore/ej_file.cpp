// The journal streams as they are read: cursors, sector loads (the stream's
// unfinished last sector from the cursor's temp image), byte walks across
// sectors and chained stream blocks, record headers and checkpoint markers,
// skipping, comparing, the walk to the n-th data block and the step back to
// the previous checkpoint marker of stream 192. Every link, checkpoint and
// position taken from the image is checked against its stream's area and
// block before it is followed.
#include "flashstore/JournalSide.h"

#include <algorithm>
#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint32_t LINK_IN_SECTOR = SECTOR_DATA - 2;  // the forward link ends the block's last sector
constexpr uint8_t MARKER_TYPE = 255;          // `rectype` right after a checkpoint marker
constexpr uint8_t FIRST_RECORD_BYTE = 0x40;   // stream 192: lower first bytes begin a marker
constexpr uint16_t MARKER_VALUE = 0x3FFF;
constexpr uint16_t ERASED_WORD = 0xFFFF;
constexpr uint16_t ERASED_HEADER_BYTE = 0x00FF;
constexpr uint32_t RECORD_192 = 0;            // cursor indexes: 192, 128, 0, 64
constexpr uint32_t RECORD_128 = 1;
constexpr uint32_t RECORD_0 = 2;
constexpr uint32_t RECORD_64 = 3;
bool bNoAddress(uint32_t address) { return dwStreamBlockStart(address) == CJournalSide::NO_ADDRESS; }

}  // namespace

// ---------------------------------------------------------------------------
// Streams, cursors and their tables

bool bIsSubFile(uint32_t file) { return file == 4 || file == 6 || (file >= 8 && file <= 14); }

uint16_t CJournalSide::wStreamLimit(uint32_t stream) {
    switch (stream & 0xC0) {
        case FILE_RECORDS: return 16318;
        case FILE_SHARED: return 16380;
        case FILE_DATABLOCKS: return 16378;
        default: return 16349;
    }
}

record* CJournalSide::pCursor(uint32_t stream) {
    switch (stream & 0xC0) {
        case FILE_RECORDS: return &aCursors[RECORD_192];
        case FILE_SHARED: return &aCursors[RECORD_128];
        case FILE_DATABLOCKS: return &aCursors[RECORD_64];
        default: return &aCursors[RECORD_0];
    }
}

uint8_t* CJournalSide::pTable(uint32_t stream) {
    switch (stream & 0xC0) {
        case FILE_RECORDS: return auchTable192;
        case FILE_SHARED: return auchTable128;
        case FILE_DATABLOCKS: return auchTable64;
        default: return auchTable0;
    }
}

const uint8_t* CJournalSide::checkpointTable(uint32_t stream) const {
    return const_cast<CJournalSide*>(this)->pTable(stream);
}

uint16_t CJournalSide::wTableSize(uint32_t stream) const { return static_cast<uint16_t>(STREAM_BLOCK - wStreamLimit(stream)); }

uint16_t CJournalSide::wCheckpoint(uint32_t stream, uint32_t i) const { return wReadU16(checkpointTable(stream) + 2 * i); }

record* CJournalSide::ejfile_open(uint32_t stream) {
    const bool known = stream == FILE_RECORDS || stream == FILE_SHARED || stream == FILE_DATABLOCKS ||
                       stream == FILE_TEMPLATES || bIsSubFile(stream);
    if (!known) return nullptr;
    record* cur = pCursor(stream);
    cur->file = stream;
    cur->recaddr = cur->curaddr = dwStreamStart(stream) + STREAM_BACK_LINK;
    // Stream 192 counts the record bytes written since its last marker: the
    // stream's own state, which the next marker carries, so opening the
    // cursor keeps it. The other streams count the records passed.
    if (stream != FILE_RECORDS) cur->count = 0;
    cur->total = 0;
    if (bIsSubFile(stream)) cur->total = auchTable0[2 * STREAM0_CHECKPOINTS + stream - LOWEST_SUBFILE];
    if (stream == FILE_DATABLOCKS) cur->total = wReadU16(auchTable64 + 2);
    if (stream == FILE_SHARED) cur->total = 0xFFFF;
    cur->bufaddr = 0;
    cur->hdrword = 0xFFFF;
    cur->remaining = 0;
    cur->rectype = 0;
    return cur;
}

uint16_t CJournalSide::ejfile_gettotrec(uint32_t stream) const {
    if (bIsSubFile(stream)) return auchTable0[2 * STREAM0_CHECKPOINTS + stream - LOWEST_SUBFILE];
    if (stream == FILE_DATABLOCKS) return wReadU16(auchTable64 + 2);
    return 0xFFFF;
}

uint32_t CJournalSide::dwStreamEnd(uint32_t stream) const {
    return const_cast<CJournalSide*>(this)->pCursor(stream)->endaddr;
}

// ---------------------------------------------------------------------------
// Positions taken from the image

// Whether a comes later than b in the stream: stream 192 runs downward over
// the erase blocks and upward inside each, which the inverted address orders.
bool CJournalSide::bLater(uint32_t stream, uint32_t a, uint32_t b) const {
    return stream == FILE_RECORDS ? dwInverted(a) < dwInverted(b) : a > b;
}

// The erase blocks a stream may occupy: stream 192 from its first block down
// to above stream 128's first block; the others their first block and the
// upward area from stream 128's first block, below start128 + 16 MiB and
// below stream 192's first block.
bool CJournalSide::bInArea(uint32_t stream, uint32_t address) const {
    const uint32_t block = address >> blockshift;
    const uint32_t start128 = dwHeaderField(FORMAT_START128);
    const uint32_t up = start128 >> blockshift, first192 = wHeaderField(FORMAT_FIRST192);
    if ((stream & 0xC0) == FILE_RECORDS) return block > up && block <= first192;
    if (block == (dwStreamStart(stream) >> blockshift)) return true;
    return block >= up && block < first192 && static_cast<uint64_t>(address) < static_cast<uint64_t>(start128) + 0x1000000;
}

uint8_t CJournalSide::uchFail(record* cur, uint8_t detail) {
    uchDetail = detail;
    if (cur->error == JOURNAL_DONE) cur->error = JOURNAL_INTERNAL_ERROR;
    return JOURNAL_INTERNAL_ERROR;
}

// Follows a forward link out of the stream block holding `from`: 0xFFFF leads
// to the no-address value; a block outside the stream's area, or one that
// does not come later in the stream, ends the walk.
uint8_t CJournalSide::uchFollowLink(record* cur, uint32_t from, uint16_t link, uint32_t* next) {
    if (link == NO_LINK) {
        *next = NO_ADDRESS + STREAM_BACK_LINK;
        return JOURNAL_DONE;
    }
    const uint32_t to = static_cast<uint32_t>(link) << STREAM_BLOCK_SHIFT;
    const uint32_t stream = cur->file & 0xC0;
    if (!bInArea(stream, to)) return uchFail(cur, DETAIL_OUTSIDE_AREA);
    if (!bLater(stream, to, dwStreamBlockStart(from))) return uchFail(cur, DETAIL_LINK_LOOP);
    *next = to + STREAM_BACK_LINK;
    return JOURNAL_DONE;
}

// A checkpoint offset in a stream block must begin inside its data area.
uint8_t CJournalSide::uchCheckPosition(record* cur, uint32_t block, uint16_t offset) {
    if (offset < STREAM_BACK_LINK || offset >= cur->limit || !bInArea(cur->file & 0xC0, block))
        return uchFail(cur, DETAIL_OUTSIDE_AREA);
    return JOURNAL_DONE;
}

uint16_t CJournalSide::wTrailerCheckpoint(const uint8_t* sector, uint32_t stream, uint32_t i) const {
    return wReadU16(sector + (wStreamLimit(stream) - STREAM_LAST_SECTOR) + 2 * i);
}

// ---------------------------------------------------------------------------
// Sectors and bytes

uint8_t CJournalSide::get_data(record* cur) {
    const uint32_t sector = cur->curaddr & ~STREAM_SECTOR_MASK;
    if (bNoAddress(sector)) return EJ_END_OF_STREAM;
    if (sector == cur->bufaddr) return JOURNAL_DONE;
    if (sector == (cur->endaddr & ~STREAM_SECTOR_MASK)) {
        std::memcpy(cur->rdbuf, cur->tempsect, SLOT_SIZE);
    } else {
        const uint8_t status = ejflash_readsection(sector, cur->rdbuf);
        if (status != JOURNAL_DONE && status != EJ_CORRECTED) {
            if (cur->error == JOURNAL_DONE) cur->error = status;
            return status;
        }
    }
    cur->bufaddr = sector;
    return JOURNAL_DONE;
}

uint8_t CJournalSide::uchLoadAt(record* cur, uint32_t address) {
    cur->curaddr = address;
    return get_data(cur);
}

// Walks up to n stream bytes from curaddr, a piece at a time (a piece ends
// at the end of a sector or of the block's data area). visit(bytes, len,
// &stop) takes bytes from the piece and may stop the walk. When a piece has
// used up its room the next sector is loaded at once: the next one, or the
// first of the block that the forward link names. A failed load ends the
// walk; the end of the stream (255) is only noted in *end.
template <class Visit>
uint8_t CJournalSide::uchWalk(record* cur, uint16_t n, uint16_t* consumed, Visit visit) {
    *consumed = 0;
    uint8_t status = get_data(cur);
    if (status != JOURNAL_DONE) return status;
    uint32_t offset = cur->curaddr & STREAM_OFFSET_MASK;
    if (offset == cur->limit) {
        // A read that stopped on the last byte of the block's data area (a
        // text's 0 byte, a difference): the next byte is in the next block.
        status = uchFollowLink(cur, cur->bufaddr, wReadU16(cur->rdbuf + LINK_IN_SECTOR), &cur->curaddr);
        if (status == JOURNAL_DONE) status = get_data(cur);
        if (status != JOURNAL_DONE) return status;
        offset = cur->curaddr & STREAM_OFFSET_MASK;
    }
    if (offset > cur->limit) return uchFail(cur, DETAIL_OUTSIDE_AREA);
    uint32_t sectorRoom = SECTOR_DATA - (cur->curaddr & STREAM_SECTOR_MASK);
    uint32_t blockRoom = cur->limit - offset;
    for (;;) {
        const uint32_t piece = std::min(sectorRoom, blockRoom);
        const uint32_t len = std::min<uint32_t>(n, piece);
        bool stop = false;
        const uint32_t taken = visit(cur->rdbuf + (cur->curaddr & STREAM_SECTOR_MASK), len, &stop);
        cur->curaddr += taken;
        *consumed = static_cast<uint16_t>(*consumed + taken);
        if (stop || n < piece) return JOURNAL_DONE;
        n = static_cast<uint16_t>(n - piece);
        blockRoom -= piece;
        if (blockRoom == 0) {
            const uint16_t link = wReadU16(cur->rdbuf + LINK_IN_SECTOR);
            status = uchFollowLink(cur, cur->bufaddr, link, &cur->curaddr);
            if (status != JOURNAL_DONE) return status;
            sectorRoom = SECTOR_DATA - STREAM_BACK_LINK;
            blockRoom = cur->limit - STREAM_BACK_LINK;
        } else {
            cur->curaddr = cur->bufaddr + SECTOR_DATA;
            sectorRoom = SECTOR_DATA;
        }
        status = get_data(cur);
        if (status != JOURNAL_DONE) return status;
    }
}

uint8_t CJournalSide::read_data(record* cur, uint8_t* buffer, uint16_t n) {
    uint16_t consumed = 0;
    const uint8_t status = uchWalk(cur, n, &consumed, [&](const uint8_t* bytes, uint32_t len, bool*) {
        if (buffer != nullptr) std::memcpy(buffer + consumed, bytes, len);
        return len;
    });
    if (status == EJ_END_OF_STREAM && buffer != nullptr) std::memset(buffer + consumed, ERASED_BYTE, n - consumed);
    return status;
}

uint8_t CJournalSide::read_toeos(record* cur, uint8_t* buffer, uint16_t* n) {
    uint16_t consumed = 0;
    bool zero = false;
    const uint8_t status = uchWalk(cur, *n, &consumed, [&](const uint8_t* bytes, uint32_t len, bool* stop) {
        uint32_t k = 0;
        while (k < len && !zero) {
            if (buffer != nullptr) buffer[consumed + k] = bytes[k];
            zero = bytes[k++] == 0;
        }
        *stop = zero;
        return k;
    });
    if (zero) {
        *n = consumed;
        return JOURNAL_DONE;
    }
    if (status == EJ_END_OF_STREAM && consumed < *n) {
        if (buffer != nullptr) std::memset(buffer + consumed, 0, *n - consumed);
        *n = consumed;
        return EJ_END_OF_STREAM;
    }
    return status == EJ_END_OF_STREAM ? JOURNAL_DONE : status;
}

// Compares data with the stream's bytes: 246 where the given byte is
// greater, 245 where it is smaller. Upward the first difference decides;
// otherwise the last one (numbers stored least significant byte first).
uint8_t CJournalSide::comp_data(record* cur, const uint8_t* data, uint16_t* n, scandir direction) {
    uint16_t consumed = 0;
    uint8_t verdict = JOURNAL_DONE;
    const uint8_t status = uchWalk(cur, *n, &consumed, [&](const uint8_t* bytes, uint32_t len, bool* stop) {
        for (uint32_t k = 0; k < len; ++k) {
            const uint8_t given = data[consumed + k];
            if (given == bytes[k]) continue;
            verdict = given > bytes[k] ? EJ_DATA_GREATER : EJ_DATA_SMALLER;
            if (direction == SCAN_UP) {
                *stop = true;
                return k + 1;
            }
        }
        return len;
    });
    if (verdict != JOURNAL_DONE && direction == SCAN_UP) {
        *n = consumed;
        return verdict;
    }
    if (status == EJ_END_OF_STREAM && consumed < *n) {
        *n = consumed;
        return EJ_END_OF_STREAM;
    }
    if (status != JOURNAL_DONE && status != EJ_END_OF_STREAM) return status;
    return verdict;
}

// ---------------------------------------------------------------------------
// Record headers

uint8_t CJournalSide::getdata_length(record* cur) {
    const bool is192 = bIsStream192(cur), is64 = (cur->file & 0xC0) == FILE_DATABLOCKS;
    if (bNoAddress(cur->curaddr)) {
        cur->curaddr = cur->endaddr;
        return EJ_END_OF_STREAM;
    }
    if (!bLater(cur->file & 0xC0, cur->endaddr, cur->curaddr)) return EJ_END_OF_STREAM;
    uint8_t status = get_data(cur);
    if (status != JOURNAL_DONE) return status;
    while (cur->curaddr == cur->recaddr) {
        uint8_t bytes[2] = {0, 0};
        status = read_data(cur, bytes, is64 ? 2 : 1);
        if (status != JOURNAL_DONE && status != EJ_END_OF_STREAM) return status;
        cur->hdrword = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        if (cur->hdrword == ERASED_WORD || (!is64 && cur->hdrword == ERASED_HEADER_BYTE)) {
            if (is192 && cur->rectype != MARKER_TYPE) cur->total = 0;
            cur->rectype = 0;
            cur->curaddr = cur->endaddr;
            return EJ_END_OF_STREAM;
        }
        cur->remaining = cur->hdrword;
        if (is192) {
            const uint8_t first = bytes[0];
            uint8_t second = 0;
            if (first < FIRST_RECORD_BYTE) {
                status = read_data(cur, &second, 1);
                if (status != JOURNAL_DONE && status != EJ_END_OF_STREAM) return status;
                cur->hdrword = static_cast<uint16_t>((first << 8 | second) & MARKER_VALUE);
                cur->total = cur->hdrword;
                cur->rectype = MARKER_TYPE;
                cur->remaining = 0;
                return EJ_MARKER;
            }
            if (cur->rectype != MARKER_TYPE) cur->total = 0;
            const bool wide = first < 0x80;  // types 4 and 6: five length bits
            const uint8_t field = first & (wide ? 0x1F : 0x0F), maximum = wide ? 0x1F : 0x0F;
            cur->rectype = wide ? (first >> 4) & 0x0E : first >> 4;
            cur->remaining = field;
            if (field == 0 || field == maximum) {
                status = read_data(cur, &second, 1);
                if (status != JOURNAL_DONE && status != EJ_END_OF_STREAM) return status;
                cur->remaining = static_cast<uint16_t>(field == 0 ? second : 256 + second);
            }
        } else if ((cur->file & 0xC0) == FILE_TEMPLATES) {
            uint8_t subfile = 0;
            status = read_data(cur, &subfile, 1);
            if (status != JOURNAL_DONE && status != EJ_END_OF_STREAM) return status;
            cur->rectype = subfile;
            if (cur->file != FILE_TEMPLATES && subfile != cur->file) {
                status = read_data(cur, nullptr, cur->remaining);
                if (status != JOURNAL_DONE && status != EJ_END_OF_STREAM) return status;
                cur->recaddr = cur->curaddr;
            }
        } else {
            cur->rectype = 0;
        }
    }
    return cur->rectype == MARKER_TYPE ? EJ_MARKER : JOURNAL_DONE;
}

uint8_t CJournalSide::ejfile_skiprec(record* cur) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    uint8_t status = getdata_length(cur);
    if (status == EJ_MARKER || status == EJ_END_OF_STREAM) {
        cur->recaddr = cur->curaddr;
        return status;
    }
    if (status != JOURNAL_DONE) return status;
    status = read_data(cur, nullptr, cur->remaining);
    if (status != JOURNAL_DONE && status != EJ_END_OF_STREAM) return status;
    cur->remaining = 0;
    if (!bIsStream192(cur)) {
        ++cur->count;
        cur->total = std::max(cur->total, cur->count);
    }
    if (!bNoAddress(cur->curaddr)) cur->recaddr = cur->curaddr;
    return status;
}

// Stream 64 only: from the trailers of the blocks before the last, the last
// position at which fewer than n data blocks lie behind; then record by record.
uint8_t CJournalSide::ejfile_skiptorec(record* cur, uint16_t n) {
    if ((cur->file & 0xC0) != FILE_DATABLOCKS) {
        uchDetail = DETAIL_NOT_STREAM_64;
        return JOURNAL_INTERNAL_ERROR;
    }
    if (n >= cur->total) return EJ_END_OF_STREAM;
    uint32_t position = dwStreamStart(FILE_DATABLOCKS) + STREAM_BACK_LINK;
    uint16_t before = 0;
    uint32_t block = dwStreamBlockStart(position);
    while (block != dwStreamBlockStart(cur->endaddr)) {
        const uint8_t status = uchLoadAt(cur, block + STREAM_LAST_SECTOR);
        if (status != JOURNAL_DONE) return status;
        const uint16_t checkpoint = wTrailerCheckpoint(cur->rdbuf, FILE_DATABLOCKS, 0);
        const uint16_t count = wTrailerCheckpoint(cur->rdbuf, FILE_DATABLOCKS, 1);
        if (count != 0xFFFF && n <= count) break;
        if (checkpoint != FREE_CHECKPOINT) {
            if (uchCheckPosition(cur, block, checkpoint) != JOURNAL_DONE) return JOURNAL_INTERNAL_ERROR;
            position = block + checkpoint;
            before = count;
        }
        uint32_t next = 0;
        if (uchFollowLink(cur, block, wTrailerCheckpoint(cur->rdbuf, FILE_DATABLOCKS, 2), &next) != JOURNAL_DONE)
            return JOURNAL_INTERNAL_ERROR;
        if (bNoAddress(next)) break;
        block = dwStreamBlockStart(next);
    }
    cur->recaddr = cur->curaddr = position;
    cur->count = before;
    cur->remaining = 0;
    while (cur->count < n) {
        const uint8_t status = ejfile_skiprec(cur);
        if (status != JOURNAL_DONE) return status;
    }
    return JOURNAL_DONE;
}

uint8_t CJournalSide::ejfile_readrec(record* cur, uint8_t* buffer, uint16_t* length, uint8_t toEndOfString) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    uint8_t status = getdata_length(cur);
    if (status != JOURNAL_DONE) {
        if (status == EJ_MARKER && length != nullptr) *length = cur->hdrword;
        return status;
    }
    if (length == nullptr || *length == 0) return JOURNAL_DONE;
    uint16_t m = std::min(*length, cur->remaining);
    status = toEndOfString ? read_toeos(cur, buffer, &m) : read_data(cur, buffer, m);
    if (buffer != nullptr) std::memset(buffer + m, 0, *length - m);
    if (status != JOURNAL_DONE) return status;
    cur->remaining = static_cast<uint16_t>(cur->remaining - m);
    *length = m;
    return JOURNAL_DONE;
}

// ---------------------------------------------------------------------------
// Comparing records

uint8_t CJournalSide::ejfile_compstr(record* cur, const uint8_t* data, uint16_t n) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    const uint8_t status = getdata_length(cur);
    if (status != JOURNAL_DONE) return status;
    if (cur->remaining != n) return EJ_OTHER_RECORD;
    uint16_t compared = n;
    const uint8_t verdict = comp_data(cur, data, &compared, SCAN_UP);
    cur->remaining = static_cast<uint16_t>(cur->remaining - compared);
    if (verdict == EJ_DATA_GREATER || verdict == EJ_DATA_SMALLER) return EJ_OTHER_RECORD;
    return verdict;
}

uint8_t CJournalSide::ejfile_compdat(record* cur, const uint8_t* data, uint16_t n, uint16_t skip, scandir direction) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    uint8_t status = getdata_length(cur);
    if (status != JOURNAL_DONE) return status;
    const uint16_t skipped = std::min(skip, cur->remaining);
    status = read_data(cur, nullptr, skipped);
    if (status != JOURNAL_DONE) return status;
    cur->remaining = static_cast<uint16_t>(cur->remaining - skipped);
    const uint16_t m = std::min(n, cur->remaining);
    uint16_t compared = m;
    const uint8_t verdict = comp_data(cur, data, &compared, direction);
    cur->remaining = static_cast<uint16_t>(cur->remaining - compared);
    if (verdict != JOURNAL_DONE) return verdict;
    return m == n ? JOURNAL_DONE : EJ_DATA_SMALLER;
}

// ---------------------------------------------------------------------------
// Stepping back to the previous checkpoint marker of stream 192

uint8_t CJournalSide::uchStartOfStream(record* cur) {
    cur->curaddr = cur->recaddr = dwStreamStart(FILE_RECORDS) + STREAM_BACK_LINK;
    cur->total = 0;
    return EJ_END_OF_STREAM;
}

// A step back over `bytes` of stream 192; 255 when it leaves the stream.
uint8_t CJournalSide::uchStepBack(record* cur, uint32_t from, uint16_t bytes, uint32_t* to) {
    *to = ejblock_transback(from, static_cast<int16_t>(bytes));
    if (*to == 0xFFFFFFFF) return uchStartOfStream(cur);
    return JOURNAL_DONE;
}

// The end of the last checkpoint marker in the block before `offset`, from
// the block's trailer (for the stream's last block, from the in-memory
// table), then, where markers were thinned out of the table, by skipping
// the records between; *found is false when the block has none there.
uint8_t CJournalSide::uchPreviousMarkerIn(record* cur, uint32_t block, uint16_t offset, uint32_t* at, bool* found) {
    *found = false;
    const bool last = block == dwStreamBlockStart(cur->endaddr);
    if (!last) {
        const uint8_t status = uchLoadAt(cur, block + STREAM_LAST_SECTOR);
        if (status != JOURNAL_DONE) return status;
    }
    uint16_t checkpoints[STREAM192_CHECKPOINTS];
    for (uint32_t i = 0; i < STREAM192_CHECKPOINTS; ++i)
        checkpoints[i] = last ? wCheckpoint(FILE_RECORDS, i) : wTrailerCheckpoint(cur->rdbuf, FILE_RECORDS, i);
    int i = -1;
    while (i + 1 < static_cast<int>(STREAM192_CHECKPOINTS) && checkpoints[i + 1] < offset) ++i;
    if (i < 0) return JOURNAL_DONE;
    if (uchCheckPosition(cur, block, checkpoints[i]) != JOURNAL_DONE) return JOURNAL_INTERNAL_ERROR;
    uint16_t end = checkpoints[i];
    cur->curaddr = cur->recaddr = block + end;
    const bool thinned = i < static_cast<int>(STREAM192_CHECKPOINTS) - 1 && checkpoints[i + 1] != FREE_CHECKPOINT;
    while (thinned && (cur->curaddr & STREAM_OFFSET_MASK) < offset) {
        const uint8_t status = ejfile_skiprec(cur);
        if (status == EJ_END_OF_STREAM) return uchFail(cur, DETAIL_NO_PREVIOUS);
        if (status != JOURNAL_DONE && status != EJ_MARKER) return status;
        if (dwStreamBlockStart(cur->curaddr) != block) return uchFail(cur, DETAIL_OUTSIDE_AREA);
        if (status == EJ_MARKER && (cur->curaddr & STREAM_OFFSET_MASK) < offset)
            end = static_cast<uint16_t>(cur->curaddr & STREAM_OFFSET_MASK);
    }
    *at = block + end;
    *found = true;
    return JOURNAL_DONE;
}

uint8_t CJournalSide::ejfile_findprevclose(record* cur) {
    if (cur->error != JOURNAL_DONE) return cur->error;
    uint8_t status = uchLoadAt(cur, cur->recaddr);
    if (status != JOURNAL_DONE) return status;
    const uint16_t b = cur->total;
    const uint16_t c = static_cast<uint16_t>(cur->recaddr & STREAM_OFFSET_MASK);
    uint32_t to = 0;
    if (b != 0) {
        status = getdata_length(cur);
        if (status != JOURNAL_DONE && status != EJ_MARKER && status != EJ_END_OF_STREAM) return status;
        if (b == MARKER_VALUE) return uchStartOfStream(cur);
        uint32_t n = b + (status == EJ_MARKER ? 2u : 4u);
        if (c < n + 2) n += STREAM_BACK_LINK + wTableSize(FILE_RECORDS);
        status = uchStepBack(cur, cur->recaddr, static_cast<uint16_t>(n), &to);
        if (status != JOURNAL_DONE) return status;
        cur->curaddr = cur->recaddr = to;
        cur->total = 0;
        return JOURNAL_DONE;
    }
    const uint32_t block = dwStreamBlockStart(cur->recaddr);
    uint32_t marker = 0;
    bool found = false;
    status = uchPreviousMarkerIn(cur, block, c, &marker, &found);
    if (status == JOURNAL_DONE && !found) {
        uint32_t previous = 0;
        if (uchStepBack(cur, block, STREAM_BLOCK, &previous) != JOURNAL_DONE) return EJ_END_OF_STREAM;
        status = uchPreviousMarkerIn(cur, previous, STREAM_BLOCK, &marker, &found);
        if (status == JOURNAL_DONE && !found) return uchFail(cur, DETAIL_NO_PREVIOUS);
    }
    if (status != JOURNAL_DONE) return status;
    const uint16_t offset = static_cast<uint16_t>(marker & STREAM_OFFSET_MASK);
    const uint16_t back = offset <= 3 ? STREAM_BACK_LINK + wTableSize(FILE_RECORDS) + 2 : 2;
    status = uchStepBack(cur, marker, back, &to);
    if (status != JOURNAL_DONE) return status;
    cur->curaddr = cur->recaddr = to;
    cur->total = 0;
    return JOURNAL_DONE;
}

}  // namespace flashstore
