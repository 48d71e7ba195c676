// Start-up of the journal controller: format and configuration checks, the
// fresh link entries of a blank card, the safe rewrite of a link-entry
// sector, the link-entry refresh, the transaction front and the state of the
// last receipt.
#include "board1/bios_H1.h"

using namespace board1;

namespace {
constexpr uint16_t COARSE_STEP = 20;
constexpr uint8_t POWER_FAILED = 0x80;
constexpr uint8_t LINK_COPY_FIELD = 0xFF;  // kind, count and flag of a link-entry copy
constexpr uint8_t FRONT_FULL_WITH_HIGH_OFFSET = 3;
constexpr uint32_t FRONT_CORRECTION = 2;
}  // namespace

// The controller error is cleared after init_state and before sub_main, so any error left
// afterwards comes from sub_main's own checks.
void CZavroBiosHI::cop8_main() {
    init_state();
    uchControllerError = ctlerror::NONE;
    sub_main();
}

void CZavroBiosHI::init_state() {}

void CZavroBiosHI::init_vari() {
    clear_command_state();
    uchReceiveFlags = 0;
}

void CZavroBiosHI::sub_main() {
    // Nothing of an earlier image is kept when this one's checks fail.
    ulCardLastSector = ulAreaStart = 0;
    // A failed card reset sets CARD and returns before anything is read. Format and configuration
    // failures instead set their error and hand over to CF_unrecovery_err_pro.
    if (reset_check_CF() != 0) {
        uchControllerError = ctlerror::CARD;
        return;
    }
    uchReceiptFlags = 0;
    uchWriteBlock = 0;
    init_vari();
    if (run_check_twice(&CZavroBiosHI::check_CF_format) != 0) {
        uchControllerError = ctlerror::FORMAT;
        CF_unrecovery_err_pro();
    }
    // This check must come before the link-entry refresh. It sets ulAreaStart and
    // ulCardLastSector, or on a blank card writes the first link entries that
    // update_link_entry_reset then reads.
    if (run_check_twice(&CZavroBiosHI::check_config_sect) != 0) {
        uchControllerError = ctlerror::CONFIG;
        CF_unrecovery_err_pro();
    }
    power_failure_proc();
    // A power failure noted by power_failure_proc is reported as a configuration error, but the
    // link entries are still refreshed afterwards.
    if ((uchPowerFailure & POWER_FAILED) != 0) uchControllerError = ctlerror::CONFIG;
    update_link_entry_reset();
    init_vari();
    uiTranSinceRefresh = 0;
    // The receipt counters are zeroed before get_last_receipt_info, which may set uiReceiptOffset
    // from the receipt found at the transaction front the refresh has just settled.
    uiReceiptOffset = 0;
    get_last_receipt_info();
    uiReceiptLengthCheck = 0;
}

// Runs the check once. On failure it resets the card, ignores the reset's result and returns what
// the second try gives, so 0 means one of the two tries passed.
uint8_t CZavroBiosHI::run_check_twice(uint8_t (CZavroBiosHI::*check)()) {
    if ((this->*check)() == 0) return 0;
    reset_check_CF();
    return (this->*check)();
}

// ---- Format and configuration ----

// The sector CRC in bytes 510-511, computed with those bytes taken as 0xFF.
uint8_t CZavroBiosHI::sector_crc_good() {
    const uint8_t low = get_sect_byte(CRC_POS);
    const uint8_t high = get_sect_byte(CRC_POS + 1);
    // The stored CRC bytes are saved first because these positions are set to 0xFF for the
    // computation and left that way, so the buffer no longer holds its CRC after the check.
    put_sect_byte(CRC_POS, 0xFF);
    put_sect_byte(CRC_POS + 1, 0xFF);
    crc_cal();
    // Returns 1 only when both the low and the high byte match.
    return low == crc_low() && high == crc_high() ? 1 : 0;
}

uint8_t CZavroBiosHI::check_CF_format() {
    read_sector_into_buffer(FORMAT_SECTOR);
    // Returns 0 for a good format sector and 1 otherwise; the CRC is checked only once both mark
    // bytes match.
    if (get_sect_byte(0) != FORMAT_MARK[0] || get_sect_byte(1) != FORMAT_MARK[1]) return 1;
    return sector_crc_good() != 0 ? 0 : 1;
}

uint8_t CZavroBiosHI::check_sect_ff() {
    // Returns 1 only when each of the first BLANK_CHECK_BYTES bytes is 0xFF; the first other byte
    // gives 0.
    for (uint16_t i = 0; i < BLANK_CHECK_BYTES; ++i)
        if (get_sect_byte(i) != 0xFF) return 0;
    return 1;
}

