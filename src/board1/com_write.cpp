// Write commands of the journal controller: a record appended to a file or
// written into the transaction area goes through temporary sectors and a
// status sector before it is committed, so that a write cut short leaves the
// committed data as they were.
#include "board1/bios_H1.h"

using namespace board1;

namespace {
constexpr uint16_t CARD_FULL_REFRESH = 199;  // transaction sectors between link-entry refreshes
constexpr uint8_t WRITE_BLOCKED = 0x80;
constexpr uint32_t ERASED_BELOW_FRONT = 3;
}  // namespace

void CZavroBiosHI::com_wr_LBA() {
    const bool transaction = (uiCommandFlags & CMD_TRANSACTION) != 0;
    // A controller in error gives no reply; a full card takes nothing more.
    if (uchControllerError != ctlerror::NONE || check_CF_full() != 0) return;
    if (!receive_record_length(transaction)) return receive_error();
    const uint16_t length = static_cast<uint16_t>(uiRecordLength + uiLengthField);
    if (transaction) prepare_trailer();
    bShortWrite = length <= SHORT_WRITE_MAX;
    if (bShortWrite) {
        uchDispatchState |= DISPATCH_SHORT;
        if (rcv_all_from_fisc(length) != 0) return;
        ej_to_fisc(reply::RECORD_RECEIVED);
    }
    if (transaction ? !find_transaction_target() : search_file_last_sect() != 0) return;
    const uint16_t count = bShortWrite ? temp_wr_shrt(length, uiWritePosition) : temp_wr_LBA(length, uiWritePosition);
    if (count == 0) return;
    if (!bShortWrite) ej_to_fisc(reply::RECORD_RECEIVED);
    status_wr(count, uchSectorFlags);
    perm_wr(count);
    if (uchCommandCode == command::BOUNDARY) send_sector_number(ulChainFront, 2);
    update_sect_num();
    if (uchControllerError != ctlerror::NONE) return CF_unrecovery_err_pro();
    ej_to_fisc(check_CF_full() != 0 ? reply::WRITE_DONE_FULL : reply::WRITE_DONE);
    if (transaction) finish_receipt();
}

// ---- Receiving the record ----

bool CZavroBiosHI::one_byte_length_file() const {
    const uint16_t file = file_of_flags();
    return file < FIRST_NUMBERED_FILE || file == FIRST_NUMBERED_FILE + 3 || file == FIRST_NUMBERED_FILE + 4;
}

// One length byte for files 0..255, 259 and 260, two (low, high) for the
// others; a length that would read as the end of a file, or a transaction
// record without its trailer, is refused.
bool CZavroBiosHI::receive_record_length(bool transaction) {
    const bool oneByte = !transaction && one_byte_length_file();
    uint8_t low = 0;
    uint8_t high = 0;
    if (!fisc_to_ej(low) || (!oneByte && !fisc_to_ej(high))) return false;
    uiRecordLength = static_cast<uint16_t>(low | (high << 8));
    uiLengthField = transaction ? 0 : (oneByte ? 1 : 2);
    if (oneByte) return uiRecordLength != 0xFF;
    if (transaction) return uiRecordLength >= 2 && uiRecordLength <= RECORD_MAX + 2;
    return uiRecordLength <= RECORD_MAX;
}

// The trailer that closes the record: the receipt's running length with
// this record, and the mark of a receipt that goes on.
void CZavroBiosHI::prepare_trailer() {
    const uint16_t running = static_cast<uint16_t>((uiReceiptLength + uiRecordLength - 2) & RECEIPT_LENGTH_MASK);
    aTrailer[0] = static_cast<uint8_t>(running);
    aTrailer[1] = static_cast<uint8_t>(((running >> 8) & TRAILER_HIGH_BITS) |
                                       ((uchReceiveFlags & RECEIVE_ENDS) != 0 ? 0 : TRAILER_GOES_ON));
}

