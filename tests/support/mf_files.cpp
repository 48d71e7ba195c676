// Fiscal-memory files for the tests, from their layouts.
#include "mf_files.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace mftest {

namespace {

// Bytes are filled from the last to the first while the value shifts right by 8, so bits above n
// bytes are dropped; bigEndian(0x0102, 3) gives 00 01 02.
std::string bigEndian(uint64_t value, int n) {
    std::string bytes(static_cast<size_t>(n), '\0');
    for (int i = n - 1; i >= 0; --i, value >>= 8) bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
    return bytes;
}

// Reverses the big-endian bytes, so littleEndian(0x0102, 2) gives 02 01.
std::string littleEndian(uint64_t value, int n) {
    std::string bytes = bigEndian(value, n);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// A malformed fixture throws std::invalid_argument with the message, which fails the test instead
// of producing wrong bytes.
void require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(what);
}

// An entry's bytes that the escaped form may not hold as 0xFF, with the flag
// byte and bit that mark each.
struct EscapedByte {
    size_t at;
    size_t flagByte;
    uint8_t flag;
};
// Bytes 4 and 5 (low half of the time), 8 and 9 (date) and 12 to 15 (location word) are flagged in
// the high nibbles of bytes 6 and 7, which entryBytes requires to be free.
constexpr EscapedByte ESCAPED_BYTES[] = {
    {4, 6, 0x80}, {5, 6, 0x40}, {8, 6, 0x20}, {9, 6, 0x10},
    {12, 7, 0x80}, {13, 7, 0x40}, {14, 7, 0x20}, {15, 7, 0x10},
};

}  // namespace

// ---- Bytes ----

std::string u16le(uint16_t value) { return littleEndian(value, 2); }
std::string u32le(uint32_t value) { return littleEndian(value, 4); }

// Digits are collected in pairs, skipping blanks; "fe fd" gives 0xFE 0xFD, and std::stoi throws on
// a non-hex pair.
std::string hex(const std::string& digits) {
    std::string bytes;
    std::string pair;
    for (char c : digits) {
        if (c == ' ') continue;
        pair += c;
        if (pair.size() == 2) {
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            pair.clear();
        }
    }
    require(pair.empty(), "odd number of hex digits");
    return bytes;
}

// Each byte becomes two lowercase digits and a blank, so the text ends in a blank; the 4-byte
// buffer holds "xx " and its NUL.
std::string toHex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x ", b);
        out += two;
    }
    return out;
}

std::string text0(const std::string& text) { return text + std::string(1, '\0'); }

// n bytes leave 6 + 8*(n-1) value bits: below 64, 16384 or 4194304. counter(300, 2) gives 01 2C,
// then the length 2 in the top bits makes 81 2C.
std::string counter(uint32_t value, int n) {
    require(n >= 0 && n <= 3, "counter length");
    if (n == 0) return "";
    require(value < (1u << (6 + 8 * (n - 1))), "counter value too large for its length");
    std::string bytes = bigEndian(value, n);
    bytes[0] = static_cast<char>(static_cast<uint8_t>(bytes[0]) | (n << 6));
    return bytes;
}

// 63 fits one byte (3F | 40 = 7F); 64 needs two (80 40); values of 2^22 or more throw.
std::string counter(uint32_t value) {
    for (int n = 1; n <= 3; ++n)
        if (value < (1u << (6 + 8 * (n - 1)))) return counter(value, n);
    throw std::invalid_argument("counter value too large");
}

// The top bits of the first byte code the length; there is no 2-byte form. amount(100, 3): 100 is
// 32 or more, so bigEndian gives 00 00 64 and the prefix 0x20 makes 20 00 64.
std::string amount(uint64_t value, int n) {
    uint8_t prefix = 0;
    switch (n) {
        case 1: prefix = 0x00; break;
        case 3: prefix = 0x20; break;
        case 4: prefix = 0x40; break;
        case 5: prefix = 0x60; break;
        case 6: prefix = 0x80; break;
        default: throw std::invalid_argument("amount length");
    }
    const int valueBits = n == 6 ? 47 : 5 + 8 * (n - 1);
    require(value < (uint64_t{1} << valueBits), "amount too large for its length");
    std::string bytes = bigEndian(value, n);
    bytes[0] = static_cast<char>(static_cast<uint8_t>(bytes[0]) | prefix);
    return bytes;
}

// Lengths 1, 3, 4 and 5 are tried in turn; any larger value goes to 6 bytes, which throws from
// 2^47.
std::string amount(uint64_t value) {
    for (int n : {1, 3, 4, 5})
        if (value < (uint64_t{1} << (5 + 8 * (n - 1)))) return amount(value, n);
    return amount(value, 6);
}

// ---- Payloads ----

