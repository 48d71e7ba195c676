// Builder of MFD images for tests, benchmarks and fuzz seeds.
#include "mfd_image.h"

#include <cstdio>

namespace mfdimage {

ImageBuilder& ImageBuilder::byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

ImageBuilder& ImageBuilder::number(uint64_t value, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

ImageBuilder& ImageBuilder::mark(const char* twoLetters) { return raw(std::string(twoLetters, 2)); }

ImageBuilder& ImageBuilder::text(const std::string& value) { return raw(value).byte(0); }

ImageBuilder& ImageBuilder::raw(const std::string& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ImageBuilder& ImageBuilder::fill(size_t n, uint8_t value) {
    bytes_.insert(bytes_.end(), n, value);
    return *this;
}

ImageBuilder& ImageBuilder::readingHeader(char kind, const char* mark) {
    this->mark(mark);
    fill(READING_HEADER_SIZE - 3, ' ');
    return byte(static_cast<uint8_t>(kind));
}

ImageBuilder& ImageBuilder::textHeader(const char* mark, char kind, const std::string& version, char letter) {
    size_t length = 0;
    switch (kind) {
    case 'D': length = 24; break;
    case 'C': length = std::stoi(version) <= 1 ? 19 : 21; break;
    case 'R': length = 14; break;
    default: length = 5; break;
    }
    this->mark(mark).byte(static_cast<uint8_t>(letter)).raw(version.substr(0, 3)).byte(static_cast<uint8_t>(kind));
    return fill(length - 5, '1');
}

ImageBuilder& ImageBuilder::endMark() { return mark("ZA"); }

ImageBuilder& ImageBuilder::serialization(const Serialization& s) {
    code(SERIALIZATION).number(s.date, 2).number(s.time, 4);
    text(s.mfdText).byte(static_cast<uint8_t>(s.letter));
    text(s.serial).text(s.model).text(s.brand).text(s.type);
    byte(s.firmware[0]).byte(s.firmware[1]).byte(s.firmware[2]);
    return number(s.firmwareDate, 2).number(s.firmwareTime, 4);
}

ImageBuilder& ImageBuilder::fiscalization(const Fiscalization& f) {
    code(FISCALIZATION).number(f.date, 2).number(f.time, 4);
    text(f.cnpj).text(f.ie).text(f.im).text(f.gtCodeWord);
    return byte(f.priceDecimals).byte(f.quantityDecimals).number(f.cro, 2);
}

ImageBuilder& ImageBuilder::olderSerialization(const Serialization& s, uint16_t endCode) {
    const size_t endBytes = endCode <= SHORT_END ? 3 : 5;
    code(SERIALIZATION).text(s.mfdText).byte(static_cast<uint8_t>(s.letter));
    code(endCode).fill(endBytes);
    number(s.date, 2).number(s.time, 4);
    text(s.serial).text(s.model).text(s.brand).text(s.type);
    byte(s.firmware[0]).byte(s.firmware[1]).byte(s.firmware[2]);
    number(s.firmwareDate, 2).number(s.firmwareTime, 4);
    code(endCode).fill(endBytes);
    return code(endCode).fill(endBytes);
}

ImageBuilder& ImageBuilder::olderFiscalization(const Fiscalization& f, bool withCro, uint16_t endCode) {
    code(FISCALIZATION).number(f.date, 2).number(f.time, 4);
    text(f.cnpj).text(f.ie).text(f.im).text(f.gtCodeWord);
    byte(f.priceDecimals).byte(f.quantityDecimals);
    if (withCro) number(f.cro, 2);
    return code(endCode).fill(endCode <= SHORT_END ? 3 : 5);
}

ImageBuilder& ImageBuilder::powerFail(int returnDate, int returnTime) {
    return code(POWER_FAIL).number(returnDate, 2).number(returnTime, 4).byte(0);
}

ImageBuilder& ImageBuilder::hardwareBlock(int reason, uint32_t status, const std::string& fourCharacters,
                                          uint32_t number) {
    code(HARDWARE_BLOCK).byte(static_cast<uint8_t>(reason)).number(status, 4);
    raw((fourCharacters + std::string(4, '\0')).substr(0, 4));
    return this->number(number, 4);
}

ImageBuilder& ImageBuilder::memoryRecover(uint8_t flag) { return code(MEMORY_RECOVER).byte(flag); }

ImageBuilder& ImageBuilder::tableEntries(const TextTable& entries) {
    size_t count = 0;
    for (const auto& entry : entries) count += entry.second.size() + 3;
    for (const auto& entry : entries) code(entry.first).text(entry.second);
    return number(count, 4);
}

ImageBuilder& ImageBuilder::endTables(const TextTable& items, const TextTable& dataBlocks, bool kind3, size_t closing) {
    code(TABLES_SEPARATOR);
    tableEntries(items);
    if (!kind3) {
        code(TABLES_SEPARATOR);
        tableEntries(dataBlocks);
    }
    return fill(closing, 0xCC);
}

ImageBuilder& ImageBuilder::segmentedTrailer(unsigned long long grandTotal, int coo, bool endCode) {
    if (endCode) code(0);
    char gt[32];
    std::snprintf(gt, sizeof gt, "%018llu", grandTotal);
    char counters[16];
    std::snprintf(counters, sizeof counters, "%06d", coo);
    return raw("GT").raw(gt).raw("COUNTERS").raw(counters).raw(std::string(78, '0')).raw("DATETIME").raw(
        "05032024235900");
}

bool ImageBuilder::save(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = bytes_.empty() || std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
    return std::fclose(file) == 0 && written;
}

std::vector<std::pair<std::string, std::string>> sampleImagesThird() {
    const TextTable items = {{1, "ARROZ TIPO 1"}, {2, "FEIJAO CARIOCA"}};
    std::vector<std::pair<std::string, std::string>> images;
    images.emplace_back("empty", "");
    images.emplace_back("identified", ImageBuilder()
                                          .readingHeader('1')
                                          .serialization(Serialization())
                                          .fiscalization(Fiscalization())
                                          .powerFail(8421, 3600)
                                          .hardwareBlock(11, 0x80000001u, "ABCD", 7)
                                          .memoryRecover(0)
                                          .memoryRecover(1)
                                          .str());
    images.emplace_back("kind3_tables", ImageBuilder()
                                            .readingHeader('3')
                                            .serialization(Serialization())
                                            .fiscalization(Fiscalization())
                                            .endTables(items, {}, true)
                                            .str());
    images.emplace_back("end_mark", ImageBuilder().readingHeader('1').powerFail(8421, 0).endMark().fill(40).str());
    images.emplace_back("segmented", ImageBuilder()
                                         .readingHeader('1', "SF")
                                         .serialization(Serialization())
                                         .memoryRecover(0)
                                         .segmentedTrailer(0, 0, true)
                                         .str());
    return images;
}

std::vector<std::pair<std::string, std::string>> sampleImagesOlder() {
    std::vector<std::pair<std::string, std::string>> images;
    images.emplace_back("by_dates", ImageBuilder()
                                        .textHeader("MF", 'D')
                                        .olderSerialization(Serialization())
                                        .olderFiscalization(Fiscalization(), true)
                                        .str());
    images.emplace_back("by_coo_version1", ImageBuilder()
                                               .textHeader("MF", 'C', "001")
                                               .olderSerialization(Serialization(), LONG_END)
                                               .olderFiscalization(Fiscalization(), true, LONG_END)
                                               .str());
    images.emplace_back("segmented_by_crz", ImageBuilder()
                                                .textHeader("SF", 'R')
                                                .olderSerialization(Serialization())
                                                .segmentedTrailer(0, 0, true)
                                                .str());
    return images;
}

}  // namespace mfdimage
