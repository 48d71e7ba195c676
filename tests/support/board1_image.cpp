// First-generation journal card images built from the card's layout.
#include "board1_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace cfimage {

namespace {
// Bytes 0-1 of each chain and transaction sector hold its header, so data runs from byte 2; with
// FULL at 510 a sector's data ends at byte 511.
constexpr uint32_t DATA_BEGIN = 2;
constexpr uint16_t FULL = 510;   // data bytes of a sector

// Low byte first, 24 bits only: 600 is written as 0x58 0x02 0x00.
void putLMH(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
}

bool blankSector(const uint8_t* sector) {
    return std::all_of(sector, sector + SECTOR, [](uint8_t b) { return b == 0xFF; });
}
}  // namespace

uint16_t crc16Modbus(const uint8_t* data, size_t size) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

bool oneByteLengths(uint32_t file) { return file < 256 || file == 259 || file == 260; }

ImageBuilder::ImageBuilder(uint32_t sectors)
    : bytes_(static_cast<size_t>(sectors) * SLOT, 0xFF), fileLast_(FILES), fileFill_(FILES, 0) {
    // Each file starts in its own head sector, 10 to 273, so the chain sectors taken from
    // FIRST_FREE (274) upward lie beyond all of them.
    for (uint32_t f = 0; f < FILES; ++f) fileLast_[f] = FIRST_HEAD + f;
}

bool ImageBuilder::save(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
    return std::fclose(file) == 0 && written;
}

void ImageBuilder::sealWithCrc(uint32_t s) {
    uint8_t* bytes = sector(s);
    // The CRC bytes are set to 0xFF first, so the result does not depend on what they held;
    // sealing a sealed sector again gives the same bytes.
    bytes[510] = bytes[511] = 0xFF;
    const uint16_t crc = crc16Modbus(bytes, SECTOR);
    bytes[510] = static_cast<uint8_t>(crc);
    bytes[511] = static_cast<uint8_t>(crc >> 8);
}

void ImageBuilder::setConfiguration(uint32_t cardSectors, uint32_t areaStart) {
    uint8_t* bytes = sector(0);
    std::memcpy(bytes, CONFIGURATION_MAGIC, sizeof CONFIGURATION_MAGIC - 1);
    putLMH(bytes + 43, cardSectors);
    putLMH(bytes + 77, areaStart);
    // Sealed last so the CRC covers both fields; any later change to sector 0 needs sealing again.
    sealWithCrc(0);
}

void ImageBuilder::setFormat() {
    uint8_t* bytes = sector(1);
    bytes[0] = 'H';
    bytes[1] = 'j';
    sealWithCrc(1);
}

void ImageBuilder::putHML(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 16);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value);
}

std::vector<uint32_t> ImageBuilder::headEntries() {
    std::vector<uint32_t> entries(FILES);
    for (uint32_t f = 0; f < FILES; ++f) entries[f] = FIRST_HEAD + f;
    return entries;
}

void ImageBuilder::setLinkEntries(const std::vector<uint32_t>& entries, uint32_t chainFront, uint32_t tranFront) {
    uint8_t* low = sector(2);
    uint8_t* high = sector(3);
    // Only bytes 0-289 of sector 3 are written, so the rest is cleared to 0xFF here; sector 2
    // needs no clearing, as its 170 entries of 3 bytes fill bytes 2-511.
    std::fill(high, high + SECTOR, 0xFF);
    low[0] = low[1] = high[0] = high[1] = 0;
    for (uint32_t f = 0; f < FILES; ++f) {
        if (f < 170)
            putHML(low + 2 + 3 * f, entries.at(f));
        else
            putHML(high + 2 + 3 * (f - 170), entries.at(f));
    }
    putHML(high + 284, chainFront);
    putHML(high + 287, tranFront);
}

void ImageBuilder::linkToContent() { setLinkEntries(fileLast_, chainFront_, transactionFront()); }

// ---- File chains ----

