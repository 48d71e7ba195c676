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

// The format header in sector 0: fields by their offsets (all multi-byte
// fields little-endian); the module checks the version text and copies three
// block numbers, the journal side reads them all.
constexpr char FORMAT_VERSION[] = "2.13";
constexpr uint32_t FORMAT_VERSION_SIZE = 4;
constexpr uint32_t FORMAT_SUBSIDIARY = 4;     // 16 characters, no NUL
constexpr uint32_t FORMAT_CREATED = 20;       // day, month 0..11, year - 1900, hour, minute
constexpr uint32_t FORMAT_CREATED_SIZE = 5;
constexpr uint32_t FORMAT_MODULE_ID = 28;     // 16 characters, no NUL
constexpr uint32_t FORMAT_MODULE_ID_SIZE = 16;
constexpr uint32_t FORMAT_ID_DIGITS = 36;     // four base-36 digits, least significant first
constexpr uint32_t FORMAT_PAGESIZE = 44;
constexpr uint32_t FORMAT_BLOCKSIZE = 48;
constexpr uint32_t FORMAT_BLOCKS = 52;
constexpr uint32_t FORMAT_BADBADDR = 56;
constexpr uint32_t FORMAT_RMAPADDR = 60;
constexpr uint32_t FORMAT_START128 = 64;
constexpr uint32_t FORMAT_START64 = 68;
constexpr uint32_t FORMAT_START0 = 72;
constexpr uint32_t FORMAT_START192 = 76;
constexpr uint32_t FORMAT_FIRST192 = 80;
constexpr uint32_t FORMAT_FIRSTNDX = 82;
constexpr uint32_t FORMAT_LASTNDX = 84;
constexpr uint32_t FORMAT_NDXCOUNT = 86;
constexpr uint32_t FORMAT_HEADER_BYTES = 88;
constexpr uint32_t FORMAT_HEADER_DESCRIPTOR = 0xC8058;  // committed, not under repair, bit 15, 88 bytes used
constexpr uint16_t MAX_INDEX_BLOCKS = 200;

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
constexpr uint8_t JOURNAL_READY = 0;
constexpr uint8_t JOURNAL_FLASH_MISSING = 129;
constexpr uint8_t JOURNAL_NOT_READY = 132;    // also the status of a store never started
constexpr uint8_t JOURNAL_NO_DEVICE = 133;
constexpr uint8_t JOURNAL_UNFORMATTED = 136;
constexpr uint8_t JOURNAL_VERSION_MISMATCH = 137;
constexpr uint8_t JOURNAL_INTERNAL_ERROR = 138;
constexpr uint8_t JOURNAL_FAILED_BIT = 0x80;  // start-up failures and internal errors
constexpr uint16_t KEY_LENGTH_UNKNOWN = 0xFFFF;

// Statuses of the link and of the journal streams.
constexpr uint8_t EJ_MODULE_FULL = 243;       // no block left: the journal is full
constexpr uint8_t EJ_DATA_SMALLER = 245;      // comparison: the given byte is smaller (or the record shorter)
constexpr uint8_t EJ_DATA_GREATER = 246;      // comparison: the given byte is greater
constexpr uint8_t EJ_OTHER_RECORD = 247;      // the record is not the one compared
constexpr uint8_t EJ_NO_KEY = 247;            // the index holds no (further) value under the key
constexpr uint8_t EJ_MARKER = 254;            // a checkpoint marker was read
constexpr uint8_t EJ_END_OF_STREAM = 255;

