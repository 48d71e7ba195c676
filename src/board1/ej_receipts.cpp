// The transaction area as the fiscal side reads it: its start and its newest
// receipt, the stream of its data bytes read through the older-receipt
// sector copy, the newest receipt and the oldest sectors, the read-ahead of
// sectors towards newer receipts and the transaction index over those copies.
//
// Receipts lie in the area one after the other, each closed by its two-byte
// trailer (its length in 14 bits), written from the area start downward.
// Where a walk stands is a place in the stream of data bytes (bytes 2..511
// of each sector, oldest sector first), so that a trailer split over two
// sectors needs no case of its own; every read is bounded by the area's
// start and its newest receipt's trailer.
#include <algorithm>
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

// ---- Places ----

int64_t CZavroBiosHI::area_place(uint32_t sector, int32_t byte) const {
    return static_cast<int64_t>(stArea.ulStart - sector) * DATA_BYTES + byte - DATA_START;
}

uint32_t CZavroBiosHI::area_sector(int64_t place) const {
    return stArea.ulStart - static_cast<uint32_t>(place / DATA_BYTES);
}

// The sector of a receipt's first byte, for a receipt whose trailer before it is at place.
uint32_t CZavroBiosHI::place_sector(int64_t place) const { return area_sector(place + DATA_START); }

uint16_t CZavroBiosHI::place_offset(int64_t place) const {
    return static_cast<uint16_t>((place + DATA_START) % DATA_BYTES);
}

// A sector of the area may be read as a receipt's sector: written, and
// partial only when it is the newest.
bool CZavroBiosHI::area_header_ok(uint32_t sector, const uint8_t* bytes) const {
    if (sector > stArea.ulStart || !stArea.bNewest || sector < stArea.ulNewestSector) return false;
    if (bytes[0] == HEADER_BLANK && bytes[1] == HEADER_BLANK) return false;
    return sector == stArea.ulNewestSector || (bytes[0] & HEADER_LAST) == 0;
}

// The place of the trailer that a sector's header makes known: the newest
// receipt's in the newest sector, else the one before the receipt whose
// start a full sector marks; -3 when the header names none.
int64_t CZavroBiosHI::header_place(uint32_t sector, const uint8_t* bytes) const {
    if (sector == stArea.ulNewestSector) return stArea.llNewest;
    if ((bytes[0] & (HEADER_LAST | HEADER_RECEIPT_START)) != HEADER_RECEIPT_START) return NO_PLACE;
    return area_place(sector, ((bytes[0] & HEADER_OFFSET_BIT8) << 8) | bytes[1]);
}

// ---- Bounds of the area ----

bool CZavroBiosHI::learn_area_start() {
    if (stArea.bStartKnown) return true;
    if (get_sector(kind::OLDEST, 0) == readresult::FAILED) return false;
    stArea.ulStart = ulRecordSector;
    stArea.bStartKnown = true;
    return true;
}

// The newest sector (the transaction front) and the newest receipt's
// trailer; false for an empty or inconsistent area.
bool CZavroBiosHI::locate_newest() {
    stArea.bNewest = false;
    bOlderValid = false;
    if (!learn_area_start() || get_sector(kind::NEWEST, 0) == readresult::FAILED) return false;
    const uint32_t front = ulRecordSector;
    if (front > stArea.ulStart || stArea.ulStart - front >= walk_bound()) return false;
    const uint8_t head0 = aDriverSector[0];
    const uint8_t head1 = aDriverSector[1];
    if (head0 == HEADER_BLANK && head1 == HEADER_BLANK) return false;
    const uint16_t end = (head0 & HEADER_LAST) != 0 ? static_cast<uint16_t>(((head0 & HEADER_OFFSET_BIT8) << 8) | head1)
                                                   : DATA_BYTES;
    const int64_t newest = area_place(front, end);
    if (end > DATA_BYTES || newest < 0) return false;
    stArea.bNewest = true;
    stArea.ulNewestSector = front;
    stArea.uiNewestEnd = end;
    stArea.llNewest = newest;
    std::memcpy(aOlderCopy, aDriverSector, SECTOR_SIZE);
    ulOlderSector = front;
    bOlderValid = true;
    return true;
}

