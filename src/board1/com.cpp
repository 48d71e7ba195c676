// Command dispatcher of the journal controller: the command table, the read
// commands that position a sector and reply, and the information commands
// (space, version, card serial number).
#include "board1/bios_H1.h"

using namespace board1;

namespace {
constexpr uint8_t CARD_COMMAND_READ = 0x20;
constexpr uint8_t CARD_COMMAND_IDENTIFY = 0xEC;
constexpr uint8_t CARD_READY = 88;
constexpr uint8_t CARD_READY_SEEKED = 92;
// identify_card accepts the data only when its first two bytes equal this mark.
constexpr uint8_t IDENTIFY_MARK[2] = {0x8A, 0x84};
constexpr uint16_t IDENTIFY_SERIAL = 20;     // serial number: identify bytes 20..39
constexpr uint16_t IDENTIFY_SERIAL_END = 40;
constexpr uint16_t IDENTIFY_BYTES = 128;
// sub_get_CF_info refuses a card that lacks this bit in this byte.
constexpr uint16_t IDENTIFY_CAPABILITIES = 99;
constexpr uint8_t IDENTIFY_LBA = 0x02;
// The card's sector count is stored low byte first.
constexpr uint16_t IDENTIFY_SECTORS = 120;   // low, middle, high
}  // namespace

// Codes 82..89 are the cases of 2..9 run as writes; every code not here does nothing.
const CZavroBiosHI::tCommandRow CZavroBiosHI::aCommandTable[] = {
    {command::RANDOM_SECTOR, CMD_RANDOM, 0, false, 0, &CZavroBiosHI::random_sector_case},
    {command::FILE_BY_NUMBER, CMD_BY_NUMBER | CMD_FILE, 0, true, 0, nullptr},
    {3, 0x4000 | CMD_FILE, 0, false, 0, nullptr},
    {4, 0x2000 | CMD_FILE, 0, false, 0, nullptr},
    {5, 0x1000 | CMD_FILE, 0, false, 0, nullptr},
    {6, 0x0800 | CMD_FILE, 0, false, 0, nullptr},
    {7, 0x0400 | CMD_FILE, 0, false, 0, nullptr},
    {8, 0x0200 | CMD_FILE, 0, false, 0, nullptr},
    {9, 0x0100 | CMD_FILE, 0, false, 0, nullptr},
    {command::NEWEST, CMD_TRANSACTION, READ_NEWEST, false, 0, nullptr},
    {command::OLDEST, CMD_TRANSACTION, READ_OLDEST, false, 0, nullptr},
    {command::STEP_BACK, CMD_TRANSACTION, READ_BACK, false, 0, nullptr},
    {command::STEP_FORWARD, CMD_TRANSACTION, READ_FORWARD, false, 0, nullptr},
    {command::SPACE, 0, 0, false, 0, &CZavroBiosHI::get_CF_space},
    {command::VERSION, 0, 0, false, 0, &CZavroBiosHI::send_firmware_version},
    {command::CARD_SERIAL, 0, 0, false, 0, &CZavroBiosHI::send_CF_serial_number},
    {command::BOUNDARY, CMD_BY_NUMBER | CMD_BOUNDARY | CMD_FILE, 0, true, 0, nullptr},
    {command::APPEND_BY_NUMBER, CMD_BY_NUMBER | CMD_FILE, 0, true, 0, nullptr},
    {83, 0x4000 | CMD_FILE, 0, false, 0, nullptr},
    {84, 0x2000 | CMD_FILE, 0, false, 0, nullptr},
    {85, 0x1000 | CMD_FILE, 0, false, 0, nullptr},
    {86, 0x0800 | CMD_FILE, 0, false, 0, nullptr},
    {87, 0x0400 | CMD_FILE, 0, false, 0, nullptr},
    {88, 0x0200 | CMD_FILE, 0, false, 0, nullptr},
    {89, 0x0100 | CMD_FILE, 0, false, 0, nullptr},
    {command::RECEIPT_START, CMD_TRANSACTION, 0, false, RECEIVE_STARTS, nullptr},
    {command::RECEIPT_GOES_ON, CMD_TRANSACTION, 0, false, RECEIVE_GOES_ON, nullptr},
    {command::RECEIPT_END, CMD_TRANSACTION, 0, false, RECEIVE_ENDS, nullptr},
};

// A linear search returns the first row with the code, or null for codes with no row, such as 10,
// 12, 90 or 93.
const CZavroBiosHI::tCommandRow* CZavroBiosHI::find_command(uint8_t code) {
    for (const tCommandRow& row : aCommandTable)
        if (row.code == code) return &row;
    return nullptr;
}

