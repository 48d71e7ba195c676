// The generation-III journal's records as the reader replays them: the
// record navigation under its firmware names and the record decoders
// (fEJ_Retrieve*), which read one record of a known template, copy what the
// MFD image needs into the chunk while they read it (one unit per write;
// a full chunk ends the decoder at once) and hand the record's fields to
// the rebuilders as firmware values; with the item and VAT-symbol decoding,
// the item configuration record, the Z counters record and the item node
// table that the decoders share with the rebuilders.
//
// Every record is retrieved into a cleared buffer of its decoder's size and
// read only inside it: texts stop at their field's end, data-block texts at
// the block's end, item texts at the record's value area, and the limit
// tables' lengths are checked against the buffers at compile time and
// clamped at run time.
//
// The reader (firmware state and chunk) and the storage are type parameters,
// so that the same decoders run over the flash store and over test doubles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "journal/ejhndlr.h"
#include "journal/ejlimits.h"
#include "journal/ejmemory.h"
#include "journal/ejreading.h"
#include "journal/ejrecords.h"

namespace ejfw {

namespace rtv {

constexpr uint8_t UNIT = 1;  // bit 0: the unit reaches the image
constexpr uint16_t HEADER01_BYTES = 8, HEADER02_BYTES = 10, HEADER03_BYTES = 13, HEADER04_BYTES = 9,
                   HEADER05_BYTES = 12;
constexpr uint16_t FOOTER_BYTES = 5, FOOTER02_BYTES = 17, FOOTER03_BYTES = 9;
constexpr uint16_t AMOUNT_AREA = 6;
constexpr uint16_t INDEXED_AMOUNT_BYTES = 9;  // void total, earlier item
constexpr uint16_t PART_AMOUNT_BYTES = 8;     // voided part, increase or discount
constexpr uint16_t NONFISCAL_BUFFER = 16;
constexpr uint16_t PARTIAL_VOID_BYTES = 9;
constexpr uint16_t ITEM_RECORD = 512;
constexpr uint16_t ITEM_VALUES = 254;
constexpr uint16_t ITEM_CODE_MOST = 14;
constexpr uint16_t CUSTOMER_BYTES = 165, CUSTOMER_TEXT = 41;
constexpr uint16_t FISCALIZATION_BYTES = 21, FISCALIZATION_BLOCK = 128;
constexpr uint16_t NEW_USER_BYTES = 11, NEW_USER_BLOCK = 256, ATTRIBUTE_RECORD = 60;
constexpr uint16_t OPERATOR_BYTES = 21, CURRENCY_BYTES = 10, VERSION_BYTES = 8, NEW_MFD_BYTES = 28,
                   NEW_MFD_TEXT = 23, MFD_READING_BYTES = 11, POWER_FAIL_BYTES = 16, HARDWARE_BLOCK_BYTES = 13;
constexpr uint16_t Z_COUNTERS_BYTES = 26;
constexpr uint8_t ESC = 0x1B, ODD_DIGITS = 0x1C;
constexpr uint16_t TEMPLATE_ITEM_CONFIGURATION = 1947;
constexpr uint16_t TEMPLATE_Z_COUNTERS = 1862, TEMPLATE_NEW_FIRMWARE = 1877, TEMPLATE_CURRENCY = 1878,
                   TEMPLATE_MFD_READING = 1881, TEMPLATE_WORK_MEMORY_FAILURE = 1893;
constexpr uint16_t TEMPLATE_VOID_NUMBER_WIDE = 1918;

// The decoders' buffers hold the widest field their tables give.
constexpr auto BYTES = [](const auto& row) { return static_cast<uint32_t>(row.dwBytes); };
static_assert(dwWidestField(VoidTotalTable, BYTES) + 3 <= INDEXED_AMOUNT_BYTES, "void total record");
static_assert(dwWidestField(IncreaseDiscountTable2, BYTES) + 3 <= INDEXED_AMOUNT_BYTES, "earlier item record");
static_assert(dwWidestField(VoidIncrDescPartTable, BYTES) + 2 <= PART_AMOUNT_BYTES, "voided part record");
static_assert(dwWidestField(IncreaseDiscountTable1, BYTES) + 1 <= PART_AMOUNT_BYTES, "increase record");
static_assert(dwWidestField(PaymentTable, BYTES) <= AMOUNT_AREA, "payment record");
static_assert(dwWidestField(NonFiscalTable, [](const auto& r) { return uint32_t{r.wBytes}; }) <= AMOUNT_AREA,
              "non-fiscal item record");
static_assert(dwWidestField(PartialVoidTable, BYTES) + 2 <= PARTIAL_VOID_BYTES, "partial void record");
static_assert(dwWidestField(PartialVoidNodeTable, BYTES) + 3 <= PARTIAL_VOID_BYTES, "void node record");
static_assert(dwWidestField(ItemTable, [](const auto& r) { return uint32_t{r.wPriceBytes}; }) + 1 <= AMOUNT_AREA,
              "item price field");
static_assert(dwWidestField(ItemTable, [](const auto& r) { return uint32_t{r.wQuantityBytes}; }) <= AMOUNT_AREA,
              "item quantity field");

// A length from a table, never past the room the decoder's buffer leaves.
inline uint16_t wClamp(uint32_t length, uint16_t room) { return static_cast<uint16_t>(std::min<uint32_t>(length, room)); }

// Unpacks an amount field of L bytes through a cleared 6-byte area.
inline uint32_t dwUnpack(tBin* value, const uint8_t* field, uint16_t length, uint16_t digits, uint16_t decimals) {
    uint8_t area[AMOUNT_AREA] = {};
    std::memcpy(area, field, std::min<uint16_t>(length, AMOUNT_AREA));
    BIN_InitFullLength(value);
    return BIN_Decompress(value, area, AMOUNT_AREA, digits, decimals);
}

// Bytes of a text up to its NUL, at most size.
inline uint16_t wTextLength(const uint8_t* text, uint16_t size) {
    uint16_t n = 0;
    while (n < size && text[n] != 0) ++n;
    return n;
}

inline void vSetText(tStr* s, const uint8_t* text, uint16_t size) {
    STR_FromCStringN(s, reinterpret_cast<const char*>(text), size);
}

// The NUL-separated texts of a data block of n bytes (the block's end ends
// the last one); calls take(index, start, length) for the texts 0 .. most-1.
template <class Take>
void vBlockTexts(const uint8_t* block, uint16_t n, int most, Take take) {
    uint16_t start = 0;
    int index = 0;
    for (uint16_t i = 0; i <= n && index < most; ++i) {
        if (i < n && block[i] != 0) continue;
        take(index++, start, static_cast<uint16_t>(i - start));
        start = static_cast<uint16_t>(i + 1);
    }
}

// The VAT symbols with a code of their own; null for any other code.
inline const char* pszTableVatSymbol(uint8_t code) {
    static const struct {
        uint8_t code;
        const char* text;
    } TABLE[] = {{'!', "F1"}, {'#', "N1"}, {'$', "FS1"}, {'%', "IS1"}, {'&', "NS1"}, {'@', "I1"}};
    for (const auto& row : TABLE)
        if (row.code == code) return row.text;
    return nullptr;
}

// A tax letter ("T" and a lowercase letter) or a service code ("S" and the code in lowercase).
inline void vLetterVatSymbol(uint8_t code, tStr* symbol) {
    const char text[3] = {STR_CharIsLowercase(code) ? 'T' : 'S', static_cast<char>(STR_CharToLowercase(code)), 0};
    STR_FromCString(symbol, text);
}

// The VAT symbol of an item record: by table for a 1-byte VAT field (empty
// for a code not in it), else by letter.
inline void vItemVatSymbol(uint8_t code, uint8_t fieldLength, tStr* symbol) {
    if (fieldLength != 1) return vLetterVatSymbol(code, symbol);
    const char* text = pszTableVatSymbol(code);
    STR_FromCString(symbol, text != nullptr ? text : "");
}

// The digits of a packed inverted-BCD code (each nibble 15 minus the digit)
// up to the ESC, at most `room` characters kept; 0x1C marks a byte whose low
// nibble alone holds a digit. The position after the ESC.
inline uint16_t wPackedCode(const uint8_t* record, uint16_t at, uint16_t end, char* code, uint16_t kept,
                            bool oddMark) {
    auto put = [&](uint8_t nibble) {
        if (kept < ITEM_CODE_MOST) code[kept++] = static_cast<char>('0' + (15 - (nibble & 0x0F)));
    };
    while (at < end && record[at] != ESC) {
        if (oddMark && record[at] == ODD_DIGITS) {
            if (++at >= end || record[at] == ESC) break;
            put(record[at++]);
            continue;
        }
        put(record[at] >> 4);
        put(record[at++]);
    }
    code[kept] = 0;
    return static_cast<uint16_t>(at < end ? at + 1 : end);
}

// The unit: three bytes with up to three leading blanks dropped.
inline void vItemUnit(const uint8_t* record, uint16_t at, uint16_t values, tStr* unit) {
    uint16_t skip = 0;
    while (skip < 3 && at + skip < values && record[at + skip] == ' ') ++skip;
    const uint16_t from = std::min<uint16_t>(static_cast<uint16_t>(at + skip), values);
    vSetText(unit, record + from, static_cast<uint16_t>(std::min<int>(3 - skip, values - from)));
}

// The item code by its form (bit 4 text; else digits, bit 3 clear with the
// "789" prefix); the position after the ESC that ends it.
inline uint16_t wItemCode(const uint8_t* record, uint16_t at, uint16_t values, uint8_t form, char* code) {
    if (form & 0x10) {
        uint16_t kept = 0;
        for (; at < values && record[at] != ESC; ++at)
            if (kept < ITEM_CODE_MOST) code[kept++] = static_cast<char>(record[at]);
        code[kept] = 0;
        return static_cast<uint16_t>(at < values ? at + 1 : at);
    }
    if (form & 0x08) return wPackedCode(record, at, values, code, 0, true);
    std::memcpy(code, "789", 3);
    return wPackedCode(record, at, values, code, 3, false);
}

// The NUL-terminated description before the value area, the mark (bit 7 of
// its first byte) cleared in the record too.
inline void vItemDescription(uint8_t* record, uint16_t at, uint16_t values, char* description) {
    uint16_t length = 0;
    if (at < values) {
        record[at] &= 0x7F;
        length = std::min<uint16_t>(wTextLength(record + at, static_cast<uint16_t>(values - at)),
                                    ITEM_DESCRIPTION_BUFFER - 1);
        std::memcpy(description, record + at, length);
    }
    description[length] = 0;
}

// The names of an item record, all before its value area: the VAT symbol,
// unit, code and description; the item's numbers set up (amount 1).
template <class Item>
void vDecodeItemNames(Item* item, uint8_t* record, uint16_t values) {
    const uint8_t form = record[0];
    const uint8_t vatLength = form & 0x07;
    BIN_InitFullLength(item->pQuantity);
    BIN_InitFullLength(item->pUnitPrice);
    BIN_InitFullLength(item->pAmount);
    STR_InitFullWidth(item->pVatSymbol);
    STR_InitFullWidth(item->pUnit);
    BIN_AssignOne(item->pAmount);
    vItemVatSymbol(record[1], vatLength, item->pVatSymbol);
    const uint16_t unitAt = std::min<uint16_t>(static_cast<uint16_t>(1 + vatLength), values);
    vItemUnit(record, unitAt, values, item->pUnit);
    const uint16_t codeAt = std::min<uint16_t>(static_cast<uint16_t>(unitAt + 3), values);
    vItemDescription(record, wItemCode(record, codeAt, values, form, item->pszCode), values, item->pszDescription);
}

// ----- units and the body records both generations write alike

// A decoder's writer: write(data, length) answers the chunk-full flag; the
// template number opens a record only where the generation writes it.
template <class Write>
struct tUnits {
    Write write;
    bool bNumberFirst;