uint8_t CZavroBiosHI::check_config_sect() {
    read_sector_into_buffer(CONFIG_SECTOR);
    // There are three outcomes. A marked sector with a good CRC supplies the area start and the
    // last sector. A marked sector with a bad CRC, or an unmarked one that is not blank, fails
    // with 1. A blank sector is taken as a fresh card and set up.
    if (get_sect_byte(0) == CONFIG_MARK[0] && get_sect_byte(1) == CONFIG_MARK[1]) {
        if (sector_crc_good() == 0) return 1;
        ulAreaStart = get_sector_lmh(CONFIG_AREA_START);
        // The card's sector count becomes the number of its last sector, kept within
        // SECTOR_NUMBER_MASK; 1000 sectors give last sector 999.
        ulCardLastSector = (get_sector_lmh(CONFIG_CARD_SECTORS) - 1) & SECTOR_NUMBER_MASK;
        return 0;
    }
    if (check_sect_ff() == 0) return 1;
    // ulAreaStart must be derived before the link entries are written, because the high link
    // sector stores it as the transaction front.
    get_tran_first_sect_num();
    init_config_sect();
    init_link_entry_sect();
    return 0;
}

void CZavroBiosHI::init_config_sect() {}

void CZavroBiosHI::get_tran_first_sect_num() {
    // x is ulCardLastSector shifted right by 10: bits 10-15 come from the second byte shifted by
    // 2, and the higher bits from the top byte times 64. For last sector 0x3FFFF, 63 + 3 * 64
    // gives x = 255 and n = 256 / 25 + 3 = 13, so the area starts 13 sectors before the last
    // sector, as sector_before counts.
    const uint32_t x = ((ulCardLastSector >> 8 & 0xFF) >> 2) + (ulCardLastSector >> 16) * 64;
    const uint32_t n = (x + 1) / 25 + 3;
    ulAreaStart = sector_before(ulCardLastSector, n);
}

// ---- Link-entry sectors ----

void CZavroBiosHI::init_link_entry_sect() {
    // The low link sector gets zeroed header bytes, then one entry for each of the first
    // FILES_IN_LOW_SECTOR files, each pointing at that file's head sector FILE_HEAD_BASE + f.
    put_sect_byte(0, 0);
    put_sect_byte(1, 0);
    for (uint16_t f = 0; f < FILES_IN_LOW_SECTOR; ++f)
        put_sector_hml(LINK_ENTRY_BASE + LINK_ENTRY_SIZE * f, FILE_HEAD_BASE + f);
    ulWriteTarget = LINK_SECTOR_LOW;
    link_entry_wr2();

    // link_entry_wr leaves the target sector in the buffer, so the buffer is cleared before the
    // high sector is built.
    memory_clear();
    put_sect_byte(0, 0);
    put_sect_byte(1, 0);
    for (uint16_t f = FILES_IN_LOW_SECTOR; f < FILE_COUNT; ++f)
        put_sector_hml(LINK_ENTRY_BASE + LINK_ENTRY_SIZE * (f - FILES_IN_LOW_SECTOR), FILE_HEAD_BASE + f);
    // Only the high sector carries the fronts: the chain front starts at FIRST_CHAIN_SECTOR and
    // the transaction front at the area start.
    put_sector_hml(CHAIN_FRONT_POS, FIRST_CHAIN_SECTOR);
    put_sector_hml(TRAN_FRONT_POS, ulAreaStart);
    ulWriteTarget = LINK_SECTOR_HIGH;
    link_entry_wr3();
}

void CZavroBiosHI::link_entry_wr2() { link_entry_wr(LINK_COPY_LOW); }

void CZavroBiosHI::link_entry_wr3() { link_entry_wr(LINK_COPY_HIGH); }

// The buffer goes to the working copy, its status sector after it, and the
// copy read back to the write target; the buffer then holds the target.
void CZavroBiosHI::link_entry_wr(uint32_t copySector) {
    // ulWriteStart names the copy that the status sector describes; the caller must have set
    // ulWriteTarget beforehand.
    ulWriteStart = copySector;
    // The header bytes are zeroed before crc_cal, so the CRC kept in aCrcList covers the buffer
    // exactly as it is written.
    put_sect_byte(0, 0);
    put_sect_byte(1, 0);
    crc_cal();
    aCrcList[0] = crc_low();
    aCrcList[1] = crc_high();
    set_random_sector(copySector);
    sector_wr_LBA(0);

    memory_clear();
    build_status_sector(LINK_COPY_FIELD, LINK_COPY_FIELD, LINK_COPY_FIELD, 1);
    set_random_sector(copySector + 1);
    sector_wr_LBA(0);

    // The target is overwritten only after the copy and its status sector are on the card, and
    // from the copy as read back, not from memory.
    read_sector_into_buffer(copySector);
    set_random_sector(ulWriteTarget);
    sector_wr_LBA(0);
}

