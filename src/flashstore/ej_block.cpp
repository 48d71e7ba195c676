// The block layer: the journal side's picture of the flash. It formats a
// blank flash (format header, table blocks, index log, stream areas), checks
// and reads a stored format header and the two block tables, remaps
// addresses, hands out sectors and erase blocks at the two allocation fronts
// and does the backward arithmetic of stream 192, which grows downward over
// the erase blocks and steps over the bad ones.
#include "flashstore/JournalSide.h"

#include <algorithm>
#include <cstring>

#include "crypto/clock.h"
#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint16_t LIST_END = 0xFFFF;
constexpr uint16_t BAD_BLOCK_ENTRIES = 256;
constexpr uint16_t REMAP_PAIRS = 128;
constexpr uint32_t SMALL_BLOCK = 16384;          // erase blocks of at most this use blockshift 14
constexpr uint16_t SHIFT_LARGE = 17;
constexpr uint16_t SHIFT_SMALL = 14;
constexpr uint32_t UPWARD_SPAN = 0x1000000;      // the upward streams stay below start128 + 16 MiB
constexpr uint64_t LARGE_FLASH = 0x8000000;      // above 128 MiB the index log is scaled down
constexpr uint32_t INDEX_BLOCKS_PER_1024 = 25;
constexpr uint32_t RING_GROUP = 128;             // the index log's ring holds groups of 128 sections
constexpr uint8_t TABLE_SECTOR_UNWRITTEN = 0xFF; // first byte of the sector tag of an unwritten sector
constexpr uint32_t TAG_FIRST_BYTE = SPARE_TAG;
constexpr uint32_t SMALL_SPARE_BAD_MARK = 517;   // where 16 KB erase blocks keep their bad-block mark
constexpr uint16_t FORMAT_CURSOR192 = 255;

constexpr char SUBSIDIARY[] = "ZAVRO Holmen    ";
constexpr char MODULE_ID[] = "EJ-QT7M-xxxx_ZAV";
constexpr char BASE36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool bPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Format header fields

uint32_t CJournalSide::dwHeaderField(uint32_t offset) const { return dwReadU32(fmthdr + offset); }

uint16_t CJournalSide::wHeaderField(uint32_t offset) const { return wReadU16(fmthdr + offset); }

void CJournalSide::vSetHeaderField(uint32_t offset, uint32_t value, uint32_t width) {
    if (width == 2)
        vWriteU16(fmthdr + offset, value);
    else
        vWriteU32(fmthdr + offset, value);
}

uint32_t CJournalSide::dwStreamStart(uint32_t stream) const {
    switch (stream & 0xC0) {
        case FILE_RECORDS: return dwHeaderField(FORMAT_START192);
        case FILE_SHARED: return dwHeaderField(FORMAT_START128);
        case FILE_DATABLOCKS: return dwHeaderField(FORMAT_START64);
        default: return dwHeaderField(FORMAT_START0);
    }
}

// ---------------------------------------------------------------------------
// The two lists

uint16_t CJournalSide::wBadBlockEntry(uint16_t i) const { return wReadU16(badblist + 2 * i); }

uint16_t CJournalSide::wBadBlock(uint16_t i) const { return wBadBlockEntry(i); }

void CJournalSide::sortlists() {
    cursor192 = cursorup = LIST_END;
    badbcount = BAD_BLOCK_ENTRIES;
    if (wBadBlockEntry(BAD_BLOCK_ENTRIES - 1) == LIST_END) {
        badbcount = 0;
        while (wBadBlockEntry(badbcount) != LIST_END) ++badbcount;
    }
    uint16_t entries[BAD_BLOCK_ENTRIES];
    for (uint16_t i = 0; i < badbcount; ++i) entries[i] = wBadBlockEntry(i);
    std::sort(entries, entries + badbcount);
    for (uint16_t i = 0; i < badbcount; ++i) vWriteU16(badblist + 2 * i, entries[i]);
    auto replaced = [this](uint16_t pair) { return wReadU16(rmaplist + 4 * pair + 2); };
    rmaplast = REMAP_PAIRS - 1;
    if (replaced(REMAP_PAIRS - 1) == LIST_END) {
        rmaplast = 0;
        while (rmaplast + 1 < REMAP_PAIRS - 1 && replaced(static_cast<uint16_t>(rmaplast + 1)) != LIST_END) ++rmaplast;
    }
}