    bool bBytes(const uint8_t* data, uint16_t length) { return write(data, length); }
    bool bWord(uint16_t value) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        return write(bytes, 2);
    }
    bool bDword(uint32_t value) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        return write(bytes, 4);
    }
    bool bLead(uint16_t number) { return bNumberFirst && bWord(number); }
    // A text of a field of size bytes, with its NUL (a text that fills its field is cut by one).
    bool bText(const uint8_t* text, uint16_t size) {
        uint8_t copy[ITEM_RECORD] = {};
        const uint16_t length = wTextLength(text, static_cast<uint16_t>(std::min<uint16_t>(size, ITEM_RECORD) - 1));
        std::memcpy(copy, text, length);
        return write(copy, static_cast<uint16_t>(length + 1));
    }
};

template <class Write>
tUnits<Write> Units(Write write, bool numberFirst) {
    return tUnits<Write>{write, numberFirst};
}

template <class T, class V>
void vSet(T* out, V value) {
    if (out != nullptr) *out = static_cast<T>(value);
}

// The document kind of header flag bits 3 and 4 (a kind 9 stays 9 for 0x08).
inline void vDocumentKind(uint8_t flags, uint8_t* kind) {
    switch (flags & 0x18) {
        case 0x00: *kind = 1; break;
        case 0x08:
            if (*kind != 9) *kind = 2;
            break;
        case 0x10: *kind = 3; break;
        default: *kind = 4; break;
    }
}

// A void kind by its code: 0 to 4 and 8; other codes leave it.
inline void vVoidKind(uint8_t code, uint8_t* kind) {
    static constexpr int8_t KINDS[9] = {2, 3, 4, 5, 0, -1, -1, -1, 6};
    if (code < 9 && KINDS[code] >= 0) *kind = static_cast<uint8_t>(KINDS[code]);
}