// ---- The stream through the older-receipt sector copy ----

bool CZavroBiosHI::older_copy_sector(uint32_t sector) {
    if (bOlderValid && ulOlderSector == sector) return true;
    bOlderValid = false;
    if (CF_Read_Random(sector, aOlderCopy) == readresult::FAILED || !area_header_ok(sector, aOlderCopy)) {
        bAreaReadFailed = true;
        return false;
    }
    ulOlderSector = sector;
    bOlderValid = true;
    return true;
}

// Bytes [at, at + count) of the stream, the newest sector's first, so that the
// sector already in the copy serves before any other is read.
bool CZavroBiosHI::read_stream(int64_t at, uint8_t* out, uint16_t count) {
    if (!stArea.bNewest || at < 0 || at + count > stArea.llNewest + 2) return false;
    for (int64_t end = at + count; end > at;) {
        const uint32_t sector = area_sector(end - 1);
        const int64_t first = area_place(sector, DATA_START);
        const int64_t from = std::max(at, first);
        if (!older_copy_sector(sector)) return false;
        std::memcpy(out + (from - at), aOlderCopy + DATA_START + (from - first), static_cast<size_t>(end - from));
        end = from;
    }
    return true;
}

// The length in the trailer at that place; false when it is not readable or
// names a receipt that would begin before the area.
bool CZavroBiosHI::read_trailer(int64_t place, uint16_t& length) {
    uint8_t trailer[2];
    if (!read_stream(place, trailer, 2)) return false;
    length = static_cast<uint16_t>((trailer[0] | (trailer[1] << 8)) & RECEIPT_LENGTH_MASK);
    return length > 0 && length <= place;
}

// The receipt closed by the trailer at that place becomes the walk's current one.
void CZavroBiosHI::take_receipt_place(int64_t trailer, uint16_t length) {
    stWalk.llEnd = trailer;
    stWalk.llPlace = trailer - length - 2;
    stWalk.uiReceiptLength = length;
    stWalk.uiRecord = 0;
    ulRecordSector = place_sector(stWalk.llPlace);
    if (trailer == stArea.llNewest) stWalk.uchDirection = direction::NEWEST;
}

bool CZavroBiosHI::load_receipt(int64_t trailer, uint16_t length) {
    if (!read_stream(trailer - length, aBlockBuffer, length)) return false;
    take_receipt_place(trailer, length);
    return true;
}

// ---- Newest receipt, oldest sectors ----

uint16_t CZavroBiosHI::read_top_bottom_receipt(uint8_t sectorKind) {
    if (sectorKind == kind::NEWEST) return read_newest_receipt();
    return sectorKind == kind::OLDEST ? read_oldest_receipt() : 0;
}

uint16_t CZavroBiosHI::read_newest_receipt() {
    uint16_t length = 0;
    if (!locate_newest() || !read_trailer(stArea.llNewest, length) || !load_receipt(stArea.llNewest, length))
        return 0;
    stWalk.uchDirection = direction::NEWEST;
    return length;
}

uint16_t CZavroBiosHI::read_oldest_receipt() {
    uint16_t last = 0;
    if (!locate_newest() || read_ahead(FIRST_PLACE, last) != 0) return 0;
    const uint16_t entries = make_trans_index(last);
    if (entries == 0) return 0;
    stWalk.uiNewerCount = entries;
    stWalk.uchDirection = direction::NEWER;
    return get_this_receipt(entries);
}

// ---- Read-ahead and the transaction index ----