// The next good erase block above (SCAN_UP) or below the block; the cursor
// keeps the scan's position in the bad-block list for the next call.
uint16_t CJournalSide::getnextgood(uint16_t block, uint16_t* cursor, scandir direction) const {
    const int count = badbcount;
    int i;
    if (cursor != nullptr && *cursor != LIST_END && *cursor < BAD_BLOCK_ENTRIES)
        i = *cursor;
    else
        i = direction == SCAN_UP ? 0 : count - 1;
    auto entry = [this](int k) { return wBadBlockEntry(static_cast<uint16_t>(k)); };
    uint16_t candidate;
    if (direction == SCAN_UP) {
        candidate = static_cast<uint16_t>(block + 1);
        while (entry(i) < candidate && i + 1 < count) ++i;
        while (entry(i) == candidate) {
            ++candidate;
            if (i + 1 < count) ++i;
        }
    } else {
        candidate = static_cast<uint16_t>(block - 1);
        if (i >= 0) {
            while (entry(i) > candidate && i > 0) --i;
            while (entry(i) == candidate) {
                --candidate;
                if (i > 0) --i;
            }
        }
    }
    if (cursor != nullptr) *cursor = static_cast<uint16_t>(i);
    return candidate;
}

// Later pairs see the number an earlier pair gave, so a chain of spares is followed.
uint32_t CJournalSide::ejblock_remapped(uint32_t address) const {
    uint32_t block = address >> blockshift;
    for (uint16_t d = 0; d <= rmaplast && d < REMAP_PAIRS; ++d)
        if (block == wReadU16(rmaplist + 4 * d + 2)) block = wReadU16(rmaplist + 4 * d);
    return block << blockshift | (address & blockmask);
}

// ---------------------------------------------------------------------------
// Table sectors

// 253 (corrected) counts as a good read of a table sector.
uint8_t CJournalSide::uchTableRead(uint8_t status) const { return status == EJ_CORRECTED ? JOURNAL_DONE : status; }

uint8_t CJournalSide::ejblock_readlastsect(const uint16_t* blocks, uint16_t count, uint8_t* buffer, uint32_t* address) {
    uint16_t i = 0;
    for (; i < count; ++i) {
        const uint8_t status = uchTableRead(ejflash_readsection(dwBlockAddress(blocks[i]), buffer));
        if (status != JOURNAL_DONE) return status;
        if (buffer[TAG_FIRST_BYTE] != TABLE_SECTOR_UNWRITTEN) continue;
        if (i > 0) break;
        *address = dwBlockAddress(blocks[0]);
        return JOURNAL_UNFORMATTED;
    }
    if (i == 0) return JOURNAL_UNFORMATTED;
    const uint32_t base = dwBlockAddress(blocks[i - 1]);
    uint32_t step = dwBlockBytes() / 1024, position = step;
    for (;;) {
        const uint8_t status = uchTableRead(ejflash_readsection(base + position * SECTOR_DATA, buffer));
        if (status != JOURNAL_DONE) return status;
        step /= 2;
        const bool unwritten = buffer[TAG_FIRST_BYTE] == TABLE_SECTOR_UNWRITTEN;
        if (step > 0) {
            position = unwritten ? position - step : position + step;
            continue;
        }
        if (unwritten) position -= 1;
        break;
    }
    *address = base + position * SECTOR_DATA;
    return uchTableRead(ejflash_readsection(*address, buffer));
}