// The state of one command; the receive flags carry a receipt's framing over.
void CZavroBiosHI::clear_command_state() {
    uchDispatchState = 0;
    uiCommandFlags = 0;
    uchSectorFlags = 0;
    // The status is zeroed for each command, so the ready checks see only a status set during this
    // command.
    uiCFStatus = 0;
    uchReadKind = 0;
}

// One command is handled per call: stale replies are dropped first, then the first waiting byte is
// the code; with no byte waiting, nothing happens.
void CZavroBiosHI::normal_proc() {
    clear_command_state();
    clsToFiscal.vClear();
    uint8_t code = 0;
    if (!fisc_to_ej(code)) return;
    uchCommandCode = code;
    // Codes 0..15 are marked as reads: 14 sets DISPATCH_READ, 32 and 82 do not.
    uchDispatchState = static_cast<uint8_t>(DISPATCH_RUNNING | (code <= command::LAST_READ ? DISPATCH_READ : 0));
    // Codes above 94 are not looked up, so they do nothing.
    const tCommandRow* row = code <= command::HIGHEST ? find_command(code) : nullptr;
    if (row != nullptr) {
        uiCommandFlags = row->commandFlags;
        uchReadKind = row->readKind;
        // Rows with an argument (codes 2, 81 and 82) need one more byte; without it only
        // receive_error runs.
        if (row->argument && !fisc_to_ej(uchArgument)) {
            receive_error();
        } else {
            // The receipt step is set before the action, and an action may clear DISPATCH_RUNNING,
            // as the information commands do, so that neither a read nor a write follows.
            if (row->receiptStep != 0) set_receipt_step(row->receiptStep);
            if (row->action != nullptr) (this->*row->action)();
            if ((uchDispatchState & DISPATCH_RUNNING) != 0) {
                if ((uchDispatchState & DISPATCH_READ) != 0)
                    com_rd_LBA();
                else if (uchWriteBlock == 0)
                    com_wr_LBA();
            }
        }
    }
    // Bytes the command did not take are dropped, so they cannot be read as the next command's
    // code.
    clsToController.vClear();
}

void CZavroBiosHI::random_sector_case() {
    // A sector below the chain front is read as a file sector; one at or above it is read as a
    // transaction sector stepping back.
    if (sect_num_comp(ulCurrentSector, ulChainFront) != 0) {
        uiCommandFlags |= CMD_FILE;
    } else {
        uiCommandFlags |= CMD_TRANSACTION;
        uchReadKind = READ_BACK;
    }
}

// Only the framing bits are replaced. A start resets the receipt's lengths and open flag and drops
// the held receipt mark when the previous newest sector was full; every step clears the
// full-sector flag.
void CZavroBiosHI::set_receipt_step(uint8_t step) {
    uchReceiveFlags = static_cast<uint8_t>((uchReceiveFlags & ~RECEIVE_FRAMING) | step);
    if (step == RECEIVE_STARTS) {
        uchReceiptFlags &= static_cast<uint8_t>(~RECEIPT_OPEN);
        uiReceiptLength = uiReceiptLengthCheck = 0;
        if (uchFullSectorFlag != 0) uchReceiveFlags &= static_cast<uint8_t>(~RECEIVE_RECEIPT_MARK);
    }
    uchFullSectorFlag = 0;
}

void CZavroBiosHI::receive_error() {
    uchDispatchState |= DISPATCH_RECEIVE_ERROR;
    send_error_to_fisc(ERROR_RECEIVE);
}

// ---- Read commands ----

// The file the command flags name: the argument, or 256..263 by the highest file bit.
uint16_t CZavroBiosHI::file_of_flags() const {
    // Without an argument the file comes from the highest bit set, counting down from 0x4000:
    // 0x4000 gives 256, 0x0100 gives 262.
    if ((uiCommandFlags & CMD_BY_NUMBER) != 0) return uchArgument;
    uint16_t file = FIRST_NUMBERED_FILE;
    for (uint16_t bit = 0x4000; bit >= 0x0080 && (uiCommandFlags & bit) == 0; bit >>= 1) ++file;
    return file;
}

void CZavroBiosHI::position_file_head() {
    // File f's head is at sector 10 + f; only codes 2 and 3 send its number, in two bytes: file 5
    // gives sector 15, sent as 15, 0.
    set_random_sector(FILE_HEAD_BASE + file_of_flags());
    if (uchCommandCode == command::FILE_BY_NUMBER || uchCommandCode == command::FILE_256)
        send_sector_number(ulCurrentSector, 2);
}

void CZavroBiosHI::position_transaction() {
    // NEWEST starts at the transaction front and OLDEST at the area start, each sending the
    // three-byte number; the steps resume from ulContinuation, which the previous transaction read
    // left.
    if ((uchReadKind & READ_NEWEST) != 0) {
        set_random_sector(ulTranFront);
        send_sector_number(ulCurrentSector, 3);
    } else if ((uchReadKind & READ_OLDEST) != 0) {
        set_random_sector(ulAreaStart);
        send_sector_number(ulCurrentSector, 3);
    } else {
        set_random_sector(ulContinuation);
    }
}

