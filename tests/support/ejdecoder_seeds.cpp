// Writes the seed inputs of the record decoders' fuzz target into the folder
// given: journals of the decoders' record fixtures (headers, footers, items,
// voids, payments, customer data, data-block records, events) for both
// generations, with the chunk roomy or tight, compact or not. The input
// layout is the target's: options, chunk room in 16-byte steps, then
// entries of decoder, template number, type, length and bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "journal_records.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds one fuzz input in memory. The constructor writes the two leading bytes, options then
// chunk room, and each entry call appends after them, so the order of calls is the order in which
// entries appear in the input.
struct Seed {
    Bytes bytes;
    Seed(uint8_t options, uint8_t room) : bytes{options, room} {}
    // Appends a six-byte entry head, then the record. The head is decoder, number low, number
    // high, type, length low, length high. For number 1161 and a five-byte record it is decoder,
    // 0x89, 0x04, type, 0x05, 0x00. Returns itself so calls chain.
    Seed& entry(uint8_t decoder, uint16_t number, uint8_t type, const Bytes& record) {
        const uint16_t n = static_cast<uint16_t>(record.size());
        for (uint8_t b : {decoder, static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), type,
                          static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)})
            bytes.push_back(b);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return *this;
    }
    // Writes raw text as an entry with decoder 255 and zero number and type. The bytes go in as
    // the string holds them, embedded zero bytes included.
    Seed& block(const std::string& text) { return entry(255, 0, 0, Bytes(text.begin(), text.end())); }
};