uint8_t CJournalSide::ejblock_readnextsect(const uint16_t* blocks, uint16_t count, uint8_t* buffer, uint32_t* address) {
    uint16_t i = 0;
    while (i < count && blocks[i] != (*address >> blockshift)) ++i;
    if (i == count) {
        uchDetail = DETAIL_TABLE_POSITION;
        return JOURNAL_INTERNAL_ERROR;
    }
    uint32_t at = *address;
    for (;;) {
        uint32_t next = at + SECTOR_DATA;
        if ((at & blockmask) == dwBlockBytes() - SECTOR_DATA) {
            if (i + 1 >= count) break;
            next = dwBlockAddress(blocks[++i]);
        }
        const uint8_t status = uchTableRead(ejflash_readsection(next, buffer));
        if (status != JOURNAL_DONE) return status;
        if (buffer[TAG_FIRST_BYTE] == TABLE_SECTOR_UNWRITTEN) break;
        at = next;
    }
    *address = at;
    return uchTableRead(ejflash_readsection(at, buffer));
}

uint8_t CJournalSide::ejblock_reread() {
    const uint8_t status = ejblock_readnextsect(badbblocks, tblblocks, badblist, &badbpos);
    if (status != JOURNAL_DONE) return status;
    const uint8_t remap = ejblock_readnextsect(rmapblocks, tblblocks, rmaplist, &rmappos);
    sortlists();
    return remap;
}

// ---------------------------------------------------------------------------
// Bringing the flash up

// The geometry fields of the header copy and the table blocks, from the chip.
uint8_t CJournalSide::uchIdentify() {
    uint16_t id = 0, tables = 0;
    uint32_t page = 0, size = 0, blocks = 0;
    const uint8_t status = ejflash_readid(&id, &page, &size, &blocks, &tables);
    vSetHeaderField(FORMAT_PAGESIZE, page, 4);
    vSetHeaderField(FORMAT_BLOCKSIZE, size, 4);
    vSetHeaderField(FORMAT_BLOCKS, blocks, 4);
    tblblocks = std::min<uint16_t>(tables, 3);
    dwChipBlocks = blocks;
    return status;
}

uint8_t CJournalSide::ejblock_init(uint8_t start) {
    cursor192 = cursorup = LIST_END;
    rmaplast = REMAP_PAIRS - 1;
    std::memset(fmthdr, ERASED_BYTE, sizeof fmthdr);
    std::memset(badblist, ERASED_BYTE, sizeof badblist);
    std::memset(rmaplist, ERASED_BYTE, sizeof rmaplist);
    sortlists();
    const uint8_t identified = uchIdentify();
    if (identified != JOURNAL_DONE) {
        blockmask = SMALL_BLOCK - 1;
        blockshift = SHIFT_SMALL;
        return identified == JOURNAL_INTERNAL_ERROR ? JOURNAL_FLASH_MISSING : identified;
    }
    const uint32_t size = dwHeaderField(FORMAT_BLOCKSIZE);
    blockmask = size - 1;
    blockshift = size > SMALL_BLOCK ? SHIFT_LARGE : SHIFT_SMALL;
    if (start == JOURNAL_UNFORMATTED) return uchFormat();
    return uchStartFormatted(start);
}

// ---------------------------------------------------------------------------
// Formatting a blank flash

void CJournalSide::read_clock(stDateTime* now) const {
    struct tm local = {};
    CLK_Local_Time(CLK_Now(), &local);
    now->second = static_cast<uint8_t>(local.tm_sec);
    now->minute = static_cast<uint8_t>(local.tm_min);
    now->hour = static_cast<uint8_t>(local.tm_hour);
    now->day = static_cast<uint8_t>(local.tm_mday);
    now->month = static_cast<uint8_t>(local.tm_mon);
    now->weekday = static_cast<uint8_t>(local.tm_wday);
    now->year = static_cast<uint8_t>(local.tm_year);
}

