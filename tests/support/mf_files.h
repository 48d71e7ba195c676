// Fiscal-memory files for the tests, built from their layouts: the MF record
// stream (reading header, framed records, the "ZAMM" end tag), the payloads
// of every record type with their prefixed counters and amounts, the raw
// image of the memory chip (header, directory of 20-byte entries, escaped
// entries and data, data placed past the image's 16-byte gaps), and expected
// work-file records laid out field by field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mftest {

// ---- Bytes ----

std::string u16le(uint16_t value);
std::string u32le(uint32_t value);
// Bytes from hexadecimal digits; blanks between them are ignored.
std::string hex(const std::string& digits);
// Bytes as "0a 1b ..." for failure messages.
std::string toHex(const std::string& bytes);
// A text and its terminating zero byte.
std::string text0(const std::string& text);

// A prefixed counter of n bytes (0 to 3): the length in bits 7 and 6 of the
// first byte, the value big-endian in the other bits; n = 0 gives no byte.
std::string counter(uint32_t value, int n);
// A counter in as few bytes as its value needs (at least one).
std::string counter(uint32_t value);
// An amount of n bytes (1, 3, 4, 5 or 6) with its length bits.
std::string amount(uint64_t value, int n);
// An amount in its shortest form.
std::string amount(uint64_t value);

// ---- Payloads of the record types ----

constexpr uint32_t SERIALIZATION = 23;
constexpr uint32_t FIRMWARE_VERSION = 24;
constexpr uint32_t MFD_READING = 26;
constexpr uint32_t INTERVENTION_EXIT = 27;
constexpr uint32_t FISCALIZATION = 28;
constexpr uint32_t Z_REDUCTION = 29;
constexpr uint32_t GT = 30;
constexpr uint32_t CURRENCY_SYMBOL = 31;
constexpr uint32_t MFD_SERIAL = 32;
constexpr uint32_t NEW_FISCAL_MEMORY = 33;
constexpr uint32_t COO_OVERFLOW = 36;
constexpr uint32_t CONFIGURATION = 39;
constexpr uint32_t MUNICIPAL = 40;

std::string serializationPayload(const std::string& block1, const std::string& block2, const std::string& serial,
                                 uint8_t letter, const std::string& model, const std::string& ecfType,
                                 const std::string& brand);
std::string firmwarePayload(uint8_t summer, uint8_t major, uint8_t minor, uint8_t build);
std::string mfdReadingPayload(uint32_t cfd, uint8_t summer, uint32_t firstCoo, uint32_t lastCoo,
                              const std::string& cnpj);
std::string interventionPayload(uint8_t summer, uint8_t mark, uint16_t cro);
std::string fiscalizationPayload(const std::string& cnpj, const std::string& ie, const std::string& im,
                                 const std::string& gtCoding, uint8_t decimals, uint8_t summer);
std::string gtPayload(uint64_t gt);
std::string currencyPayload(const std::string& symbol);
std::string mfdSerialPayload(const std::string& serial, uint8_t state);

// A Z reduction as its payload gives it.
struct ZReduction {
    uint32_t crz = 1;
    uint32_t coo = 1;
    bool cooPlain = false;  // COO as 3 bytes with no prefix (CRZ at or over the threshold)
    uint32_t cro = 1;
    uint64_t gross = 0;
    bool summer = false;
    std::vector<std::pair<uint16_t, uint64_t>> rates;  // rate code (2 bytes, big-endian), totalizer
    std::map<int, uint64_t> specials;                  // presence bit -> amount
};
std::string zPayload(const ZReduction& z);

// ---- The MF record stream ----

constexpr size_t READING_HEADER = 108;

class MFStream {
public:
    // A third-generation stream starts with its 108-byte reading header.
    explicit MFStream(bool thirdGeneration);
    MFStream& record(uint32_t type, uint32_t date, uint32_t time, const std::string& payload);
    // A record whose length field says one thing and whose payload is another.
    MFStream& record(uint32_t type, uint32_t date, uint32_t time, uint16_t lengthField, const std::string& payload);
    MFStream& append(const std::string& bytes);
    MFStream& endTag() { return append("ZAMM"); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// ---- The raw image ----

constexpr uint32_t DIRECTORY_START = 272;
// File offsets of the four 16-byte gaps.
constexpr uint32_t GAPS[4] = {0, 174752, 349520, 524272};
// File offset of the data at an address: the address counted in the image
// without its gaps.
uint64_t dataOffset(uint32_t address);

struct RawEntry {
    uint8_t type = 0;
    uint32_t time = 0;
    uint16_t date = 0;
    uint32_t address = 0;
    std::string data;        // the record's payload, before any escaping
    bool escaped = false;    // form 2: entry and data escaped
    uint8_t form = 1;        // form byte of an entry that is not escaped
    int storedLength = -1;   // length field other than the stored data's length
};

class MFImage {
public:
    // An image of at least minimumSize bytes (0xFF where nothing is put)
    // with the recognition word.
    explicit MFImage(uint32_t mark = 0xFFFFFFFF, uint64_t minimumSize = 0);
    MFImage& add(const RawEntry& entry);
    // A directory entry's 20 bytes put as they are.
    MFImage& addRawEntry(const std::string& entry20);
    // Ends the directory with a type byte 0xFF (else it runs to the image's end).
    MFImage& end();
    // Bytes put at a file offset.
    MFImage& put(uint64_t offset, const std::string& bytes);
    std::string bytes() const;

    // The 20 bytes of an entry and the stored data, escaped when the entry is.
    static std::string entryBytes(const RawEntry& entry);
    static std::string storedData(const RawEntry& entry);

private:
    uint32_t mark_;
    uint64_t size_;
    std::vector<std::string> directory_;
    std::map<uint64_t, std::string> placed_;
};

// ---- Expected work-file records ----

// A record of the given size, zero but for the fields (offset, bytes).
std::string layout(size_t size, std::initializer_list<std::pair<size_t, std::string>> fields);
// The record head of every type but the CFD count and the municipal record:
// time (u32) and the low 16 bits of the day number.
std::string head(uint32_t time, uint32_t date);
// An amount slot: the value's 6 bytes, little-endian.
std::string slot6(uint64_t value);
// A text in a field of the given width.
std::string field(const std::string& text, size_t width);

// Names of the work files of a generation: "mf01.tmp" to "mf13.tmp" or "mf11.tmp".
std::vector<std::string> workFileNames(bool thirdGeneration);

}  // namespace mftest