// Byte index of the record as the card stores it: the length field, then the
// bytes from the link; a transaction record's last two bytes (the fiscal
// side's running length) are kept aside and replaced by the trailer.
bool CZavroBiosHI::record_byte_from_link(uint16_t index, uint8_t& byte) {
    if (index < uiLengthField) {
        byte = static_cast<uint8_t>(uiRecordLength >> (8 * index));
        return true;
    }
    if (!fisc_to_ej(byte)) return false;
    const uint16_t trailerAt = static_cast<uint16_t>(uiRecordLength - 2);
    if ((uiCommandFlags & CMD_TRANSACTION) != 0 && index >= trailerAt) {
        aStated[index - trailerAt] = byte;
        byte = aTrailer[index - trailerAt];
    }
    return true;
}

bool CZavroBiosHI::stated_length_matches() {
    uiStatedLength = static_cast<uint16_t>(aStated[0] | ((aStated[1] & TRAILER_HIGH_BITS) << 8));
    const uint16_t expected = static_cast<uint16_t>((uiReceiptLengthCheck + uiRecordLength - 2) & RECEIPT_LENGTH_MASK);
    if (uiStatedLength == expected) return true;
    uchDispatchState |= DISPATCH_MISMATCH;
    send_error_to_fisc(ERROR_LENGTH_MISMATCH);
    return false;
}

uint8_t CZavroBiosHI::rcv_all_from_fisc(uint16_t length) {
    for (uint16_t i = 0; i < length; ++i) {
        uint8_t byte = 0;
        if (!record_byte_from_link(i, byte)) {
            receive_error();
            return 1;
        }
        aReceiveBuffer[i] = byte;
    }
    if ((uiCommandFlags & CMD_TRANSACTION) != 0 && !stated_length_matches()) return 1;
    return 0;
}

// ---- Where the record goes ----

uint8_t CZavroBiosHI::search_file_last_sect() {
    const uint16_t file = file_of_flags();
    const bool low = file < FILES_IN_LOW_SECTOR;
    read_sector_into_buffer(low ? LINK_SECTOR_LOW : LINK_SECTOR_HIGH);
    const uint16_t index = low ? file : file - FILES_IN_LOW_SECTOR;
    set_random_sector(get_sector_hml(LINK_ENTRY_BASE + LINK_ENTRY_SIZE * index));
    tChainMemo memo;
    bool complete = false;
    follow_chain(memo, complete);
    if (!complete || sector_rd_LBA() != 0) return 1;
    if (header_blank()) {
        uchSectorFlags = SECTOR_BLANK_FILE;
        uiWritePosition = 0;
    } else if ((get_sect_byte(0) & HEADER_LAST) == 0) {
        uchSectorFlags = SECTOR_FULL;
        uiWritePosition = DATA_BYTES;
    } else {
        uchSectorFlags = SECTOR_PARTIAL;
        uiWritePosition = header_offset() < DATA_BYTES ? header_offset() : DATA_BYTES;
    }
    ulWriteTarget = ulCurrentSector;
    ulWriteStart = ulChainFront;
    return 0;
}

CZavroBiosHI::tReceiptMark CZavroBiosHI::header_mark() const {
    const bool marked = (get_sect_byte(0) & (HEADER_LAST | HEADER_RECEIPT_START)) == HEADER_RECEIPT_START;
    return tReceiptMark{marked, marked ? header_offset() : uint16_t{0}};
}

CZavroBiosHI::tReceiptMark CZavroBiosHI::held_mark() const {
    const bool held = (uchReceiveFlags & RECEIVE_RECEIPT_MARK) != 0;
    return tReceiptMark{held, held ? uiReceiptOffset : uint16_t{0}};
}

void CZavroBiosHI::take_transaction_target(uint32_t sector, uint16_t position, tReceiptMark mark) {
    ulWriteTarget = sector;
    uiWritePosition = position;
    stTargetMark = mark;
}

