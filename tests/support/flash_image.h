// Journal images for the flash store's tests, built from the layouts of the
// journal image: 528-byte sector slots, the spare fields, the sector code
// (computed here bit by bit from its definition, not with the store's
// tables), table sectors, temp sectors and the format header.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace flashtest {

constexpr uint32_t SLOT = 528;
constexpr uint32_t DATA = 512;
constexpr uint32_t SECTORS_PER_BLOCK = 256;
constexpr uint32_t BLOCK_BYTES = SECTORS_PER_BLOCK * SLOT;  // 135,168
constexpr uint32_t BLOCKS_III = 4096;
constexpr uint32_t BLOCKS_II = 1024;

// Descriptors as the layout composes them.
constexpr uint32_t TABLE_DESCRIPTOR = 0xF8000;       // bits 15..19 set; plus bytes used
constexpr uint32_t FORMAT_DESCRIPTOR = 0xC8058;
constexpr uint32_t TEMP_DESCRIPTOR = 0x88000;        // not under repair, bit 15; plus stream, count, bytes
constexpr uint32_t COMMITTED = 0x40000;
constexpr uint32_t NOT_IN_REPAIR = 0x80000;
uint32_t tempDescriptor(uint32_t stream, uint32_t toCome, uint32_t bytes);

// Code of 256 data bytes: c0, c1, c2.
std::vector<uint8_t> sectionCode(const uint8_t* data);
// The u16 at spare bytes 8..9 (slot bytes 520..521) for a spare.
uint16_t headerWord(const uint8_t* spare);

// The fields of one sector slot.
struct Sector {
    std::string data;          // placed at the start of the data area, the rest 0xFF
    uint8_t badMark = 0xFF;
    uint32_t tag = 0xFFFFFFFF;
    uint8_t sequence = 0xFF;
    uint32_t descriptor = 0xFFFFF;
};
// The 528 bytes of the slot, codes included.
std::string slot(const Sector& sector);

// The fields of a format header (sector 0), named as its layout names them.
struct FormatHeader {
    std::string version = "2.13";
    std::string subsidiary = "ZAVRO Holmen    ";
    std::vector<uint8_t> created = {1, 0, 100, 0, 0};  // day, month 0..11, year - 1900, hour, minute
    std::string moduleId = "EJ-QT7M-0000_ZAV";
    uint32_t pagesize = 2048;
    uint32_t blocksize = 131072;
    uint32_t blocks = 4096;
    uint32_t badbaddr = 0;
    uint32_t rmapaddr = 0;
    uint32_t start128 = 0;
    uint32_t start64 = 0;
    uint32_t start0 = 0;
    uint32_t start192 = 0;
    uint16_t first192 = 0;
    uint16_t firstndx = 0;
    uint16_t lastndx = 0;
    uint16_t ndxcount = 0;
};
// What a format of a blank flash of 128 KB erase blocks without bad blocks
// lays out: tables in blocks 1 and 2, 25 index blocks, streams 0, 64 and 128
// in the next three blocks, stream 192 below the `spares` spare blocks at
// the top.
FormatHeader formatLayout(uint32_t blocks, uint32_t spares);
std::string formatHeaderSlot(const FormatHeader& header);

// Slots of the structures the module keeps. This header form carries only
// the fields the module reads (the rest 0xFF).
std::string formatHeaderSlot(uint16_t first192, uint16_t firstndx, uint16_t lastndx, const std::string& version = "2.13");
std::string tableSlot(uint32_t sector, const std::vector<uint16_t>& words);
std::string tempSlot(uint32_t targetSector, uint32_t offset, const std::string& bytes, uint32_t stream, uint32_t toCome,
                     uint8_t sequence);
std::string dataSlot(uint32_t targetSector, const std::string& bytes, uint32_t stream);
std::string badBlockSlot();  // first sector of a block marked bad

// u16 little-endian words as bytes.
std::string words(const std::vector<uint16_t>& values);
// A slot's bytes with its codes computed afresh (after a change of its fields).
std::string recoded(std::string slotBytes);

