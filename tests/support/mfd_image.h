// Builder of MFD images for tests, benchmarks and fuzz seeds, written from
// the image's layout alone: little-endian numbers and template codes,
// NUL-terminated texts, the marks that open and close an image (the
// 108-byte reading header of the third generation, the text headers of the
// first and second), the templates one helper each, the end text tables and
// the trailer of a segmented journal file. It shares no code with the
// analyser it tests. Helpers return the builder, so records chain.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mfdimage {

// Template codes.
constexpr uint16_t SERIALIZATION = 12;
constexpr uint16_t FISCALIZATION = 13;
constexpr uint16_t POWER_FAIL = 1902;
constexpr uint16_t HARDWARE_BLOCK = 1903;
constexpr uint16_t MEMORY_RECOVER = 1904;
constexpr uint16_t TABLES_SEPARATOR = 0xFFFF;
// An older end template followed by 3 bytes, and one followed by 5.
constexpr uint16_t SHORT_END = 1168;
constexpr uint16_t LONG_END = 1169;

constexpr size_t READING_HEADER_SIZE = 108;
constexpr size_t SEGMENTED_TRAILER_SIZE = 134;

// The serialization of a printer.
struct Serialization {
    int date = 8401;   // 01/01/2023
    int time = 36000;  // 10:00:00
    std::string mfdText = "MFD0001234";
    char letter = 'B';
    std::string serial = "ZA010000000000012345";
    std::string model = "ZAVRO FS-700";
    std::string brand = "ZAVRO";
    std::string type = "ECF-IF";
    uint8_t firmware[3] = {1, 7, 3};
    int firmwareDate = 8050;
    int firmwareTime = 45296;  // 12:34:56
};

// The fiscalization of a taxpayer.
struct Fiscalization {
    int date = 8420;
    int time = 30600;  // 08:30:00
    std::string cnpj = "12.345.678/0001-95";
    std::string ie = "110042490114";
    std::string im = "";
    std::string gtCodeWord = "ZAVROFISCL";
    uint8_t priceDecimals = 2;
    uint8_t quantityDecimals = 3;
    int cro = 1;
};

// Entries of an end text table: id and text.
using TextTable = std::vector<std::pair<uint16_t, std::string>>;

class ImageBuilder {
public:
    // ---- Bytes ----
    ImageBuilder& byte(uint8_t value);
    // An unsigned number of n bytes, low byte first.
    ImageBuilder& number(uint64_t value, int n);
    ImageBuilder& code(uint16_t value) { return number(value, 2); }
    // Two ASCII characters read as a code.
    ImageBuilder& mark(const char* twoLetters);
    // The text and its NUL.
    ImageBuilder& text(const std::string& value);
    ImageBuilder& raw(const std::string& bytes);
    ImageBuilder& fill(size_t n, uint8_t value = 0);

    // ---- Opening and closing marks ----
    // "HI" (or "SF" for a segmented file) and the rest of the 108-byte
    // reading header, the reading kind digit at byte 107.
    ImageBuilder& readingHeader(char kind = '1', const char* mark = "HI");
    // Generations 1 and 2: the mark ("MF" or "SF"), a letter, the three
    // version digits, the kind letter and the rest of the header that the
    // kind's length gives ('D' 24, 'C' 21 or 19 for version 001 and below,
    // 'R' 14 bytes from the letter on), in digits.
    ImageBuilder& textHeader(const char* mark, char kind, const std::string& version = "002", char letter = 'D');
    // The end mark "ZA".
    ImageBuilder& endMark();

    // ---- Templates, code included ----
    ImageBuilder& serialization(const Serialization& s);
    ImageBuilder& fiscalization(const Fiscalization& f);
    // Generations 1 and 2: the older layouts, with their end templates
    // (codes up to 1168 take 3 bytes after them, later ones 5).
    ImageBuilder& olderSerialization(const Serialization& s, uint16_t endCode = SHORT_END);
    ImageBuilder& olderFiscalization(const Fiscalization& f, bool withCro, uint16_t endCode = SHORT_END);
    ImageBuilder& powerFail(int returnDate, int returnTime);
    ImageBuilder& hardwareBlock(int reason, uint32_t status, const std::string& fourCharacters, uint32_t number);
    ImageBuilder& memoryRecover(uint8_t flag);

    // ---- Image ends ----
    // The end text tables: the separator, the item entries and their byte
    // count; unless kind3, the separator, the data-block entries and their
    // byte count. A closing block of `closing` bytes may follow.
    ImageBuilder& endTables(const TextTable& items, const TextTable& dataBlocks, bool kind3, size_t closing = 0);
    // The segmented file's trailer: "GT", the grand total (18 digits),
    // "COUNTERS", 84 counter digits beginning with the COO (6), "DATETIME",
    // 14 digits; the end code 0 before it when asked.
    ImageBuilder& segmentedTrailer(unsigned long long grandTotal, int coo, bool endCode);

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }
    bool save(const std::string& path) const;

private:
    ImageBuilder& tableEntries(const TextTable& entries);
    std::vector<uint8_t> bytes_;
};

// A few images of each generation that read to their end without a
// derail: the seeds of the fuzz target and the property tests.
std::vector<std::pair<std::string, std::string>> sampleImagesThird();
std::vector<std::pair<std::string, std::string>> sampleImagesOlder();

}  // namespace mfdimage