// Over a buffer cleared to 0xFF: mark, write target and start, the three
// fields, the first pairs of the CRC list and the status CRC.
void CZavroBiosHI::build_status_sector(uint8_t kind, uint8_t count, uint8_t nextSector, uint16_t pairs) {
    put_sect_byte(0, STATUS_MARK);
    put_sect_byte(1, 0);
    put_sector_hml(STATUS_TARGET, ulWriteTarget);
    put_sector_hml(STATUS_START, ulWriteStart);
    put_sect_byte(STATUS_KIND, kind);
    put_sect_byte(STATUS_COUNT, count);
    put_sect_byte(STATUS_NEXT_SECTOR, nextSector);
    // pairs counts two-byte entries; with pairs 1, aCrcList[0] and aCrcList[1] are copied.
    for (uint16_t i = 0; i < 2 * pairs; ++i) put_sect_byte(STATUS_CRC_LIST + i, aCrcList[i]);
    status_crc_cal();
    put_sect_byte(CRC_POS, crc_low());
    put_sect_byte(CRC_POS + 1, crc_high());
}

// ---- Link-entry refresh ----

uint32_t CZavroBiosHI::walk_bound() const { return clsImage.uiSectorCount(); }

// Both arrays have one zeroed slot per sector below CHAIN_SECTOR_LIMIT. end holds a chain's last
// sector plus one, so 0 means unknown; walk holds the number of the pass that last visited the
// sector.
CZavroBiosHI::tChainMemo::tChainMemo() : end(CHAIN_SECTOR_LIMIT, 0), walk(CHAIN_SECTOR_LIMIT, 0) {}

// Follows the chain from ulCurrentSector, leaves ulCurrentSector on its last sector and returns
// true when that differs from the start. For example, 100 → 101 → 102 with 102 marked last records
// end 103 for all three sectors, so a later walk from 101 jumps to 102 without a read.
bool CZavroBiosHI::follow_chain(tChainMemo& memo, bool& complete) {
    const uint32_t start = ulCurrentSector;
    const uint32_t bound = walk_bound();
    // A fresh pass number lets walk catch a sector seen twice in this walk without clearing the
    // array.
    ++memo.current;
    memo.path.clear();
    complete = true;
    for (uint32_t steps = 0;; ++steps) {
        const uint32_t sector = ulCurrentSector;
        if (sector < CHAIN_SECTOR_LIMIT) {
            if (memo.end[sector] != 0) {
                set_random_sector(memo.end[sector] - 1);
                break;
            }
            // A sector already seen in this pass means a loop, and bound steps cap long chains;
            // either one leaves the walk incomplete.
            if (memo.walk[sector] == memo.current || steps == bound) {
                complete = false;
                break;
            }
            memo.walk[sector] = memo.current;
            memo.path.push_back(sector);
        }
        if (sector_rd2_LBA() != 0) {
            complete = false;
            break;
        }
        // A header with HEADER_LAST set, or with both bytes 0, ends the chain here. Otherwise
        // bytes 0 and 1 give the next sector, high byte first.
        if ((get_sect_byte(0) & HEADER_LAST) != 0 || (get_sect_byte(0) | get_sect_byte(1)) == 0) break;
        set_random_sector((static_cast<uint32_t>(get_sect_byte(0)) << 8) | get_sect_byte(1));
    }
    // Every sector on the path, even after an incomplete walk, records where this walk stopped.
    for (uint32_t sector : memo.path) memo.end[sector] = ulCurrentSector + 1;
    return ulCurrentSector != start;
}

// One memo serves all count entries, so chain parts the entries share are read once.
// LINK_MODE_MAXIMUM only raises uiLinkEntryMax, LINK_MODE_ENTRIES only rewrites entries, and any
// other mode does both.
void CZavroBiosHI::sub_update_link_entry(uint16_t count, uint8_t mode) {
    tChainMemo memo;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t at = LINK_ENTRY_BASE + LINK_ENTRY_SIZE * i;
        set_random_sector(get_sector_hml(at));
        bool complete = false;
        if (!follow_chain(memo, complete)) continue;
        uchReceiptFlags |= RECEIPT_CHAIN_GREW;
        const uint16_t reached = static_cast<uint16_t>(ulCurrentSector & 0xFFFF);
        if (mode != LINK_MODE_ENTRIES && reached > uiLinkEntryMax) uiLinkEntryMax = reached;
        if (mode != LINK_MODE_MAXIMUM) put_sector_hml(at, ulCurrentSector);
    }
}