void CZavroBiosHI::com_rd_LBA() {
    if ((uiCommandFlags & CMD_RANDOM) != 0) {
        // the sector set beforehand stays
    } else if ((uiCommandFlags & CMD_FILE) != 0) {
        position_file_head();
    } else if ((uiCommandFlags & CMD_TRANSACTION) != 0) {
        position_transaction();
    }
    // A last-sector flag overrides any positioning above with the card's last sector.
    if ((uiCommandFlags & CMD_LAST_SECTOR) != 0) set_random_sector(ulCardLastSector);
    fisc_rd_sect_LBA();
    if ((uiCommandFlags & CMD_TRANSACTION) != 0) finish_transaction_read();
}

// The current sector number ends where the read began, and so does the
// continuation sector.
void CZavroBiosHI::finish_transaction_read() {
    // Reading the newest at front 1000 leaves 1001 after the read, and the decrement here brings
    // it back to 1000.
    if ((uchReadKind & (READ_NEWEST | READ_BACK)) != 0)
        sect_num_dec();
    else if ((uchReadKind & (READ_OLDEST | READ_FORWARD)) != 0)
        sect_num_inc();
    ulContinuation = ulCurrentSector;
}

void CZavroBiosHI::fisc_rd_sect_LBA() {
    // Saved so that the retry starts again at the same sector.
    const uint32_t saved = ulCurrentSector;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool done = true;
        if ((uiCommandFlags & CMD_FILE) != 0) {
            // For a file, only the header is read; a header with HEADER_LAST, or with both bytes
            // zero (the form a committed last full sector takes), marks the chain's end.
            done = sector_rd2_LBA() == 0;
            if ((get_sect_byte(0) & HEADER_LAST) != 0 || (get_sect_byte(0) | get_sect_byte(1)) == 0)
                uchSectorFlags |= SECTOR_END;
        }
        done = done && send_com_to_CF_LBA(CARD_COMMAND_READ) != 0;
        if (done) {
            // Newest and back reads move up in sector numbers and end at the area start; oldest
            // and forward reads move down and end at the transaction front.
            if ((uiCommandFlags & CMD_TRANSACTION) != 0 && (uchReadKind & (READ_NEWEST | READ_BACK)) != 0) {
                if (ulCurrentSector == ulAreaStart) uchSectorFlags |= SECTOR_END;
                sect_num_inc();
            } else if ((uiCommandFlags & CMD_TRANSACTION) != 0 && (uchReadKind & (READ_OLDEST | READ_FORWARD)) != 0) {
                if (ulCurrentSector == ulTranFront) uchSectorFlags |= SECTOR_END;
                sect_num_dec();
            } else if ((uiCommandFlags & CMD_LAST_SECTOR) != 0) {
                sect_num_dec();
            }
            break;
        }
        // After the first failure the fiscal side gets RETRY, the card is reset and the sector and
        // end flag are restored; a second failure sets the error code.
        if (attempt == 0) {
            ej_to_fisc(reply::RETRY);
            reset_check_CF();
            set_random_sector(saved);
            uchSectorFlags &= static_cast<uint8_t>(~SECTOR_END);
        } else {
            set_card_error();
        }
    }
    // A controller error, including one left from an earlier command, replaces the reply with the
    // unrecoverable-error handler.
    if (uchControllerError != ctlerror::NONE) return CF_unrecovery_err_pro();
    ej_to_fisc((uchSectorFlags & SECTOR_END) != 0 ? reply::SECTOR_READY_END : reply::SECTOR_READY);
    uchSectorFlags &= static_cast<uint8_t>(~SECTOR_END);
}

// ---- Information commands ----

// Free sectors between the fronts less a reserve of 40, then the card's size.
void CZavroBiosHI::get_CF_space() {
    uchDispatchState &= static_cast<uint8_t>(~DISPATCH_RUNNING);
    // Only the low 16 bits of the chain front count.
    const uint32_t chain = ulChainFront & 0xFFFF;
    // With the transaction front at 5000 and the chain at 1000, free is 4000, and 3960 is sent; a
    // chain at 32740 leaves 28 < 41 sectors below the limit, so 0 is sent.
    uint32_t free = ulTranFront < chain ? 0 : minus_long(ulTranFront, chain);
    if (static_cast<int32_t>(CHAIN_SECTOR_LIMIT) - static_cast<int32_t>(chain) < FULL_MARGIN || free < FULL_MARGIN)
        free = 0;
    else
        free -= SPACE_RESERVE;
    send_sector_number(free, 3);
    // The card's size is its last sector plus one, wrapped to 24 bits.
    send_sector_number(sector_after(ulCardLastSector, 1), 3);
}