ImageBuilder::Place ImageBuilder::appendFileRecord(uint32_t file, const std::vector<uint8_t>& record) {
    std::vector<uint8_t> stored;
    // The length field is the size's low byte, then for two-byte files its next byte: 900 gives
    // 0x84 0x03.
    stored.push_back(static_cast<uint8_t>(record.size()));
    if (!oneByteLengths(file)) stored.push_back(static_cast<uint8_t>(record.size() >> 8));
    stored.insert(stored.end(), record.begin(), record.end());

    uint32_t last = fileLast_.at(file);
    uint16_t fill = fileFill_.at(file);
    Place place{0, 0};
    for (uint8_t byte : stored) {
        // Checked before each byte is written, so a sector is only chained onward when a byte
        // needs room; a record ending exactly at byte 511 leaves the sector full with no successor
        // yet.
        if (fill == FULL) {
            // The full sector names its successor, taken at the chain front.
            const uint32_t next = chainFront_++;
            // In journal(), file 3's third record overflows head sector 13, which then names 274
            // as 0x01 0x12.
            sector(last)[0] = static_cast<uint8_t>(next >> 8);
            sector(last)[1] = static_cast<uint8_t>(next);
            last = next;
            fill = 0;
        }
        // Taken at the first stored byte after any move, so when the previous sector was full the
        // place is the new sector at offset 2.
        if (place.sector == 0) place = Place{last, static_cast<uint16_t>(DATA_BEGIN + fill)};
        sector(last)[DATA_BEGIN + fill++] = byte;
    }
    // The last sector: filled to the end, or partial with its fill offset.
    if (fill == FULL) {
        // A full last sector has no successor yet, marked 0x00 0x00.
        sector(last)[0] = sector(last)[1] = 0;
    } else {
        // Partial: bit 7 set over the fill's bit 8; fill 201 gives 0x80 0xC9, fill 456 gives 0x81
        // 0xC8.
        sector(last)[0] = static_cast<uint8_t>(0x80 | (fill >> 8));
        sector(last)[1] = static_cast<uint8_t>(fill);
    }
    fileLast_[file] = last;
    fileFill_[file] = fill;
    return place;
}

// ---- Transaction area ----

void ImageBuilder::startTransactionArea(uint32_t areaStart) {
    areaStart_ = tranSector_ = areaStart;
    tran_.clear();
}

void ImageBuilder::appendReceipt(const std::vector<uint8_t>& receipt, bool open) {
    std::vector<uint8_t> stored(receipt);
    const uint32_t length = static_cast<uint32_t>(receipt.size());
    stored.push_back(static_cast<uint8_t>(length));
    // Only the low 14 bits of the length are kept; 120 bytes left open give 0x78 0x40.
    stored.push_back(static_cast<uint8_t>(((length >> 8) & 0x3F) | (open ? 0x40 : 0)));

    bool first = true;
    for (uint8_t byte : stored) {
        // Entry k stands for sector areaStart_ - k, so startTransactionArea must have run first; a
        // new entry starts when none exists or the newest is full.
        if (tran_.empty() || tran_.back().fill == FULL) tran_.emplace_back();
        TranSector& current = tran_.back();
        if (first) {
            // The receipt begins here; the newest such start is the one marked.
            current.receiptStart = true;
            current.startOffset = current.fill;
            first = false;
        }
        sector(areaStart_ - static_cast<uint32_t>(tran_.size() - 1))[DATA_BEGIN + current.fill++] = byte;
    }
    tranSector_ = areaStart_ - static_cast<uint32_t>(tran_.size() - 1);
    // All headers are rewritten because a receipt can fill a sector that was partial or start in
    // one, changing its header form.
    writeTransactionHeaders();
}

// Full sectors: a receipt start gives 0x02 with bit 8 of its offset and the
// offset's low byte, else 0x01 0xFE; the newest, when partial: 0x80, 0x02
// for a receipt start, bit 8 of the fill offset, and its low byte.
void ImageBuilder::writeTransactionHeaders() {
    // In journal(), receipts of 302, 702 and 122 stored bytes give 590: 0x03 0x2E (start at 302),
    // 589: 0x03 0xEE (start at 494) and 588, partial with 106 bytes: 0x80 0x6A.
    for (size_t k = 0; k < tran_.size(); ++k) {
        const TranSector& t = tran_[k];
        uint8_t* bytes = sector(areaStart_ - static_cast<uint32_t>(k));
        if (t.fill == FULL) {
            bytes[0] = t.receiptStart ? static_cast<uint8_t>(0x02 | (t.startOffset >> 8)) : 0x01;
            bytes[1] = t.receiptStart ? static_cast<uint8_t>(t.startOffset) : 0xFE;
        } else {
            bytes[0] = static_cast<uint8_t>(0x80 | (t.receiptStart ? 0x02 : 0) | (t.fill >> 8));
            bytes[1] = static_cast<uint8_t>(t.fill);
        }
    }
}