// Version, maker subsidiary, creation time and the module id, whose four
// digits come from the two hashes of the creation time.
void CJournalSide::vFillFormatIdentity() {
    std::memcpy(fmthdr, FORMAT_VERSION, FORMAT_VERSION_SIZE);
    std::memcpy(fmthdr + FORMAT_SUBSIDIARY, SUBSIDIARY, 16);
    stDateTime now;
    read_clock(&now);
    uint8_t* created = fmthdr + FORMAT_CREATED;
    const uint8_t fields[FORMAT_CREATED_SIZE] = {now.day, now.month, now.year, now.hour, now.minute};
    std::memcpy(created, fields, FORMAT_CREATED_SIZE);
    const uint16_t h16 = ejhash_hash16(pHashtab, created, FORMAT_CREATED_SIZE);
    const uint8_t word[4] = {static_cast<uint8_t>(h16), static_cast<uint8_t>(h16 >> 8), 0, 0};
    uint32_t v = static_cast<uint32_t>(ejhash_hash(pHashtab, word, 4)) << 16 | h16;
    std::memcpy(fmthdr + FORMAT_MODULE_ID, MODULE_ID, FORMAT_MODULE_ID_SIZE);
    for (uint32_t k = 0; k < 4; ++k, v /= 36) fmthdr[FORMAT_ID_DIGITS + k] = static_cast<uint8_t>(BASE36[v % 36]);
}

// The first block from block 1 up whose first sector is not marked bad.
// Generation 2 takes the block where a read fails as the table's block.
uint8_t CJournalSide::uchFindBadBlockTable(uint16_t* block) {
    const uint32_t mark = blockshift == SHIFT_LARGE ? SPARE_BAD_MARK : SMALL_SPARE_BAD_MARK;
    const uint32_t blocks = dwHeaderField(FORMAT_BLOCKS);
    for (uint32_t b = 1; b < blocks; ++b) {
        *block = static_cast<uint16_t>(b);
        const uint8_t status = uchTableRead(ejflash_readsection(dwBlockAddress(*block), badblist));
        if (status != JOURNAL_DONE) return gen.bTableReadsChecked ? JOURNAL_UNFORMATTED : JOURNAL_DONE;
        if (badblist[mark] == GOOD_BLOCK_MARK) return JOURNAL_DONE;
    }
    return JOURNAL_UNFORMATTED;
}

// The bad-block table's blocks from `first`, then the remap table's, each
// taking the next good block.
void CJournalSide::vLayOutTables(uint16_t first) {
    uint16_t previous = first;
    for (uint16_t k = 0; k < tblblocks; ++k) {
        badbblocks[k] = k == 0 ? first : getnextgood(previous, &cursorup, SCAN_UP);
        previous = badbblocks[k];
    }
    for (uint16_t k = 0; k < tblblocks; ++k) previous = rmapblocks[k] = getnextgood(previous, &cursorup, SCAN_UP);
    badbpos = dwBlockAddress(badbblocks[0]);
    rmappos = dwBlockAddress(rmapblocks[0]);
    vSetHeaderField(FORMAT_BADBADDR, badbpos, 4);
    vSetHeaderField(FORMAT_RMAPADDR, rmappos, 4);
}

// 25 index blocks per 1,024 erase blocks, a multiple of 8 for 16 KB erase
// blocks, scaled down for flashes above 128 MiB, at most 200.
uint16_t CJournalSide::wIndexBlockCount(uint32_t blocks, uint16_t shift) {
    uint32_t n = (blocks >> 10) * INDEX_BLOCKS_PER_1024;
    if (shift == SHIFT_SMALL) n = (n + 7) / 8 * 8;
    const uint64_t bytes = static_cast<uint64_t>(blocks) << shift;
    if (bytes > LARGE_FLASH) n = static_cast<uint32_t>(n / (bytes >> 27));
    return static_cast<uint16_t>(std::min<uint32_t>(n, MAX_INDEX_BLOCKS));
}

