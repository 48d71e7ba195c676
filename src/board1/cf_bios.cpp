// Card access of the first-generation journal board: image binding, the
// current sector number, sector read, write and erase with their retry,
// the sector buffer and its CRC, the fiscal side's direct read, the link
// between the two firmwares and the stubs of the card's registers.
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

namespace {
constexpr uint8_t CARD_COMMAND_ERASE = 0x3C;
constexpr uint8_t CARD_COMMAND_FORMAT = 80;
constexpr uint8_t CARD_READY = 88;           // status of a card that took a command
constexpr uint8_t CARD_READY_SEEKED = 92;
constexpr uint8_t CARD_STATUS_BUSY = 0x80;
constexpr uint8_t DRIVE_HEAD_LBA = 224;
}  // namespace

// Both link directions start empty and the three CRC readiness flags start cleared; no image is
// opened until a path is set and card_present is called.
CZavroBiosHI::CZavroBiosHI() {
    clsToController.vClear();
    clsToFiscal.vClear();
    bCrc8Ready = bCrc16Ready = bCrc32Ready = false;
}

// ---- Image binding ----

void CZavroBiosHI::NAND_SetMFDFile_H1(const char* path) {
    // Any open image is closed before the path changes, so the next card_present opens the new
    // path.
    release_image();
    // Zeroing the whole buffer first means a null path leaves an empty string, which verifyMFDFile
    // treats as no image bound.
    std::memset(szImagePath, 0, sizeof szImagePath);
    if (path != nullptr) std::strncpy(szImagePath, path, IMAGE_PATH_MAX);
}

void CZavroBiosHI::verifyMFDFile() {
    // The image opens lazily, only when none is open and a path is set; a failed open leaves it
    // closed, so each later call tries again.
    if (!clsImage.bIsOpen() && szImagePath[0] != '\0') clsImage.bOpen(szImagePath);
}

void CZavroBiosHI::release_image() { clsImage.vClose(); }

// Every sector access goes through here, so a card counts as present exactly when its image file
// is open.
bool CZavroBiosHI::card_present() {
    verifyMFDFile();
    return clsImage.bIsOpen();
}

// ---- Current sector number ----

void CZavroBiosHI::set_random_sector(uint32_t sector) { ulCurrentSector = sector & SECTOR_NUMBER_MASK; }

// The increment wraps within 24 bits: sector 0xFFFFFF plus one gives 0.
void CZavroBiosHI::sect_num_inc() { ulCurrentSector = sector_after(ulCurrentSector, 1); }

// Unlike sect_num_inc, the decrement stops at 0 instead of wrapping.
void CZavroBiosHI::sect_num_dec() {
    if (ulCurrentSector > 0) --ulCurrentSector;
}

// sector_before leaves the number unchanged when n is larger: sector 3 minus 5 stays 3.
void CZavroBiosHI::sect_num_minus_int(uint16_t n) { ulCurrentSector = sector_before(ulCurrentSector, n); }

void CZavroBiosHI::sect_num_minus_long(uint32_t n) { ulCurrentSector = minus_long(ulCurrentSector, n); }

// Returns 1 only when a is strictly below b; equal numbers give 0.
uint8_t CZavroBiosHI::sect_num_comp(uint32_t a, uint32_t b) { return a < b ? 1 : 0; }

// The subtraction works on the low 16 bits and borrows one from the high part, which is then kept
// to 8 bits: 0x010005 minus 7 gives high 0, low (5 - 7) & 0xFFFF = 0xFFFE, so 0x00FFFE.
uint32_t CZavroBiosHI::minus_long(uint32_t sector, uint32_t n) {
    uint32_t high = sector >> 16;
    const uint32_t low16 = sector & 0xFFFF;
    if (low16 < n) high = (high - 1) & 0xFF;
    return (high << 16) | ((low16 - n) & 0xFFFF);
}

// Adds and wraps at 24 bits, the width of every sector number.
uint32_t CZavroBiosHI::sector_after(uint32_t sector, uint32_t n) { return (sector + n) & SECTOR_NUMBER_MASK; }

uint32_t CZavroBiosHI::sector_before(uint32_t sector, uint32_t n) { return sector < n ? sector : sector - n; }

// ---- Sector buffer ----

uint8_t CZavroBiosHI::get_sect_byte(uint16_t n) const { return aSectorBuffer[n / ROW_SIZE][n % ROW_SIZE]; }