// A 2-byte packed number of 4 digits as a word.
inline void vPackedWord(const uint8_t* field, uint16_t* out) {
    tBinary value;
    dwUnpack(&value, field, 2, 4, 0);
    BIN_ToWord(&value, out);
}

// Payment: the payment number and the amount of the template's length.
template <class Records, class Write>
int iPayment(Records& records, tUnits<Write>& units, tBin* amount, uint8_t* payment, const uint16_t* number) {
    uint16_t length = 0;
    uint8_t paymentNumber = 0;
    select_payment_template_limit_and_number(number, &paymentNumber, &length);
    length = wClamp(length, AMOUNT_AREA);
    uint8_t record[AMOUNT_AREA] = {};
    bool end = false;
    records.fEJ_RetrieveNextRecord(record, length, &end);
    if (end) return 0;
    if (units.bLead(*number) || units.bBytes(&paymentNumber, 1) || units.bBytes(record, length)) return 1;
    *payment = paymentNumber;
    return static_cast<int>(dwUnpack(amount, record, length, 11, 2));
}

// Increase or discount: a kind byte and the amount of the template's length.
template <class Records, class Write>
int iIncrDesc(Records& records, tUnits<Write>& units, bool* bit5, uint8_t* kind, tBin* amount, uint16_t number) {
    uint8_t record[PART_AMOUNT_BYTES] = {};
    bool end = false;
    records.fEJ_RetrieveNextRecord(record, sizeof record, &end);
    uint16_t length = 0;
    select_increase_discount_template_limit1(&number, &length);
    length = wClamp(length, PART_AMOUNT_BYTES - 1);
    if (units.bLead(number) || units.bBytes(record, static_cast<uint16_t>(length + 1))) return 1;
    if (end) return 0;
    static constexpr uint8_t KINDS[4] = {2, 3, 0, 1};
    *kind = KINDS[record[0] >> 6];
    *bit5 = (record[0] & 0x20) != 0;
    return static_cast<int>(dwUnpack(amount, record + 1, length, 11, 2));
}

// Non-fiscal item: an index and the amount of the template's length.
template <class Records, class Write>
int iNonFiscalItem(Records& records, tUnits<Write>& units, uint16_t number, uint8_t* index, tBin* amount) {
    uint16_t length = 0;
    select_nonfiscal_template_limits(number, &length);
    length = wClamp(length, AMOUNT_AREA);
    uint8_t record[NONFISCAL_BUFFER] = {};
    bool end = false;
    records.fEJ_RetrieveNextRecord(record, static_cast<uint16_t>(length + 1), &end);
    if (units.bLead(number) || units.bBytes(record, static_cast<uint16_t>(length + 1))) return 1;
    if (end) return 0;
    *index = record[0];
    BIN_InitFullLength(amount);
    return static_cast<int>(BIN_Decompress(amount, record + 1, AMOUNT_AREA, 11, 2));
}

// Void of a non-fiscal item: its number, of two bytes for the wide template (0 at the end of the journal).
template <class Records, class Write>
int iVoidNumber(Records& records, tUnits<Write>& units, uint16_t* voided, uint16_t number, uint16_t wideTemplate) {
    const bool wide = number == wideTemplate;
    uint8_t record[2] = {};
    bool end = false;
    records.fEJ_RetrieveNextRecord(record, wide ? 2 : 1, &end);
    const uint16_t value = end ? 0 : (wide ? wField(record) : record[0]);
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    if (units.bLead(number) || units.bBytes(bytes, wide ? 2 : 1)) return 1;
    *voided = value;
    return 0;
}

// Customer data: four texts written with their NULs (and the flag byte where
// the generation writes it); the texts and the flag. 1 when the chunk is full.
template <class Records, class Write>
int iCustomerData(Records& records, tUnits<Write>& units, uint16_t number, bool writeFlag, tStr* text2,
                  tStr* text1, tStr* text3, tStr* text4, bool* flag) {
    uint8_t record[CUSTOMER_BYTES] = {};
    bool end = false;
    records.fEJ_RetrieveNextRecord(record, sizeof record, &end);
    if (units.bLead(number)) return 1;
    for (int i = 0; i < 4; ++i)
        if (units.bText(record + 1 + CUSTOMER_TEXT * i, CUSTOMER_TEXT)) return 1;
    if (writeFlag && units.bBytes(record, 1)) return 1;
    tStr* const targets[4] = {text1, text2, text3, text4};
    for (int i = 0; i < 4; ++i) vSetText(targets[i], record + 1 + CUSTOMER_TEXT * i, CUSTOMER_TEXT);
    *flag = record[0] == 1;
    return 0;
}

// ----- record reading shared by both generations' decoders

// Peeks the record (its template number) and retrieves it into the cleared buffer.
template <class Records, size_t N>
uint16_t wRetrieve(Records& records, uint8_t (&record)[N]) {
    uint16_t number = 0;
    tEJTemplateType type = 0;
    bool end = false;
    records.fEJ_GetNextRecordType(&number, &type, &end);
    std::memset(record, 0, N);
    records.fEJ_RetrieveNextRecord(record, N, &end);
    return number;
}

// The record (already peeked) into the cleared buffer.
template <class Records, size_t N>
bool bRetrieveWhole(Records& records, uint8_t (&record)[N]) {
    std::memset(record, 0, N);
    bool end = false;
    return records.fEJ_RetrieveNextRecord(record, N, &end);
}

// The data block's bytes (at most size; the byte after them stays 0); its length within them.
template <class Records>
uint16_t wReadBlock(Records& records, uint16_t number, uint8_t* block, uint16_t size) {
    uint16_t length = 0;
    bool done = false;
    records.fEJ_DecompressDataBlock(number, block, size, &length, &done);
    return std::min(length, size);
}

// What a fiscalization record of either generation gives: texts 1 to 3 of
// the data block its first word names, into buffers of textSize bytes; the
// ten bytes from its byte 2; the two nibbles of its byte 12.
template <class Records>
void vFiscalizationFields(Records& records, const uint8_t* record, uint8_t* const (&texts)[3], uint16_t textSize,
                          uint8_t* ten, uint8_t* lowNibble, uint8_t* highNibble) {
    uint8_t block[FISCALIZATION_BLOCK + 1] = {};
    const uint16_t n = wReadBlock(records, wField(record), block, FISCALIZATION_BLOCK);
    vBlockTexts(block, n, 3, [&](int i, uint16_t start, uint16_t length) {
        cstring_copy_bounded(reinterpret_cast<char*>(texts[i]), reinterpret_cast<const char*>(block + start),
                             std::min<uint16_t>(textSize, static_cast<uint16_t>(length + 1)));
    });
    std::memcpy(ten, record + 2, 10);
    *lowNibble = record[12] & 0x0F;
    *highNibble = record[12] >> 4;
}

