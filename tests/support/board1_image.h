// Builder of first-generation journal card images for tests, written from
// the card's layout alone: 528-byte slots of which the first 512 bytes are
// the sector; the configuration sector "C_" (card size, transaction area
// start, CRC), the format sector "Hj", the link-entry sectors with the
// fronts, file chains of length-prefixed records, and the transaction area
// of receipts closed by their two-byte trailers; and the journal's content
// on them: record templates in their template files, records named by their
// prefixes, shared parts in the string store and data blocks. It shares no
// code with the board it tests.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cfimage {

constexpr uint32_t SLOT = 528;
constexpr uint32_t SECTOR = 512;
constexpr uint32_t FILES = 264;
constexpr uint32_t FIRST_HEAD = 10;
constexpr uint32_t FIRST_FREE = 274;   // first chain sector after the file heads
// The configuration sector's opening bytes.
constexpr char CONFIGURATION_MAGIC[] = "C_1.00ZA";

// CRC-16/MODBUS, bit by bit: reflected 0x8005, initial 0xFFFF.
uint16_t crc16Modbus(const uint8_t* data, size_t size);

// Files 0..255, 259 and 260 keep one-byte record lengths, the others two.
bool oneByteLengths(uint32_t file);

class ImageBuilder {
public:
    // An image of the given number of slots, every byte 0xFF.
    explicit ImageBuilder(uint32_t sectors);

    uint32_t sectors() const { return static_cast<uint32_t>(bytes_.size() / SLOT); }
    uint8_t* sector(uint32_t s) { return &bytes_.at(static_cast<size_t>(s) * SLOT); }
    const uint8_t* sector(uint32_t s) const { return &bytes_.at(static_cast<size_t>(s) * SLOT); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    bool save(const std::string& path) const;

    // "C_1.00ZA" (the sector's mark "C_", which the controller reads, then the
    // card format's version and the maker, by which a data file is known as
    // a first-generation dump), the card's sector count (bytes 43-45) and the
    // transaction area start (bytes 77-79), each low byte first, and the
    // sector CRC.
    void setConfiguration(uint32_t cardSectors, uint32_t areaStart);
    // "Hj" and the sector CRC.
    void setFormat();
    // Sector CRC into bytes 510-511, computed with those bytes as 0xFF.
    void sealWithCrc(uint32_t s);

    // Sectors 2 and 3: bytes 0-1 zero, then the 264 entries (high, middle,
    // low), the chain front and the transaction front; the rest of sector 3 0xFF.
    void setLinkEntries(const std::vector<uint32_t>& entries, uint32_t chainFront, uint32_t tranFront);
    static std::vector<uint32_t> headEntries();

    // ---- File chains ----
    // Appends a record to a file: its length field and bytes run on from the
    // file's last sector into sectors taken at the chain front. Returns where
    // its length field begins.
    struct Place {
        uint32_t sector;
        uint16_t offset;   // byte of the sector (2..511)
    };
    Place appendFileRecord(uint32_t file, const std::vector<uint8_t>& record);
    uint32_t lastSectorOf(uint32_t file) const { return fileLast_.at(file); }
    uint32_t chainFront() const { return chainFront_; }

    // ---- Transaction area ----
    // Starts the area at its start sector (the highest) and empty.
    void startTransactionArea(uint32_t areaStart);
    // Appends a receipt: its bytes, then its trailer (length low byte; bits
    // 8-13, plus 0x40 when it stays open), written downward from the start.
    void appendReceipt(const std::vector<uint8_t>& receipt, bool open = false);
    // The newest written sector (the area start while nothing is written).
    uint32_t transactionFront() const { return tranSector_; }

    // Link entries naming each file's last sector, the chain front and the
    // transaction front.
    void linkToContent();

    // A status sector of an earlier write: 0xA0 0x00, the rest 0xFF, its CRC
    // over bytes 0..127.
    void setStatusSector(uint32_t s);

private:
    void putHML(uint8_t* at, uint32_t sector);
    // Transaction sector headers, once the area's content is known.
    void writeTransactionHeaders();

    std::vector<uint8_t> bytes_;
    std::vector<uint32_t> fileLast_;
    std::vector<uint16_t> fileFill_;   // bytes of data in the last sector
    uint32_t chainFront_ = FIRST_FREE;

    struct TranSector {
        uint16_t fill = 0;           // data bytes used
        bool receiptStart = false;
        uint16_t startOffset = 0;    // where the newest receipt beginning here starts, less 2
    };
    uint32_t areaStart_ = 0;
    uint32_t tranSector_ = 0;
    std::vector<TranSector> tran_;   // index 0 is the area start, then downward
};

// ---- Journal content ----

// A field of a record template: its field type, flags and width.
struct Field {
    uint8_t type;
    uint8_t flags;
    uint8_t width;
};

// A template as stored: its id (little-endian), the field count and the
// field descriptors.
std::vector<uint8_t> templateBytes(uint16_t id, const std::vector<Field>& fields);
// The file that holds the templates of a template type (0..5): 258, 260,
// 262, 259, 257, 261.
uint32_t templateFile(uint8_t templateType);
// The one or two bytes that open a record of that template type and ordinal.
std::vector<uint8_t> recordPrefix(uint8_t templateType, uint16_t ordinal);
// The string bucket of a text: the 8-bit sum of its bytes.
uint8_t bucketOf(const std::vector<uint8_t>& text);

// The journal's content over an image: templates appended to their files
// (each type counting its ordinals), shared parts stored in their buckets,
// data blocks, and records and receipts.
class JournalBuilder {
public:
    explicit JournalBuilder(ImageBuilder& image) : image_(image) {}