// Byte n sits in row n / 128 at column n % 128: byte 300 is row 2, column 44; n must stay below
// SECTOR_ROWS * ROW_SIZE.
void CZavroBiosHI::put_sect_byte(uint16_t n, uint8_t value) { aSectorBuffer[n / ROW_SIZE][n % ROW_SIZE] = value; }

// Flattens the four rows into one contiguous sector; out must hold SECTOR_SIZE bytes.
void CZavroBiosHI::read_sector_bytes(uint8_t* out) const {
    for (uint16_t row = 0; row < SECTOR_ROWS; ++row) std::memcpy(out + row * ROW_SIZE, aSectorBuffer[row], ROW_SIZE);
}

// The reverse of read_sector_bytes; bytes must hold SECTOR_SIZE bytes.
void CZavroBiosHI::load_sector_bytes(const uint8_t* bytes) {
    for (uint16_t row = 0; row < SECTOR_ROWS; ++row) std::memcpy(aSectorBuffer[row], bytes + row * ROW_SIZE, ROW_SIZE);
}

// Three bytes, most significant first: 0x01, 0x02, 0x03 at at..at+2 give 0x010203, the form of the
// link entries.
uint32_t CZavroBiosHI::get_sector_hml(uint16_t at) const {
    return (static_cast<uint32_t>(get_sect_byte(at)) << 16) | (static_cast<uint32_t>(get_sect_byte(at + 1)) << 8) |
           get_sect_byte(at + 2);
}

// The inverse of get_sector_hml; bits above 23 are dropped.
void CZavroBiosHI::put_sector_hml(uint16_t at, uint32_t sector) {
    put_sect_byte(at, static_cast<uint8_t>(sector >> 16));
    put_sect_byte(at + 1, static_cast<uint8_t>(sector >> 8));
    put_sect_byte(at + 2, static_cast<uint8_t>(sector));
}

// Least significant first: the same three bytes give 0x030201.
uint32_t CZavroBiosHI::get_sector_lmh(uint16_t at) const {
    return get_sect_byte(at) | (static_cast<uint32_t>(get_sect_byte(at + 1)) << 8) |
           (static_cast<uint32_t>(get_sect_byte(at + 2)) << 16);
}

// 0xFF is the blank value, so after this the header reads as blank to header_blank.
void CZavroBiosHI::memory_clear() {
    for (auto& row : aSectorBuffer) std::memset(row, 0xFF, ROW_SIZE);
}

// A header counts as blank only when both of its bytes are 0xFF.
bool CZavroBiosHI::header_blank() const { return get_sect_byte(0) == HEADER_BLANK && get_sect_byte(1) == HEADER_BLANK; }

// The offset has 9 bits, with bit 0 of byte 0 as bit 8: bytes 0x81, 0xFE give 0x1FE = 510.
uint16_t CZavroBiosHI::header_offset() const {
    return static_cast<uint16_t>(((get_sect_byte(0) & HEADER_OFFSET_BIT8) << 8) | get_sect_byte(1));
}

// ---- Controller sector access ----

uint8_t CZavroBiosHI::sub_sector_rd_LBA() {
    if (!card_present()) return 1;
    uint8_t bytes[SECTOR_SIZE] = {};
    // The read's result is not checked; the local starts zeroed, so bytes the read does not fill
    // load as zero.
    clsImage.uRead(ulCurrentSector, 0, bytes, SECTOR_SIZE);
    std::memset(aSectorBuffer, 0, sizeof aSectorBuffer);
    load_sector_bytes(bytes);
    return 0;
}

// Only the two header bytes are replaced; the rest of the buffer keeps what it held before, which
// is enough for header_blank and header_offset.
uint8_t CZavroBiosHI::sub_sector_rd2_LBA() {
    if (!card_present()) return 1;
    uint8_t header[2] = {};
    clsImage.uRead(ulCurrentSector, 0, header, 2);
    put_sect_byte(0, header[0]);
    put_sect_byte(1, header[1]);
    return 0;
}

// Writes the whole buffer, flattened, to the current sector.
uint8_t CZavroBiosHI::sub_sector_wr_LBA() {
    if (!card_present()) return 1;
    uint8_t bytes[SECTOR_SIZE];
    read_sector_bytes(bytes);
    clsImage.vWrite(ulCurrentSector, bytes);
    return 0;
}