// Copies the sectors from the one holding the first byte after the place
// towards newer ones, until the newest sector or the second sector whose
// header marks a receipt start beyond the first receipt; the known trailer
// at the top of the copies becomes the index's top. 0, or 1 when nothing
// newer is known within the copies or a read fails.
uint8_t CZavroBiosHI::read_ahead(int64_t low, uint16_t& last) {
    if (!stArea.bNewest || low >= stArea.llNewest) return 1;
    llIndexLow = low;
    ulCopyFirst = area_sector(low + DATA_START);
    uiCopies = 0;
    uint16_t marks = 0;
    for (uint16_t k = 0; k < COPY_SECTORS; ++k) {
        const uint32_t sector = ulCopyFirst - k;
        if (CF_Read_Random(sector, aCopies[k]) == readresult::FAILED || !area_header_ok(sector, aCopies[k])) return 1;
        uiCopies = static_cast<uint16_t>(k + 1);
        const int64_t place = header_place(sector, aCopies[k]);
        // A known trailer that closes at least one receipt after the low place.
        if (place < low + DATA_START + 1) continue;
        llIndexTop = place;
        last = k;
        if (sector == stArea.ulNewestSector || ++marks == 2) return 0;
    }
    return marks != 0 ? 0 : 1;
}

bool CZavroBiosHI::copy_from_copies(int64_t at, uint8_t* out, uint16_t count) const {
    const int64_t base = area_place(ulCopyFirst, DATA_START);
    if (at < base || at + count > base + static_cast<int64_t>(uiCopies) * DATA_BYTES) return false;
    for (uint16_t done = 0; done < count;) {
        const int64_t offset = at + done - base;
        const uint16_t k = static_cast<uint16_t>(offset / DATA_BYTES);
        const uint16_t byte = static_cast<uint16_t>(offset % DATA_BYTES + DATA_START);
        const uint16_t take = std::min<uint16_t>(static_cast<uint16_t>(count - done), static_cast<uint16_t>(SECTOR_SIZE - byte));
        std::memcpy(out + done, aCopies[k] + byte, take);
        done = static_cast<uint16_t>(done + take);
    }
    return true;
}

// From the top's trailer back, receipt by receipt, to the low place: entry 1
// is the newest receipt, the last entry the one right after the low place.
// 0 when the trailers do not lead back to the low place exactly.
uint16_t CZavroBiosHI::make_trans_index(uint16_t count) {
    if (count + 1 > uiCopies) return 0;
    const int64_t base = area_place(ulCopyFirst, DATA_START);
    uint16_t entries = 0;
    int64_t place = llIndexTop;
    while (place > llIndexLow) {
        uint8_t trailer[2];
        if (entries == INDEX_ENTRIES || !copy_from_copies(place, trailer, 2)) return 0;
        const uint16_t length = static_cast<uint16_t>((trailer[0] | (trailer[1] << 8)) & RECEIPT_LENGTH_MASK);
        if (length == 0 || place - length < llIndexLow + DATA_START) return 0;
        ++entries;
        aIndex[entries].uiEnd = static_cast<uint16_t>(place - base);
        aIndex[entries].uiLength = length;
        place -= length + DATA_START;
    }
    return place == llIndexLow ? entries : 0;
}

uint16_t CZavroBiosHI::get_this_receipt(uint16_t entry) {
    if (stWalk.uiNewerCount == 0 || entry == 0 || entry > INDEX_ENTRIES) return 0;
    const int64_t trailer = area_place(ulCopyFirst, DATA_START) + aIndex[entry].uiEnd;
    const uint16_t length = aIndex[entry].uiLength;
    if (!copy_from_copies(trailer - length, aBlockBuffer, length)) return 0;
    --stWalk.uiNewerCount;
    take_receipt_place(trailer, length);
    return length;
}

void CZavroBiosHI::copy_to_buffer(uint8_t* buffer) { std::memcpy(buffer, aDriverSector, SECTOR_SIZE); }