// A sparse image: slots by sector number, 0xFF wherever nothing was put.
class Image {
public:
    void put(uint32_t sector, const std::string& slotBytes) { slots_[sector] = slotBytes; }
    void markBad(uint32_t block) { put(block * SECTORS_PER_BLOCK, badBlockSlot()); }
    // The image file up to the last slot put (or `minimumBytes`, if larger).
    void write(const std::string& path, uint64_t minimumBytes = 0) const;

private:
    std::map<uint32_t, std::string> slots_;
};

// A generation-3 image as Init and a format leave it: format header (stream
// 192 from block 4055 down, index blocks 3..27, streams 0, 64 and 128 in
// blocks 28, 29 and 30), bad-block table in block 1, remap table in block 2
// with the spares 4095..4056. Its streams are not created yet.
Image formattedImageIII();
// The same for generation 2: 1,024 blocks, spares 1023..1014, stream 192
// from block 1013 down.
Image formattedImageII();
constexpr uint16_t FIRST192_III = 4055;
constexpr uint16_t FIRST192_II = 1013;
constexpr uint16_t START0_BLOCK = 28;
constexpr uint16_t START64_BLOCK = 29;
constexpr uint16_t START128_BLOCK = 30;
constexpr uint16_t FIRSTNDX = 3;
constexpr uint16_t LASTNDX = 27;
// Where the temp area of that image begins (one erased block below 4055
// stays a gap) and ends.
constexpr uint16_t TEMP_TOP_III = 4053;
constexpr uint16_t TEMP_BOTTOM_III = 4046;

// Index-log sections of the image that formattedImageIII lays out (index
// blocks 3..27 without bad blocks): position p of the ring lies in sector
// (3 + p / 256) * 256 + p % 256.
uint32_t indexSector(uint32_t position);
constexpr uint32_t INDEX_RING = (LASTNDX - FIRSTNDX + 1u) * SECTORS_PER_BLOCK;
constexpr uint8_t SECTION_LEAF = 0x01, SECTION_ROOT0 = 0x02, SECTION_ROOT1 = 0x04, SECTION_OPEN = 0x08;
constexpr uint32_t INDEX_NODE_DESCRIPTOR = 0xC8200;     // committed, not under repair, bit 15, 512 bytes used
constexpr uint32_t INDEX_SUMMARY_DESCRIPTOR = 0xC8186;  // the same, 390 bytes used

// A node section by its fields; slots are given raw, {24-bit value, key},
// from slot 0, every later slot 0xFF. count is stored as given.
struct NodeEntry {
    uint32_t value;
    uint16_t key;
};
struct NodeSection {
    uint16_t number = 0;
    uint8_t flags = SECTION_LEAF;
    uint8_t count = 0;
    uint16_t parent = 0;
    uint32_t stamp = 0;
    std::vector<NodeEntry> slots;
    uint16_t link = 0xFFFF;
};
// A leaf of the entries (count = their number).
NodeSection leafNode(uint16_t number, uint8_t flags, uint16_t parent, uint32_t stamp, const std::vector<NodeEntry>& entries,
                     uint16_t link = 0xFFFF);
// An internal node of keys.size() keys and one child more: child i in the
// low two bytes of slot i's value (the third byte left 0xFF) beside key i;
// the slot after the last key holds the last child with key 0xFFFF, or,
// with 100 keys, the last child goes into the link field.
NodeSection internalNode(uint16_t number, uint8_t flags, uint16_t parent, uint32_t stamp,
                         const std::vector<uint16_t>& children, const std::vector<uint16_t>& keys);
std::string indexNodeSlot(uint32_t position, const NodeSection& node);
// A summary of the group starting at base: entries {node, low byte of its
// position}, the roots and the stamp; every later byte 0xFF.
struct SummaryEntry {
    uint16_t node;
    uint8_t low;
};
std::string indexSummarySlot(uint32_t position, uint16_t base, const std::vector<SummaryEntry>& entries, uint16_t root0,
                             uint16_t root1, uint32_t stamp);

// Bytes of a file at an offset (empty past its end).
std::string fileBytes(const std::string& path, uint64_t offset, uint64_t count);
uint64_t fileSize(const std::string& path);

}  // namespace flashtest