// The command stub reports success whenever the image is open, so a present card has its sector
// overwritten with 0xFF, and an absent one gives 1.
uint8_t CZavroBiosHI::sub_sector_eras_LBA() {
    if (send_com_to_CF_LBA(CARD_COMMAND_ERASE) == 0) return 1;
    send_ff_to_sector();
    return 0;
}

// One attempt, a card reset and a second attempt; a second failure sets the
// controller error code.
uint8_t CZavroBiosHI::run_sector_op(uint8_t (CZavroBiosHI::*attempt)(), uint8_t check) {
    // The reset runs only before the second attempt; a nonzero check also requires check_CF_error
    // to return 0.
    for (int tries = 0; tries < 2; ++tries) {
        if (tries > 0) reset_check_CF();
        if ((this->*attempt)() == 0 && (check == 0 || check_CF_error() == 0)) return 0;
    }
    set_card_error();
    CF_unrecovery_err_pro();
    return 1;
}

void CZavroBiosHI::set_card_error() {
    // The busy bit of the last card status picks CARD_BUSY over CARD.
    uchControllerError = (uiCFStatus & CARD_STATUS_BUSY) != 0 ? ctlerror::CARD_BUSY : ctlerror::CARD;
}

uint8_t CZavroBiosHI::sector_rd_LBA() { return run_sector_op(&CZavroBiosHI::sub_sector_rd_LBA, 0); }

uint8_t CZavroBiosHI::sector_rd2_LBA() { return run_sector_op(&CZavroBiosHI::sub_sector_rd2_LBA, 0); }

uint8_t CZavroBiosHI::sector_wr_LBA(uint8_t check) { return run_sector_op(&CZavroBiosHI::sub_sector_wr_LBA, check); }

uint8_t CZavroBiosHI::sector_eras_LBA(uint8_t check) {
    return run_sector_op(&CZavroBiosHI::sub_sector_eras_LBA, check);
}

// The sector number is set even when the header read fails.
bool CZavroBiosHI::read_header(uint32_t sector) {
    set_random_sector(sector);
    return sector_rd2_LBA() == 0;
}

// The result is dropped; a failure still shows in uchControllerError, set by run_sector_op.
void CZavroBiosHI::read_sector_into_buffer(uint32_t sector) {
    set_random_sector(sector);
    sector_rd_LBA();
}

// The count and the three bytes of the 24-bit sector number, low first, go to registers 2..5, then
// drive/head and the command; success is 1, given by either ready status.
uint8_t CZavroBiosHI::format_sector(uint8_t count) {
    sub_register_wr(2, count);
    sub_register_wr(3, static_cast<uint8_t>(ulCurrentSector));
    sub_register_wr(4, static_cast<uint8_t>(ulCurrentSector >> 8));
    sub_register_wr(5, static_cast<uint8_t>(ulCurrentSector >> 16));
    sub_register_wr(6, DRIVE_HEAD_LBA);
    sub_register_wr(7, CARD_COMMAND_FORMAT);
    return uiCFStatus == CARD_READY || uiCFStatus == CARD_READY_SEEKED ? 1 : 0;
}

void CZavroBiosHI::crc_cal() {
    // A CRC16 seeded with 0xFFFF runs over the four rows in order, as over one 512-byte block,
    // then is split into its low and high bytes.
    uint16_t crc = 0xFFFF;
    for (const auto& row : aSectorBuffer) crc = CRC_RecomputeCRC16(crc, row, ROW_SIZE);
    uiCrcLow = crc & 0xFF;
    uiCrcHigh = crc >> 8;
}

void CZavroBiosHI::status_crc_cal() {
    // Only row 0, bytes 0..127, is covered, the span of a status sector's CRC.
    const uint16_t crc = CRC_RecomputeCRC16(0xFFFF, aSectorBuffer[0], ROW_SIZE);
    uiCrcLow = crc & 0xFF;
    uiCrcHigh = crc >> 8;
}

// ---- The fiscal side's direct read ----