void CZavroBiosHI::update_link_entry_reset() {
    read_sector_into_buffer(LINK_SECTOR_HIGH);
    // Bytes 1 and 2 after CHAIN_FRONT_POS, high byte first, hold the front's low 16 bits, the same
    // width as the values kept from chain ends.
    uiLinkEntryMax = static_cast<uint16_t>((get_sect_byte(CHAIN_FRONT_POS + 1) << 8) | get_sect_byte(CHAIN_FRONT_POS + 2));
    ulTranFront = get_sector_hml(TRAN_FRONT_POS);
    // The flag is cleared before both passes, so afterwards it means a chain in either link sector
    // moved.
    uchReceiptFlags &= static_cast<uint8_t>(~RECEIPT_CHAIN_GREW);
    sub_update_link_entry(FILES_IN_HIGH_SECTOR, LINK_MODE_MAXIMUM);

    read_sector_into_buffer(LINK_SECTOR_LOW);
    ulWriteTarget = LINK_SECTOR_LOW;
    sub_update_link_entry(FILES_IN_LOW_SECTOR, LINK_MODE_BOTH);
    ulChainFront = uiLinkEntryMax;
    // If any chain moved, the chain front goes one sector past the highest end reached.
    if ((uchReceiptFlags & RECEIPT_CHAIN_GREW) != 0) ulChainFront = sector_after(ulChainFront, 1);
    link_entry_wr2();

    // The transaction front is searched after the low sector is written and before the high
    // sector, which stores both fronts.
    search_tran_lst();
    refresh_high_link_sector();
}

// Sector 3 with its chains followed to their ends and the fronts, rewritten.
void CZavroBiosHI::refresh_high_link_sector() {
    read_sector_into_buffer(LINK_SECTOR_HIGH);
    ulWriteTarget = LINK_SECTOR_HIGH;
    // ENTRIES mode leaves uiLinkEntryMax as it is; ulChainFront and ulTranFront must already be
    // settled.
    sub_update_link_entry(FILES_IN_HIGH_SECTOR, LINK_MODE_ENTRIES);
    put_sector_hml(CHAIN_FRONT_POS, ulChainFront);
    put_sector_hml(TRAN_FRONT_POS, ulTranFront);
    link_entry_wr3();
}

// ---- Transaction front ----

// The recorded front moves down to the newest written sector: steps of 20
// while sectors are written, then 10, 5, 2 and 1. Sector 0 is the bottom.
void CZavroBiosHI::search_tran_lst() {
    bool headerKnown = false;
    set_random_sector(ulTranFront);
    // This pass runs at most walk_bound() / 20 + 1 steps. It stops at sector 0, at an unreadable
    // header or at a blank one.
    for (uint32_t steps = walk_bound() / COARSE_STEP + 1; steps > 0; --steps) {
        const uint32_t before = ulCurrentSector;
        sect_num_minus_int(COARSE_STEP);
        if (ulCurrentSector == before || !read_header(ulCurrentSector) || header_blank()) break;
        ulTranFront = ulCurrentSector;
    }

    set_random_sector(ulTranFront);
    // Steps halve by integer division, 20 → 10 → 5 → 2 → 1, and each step is tried from
    // ulTranFront. For example, after a coarse stop at 960 with 953 the lowest written sector: 950
    // fails, 955 and 953 pass, 952 fails, and 953 remains.
    for (uint16_t step = COARSE_STEP; step != 1;) {
        step /= 2;
        const uint32_t before = ulCurrentSector;
        sect_num_minus_int(step);
        if (ulCurrentSector == before || !read_header(ulCurrentSector) || header_blank()) {
            set_random_sector(ulTranFront);
            continue;
        }
        ulTranFront = ulCurrentSector;
        uchLastHeaderByte = get_sect_byte(0);
        headerKnown = true;
        if (step != 1) continue;
        // This extra sector makes the fine steps total 19, one less than the coarse step, so any
        // sector between the coarse stop and the next coarse step can be reached.
        sect_num_minus_int(1);
        if (ulCurrentSector != ulTranFront && read_header(ulCurrentSector) && !header_blank()) {
            ulTranFront = ulCurrentSector;
            uchLastHeaderByte = get_sect_byte(0);
        }
    }

    // Nothing written below: the front's own header decides; a blank front stays.
    if (!headerKnown) {
        if (!read_header(ulTranFront) || header_blank()) return;
        uchLastHeaderByte = get_sect_byte(0);
    }
    const uint8_t last = uchLastHeaderByte;
    // The front moves FRONT_CORRECTION sectors forward when the last header byte is below
    // HEADER_LAST and is not FRONT_FULL_WITH_HIGH_OFFSET, or when it is above HEADER_LAST | 0x0F.
    if ((last < HEADER_LAST && last != FRONT_FULL_WITH_HIGH_OFFSET) || last > (HEADER_LAST | 0x0F))
        ulTranFront = sector_after(ulTranFront, FRONT_CORRECTION);
}

