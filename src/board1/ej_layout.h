// What the fiscal side of the first-generation journal board knows of the
// card: the sector kinds its driver reads, the record templates with their
// types, capacities and record prefixes, the record walk's marks and the
// sizes of the driver's buffers. One name for each constant.
#pragma once

#include <cstdint>

namespace board1 {

// ---- Sector kinds of the driver's get_sector ----

namespace kind {
constexpr uint8_t STRING_BUCKET = 1;   // file n (0..255), with the bucket as argument
constexpr uint8_t TEMPLATES_1 = 2;     // file 260
constexpr uint8_t TEMPLATES_3 = 3;     // file 259
constexpr uint8_t TEMPLATES_0 = 4;     // file 258
constexpr uint8_t TEMPLATES_4 = 5;     // file 257
constexpr uint8_t TEMPLATES_2 = 6;     // file 262
constexpr uint8_t TEMPLATES_5 = 7;     // file 261
constexpr uint8_t DATA_BLOCKS = 10;    // file 256
constexpr uint8_t NEWEST = 12;         // the transaction front
constexpr uint8_t OLDEST = 13;         // the transaction area start
constexpr uint8_t NEXT = 19;           // the next sector of the walk
}  // namespace kind

// Results of the driver's sector reads.
namespace readresult {
constexpr uint8_t READ = 0;
constexpr uint8_t FAILED = 1;
constexpr uint8_t END = 2;             // read, and the last sector of its chain or area
}  // namespace readresult

// The command-mode and link-state bytes.
constexpr uint8_t LINK_IDLE = 0x80;
constexpr uint8_t LINK_SILENT = 0x01;  // link error: the controller gave no reply
constexpr uint8_t LINK_ERROR_RESULT = 0x80;
constexpr uint8_t DRIVER_READY = 21;
constexpr uint8_t JOURNAL_FULL_WRITE = 1;   // a write found the journal full
constexpr uint8_t JOURNAL_FULL_SPACE = 2;   // no free space left

// ---- Files ----

constexpr uint16_t DATA_BLOCK_FILE = 256;
constexpr uint16_t DATA_LENGTH_MASK = 0x3FFF;   // block lengths: the low 14 bits of the field
constexpr uint16_t BLANK_LENGTH = 0xFFFF;
constexpr uint8_t BLANK_BYTE_LENGTH = 0xFF;
constexpr uint16_t TEMPLATE_LENGTH_MAX = 0xFE;  // a longer two-byte length ends a template file

// ---- Templates ----

constexpr uint8_t TEMPLATE_TYPES = 6;
constexpr uint8_t CACHED_TYPES = 4;             // types 0..3 keep eight templates in RAM
constexpr uint8_t CACHE_SLOTS = 8;
constexpr uint16_t TEMPLATE_SIZE = 256;
constexpr uint16_t TEMPLATE_ID = 0;             // u16, little-endian
constexpr uint16_t TEMPLATE_COUNT = 2;
constexpr uint16_t TEMPLATE_FIELDS = 3;         // 3-byte descriptors: type, flags, width
constexpr uint16_t DESCRIPTOR_SIZE = 3;
constexpr uint16_t DESCRIPTOR_FLAGS = 1;
constexpr uint16_t DESCRIPTOR_WIDTH = 2;
constexpr uint8_t FIELDS_MAX = 83;
constexpr uint8_t FIELD_TYPE_STORED_MAX = 7;    // field types above this are not stored
constexpr uint8_t FIELD_TYPE_SHARED_MAX = 4;    // field types 0..4 go into the shared part
constexpr uint16_t FIRST_FIELD_WIDTH = TEMPLATE_FIELDS + DESCRIPTOR_WIDTH;   // byte 5

namespace ttype {
constexpr uint8_t OPENING = 0;     // opens a document; its first field is the document key
constexpr uint8_t ITEM = 1;        // keeps its fields of types 0..4 in a shared part
constexpr uint8_t CLOSING = 2;
constexpr uint8_t INSIDE = 3;
constexpr uint8_t NONE = 0xFF;     // a lead byte that names no template
}  // namespace ttype

// One template type: its template file, how many templates it can hold and
// how its records' prefixes name a template: one lead byte for the first
// ordinals, then one or two lead bytes each followed by the ordinal less a base.
struct tTemplateType {
    uint8_t uchSectorKind;
    uint16_t uiCapacity;
    uint8_t uchFirstLead;
    uint8_t uchOneByteOrdinals;
    uint8_t uchTwoByteForms;
    uint8_t aTwoByteLead[2];
    uint16_t aTwoByteBase[2];
};

constexpr tTemplateType TEMPLATE_TYPE_TABLE[TEMPLATE_TYPES] = {
    {kind::TEMPLATES_0, 574, 64, 62, 2, {126, 127}, {63, 319}},
    {kind::TEMPLATES_1, 574, 0, 62, 2, {62, 63}, {63, 319}},
    {kind::TEMPLATES_2, 574, 128, 62, 2, {190, 191}, {63, 319}},
    {kind::TEMPLATES_3, 271, 192, 15, 1, {207, 0}, {16, 0}},
    {kind::TEMPLATES_4, 271, 208, 15, 1, {223, 0}, {16, 0}},
    {kind::TEMPLATES_5, 271, 224, 15, 1, {239, 0}, {16, 0}},
};
constexpr uint8_t LEAD_NO_TEMPLATE = 240;   // lead bytes 240..255 name no template

// ---- Records ----

constexpr uint16_t WRITER_RECORD_MAX = 2048;   // the record writer's buffer
constexpr uint16_t SHARED_PART_MAX = 254;   // its length is one byte; 255 marks none
constexpr uint8_t SHARED_PART_MISSING = 255;
constexpr uint16_t SHARED_REFERENCE = 3;    // offset low byte; sector low; sector high + offset bit 8
constexpr uint16_t REPEAT_MAP = 1;
constexpr uint8_t REPEATABLE_FIELDS = 8;
constexpr uint16_t REPEAT_COPY_SIZE = 2048;
constexpr uint8_t OPENINGS_WITHOUT_CLOSE_MAX = 200;
constexpr uint16_t RECEIPT_RUNNING_MAX = 2048;   // a longer run closes the receipt
constexpr uint16_t BLOCKS_BEFORE_INDEX_UPDATE = 100;

// Write modes of transaction records.
namespace writemode {
constexpr uint8_t NONE = 0;
constexpr uint8_t RECEIPT_STARTS = 1;
constexpr uint8_t RECEIPT_GOES_ON = 2;
constexpr uint8_t RECEIPT_ENDS = 3;
}  // namespace writemode
constexpr uint16_t RUNNING_GOES_ON = 0x4000;
constexpr uint8_t WRITE_FAILED = 0x81;

// ---- Data-block index ----

constexpr uint16_t BLOCK_INDEX_BYTES = 4096;
constexpr uint16_t BLOCK_ENTRY_SIZE = 9;
constexpr uint16_t BLOCK_ENTRIES = 455;
constexpr uint16_t BLOCK_ENTRIES_FIXED = 200;   // blocks 1..200 keep their entries
constexpr uint16_t BLOCK_CHECK_BYTES = 30;
constexpr uint16_t BLOCK_COMPARE_PIECE = 126;
constexpr uint16_t BLOCK_DATA_MAX = 16383;

// ---- Transaction area and record walk ----

constexpr uint16_t BLOCK_BUFFER_SIZE = 16384;
// Sector copies of the receipt read-ahead: room for the longest receipt a
// trailer can state (16,383 bytes and its trailer, over at most 34 sectors).
constexpr uint16_t COPY_SECTORS = 34;

namespace walkstatus {
constexpr uint8_t NONE = 0;
constexpr uint8_t END = 2;
constexpr uint8_t ON_RECEIPT = 170;
}  // namespace walkstatus

namespace direction {
constexpr uint8_t NOT_PLACED = 0;
constexpr uint8_t NEWEST = 0x55;
constexpr uint8_t OLDER = 0xAA;
constexpr uint8_t NEWER = 0x7A;
}  // namespace direction

// ---- Receipt search ----

constexpr uint8_t KEY_LENGTH_MAX = 20;
constexpr uint32_t HALVING_WINDOW = 50;
constexpr uint16_t KEY_FROM_LAST_BYTE = 0x0001;

}  // namespace board1