void CJournalSide::vLayOutIndexLog(uint16_t after) {
    const uint16_t count = wIndexBlockCount(dwHeaderField(FORMAT_BLOCKS), blockshift);
    uint16_t previous = after;
    for (uint16_t k = 0; k < count; ++k) previous = ndxblocks[k] = getnextgood(previous, &cursorup, SCAN_UP);
    vSetHeaderField(FORMAT_NDXCOUNT, count, 2);
    if (count == 0) return;
    vSetHeaderField(FORMAT_FIRSTNDX, ndxblocks[0], 2);
    vSetHeaderField(FORMAT_LASTNDX, ndxblocks[count - 1], 2);
}

// Stream 192 starts in the next good block below the lowest spare block of
// the remap table; a table without spares puts it at the top of the flash.
uint16_t CJournalSide::wFirst192AtFormat() {
    uint32_t lowest = dwHeaderField(FORMAT_BLOCKS);
    for (uint16_t d = 0; d < REMAP_PAIRS && wReadU16(rmaplist + 4 * d) != LIST_END; ++d)
        lowest = wReadU16(rmaplist + 4 * d);
    cursor192 = FORMAT_CURSOR192;
    return getnextgood(static_cast<uint16_t>(lowest), &cursor192, SCAN_DOWN);
}

uint8_t CJournalSide::uchFormat() {
    vFillFormatIdentity();
    uint16_t first = 0;
    const uint8_t found = uchFindBadBlockTable(&first);
    if (found != JOURNAL_DONE) return found;
    sortlists();
    vLayOutTables(first);
    const uint8_t remap = uchTableRead(ejflash_readsection(rmappos, rmaplist));
    if (remap != JOURNAL_DONE && gen.bTableReadsChecked) return JOURNAL_UNFORMATTED;
    sortlists();
    vLayOutIndexLog(rmapblocks[tblblocks - 1]);
    uint16_t block = wHeaderField(FORMAT_NDXCOUNT) != 0 ? wHeaderField(FORMAT_LASTNDX) : rmapblocks[tblblocks - 1];
    const uint32_t starts[] = {FORMAT_START0, FORMAT_START64, FORMAT_START128};
    for (uint32_t field : starts) {
        block = getnextgood(block, &cursorup, SCAN_UP);
        vSetHeaderField(field, dwBlockAddress(block), 4);
    }
    frontup = dwHeaderField(FORMAT_START128);
    const uint16_t first192 = wFirst192AtFormat();
    vSetHeaderField(FORMAT_FIRST192, first192, 2);
    front192 = dwBlockAddress(first192);
    vSetHeaderField(FORMAT_START192, front192, 4);
    vSetTag(fmthdr, 0);
    vSetDescriptor(fmthdr, FORMAT_HEADER_DESCRIPTOR);
    return ejflash_format(fmthdr);
}

// ---------------------------------------------------------------------------
// Starting on a formatted flash

// The header is used only when its fields describe a flash that can be: the
// index log within its bounds, sizes that are powers of two (the erase-block
// size the chip's), no more flash than the chip has, and the areas inside
// the chip in the order a format lays them out.
bool CJournalSide::bHeaderSound() const {
    const uint16_t count = wHeaderField(FORMAT_NDXCOUNT);
    const uint32_t page = dwHeaderField(FORMAT_PAGESIZE), size = dwHeaderField(FORMAT_BLOCKSIZE);
    const uint32_t blocks = dwHeaderField(FORMAT_BLOCKS);
    if (count == 0 || count > MAX_INDEX_BLOCKS) return false;
    if (!bPowerOfTwo(page) || !bPowerOfTwo(size) || size != dwBlockBytes() || page < SECTOR_DATA || page > size)
        return false;
    if (blocks == 0 || blocks > dwChipBlocks) return false;
    if (static_cast<uint64_t>(count) * (size / SECTOR_DATA) % RING_GROUP != 0) return false;
    const uint32_t addresses[] = {dwHeaderField(FORMAT_BADBADDR), dwHeaderField(FORMAT_RMAPADDR),
                                  dwHeaderField(FORMAT_START0), dwHeaderField(FORMAT_START64),
                                  dwHeaderField(FORMAT_START128), dwHeaderField(FORMAT_START192)};
    for (uint32_t a : addresses)
        if ((a & blockmask) != 0 || (a >> blockshift) >= dwChipBlocks) return false;
    const uint32_t firstndx = wHeaderField(FORMAT_FIRSTNDX), lastndx = wHeaderField(FORMAT_LASTNDX);
    const uint32_t first192 = wHeaderField(FORMAT_FIRST192);
    const uint32_t order[] = {0, addresses[0] >> blockshift, addresses[1] >> blockshift, firstndx};
    for (uint32_t k = 1; k < 4; ++k)
        if (order[k] <= order[k - 1]) return false;
    if (lastndx < firstndx || lastndx - firstndx + 1 < count) return false;
    const uint32_t streams[] = {lastndx, addresses[2] >> blockshift, addresses[3] >> blockshift,
                                addresses[4] >> blockshift, first192};
    for (uint32_t k = 1; k < 5; ++k)
        if (streams[k] <= streams[k - 1]) return false;
    return first192 < dwChipBlocks && addresses[5] == dwBlockAddress(static_cast<uint16_t>(first192));
}