void ImageBuilder::setStatusSector(uint32_t s) {
    uint8_t* bytes = sector(s);
    // The fill clears any earlier content, and the CRC covers only bytes 0-127, unlike
    // sealWithCrc's whole sector.
    std::fill(bytes, bytes + SECTOR, 0xFF);
    bytes[0] = 0xA0;
    bytes[1] = 0x00;
    const uint16_t crc = crc16Modbus(bytes, 128);
    bytes[510] = static_cast<uint8_t>(crc);
    bytes[511] = static_cast<uint8_t>(crc >> 8);
}

// ---- Journal content ----

std::vector<uint8_t> templateBytes(uint16_t id, const std::vector<Field>& fields) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(fields.size())};
    for (const Field& field : fields) {
        bytes.push_back(field.type);
        bytes.push_back(field.flags);
        bytes.push_back(field.width);
    }
    return bytes;
}

uint32_t templateFile(uint8_t templateType) {
    // Indexes a six-entry table, so templateType must be 0..5.
    static const uint32_t files[6] = {258, 260, 262, 259, 257, 261};
    return files[templateType];
}

// Types 0, 1, 2: lead bytes 64, 0, 128 for ordinals 1..62, then a second
// byte of ordinal - 63 (lead + 62) or ordinal - 319 (lead + 63). Types 3, 4,
// 5: lead bytes 192, 208, 224 for ordinals 1..15, then lead + 15 and a
// second byte of ordinal - 16.
std::vector<uint8_t> recordPrefix(uint8_t templateType, uint16_t ordinal) {
    static const uint8_t firstLead[6] = {64, 0, 128, 192, 208, 224};
    const uint8_t lead = firstLead[templateType];
    // For type 0 (lead 64): ordinal 1 gives 64, 62 gives 125, 63 gives 126 0, 318 gives 126 255,
    // 319 gives 127 0; for type 3 (lead 192): 15 gives 206, 16 gives 207 0.
    if (templateType <= 2) {
        if (ordinal <= 62) return {static_cast<uint8_t>(lead + ordinal - 1)};
        if (ordinal <= 318) return {static_cast<uint8_t>(lead + 62), static_cast<uint8_t>(ordinal - 63)};
        return {static_cast<uint8_t>(lead + 63), static_cast<uint8_t>(ordinal - 319)};
    }
    if (ordinal <= 15) return {static_cast<uint8_t>(lead + ordinal - 1)};
    return {static_cast<uint8_t>(lead + 15), static_cast<uint8_t>(ordinal - 16)};
}

uint8_t bucketOf(const std::vector<uint8_t>& text) {
    unsigned sum = 0;
    for (uint8_t byte : text) sum += byte;
    return static_cast<uint8_t>(sum & 0xFF);
}

uint16_t JournalBuilder::addTemplate(uint8_t templateType, uint16_t id, const std::vector<Field>& fields) {
    image_.appendFileRecord(templateFile(templateType), templateBytes(id, fields));
    // Each type counts on its own, from 1 for its first template, which is the ordinal
    // recordPrefix takes.
    return ++ordinals_[templateType];
}

std::vector<uint8_t> JournalBuilder::reference(uint32_t sector, uint16_t offset) {
    // Sector 274 and offset 300 give 0x2C 0x12 0x81: offset low byte, sector low byte, then sector
    // bits 8-14 with offset bit 8 in bit 7.
    return {static_cast<uint8_t>(offset), static_cast<uint8_t>(sector),
            static_cast<uint8_t>(((sector >> 8) & 0x7F) | ((offset >> 8) << 7))};
}