    // Appends the template to its type's file; its ordinal.
    uint16_t addTemplate(uint8_t templateType, uint16_t id, const std::vector<Field>& fields);
    // Stores the shared part in its bucket, once (an equal one stored before
    // serves again); the 3-byte reference to it (the low byte of its offset,
    // the low byte of its sector, the sector's high byte with bit 8 of the
    // offset in bit 7).
    std::vector<uint8_t> storeShared(const std::vector<uint8_t>& shared);
    static std::vector<uint8_t> reference(uint32_t sector, uint16_t offset);
    // Appends a data block to file 256; its number.
    uint16_t addDataBlock(const std::vector<uint8_t>& data);

    // A record: its prefix, the repeat map (or the shared-part reference of a
    // type-1 record), then the record-part bytes.
    static std::vector<uint8_t> record(uint8_t templateType, uint16_t ordinal, const std::vector<uint8_t>& mapOrReference,
                                       const std::vector<uint8_t>& recordPart);
    // Appends a receipt of records one after the other.
    void addReceipt(const std::vector<std::vector<uint8_t>>& records, bool open = false);

    ImageBuilder& image() { return image_; }

private:
    ImageBuilder& image_;
    std::map<std::vector<uint8_t>, std::vector<uint8_t>> shared_;
    uint16_t ordinals_[6] = {};
    uint16_t blocks_ = 0;
};

// The fuzz input that stands for an image: one flag byte (bit 0: seal the
// configuration and format sectors with their CRCs when they begin with
// their marks; bit 1: cut the file 300 bytes short of its last slot's end),
// then records of a little-endian sector number (taken modulo 1024) and up
// to 512 bytes of that sector. The image has as many slots as the highest
// sector named, blank (0xFF) where no record goes.
constexpr uint8_t FUZZ_SEAL = 0x01;
constexpr uint8_t FUZZ_CUT = 0x02;
constexpr uint32_t FUZZ_SECTOR_LIMIT = 1024;
std::vector<uint8_t> imageFromFuzzInput(const uint8_t* data, size_t size);
// The fuzz input of an image: every sector that is not blank.
std::vector<uint8_t> fuzzInputFromImage(const ImageBuilder& image, uint8_t flags);

}  // namespace cfimage