// The newest sector decides: a blank one (only at the area start), a full
// one (the open receipt's trailer at its end is overwritten, or the record
// starts in the sector below), or a partial one (the record follows its
// data, over the open receipt's trailer; a trailer that began in the sector
// above takes the record back there).
bool CZavroBiosHI::find_transaction_target() {
    const uint32_t front = ulTranFront;
    read_sector_into_buffer(front);
    if (uchControllerError != ctlerror::NONE) return false;
    const tReceiptMark none = {false, 0};
    if (header_blank()) {
        if (front != ulAreaStart) {
            uchControllerError = ctlerror::TRANSACTION_FRONT;
            CF_unrecovery_err_pro();
            return false;
        }
        uchSectorFlags = SECTOR_EMPTY_AREA;
        take_transaction_target(front, 0, none);
    } else if ((get_sect_byte(0) & HEADER_LAST) == 0) {
        if (receipt_open()) {
            uchSectorFlags = SECTOR_PARTIAL;
            take_transaction_target(front, DATA_BYTES - 2, header_mark());
        } else {
            uchSectorFlags = SECTOR_FULL;
            memory_clear();
            take_transaction_target(sector_before(front, 1), 0, none);
        }
    } else {
        const uint16_t fill = header_offset() < DATA_BYTES ? header_offset() : DATA_BYTES;
        uchSectorFlags = SECTOR_PARTIAL;
        if (!receipt_open()) {
            take_transaction_target(front, fill, held_mark());
        } else if (fill >= 2) {
            take_transaction_target(front, static_cast<uint16_t>(fill - 2), held_mark());
        } else {
            uchSectorFlags |= SECTOR_NEXT;
            read_sector_into_buffer(sector_after(front, 1));
            take_transaction_target(sector_after(front, 1), static_cast<uint16_t>(DATA_BYTES - 2 + fill), header_mark());
        }
    }
    ulWriteStart = sector_before((uchSectorFlags & SECTOR_NEXT) != 0 ? front : ulWriteTarget, 1);
    return uchControllerError == ctlerror::NONE;
}

// ---- Temporary sectors ----

uint16_t CZavroBiosHI::temp_wr_shrt(uint16_t length, uint16_t position) { return lay_record(length, position); }

uint16_t CZavroBiosHI::temp_wr_LBA(uint16_t length, uint16_t position) { return lay_record(length, position); }

uint8_t CZavroBiosHI::rcv_app_shrt(uint16_t& position, uint16_t& count, uint16_t length) {
    for (; position < SECTOR_SIZE && count < length; ++position, ++count)
        put_sect_byte(position, static_cast<uint8_t>(aReceiveBuffer[count]));
    return 0;
}

uint8_t CZavroBiosHI::rcv_app(uint16_t& position, uint16_t& count, uint16_t length) {
    for (; position < SECTOR_SIZE && count < length; ++position, ++count) {
        uint8_t byte = 0;
        if (!record_byte_from_link(count, byte)) return 1;
        put_sect_byte(position, byte);
    }
    return 0;
}

uint32_t CZavroBiosHI::temporary_sector(uint16_t index) const {
    return (uiCommandFlags & CMD_TRANSACTION) != 0 ? sector_before(ulWriteStart, index) : sector_after(ulWriteStart, index);
}

// The record from data byte position + 2 of the write target (whose content
// the sector buffer holds) on into further sectors, each written with its
// temporary header at the next temporary place; the number of sectors
// written, or 0 when the record did not arrive whole (the temporaries are
// erased).
uint16_t CZavroBiosHI::lay_record(uint16_t length, uint16_t position) {
    const bool transaction = (uiCommandFlags & CMD_TRANSACTION) != 0;
    const bool startsReceipt = transaction && !receipt_open();
    tReceiptMark mark = stTargetMark;
    uint16_t at = static_cast<uint16_t>(position + DATA_START);
    uint16_t placed = 0;
    uint16_t index = 0;
    for (;;) {
        const uint16_t from = at;
        const uint16_t before = placed;
        const uint8_t failed = bShortWrite ? rcv_app_shrt(at, placed, length) : rcv_app(at, placed, length);
        if (failed != 0 || index == CRC_LIST_PAIRS) {
            receive_error();
            break;
        }
        if (startsReceipt && before == 0 && placed > 0) mark = tReceiptMark{true, static_cast<uint16_t>(from - DATA_START)};
        const bool last = placed == length;
        set_temporary_header(last, at, mark);
        crc_cal();
        aCrcList[2 * index] = crc_low();
        aCrcList[2 * index + 1] = crc_high();
        set_random_sector(temporary_sector(index));
        sector_wr_LBA(1);
        ++index;
        if (last) {
            stNewestMark = mark;
            bNewestFull = at == SECTOR_SIZE;
            if (bShortWrite || !transaction || stated_length_matches()) return index;
            break;
        }
        memory_clear();
        at = DATA_START;
        mark = tReceiptMark{false, 0};
    }
    receive_err_proc(index);
    if (transaction) uchReceiveFlags |= RECEIVE_FAILED;
    return 0;
}