// ---- Last receipt ----

void CZavroBiosHI::closed_receipt() {
    uiReceiptLength = 0;
    uchReceiptFlags &= static_cast<uint8_t>(~RECEIPT_OPEN);
}

void CZavroBiosHI::get_last_receipt_info() {
    uchFullSectorFlag = 0;
    read_sector_into_buffer(ulTranFront);
    const uint8_t head0 = get_sect_byte(0);
    const uint8_t head1 = get_sect_byte(1);
    if (header_blank()) return closed_receipt();

    uint16_t position;
    uint8_t low;
    uint8_t flags;
    // Here the trailer's flags byte is this sector's first data byte, and its low byte is the last
    // byte of the sector after the front, which then stays in the buffer.
    if (head1 == 1 && (head0 & HEADER_OFFSET_BIT8) == 0) {
        position = 1;
        flags = get_sect_byte(DATA_START);
        read_sector_into_buffer(sector_after(ulTranFront, 1));
        low = get_sect_byte(SECTOR_SIZE - 1);
    } else if ((head0 & HEADER_LAST) == 0) {
        uchFullSectorFlag = 1;
        position = DATA_BYTES;
        low = get_sect_byte(DATA_BYTES);
        flags = get_sect_byte(DATA_BYTES + 1);
    } else {
        position = header_offset();
        // A trailer whose second byte would fall outside the sector counts as closed.
        if (position + 1 >= SECTOR_SIZE) return closed_receipt();
        low = get_sect_byte(position);
        flags = get_sect_byte(position + 1);
    }

    // The top two bits of flags give the trailer kind: 0 is closed and 1 is open; other kinds
    // leave the receipt state as it was.
    switch (flags >> 6) {
        case 0:
            closed_receipt();
            // A closed trailer away from positions 1 and DATA_BYTES marks a receipt starting at
            // that position when the header has HEADER_RECEIPT_START.
            if (position != 1 && position != DATA_BYTES && (head0 & HEADER_RECEIPT_START) != 0) {
                uchReceiveFlags |= RECEIVE_RECEIPT_MARK;
                uiReceiptOffset = position;
            }
            break;
        case 1:
            // For example, low byte 0x34 with flags & TRAILER_HIGH_BITS equal to 1 gives 52 + 256
            // = 308.
            uiReceiptLength = static_cast<uint16_t>(low + (flags & TRAILER_HIGH_BITS) * 256);
            uchReceiptFlags |= RECEIPT_OPEN;
            find_open_receipt_start(position);
            break;
        default:
            break;
    }
}

// Walks back from the open receipt's trailer to the trailer before it when
// that lies in the same sector: the receipt then begins in this sector.
void CZavroBiosHI::find_open_receipt_start(uint16_t position) {
    // Each step back uses uiReceiptLength, while span holds the length of the trailer just
    // reached. For example, position 300 with length 100 puts the earlier trailer at 300 - 2 - 100
    // = 198; if the flags at 199 are kind 0, the mark is set at 198.
    int at = position;
    int span = uiReceiptLength;
    while (at > 3) {
        // Stops when the record ending here needs more than at - 4 bytes, meaning it began in an
        // earlier sector; position 1 never enters the loop.
        if (at - 4 < span) return;
        const int previous = at - 2 - uiReceiptLength;
        if (previous < DATA_START) return;
        at = previous;
        const uint8_t flags = get_sect_byte(static_cast<uint16_t>(at + 1));
        if ((flags >> 6) == 0) {
            uchReceiveFlags |= RECEIVE_RECEIPT_MARK;
            uiReceiptOffset = static_cast<uint16_t>(at);
            return;
        }
        span = get_sect_byte(static_cast<uint16_t>(at)) + (flags & TRAILER_HIGH_BITS) * 256;
    }
}