template <class Records>
bool bRetrieveFullTables(Records& records, uint16_t* value) {
    uint8_t record[2];
    const bool done = bRetrieveWhole(records, record);
    *value = wField(record);
    return done;
}

template <class Records>
bool bRetrieveVoidPaymentMembers(Records& records, uint8_t* first, uint8_t* second) {
    uint8_t record[4];
    const bool done = bRetrieveWhole(records, record);
    *first = record[0];
    *second = record[1];
    return done;
}

inline void vOperatorName(const uint8_t* record, tStr* name) {
    STR_InitFullWidth(name);
    vSetText(name, record, OPERATOR_BYTES);
}

template <class Records>
bool bRetrieveCurrencySymbol(Records& records, tFiscalizationData* data, uint16_t* date, uint32_t* time) {
    uint8_t record[CURRENCY_BYTES];
    const bool done = bRetrieveWhole(records, record);
    cstring_copy_bounded(data->szCurrencySymbol, reinterpret_cast<const char*>(record), sizeof data->szCurrencySymbol);
    *date = wField(record + 5);
    *time = dwField3(record + 7);
    return done;
}

template <class Records>
bool bRetrieveSoftwareVersion(Records& records, uint8_t* major, uint8_t* minor, uint8_t* release, uint16_t* date,
                              uint32_t* time) {
    uint8_t record[VERSION_BYTES];
    const bool done = bRetrieveWhole(records, record);
    *major = record[0];
    *minor = record[1];
    *release = record[2];
    *date = wField(record + 3);
    *time = dwField3(record + 5);
    return done;
}

template <class Records>
bool bRetrieveNewMFD(Records& records, uint8_t* text23, uint16_t* date, uint32_t* time) {
    uint8_t record[NEW_MFD_BYTES];
    const bool done = bRetrieveWhole(records, record);
    std::memcpy(text23, record, NEW_MFD_TEXT);
    *date = wField(record + 23);
    *time = dwField3(record + 25);
    return done;
}

inline void vPowerFail(const uint8_t* record, uint16_t* date, uint32_t* time, bool* flag) {
    *date = wField(record);
    *time = dwField(record + 2);
    *flag = record[6] != 0;
}

inline void vHardwareBlock(const uint8_t* record, tHardwareBlockCause* cause, uint32_t* value1, tStr* text,
                           uint32_t* value2) {
    *cause = record[0];
    *value1 = dwField(record + 1);
    STR_InitForPrinting(text, EJ_PRINTING_WIDTH);
    vSetText(text, record + 5, 4);
    *value2 = dwField(record + 9);
}

}  // namespace rtv

template <class Reader, class Storage>
class CEJJournal_III : public CEJRecordNavigation<Reader, Storage, EJGeneration::III> {
    using Navigation = CEJRecordNavigation<Reader, Storage, EJGeneration::III>;
    using Navigation::clsRecords;

public:
    // The base's navigation that the decoders below call.
    using Navigation::fEJ_GetNextRecordType;
    using Navigation::fEJ_RetrieveNextRecord;
    using Navigation::fEJ_SkipRecord;

    CEJJournal_III(Reader& reader, Storage& storage) : Navigation(reader, storage), rReader(reader) {}

    // ----- record navigation of this generation only (ejhndlr); the rest is the base's
    int fEJ_ResetToFirstRecord() { return clsRecords.fEJ_ResetToFirstRecord(); }
    bool fEJ_GetItemData(uint32_t address, uint8_t* buffer, uint16_t* length) {
        return clsRecords.fEJ_GetItemData(address, buffer, length);
    }
    bool fEJ_IsTemplatesReady() { return clsRecords.fEJ_IsTemplatesReady(); }

    // ----- document-opening records
    bool fEJ_RetrieveHeader01(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags, uint8_t* kind,
                              uint8_t* = nullptr) {
        const bool savedSummer = rReader.clock_get_summer_clock();
        uint8_t record[rtv::HEADER01_BYTES] = {};
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        const uint8_t flagByte = record[3];
        if (coo != nullptr) *coo = dwCooFromKey(record, *coo);
        if (date != nullptr) *date = wField(record + 4);
        if (time != nullptr) *time = dwHalfDayTime(wField(record + 6), flagByte & 0x80);
        if (kind != nullptr) rtv::vDocumentKind(flagByte, kind);
        if (flags != nullptr) *flags = flagByte;
        bool result = true;
        if (date != nullptr && time != nullptr) result = _fEJ_RetrieveAdjustDateTime(date, time, flagByte & 0x02);
        if (number == 12 || number == 13) rReader.clock_set_summer_clock(savedSummer);
        return result;
    }

    bool fEJ_RetrieveHeader02(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                              uint32_t* firstCoo) {
        uint8_t record[rtv::HEADER02_BYTES] = {};
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        const uint32_t value = vHeaderCommon(record, coo, date, time, flags);
        rtv::vSet(firstCoo, value - wField(record + 8));
        const bool result = bAdjustHeader(record, date, time);
        _fEJ_RetrieveSetFlags(number, record[3]);
        return result;
    }

    bool fEJ_RetrieveHeader03(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                              uint8_t* reportKind, uint16_t* word, uint8_t* byteValue, uint32_t* firstCoo) {
        uint8_t record[rtv::HEADER03_BYTES] = {};
        rtv::wRetrieve(clsRecords, record);
        const uint32_t value = vHeaderCommon(record, coo, date, time, flags);
        if (reportKind != nullptr) vReportKind(record[3], reportKind);
        rtv::vSet(word, wField(record + 8));
        rtv::vSet(byteValue, record[10]);
        const uint16_t distance = wField(record + 11);
        const uint32_t first = value - distance;
        rtv::vSet(firstCoo, first);
        rReader.counters_set_value(COUNTER_FIRST_COO, distance != 0 ? first : 0);
        return bAdjustHeader(record, date, time);
    }

    bool fEJ_RetrieveHeader04(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                              uint8_t* byteValue, tHNFRPrintOperation* operation) {
        uint8_t record[rtv::HEADER04_BYTES] = {};
        rtv::wRetrieve(clsRecords, record);
        vHeaderCommon(record, coo, date, time, flags);
        rtv::vSet(byteValue, record[8]);
        rtv::vSet(operation, record[3] & 0x01 ? PRINT_OPERATION_FLAGGED : PRINT_OPERATION_PLAIN);
        return bAdjustHeader(record, date, time);
    }