std::vector<uint8_t> JournalBuilder::storeShared(const std::vector<uint8_t>& shared) {
    // Keyed by the part's bytes, so an equal part returns the reference of its first store and is
    // not appended again.
    const auto known = shared_.find(shared);
    if (known != shared_.end()) return known->second;
    // The bucket names the file, one of 0-255, so the part's length field is one byte.
    const ImageBuilder::Place place = image_.appendFileRecord(bucketOf(shared), shared);
    return shared_[shared] = reference(place.sector, place.offset);
}

uint16_t JournalBuilder::addDataBlock(const std::vector<uint8_t>& data) {
    image_.appendFileRecord(256, data);
    return ++blocks_;
}

std::vector<uint8_t> JournalBuilder::record(uint8_t templateType, uint16_t ordinal,
                                            const std::vector<uint8_t>& mapOrReference,
                                            const std::vector<uint8_t>& recordPart) {
    std::vector<uint8_t> bytes = recordPrefix(templateType, ordinal);
    bytes.insert(bytes.end(), mapOrReference.begin(), mapOrReference.end());
    bytes.insert(bytes.end(), recordPart.begin(), recordPart.end());
    return bytes;
}

void JournalBuilder::addReceipt(const std::vector<std::vector<uint8_t>>& records, bool open) {
    std::vector<uint8_t> receipt;
    for (const std::vector<uint8_t>& one : records) receipt.insert(receipt.end(), one.begin(), one.end());
    image_.appendReceipt(receipt, open);
}

// ---- Fuzz inputs ----

std::vector<uint8_t> imageFromFuzzInput(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const uint8_t flags = data[0];
    constexpr size_t RECORD = 2 + SECTOR;
    uint32_t highest = 0;
    bool any = false;
    // Records are 514 bytes; a step needs at least the 2-byte sector number, so a lone trailing
    // byte is ignored.
    for (size_t at = 1; at + 2 <= size; at += RECORD) {
        highest = std::max(highest, static_cast<uint32_t>(data[at] | (data[at + 1] << 8)) % FUZZ_SECTOR_LIMIT);
        any = true;
    }
    if (!any) return {};
    ImageBuilder image(highest + 1);
    for (size_t at = 1; at + 2 <= size; at += RECORD) {
        const uint32_t s = static_cast<uint32_t>(data[at] | (data[at + 1] << 8)) % FUZZ_SECTOR_LIMIT;
        // The last record may be short or empty, its missing bytes staying 0xFF; a later record
        // for the same sector overwrites an earlier one.
        const size_t n = std::min(static_cast<size_t>(SECTOR), size - at - 2);
        std::copy(data + at + 2, data + at + 2 + n, image.sector(s));
    }
    if ((flags & FUZZ_SEAL) != 0) {
        // Resealed only when the mark is there, so inputs built with a broken CRC keep it unless
        // this flag is set.
        if (image.sector(0)[0] == 'C' && image.sector(0)[1] == '_') image.sealWithCrc(0);
        if (image.sectors() > 1 && image.sector(1)[0] == 'H' && image.sector(1)[1] == 'j') image.sealWithCrc(1);
    }
    std::vector<uint8_t> bytes = image.bytes();
    if ((flags & FUZZ_CUT) != 0 && bytes.size() >= 300) bytes.resize(bytes.size() - 300);
    return bytes;
}

std::vector<uint8_t> fuzzInputFromImage(const ImageBuilder& image, uint8_t flags) {
    // Sector numbers are reduced modulo 1024 on reading, so a larger image could not come back
    // whole.
    if (image.sectors() > FUZZ_SECTOR_LIMIT) throw std::length_error("image too large for a fuzz input");
    std::vector<uint8_t> input{flags};
    for (uint32_t s = 0; s < image.sectors(); ++s) {
        // The highest sector always goes in, so that the image keeps its size.
        if (blankSector(image.sector(s)) && s + 1 != image.sectors()) continue;
        input.push_back(static_cast<uint8_t>(s));
        input.push_back(static_cast<uint8_t>(s >> 8));
        input.insert(input.end(), image.sector(s), image.sector(s) + SECTOR);
    }
    return input;
}

}  // namespace cfimage
