// Writes the seed inputs of the document rebuilders' fuzz target into the
// folder given: journals of a fiscal ticket, a non-fiscal receipt, a
// credit/debit slip with a reprint and a void, with free lines of every
// field kind and data blocks; Z reports with their settings records, X
// reports, interventions, a fiscal-memory reading, a day opening, manager
// reports with change records or lines and key references, and the
// initial documents, of both generations (the older manager reports
// too); roomy or cut into chunks, compact or not, silent; and each
// document of the end-to-end journals of both generations, cut into chunks.
// The input layout is the target's: options, chunk room in 16-byte steps,
// document, then entries of kind, template number, type, length and bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "endtoend_journals.h"
#include "journal_builder.h"
#include "journal_records.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace ejfixtures;

struct Seed {
    Bytes bytes;
    Seed(uint8_t options, uint8_t room, uint8_t document) : bytes{options, room, document} {}
    Seed& entry(uint16_t number, uint8_t type, const Bytes& record, uint8_t kind = 0) {
        const uint16_t n = static_cast<uint16_t>(record.size());
        for (uint8_t b : {kind, static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), type,
                          static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)})
            bytes.push_back(b);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return *this;
    }
    Seed& block(const std::string& text) { return entry(0, 0, Bytes(text.begin(), text.end()), 255); }
};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Word(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
// A document opening: key of COO 1 (user bit set), flag byte, date, time, the rest.
Bytes Opening(uint8_t flags, const Bytes& rest = {}) {
    return Join({{0x80, 0x00, 0x01}, {flags}, Word(9000), Word(3600), rest});
}
Bytes Closing(uint8_t flags) { return Join({{flags}, Word(9000), Word(3700)}); }

// Free lines of the field kinds: numbers, separated numbers, texts, blocks.
Seed& Lines(Seed& seed) {
    return seed.block("BLOCK TEXT ONE")
        .block("TWO\r")
        .entry(2145, 4, Bytes(60, 0x80))
        .entry(1994, 4, AtColumn(0, TextData("HELLO\r")))
        .entry(2005, 4, Join({NumericData("12"), AtColumn(10, NumericData("345", 1))}))
        .entry(2049, 4, Join({AtColumn(0, BlockNumber(1)), AtColumn(20, NumericData("7", 1))}))
        .entry(2144, 4, Join({BlockNumber(1), AtColumn(3, SeparatedData('-', "12")), AtColumn(30, BlockNumber(2))}))
        .entry(1995, 4, TextData("WHOLE\r", 512))
        .entry(2025, 4, Bytes(40, 0x41));
}

Seed Fiscal(uint8_t options, uint8_t room) {
    Seed seed(options, room, 0);
    seed.entry(1, 0, Opening(0))
        .entry(1883, 3, TextData("ANA", 21))
        .entry(1857, 3, Join({{1}, TextData("A", 41), TextData("B", 41), TextData("", 82)}))
        .entry(664, 1, ItemRecord(254))
        .entry(1947, 3, {0x03})
        .entry(1732, 3, {0x00, 0x10, 0x00})
        .entry(1907, 3, {1, 'a', 0x10, 0x00})
        .entry(1858, 3, {0x01})
        .entry(1925, 3, {1, '!', 0x10, 0, 0, 0, 0, 0, 0})
        .entry(1937, 3, {2, '#', 0x10, 0, 0, 0, 0, 0})
        .entry(1884, 3, {0x31, 0x01, 0x05, 0, 0})
        .entry(1888, 3, {0, 0, 1, 0x05})
        .entry(1943, 3, {1})
        .entry(1947, 3, {0x01});
    Lines(seed);
    return seed.entry(1902, 3, Join({Word(9001), {0x20, 0x1C, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(1737, 3, {0x10, 0x27})
        .entry(1149, 2, Closing(1))
        .entry(1903, 3, Join({{7}, {11, 0, 0, 0}, {'A', 'B', 0, 0}, {22, 0, 0, 0}}))
        .entry(1, 0, Opening(0));
}

Seed Receipt(uint8_t options, uint8_t room) {
    Seed seed(options, room, 1);
    seed.entry(2, 0, Opening(0)).entry(1883, 3, TextData("ANA", 21)).entry(1867, 3, {4, 0x63});
    Lines(seed);
    return seed.entry(1904, 3, {1})
        .entry(1859, 3, {2})
        .entry(1918, 3, {2, 1})
        .entry(1737, 3, {0x10, 0x27})
        .entry(1149, 2, Closing(0));
}

Seed Slip(uint8_t options, uint8_t room) {
    Seed seed(options, room, 2);
    seed.entry(6, 0, Opening(0x10, Join({Word(3), {7}, Word(1)})));
    Lines(seed);
    seed.entry(1154, 2, Closing(1));
    Lines(seed);
    return seed.entry(1160, 2, Join({{0x04}, Word(9001), Word(1), Word(9002), Word(2)}))
        .entry(1994, 4, AtColumn(0, TextData("COPY\r")))
        .entry(1, 0, Opening(0));
}

Seed Void(uint8_t flags, uint8_t options) {
    Seed seed(options, 255, 3);
    return seed.entry(9, 0, Opening(flags))
        .entry(1883, 3, TextData("ANA", 21))
        .entry(1902, 3, Join({Word(9001), {0x20, 0x1C, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(1861, 3, {1, 2, 0, 0})
        .entry(1867, 3, {5, 9})
        .entry(1150, 2, Closing(0));
}

Bytes Opening05() { return Opening(0, Join({Word(0), Word(0)})); }
Bytes Opening02() { return Opening(0, Word(0)); }
Bytes LongClosing() { return Join({Closing(0), {1, 0, 0, 0}, {2, 0, 0, 0}, Word(3), Word(4)}); }

// A Z report: settings records of every kind the report carries, blocks for the tables.
Seed ReportZ(uint8_t options, uint8_t room) {
    Seed seed(options, room, 4);
    return seed.block(std::string(40, 'P'))
        .block("IM123")
        .entry(3, 0, Opening05())
        .entry(1722, 3, Word(1))
        .entry(1725, 3, {1})
        .entry(1861, 3, Join({Word(7), {0x40, 0x42, 0x0F, 0, 0, 0, 0, 0}}))
        .entry(1862, 3, Join({{0x41, 0x42, 0x0F}, Bytes(23, 1)}))
        .entry(1863, 3, Bytes(180, 2))
        .entry(1877, 3, {1, 2, 3, 0x10, 0x27, 1, 2, 3})
        .entry(1878, 3, {'R', '$', 0, 0, 0, 0x10, 0x27, 1, 2, 3})
        .entry(1880, 3, TextData("MODULE", 28))
        .entry(1882, 3, Join({TextData("AB", 5), TextData("001", 4), Word(1)}))
        .entry(1894, 3, {1, 2, 3, 4})
        .entry(1896, 3, Word(1))
        .entry(1897, 3, {5})
        .entry(1900, 3, {1})
        .entry(1919, 3, Bytes(108, 3))
        .entry(1920, 3, Bytes(120, 4))
        .entry(1921, 3, Bytes(160, 5))
        .entry(1922, 3, Bytes(40, 6))
        .entry(1947, 3, {0x03})
        .entry(1948, 3, Word(2))
        .entry(1949, 3, Join({Word(0x2000), Word(0x0123)}))
        .entry(2005, 3, Bytes(63, 0x81))
        .entry(2147, 3, {1})
        .entry(1700, 3, {9})
        .entry(1165, 2, LongClosing())
        .entry(1902, 3, Join({Word(9001), {0x20, 0x1C, 0, 0}, {1}, Bytes(9, 0)}));
}

// X reports and interventions (the document byte picks which), ended inside their body.
Seed ReportX(uint8_t document, uint8_t options) {
    Seed seed(options, 0, document);
    return seed.entry(5, 0, Opening02()).entry(1901, 3, {1}).entry(1898, 3, Bytes(281, 0));
}

Seed OpenDay(uint8_t options) {
    Seed seed(options, 0, 8);
    return seed.entry(8, 0, Opening02())
        .entry(1900, 3, {1})
        .entry(1862, 3, Bytes(26, 0))
        .entry(1893, 3, Bytes(5, 0))
        .entry(1800, 3, {1})
        .entry(1167, 2, LongClosing());
}

Seed FiscalMemory(uint8_t options) {
    Seed seed(options, 0, 5);
    return seed.entry(4, 0, Opening(0))
        .entry(1883, 3, TextData("ANA", 21))
        .entry(1900, 3, {1})
        .entry(1904, 3, {1})
        .entry(1162, 2, Closing(0));
}

// A manager report of lines with a key reference, or of one change record.
Seed Manager(uint8_t options, uint8_t room, bool change) {
    Seed seed(options, room, 7);
    seed.entry(7, 0, Opening(0, {2})).entry(1883, 3, TextData("ANA", 21));
    if (change) {
        seed.entry(1901, 3, {1}).entry(1896, 3, Word(1)).block("BITMAP");
    } else {
        seed.entry(2146, 4, {2}).entry(1994, 4, AtColumn(0, TextData("0A 0B\r"))).entry(1900, 3, {1});
        Lines(seed);
    }
    return seed.entry(1164, 2, Closing(0));
}

// The journal's initial documents (user 0, documents 0 to 2).
Seed Initial() {
    Seed seed(0x00, 0, 11);
    for (uint8_t coo = 0; coo < 3; ++coo) {
        seed.entry(12, 0, Join({{0x00, 0x00, coo}, {0}, Word(9000), Word(3600)}));
        if (coo == 1)
            seed.entry(1875, 3, Join({Bytes(4, 0), TextData("ZV0001", 21), TextData("B", 21), TextData("C", 21),
                                      TextData("D", 26)}));
        else
            seed.entry(1880, 3, TextData("MODULE", 28)).entry(1881, 3, {'7'});
        seed.entry(1161, 2, Closing(0));
    }
    return seed;
}

// A fiscalization document, its texts in a data block.
Seed Fiscalization() {
    Seed seed(0x00, 0, 12);
    return seed.block(std::string("OWNER\0ADDRESS\0CITY", 19))
        .entry(13, 0, Join({{0x80, 0x00, 0x00}, {0}, Word(9000), Word(3600)}))
        .entry(1879, 3, Join({Word(1), TextData("1234567890", 10), {0x21}, Bytes(6, 0), Word(5)}))
        .entry(1161, 2, Closing(0));
}

// Free lines of the older layouts for the older dispatcher.
Seed OlderLines() {
    Seed seed(0x20, 0, 0);
    Lines(seed);
    return seed.entry(1992, 4, Join({NumericData("12", 1), Bytes(30, 0)}))
        .entry(1995, 4, Join({AtColumn(5, NumericData("34", 1)), {0}}))
        .entry(2002, 4, Join({AtColumn(0, NumericData("1")), AtColumn(60, SeparatedData(',', "2", 1)), {0}}))
        .entry(1997, 4, AtColumn(10, BlockNumber(1)));
}

// ----- the older rebuilders (options bit 6)

constexpr uint8_t OLDER = 0x40;
// An older opening: key, flag byte, time, date.
Bytes OlderOpening(uint8_t flags) { return Join({{0x80, 0x00, 0x01}, {flags}, Word(600), Word(9000)}); }
Bytes OlderClosing(uint8_t flags) { return Join({{flags}, Word(700), Word(0)}); }

// A ticket with voids of earlier items (1886, 1860), a void of the total,
// an increase, free lines and a payment: each earlier-item void replays it.
Seed OlderFiscal(uint8_t options, uint8_t room) {
    Seed seed(static_cast<uint8_t>(OLDER | options), room, 0);
    seed.entry(21, 0, OlderOpening(0))
        .entry(1883, 3, TextData("MARIA", 21))
        .entry(1857, 3, Join({{1}, TextData("A", 41), TextData("B", 41), TextData("", 82)}))
        .entry(664, 1, ItemRecord(254))
        .entry(1731, 3, {0xC0, 0x10, 0x27})
        .entry(664, 1, ItemRecord(254))
        .entry(1732, 3, {0x80, 0x10, 0x00})
        .entry(1886, 3, {0x01, 0xE8, 0x03, 0x00, 0x55, 0x66, 0x77})
        .entry(1860, 3, {0x02})
        .entry(1858, 3, {0x08});
    Lines(seed);
    return seed.entry(1902, 3, Join({Word(9001), {0x20, 0x1C, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(1855, 3, {1, 2, 3, 4, 5, 6})
        .entry(1149, 2, OlderClosing(1))
        .entry(21, 0, OlderOpening(0));
}

Seed OlderReceipt(uint8_t options, uint8_t room) {
    Seed seed(static_cast<uint8_t>(OLDER | options), room, 1);
    seed.entry(22, 0, OlderOpening(0)).entry(1883, 3, TextData("MARIA", 21)).entry(1867, 3, {4, 0x63});
    Lines(seed);
    return seed.entry(1904, 3, {1})
        .entry(1858, 3, {0x08})
        .entry(1924, 3, {2, 1})
        .entry(1855, 3, {1, 2, 3, 4, 5, 6})
        .entry(1150, 2, OlderClosing(0));
}

// A slip with its closing, a reprint of kind 2 and one whose closing is missing.
Seed OlderSlip(uint8_t options, uint8_t room) {
    Seed seed(static_cast<uint8_t>(OLDER | options), room, 2);
    seed.entry(6, 0, Join({{0x80, 0x00, 0x01}, {0x01}, Word(600), Word(3), {7}, Word(0), Word(0)}));
    Lines(seed);
    return seed.entry(1154, 2, OlderClosing(0))
        .entry(1883, 3, TextData("MARIA", 21))
        .entry(1160, 2, Join({{0x02}, Word(620), Word(630), Word(0), Word(0)}))
        .entry(1857, 3, Join({{1}, TextData("A", 41), TextData("B", 41), TextData("", 82)}))
        .entry(1160, 3, Bytes(9, 0))
        .entry(21, 0, OlderOpening(0));
}

Seed OlderVoid(uint8_t flags, uint8_t options) {
    Seed seed(static_cast<uint8_t>(OLDER | options), 255, 3);
    return seed.entry(29, 0, OlderOpening(flags))
        .entry(1883, 3, TextData("MARIA", 21))
        .entry(1902, 3, Join({Word(9001), {0x20, 0x1C, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(1861, 3, {1, 2})
        .entry(1867, 3, {5, 9})
        .entry(1150, 2, OlderClosing(0));
}

// Older reports and events (documents 4 to 9): dated openings of form 05
// (Z), 01 (fiscal-memory reading, X report, intervention in) and 02 (day
// opening, intervention out); long dated closings (flag byte, time, two
// values, two counts, date) or a short one.
Bytes OlderLongClosing() { return Join({{0x01}, Word(700), {1, 0, 0, 0}, {2, 0, 0, 0}, Word(3), Word(4), Word(9000)}); }

Seed OlderReportZ(uint8_t options, uint8_t room) {
    Seed seed(static_cast<uint8_t>(OLDER | options), room, 4);
    return seed.entry(23, 0, Join({{0x80, 0x00, 0x01}, {0}, Word(600), Word(8), Word(9000)}))
        .entry(1883, 3, TextData("MARIA", 21))
        .entry(2147, 3, {1})
        .entry(1900, 3, {1})
        .entry(1898, 3, Bytes(281, 0))
        .entry(1861, 3, {1, 2})
        .entry(1171, 2, OlderLongClosing())
        .entry(1902, 3, Join({Word(9001), {0x20, 0x1C, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(1860, 3, {2})
        .entry(21, 0, OlderOpening(0));
}

Seed OlderFiscalMemory(uint8_t options) {
    Seed seed(static_cast<uint8_t>(OLDER | options), 0, 5);
    return seed.entry(24, 0, OlderOpening(0))
        .entry(1883, 3, TextData("MARIA", 21))
        .entry(1900, 3, {1})
        .entry(1172, 2, Join({{0}, Word(700), Word(9000)}));
}

// An X report (document 6) or an intervention (8 in, 9 out) with settings
// records in its body, the journal ending there unless closed.
Seed OlderReportX(uint8_t document, uint8_t options, uint8_t room, bool closed) {
    Seed seed(static_cast<uint8_t>(OLDER | options), room, document);
    const bool out = document == 9;
    seed.block("PAGAMENTO")
        .entry(out ? 11 : 25, 0, out ? Join({{0x80, 0x00, 0x01}, {0}, Word(9000), Word(600)}) : OlderOpening(0))
        .entry(1883, 3, TextData("MARIA", 21))
        .entry(2148, 3, {1, 2})
        .entry(1900, 3, {1})
        .entry(1903, 3, Join({{7}, {11, 0, 0, 0}, {'A', 'B', 0, 0}, {22, 0, 0, 0}}))
        .entry(1722, 3, Word(1))
        .entry(1862, 3, Join({{0xF4, 0x01, 0x00}, Bytes(17, 1)}))
        .entry(1863, 3, Join({{'A', 0x10, 0x27}, Bytes(57, 0)}))
        .entry(1994, 3, Bytes(61, 0xFE));
    if (closed) seed.entry(out ? 1179 : 1173, 2, OlderLongClosing());
    return seed;
}

Seed OlderOpenDay(uint8_t options, uint8_t room) {
    Seed seed(static_cast<uint8_t>(OLDER | options), room, 7);
    return seed.block(std::string(400, 'B'))
        .entry(8, 0, Join({{0x80, 0x00, 0x01}, {0x80}, Word(9000), Word(600)}))
        .entry(1900, 3, {1})
        .entry(2005, 3, Bytes(63, 0x81))
        .entry(1896, 3, Word(1))
        .entry(1894, 3, {1, 2, 3, 4})
        .entry(1904, 3, {1})
        .entry(1160, 2, Bytes(9, 0));
}

// The older initial documents (documents 0 to 2 of user 0; document 1 the
// serialization record) and a fiscalization with its restart count.
Seed OlderInitial(uint8_t options) {
    Seed seed(static_cast<uint8_t>(OLDER | options), 0, 10);
    for (uint8_t coo = 0; coo < 3; ++coo) {
        seed.entry(12, 0, Join({{0x00, 0x00, coo}, {0x20}, Word(600), Word(0)}));
        if (coo == 1)
            seed.entry(1875, 3, Join({Bytes(4, 0), TextData("ZV0001", 21), TextData("B", 21), TextData("C", 21),
                                      TextData("D", 26)}));
        else
            seed.entry(1880, 3, TextData("MODULE", 28)).entry(1881, 3, {'7'});
        if (coo != 2) seed.entry(1161, 2, OlderClosing(0));
    }
    return seed;
}

Seed OlderFiscalization(uint8_t options) {
    Seed seed(static_cast<uint8_t>(OLDER | options), 0, 11);
    return seed.block(std::string("OWNER\0ADDRESS\0CITY", 19))
        .entry(13, 0, Join({{0x80, 0x00, 0x00}, {0}, Word(9000), Word(3600)}))
        .entry(1876, 3, Join({Word(1), TextData("1234567890", 10), {0x32}, Bytes(6, 0)}))
        .entry(1879, 3, Word(5))
        .entry(1161, 2, OlderClosing(0));
}

// Older manager reports (document 12): an opening with the report index
// between its time and its date; a text body with messages, the software
// identification, line attributes, key references and free lines, a
// message after the closing; or a change record (a payment name, a header
// bitmap switch with its bitmap), with or without its closing.
Seed OlderManager(uint8_t options, uint8_t room, uint8_t change) {
    Seed seed(static_cast<uint8_t>(OLDER | options), room, 12);
    seed.entry(27, 0, Join({{0x80, 0x00, 0x01}, {0x80}, Word(600), {4}, Word(9000)}));
    if (change == 1) return seed.entry(1723, 3, Join({{5}, TextData("DINHEIRO", 16), {1}})).entry(1155, 2, OlderClosing(0));
    if (change == 2)
        return seed.entry(1901, 3, {1, 0}).entry(1896, 3, Word(1)).block("BITMAP").entry(21, 0, OlderOpening(0));
    seed.entry(1902, 3, Join({Word(9001), {0x20, 0x1C, 0, 0}, {1}, Bytes(9, 0)}))
        .entry(2146, 4, {2})
        .entry(1993, 4, AtColumn(0, TextData("0A 0B\r")))
        .entry(2147, 4, {0})
        .entry(1993, 4, AtColumn(0, TextData("DATA: 02/01/2000\r")))
        .entry(1900, 3, {1});
    Lines(seed);
    return seed.entry(1903, 3, Join({{7}, Bytes(4, 1), {'A', 'B', 0, 0}, Bytes(4, 2)}))
        .entry(1155, 2, OlderClosing(1))
        .entry(1904, 3, {1})
        .entry(21, 0, OlderOpening(0));
}

// ----- the end-to-end journals, one seed a document

// The rebuilder (the target's document byte) of a document by its opening template.
struct Rebuilder {
    uint16_t opening;
    uint8_t document;
    const char* name;
};
constexpr uint16_t INITIAL_OPENING = 12;
const Rebuilder THIRD_REBUILDERS[] = {
    {1, 0, "fiscal"},      {2, 1, "receipt"},   {6, 2, "slip"},          {9, 3, "void"},
    {3, 4, "report_z"},    {4, 5, "fiscal_memory"}, {5, 6, "report_x"}, {7, 7, "manager"},
    {8, 8, "open_day"},    {10, 9, "technical_in"}, {11, 10, "technical_out"},
    {INITIAL_OPENING, 11, "initial_documents"}, {13, 12, "fiscalization"},
};
const Rebuilder OLDER_REBUILDERS[] = {
    {21, 0, "fiscal"},  {22, 1, "receipt"}, {26, 2, "slip"},     {29, 3, "void"},
    {3, 4, "report_z"}, {24, 5, "fiscal_memory"}, {25, 6, "report_x"}, {8, 7, "open_day"},
    {INITIAL_OPENING, 10, "initial_documents"}, {13, 11, "fiscalization"}, {27, 12, "manager"},
};

template <size_t N>
const Rebuilder* FindRebuilder(const Rebuilder (&table)[N], uint16_t opening) {
    for (const Rebuilder& r : table)
        if (r.opening == opening) return &r;
    return nullptr;
}

// The record as the store holds it (each value padded to its field); false
// when the recipe has no template for it.
bool AddRecord(const journaltest::JournalRecipe& recipe, const journaltest::RecipeRecord& record, Seed* seed) {
    const journaltest::RecipeTemplate* t = recipe.find(record.kind, record.number);
    if (t == nullptr) return false;
    const std::string image = journaltest::recordImage(*t, record);
    seed->entry(record.number, record.kind, Bytes(image.begin(), image.end()));
    return true;
}

struct NamedSeed {
    std::string name;
    Seed seed;
};

// Each document of the recipe as a seed of its rebuilder, in chunks: the
// recipe's data blocks, the document's records (the run of initial
// documents together), then the next document's opening. False, with a
// message, when a document has no rebuilder or a record no template.
template <size_t N>
bool RecipeSeeds(const journaltest::JournalRecipe& recipe, const Rebuilder (&table)[N], uint8_t options,
                 const std::string& stem, std::vector<NamedSeed>* out) {
    const auto& documents = recipe.documents;
    for (size_t d = 0; d < documents.size();) {
        const uint16_t opening = documents[d].records.at(0).number;
        const Rebuilder* rebuilder = FindRebuilder(table, opening);
        if (rebuilder == nullptr) {
            std::fprintf(stderr, "%s: no rebuilder for document %zu (opening %u)\n", stem.c_str(), d, opening);
            return false;
        }
        Seed seed(options, 0, rebuilder->document);
        for (const std::string& block : recipe.blocks) seed.block(block);
        const size_t first = d;
        do {
            for (const journaltest::RecipeRecord& record : documents[d].records)
                if (!AddRecord(recipe, record, &seed)) {
                    std::fprintf(stderr, "%s: no template %u of kind %u\n", stem.c_str(), record.number, record.kind);
                    return false;
                }
            ++d;
        } while (opening == INITIAL_OPENING && d < documents.size() && documents[d].records.at(0).number == opening);
        if (d < documents.size()) AddRecord(recipe, documents[d].records.at(0), &seed);
        char name[96];
        std::snprintf(name, sizeof name, "%s_%02zu_%s", stem.c_str(), first, rebuilder->name);
        out->push_back({name, seed});
    }
    return true;
}

bool Write(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, Seed> seeds[] = {
        {"fiscal", Fiscal(0x00, 0)},          {"fiscal_compact_chunks", Fiscal(0x12, 0)},
        {"fiscal_by_coo_chunks", Fiscal(0x14, 3)}, {"fiscal_silent", Fiscal(0x01, 0)},
        {"receipt_chunks", Receipt(0x10, 1)}, {"receipt_compact", Receipt(0x02, 0)},
        {"slip_chunks", Slip(0x10, 0)},       {"slip_mirror_compact", Slip(0x0A, 0)},
        {"void_payment", Void(0x18, 0x10)},   {"void_kind_1", Void(0x00, 0x00)},
        {"void_kind_3", Void(0x10, 0x00)},
        {"report_z", ReportZ(0x00, 0)},       {"report_z_silent", ReportZ(0x01, 0)},
        {"report_z_chunks", ReportZ(0x10, 2)}, {"report_z_frozen", ReportZ(0x81, 0)},
        {"report_x", ReportX(6, 0x10)},       {"technical_in", ReportX(9, 0x00)},
        {"technical_out", ReportX(10, 0x04)}, {"open_day", OpenDay(0x10)},
        {"fiscal_memory", FiscalMemory(0x14)}, {"manager_lines", Manager(0x10, 1, false)},
        {"manager_lines_compact", Manager(0x1A, 0, false)}, {"manager_change", Manager(0x00, 0, true)},
        {"initial_documents", Initial()},    {"fiscalization", Fiscalization()},
        {"older_lines", OlderLines()},
        {"older_fiscal", OlderFiscal(0, 0)}, {"older_fiscal_chunks", OlderFiscal(0x10, 2)},
        {"older_fiscal_silent", OlderFiscal(0x01, 0)}, {"older_receipt_chunks", OlderReceipt(0x14, 1)},
        {"older_slip_chunks", OlderSlip(0x10, 0)}, {"older_slip_silent", OlderSlip(0x01, 0)},
        {"older_void_payment", OlderVoid(0x18, 0x10)}, {"older_void_kind_3", OlderVoid(0x10, 0)},
        {"older_report_z", OlderReportZ(0x14, 0)}, {"older_report_z_chunks", OlderReportZ(0x10, 1)},
        {"older_report_z_frozen", OlderReportZ(0x81, 0)}, {"older_fiscal_memory", OlderFiscalMemory(0x14)},
        {"older_report_x_chunks", OlderReportX(6, 0x10, 1, true)}, {"older_report_x_silent", OlderReportX(6, 0x01, 0, true)},
        {"older_technical_in_ended", OlderReportX(8, 0x10, 0, false)},
        {"older_technical_out", OlderReportX(9, 0x14, 0, true)}, {"older_open_day_chunks", OlderOpenDay(0x14, 0)},
        {"older_initial_documents", OlderInitial(0x10)}, {"older_fiscalization", OlderFiscalization(0x10)},
        {"older_manager_lines_chunks", OlderManager(0x10, 0, 0)}, {"older_manager_silent", OlderManager(0x09, 0, 0)},
        {"older_manager_payment", OlderManager(0x10, 0, 1)}, {"older_manager_bitmap", OlderManager(0x00, 0, 2)},
    };
    std::vector<NamedSeed> all;
    for (const auto& seed : seeds) all.push_back({seed.first, seed.second});
    if (!RecipeSeeds(e2etest::ThirdGenerationJournal(false), THIRD_REBUILDERS, 0x10, "endtoend_third", &all) ||
        !RecipeSeeds(e2etest::OlderJournal(false, false), OLDER_REBUILDERS, OLDER | 0x10, "endtoend_older", &all))
        return 1;
    for (const NamedSeed& seed : all) {
        if (!Write(folder + "/" + seed.name, seed.seed.bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name.c_str());
            return 1;
        }
    }
    return 0;
}
