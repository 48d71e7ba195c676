// Layout of a first-generation journal card image and the bytes its journal
// controller exchanges with the fiscal side: one name for each constant.
#pragma once

#include <cstdint>

namespace board1 {

// ---- Slots and sectors ----

constexpr uint32_t SLOT_SIZE = 528;     // one sector slot of the image file
constexpr uint16_t SECTOR_SIZE = 512;   // the sector: the first bytes of its slot
constexpr uint16_t ROW_SIZE = 128;      // the sector buffer holds four rows of this
constexpr uint16_t ROW_STRIDE = 129;    // ... each with one column that is no sector byte
constexpr uint16_t SECTOR_ROWS = 4;
constexpr uint16_t DATA_START = 2;      // chained sectors: bytes 0-1 header, then data
constexpr uint16_t DATA_BYTES = 510;
constexpr uint32_t SECTOR_NUMBER_MASK = 0xFFFFFF;  // sector numbers have 24 bits

// ---- Sector map ----

constexpr uint32_t CONFIG_SECTOR = 0;
constexpr uint32_t FORMAT_SECTOR = 1;
constexpr uint32_t LINK_SECTOR_LOW = 2;    // entries of files 0..169
constexpr uint32_t LINK_SECTOR_HIGH = 3;   // entries of files 170..263 and the fronts
constexpr uint32_t LINK_COPY_LOW = 4;      // working copy and status of sector 2
constexpr uint32_t LINK_COPY_HIGH = 6;     // working copy and status of sector 3
constexpr uint32_t FILE_HEAD_BASE = 10;    // file f begins at sector 10 + f
constexpr uint16_t FILE_COUNT = 264;
constexpr uint16_t FILES_IN_LOW_SECTOR = 170;
constexpr uint16_t FILES_IN_HIGH_SECTOR = FILE_COUNT - FILES_IN_LOW_SECTOR;
constexpr uint32_t FIRST_CHAIN_SECTOR = FILE_HEAD_BASE + FILE_COUNT;  // 274
constexpr uint32_t CHAIN_SECTOR_LIMIT = 32768;  // file chains stay below this
constexpr uint16_t FIRST_NUMBERED_FILE = 256;   // files 256..263 have a command each

// ---- Configuration and format sectors ----

constexpr uint8_t CONFIG_MARK[2] = {'C', '_'};
constexpr uint8_t FORMAT_MARK[2] = {'H', 'j'};
constexpr uint16_t CONFIG_CARD_SECTORS = 43;  // low, middle, high
constexpr uint16_t CONFIG_AREA_START = 77;    // low, middle, high
constexpr uint16_t CRC_POS = 510;             // sector CRC: low byte, then high byte
constexpr uint16_t BLANK_CHECK_BYTES = 16;    // a fresh card has these all 0xFF

// ---- Link-entry sectors ----

constexpr uint16_t LINK_ENTRY_BASE = 2;     // 3-byte entries: high, middle, low
constexpr uint16_t LINK_ENTRY_SIZE = 3;
constexpr uint16_t CHAIN_FRONT_POS = 284;   // in sector 3: high, middle, low
constexpr uint16_t TRAN_FRONT_POS = 287;

// ---- Status sectors ----

constexpr uint8_t STATUS_MARK = 0xA0;
constexpr uint16_t STATUS_TARGET = 2;       // write target: high, middle, low
constexpr uint16_t STATUS_START = 5;        // write start: high, middle, low
constexpr uint16_t STATUS_KIND = 8;         // 1 transaction, 0 file
constexpr uint16_t STATUS_COUNT = 9;        // data sectors written
constexpr uint16_t STATUS_NEXT_SECTOR = 10; // 1 when the record went into the next sector
constexpr uint16_t STATUS_CRC_LIST = 32;    // sector CRC of each data sector
constexpr uint16_t STATUS_CRC_BYTES = 128;  // the status CRC covers bytes 0..127

// ---- Sector headers ----

constexpr uint8_t HEADER_BLANK = 0xFF;
constexpr uint8_t HEADER_LAST = 0x80;          // byte 0: last or partial sector
constexpr uint8_t HEADER_OFFSET_BIT8 = 0x01;   // byte 0: bit 8 of an offset in byte 1
constexpr uint8_t HEADER_RECEIPT_START = 0x02; // byte 0 of a transaction sector
constexpr uint8_t HEADER_TEMP_WRITTEN = 0x10;  // byte 0 of a temporary sector
constexpr uint8_t HEADER_TEMP_NEWEST = 0x08;   // ... the last one of its write
constexpr uint8_t HEADER_TEMPORARY = HEADER_TEMP_WRITTEN | HEADER_TEMP_NEWEST;  // cleared by the commit
constexpr uint8_t HEADER_FULL_OFFSET = 0xFE;   // byte 1 of a full sector (offset 510)
constexpr uint8_t FILE_TEMP_GOES_ON = 0x91;    // full file sector, chain goes on
constexpr uint8_t FILE_TEMP_LAST_FULL = 0x99;  // full file sector, last of the chain

// ---- Transaction record trailer ----

constexpr uint8_t TRAILER_GOES_ON = 0x40;   // second byte: the receipt is still open
constexpr uint8_t TRAILER_HIGH_BITS = 0x3F; // second byte: bits 8-13 of the length
constexpr uint16_t RECEIPT_LENGTH_MASK = 0x3FFF;

// ---- Journal controller commands ----

namespace command {
constexpr uint8_t RANDOM_SECTOR = 1;
constexpr uint8_t FILE_BY_NUMBER = 2;
constexpr uint8_t FILE_256 = 3;     // 3..9 read the heads of files 256..262
constexpr uint8_t FILE_262 = 9;
constexpr uint8_t NEWEST = 11;
constexpr uint8_t OLDEST = 13;
constexpr uint8_t STEP_BACK = 14;
constexpr uint8_t STEP_FORWARD = 15;
constexpr uint8_t LAST_READ = 15;   // codes up to this read
constexpr uint8_t SPACE = 32;
constexpr uint8_t VERSION = 35;
constexpr uint8_t CARD_SERIAL = 36;
constexpr uint8_t BOUNDARY = 81;
constexpr uint8_t APPEND_BY_NUMBER = 82;
constexpr uint8_t APPEND_256 = 83;  // 83..89 append to files 256..262
constexpr uint8_t APPEND_259 = 86;
constexpr uint8_t APPEND_260 = 87;
constexpr uint8_t RECEIPT_START = 91;
constexpr uint8_t RECEIPT_GOES_ON = 92;
constexpr uint8_t RECEIPT_END = 94;
constexpr uint8_t HIGHEST = 94;
}  // namespace command

namespace reply {
constexpr uint8_t SECTOR_READY = 129;
constexpr uint8_t SECTOR_READY_END = 130;
constexpr uint8_t RETRY = 131;
constexpr uint8_t WRITE_DONE = 132;
constexpr uint8_t RECORD_RECEIVED = 134;
constexpr uint8_t WRITE_DONE_FULL = 136;
}  // namespace reply

// Errors the controller sends to the fiscal side.
constexpr uint8_t ERROR_LENGTH_MISMATCH = 7;
constexpr uint8_t ERROR_RECEIVE = 18;

// Controller error codes.
namespace ctlerror {
constexpr uint8_t NONE = 0;
constexpr uint8_t CARD_BUSY = 5;
constexpr uint8_t CARD = 6;
constexpr uint8_t FORMAT = 8;
constexpr uint8_t CONFIG = 9;
constexpr uint8_t TRANSACTION_FRONT = 11;
}  // namespace ctlerror

constexpr char FIRMWARE_VERSION[] = "1.00";
constexpr uint16_t FULL_MARGIN = 41;   // fewer free sectors than this: the card is full
constexpr uint16_t SPACE_RESERVE = 40;

}  // namespace board1