    bool fEJ_RetrieveHeader05(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                              uint32_t* firstCoo1, uint32_t* firstCoo2) {
        uint8_t record[rtv::HEADER05_BYTES] = {};
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        const uint32_t value = vHeaderCommon(record, coo, date, time, flags);
        rtv::vSet(firstCoo1, value - wField(record + 8));
        rtv::vSet(firstCoo2, value - wField(record + 10));
        rReader.StatusFlag(FLAG_HEADER_BIT_4) = (record[3] & 0x10) != 0;
        const bool result = bAdjustHeader(record, date, time);
        _fEJ_RetrieveSetFlags(number, record[3]);
        return result;
    }

    // Keeps the emulated clock from running behind the journal during a
    // recovery replay; moves a summer-time date and time one hour on.
    bool _fEJ_RetrieveAdjustDateTime(uint16_t* date, uint32_t* time, bool summer) {
        if (rReader.StatusFlag(FLAG_RECOVERY_MODE) && !rReader.StatusFlag(FLAG_MIRROR)) {
            rReader.clock_set_summer_clock(summer);
            uint16_t today = 0;
            uint32_t now = 0;
            CAL_GetTodayDate(&today);
            CAL_GetTodayTime(&now);
            if (today < *date || (today == *date && now < *time)) {
                CAL_SetTodayDate(*date);
                CAL_SetTodayTime(*time);
            }
        }
        if (!summer) return true;
        return CAL_CalendarIncrement(date, time, 0, 0, 0, 1, 0, 0);
    }

    // The document-state flags A, B and C by the document-opening template.
    void _fEJ_RetrieveSetFlags(uint16_t number, uint8_t flags) {
        if (!rReader.StatusFlag(FLAG_RECOVERY_MODE) && !rReader.StatusFlag(FLAG_MIRROR)) return;
        bool& a = rReader.StatusFlag(FLAG_DOCUMENT_STATE_A);
        bool& b = rReader.StatusFlag(FLAG_DOCUMENT_STATE_B);
        bool& c = rReader.StatusFlag(FLAG_DOCUMENT_STATE_C);
        const bool bit0 = flags & 0x01;
        switch (number) {
            case 3:
            case 8: a = true, b = false, c = false; break;
            case 5:
                if (bit0) b = !a;
                break;
            case 10: a = false, b = bit0, c = true; break;
            case 11: a = bit0, b = false, c = false; break;
            default: break;
        }
    }

    // ----- document-closing records
    bool fEJ_RetrieveFooter(uint16_t* date, uint32_t* time, bool* bit0, uint8_t* flags) {
        const bool savedSummer = rReader.clock_get_summer_clock();
        uint8_t record[rtv::FOOTER_BYTES] = {};
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        rtv::vSet(date, wField(record + 1));
        rtv::vSet(time, dwHalfDayTime(wField(record + 3), record[0] & 0x80));
        rtv::vSet(bit0, (record[0] & 0x01) != 0);
        rtv::vSet(flags, record[0]);
        bool result = true;
        if (date != nullptr && time != nullptr) result = _fEJ_RetrieveAdjustDateTime(date, time, record[0] & 0x02);
        if (number == 1161 || number == 1162) rReader.clock_set_summer_clock(savedSummer);
        return result;
    }

    bool fEJ_RetrieveFooter02(uint16_t* date, uint32_t* time, uint32_t* value1, uint32_t* value2, uint16_t* number1,
                              uint16_t* number2, uint8_t* flags) {
        uint8_t record[rtv::FOOTER02_BYTES] = {};
        rtv::wRetrieve(clsRecords, record);
        rtv::vSet(date, wField(record + 1));
        rtv::vSet(time, dwHalfDayTime(wField(record + 3), record[0] & 0x80));
        rtv::vSet(value1, dwField(record + 5));
        rtv::vSet(value2, dwField(record + 9));
        if (number1 != nullptr) rtv::vPackedWord(record + 13, number1);
        if (number2 != nullptr) rtv::vPackedWord(record + 15, number2);
        rtv::vSet(flags, record[0]);
        if (date == nullptr || time == nullptr) return true;
        return _fEJ_RetrieveAdjustDateTime(date, time, record[0] & 0x02);
    }

    bool fEJ_RetrieveFooter03(uint16_t* date1, uint32_t* time1, uint16_t* date2, uint32_t* time2, uint8_t* kind,
                              uint8_t* flags) {
        uint8_t record[rtv::FOOTER03_BYTES] = {};
        rtv::wRetrieve(clsRecords, record);
        const uint8_t flagByte = record[0];
        uint16_t firstDate = wField(record + 1), secondDate = wField(record + 5);
        uint32_t firstTime = dwHalfDayTime(wField(record + 3), flagByte & 0x80);
        uint32_t secondTime = dwHalfDayTime(wField(record + 7), flagByte & 0x10);
        static constexpr uint8_t KINDS[4] = {3, 4, 2, 0};
        if (kind != nullptr && (flagByte & 0x0C) != 0x0C) *kind = KINDS[(flagByte >> 2) & 3];
        rtv::vSet(flags, flagByte);
        _fEJ_RetrieveAdjustDateTime(&firstDate, &firstTime, flagByte & 0x02);
        const bool result = _fEJ_RetrieveAdjustDateTime(&secondDate, &secondTime, flagByte & 0x02);
        rtv::vSet(date1, firstDate);
        rtv::vSet(time1, firstTime);
        rtv::vSet(date2, secondDate);
        rtv::vSet(time2, secondTime);
        return result;
    }

    // ----- body records copied into the image while decoded
    // Result 1 when a write found the chunk full.
    int fEJ_RetrieveVoidTypeTotal(uint16_t* index, tString* vat, tBinary* amount, uint16_t number, bool = false) {
        uint16_t length = 0;
        select_void_total_template_limit(&number, &length);
        return iIndexedAmount(index, vat, amount, number, length, 1925, 1931);
    }

    int fEJ_RetrieveFarData(uint16_t* index, tString* vat, tBinary* amount, uint16_t number, bool = false) {
        uint16_t length = 0;
        select_increase_discount_template_limit2(&number, &length);
        return iIndexedAmount(index, vat, amount, number, length, 1906, 1912);
    }

    int fEJ_RetrieveVoidTypeIncrDescPart(uint8_t* index, tString* vat, tBinary* amount, uint16_t number,
                                         bool = false) {
        uint8_t record[rtv::PART_AMOUNT_BYTES] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        uint16_t length = 0;
        select_void_incrdescpart_template_limit(&number, &length);
        length = rtv::wClamp(length, rtv::PART_AMOUNT_BYTES - 2);
        if (bWriteWord(number) || bWrite(record, static_cast<uint16_t>(length + 2))) return 1;
        *index = record[0];
        recover_vat_symbol(record[1], vat);
        return static_cast<int>(rtv::dwUnpack(amount, record + 2, length, 11, 2));
    }

    int fEJ_RetrieveIncrDesc(bool* bit5, uint8_t* kind, tBinary* amount, uint16_t number, bool = false) {
        auto units = Units();
        return rtv::iIncrDesc(clsRecords, units, bit5, kind, amount, number);
    }