uint8_t CJournalSide::uchStartFormatted(uint8_t start) {
    const uint8_t header = ejflash_readsection(0, fmthdr);
    if (header == EJ_CORRECTED) return EJ_UNCORRECTABLE;
    if (header != JOURNAL_DONE) return header;
    if (start != JOURNAL_DONE && start != EJ_MODULE_FULL) {
        uchIdentify();
        return start;
    }
    if (!bHeaderSound()) return EJ_UNCORRECTABLE;
    const uint32_t badbaddr = dwHeaderField(FORMAT_BADBADDR), rmapaddr = dwHeaderField(FORMAT_RMAPADDR);
    const uint8_t first = uchTableRead(ejflash_readsection(badbaddr, badblist));
    if (first != JOURNAL_DONE && gen.bTableReadsChecked) return first;
    sortlists();
    badbblocks[0] = wBlockOf(badbaddr);
    rmapblocks[0] = wBlockOf(rmapaddr);
    for (uint16_t k = 1; k < tblblocks; ++k) {
        badbblocks[k] = getnextgood(badbblocks[k - 1], nullptr, SCAN_UP);
        rmapblocks[k] = getnextgood(rmapblocks[k - 1], nullptr, SCAN_UP);
    }
    const uint16_t count = wHeaderField(FORMAT_NDXCOUNT);
    ndxblocks[0] = wHeaderField(FORMAT_FIRSTNDX);
    for (uint16_t k = 1; k < count; ++k) ndxblocks[k] = getnextgood(ndxblocks[k - 1], nullptr, SCAN_UP);
    badbpos = badbaddr;
    rmappos = rmapaddr;
    const uint8_t badb = ejblock_readlastsect(badbblocks, tblblocks, badblist, &badbpos);
    if (badb != JOURNAL_DONE && gen.bTableReadsChecked) return badb;
    const uint8_t rmap = ejblock_readlastsect(rmapblocks, tblblocks, rmaplist, &rmappos);
    if (rmap != JOURNAL_DONE) return rmap;
    sortlists();
    front192 = dwHeaderField(FORMAT_START192);
    frontup = dwHeaderField(FORMAT_START128);
    return JOURNAL_DONE;
}

// ---------------------------------------------------------------------------
// Allocation fronts

uint32_t CJournalSide::ejblock_allocate(uint32_t address) {
    const uint32_t a = address & ~(SECTOR_DATA - 1);
    if ((a & blockmask) != dwBlockBytes() - SECTOR_DATA) return a + SECTOR_DATA;
    if (a >= front192) {
        front192 = dwBlockAddress(getnextgood(wBlockOf(front192), &cursor192, SCAN_DOWN));
        return front192 > frontup ? front192 : 0;
    }
    frontup = dwBlockAddress(getnextgood(wBlockOf(frontup), &cursorup, SCAN_UP));
    const uint64_t ceiling = static_cast<uint64_t>(dwHeaderField(FORMAT_START128)) + UPWARD_SPAN;
    return frontup < ceiling && frontup < front192 ? frontup : 0;
}