uint8_t CZavroBiosHI::read_sector(uint8_t* buffer) {
    if (!card_present()) return 1;
    uint8_t bytes[SECTOR_SIZE];
    // A short read zeroes the caller's whole buffer before reporting 1.
    if (clsImage.uRead(ulCurrentSector, 0, bytes, SECTOR_SIZE) != SECTOR_SIZE) {
        std::memset(buffer, 0, SECTOR_SIZE);
        return 1;
    }
    std::memcpy(buffer, bytes, SECTOR_SIZE);
    // The high byte of the current number stays, and the sector's two header bytes supply the
    // middle and low bytes: current 0x050000 with header 0x01, 0x2C becomes 0x05012C.
    ulCurrentSector = (ulCurrentSector & 0xFF0000) | (static_cast<uint32_t>(bytes[0]) << 8) | bytes[1];
    return 0;
}

// ---- Link ----

void CZavroBiosHI::ej_to_fisc(uint8_t byte) { clsToFiscal.bPush(byte); }

// Pops a byte the fiscal side pushed with put_fisc_to_ej; false when none is waiting, which
// callers treat as a receive failure.
bool CZavroBiosHI::fisc_to_ej(uint8_t& variable) { return clsToController.bPop(variable); }

// The framing hooks around a reply are empty; the bytes go straight onto the queue.
void CZavroBiosHI::ej_to_fisc_start() {}

void CZavroBiosHI::sub_ej_to_fisc(uint8_t byte) { clsToFiscal.bPush(byte); }

void CZavroBiosHI::ej_to_fisc_end() {}

// The fiscal side's end: bytes pushed here are what normal_proc reads as the command and its
// arguments.
bool CZavroBiosHI::put_fisc_to_ej(uint8_t byte) { return clsToController.bPush(byte); }

// The fiscal side drains the controller's replies here, in the order they were pushed.
bool CZavroBiosHI::get_ej_to_fisc(uint8_t& variable) { return clsToFiscal.bPop(variable); }

// The bytes go least significant first: sector 0x0102 with bytes 2 is sent as 0x02, 0x01.
void CZavroBiosHI::send_sector_number(uint32_t sector, uint8_t bytes) {
    ej_to_fisc_start();
    for (uint8_t i = 0; i < bytes; ++i) sub_ej_to_fisc(static_cast<uint8_t>(sector >> (8 * i)));
    ej_to_fisc_end();
}

// ---- Stubs of the card's registers and the board's lines ----

uint8_t CZavroBiosHI::check_CF_error() { return 0; }

// Every command counts as accepted while the image is open.
uint8_t CZavroBiosHI::send_com_to_CF_LBA(uint8_t) { return card_present() ? 1 : 0; }

// Erasing leaves the sector blank.
void CZavroBiosHI::send_ff_to_sector() {
    // An absent card is left alone; a present one has its current sector set to all 0xFF.
    if (!card_present()) return;
    uint8_t blank[SECTOR_SIZE];
    std::memset(blank, 0xFF, sizeof blank);
    clsImage.vWrite(ulCurrentSector, blank);
}

// The register and line stubs do nothing, so get_val leaves its argument unchanged and no register
// write changes uiCFStatus.
void CZavroBiosHI::RAM_clear() {}
void CZavroBiosHI::get_val(uint8_t&) {}
void CZavroBiosHI::register_wr_2byte(uint8_t, uint8_t, uint8_t, uint8_t) {}
void CZavroBiosHI::attr_mem_wr(uint16_t, uint8_t) {}
void CZavroBiosHI::send_addr(uint16_t) {}
void CZavroBiosHI::send_addr_attr(uint16_t) {}
void CZavroBiosHI::send_val(uint8_t) {}
void CZavroBiosHI::JCE_on_out() {}
void CZavroBiosHI::JCE_off_out() {}
void CZavroBiosHI::JCE_on_in() {}
void CZavroBiosHI::JCE_off_in() {}
void CZavroBiosHI::power_failure_proc() {}
void CZavroBiosHI::register_wr(uint8_t, uint8_t) {}
void CZavroBiosHI::register_rd(uint8_t, uint8_t&) {}
void CZavroBiosHI::sub_register_wr(uint8_t, uint8_t) {}

// A reset succeeds only if the image is open or can be opened now; otherwise the
// unrecoverable-error handler runs and 1 is returned.
uint8_t CZavroBiosHI::reset_check_CF() {
    if (card_present()) return 0;
    CF_unrecovery_err_pro();
    return 1;
}

void CZavroBiosHI::CF_unrecovery_err_pro() {}