std::string serializationPayload(const std::string& block1, const std::string& block2, const std::string& serial,
                                 uint8_t letter, const std::string& model, const std::string& ecfType,
                                 const std::string& brand) {
    // The two blocks have fixed sizes; the texts are zero-ended and the letter is one byte between
    // serial and model.
    require(block1.size() == 88 && block2.size() == 31, "serialization block sizes");
    return block1 + block2 + text0(serial) + std::string(1, static_cast<char>(letter)) + text0(model) +
           text0(ecfType) + text0(brand);
}

std::string firmwarePayload(uint8_t summer, uint8_t major, uint8_t minor, uint8_t build) {
    return std::string{static_cast<char>(summer), static_cast<char>(major), static_cast<char>(minor),
                       static_cast<char>(build)};
}

std::string mfdReadingPayload(uint32_t cfd, uint8_t summer, uint32_t firstCoo, uint32_t lastCoo,
                              const std::string& cnpj) {
    return u32le(cfd) + std::string(1, static_cast<char>(summer)) + u32le(firstCoo) + u32le(lastCoo) + text0(cnpj);
}

std::string interventionPayload(uint8_t summer, uint8_t mark, uint16_t cro) {
    return std::string{static_cast<char>(summer), static_cast<char>(mark)} + u16le(cro);
}

std::string fiscalizationPayload(const std::string& cnpj, const std::string& ie, const std::string& im,
                                 const std::string& gtCoding, uint8_t decimals, uint8_t summer) {
    require(gtCoding.size() == 10, "GT coding has ten letters");
    return text0(cnpj) + text0(ie) + text0(im) + gtCoding +
           std::string{static_cast<char>(decimals), static_cast<char>(summer)};
}

std::string gtPayload(uint64_t gt) { return littleEndian(gt, 8); }

std::string currencyPayload(const std::string& symbol) { return std::string(1, '\0') + text0(symbol); }

std::string mfdSerialPayload(const std::string& serial, uint8_t state) {
    return text0(serial) + std::string(1, static_cast<char>(state));
}

// Payload order: CRZ, COO, CRO, gross, a byte with the summer flag in bit 7 and the rate count in
// bits 0-6, each rate, the 16-bit presence mask low byte first, then the present amounts.
std::string zPayload(const ZReduction& z) {
    require(z.rates.size() < 128, "rate count fits seven bits");
    std::string p = counter(z.crz);
    p += z.cooPlain ? bigEndian(z.coo, 3) : counter(z.coo);
    p += counter(z.cro);
    p += amount(z.gross);
    p += static_cast<char>((z.summer ? 0x80 : 0x00) | static_cast<int>(z.rates.size()));
    for (const auto& rate : z.rates) p += bigEndian(rate.first, 2) + amount(rate.second);
    uint16_t mask = 0;
    for (const auto& special : z.specials) mask = static_cast<uint16_t>(mask | (1u << special.first));
    p += static_cast<char>(mask & 0xFF);
    p += static_cast<char>(mask >> 8);
    // The amounts follow in the order of the bits 0-5, 6-8, 12-14, 9-11, 15.
    for (int bit : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 9, 10, 11, 15}) {
        const auto found = z.specials.find(bit);
        if (found != z.specials.end()) p += amount(found->second);
    }
    return p;
}

// ---- Stream ----

MFStream::MFStream(bool thirdGeneration) {
    // Padded with blanks to 108 bytes; a second-generation stream starts empty.
    if (thirdGeneration) {
        std::string header = "LEITURA DA MEMORIA FISCAL ZAVRO ECF-IF";
        header.resize(READING_HEADER, ' ');
        bytes_ = header;
    }
}

MFStream& MFStream::record(uint32_t type, uint32_t date, uint32_t time, const std::string& payload) {
    // The length field is the payload size cut to 16 bits.
    return record(type, date, time, static_cast<uint16_t>(payload.size()), payload);
}

MFStream& MFStream::record(uint32_t type, uint32_t date, uint32_t time, uint16_t lengthField,
                           const std::string& payload) {
    // Each record has a 14-byte head: type, date and time as u32 and the length as u16, all
    // little-endian.
    bytes_ += u32le(type) + u32le(date) + u32le(time) + u16le(lengthField) + payload;
    return *this;
}

MFStream& MFStream::append(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
}

// ---- Raw image ----

uint64_t dataOffset(uint32_t address) {
    // Each gap at or below the growing offset adds 16: address 0 passes gap 0 and gives 16;
    // address 174736 gives 174752, which then passes the second gap and gives 174768.
    uint64_t offset = address;
    for (uint32_t gap : GAPS)
        if (offset >= gap) offset += 16;
    return offset;
}

MFImage::MFImage(uint32_t mark, uint64_t minimumSize) : mark_(mark), size_(minimumSize) {}

// Escaping turns 0xFF into FE FE and 0xFE into FE FD, so FF 01 FE is stored as FE FE 01 FE FD,
// five bytes.
std::string MFImage::storedData(const RawEntry& entry) {
    if (!entry.escaped) return entry.data;
    std::string stored;
    for (char c : entry.data) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == 0xFF) stored += hex("fefe");
        else if (b == 0xFE) stored += hex("fefd");
        else stored += c;
    }
    return stored;
}

