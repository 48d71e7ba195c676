// The numbers of the journal flash store in one place: the sector geometry of
// the journal image, the statuses of the module side and of the journal side,
// the module command numbers and the error details that go with status 138.
#pragma once

#include <cstdint>

namespace flashstore {

// ---------------------------------------------------------------------------
// Sector slots of the journal image

constexpr uint32_t SECTOR_DATA = 512;                  // data bytes of a sector
constexpr uint32_t SECTOR_SPARE = 16;                  // spare bytes after them
constexpr uint32_t SLOT_SIZE = SECTOR_DATA + SECTOR_SPARE;  // one sector slot: 528 bytes
constexpr uint32_t HALF_SECTOR = 256;                  // each half has its own data code

// Byte numbers within a slot (and within the module buffer).
constexpr uint32_t SPARE_BAD_MARK = 512;
constexpr uint32_t SPARE_TAG = 513;         // u32: bits 0..8 offset in the target sector, 9..31 its number
constexpr uint32_t SPARE_SEQUENCE = 517;
constexpr uint32_t SPARE_DESCRIPTOR = 518;  // 20 bits over 518, 519 and the low nibble of 520
constexpr uint32_t SPARE_HEADER_CODE = 520; // u16: bits 4..15 the header code
constexpr uint32_t SPARE_CODE_TOP = 522;    // code of data bytes 0..255
constexpr uint32_t SPARE_CODE_BOTTOM = 525; // code of data bytes 256..511

constexpr uint8_t GOOD_BLOCK_MARK = 0xFF;
constexpr uint8_t RETIRED_BLOCK_MARK = 0xF0;  // what the module writes into a block it retires
constexpr uint8_t ERASED_BYTE = 0xFF;

// Sector descriptor fields.
constexpr uint32_t DESC_BYTES_USED = 0x003FF;      // bits 0..9
constexpr uint32_t DESC_TO_COME_SHIFT = 10;        // bits 10..14: sectors still to come
constexpr uint32_t DESC_TO_COME = 0x07C00;
constexpr uint32_t DESC_ALWAYS_ONE = 0x08000;      // bit 15
constexpr uint32_t DESC_STREAM_SHIFT = 16;         // bits 16..17: stream code
constexpr uint32_t DESC_STREAM = 0x30000;
constexpr uint32_t DESC_COMMITTED = 0x40000;       // bit 18
constexpr uint32_t DESC_NOT_IN_REPAIR = 0x80000;   // bit 19
constexpr uint32_t DESC_ALL = 0xFFFFF;
constexpr uint32_t TAG_OFFSET = 0x1FF;             // bits 0..8 of the tag
constexpr uint32_t TAG_SECTOR_SHIFT = 9;
constexpr uint32_t TAG_SECTOR_ERASED = 0x7FFFFF;   // tag bits 9..31 never written

// The format header: version text and the module's copies of its block numbers.
constexpr char FORMAT_VERSION[] = "2.13";
constexpr uint32_t FORMAT_VERSION_SIZE = 4;
constexpr uint32_t FORMAT_HEADER_BYTES = 88;
constexpr uint32_t FORMAT_FIRST192 = 80;
constexpr uint32_t FORMAT_FIRSTNDX = 82;
constexpr uint32_t FORMAT_LASTNDX = 84;

constexpr uint8_t STREAM_CODES = 4;   // streams 0, 64, 128 and 192 by their code 0..3
constexpr uint8_t STREAM_192 = 3;

// ---------------------------------------------------------------------------
// Module statuses (the lower layers of the module side)

constexpr uint8_t MODULE_OK = 0;
constexpr uint8_t NO_GOOD_BLOCK = 65;
constexpr uint8_t CHIP_NOT_IDENTIFIED = 66;
constexpr uint8_t WRITE_FAILED = 67;       // a program or erase of the chip failed
constexpr uint8_t NO_FREE_BLOCK = 68;
constexpr uint8_t BAD_BLOCK = 69;
constexpr uint8_t ERASED = 70;
constexpr uint8_t CORRECTED = 71;
constexpr uint8_t UNCORRECTABLE = 72;
constexpr uint8_t OTHER_FORMAT_VERSION = 73;  // the format header carries another version text
constexpr uint8_t FAILED = 129;
// The journal image file could not be read or written (seek, read, write or
// flush failed on the host). Never 67: that would retire good blocks.
constexpr uint8_t HOST_FAILED = 130;

// ---------------------------------------------------------------------------
// Module commands: numbers, states and the statuses they store

enum ModuleCommand : uint8_t {
    CMD_INIT = 1,
    CMD_FMT = 2,
    CMD_DLCODE = 3,
    CMD_SETRDID = 4,
    CMD_SETRDHDR = 5,
    CMD_SETRDSECT = 6,
    CMD_SETRDTEMPHDR = 7,
    CMD_SETRDTEMPSECT = 8,
    CMD_SETRDEND = 9,
    CMD_WRTMPSECT = 10,
    CMD_REPAIR = 11,
    CMD_CHKNDX = 12,
    CMD_WRNDX = 13,
    CMD_CLRNDX = 14,
    CMD_COMPRESS = 15,
    CMD_MIGRATE = 16,
    CMD_FLUSH = 17,
    CMD_VERSION = 126,
};

// Module state byte while a command runs.
constexpr uint8_t STATE_NONE = 0;
constexpr uint8_t STATE_FLASH_FOUND = 1;
constexpr uint8_t STATE_FORMAT_NEEDED = 2;
constexpr uint8_t STATE_READY = 3;

// Statuses a command stores (and answers).
constexpr uint8_t REPLY_REFUSED = 67;          // 'C'
constexpr uint8_t REPLY_FORMAT_NEEDED = 69;    // 'E'
constexpr uint8_t REPLY_NO_FLASH = 71;         // 'G'
constexpr uint8_t REPLY_BLOCK_REPLACED = 73;   // 'I'
constexpr uint8_t REPLY_NO_FREE_BLOCK = 75;    // 'K'
constexpr uint8_t REPLY_SEND_AGAIN = 79;       // 'O'
constexpr uint8_t REPLY_VERSION_MISMATCH = 81; // 'Q'
constexpr uint8_t REPLY_INIT_FAILED = 129;
constexpr uint8_t REPLY_FMT_FAILED = 131;
constexpr uint8_t REPLY_SETRDID_FAILED = 133;
constexpr uint8_t REPLY_SETRDHDR_FAILED = 135;
constexpr uint8_t REPLY_SETRDSECT_FAILED = 137;
constexpr uint8_t REPLY_SETRDTEMPHDR_FAILED = 139;
constexpr uint8_t REPLY_SETRDTEMPSECT_FAILED = 141;
constexpr uint8_t REPLY_WRTMPSECT_FAILED = 145;
constexpr uint8_t REPLY_REPAIR_FAILED = 147;
constexpr uint8_t REPLY_CHKNDX_FAILED = 149;
constexpr uint8_t REPLY_WRNDX_FAILED = 151;
constexpr uint8_t REPLY_CLRNDX_FAILED = 153;
constexpr uint8_t REPLY_COMPRESS_FAILED = 155;
constexpr uint8_t REPLY_MIGRATE_FAILED = 157;
constexpr uint8_t REPLY_FLUSH_FAILED = 159;

// ---------------------------------------------------------------------------
// Sector code verdicts of the journal side

constexpr uint8_t EJ_OK = 0;
constexpr uint8_t EJ_UNCORRECTABLE = 134;
constexpr uint8_t EJ_CORRECTED = 253;

// ---------------------------------------------------------------------------
// Journal statuses and error details

constexpr uint8_t JOURNAL_DONE = 0;
constexpr uint8_t JOURNAL_FULL = 2;
constexpr uint8_t JOURNAL_INTERNAL_ERROR = 138;

// Error details set just before 138 is returned by the flash link.
constexpr uint8_t DETAIL_HOST_IO = 30;  // the journal image could not be read or written

}  // namespace flashstore
