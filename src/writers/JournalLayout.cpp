// Field-by-field reading and writing of the day journal's header and records.
#include "writers/JournalLayout.h"

#include <cstdio>
#include <cstring>

namespace journal {

// Tickets of both kinds share TICKET_SIZE, items of both kinds share ITEM_SIZE, and both totalizer
// tags share TOTALIZER_SIZE.
uint32_t uRecordSize(char tag) {
    switch (tag) {
        case TAG_COUPON:
        case TAG_NONFISCAL:
            return TICKET_SIZE;
        case TAG_COUPON_ITEM:
        case TAG_NONFISCAL_ITEM:
            return ITEM_SIZE;
        case TAG_PAYMENT:
            return PAYMENT_SIZE;
        case TAG_OTHER_DOC:
            return OTHER_DOC_SIZE;
        case TAG_NF_TOTALIZER:
        case TAG_PAY_TOTALIZER:
            return TOTALIZER_SIZE;
        default:
            return 0;
    }
}

// ---- Integers and text fields ----

void vPutU32(uint8_t* at, uint32_t value) {
    // Least significant byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t uGetU32(const uint8_t* at) {
    uint32_t value = 0;
    // Walks from the highest byte down and shifts left each step, so 44 33 22 11 reads back as
    // 0x11223344; byte access works at any alignment.
    for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

// Goes through the unsigned bit pattern: -1 is stored as ff ff ff ff and the cast in iGetI32 turns
// it back into -1.
void vPutI32(uint8_t* at, int32_t value) { vPutU32(at, static_cast<uint32_t>(value)); }

int32_t iGetI32(const uint8_t* at) { return static_cast<int32_t>(uGetU32(at)); }

void vPutI64(uint8_t* at, int64_t value) {
    // Eight bytes in the same little-endian order; the unsigned conversion keeps the two's
    // complement bits.
    const uint64_t bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int64_t llGetI64(const uint8_t* at) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | at[i];
    return static_cast<int64_t>(bits);
}

// Copies until a zero byte or the width, then zero-fills the rest: "ab" in width 4 gives a b 0 0,
// and a 4-character text leaves width - n at 0, so no terminator is written.
void vCopyField(char* field, size_t width, const char* text) {
    size_t n = 0;
    if (text != nullptr) {
        while (n < width && text[n] != '\0') {
            field[n] = text[n];
            ++n;
        }
    }
    std::memset(field + n, 0, width - n);
}

void vFieldToText(const char* field, size_t width, char* out, size_t size) {
    // When size is above 0, out is always terminated and gets at most size - 1 characters, so a
    // width-8 field read into 4 bytes keeps 3 characters.
    if (out == nullptr || size == 0) return;
    size_t n = 0;
    while (n < width && n + 1 < size && field[n] != '\0') {
        out[n] = field[n];
        ++n;
    }
    out[n] = '\0';
}

// Pads text the way vCopyField does and compares all width bytes, so "AB" matches a field AB 0 0
// but not ABC 0. A width over 128 always compares unequal.
bool bFieldEquals(const char* field, size_t width, const char* text) {
    char padded[128];
    if (width > sizeof padded) return false;
    vCopyField(padded, width, text);
    return std::memcmp(field, padded, width) == 0;
}

// ---- Header ----

HeaderField e11CounterField(int n) {
    // Counters 1 and 2 have their own fields. From 3 on, each is 6 wide at 367 + (n - 3) x 7, so
    // counter 3 is at 367 and counter 10 is at 416; n is not range-checked.
    if (n == 1) return header::CRZ;
    if (n == 2) return header::CRO;
    return HeaderField{static_cast<uint16_t>(header::E11_COUNTER3_OFFSET + (n - 3) * header::E11_COUNTER_STRIDE), 6};
}

JournalHeader::JournalHeader() { vClear(); }

void JournalHeader::vClear() { std::memset(data, 0, sizeof data); }

// Clearing first leaves every unset field zero; the 7-character magic in its 8-byte field is
// followed by one zero byte.
void JournalHeader::vInitialise(const char* formatVersion) {
    vClear();
    vSetText(header::MAGIC, JOURNAL_MAGIC);
    data[header::MF_ADDITIONAL.offset] = MF_ADDITIONAL_BLANK;
    vSetText(header::VERSION, formatVersion);
}

bool JournalHeader::bIsCurrent(const char* formatVersion) const {
    const char* text = reinterpret_cast<const char*>(data);
    // Compares the magic over its 7 characters only, and compares the version over the full width
    // with padding.
    return std::memcmp(text + header::MAGIC.offset, JOURNAL_MAGIC, std::strlen(JOURNAL_MAGIC)) == 0 &&
           bFieldEquals(text + header::VERSION.offset, header::VERSION.width, formatVersion);
}

void JournalHeader::vSetText(HeaderField field, const char* text) {
    vCopyField(reinterpret_cast<char*>(data + field.offset), field.width, text);
}

void JournalHeader::vSetRightAligned(HeaderField field, const char* text) {
    char formatted[HEADER_SIZE + 1];
    // snprintf blanks a shorter text on the left and cuts a longer one. The memcpy also copies the
    // terminator into the byte after the field: "12" into CRZ (360, width 6) writes "    12" and a
    // zero at byte 366.
    std::snprintf(formatted, sizeof formatted, "%*.*s", field.width, field.width, text != nullptr ? text : "");
    std::memcpy(data + field.offset, formatted, static_cast<size_t>(field.width) + 1);
}

void JournalHeader::vGetText(HeaderField field, char* out, size_t size) const {
    vFieldToText(reinterpret_cast<const char*>(data + field.offset), field.width, out, size);
}

// Raw offsets into the header; they are not checked against HEADER_SIZE.
uint32_t JournalHeader::uGetU32(uint16_t offset) const { return journal::uGetU32(data + offset); }
void JournalHeader::vSetU32(uint16_t offset, uint32_t value) { journal::vPutU32(data + offset, value); }
int32_t JournalHeader::iGetI32(uint16_t offset) const { return journal::iGetI32(data + offset); }
void JournalHeader::vSetI32(uint16_t offset, int32_t value) { journal::vPutI32(data + offset, value); }

// ---- Records ----
//
// Each record's fields are listed once, in a mapping that a writer (record
// to bytes) and a reader (bytes to record) both walk.

namespace {

// Write side of the shared mapping: each call stores one field at its offset, and a text is copied
// over its whole array, bytes after a terminator included.
class FieldWriter {
public:
    explicit FieldWriter(uint8_t* out) : bytes(out) {}
    void i32(size_t at, const int32_t& value) { vPutI32(bytes + at, value); }
    void i64(size_t at, const int64_t& value) { vPutI64(bytes + at, value); }
    void chr(size_t at, const char& value) { bytes[at] = static_cast<uint8_t>(value); }
    template <size_t N>
    void text(size_t at, const char (&field)[N]) {
        std::memcpy(bytes + at, field, N);
    }

private:
    uint8_t* bytes;
};

// Mirrors FieldWriter with non-const references, so one mapFields body serves both encoding and
// decoding.
class FieldReader {
public:
    explicit FieldReader(const uint8_t* in) : bytes(in) {}
    void i32(size_t at, int32_t& value) { value = iGetI32(bytes + at); }
    void i64(size_t at, int64_t& value) { value = llGetI64(bytes + at); }
    void chr(size_t at, char& value) { value = static_cast<char>(bytes[at]); }
    template <size_t N>
    void text(size_t at, char (&field)[N]) {
        std::memcpy(field, bytes + at, N);
    }

private:
    const uint8_t* bytes;
};

// Maps a customer block at the four given offsets; the ticket's two customer copies differ only in
// these offsets.
template <class Io, class Customer>
void mapCustomer(Io& io, Customer& c, size_t name, size_t document, size_t coo, size_t type) {
    io.text(name, c.name);
    io.text(document, c.document);
    io.i32(coo, c.coo);
    io.i32(type, c.type);
}

// The null pointer only selects the overload for the record type. Each char field is followed by
// unmapped bytes up to the next 4-byte offset (37-39, 49-51, 61-63), and pending ends exactly at
// 200.
template <class Io, class Ticket>
void mapFields(Io& io, Ticket& r, TicketRecord*) {
    io.i32(0, r.ccf);
    io.i32(4, r.gnf);
    io.i32(8, r.coo);
    io.text(12, r.date);
    io.i64(20, r.grossSubtotal);
    io.i64(28, r.discount);
    io.chr(36, r.discountKind);
    io.i64(40, r.increase);
    io.chr(48, r.increaseKind);
    io.i64(52, r.liquidTotal);
    io.chr(60, r.voided);
    io.i64(64, r.cancelledIncrease);
    io.chr(72, r.adjustmentOrder);
    mapCustomer(io, r.customer, 73, 113, 128, 132);
    mapCustomer(io, r.pending, 136, 176, 192, 196);
}

// Unmapped bytes are 118-119 after the description, 127 after the unit, and 191 after
// priceDecimals.
template <class Io, class Item>
void mapFields(Io& io, Item& r, ItemRecord*) {
    io.i32(0, r.number);
    io.text(4, r.code);
    io.text(18, r.description);
    io.i32(120, r.quantity);
    io.text(124, r.unit);
    io.i64(128, r.unitPrice);
    io.i64(136, r.discount);
    io.i64(144, r.increase);
    io.i64(152, r.total);
    io.text(160, r.taxCode);
    io.chr(167, r.status);
    io.i32(168, r.voidedQuantity);
    io.i64(172, r.voidedTotal);
    io.i64(180, r.cancelledIncrease);
    io.chr(188, r.rounding);
    io.chr(189, r.quantityDecimals);
    io.chr(190, r.priceDecimals);
}

// Byte 15 and bytes 25 to 27 belong to no field, and reversed ends at 36.
template <class Io, class Payment>
void mapFields(Io& io, Payment& r, PaymentRecord*) {
    io.text(0, r.name);
    io.i64(16, r.amount);
    io.chr(24, r.status);
    io.i64(28, r.reversed);
}

// Five integers fill bytes 0 to 19, and the three texts then fill 20 to 35 with no gaps.
template <class Io, class Doc>
void mapFields(Io& io, Doc& r, OtherDocRecord*) {
    io.i32(0, r.coo);
    io.i32(4, r.gnf);
    io.i32(8, r.grg);
    io.i32(12, r.cdc);
    io.i32(16, r.crz);
    io.text(20, r.type);
    io.text(22, r.date);
    io.text(30, r.time);
}

// Byte 19, after the 15-byte name, belongs to no field.
template <class Io, class Totalizer>
void mapFields(Io& io, Totalizer& r, TotalizerRecord*) {
    io.i32(0, r.crz);
    io.text(4, r.name);
    io.i64(20, r.value);
}

// Zeroing first makes every unmapped byte zero, so equal records always encode to equal bytes.
template <class Record>
void encodeRecord(const Record& record, uint8_t* out, size_t size) {
    std::memset(out, 0, size);
    FieldWriter writer(out);
    mapFields(writer, record, static_cast<Record*>(nullptr));
}

// No zeroing is needed, because the mapping names every member of each record, so every member is
// overwritten.
template <class Record>
void decodeRecord(const uint8_t* in, Record& record) {
    FieldReader reader(in);
    mapFields(reader, record, static_cast<Record*>(nullptr));
}

}  // namespace

// Each size passed equals the record's region size from the layout, which is the number of bytes
// zeroed before the fields are written.
void vEncode(const TicketRecord& record, uint8_t out[TICKET_SIZE]) { encodeRecord(record, out, TICKET_SIZE); }
void vDecode(const uint8_t in[TICKET_SIZE], TicketRecord& record) { decodeRecord(in, record); }
void vEncode(const ItemRecord& record, uint8_t out[ITEM_SIZE]) { encodeRecord(record, out, ITEM_SIZE); }
void vDecode(const uint8_t in[ITEM_SIZE], ItemRecord& record) { decodeRecord(in, record); }
void vEncode(const PaymentRecord& record, uint8_t out[PAYMENT_SIZE]) { encodeRecord(record, out, PAYMENT_SIZE); }
void vDecode(const uint8_t in[PAYMENT_SIZE], PaymentRecord& record) { decodeRecord(in, record); }
void vEncode(const OtherDocRecord& record, uint8_t out[OTHER_DOC_SIZE]) {
    encodeRecord(record, out, OTHER_DOC_SIZE);
}
void vDecode(const uint8_t in[OTHER_DOC_SIZE], OtherDocRecord& record) { decodeRecord(in, record); }
void vEncode(const TotalizerRecord& record, uint8_t out[TOTALIZER_SIZE]) {
    encodeRecord(record, out, TOTALIZER_SIZE);
}
void vDecode(const uint8_t in[TOTALIZER_SIZE], TotalizerRecord& record) { decodeRecord(in, record); }

// ---- PAF-ECF block ----

const HeaderField PAF_BLOCK_FIELDS[PAF_FIELDS] = {
    {0, 14},    // developer CNPJ
    {15, 14},   // developer IE
    {30, 14},   // developer IM
    {45, 40},   // developer name
    {86, 40},   // application name
    {127, 10},  // application version
    {138, 32},  // MD5 digest of the application
    {171, 4},   // ER-PAF-ECF version
};

}  // namespace journal