// Error details set just before 138 is returned.
// The flash link:
constexpr uint8_t DETAIL_DLCODE_SIZE = 17;    // code-memory size code above 17
constexpr uint8_t DETAIL_SETRDHDR = 18;       // SetRdHdr refused
constexpr uint8_t DETAIL_SETRDSECT = 19;      // SetRdSect refused
constexpr uint8_t DETAIL_SETRDTEMPHDR = 20;   // SetRdTempHdr refused
constexpr uint8_t DETAIL_SETRDTEMPSECT = 21;  // SetRdTempSect refused
constexpr uint8_t DETAIL_WRTMPSECT = 22;      // unexpected reply to WrTmpSect
constexpr uint8_t DETAIL_REPAIR = 23;         // unexpected reply to Repair
constexpr uint8_t DETAIL_CHKNDX = 24;         // ChkNdx refused
constexpr uint8_t DETAIL_WRNDX = 25;          // unexpected reply to WrNdx
constexpr uint8_t DETAIL_CLRNDX = 26;         // unexpected reply to ClrNdx
constexpr uint8_t DETAIL_COMPRESS = 27;       // unexpected reply to Compress
constexpr uint8_t DETAIL_MIGRATE = 28;        // odd reply to Migrate
constexpr uint8_t DETAIL_FLUSH = 29;          // unexpected reply to Flush
constexpr uint8_t DETAIL_HOST_IO = 30;        // the journal image could not be read or written
// The block layer:
constexpr uint8_t DETAIL_TABLE_POSITION = 32; // a table position outside the table's blocks
// The journal streams:
constexpr uint8_t DETAIL_STREAM_NUMBER = 48;  // not one of the four streams (or a sub-file where one is needed)
constexpr uint8_t DETAIL_NOT_STREAM_64 = 49;  // skipping to a data block on another stream
constexpr uint8_t DETAIL_WRITE_SPAN = 50;     // a write would span 32 sectors or more
constexpr uint8_t DETAIL_SECTOR_OVERRUN = 51; // a sector filled while no sector or fewer bytes were announced
constexpr uint8_t DETAIL_FLUSH_SHORT = 52;    // a write ended before all announced bytes came
constexpr uint8_t DETAIL_NO_PREVIOUS = 53;    // stepping back met the end of the stream or found no checkpoint
constexpr uint8_t DETAIL_OUTSIDE_AREA = 54;   // a link, checkpoint or stream end outside its stream's area or block
constexpr uint8_t DETAIL_LINK_LOOP = 55;      // a link back to a block already passed
constexpr uint8_t DETAIL_HEADER_FORM = 56;    // a record header or marker that its stream cannot carry
constexpr uint8_t DETAIL_END_LOST = 57;       // a stream whose start holds data has no temp sector
// The index tree:
constexpr uint8_t DETAIL_INDEX_TREE = 80;     // a tree number other than 0 and 1
constexpr uint8_t DETAIL_EQUAL_KEYS = 81;     // a leaf of 101 equal keys cannot be split
constexpr uint8_t DETAIL_INDEX_DAMAGED = 82;  // a section of the index log that no sound log holds
// Dependent records:
constexpr uint8_t DETAIL_DEPENDENT_MARKER = 64;   // a checkpoint marker where a field or the shared-structure address was due
// Templates, record access and data blocks:
constexpr uint8_t DETAIL_TEMPLATE_SCAN = 96;      // a sub-file not opened, a skip off its end, a template record cut short
constexpr uint8_t DETAIL_ENTRY_FOUND = 97;        // no cache entry for a template a scan found
constexpr uint8_t DETAIL_ENTRY_WRITTEN = 98;      // no cache entry for a template just written
constexpr uint8_t DETAIL_ENTRY_READ = 99;         // no cache entry for a template a scan read
constexpr uint8_t DETAIL_SEARCH_START = 100;      // a search stepped back to the start of the stream
constexpr uint8_t DETAIL_SEARCH_MARKER = 101;     // skipping a boundary marker met the end of the stream
constexpr uint8_t DETAIL_SEARCH_RECORD = 102;     // a document-start record cut short by the end or a marker
constexpr uint8_t DETAIL_KEY_TEMPLATE = 103;      // the first document template could not be read
constexpr uint8_t DETAIL_KEY_LENGTH = 104;        // its key length could not be read, or is not a key the search can take
constexpr uint8_t DETAIL_LAST_DOCUMENT = 105;     // the last document does not open with a document-start record
constexpr uint8_t DETAIL_END_IN_RECORD = 106;     // the end of the stream inside a record, or a step back that did not go back
constexpr uint8_t DETAIL_STREAM_NOT_OPENED = 108; // a stream asked for before the journal was brought up
constexpr uint8_t DETAIL_MARKER_IN_RECORD = 111;  // a marker inside a record, or a data block stored under another number
constexpr uint8_t DETAIL_CURRENT_TEMPLATE = 112;  // the current template could not be read
// The whole-journal queries:
constexpr uint8_t DETAIL_ERASE_REFUSED = 109; // the store never erases a journal

}  // namespace flashstore