// Byte 1 holds the fill offset (510 for a full sector) or, in a full
// transaction sector where a receipt begins, that receipt's offset; bit 0 of
// byte 0 is bit 8 of either.
void CZavroBiosHI::set_temporary_header(bool last, uint16_t end, tReceiptMark mark) {
    const uint16_t fill = static_cast<uint16_t>(end - DATA_START);
    const uint8_t newest = last ? HEADER_TEMP_NEWEST : 0;
    const bool full = end == SECTOR_SIZE;
    if ((uiCommandFlags & CMD_TRANSACTION) != 0 && full && mark.present) return add_rcpt_len_offset(mark.offset, last);
    uint8_t head0 = static_cast<uint8_t>(HEADER_TEMP_WRITTEN | newest | (fill >> 8));
    if ((uiCommandFlags & CMD_TRANSACTION) == 0 || !full) head0 |= HEADER_LAST;
    if ((uiCommandFlags & CMD_TRANSACTION) != 0 && !full && mark.present) head0 |= HEADER_RECEIPT_START;
    put_sect_byte(0, head0);
    put_sect_byte(1, static_cast<uint8_t>(fill));
}

void CZavroBiosHI::add_rcpt_len_offset(uint16_t offset, bool newest) {
    put_sect_byte(0, static_cast<uint8_t>(HEADER_TEMP_WRITTEN | (newest ? HEADER_TEMP_NEWEST : 0) |
                                          HEADER_RECEIPT_START | ((offset >> 8) & HEADER_OFFSET_BIT8)));
    put_sect_byte(1, static_cast<uint8_t>(offset));
}

// Erases count + 1 sectors from the write start, in the write's direction.
void CZavroBiosHI::receive_err_proc(uint16_t count) {
    for (uint16_t i = 0; i <= count; ++i) {
        set_random_sector(temporary_sector(i));
        sector_eras_LBA(1);
    }
}

void CZavroBiosHI::status_wr(uint16_t count, uint8_t sectorFlags) {
    const bool transaction = (uiCommandFlags & CMD_TRANSACTION) != 0;
    memory_clear();
    build_status_sector(transaction ? 1 : 0, static_cast<uint8_t>(count), (sectorFlags & SECTOR_NEXT) != 0 ? 1 : 0,
                        count);
    set_random_sector(temporary_sector(count));
    sector_wr_LBA(1);
}

// ---- Commit ----

void CZavroBiosHI::perm_wr(uint16_t count) {
    uiSectorsWritten = count;
    if ((uiCommandFlags & CMD_TRANSACTION) != 0)
        commit_transaction_sectors(count);
    else
        commit_file_sectors(count);
}

// The first temporary goes to the write target, each further one to the
// place of the one before it; a full sector that goes on names the sector
// that follows it.
void CZavroBiosHI::commit_file_sectors(uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        read_sector_into_buffer(temporary_sector(i));
        const uint8_t head0 = get_sect_byte(0);
        const uint8_t head1 = get_sect_byte(1);
        if (head0 == FILE_TEMP_GOES_ON && head1 == HEADER_FULL_OFFSET) {
            const uint32_t successor = temporary_sector(i);
            put_sect_byte(0, static_cast<uint8_t>(successor >> 8));
            put_sect_byte(1, static_cast<uint8_t>(successor));
        } else if (head0 == FILE_TEMP_LAST_FULL && head1 == HEADER_FULL_OFFSET) {
            put_sect_byte(0, 0);
            put_sect_byte(1, 0);
        } else {
            put_sect_byte(0, static_cast<uint8_t>(head0 & ~HEADER_TEMPORARY));
        }
        set_random_sector(i == 0 ? ulWriteTarget : temporary_sector(i - 1));
        sector_wr_LBA(1);
    }
}