    int fEJ_RetrievePayment(tBinary* amount, uint8_t* payment, uint16_t* number, bool = false) {
        auto units = Units();
        return rtv::iPayment(clsRecords, units, amount, payment, number);
    }

    int fEJ_RetrieveNonFiscalItem(uint16_t number, uint8_t* index, tBinary* amount) {
        auto units = Units();
        return rtv::iNonFiscalItem(clsRecords, units, number, index, amount);
    }

    int fEJ_RetrieveVoidType01(uint8_t* voidKind, uint16_t number, uint8_t* raw, bool = false) {
        uint8_t record[1] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        if (end) return 0;
        if (bWriteWord(number) || bWrite(record, 1)) return 1;
        *raw = record[0];
        rtv::vVoidKind(record[0] & 0x0F, voidKind);
        return 0;
    }

    int fEJ_RetrieveVoidType02(uint16_t* voided, uint16_t number, bool = false) {
        auto units = Units();
        return rtv::iVoidNumber(clsRecords, units, voided, number, rtv::TEMPLATE_VOID_NUMBER_WIDE);
    }

    int fEJ_RetrieveVoidType03(uint16_t* item, tBinary* quantity, uint16_t* priceDecimals, uint8_t* configuration,
                               uint16_t number) {
        uint8_t record[rtv::PARTIAL_VOID_BYTES] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        const uint8_t nibble = record[0] >> 4;
        const uint16_t quantityDecimals = nibble & 0x01 ? 3 : 2;
        uint16_t length = 0, digits = 0;
        select_partial_void_limits(number, quantityDecimals, &length, &digits);
        length = rtv::wClamp(length, rtv::PARTIAL_VOID_BYTES - 2);
        if (bWriteWord(number) || bWrite(record, 2) || bWrite(record + 2, length)) return 1;
        *item = static_cast<uint16_t>((record[0] & 0x0F) << 8 | record[1]);
        *configuration = nibble;
        *priceDecimals = nibble & 0x02 ? 3 : 2;
        return static_cast<int>(rtv::dwUnpack(quantity, record + 2, length, digits, quantityDecimals));
    }

    int fEJ_RetrieveVoidNode(uint32_t* node, tBinary* quantity, uint16_t quantityDecimals, uint16_t number) {
        uint8_t record[rtv::PARTIAL_VOID_BYTES] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        uint16_t length = 0, digits = 0;
        select_partial_void_node_limits(number, quantityDecimals, &length, &digits);
        length = rtv::wClamp(length, rtv::PARTIAL_VOID_BYTES - 3);
        if (bWriteWord(number) || bWrite(record, 3) || bWrite(record + 3, length)) return 1;
        *node = static_cast<uint32_t>(record[0]) << 16 | static_cast<uint32_t>(record[1]) << 8 | record[2];
        return static_cast<int>(rtv::dwUnpack(quantity, record + 3, length, digits, quantityDecimals));
    }

    int fEJ_RetrieveRepeatLastItem(tLowLevelPrintItem*, uint16_t number) {
        uint8_t record[1] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        if (end) return 0;
        return bWriteWord(number) || bWrite(record, 1) ? 1 : 0;
    }

    int fEJ_RetrieveCustomerData(uint16_t number, tString* text2, tString* text1, tString* text3, tString* text4,
                                 bool* flag) {
        auto units = Units();
        return rtv::iCustomerData(clsRecords, units, number, true, text2, text1, text3, text4, flag);
    }

    // ----- item records (template type 1); 1 at the end of the journal, else 0
    int fEJ_RetrieveItems(tLowLevelPrintItem* item, uint16_t number, bool* configFollows) {
        uint8_t record[rtv::ITEM_RECORD] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        if (end) return 1;
        if (bWriteWord(number)) return 0;
        uint16_t node = 0;
        if (rReader.NodeTables().uchCompactMode && node_add_item(&node)) {
            if (bWriteWord(node)) return 0;
        } else if (bWriteWord(0xFFFF) || bWriteText(record, rtv::ITEM_VALUES)) {
            return 0;
        }
        uint8_t configuration = 0;
        uint16_t next = 0;
        tEJTemplateType type = 0;
        fEJ_GetNextRecordType(&next, &type, &end);
        *configFollows = !end && next == rtv::TEMPLATE_ITEM_CONFIGURATION;
        if (*configFollows) {
            recover_item_configuration_data(false, &configuration);
            if (rReader.ej_serial_buffer_is_full()) return 0;
        } else {
            items_set_config_data(rReader.fiscalize_get_quantity_decimal_digits(),
                                  rReader.fiscalize_get_unitprice_decimal_digits(), rReader.fiscalize_is_round_status(),
                                  rReader.fiscalize_is_owner_status(), &configuration);
        }
        item->uchConfiguration = configuration;
        rReader.TicketWork().uchItemConfiguration = configuration;
        for (tBinary& amount : rReader.TicketWork().aItemAmounts) BIN_InitFullLength(&amount);
        if (recover_ticket_item_data(item, number, record, false, true, 3)) return 0;
        if (*configFollows && (bWriteWord(rtv::TEMPLATE_ITEM_CONFIGURATION) || bWrite(&configuration, 1))) return 0;
        return 0;
    }

    // Decodes an item record's codes, texts, VAT symbol, unit price and
    // quantity; writes the value bytes when asked. 1 when a write found the chunk full.
    bool recover_ticket_item_data(tLowLevelPrintItem* item, uint16_t number, uint8_t* record, bool namesOnly,
                                  bool write, uint8_t unitFlags) {
        rtv::vDecodeItemNames(item, record, rtv::ITEM_VALUES);
        uint8_t quantityDecimals = 2, priceDecimals = 2;
        bool round = false, owner = false;
        items_get_config_data(&quantityDecimals, &priceDecimals, &round, &owner, item->uchConfiguration);
        if (namesOnly) return false;
        uint8_t priceBytes = 0, priceDigits = 0, quantityBytes = 0, quantityDigits = 0;
        select_item_template_limits(number, &priceBytes, &priceDigits, item->pQuantity, &quantityBytes,
                                    &quantityDigits, priceDecimals);
        const uint8_t* values = record + rtv::ITEM_VALUES;
        rtv::dwUnpack(item->pUnitPrice, values, priceBytes, priceDigits, priceDecimals);
        if (write && rReader._ej_write_on_buffer(values, priceBytes, unitFlags)) return true;
        if (quantityBytes == 0) return false;
        rtv::dwUnpack(item->pQuantity, values + priceBytes, quantityBytes,
                      static_cast<uint16_t>(quantityDigits + (quantityDecimals == 2 ? 1 : 0)), quantityDecimals);
        return write && rReader._ej_write_on_buffer(values + priceBytes, quantityBytes, unitFlags);
    }