void CJournalSide::ejblock_initalloc(uint32_t stream, uint32_t address) {
    const uint32_t block = address & ~blockmask;
    if (stream == FILE_RECORDS)
        front192 = block;
    else if (block > frontup)
        frontup = block;
}

void CJournalSide::ejblock_watermark(uint32_t stream) {
    wmaddr = stream == FILE_RECORDS ? front192 : frontup;
    wmcursor = stream == FILE_RECORDS ? cursor192 : cursorup;
}

void CJournalSide::ejblock_backout(uint32_t stream) {
    (stream == FILE_RECORDS ? front192 : frontup) = wmaddr;
    (stream == FILE_RECORDS ? cursor192 : cursorup) = wmcursor;
}

// ---------------------------------------------------------------------------
// Stream-192 arithmetic on the inverted address, stepping over bad blocks

// Bad blocks below (or up to) a block, in the sorted list.
uint16_t CJournalSide::wBadBlocksBelow(uint16_t block, bool inclusive) const {
    uint16_t n = 0;
    while (n < badbcount && (wBadBlockEntry(n) < block || (inclusive && wBadBlockEntry(n) == block))) ++n;
    return n;
}

// a's block equals b's or lies one block above it.
bool CJournalSide::bBlocksAdjacent(uint32_t a, uint32_t b) const {
    const uint32_t ba = a >> blockshift, bb = b >> blockshift;
    return ba == bb || ba == bb + 1;
}

uint32_t CJournalSide::ejblock_transback(uint32_t address, int16_t bytes) const {
    const uint32_t v = dwInverted(address);
    uint32_t e = v + static_cast<uint32_t>(static_cast<int32_t>(bytes));
    if ((e >> blockshift) == (v >> blockshift)) return dwInverted(e);
    uint16_t i = wBadBlocksBelow(static_cast<uint16_t>(address >> blockshift), false);
    while (i < badbcount && wBadBlockEntry(i) <= (e >> blockshift)) {
        e += dwBlockBytes();
        ++i;
    }
    if (e > dwInverted(dwHeaderField(FORMAT_START192))) return 0xFFFFFFFF;
    return dwInverted(e);
}

int32_t CJournalSide::ejblock_transdiff(uint32_t a, uint32_t b) const {
    int32_t d = static_cast<int32_t>(dwInverted(a) - dwInverted(b));
    if (bBlocksAdjacent(a, b)) return d;
    const uint16_t hi = wBadBlocksBelow(static_cast<uint16_t>(a >> blockshift), true);
    const uint16_t lo = wBadBlocksBelow(static_cast<uint16_t>(b >> blockshift), false);
    if (hi > lo) d -= static_cast<int32_t>((hi - lo) * dwBlockBytes());
    return d;
}

uint32_t CJournalSide::ejblock_transsplit(uint32_t a, uint32_t b, uint32_t* half) const {
    uint32_t m = (dwInverted(a) + dwInverted(b)) / 2;
    *half = (dwInverted(a) - dwInverted(b)) / 2;
    if (bBlocksAdjacent(a, b)) return dwInverted(m);
    const uint16_t hi = wBadBlocksBelow(static_cast<uint16_t>(a >> blockshift), true);
    uint16_t lo = wBadBlocksBelow(static_cast<uint16_t>(b >> blockshift), false);
    if (hi <= lo) return dwInverted(m);
    const uint32_t k = hi - lo;
    *half -= k * (dwBlockBytes() / 2);
    m -= k * (dwBlockBytes() / 2);
    for (; lo < badbcount && wBadBlockEntry(lo) <= (m >> blockshift); ++lo) m += dwBlockBytes();
    return dwInverted(m);
}

}  // namespace flashstore