uint32_t CZavroBiosHI::new_transaction_front(uint16_t count) const {
    return sector_after(temporary_sector(static_cast<uint16_t>(count - 1)), (uchSectorFlags & SECTOR_NEXT) != 0 ? 2 : 1);
}

// Every temporary moves one sector up (two when the record began in the
// sector above the front, after which the three sectors below the new front
// are erased).
void CZavroBiosHI::commit_transaction_sectors(uint16_t count) {
    const uint32_t shift = (uchSectorFlags & SECTOR_NEXT) != 0 ? 2 : 1;
    for (uint16_t i = 0; i < count; ++i) {
        read_sector_into_buffer(temporary_sector(i));
        put_sect_byte(0, static_cast<uint8_t>(get_sect_byte(0) & ~HEADER_TEMPORARY));
        set_random_sector(sector_after(temporary_sector(i), shift));
        sector_wr_LBA(1);
    }
    if (shift == 1) return;
    const uint32_t front = new_transaction_front(count);
    for (uint32_t k = 1; k <= ERASED_BELOW_FRONT; ++k) {
        set_random_sector(sector_before(front, k));
        sector_eras_LBA(1);
    }
}

void CZavroBiosHI::update_sect_num() {
    if ((uiCommandFlags & CMD_TRANSACTION) == 0) {
        ulChainFront = sector_after(ulChainFront, uiSectorsWritten - 1U);
        return;
    }
    const uint32_t front = new_transaction_front(uiSectorsWritten);
    if (front < ulTranFront) uiTranSinceRefresh = static_cast<uint16_t>(uiTranSinceRefresh + (ulTranFront - front));
    ulTranFront = front;
}

// ---- After the write ----

void CZavroBiosHI::finish_receipt() {
    uiReceiptLength = static_cast<uint16_t>((uiReceiptLength + uiRecordLength - 2) & RECEIPT_LENGTH_MASK);
    uiReceiptLengthCheck = static_cast<uint16_t>((uiReceiptLengthCheck + uiRecordLength - 2) & RECEIPT_LENGTH_MASK);
    uchReceiptFlags |= RECEIPT_OPEN;
    uchReceiveFlags = static_cast<uint8_t>((uchReceiveFlags & ~(RECEIVE_RECEIPT_MARK | RECEIVE_FAILED)) |
                                           (stNewestMark.present ? RECEIVE_RECEIPT_MARK : 0));
    uiReceiptOffset = stNewestMark.offset;
    uchFullSectorFlag = bNewestFull ? 1 : 0;
    if ((uchReceiveFlags & RECEIVE_ENDS) == 0) return;
    uiReceiptLength = uiReceiptLengthCheck = 0;
    uchReceiptFlags &= static_cast<uint8_t>(~RECEIPT_OPEN);
    if (uiTranSinceRefresh <= CARD_FULL_REFRESH) return;
    update_link_entry_nom();
    uiTranSinceRefresh = 0;
}

uint8_t CZavroBiosHI::check_CF_full() {
    const int32_t chain = static_cast<int32_t>(ulChainFront & 0xFFFF);
    bool full;
    if (static_cast<int32_t>(CHAIN_SECTOR_LIMIT) - chain < FULL_MARGIN)
        full = true;
    else if ((ulChainFront >> 16) < (ulTranFront >> 16))
        full = false;
    else
        full = static_cast<int32_t>(ulTranFront & 0xFFFF) - chain < FULL_MARGIN;
    if (full) uchWriteBlock = WRITE_BLOCKED;
    return full ? 1 : 0;
}

void CZavroBiosHI::update_link_entry_nom() {
    read_sector_into_buffer(LINK_SECTOR_LOW);
    ulWriteTarget = LINK_SECTOR_LOW;
    sub_update_link_entry(FILES_IN_LOW_SECTOR, LINK_MODE_ENTRIES);
    link_entry_wr2();
    refresh_high_link_sector();
}