    // The VAT symbol of a void or adjustment record; 0 leaves it as it is.
    static void recover_vat_symbol(uint8_t code, tString* symbol) {
        if (code == 0) return;
        const char* text = rtv::pszTableVatSymbol(code);
        if (text != nullptr)
            STR_FromCString(symbol, text);
        else
            rtv::vLetterVatSymbol(code, symbol);
    }

    // The item-configuration record (1947): its byte; with write, the record
    // goes into the image and sets the fiscalization data's item settings.
    int recover_item_configuration_data(bool write, uint8_t* configuration) {
        uint16_t number = 0;
        tEJTemplateType type = 0;
        bool end = false;
        fEJ_GetNextRecordType(&number, &type, &end);
        uint8_t record[1] = {};
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        *configuration = record[0];
        if (!write) return 0;
        if (bWriteWord(number) || bWrite(record, 1)) return 1;
        tFiscalizationData& data = rReader.CurrentMemory().fiscalization;
        bool round = false, owner = false;
        items_get_config_data(&data.uchQuantityDecimals, &data.uchUnitPriceDecimals, &round, &owner, record[0]);
        data.uchRoundStatus = round;
        data.uchOwnerStatus = owner;
        return 0;
    }

    // The operator record (1883): its number and the name (at most 20
    // characters) with its NUL. 1 when a write found the chunk full.
    int recover_new_operator(uint16_t number) {
        tString name;
        fEJ_RetrieveOperator(&name);
        char text[rtv::OPERATOR_BYTES] = {};
        STR_ToCString(&name, text, sizeof text);
        const uint16_t length = rtv::wTextLength(reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
        return bWriteWord(number) || bWrite(reinterpret_cast<const uint8_t*>(text), static_cast<uint16_t>(length + 1))
                   ? 1
                   : 0;
    }

    // The Z counters record (1862): written whole; in a silent replay it
    // sets the lifetime counters.
    int recover_report_z_counters() {
        uint16_t number = 0;
        tEJTemplateType type = 0;
        bool end = false;
        fEJ_GetNextRecordType(&number, &type, &end);
        uint8_t record[rtv::Z_COUNTERS_BYTES] = {};
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        if (bWriteWord(number) || bWrite(record, sizeof record)) return 1;
        if (rReader.StatusFlag(FLAG_OUTPUT) || rReader.StatusFlag(FLAG_STATE_FROZEN)) return 0;
        rReader._counters_init_lifetime();
        static constexpr struct {
            uint8_t offset, bytes, digits;
            tCounter counter;
        } FIELDS[] = {{0, 3, 7, 25},  {3, 3, 6, 18},   {6, 2, 3, 33},  {8, 3, 6, 23}, {11, 3, 6, 21},
                      {14, 3, 6, 34}, {17, 3, 6, 35}, {20, 2, 4, 8}, {22, 2, 4, 9}, {24, 2, 4, 10}};
        for (const auto& field : FIELDS) {
            tBinary value;
            rtv::dwUnpack(&value, record + field.offset, field.bytes, field.digits, 0);
            uint32_t n = 0;
            BIN_ToDword(&value, &n);
            if (field.counter == COUNTER_COO) n -= n >= 1000000 && n % 1000000 == 1 ? 2 : 1;
            rReader.counters_set_value(field.counter, n);
        }
        return 0;
    }

    // The identifier of the item text structure last retrieved in the
    // node table of a compact reading; false (the item text is written in
    // place) outside compact readings, with the table disabled or full.
    bool node_add_item(uint16_t* identifier) {
        tEJNodeTables& tables = rReader.NodeTables();
        if (!(rReader.StatusFlag(FLAG_OUTPUT) || rReader.StatusFlag(FLAG_STATE_FROZEN)) || !tables.uchCompactMode)
            return false;
        if (!tables.uchTableEnabled) return false;
        return bNodeItemPosition(&tables, clsRecords.bios_get_item_node(), identifier);
    }

    // ----- records copied whole, or split into values (no image writes)
    bool fEJ_RetrieveReportZData(stReportZData* z) { return rtv::bRetrieveWhole(clsRecords, z->abRecord); }
    bool fEJ_RetrieveReportZCounters(stReportZCounters* c) { return rtv::bRetrieveWhole(clsRecords, c->abRecord); }
    bool fEJ_RetrieveReportZVatTable(stReportZVatTable* t) { return rtv::bRetrieveWhole(clsRecords, t->abRecord); }
    bool fEJ_RetrieveSerializationData(stSerializationData* s) {
        return rtv::bRetrieveWhole(clsRecords, s->abRecord);
    }
    bool fEJ_RetrieveFullTables(uint16_t* value) { return rtv::bRetrieveFullTables(clsRecords, value); }
    bool fEJ_RetrieveWorkMemoryRecoverMessage(uint8_t* value) {
        uint8_t record[1] = {};
        const bool done = rtv::bRetrieveWhole(clsRecords, record);
        *value = record[0];
        return done;
    }
    bool fEJ_RetrieveMFDReading() {
        uint8_t record[rtv::MFD_READING_BYTES];
        return rtv::bRetrieveWhole(clsRecords, record);
    }
    bool fEJ_RetrieveVoidPaymentMembers(uint8_t* first, uint8_t* second) {
        return rtv::bRetrieveVoidPaymentMembers(clsRecords, first, second);
    }
    bool fEJ_RetrieveOperator(tString* name) {
        uint8_t record[rtv::OPERATOR_BYTES];
        const bool done = rtv::bRetrieveWhole(clsRecords, record);
        rtv::vOperatorName(record, name);
        return done;
    }
    bool fEJ_RetrieveCurrencySymbol(tFiscalizationData* data, uint16_t* date, uint32_t* time) {
        return rtv::bRetrieveCurrencySymbol(clsRecords, data, date, time);
    }
    bool fEJ_RetrieveSoftwareVersion(uint8_t* major, uint8_t* minor, uint8_t* release, uint16_t* date,
                                     uint32_t* time) {
        return rtv::bRetrieveSoftwareVersion(clsRecords, major, minor, release, date, time);
    }
    bool fEJ_RetrieveNewMFD(uint8_t* text23, uint16_t* date, uint32_t* time) {
        return rtv::bRetrieveNewMFD(clsRecords, text23, date, time);
    }
    bool fEJ_Retrieve_Power_Fail_Message(uint16_t* date, uint32_t* time, bool* flag) {
        uint8_t record[rtv::POWER_FAIL_BYTES];
        const bool done = rtv::bRetrieveWhole(clsRecords, record);
        rtv::vPowerFail(record, date, time, flag);
        return done;
    }
    bool fEJ_RetrieveHardwareBlockMessage(tHardwareBlockCause* cause, uint32_t* value1, tString* text,
                                          uint32_t* value2) {
        uint8_t record[rtv::HARDWARE_BLOCK_BYTES];
        const bool done = rtv::bRetrieveWhole(clsRecords, record);
        rtv::vHardwareBlock(record, cause, value1, text, value2);
        return done;
    }

    // ----- records that point to a data block of NUL-separated texts
    // Texts 1 to 3 of the block go to buffers of textSize bytes; the result is the record's word.
    uint16_t fEJ_RetrieveFiscalizationData(uint8_t* text1, uint8_t* text2, uint8_t* text3, uint16_t textSize,
                                           uint8_t* ten, uint8_t* lowNibble, uint8_t* highNibble, uint16_t* word) {
        uint8_t record[rtv::FISCALIZATION_BYTES] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        uint8_t* const texts[3] = {text1, text2, text3};
        rtv::vFiscalizationFields(clsRecords, record, texts, textSize, ten, lowNibble, highNibble);
        *word = wField(record + 19);
        return *word;
    }

    // The new-user record (1882) and the four attribute records after it.
    bool fEJ_RetrieveNewUser(tFiscalizationData* data) {
        uint8_t record[rtv::NEW_USER_BYTES] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        uint8_t block[rtv::NEW_USER_BLOCK + 1] = {};
        const uint16_t n = rtv::wReadBlock(clsRecords, wField(record + 9), block, rtv::NEW_USER_BLOCK);
        rtv::vBlockTexts(block, n, 5, [&](int i, uint16_t start, uint16_t length) {
            if (i < 4) {
                STR_InitFullWidth(&data->astrOwnerLines[i]);
                rtv::vSetText(&data->astrOwnerLines[i], block + start, length);
            } else {
                data->uchIMPresent = block[start] == 1;
            }
        });
        cstring_copy_bounded(data->szPDVNumber, reinterpret_cast<const char*>(record + 5), sizeof data->szPDVNumber);
        cstring_copy_bounded(data->szSecondShortText, reinterpret_cast<const char*>(record),
                             sizeof data->szSecondShortText);
        for (int line : {1, 0, 2, 3}) {
            uint16_t number = 0;
            tEJTemplateType type = 0;
            fEJ_GetNextRecordType(&number, &type, &end);
            uint8_t attributes[rtv::ATTRIBUTE_RECORD] = {};
            fEJ_RetrieveNextRecord(attributes, sizeof attributes, &end);
            std::memcpy(data->astrOwnerLines[line].attributes, attributes, sizeof attributes);
        }
        return true;
    }

    // The run of change records of a fiscal-memory change.
    void fEJ_RetrieveFiscalMemoryChanges() {
        for (;;) {
            const uint32_t failuresBefore = clsRecords.dwFailures();
            uint16_t number = 0;
            tEJTemplateType type = 0;
            bool end = true;
            fEJ_GetNextRecordType(&number, &type, &end);
            if (end || clsRecords.dwFailures() != failuresBefore) return;
            if (number == rtv::TEMPLATE_Z_COUNTERS) {
                recover_report_z_counters();
            } else if (number == rtv::TEMPLATE_NEW_FIRMWARE) {
                uint8_t major = 0, minor = 0, release = 0;
                uint16_t date = 0;
                uint32_t time = 0;
                fEJ_RetrieveSoftwareVersion(&major, &minor, &release, &date, &time);
            } else if (number == rtv::TEMPLATE_CURRENCY) {
                tFiscalizationData scratch{};
                uint16_t date = 0;
                uint32_t time = 0;
                fEJ_RetrieveCurrencySymbol(&scratch, &date, &time);
            } else if (number == rtv::TEMPLATE_MFD_READING) {
                fEJ_RetrieveMFDReading();
            } else if (number == rtv::TEMPLATE_WORK_MEMORY_FAILURE) {
                fEJ_SkipRecord();
            } else {
                return;
            }
            if (clsRecords.dwFailures() != failuresBefore) return;
        }
    }

private:
    static constexpr tCounter COUNTER_FIRST_COO = 27;



    bool bWrite(const uint8_t* data, uint16_t length) { return rReader._ej_write_on_buffer(data, length, rtv::UNIT); }
    auto Units() {
        return rtv::Units([this](const uint8_t* data, uint16_t length) { return bWrite(data, length); }, true);
    }
    bool bWriteWord(uint16_t value) { return Units().bWord(value); }
    bool bWriteText(const uint8_t* text, uint16_t size) { return Units().bText(text, size); }



    // The key, date, time and flag byte of a header; the COO.
    uint32_t vHeaderCommon(const uint8_t* record, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags) {
        const uint32_t value = dwCooFromKey(record, 0);
        if (coo != nullptr) *coo = dwCooFromKey(record, *coo);
        rtv::vSet(date, wField(record + 4));
        rtv::vSet(time, dwHalfDayTime(wField(record + 6), record[3] & 0x80));
        rtv::vSet(flags, record[3]);
        return value;
    }
    bool bAdjustHeader(const uint8_t* record, uint16_t* date, uint32_t* time) {
        if (date == nullptr || time == nullptr) return true;
        return _fEJ_RetrieveAdjustDateTime(date, time, record[3] & 0x02);
    }


    static void vReportKind(uint8_t flags, uint8_t* kind) {
        static constexpr uint8_t KINDS[5] = {0, 4, 2, 3, 1};
        const uint8_t k = (flags & 0x70) >> 4;
        if (k < 5) *kind = KINDS[k];
    }



    // Void total and earlier-item records: a 1-byte index for the templates
    // from narrowFirst, a 2-byte index from wideFirst (six of each).
    template <class Index>
    int iIndexedAmount(Index* index, tString* vat, tBinary* amount, uint16_t number, uint16_t length,
                       uint16_t narrowFirst, uint16_t wideFirst) {
        uint8_t record[rtv::INDEXED_AMOUNT_BYTES] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        uint8_t amountBytes[rtv::AMOUNT_AREA] = {};
        length = rtv::wClamp(length, rtv::INDEXED_AMOUNT_BYTES - 3);
        if (number >= narrowFirst && number < narrowFirst + 6) {
            if (bWriteWord(number) || bWrite(record, static_cast<uint16_t>(length + 2))) return 1;
            *index = record[0];
            recover_vat_symbol(record[1], vat);
            std::memcpy(amountBytes, record + 2, length);
        } else if (number >= wideFirst && number < wideFirst + 6) {
            if (bWriteWord(number) || bWrite(record, static_cast<uint16_t>(length + 3))) return 1;
            *index = static_cast<Index>(wField(record));
            recover_vat_symbol(record[2], vat);
            std::memcpy(amountBytes, record + 3, length);
        }
        BIN_InitFullLength(amount);
        return static_cast<int>(BIN_Decompress(amount, amountBytes, rtv::AMOUNT_AREA, 11, 2));
    }

    Reader& rReader;
};

}  // namespace ejfw