void CZavroBiosHI::send_firmware_version() {
    uchDispatchState &= static_cast<uint8_t>(~DISPATCH_RUNNING);
    ej_to_fisc_start();
    // The version goes last character first, without its terminator: "1.00" is sent as '0', '0',
    // '.', '1'.
    for (size_t i = sizeof FIRMWARE_VERSION - 1; i > 0; --i) sub_ej_to_fisc(static_cast<uint8_t>(FIRMWARE_VERSION[i - 1]));
    ej_to_fisc_end();
}

void CZavroBiosHI::send_CF_serial_number() {
    uchDispatchState &= static_cast<uint8_t>(~DISPATCH_RUNNING);
    // The result is dropped; after a second failure retry_identify has already set the error code.
    retry_identify(&CZavroBiosHI::sub_send_CF_serial_number);
}

// The card's identify data into bytes (128): 0 when the card took the
// command and answered with its mark, else 1.
uint8_t CZavroBiosHI::identify_card(uint8_t* bytes) {
    register_wr_2byte(6, 0, 7, CARD_COMMAND_IDENTIFY);
    // Success needs the status left by the identify command to be one of the two ready values.
    if (uiCFStatus != CARD_READY && uiCFStatus != CARD_READY_SEEKED) return 1;
    for (uint16_t i = 0; i < IDENTIFY_BYTES; ++i) get_val(bytes[i]);
    return bytes[0] == IDENTIFY_MARK[0] && bytes[1] == IDENTIFY_MARK[1] ? 0 : 1;
}

uint8_t CZavroBiosHI::sub_send_CF_serial_number() {
    uint8_t identify[IDENTIFY_BYTES] = {};
    if (identify_card(identify) != 0) return 1;
    ej_to_fisc_start();
    // The twenty serial bytes go in the card's own order.
    for (uint16_t i = IDENTIFY_SERIAL; i < IDENTIFY_SERIAL_END; ++i) sub_ej_to_fisc(identify[i]);
    ej_to_fisc_end();
    return 0;
}

uint8_t CZavroBiosHI::get_CF_info() { return retry_identify(&CZavroBiosHI::sub_get_CF_info); }

uint8_t CZavroBiosHI::sub_get_CF_info() {
    uint8_t identify[IDENTIFY_BYTES] = {};
    if (identify_card(identify) != 0 || (identify[IDENTIFY_CAPABILITIES] & IDENTIFY_LBA) == 0) return 1;
    const uint32_t sectors = identify[IDENTIFY_SECTORS] | (identify[IDENTIFY_SECTORS + 1] << 8) |
                             (static_cast<uint32_t>(identify[IDENTIFY_SECTORS + 2]) << 16);
    // The last sector is the count less one, in 24 bits: 1000 sectors give 999, and a count of 0
    // gives 0xFFFFFF.
    ulCardLastSector = (sectors - 1) & SECTOR_NUMBER_MASK;
    // The serial lands in aReceiveBuffer[0..19], over whatever a record left there.
    for (uint16_t i = IDENTIFY_SERIAL; i < IDENTIFY_SERIAL_END; ++i) aReceiveBuffer[i - IDENTIFY_SERIAL] = identify[i];
    return 0;
}

// Two attempts with a card reset between them; a second failure sets the
// controller error code.
uint8_t CZavroBiosHI::retry_identify(uint8_t (CZavroBiosHI::*attempt)()) {
    // The reset runs only when the first attempt fails.
    if ((this->*attempt)() == 0) return 0;
    reset_check_CF();
    if ((this->*attempt)() == 0) return 0;
    set_card_error();
    CF_unrecovery_err_pro();
    return 1;
}

// ---- Stubs of the controller's hardware ----

void CZavroBiosHI::SWI() {}
// The hardware stubs do nothing, and the receive and status reads always give 0.
void CZavroBiosHI::EXT() {}
void CZavroBiosHI::hard_reset_CF() {}
void CZavroBiosHI::port_init() {}
uint8_t CZavroBiosHI::rcv_byte_from_fisc() { return 0; }
uint8_t CZavroBiosHI::rcv_com_from_fisc() { return 0; }
uint8_t CZavroBiosHI::read_fisc_status() { return 0; }
void CZavroBiosHI::ej_status_reg(uint8_t) {}

// An error of a write command reaches the fiscal side instead of its reply.
void CZavroBiosHI::send_error_to_fisc(uint8_t code) { ej_to_fisc(code); }

// Stands for a delay of the controller's processor; here it takes no time.
void CZavroBiosHI::wait(uint32_t) {}