// The location word keeps the address in its low 20 bits and the stored length from bit 20; bytes
// 2, 3, 10, 11 and 16 to 19 stay zero.
std::string MFImage::entryBytes(const RawEntry& entry) {
    const uint32_t length = entry.storedLength >= 0 ? static_cast<uint32_t>(entry.storedLength)
                                                    : static_cast<uint32_t>(storedData(entry).size());
    require(length < 4096 && entry.address < (1u << 19), "location word fields");
    std::string bytes(20, '\0');
    bytes[0] = static_cast<char>(entry.type);
    bytes[1] = static_cast<char>(entry.escaped ? 2 : entry.form);
    bytes.replace(4, 4, u32le(entry.time));
    bytes.replace(8, 2, u16le(entry.date));
    bytes.replace(12, 4, u32le(entry.address | (length << 20)));
    if (entry.escaped) {
        require((static_cast<uint8_t>(bytes[6]) & 0xF0) == 0 && (static_cast<uint8_t>(bytes[7]) & 0xF0) == 0,
                "an escaped entry's time leaves the flag nibbles free");
        // Each 0xFF in a flagged position becomes zero and sets its flag: a date of 0xFFFF clears
        // bytes 8 and 9 and sets 0x20 and 0x10 in byte 6.
        for (const EscapedByte& e : ESCAPED_BYTES) {
            if (static_cast<uint8_t>(bytes[e.at]) != 0xFF) continue;
            bytes[e.at] = '\0';
            bytes[e.flagByte] = static_cast<char>(static_cast<uint8_t>(bytes[e.flagByte]) | e.flag);
        }
    }
    return bytes;
}

MFImage& MFImage::add(const RawEntry& entry) {
    directory_.push_back(entryBytes(entry));
    // The entry goes into the directory and its stored data past the gaps; empty data places
    // nothing.
    return put(dataOffset(entry.address), storedData(entry));
}

MFImage& MFImage::addRawEntry(const std::string& entry20) {
    require(entry20.size() == 20, "an entry has 20 bytes");
    directory_.push_back(entry20);
    return *this;
}

MFImage& MFImage::end() { return addRawEntry(std::string(20, '\xFF')); }

MFImage& MFImage::put(uint64_t offset, const std::string& bytes) {
    // A second put at the same offset replaces the first.
    if (!bytes.empty()) placed_[offset] = bytes;
    return *this;
}

std::string MFImage::bytes() const {
    // The size is the largest of the minimum, the directory's end and the end of any placed bytes.
    uint64_t size = std::max<uint64_t>(size_, DIRECTORY_START + 20 * directory_.size());
    for (const auto& placed : placed_) size = std::max<uint64_t>(size, placed.first + placed.second.size());
    // Unwritten bytes stay 0xFF; the mark fills bytes 0 to 3 and zeros run up to the directory at
    // 272.
    std::string image(static_cast<size_t>(size), '\xFF');
    image.replace(0, 4, u32le(mark_));
    image.replace(4, DIRECTORY_START - 4, std::string(DIRECTORY_START - 4, '\0'));
    for (size_t i = 0; i < directory_.size(); ++i) image.replace(DIRECTORY_START + 20 * i, 20, directory_[i]);
    // Placed bytes are written last, in offset order, so they overwrite the directory and earlier
    // placed bytes where they overlap.
    for (const auto& placed : placed_)
        image.replace(static_cast<size_t>(placed.first), placed.second.size(), placed.second);
    return image;
}

// ---- Expected records ----

std::string layout(size_t size, std::initializer_list<std::pair<size_t, std::string>> fields) {
    std::string record(size, '\0');
    for (const auto& f : fields) {
        // Each field must fit inside the record; a later field overwrites an earlier one where
        // they overlap.
        require(f.first + f.second.size() <= size, "field inside the record");
        record.replace(f.first, f.second.size(), f.second);
    }
    return record;
}

std::string head(uint32_t time, uint32_t date) { return u32le(time) + u16le(static_cast<uint16_t>(date & 0xFFFF)); }

std::string slot6(uint64_t value) { return littleEndian(value, 6); }

std::string field(const std::string& text, size_t width) {
    // The text must be shorter than the width, so at least one zero byte follows it: "AB" in width
    // 4 gives A B 00 00.
    require(text.size() < width, "text shorter than its field");
    return text + std::string(width - text.size(), '\0');
}

std::vector<std::string> workFileNames(bool thirdGeneration) {
    std::vector<std::string> names;
    char name[24];
    // Third generation gives thirteen names, mf01.tmp to mf13.tmp; the other gives eleven, through
    // mf11.tmp.
    for (int n = 1; n <= (thirdGeneration ? 13 : 11); ++n) {
        std::snprintf(name, sizeof name, "mf%02d.tmp", n);
        names.push_back(name);
    }
    return names;
}

}  // namespace mftest