// Concatenates the parts in the order given; an empty list yields an empty vector.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Low byte first: Word(8830) gives {0x7E, 0x22}.
Bytes Word(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
// Copies the string into a field of exactly width bytes, padding with zeros or cutting the tail.
// Text("ONE", 41) is the three letters followed by 38 zeros.
Bytes Text(const std::string& s, size_t width) {
    Bytes out(s.begin(), s.end());
    out.resize(width, 0);
    return out;
}
// Yields three bytes, high first. The top bit of the first byte is always set, with bits 16 to 22
// of the value below it, so bits from 23 up are dropped. Key(5) gives {0x80, 0x00, 0x05}.
Bytes Key(uint32_t coo) { return {static_cast<uint8_t>(0x80 | ((coo >> 16) & 0x7F)), static_cast<uint8_t>(coo >> 8),
                                  static_cast<uint8_t>(coo)}; }

using ejfixtures::ItemRecord;

// Generation-III decoders, by the target's numbers.
enum : uint8_t {
    // Values run from 0 in the listed order, so H01 is 0 and USERNUMBER is 40. Moving or adding a
    // name shifts every later decoder number written into the seeds.
    H01, H02, H03, H04, H05, FOOTER, FOOTER02, FOOTER03, ITEMS, PAYMENT, INCRDESC, FARDATA, VOID01, VOID02, VOID03,
    VOIDNODE, VOIDTOTAL, VOIDPART, REPEAT, NONFISCAL, VOIDPAYMENT, CUSTOMER, ZDATA, ZCOUNTERS, ZVAT, TABLES,
    SERIALIZATION, FISCALIZATION, NEWUSER, OPERATOR, CURRENCY, VERSION, NEWMFD, MFDREADING, POWERFAIL, HWBLOCK,
    WORKMEMORY, FMCHANGES, CONFIGURATION, ZCOUNTERS_RECORD, USERNUMBER
};

// Older decoders, by the target's numbers.
enum : uint8_t {
    // Numbered from 0 in the same way, overlapping the values above, so O_NEWUSER is 35. O_VOID03
    // comes before O_VOID01 here, so their numbers run in reverse.
    O_H01, O_H02, O_H03, O_H04, O_H05, O_FOOTER, O_FOOTER02, O_FOOTER03, O_WALK01, O_WALK02, O_WALK03, O_WRITE01,
    O_WRITE02, O_WRITE03, O_VOID03, O_VOID02, O_VOID01, O_PAYMENT, O_INCRDESC, O_NONFISCAL, O_CUSTOMER, O_ITEMS,
    O_ZDATA, O_ZCOUNTERS, O_ZVAT, O_TABLES, O_VOIDPAYMENT, O_SERIALIZATION, O_CURRENCY, O_NEWMFD, O_CRO, O_OPERATOR,
    O_POWERFAIL, O_HWBLOCK, O_FISCALIZATION, O_NEWUSER
};

// Gives each of the five header and three footer decoders one entry. Room 255 is 255 steps of 16
// bytes, 4080 in all.
Seed HeadersIII() {
    Seed s(0x08, 255);
    return s.entry(H01, 1, 0, Join({Key(5), {0x82}, Word(8830), Word(3600)}))
        .entry(H02, 5, 0, Join({Key(6), {0x01}, Word(8830), Word(20), Word(3)}))
        .entry(H03, 6, 0, Join({Key(7), {0x30}, Word(8830), Word(21), Word(0x1234), {0x56}, Word(7)}))
        .entry(H04, 7, 0, Join({Key(8), {0x01}, Word(8830), Word(22), {0x77}}))
        .entry(H05, 3, 0, Join({Key(9), {0x10}, Word(8830), Word(23), Word(9), Word(10)}))
        .entry(FOOTER, 1161, 2, Join({{0x83}, Word(8830), Word(600)}))
        .entry(FOOTER02, 1151, 2, Join({{0x00}, Word(8831), Word(700), Bytes(8, 1), {0xD2, 0x04}, {0x09, 0x00}}))
        .entry(FOOTER03, 1160, 2, Join({{0x98}, Word(8832), Word(10), Word(8833), Word(20)}));
}

// Options and room are parameters so the same body yields the roomy, compact, tight and resumed
// seeds; room 2 leaves 32 bytes for the chunk. The item entry appears twice around a configuration
// entry, and the body ends in a footer entry.
Seed BodyIII(uint8_t options, uint8_t room) {
    Seed s(options, room);
    return s.entry(ITEMS, 664, 1, ItemRecord(254))
        .entry(CONFIGURATION, 1947, 3, {0x08})
        .entry(ITEMS, 664, 1, ItemRecord(254))
        .entry(VOIDTOTAL, 1927, 3, {0x05, 'a', 0x39, 0x30, 0x00, 0, 0, 0, 0})
        .entry(VOIDTOTAL, 1933, 3, {0x34, 0x12, '$', 0x39, 0x30, 0x00, 0, 0, 0})
        .entry(FARDATA, 1908, 3, {0x05, 'a', 0x39, 0x30, 0x00, 0, 0, 0, 0})
        .entry(VOIDPART, 1939, 3, {0x02, 'B', 1, 2, 3, 0, 0, 0})
        .entry(INCRDESC, 1731, 3, {0x60, 0x10, 0x27, 0, 0, 0, 0, 0})
        .entry(PAYMENT, 1855, 3, {1, 2, 3, 4, 5, 6})
        .entry(NONFISCAL, 1870, 3, {7, 0x10, 0x27, 0, 0})
        .entry(VOID01, 1858, 3, {0x34})
        .entry(VOID02, 1918, 3, {0x02, 0x01})
        .entry(VOID03, 1886, 3, {0x31, 0x23, 0x40, 0x0D, 0x03, 0, 0, 0, 0})
        .entry(VOIDNODE, 1889, 3, {0x01, 0x02, 0x03, 0xE8, 0x03, 0, 0, 0, 0})
        .entry(REPEAT, 1944, 3, {0x02})
        .entry(CUSTOMER, 1857, 3, Join({{1}, Text("ONE", 41), Text("TWO", 41), Text("THREE", 41), Bytes(41, 'X')}))
        .entry(VOIDPAYMENT, 1900, 3, {1, 2, 3, 4})
        .entry(FOOTER, 1149, 2, Join({{0x81}, Word(8830), Word(600)}));
}

Seed RecordsIII() {
    Seed s(0x10, 255);
    // The same 26-byte counter record is fed to two decoders under the same number, with only its
    // first four bytes set.
    Bytes counters(26, 0);
    counters[0] = 0x41, counters[1] = 0x42, counters[2] = 0x0F, counters[3] = 5;
    // The strings are built with explicit lengths so their embedded zero bytes survive; built from
    // the literal alone, the text would end at the first zero.
    return s.block(std::string("CNPJ\0IE\0IM", 10))
        .block(std::string("LINE1\0LINE2\0LINE3\0LINE4\0\x01\0", 26))
        .entry(ZDATA, 1861, 3, Bytes(10, 0x61))
        .entry(ZCOUNTERS, 1862, 3, counters)
        .entry(ZVAT, 1863, 3, Bytes(180, 2))
        .entry(SERIALIZATION, 12, 3, Bytes(93, 'S'))
        .entry(FISCALIZATION, 13, 3, Join({Word(1), Bytes(10, '0'), {0xA5}, Bytes(6, 0), Word(0x1234)}))
        .entry(NEWUSER, 1882, 3, Join({Text("ABCD", 5), Text("PDV", 4), Word(2)}))
        .entry(OPERATOR, 2145, 4, Bytes(60, 1))
        .entry(OPERATOR, 2145, 4, Bytes(60, 2))
        .entry(OPERATOR, 2145, 4, Bytes(60, 3))
        .entry(OPERATOR, 2145, 4, Bytes(60, 4))
        .entry(OPERATOR, 1883, 3, Text("OPERADOR", 21))
        .entry(CURRENCY, 1878, 3, Join({Text("R$", 5), Word(8830), {0x10, 0x0E, 0x00}}))
        .entry(VERSION, 1877, 3, Join({{1, 2, 3}, Word(8831), {0x01, 0x00, 0x01}}))
        .entry(NEWMFD, 1880, 3, Join({Text("MODULE-ID", 23), Word(8832), {5, 0, 0}}))
        .entry(POWERFAIL, 1902, 3, Join({Word(8833), {0xA0, 0x0F, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(HWBLOCK, 1903, 3, Join({{7}, {11, 0, 0, 0}, {'A', 'B', 'C', 'D'}, {22, 0, 0, 0}}))
        .entry(WORKMEMORY, 1904, 3, {9})
        .entry(TABLES, 1722, 3, Word(44))
        .entry(MFDREADING, 1881, 3, Bytes(11, 1))
        .entry(FMCHANGES, 1862, 3, counters)
        .entry(FMCHANGES, 1893, 3, Bytes(5, 0))
        .entry(USERNUMBER, 1149, 2, Bytes(5, 0));
}

// O_H01 is given twice under different template numbers with the same bytes. The three write
// entries carry empty records, so each is only its six-byte head.
Seed HeadersOld() {
    Seed s(0x01, 255);
    return s.entry(O_H01, 5, 0, Join({Key(5), {0x40}, Word(600), Word(9000)}))
        .entry(O_H01, 25, 0, Join({Key(5), {0x40}, Word(600), Word(9000)}))
        .entry(O_H02, 8, 0, Join({Key(5), {0x80}, Word(9100), Word(10)}))
        .entry(O_H03, 26, 0, Join({Key(5), {0x44}, Word(50), Word(0x0102), {0x03}, Word(6), Word(9999)}))
        .entry(O_H04, 27, 0, Join({Key(5), {0x01}, Word(40), {0x66}, Word(9001)}))
        .entry(O_H05, 5, 0, Join({Key(5), {0x10}, Word(40), Word(10), Word(9002)}))
        .entry(O_FOOTER, 1149, 2, Join({{0xC1}, Word(30), Word(9999)}))
        .entry(O_FOOTER02, 1171, 2, Join({{0x20}, Word(31), Bytes(8, 7), {0xD2, 0x04}, {0x09, 0x00}, Word(9004)}))
        .entry(O_FOOTER03, 1180, 2, Join({{0x91}, Word(10), Word(20), Word(9005), Word(9006)}))
        .entry(O_WALK01, 1884, 3, Bytes(3, 0))
        .entry(O_WALK01, 1149, 2, Join({{0x01}, Word(30), Word(0)}))
        .entry(O_WALK03, 1160, 2, Join({{0x28}, Word(10), Word(20), Word(1), Word(2)}))
        .entry(O_WRITE01, 1169, 2, {})
        .entry(O_WRITE02, 1171, 2, {})
        .entry(O_WRITE03, 1180, 2, {});
}

// Room is fixed at 255 and valuesAt is passed straight to ItemRecord. The customer entry has an
// empty third line, written as 41 zero bytes.
Seed BodyOld(uint8_t options, size_t valuesAt) {
    Seed s(options, 255);
    return s.block(std::string("L1\0L2\0L3\0L4\0\x01\0", 14))
        .entry(O_ITEMS, 664, 1, ItemRecord(valuesAt))
        .entry(O_VOID03, 1886, 3, {0x07, 0xE8, 0x03, 0x00, 0x55, 0x66, 0x77})
        .entry(O_VOID03, 1923, 3, {0x02, 0x00, 0x10, 0x27, 0x00, 0x00, 0x99, 0x99, 0x99})
        .entry(O_VOID02, 1924, 3, {0x02, 0x01})
        .entry(O_VOID01, 1858, 3, {0x08})
        .entry(O_PAYMENT, 1855, 3, {1, 2, 3, 4, 5, 6})
        .entry(O_INCRDESC, 1731, 3, {0xC0, 0x10, 0x27})
        .entry(O_NONFISCAL, 1867, 3, {4, 0x63})
        .entry(O_CUSTOMER, 1857, 3, Join({{1}, Text("ONE", 41), Text("TWO", 41), Text("", 41), Text("FOUR", 41)}))
        .entry(O_OPERATOR, 1883, 3, Text("MARIA", 21))
        .entry(O_POWERFAIL, 1902, 3, Join({Word(9000), {0xA0, 0x0F, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(O_HWBLOCK, 1903, 3, Join({{7}, {11, 0, 0, 0}, {'A', 'B', 0, 0}, {22, 0, 0, 0}}))
        .entry(O_NEWUSER, 1882, 3, Join({Text("ABCD", 5), Text("PDV", 4), Word(1)}))
        .entry(O_CRO, 1900, 3, {0x34, 0x12})
        .entry(O_FISCALIZATION, 13, 3, Join({Word(1), Bytes(10, '0'), {0x3C}, Bytes(6, 0)}));
}

// The same journal with other options and chunk room.
Seed With(Seed seed, uint8_t options, uint8_t room) {
    // The seed arrives by value, so the caller's journal keeps its own leading bytes. Only these
    // two bytes change; the entries stay as built.
    seed.bytes[0] = options;
    seed.bytes[1] = room;
    return seed;
}

// Returns true only when every byte was written and the close succeeded. The file is closed even
// after a short write, and opening with "wb" empties any file already at the path.
bool Write(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

// Needs exactly one argument, the corpus folder, which nothing here creates. Exits 2 on bad usage
// and 1 at the first file it cannot write, leaving earlier files in place. Exits 0 when all are
// written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Each name becomes a file name under the folder, and every seed is built before any file is
    // written. With replaces options and room after building: body_old_tight is built with options
    // 0x01, then given 0x81 and room 2.
    const std::pair<const char*, Seed> seeds[] = {
        {"headers_iii", HeadersIII()},
        {"body_iii", BodyIII(0x00, 255)},
        {"body_iii_compact", BodyIII(0x04, 255)},
        {"body_iii_tight", BodyIII(0x00, 2)},
        {"body_iii_resumed", BodyIII(0x80, 4)},
        {"records_iii", RecordsIII()},
        {"records_iii_silent", With(RecordsIII(), 0x02, 255)},
        {"headers_old", HeadersOld()},
        {"body_old", BodyOld(0x01, 254)},
        {"body_old_board1", BodyOld(0x21, 255)},
        {"body_old_tight", With(BodyOld(0x01, 254), 0x81, 2)},
        {"headers_old_stopped", With(HeadersOld(), 0x41, 255)},
    };
    // Writes the files in array order and stops at the first failure.
    for (const auto& [name, seed] : seeds)
        if (!Write(folder + "/" + name, seed.bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    return 0;
}
