// Builder of MFD images for tests, benchmarks and fuzz seeds.
#include "mfd_image.h"

#include <cstdio>

namespace mfdimage {

ImageBuilder& ImageBuilder::byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

// Writes the low n bytes of value, least significant first: number(0x1234, 2) gives 0x34 then
// 0x12, and number(0x1234, 1) keeps only 0x34. A value wider than n bytes loses its high bytes
// without notice, and an n of zero or less writes nothing.
ImageBuilder& ImageBuilder::number(uint64_t value, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

// Copies exactly two characters from the pointer, whether or not a NUL comes earlier, and adds no
// terminator, so the argument must point at two readable characters.
ImageBuilder& ImageBuilder::mark(const char* twoLetters) { return raw(std::string(twoLetters, 2)); }

// Writes the string's bytes and then one NUL terminator. An empty string writes only the NUL,
// which is how the settings tables below fill their unused name slots.
ImageBuilder& ImageBuilder::text(const std::string& value) { return raw(value).byte(0); }

// Appends the bytes unchanged with no terminator. Embedded NULs are kept because the whole
// std::string range is copied.
ImageBuilder& ImageBuilder::raw(const std::string& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ImageBuilder& ImageBuilder::fill(size_t n, uint8_t value) {
    bytes_.insert(bytes_.end(), n, value);
    return *this;
}

// Writes the two-letter mark, then spaces, then the kind character last, so the header always
// takes READING_HEADER_SIZE bytes whatever the kind.
ImageBuilder& ImageBuilder::readingHeader(char kind, const char* mark) {
    // this->mark is needed because the parameter named mark hides the member function here.
    this->mark(mark);
    fill(READING_HEADER_SIZE - 3, ' ');
    return byte(static_cast<uint8_t>(kind));
}

// Chooses a body length from the kind. It then writes the mark, the letter, at most three
// characters of version and the kind, and pads with length - 5 '1' characters. For 'D' that is 19
// padding bytes, for 'R' 9, and for any unlisted kind none.
ImageBuilder& ImageBuilder::textHeader(const char* mark, char kind, const std::string& version, char letter) {
    size_t length = 0;
    switch (kind) {
    case 'D': length = 24; break;
    // std::stoi throws on a version that does not start with a number. Versions up to 1, such as
    // "001", give 19; anything higher gives 21.
    case 'C': length = std::stoi(version) <= 1 ? 19 : 21; break;
    case 'R': length = 14; break;
    default: length = 5; break;
    }
    // substr keeps at most the first three characters of version, so a shorter version writes
    // fewer bytes and moves the kind byte earlier.
    this->mark(mark).byte(static_cast<uint8_t>(letter)).raw(version.substr(0, 3)).byte(static_cast<uint8_t>(kind));
    return fill(length - 5, '1');
}

ImageBuilder& ImageBuilder::endMark() { return mark("ZA"); }

// The date takes 2 bytes and the time 4. The NUL-terminated texts follow, with the letter byte
// between the first text and the serial. The record ends with the three firmware version bytes and
// the firmware date and time in the same 2-and-4 widths.
ImageBuilder& ImageBuilder::serialization(const Serialization& s) {
    code(SERIALIZATION).number(s.date, 2).number(s.time, 4);
    text(s.mfdText).byte(static_cast<uint8_t>(s.letter));
    text(s.serial).text(s.model).text(s.brand).text(s.type);
    byte(s.firmware[0]).byte(s.firmware[1]).byte(s.firmware[2]);
    return number(s.firmwareDate, 2).number(s.firmwareTime, 4);
}

// Opens with the same 2-byte date and 4-byte time. The four identifiers are NUL-terminated, the
// two decimals counts take one byte each and cro takes two bytes.
ImageBuilder& ImageBuilder::fiscalization(const Fiscalization& f) {
    code(FISCALIZATION).number(f.date, 2).number(f.time, 4);
    text(f.cnpj).text(f.ie).text(f.im).text(f.gtCodeWord);
    return byte(f.priceDecimals).byte(f.quantityDecimals).number(f.cro, 2);
}

// In the older layout the record is split by endCode records, each followed by endBytes filler
// bytes: 3 when endCode is at most SHORT_END and 5 above it. The identification comes first and
// the dates and firmware follow. endCode appears once after the letter and twice at the end, three
// times in all.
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

// Has the same fields as fiscalization, but cro is written only when withCro is set. The record
// always closes with endCode and its 3 or 5 filler bytes.
ImageBuilder& ImageBuilder::olderFiscalization(const Fiscalization& f, bool withCro, uint16_t endCode) {
    code(FISCALIZATION).number(f.date, 2).number(f.time, 4);
    text(f.cnpj).text(f.ie).text(f.im).text(f.gtCodeWord);
    byte(f.priceDecimals).byte(f.quantityDecimals);
    if (withCro) number(f.cro, 2);
    return code(endCode).fill(endCode <= SHORT_END ? 3 : 5);
}

ImageBuilder& ImageBuilder::powerFail(int returnDate, int returnTime) {
    // Writes the return date in 2 bytes and the return time in 4, then a single zero byte.
    return code(POWER_FAIL).number(returnDate, 2).number(returnTime, 4).byte(0);
}

// The four characters are padded with NULs and cut to exactly four bytes: "AB" gives A, B, 0, 0
// and "ABCDE" gives ABCD.
ImageBuilder& ImageBuilder::hardwareBlock(int reason, uint32_t status, const std::string& fourCharacters,
                                          uint32_t number) {
    code(HARDWARE_BLOCK).byte(static_cast<uint8_t>(reason)).number(status, 4);
    raw((fourCharacters + std::string(4, '\0')).substr(0, 4));
    // this->number is required because the parameter named number hides the member function in
    // this method.
    return this->number(number, 4);
}

ImageBuilder& ImageBuilder::memoryRecover(uint8_t flag) { return code(MEMORY_RECOVER).byte(flag); }

// ---- Non-fiscal receipts, manager reports, slips and voids ----

namespace {

// The older templates' opening and closing: the code with a date when one
// is given, then the status, the date and a 2-byte time.
void olderDateTime(ImageBuilder& image, uint16_t plain, uint16_t withDate, int time, uint8_t status, int date) {
    // A negative date selects the plain code and leaves the date out. Zero or more selects
    // withDate and writes the date in two bytes.
    image.code(date >= 0 ? withDate : plain).byte(status);
    if (date >= 0) image.number(static_cast<uint64_t>(date), 2);
    // The time takes only two bytes, so a time above 65535 keeps just its low 16 bits, unlike the
    // 4-byte times of the newer records.
    image.number(static_cast<uint64_t>(time), 2);
}

}  // namespace

// The newer layout is code, status byte, 2-byte date and 4-byte time. receiptEnd,
// managerReportEnd, slipEnd, voidStart and voidEnd use the same order with their own codes.
ImageBuilder& ImageBuilder::receiptStart(int date, int time, uint8_t status) {
    return code(RECEIPT).byte(status).number(date, 2).number(time, 4);
}

ImageBuilder& ImageBuilder::receiptEnd(int date, int time, uint8_t status) {
    return code(RECEIPT_END).byte(status).number(date, 2).number(time, 4);
}

// Delegates to olderDateTime, which chooses between RECEIPT and OLDER_RECEIPT_WITH_DATE by the
// sign of date. The end and the other older templates below work the same way with their own pair
// of codes.
ImageBuilder& ImageBuilder::olderReceiptStart(int time, uint8_t status, int date) {
    olderDateTime(*this, RECEIPT, OLDER_RECEIPT_WITH_DATE, time, status, date);
    return *this;
}

ImageBuilder& ImageBuilder::olderReceiptEnd(int time, uint8_t status, int date) {
    olderDateTime(*this, RECEIPT_END, OLDER_RECEIPT_END_WITH_DATE, time, status, date);
    return *this;
}

// The width selects the code: NON_FISCAL_ITEM for width 1 and NON_FISCAL_ITEM + 2 for width 3. The
// amount then takes that many bytes after the one-byte totalizer.
ImageBuilder& ImageBuilder::nonFiscalItem(int totalizer, uint64_t amount, int width) {
    code(static_cast<uint16_t>(NON_FISCAL_ITEM + width - 1)).byte(static_cast<uint8_t>(totalizer));
    return number(amount, width);
}

// reportNumber is cut to one byte and follows the usual status, date and time.
ImageBuilder& ImageBuilder::managerReportStart(int date, int time, int reportNumber, uint8_t status) {
    code(MANAGER_REPORT).byte(status).number(date, 2).number(time, 4);
    return byte(static_cast<uint8_t>(reportNumber));
}

ImageBuilder& ImageBuilder::managerReportEnd(int date, int time, uint8_t status) {
    return code(MANAGER_REPORT_END).byte(status).number(date, 2).number(time, 4);
}

// olderDateTime writes the opening, and the one-byte report number follows it as in the newer
// form.
ImageBuilder& ImageBuilder::olderManagerReportStart(int time, int reportNumber, uint8_t status, int date) {
    olderDateTime(*this, MANAGER_REPORT, OLDER_MANAGER_REPORT_WITH_DATE, time, status, date);
    return byte(static_cast<uint8_t>(reportNumber));
}

ImageBuilder& ImageBuilder::olderManagerReportEnd(int time, uint8_t status, int date) {
    olderDateTime(*this, MANAGER_REPORT_END, OLDER_MANAGER_REPORT_END_WITH_DATE, time, status, date);
    return *this;
}

// lineCode selects the record, so the same layout serves both the default text line and
// OLDER_TEXT_LINE. The count is one byte placed before the NUL-terminated line.
ImageBuilder& ImageBuilder::countedLine(const std::string& line, uint8_t count, uint16_t lineCode) {
    return code(lineCode).byte(count).text(line);
}

ImageBuilder& ImageBuilder::meansInclusion(uint8_t slip, int meansNumber, const std::string& name) {
    return code(MEANS_INCLUSION).byte(slip).byte(static_cast<uint8_t>(meansNumber)).text(name);
}

ImageBuilder& ImageBuilder::vatInclusion(uint8_t kind, int rate) {
    // The rate takes two little-endian bytes, so 1800 (0x0708) is written as 0x08, 0x07.
    return code(VAT_INCLUSION).byte(kind).number(static_cast<uint64_t>(rate), 2);
}

ImageBuilder& ImageBuilder::totalizerInclusion(uint8_t kind, int totalizerNumber, const std::string& name) {
    return code(TOTALIZER_INCLUSION).byte(kind).byte(static_cast<uint8_t>(totalizerNumber)).text(name);
}

ImageBuilder& ImageBuilder::titleInclusion(int titleNumber, const std::string& name) {
    return code(TITLE_INCLUSION).byte(static_cast<uint8_t>(titleNumber)).text(name);
}

// The status byte is fixed at 0. After the date and time come the kind, a 2-byte order, the
// installments byte and reversedCoo in 4 bytes.
ImageBuilder& ImageBuilder::slipStart(int date, int time, uint8_t kind, int order, uint8_t installments,
                                      int reversedCoo) {
    code(SLIP).byte(0).number(date, 2).number(time, 4).byte(kind).number(static_cast<uint64_t>(order), 2);
    return byte(installments).number(static_cast<uint64_t>(reversedCoo), 4);
}

ImageBuilder& ImageBuilder::slipEnd(int date, int time, uint8_t status) {
    return code(SLIP_END).byte(status).number(date, 2).number(time, 4);
}

// The status is again fixed at 0. The copy carries its own start and end dates and times before
// the kind byte.
ImageBuilder& ImageBuilder::slipCopy(int date, int time, int endDate, int endTime, uint8_t kind) {
    code(SLIP_COPY).byte(0).number(date, 2).number(time, 4);
    return number(endDate, 2).number(endTime, 4).byte(kind);
}

// The COO distance is present only when the low three bits of status equal 4. Status 0x04 writes
// it; 0x00 and 0x20 do not, and then cooDistance is ignored.
ImageBuilder& ImageBuilder::olderSlipStart(int time, uint8_t status, int order, uint8_t installments,
                                           int cooDistance, int date) {
    olderDateTime(*this, SLIP, OLDER_SLIP_WITH_DATE, time, status, date);
    number(static_cast<uint64_t>(order), 2).byte(installments);
    return (status & 0x07) == 4 ? number(static_cast<uint64_t>(cooDistance), 2) : *this;
}

ImageBuilder& ImageBuilder::olderSlipEnd(int time, uint8_t status, int date) {
    olderDateTime(*this, SLIP_END, OLDER_SLIP_END_WITH_DATE, time, status, date);
    return *this;
}

// Only a status whose low two bits equal 1 carries a body. For 0x21 the method writes four filler
// bytes and the two 2-byte times. For 0x00 and 0x02 it stops after the status byte and ignores
// time and endTime.
ImageBuilder& ImageBuilder::olderSlipCopy(uint8_t status, int time, int endTime) {
    code(SLIP_COPY).byte(status);
    if ((status & 0x03) != 1) return *this;
    return fill(4).number(static_cast<uint64_t>(time), 2).number(static_cast<uint64_t>(endTime), 2);
}

ImageBuilder& ImageBuilder::voidStart(int date, int time, uint8_t status) {
    return code(VOID_TICKET).byte(status).number(date, 2).number(time, 4);
}

ImageBuilder& ImageBuilder::voidEnd(int date, int time, uint8_t status) {
    return code(VOID_END).byte(status).number(date, 2).number(time, 4);
}

ImageBuilder& ImageBuilder::olderVoidStart(int time, uint8_t status, int date) {
    olderDateTime(*this, VOID_TICKET, OLDER_VOID_TICKET_WITH_DATE, time, status, date);
    return *this;
}

ImageBuilder& ImageBuilder::olderVoidEnd(int time, uint8_t status, int date) {
    olderDateTime(*this, VOID_END, OLDER_VOID_END_WITH_DATE, time, status, date);
    return *this;
}

// Writes the from and to means numbers, one byte each, cut to a byte.
ImageBuilder& ImageBuilder::paymentReversal(int from, int to) {
    return code(PAYMENT_REVERSAL).byte(static_cast<uint8_t>(from)).byte(static_cast<uint8_t>(to));
}

// ---- Fiscal coupon ----

namespace {

// These are bits of the item text's flags byte. WITH_UNIT and ONE_LINE share 0x80 but apply to
// different bytes: the flags byte and the first description character.
constexpr uint8_t VAT_LENGTH_BITS = 0x03;
constexpr uint8_t CODE_IN_CHARACTERS = 0x10;
constexpr uint8_t CODE_PACKED = 0x08;
constexpr uint8_t WITH_UNIT = 0x80;
constexpr uint8_t ONE_LINE = 0x80;
// These are bits of the adjustment flags byte, combined in adjustment() below.
constexpr uint8_t ADJUSTMENT_PERCENT = 0x20;
constexpr uint8_t ADJUSTMENT_INCREASE = 0x40;
constexpr uint8_t ADJUSTMENT_SUBTOTAL = 0x80;
constexpr uint8_t VAT_SYMBOL = 'T';  // the designations' VAT symbol, read by no one

// One-character VAT fields: a vat equal to one of these names is written as its paired symbol.
const std::pair<const char*, char> SYMBOLS[] = {{"F1", '!'}, {"N1", '#'}, {"FS1", '$'}, {"IS1", '%'}, {"NS1", '&'},
                                                {"I1", '@'}};

// A vatLength of 0 writes nothing. A length of 1 looks vat up in SYMBOLS and writes "?" when it is
// not listed. Larger lengths write one letter and vatLength - 1 '0' characters, so "Sa" with
// length 2 gives "A0" and "Ta" with length 2 gives "a0".
std::string vatField(const ItemText& t) {
    if (t.vatLength == 0) return "";
    if (t.vatLength == 1) {
        for (const auto& symbol : SYMBOLS)
            if (t.vat == symbol.first) return std::string(1, symbol.second);
        return "?";
    }
    // "T" and a lower-case letter, or "S" and the letter in upper case.
    const char letter = t.vat.size() > 1 ? t.vat[1] : 'a';
    // Any first character other than 'T' takes the upper-case branch. The conversion assumes a
    // lower-case second letter.
    const char c = t.vat[0] == 'T' ? letter : static_cast<char>(letter - 'a' + 'A');
    return std::string(1, c) + std::string(static_cast<size_t>(t.vatLength - 1), '0');
}

// Two digits in a byte: the complement of their nibbles.
char packedPair(char high, char low) { return static_cast<char>(~((high - '0') << 4 | (low - '0'))); }

// Packs two digits per byte with packedPair. For "12345", "12" gives ~0x12 = 0xED and "34" gives
// 0xCB. The odd last digit 5 becomes ONE_DIGIT followed by 0xF0 | (15 - 5) = 0xFA when
// oneDigitEscape is set, and is left out otherwise. The input is expected to hold only '0' to '9'.
std::string packedDigits(const std::string& digits, bool oneDigitEscape) {
    std::string bytes;
    size_t i = 0;
    for (; i + 1 < digits.size(); i += 2) bytes += packedPair(digits[i], digits[i + 1]);
    // A last lone digit: the escape and a byte whose low nibble is its complement.
    if (i < digits.size() && oneDigitEscape)
        bytes += std::string(1, static_cast<char>(ONE_DIGIT)) + static_cast<char>(0xF0 | (0x0F - (digits[i] - '0')));
    return bytes;
}

// Every encoding ends with ESC. Character codes are written as they are and packed codes use the
// one-digit escape. A bar code drops its first three characters, packs the rest without the escape
// and ends with two ESC bytes. For "7891234567895" the ten digits "1234567895" give five packed
// bytes, then ESC and ESC.
std::string codeField(const ItemText& t) {
    const std::string esc(1, static_cast<char>(ESC));
    switch (t.encoding) {
    case CodeEncoding::CHARACTERS: return t.code + esc;
    case CodeEncoding::PACKED: return packedDigits(t.code, true) + esc;
    case CodeEncoding::BAR_CODE: break;
    }
    // "789" stands in front of the packed digits; a terminator and the ESC follow.
    return packedDigits(t.code.substr(3), false) + esc + esc;
}

}  // namespace

// The block is the flags byte, the VAT field, the unit right-aligned in three characters when
// present, the code field, the description and a closing NUL. With vatLength 2, a unit and a
// packed code, the flags come to 0x02 | 0x80 | 0x08 = 0x8A.
std::string itemTextBlock(const ItemText& t) {
    // Only the low two bits of vatLength are kept in the flags byte.
    uint8_t flags = static_cast<uint8_t>(t.vatLength) & VAT_LENGTH_BITS;
    if (!t.unit.empty()) flags |= WITH_UNIT;
    if (t.encoding == CodeEncoding::CHARACTERS) flags |= CODE_IN_CHARACTERS;
    if (t.encoding == CodeEncoding::PACKED) flags |= CODE_PACKED;
    std::string block(1, static_cast<char>(flags));
    block += vatField(t);
    // Right-aligns the unit in three characters: "KG" gives " KG". A unit longer than three keeps
    // only its last three characters, so "ABCD" gives "BCD".
    if (!t.unit.empty()) block += (std::string(3, ' ') + t.unit).substr(t.unit.size());
    block += codeField(t);
    std::string description = t.description;
    // The one-line mark is the high bit of the first description character, so an empty
    // description carries no mark even when oneLine is set.
    if (t.oneLine && !description.empty()) description[0] = static_cast<char>(description[0] | ONE_LINE);
    return block + description + std::string(1, '\0');
}

// The code is built from the sale's layout. For a unit sale it is the base, plus 4 for each unit
// beyond the first, plus how far the price width is above its first value. A narrow sale with
// units 2 and priceWidth 3 gives SALE + 4 + 2 = SALE + 6. Wide prices start at width 2, so a wide
// sale with priceWidth 2 and units 1 is SALE_WIDE itself.
uint16_t saleCode(const Sale& s) {
    const int firstPrice = s.widePrice ? 2 : 1;
    if (s.units > 0)
        return static_cast<uint16_t>((s.widePrice ? SALE_WIDE : SALE) + (s.units - 1) * 4 + s.priceWidth - firstPrice);
    // With units 0 or less, the quantity width takes the place of the unit count in the same
    // arithmetic.
    return static_cast<uint16_t>((s.widePrice ? SALE_WIDE_QUANTITY : SALE_QUANTITY) + (s.quantityWidth - 1) * 4 +
                                 s.priceWidth - firstPrice);
}

ImageBuilder& ImageBuilder::couponStart(int date, int time, uint8_t status) {
    return code(COUPON).byte(status).number(date, 2).number(time, 4);
}

ImageBuilder& ImageBuilder::couponEnd(int date, int time, bool additional, uint8_t status) {
    // additional becomes one trailing byte, 1 or 0, after the usual opening fields.
    return code(COUPON_END).byte(status).number(date, 2).number(time, 4).byte(additional ? 1 : 0);
}

ImageBuilder& ImageBuilder::olderCouponStart(int time, uint8_t status, int date) {
    // Works like olderDateTime with the coupon codes. A negative date writes COUPON without the
    // date. Otherwise it writes OLDER_COUPON_WITH_DATE and the 2-byte date, and the time takes 2
    // bytes.
    code(date >= 0 ? OLDER_COUPON_WITH_DATE : COUPON).byte(status);
    if (date >= 0) number(date, 2);
    return number(time, 2);
}

ImageBuilder& ImageBuilder::olderCouponEnd(int time, uint8_t status, int date) {
    code(date >= 0 ? OLDER_COUPON_END_WITH_DATE : COUPON_END).byte(status);
    if (date >= 0) number(date, 2);
    return number(time, 2);
}

// The text id is always written in 2 bytes. The inline item text follows only when the id equals
// INLINE_ITEM_TEXT; otherwise the id refers to an entry of the items table written by endTables.
// The quantity is written only when units is 0 or less.
ImageBuilder& ImageBuilder::sale(const Sale& s) {
    code(saleCode(s)).number(s.textId, 2);
    if (s.textId == INLINE_ITEM_TEXT) raw(itemTextBlock(s.text));
    number(s.unitPrice, s.priceWidth);
    return s.units > 0 ? *this : number(s.quantity, s.quantityWidth);
}

ImageBuilder& ImageBuilder::olderSale(const Sale& s) {
    // The older sale has no text id: the item text is always inline, right after the code.
    code(saleCode(s)).raw(itemTextBlock(s.text)).number(s.unitPrice, s.priceWidth);
    return s.units > 0 ? *this : number(s.quantity, s.quantityWidth);
}

ImageBuilder& ImageBuilder::itemDecimals(bool quantity3, bool price3, bool rounded) {
    // Bit 0 is quantity3, bit 1 is price3 and bit 2 is rounded, so all three set gives 7.
    return code(ITEM_DECIMALS).byte(static_cast<uint8_t>((quantity3 ? 1 : 0) | (price3 ? 2 : 0) | (rounded ? 4 : 0)));
}

ImageBuilder& ImageBuilder::repeat(uint16_t repeatCode) { return code(repeatCode).byte(0); }

ImageBuilder& ImageBuilder::consumer(const std::string& id, const std::string& name, const std::string& address,
                                     const std::string& line4, uint8_t printData) {
    // The newer consumer record is the older one with a printData byte added at the end, so a
    // change to olderConsumer alters both.
    return olderConsumer(id, name, address, line4).byte(printData);
}

ImageBuilder& ImageBuilder::olderConsumer(const std::string& id, const std::string& name, const std::string& address,
                                          const std::string& line4) {
    return code(CONSUMER).text(id).text(name).text(address).text(line4);
}

ImageBuilder& ImageBuilder::operatorName(const std::string& name) { return code(OPERATOR).text(name); }

ImageBuilder& ImageBuilder::textLine(const std::string& line, uint16_t lineCode) { return code(lineCode).text(line); }

// The width selects the code, ADJUSTMENT + width - 1. The flags combine 0x20 for percent, 0x40 for
// increase and 0x80 for subtotal, so a percentage increase on the subtotal is 0xE0.
ImageBuilder& ImageBuilder::adjustment(bool increase, bool percent, bool subtotal, uint64_t amount, int width) {
    uint8_t flags = 0;
    if (percent) flags |= ADJUSTMENT_PERCENT;
    if (increase) flags |= ADJUSTMENT_INCREASE;
    if (subtotal) flags |= ADJUSTMENT_SUBTOTAL;
    return code(static_cast<uint16_t>(ADJUSTMENT + width - 1)).byte(flags).number(amount, width);
}

// The item number takes 2 bytes in the wide form and 1 byte otherwise, so a narrow item above 255
// keeps only its low byte. VAT_SYMBOL sits between the item and the amount.
ImageBuilder& ImageBuilder::itemDesignation(int item, bool wide, int width, uint64_t amount) {
    code(static_cast<uint16_t>((wide ? ITEM_DESIGNATION_WIDE : ITEM_DESIGNATION) + width - 1));
    return number(static_cast<uint64_t>(item), wide ? 2 : 1).byte(VAT_SYMBOL).number(amount, width);
}

ImageBuilder& ImageBuilder::payment(int means, uint64_t amount, int width, int group) {
    // Each group spans six codes and the width picks the code within its group: group 4 with width
    // 3 is PAYMENT + 24 + 2 = PAYMENT + 26.
    code(static_cast<uint16_t>(PAYMENT + 6 * group + width - 1));
    return byte(static_cast<uint8_t>(means)).number(amount, width);
}

ImageBuilder& ImageBuilder::itemOperation(uint8_t kind) { return code(ITEM_OPERATION).byte(kind); }

ImageBuilder& ImageBuilder::operationItem(int item, bool wide, int width, uint64_t amount) {
    code(static_cast<uint16_t>((wide ? OPERATION_ITEM_WIDE : OPERATION_ITEM) + width - 1));
    return number(static_cast<uint64_t>(item), wide ? 2 : 1).byte(VAT_SYMBOL).number(amount, width);
}

// The kind byte takes the place of the item number, and the code again grows with the width.
ImageBuilder& ImageBuilder::adjustmentDesignation(uint8_t kind, int width, uint64_t amount) {
    code(static_cast<uint16_t>(ADJUSTMENT_DESIGNATION + width - 1));
    return byte(kind).byte(VAT_SYMBOL).number(amount, width);
}

ImageBuilder& ImageBuilder::itemVoid(uint16_t voidCode, int number) {
    // The number takes two bytes only for the two wide void codes. Any other code, ITEM_VOID
    // included, writes one byte.
    const bool wide = voidCode == ITEM_VOID_WIDE || voidCode == OLDER_ITEM_VOID_WIDE;
    return code(voidCode).number(static_cast<uint64_t>(number), wide ? 2 : 1);
}

ImageBuilder& ImageBuilder::partialVoid(int item, uint64_t quantity, int quantityWidth, bool quantity3, bool price3,
                                        bool rounded, uint64_t unitPrice, int priceWidth) {
    // Item numbers above 255 are split. Bits 8 and 9 go to flag bits 0 and 1 and the low byte
    // follows the flags, so item 757 (0x2F5) gives flags 0x02 and byte 0xF5. Bits above 9 are not
    // written.
    uint8_t flags = static_cast<uint8_t>((item >> 8 & 1) | (item >> 9 & 1) << 1);
    if (quantity3) flags |= 0x10;
    if (price3) flags |= 0x20;
    if (rounded) flags |= 0x40;
    code(static_cast<uint16_t>(PARTIAL_VOID + quantityWidth - 1)).byte(flags).byte(static_cast<uint8_t>(item & 0xFF));
    number(quantity, quantityWidth);
    // The price goes in a second record whose code grows with priceWidth. It carries three filler
    // bytes before the price.
    code(static_cast<uint16_t>(PARTIAL_VOID_PRICE + priceWidth - 1)).fill(3);
    return number(unitPrice, priceWidth);
}

ImageBuilder& ImageBuilder::olderPartialVoid(uint16_t firstCode, int number, uint64_t quantity, int quantityWidth) {
    // The code is firstCode plus quantityWidth - 1.
    code(static_cast<uint16_t>(firstCode + quantityWidth - 1));
    // this->number is needed because the parameter named number hides the member. The number takes
    // 2 bytes only when firstCode is OLDER_PARTIAL_VOID_WIDE.
    this->number(static_cast<uint64_t>(number), firstCode == OLDER_PARTIAL_VOID_WIDE ? 2 : 1);
    return this->number(quantity, quantityWidth);
}

// ---- Report body ----

namespace {

// This is the fixed slot count of each newer settings table. nameAt and valueAt pad shorter
// inputs, and entries past this count are never written.
constexpr int SETTINGS_NAMES = 20;
constexpr int BODY_AMOUNT_BYTES = 6;
constexpr int DAILY_TOTALS_COUNT = 18;
// Times are in seconds. At or past this value the older records set AFTERNOON in the status byte
// and write only the remainder.
constexpr int HALF_DAY = 43200;
constexpr uint8_t AFTERNOON = 0x80;

// Past the end this returns an empty name, which text() writes as a single NUL.
std::string nameAt(const std::vector<std::string>& names, size_t i) { return i < names.size() ? names[i] : ""; }

// Past the end this returns a value-initialised T, so missing amounts and counts are written as
// zero.
template <class T>
T valueAt(const std::vector<T>& values, size_t i) {
    return i < values.size() ? values[i] : T();
}

}  // namespace

ImageBuilder& ImageBuilder::append(const ImageBuilder& other) {
    // Only reads other's bytes, so the same body can be appended more than once, or to several
    // images.
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    return *this;
}

ImageBuilder& ImageBuilder::paymentMeans(const uint8_t (&slipFlags)[3], const std::vector<std::string>& names) {
    // Three slip flag bytes are followed by exactly twenty NUL-terminated names, whatever the size
    // of names.
    code(PAYMENT_MEANS).byte(slipFlags[0]).byte(slipFlags[1]).byte(slipFlags[2]);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) text(nameAt(names, i));
    return *this;
}

ImageBuilder& ImageBuilder::summerTime(uint8_t flag) { return code(SUMMER_TIME).byte(flag); }

// Five kind bytes are followed by exactly twenty NUL-terminated names.
ImageBuilder& ImageBuilder::nonFiscalTotalizers(const uint8_t (&kinds)[5], const std::vector<std::string>& names) {
    code(NON_FISCAL_TOTALIZERS);
    for (uint8_t kind : kinds) byte(kind);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) text(nameAt(names, i));
    return *this;
}

ImageBuilder& ImageBuilder::managerReports(const std::vector<std::string>& names) {
    code(MANAGER_REPORTS);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) text(nameAt(names, i));
    return *this;
}

ImageBuilder& ImageBuilder::grandTotal(uint16_t high, uint64_t low) {
    // A ten-byte total: the high part in 2 bytes and the low part in 8, each least significant
    // first.
    return code(GRAND_TOTAL).number(high, 2).number(low, 8);
}

ImageBuilder& ImageBuilder::counters(const ReportCounters& c) {
    // Ten counters in a fixed 26-byte layout. coo, crz, gnf, ccf, grg and cfd take 3 bytes each;
    // cro, cdc, nfc and cfc take 2. Values wider than their field are cut.
    code(COUNTERS).number(c.coo, 3).number(c.crz, 3).number(c.cro, 2).number(c.gnf, 3).number(c.ccf, 3);
    return number(c.grg, 3).number(c.cfd, 3).number(c.cdc, 2).number(c.nfc, 2).number(c.cfc, 2);
}

// Writes three parallel tables of twenty entries: label bytes (0 past the end of labels), 2-byte
// rates and 6-byte day totals.
ImageBuilder& ImageBuilder::vatTable(const std::string& labels, const std::vector<int>& rates,
                                     const std::vector<uint64_t>& dayTotals) {
    code(VAT_TABLE);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) byte(static_cast<uint8_t>(i < labels.size() ? labels[i] : 0));
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) number(static_cast<uint64_t>(valueAt(rates, i)), 2);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) number(valueAt(dayTotals, i), BODY_AMOUNT_BYTES);
    return *this;
}

ImageBuilder& ImageBuilder::firmware(const uint8_t (&version)[3], int date, int time) {
    return code(FIRMWARE).byte(version[0]).byte(version[1]).byte(version[2]).number(date, 2).number(time, 4);
}

ImageBuilder& ImageBuilder::fixedText(const std::string& fourCharacters) {
    // The text is padded with NULs and cut to four bytes, as in hardwareBlock.
    return code(FIXED_TEXT).raw((fourCharacters + std::string(4, '\0')).substr(0, 4));
}

ImageBuilder& ImageBuilder::mfdSerial(const std::string& serial) { return code(MFD_SERIAL).text(serial); }

ImageBuilder& ImageBuilder::establishment(const Establishment& e) {
    // The newer establishment is the older record followed by the NUL-terminated last text.
    return olderEstablishment(e).text(e.last);
}

ImageBuilder& ImageBuilder::olderEstablishment(const Establishment& e) {
    code(ESTABLISHMENT).text(e.companyName).text(e.tradeName).text(e.address1).text(e.address2);
    return byte(e.discountAllItems).text(e.ecfNumber).text(e.store);
}

ImageBuilder& ImageBuilder::mfLetter(uint8_t letter) { return code(MF_LETTER).byte(letter); }
ImageBuilder& ImageBuilder::unusedByte(uint8_t value) { return code(UNUSED_BYTE).byte(value); }
ImageBuilder& ImageBuilder::memoryFlags(uint8_t flags) { return code(MEMORY_FLAGS).byte(flags); }
ImageBuilder& ImageBuilder::headerLayout(uint8_t layout) { return code(HEADER_LAYOUT).byte(layout); }

ImageBuilder& ImageBuilder::dailyTotals(const std::vector<uint64_t>& amounts) {
    code(DAILY_TOTALS);
    // Writes exactly eighteen 6-byte amounts, with zero past the end of amounts.
    for (size_t i = 0; i < DAILY_TOTALS_COUNT; ++i) number(valueAt(amounts, i), BODY_AMOUNT_BYTES);
    return *this;
}

ImageBuilder& ImageBuilder::meansAmounts(const std::vector<uint64_t>& amounts) {
    code(MEANS_AMOUNTS);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) number(valueAt(amounts, i), BODY_AMOUNT_BYTES);
    return *this;
}

// Writes twenty 2-byte counts, then twenty 6-byte amounts; empty vectors produce all zeros.
ImageBuilder& ImageBuilder::totalizerAmounts(const std::vector<int>& counts, const std::vector<uint64_t>& amounts) {
    code(TOTALIZER_AMOUNTS);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) number(static_cast<uint64_t>(valueAt(counts, i)), 2);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) number(valueAt(amounts, i), BODY_AMOUNT_BYTES);
    return *this;
}

ImageBuilder& ImageBuilder::reportCounts(const std::vector<int>& counts) {
    code(REPORT_COUNTS);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) number(static_cast<uint64_t>(valueAt(counts, i)), 2);
    return *this;
}

ImageBuilder& ImageBuilder::municipalRegistration(const std::string& im) {
    return code(MUNICIPAL_REGISTRATION).text(im);
}

ImageBuilder& ImageBuilder::journalDate(int date, int time) { return code(JOURNAL_DATE).number(date, 2).number(time, 4); }

ImageBuilder& ImageBuilder::keysId(int8_t id) { return code(KEYS_ID).byte(static_cast<uint8_t>(id)); }

ImageBuilder& ImageBuilder::olderPaymentMeans(const std::string& slipDigits, const std::vector<std::string>& names,
                                              int count) {
    // A non-negative count is written as given, whatever the number of names. A negative count
    // writes names.size() cut to one byte.
    code(PAYMENT_MEANS).byte(static_cast<uint8_t>(count < 0 ? names.size() : static_cast<size_t>(count)));
    // The slip digits are padded with '0' and cut to twenty characters, so "001" becomes "001"
    // followed by seventeen '0'.
    raw((slipDigits + std::string(SETTINGS_NAMES, '0')).substr(0, SETTINGS_NAMES));
    // Unlike the newer tables, only the given names follow, not a fixed twenty.
    for (const std::string& name : names) text(name);
    return *this;
}

ImageBuilder& ImageBuilder::olderNonFiscalTotalizers(const uint8_t (&kinds)[5], const std::vector<std::string>& names,
                                                     int count) {
    code(NON_FISCAL_TOTALIZERS).byte(static_cast<uint8_t>(count < 0 ? names.size() : static_cast<size_t>(count)));
    for (uint8_t kind : kinds) byte(kind);
    for (const std::string& name : names) text(name);
    return *this;
}

// The count and the names follow the same rule as olderPaymentMeans. Without counts the record
// ends after the names. With counts, an OLDER_REPORT_COUNTS record follows with twenty
// four-character decimal counts.
ImageBuilder& ImageBuilder::olderManagerReports(const std::vector<std::string>& names, const std::vector<int>& counts,
                                                int count) {
    code(MANAGER_REPORTS).byte(static_cast<uint8_t>(count < 0 ? names.size() : static_cast<size_t>(count)));
    for (const std::string& name : names) text(name);
    if (counts.empty()) return *this;
    code(OLDER_REPORT_COUNTS);
    for (size_t i = 0; i < SETTINGS_NAMES; ++i) {
        char digits[8];
        // Only the last four decimal digits are kept: 12 gives "0012" and 12345 gives "2345". raw
        // then takes the characters up to the NUL.
        std::snprintf(digits, sizeof digits, "%04d", valueAt(counts, i) % 10000);
        raw(digits);
    }
    return *this;
}

// An optional ASCII version digit comes first, then seven counters. With version digit 0 the first
// counter is three plain bytes, most significant first. Each other counter takes one to three
// bytes, most significant first; the top two bits of the first byte hold the width and its low six
// bits the value's top bits. A value must therefore fit in 6, 14 or 22 bits.
ImageBuilder& ImageBuilder::olderCounters(int versionDigit, const std::vector<uint32_t>& values,
                                          const std::vector<int>& widths) {
    code(COUNTERS);
    if (versionDigit >= 0) byte(static_cast<uint8_t>('0' + versionDigit));
    for (size_t i = 0; i < 7; ++i) {
        const uint32_t value = valueAt(values, i);
        if (i == 0 && versionDigit == 0) {
            // Three plain bytes, the most significant first.
            byte(static_cast<uint8_t>(value >> 16)).byte(static_cast<uint8_t>(value >> 8)).byte(static_cast<uint8_t>(value));
            continue;
        }
        // The width follows the size of the value: 5 gives 0x45, 0x123 gives 0x81, 0x23, and
        // 0x12345 gives 0xC1, 0x23, 0x45.
        int width = value < 0x40 ? 1 : value < 0x4000 ? 2 : 3;
        // An entry in widths overrides the size-based choice, and a width of 0 leaves the counter
        // out entirely.
        if (i < widths.size()) width = widths[i];
        if (width == 0) continue;
        for (int b = width - 1; b >= 0; --b) {
            uint8_t part = static_cast<uint8_t>(value >> (8 * b));
            if (b == width - 1) part = static_cast<uint8_t>((part & 0x3F) | width << 6);
            byte(part);
        }
    }
    return *this;
}

ImageBuilder& ImageBuilder::olderVatTable(const std::vector<std::pair<char, int>>& rates) {
    code(VAT_TABLE);
    // Each pair is a label byte and a 2-byte rate. A zero byte after the list ends the table, so
    // no count is written.
    for (const auto& rate : rates) byte(static_cast<uint8_t>(rate.first)).number(static_cast<uint64_t>(rate.second), 2);
    return byte(0);
}

// ---- Report documents ----

ImageBuilder& ImageBuilder::reportOpening(uint16_t documentCode, const ReportFrame& f) {
    return code(documentCode).byte(f.status).number(f.startDate, 2).number(f.startTime, 4);
}

ImageBuilder& ImageBuilder::reportClosing(const ReportFrame& f, uint16_t endCode) {
    // The closing carries the end status, date and time, then the 4-byte operational and
    // fiscal-document times.
    code(endCode).byte(f.endStatus).number(f.endDate, 2).number(f.endTime, 4);
    number(f.operationalTime, 4).number(f.fiscalDocTime, 4);
    // It ends with the 2-byte slips-not-issued and reductions-left counts.
    return number(static_cast<uint64_t>(f.slipsNotIssued), 2).number(static_cast<uint64_t>(f.reductionsLeft), 2);
}

ImageBuilder& ImageBuilder::xReport(const ReportFrame& f, const ImageBuilder& body) {
    // Writes the opening, the body's bytes and the closing with reportClosing's default end code.
    // zReduction, openDay and the two intervention methods differ only in the opening code.
    return reportOpening(X_REPORT, f).append(body).reportClosing(f);
}

ImageBuilder& ImageBuilder::zReduction(const ReportFrame& f, const ImageBuilder& body) {
    return reportOpening(Z_REDUCTION, f).append(body).reportClosing(f);
}

ImageBuilder& ImageBuilder::openDay(const ReportFrame& f, const ImageBuilder& body) {
    return reportOpening(OPEN_DAY, f).append(body).reportClosing(f);
}

ImageBuilder& ImageBuilder::interventionStart(const ReportFrame& f, const ImageBuilder& body) {
    return reportOpening(INTERVENTION_START, f).append(body).reportClosing(f);
}

ImageBuilder& ImageBuilder::interventionEnd(const ReportFrame& f, const ImageBuilder& body) {
    return reportOpening(INTERVENTION_END, f).append(body).reportClosing(f);
}

// Writes only the opening: no body and no closing record follow.
ImageBuilder& ImageBuilder::kind3ZReduction(const ReportFrame& f) { return reportOpening(Z_REDUCTION, f); }

// The reading has no body. It closes with REPORT_END carrying only the end status, date and time,
// without the times and counts of reportClosing. An empty operator text writes no operator record.
ImageBuilder& ImageBuilder::memoryReading(const ReportFrame& f, const std::string& operatorText) {
    reportOpening(MEMORY_READING, f);
    if (!operatorText.empty()) operatorName(operatorText);
    return code(REPORT_END).byte(f.endStatus).number(f.endDate, 2).number(f.endTime, 4);
}

ImageBuilder& ImageBuilder::settingsBlock(const ImageBuilder& body) {
    // Places body between the SETTINGS and SETTINGS_END codes with nothing else around it.
    return code(SETTINGS).append(body).code(SETTINGS_END);
}

// The time of day is split. From HALF_DAY on, the AFTERNOON bit is set in the status and the
// remainder is written in 2 bytes. A start at 13 hours (46800) writes status | 0x80 and 3600; a
// start at 12 hours writes status | 0x80 and 0.
ImageBuilder& ImageBuilder::olderReportOpening(uint16_t documentCode, const ReportFrame& f, bool withDate) {
    code(documentCode).byte(static_cast<uint8_t>(f.status | (f.startTime >= HALF_DAY ? AFTERNOON : 0)));
    if (withDate) number(f.startDate, 2);
    return number(f.startTime % HALF_DAY, 2);
}

// Has the same closing fields as reportClosing. Here the date is optional and the split end time
// comes last rather than after the date.
ImageBuilder& ImageBuilder::olderReportClosing(const ReportFrame& f, uint16_t endCode, bool withDate) {
    code(endCode).byte(static_cast<uint8_t>(f.endStatus | (f.endTime >= HALF_DAY ? AFTERNOON : 0)));
    if (withDate) number(f.endDate, 2);
    number(f.operationalTime, 4).number(f.fiscalDocTime, 4);
    number(static_cast<uint64_t>(f.slipsNotIssued), 2).number(static_cast<uint64_t>(f.reductionsLeft), 2);
    return number(f.endTime % HALF_DAY, 2);
}

ImageBuilder& ImageBuilder::olderXReport(const ReportFrame& f, const ImageBuilder& body, bool longForm) {
    // The long form uses the OLDER_X codes and writes both dates. The short form uses X_REPORT and
    // REPORT_END without dates.
    olderReportOpening(longForm ? OLDER_X_REPORT : X_REPORT, f, longForm).append(body);
    return olderReportClosing(f, longForm ? OLDER_X_END : REPORT_END, longForm);
}

// Shared by the older Z reduction and intervention start. An empty operator text skips the
// operator record, and a negative flags value skips the memory flags record.
ImageBuilder& ImageBuilder::olderWithoutBody(uint16_t documentCode, uint16_t endCode, bool longForm,
                                             const ReportFrame& f, const std::string& operatorText, int flags) {
    olderReportOpening(documentCode, f, longForm);
    if (!operatorText.empty()) operatorName(operatorText);
    if (flags >= 0) memoryFlags(static_cast<uint8_t>(flags));
    return olderReportClosing(f, endCode, longForm);
}

ImageBuilder& ImageBuilder::olderZReduction(const ReportFrame& f, const std::string& operatorText, int flags,
                                            bool longForm) {
    return olderWithoutBody(longForm ? OLDER_Z_REDUCTION : Z_REDUCTION, longForm ? OLDER_Z_END : REPORT_END, longForm,
                            f, operatorText, flags);
}

// The closing holds only the status with the AFTERNOON bit, the date in the long form, and the
// split end time.
ImageBuilder& ImageBuilder::olderMemoryReading(const ReportFrame& f, bool longForm) {
    olderReportOpening(longForm ? OLDER_MEMORY_READING : MEMORY_READING, f, longForm);
    code(longForm ? OLDER_MEMORY_READING_END : REPORT_END);
    byte(static_cast<uint8_t>(f.endStatus | (f.endTime >= HALF_DAY ? AFTERNOON : 0)));
    if (longForm) number(f.endDate, 2);
    return number(f.endTime % HALF_DAY, 2);
}

ImageBuilder& ImageBuilder::olderOpenDay(const ReportFrame& f, const ImageBuilder& body, bool longEnd) {
    // The opening has no status byte and writes the full 4-byte start time. Only the closing
    // depends on longEnd, which also decides whether the end date is written.
    code(OPEN_DAY).number(f.startDate, 2).number(f.startTime, 4).append(body);
    return olderReportClosing(f, longEnd ? OLDER_OPEN_DAY_END : REPORT_END, longEnd);
}

ImageBuilder& ImageBuilder::olderInterventionStart(const ReportFrame& f, const std::string& operatorText, int flags,
                                                   bool longForm) {
    return olderWithoutBody(longForm ? OLDER_INTERVENTION_START : INTERVENTION_START,
                            longForm ? OLDER_INTERVENTION_START_END : REPORT_END, longForm, f, operatorText, flags);
}

ImageBuilder& ImageBuilder::olderInterventionEnd(const ReportFrame& f, const ImageBuilder& body, bool longEnd) {
    // Like olderOpenDay, the opening has neither a status byte nor a split time; longEnd governs
    // only the closing.
    code(INTERVENTION_END).number(f.startDate, 2).number(f.startTime, 4).append(body);
    return olderReportClosing(f, longEnd ? OLDER_INTERVENTION_END_END : REPORT_END, longEnd);
}

// The byte count written after the entries adds three to each text's length. Entries "ARROZ TIPO
// 1" (12) and "FEIJAO CARIOCA" (14) give 15 + 17 = 32, written in 4 bytes. Both loops walk the
// same container, so the count matches the entries written.
ImageBuilder& ImageBuilder::tableEntries(const TextTable& entries) {
    size_t count = 0;
    for (const auto& entry : entries) count += entry.second.size() + 3;
    for (const auto& entry : entries) code(entry.first).text(entry.second);
    return number(count, 4);
}

// The items table always follows the first separator. The data-block table and its separator
// appear only when kind3 is false. closing bytes of 0xCC end the image.
ImageBuilder& ImageBuilder::endTables(const TextTable& items, const TextTable& dataBlocks, bool kind3, size_t closing) {
    code(TABLES_SEPARATOR);
    tableEntries(items);
    if (!kind3) {
        code(TABLES_SEPARATOR);
        tableEntries(dataBlocks);
    }
    return fill(closing, 0xCC);
}

// Writes an optional code 0, then literal labels with fixed-width decimal fields: an 18-digit
// zero-padded grand total, a 6-digit COO, 78 '0' characters and a fixed 14-character date and
// time. None of these carry terminators.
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
    // Opens in binary mode so that no byte is translated on the way to the file.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // An empty image calls no fwrite and still counts as written.
    const bool written = bytes_.empty() || std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
    // Returns true only when every byte was written and fclose succeeded.
    return std::fclose(file) == 0 && written;
}

// Builds a kind-3 image with two coupons and an items table whose entry 1 holds milk's text. The
// milk sale refers to that text by textId 1 instead of carrying it inline.
std::string sampleCouponsThird() {
    Sale rice;
    rice.text.description = "ARROZ TIPO 1";
    rice.unitPrice = 1999;
    Sale beans;
    beans.text = {"Sa", 2, "KG", "12345", CodeEncoding::PACKED, "FEIJAO", true};
    // units 0 makes sale pick a SALE_QUANTITY code and write the quantity in quantityWidth bytes.
    beans.units = 0;
    beans.quantity = 1500;
    beans.quantityWidth = 2;
    beans.unitPrice = 850;
    Sale milk;
    milk.text = {"F1", 1, "", "7891234567895", CodeEncoding::BAR_CODE, "LEITE", false};
    milk.textId = 1;
    ImageBuilder image;
    image.readingHeader('3').serialization(Serialization()).fiscalization(Fiscalization());
    // A coupon with items, adjustments, voids and payments.
    image.couponStart(8421, 36000)
        .consumer("123.456.789-09", "JOSE", "RUA A", "", 1)
        .operatorName("MARIA")
        .sale(rice)
        .itemDecimals(false, false, true)
        .repeat()
        .sale(beans)
        .adjustment(false, true, false, 1000)
        .itemDesignation(1)
        .adjustment(true, false, false, 50)
        .itemOperation(0)
        .operationItem(1)
        .adjustmentDesignation(1)
        .itemOperation(4)
        .operationItem(3)
        .adjustmentDesignation(2)
        .itemVoid(ITEM_VOID, 2)
        .sale(milk)
        .partialVoid(4, 500, 2, true, false, false, 100, 1)
        .adjustment(true, false, false, 30)
        .itemOperation(1)
        .operationItem(4, true, 3)
        .adjustmentDesignation(2, 3)
        .itemVoid(ITEM_VOID_WIDE, 1)
        .adjustment(false, false, true, 100)
        .adjustment(true, true, true, 500)
        .itemOperation(2)
        .itemOperation(3)
        .textLine("VOLTE SEMPRE")
        .payment(1, 2000)
        .powerFail(8421, 36100)
        .payment(2, 500, 3, 4)
        .textLine("OBRIGADO")
        .couponEnd(8421, 36200, true);
    // A coupon voided by its item operation.
    image.couponStart(8421, 37000).sale(rice).payment(1, 1999).itemOperation(8).couponEnd(8421, 37100);
    // The table's texts end with their NUL as the block does.
    std::string milkText = itemTextBlock(milk.text);
    // itemTextBlock ends with a NUL and text() in tableEntries adds one of its own, so the block's
    // NUL is removed to keep a single terminator.
    milkText.pop_back();
    // kind3 is true, so only the items table is written, without the data-block separator.
    return image.endTables({{1, milkText}}, {}, true).str();
}

// The older image uses olderSale throughout, so every item text is inline. The header and
// identification use the older templates.
std::string sampleCouponsOlder() {
    Sale rice;
    rice.text.description = "ARROZ TIPO 1";
    rice.unitPrice = 1999;
    Sale beans;
    beans.text = {"Sa", 2, "KG", "12345", CodeEncoding::PACKED, "FEIJAO", true};
    beans.units = 0;
    beans.quantity = 1500;
    beans.quantityWidth = 2;
    ImageBuilder image;
    image.textHeader("MF", 'D').olderSerialization(Serialization()).olderFiscalization(Fiscalization(), true);
    image.olderCouponStart(36000, 0, 8421)
        .olderConsumer("123.456.789-09", "JOSE", "RUA A", "")
        .operatorName("MARIA")
        .olderSale(rice)
        .olderSale(beans)
        .adjustment(false, false, false, 100)
        .itemOperation(0)
        .olderPartialVoid(PARTIAL_VOID, 2, 500, 2)
        .itemVoid(OLDER_ITEM_VOID_WIDE, 1)
        .olderPartialVoid(OLDER_PARTIAL_VOID_WIDE, 2, 100, 1)
        .adjustment(true, false, true, 100)
        .textLine("VOLTE SEMPRE", OLDER_TEXT_LINE)
        .payment(1, 5000)
        .olderCouponEnd(36100, 0x81, 8421);
    image.olderCouponStart(600, 0x80).olderSale(rice).itemOperation(8).olderCouponEnd(700);
    return image.str();
}

// Gross is dailyTotals[0] and ISS is dailyTotals[4], both zero when missing. The VAT table and
// means amounts split gross into gross - ISS and ISS, so 2500 and 500 give 2000, 0, 500. The grand
// total's low part is 1000000 plus gross.
ImageBuilder sampleBodyThird(const ReportCounters& c, const std::vector<uint64_t>& dailyTotals) {
    const uint64_t gross = valueAt(dailyTotals, 0);
    const uint64_t iss = valueAt(dailyTotals, 4);
    const uint8_t thirdMeansSlips[3] = {0x40, 0, 0};
    const uint8_t kinds[5] = {0x1B, 0, 0, 0, 0};
    ImageBuilder body;
    body.paymentMeans(thirdMeansSlips, {"Dinheiro", "Cheque", "Cartao"})
        .nonFiscalTotalizers(kinds, {"Sangria", "Fundo de Troco", "RECARGA CELULAR"})
        .managerReports({"Configura\x87\xC6o", "FECHAMENTO DE CAIXA"})
        .grandTotal(0, 1000000 + gross)
        .counters(c)
        .dailyTotals(dailyTotals)
        .vatTable("abA", {1800, 1200, 500}, {gross - iss, 0, iss})
        .firmware({1, 7, 3}, 8050, 45296)
        .mfdSerial("MFD0001234B")
        .establishment(Establishment())
        .municipalRegistration("1234567")
        .itemDecimals(false, false, true)
        .mfLetter(0)
        .memoryFlags(0)
        .headerLayout(0)
        .meansAmounts({valueAt(dailyTotals, 0) - iss, 0, iss})
        .totalizerAmounts({}, {})
        .reportCounts({});
    return body;
}

// Builds the same kind of body with the older tables. versionDigit is passed to olderCounters,
// where -1 leaves the version byte out.
ImageBuilder sampleBodyOlder(const std::vector<uint32_t>& counters, int versionDigit) {
    const uint8_t kinds[5] = {0, 0, 0, 0, 0};
    ImageBuilder body;
    body.olderPaymentMeans("001", {"Dinheiro", "Cheque", "Cartao"})
        .olderNonFiscalTotalizers(kinds, {"Sangria", "Fundo de Troco"})
        .olderManagerReports({"FECHAMENTO DE CAIXA"})
        .grandTotal(0, 1000000)
        .olderCounters(versionDigit, counters)
        .olderVatTable({{'a', 1800}, {'b', 1200}, {'A', 500}})
        .firmware({1, 7, 3}, 8050, 45296)
        .mfdSerial("MFD0001234B")
        .olderEstablishment(Establishment())
        .mfLetter(0)
        .memoryFlags(0);
    return body;
}

namespace {

// The frame of a report on a day at the hour given.
ReportFrame frameAt(int date, int hour) {
    // Every frame starts on the given hour and ends 60 seconds later on the same date.
    ReportFrame f;
    f.startDate = f.endDate = date;
    f.startTime = hour * 3600;
    f.endTime = f.startTime + 60;
    return f;
}

// A day's two coupons: 2 x 10.00 on Ta paid 25.00 in cash, 5.00 on Sa
// paid by card; the gross sale is 25.00, 5.00 of it ISS.
Sale daySale(const std::string& vat, uint64_t price, int units) {
    // Any vat other than "Ta" gets the second description and the code "0002".
    Sale s;
    s.text.vat = vat;
    s.text.description = vat == "Ta" ? "ARROZ TIPO 1" : "SERVICO DE ENTREGA";
    s.text.code = vat == "Ta" ? "0001" : "0002";
    s.unitPrice = price;
    s.units = units;
    return s;
}

// The bodies' COO steps from firstCOO to firstCOO + 3 at the X report and firstCOO + 4 at the Z
// reduction, so a first day given 1 hands the second day 6. crz rises by one at the Z reduction
// and ccf by the two coupons, which matches the next day's 2 * crz.
void thirdDay(ImageBuilder& image, int date, uint32_t firstCOO, uint32_t crz) {
    const uint32_t ccf = 2 * crz;
    image.openDay(frameAt(date, 8), sampleBodyThird({firstCOO, crz, 1, 0, ccf, 0, 0, 0, 0, 0}));
    image.couponStart(date, 9 * 3600).sale(daySale("Ta", 1000, 2)).payment(1, 2500).couponEnd(date, 9 * 3600 + 60);
    image.couponStart(date, 10 * 3600).sale(daySale("Sa", 500, 1)).payment(3, 500).couponEnd(date, 10 * 3600 + 60);
    // Index 0 holds the gross 2500, index 4 the ISS 500, and the last of the eighteen entries is
    // also 500.
    const std::vector<uint64_t> totals = {2500, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500};
    image.xReport(frameAt(date, 12), sampleBodyThird({firstCOO + 3, crz, 1, 0, ccf + 2, 0, 0, 0, 0, 0}, totals));
    image.zReduction(frameAt(date, 18), sampleBodyThird({firstCOO + 4, crz + 1, 1, 0, ccf + 2, 0, 0, 0, 0, 0}, totals));
}

// Older counterpart of thirdDay, with seven counters and long-form records. Its Z reduction
// carries no body.
void olderDay(ImageBuilder& image, int date, uint32_t firstCOO, uint32_t crz) {
    const uint32_t ccf = 2 * crz;
    image.olderOpenDay(frameAt(date, 8), sampleBodyOlder({firstCOO, crz, 1, 0, ccf, 0, 0}), true);
    image.olderCouponStart(9 * 3600, 0, date).olderSale(daySale("Ta", 1000, 2)).payment(1, 2500);
    image.olderCouponEnd(9 * 3600 + 60, 0, date);
    image.olderCouponStart(10 * 3600, 0, date).olderSale(daySale("Sa", 500, 1)).payment(3, 500);
    image.olderCouponEnd(10 * 3600 + 60, 0, date);
    image.olderXReport(frameAt(date, 12), sampleBodyOlder({firstCOO + 3, crz, 1, 0, ccf + 2, 0, 0}), true);
    image.olderZReduction(frameAt(date, 18), "MARIA", 0, true);
}

}  // namespace

// Uses header kind '1'. With twoDays the second day continues at COO 6 and CRZ 1.
std::string sampleDaysThird(bool twoDays) {
    ImageBuilder image;
    image.readingHeader('1').serialization(Serialization()).fiscalization(Fiscalization());
    thirdDay(image, 8421, 1, 0);
    if (twoDays) thirdDay(image, 8422, 6, 1);
    return image.str();
}

std::string sampleDaysOlder(bool twoDays) {
    ImageBuilder image;
    image.textHeader("MF", 'D').olderSerialization(Serialization()).olderFiscalization(Fiscalization(), true);
    olderDay(image, 8421, 1, 0);
    if (twoDays) olderDay(image, 8422, 6, 1);
    return image.str();
}

std::string sampleDocumentsThird() {
    Sale rice;
    rice.text.description = "ARROZ TIPO 1";
    rice.unitPrice = 1999;
    rice.priceWidth = 3;
    ImageBuilder image;
    image.readingHeader('1').serialization(Serialization()).fiscalization(Fiscalization());
    // The programming report: a means that admits slips, two rates, a
    // totalizer, a title, the operator, summer time and the logo.
    image.managerReportStart(8421, 30000, 1, 0x01)
        .meansInclusion(1, 2, "Cartao")
        .vatInclusion(1, 1800)
        .vatInclusion(0, 500)
        .totalizerInclusion(0, 3, "Recebimento")
        .titleInclusion(2, "Vendas")
        .operatorName("MARIA")
        .summerTime(0)
        .userLogo(1)
        .countedLine("PROGRAMACAO", 1)
        .managerReportEnd(8421, 30060);
    // A coupon paid in cash and by card, its slip with two copies, the
    // slip's reversal; the coupon cancelled.
    image.couponStart(8421, 36000).sale(rice).payment(1, 1000).payment(2, 999, 3).couponEnd(8421, 36060);
    // The slip follows the coupon and is then printed twice more as copies with kinds 3 and 4.
    image.slipStart(8421, 36100, 0, 1, 2)
        .operatorName("MARIA")
        .countedLine("COMPROVANTE DE CARTAO", 1)
        .countedLine("VIA DO CLIENTE", 2)
        .powerFail(8421, 36110)
        .slipEnd(8421, 36160)
        .slipCopy(8421, 36200, 8421, 36260, 3)
        .slipCopy(8421, 36300, 8421, 36360, 4);
    image.slipStart(8421, 36400, 1, 1, 0, 2).countedLine("ESTORNO", 1).slipEnd(8421, 36460);
    image.voidStart(8421, 36500, CANCEL_COUPON).voidEnd(8421, 36560);
    // A receipt of every record, cancelled; one whose card payment moves to
    // cash, then to the card again by an amount; a cash withdrawal.
    image.receiptStart(8421, 37000)
        .consumer("123.456.789-09", "JOSE", "RUA A", "", 1)
        .operatorName("MARIA")
        .nonFiscalItem(3, 5000)
        .nonFiscalItem(3, 2500)
        .nonFiscalItem(3, 700)
        .adjustment(false, true, false, 1000)
        .itemDesignation(1)
        .adjustment(true, false, false, 100)
        .itemDesignation(2)
        .itemOperation(0)
        .operationItem(1)
        .adjustmentDesignation(1)
        .itemVoid(ITEM_VOID, 3)
        .adjustment(false, false, true, 200)
        .adjustment(true, true, true, 500)
        .itemOperation(3)
        .nonFiscalItem(3, 1000, 3)
        .itemOperation(4)
        .operationItem(4)
        .textLine("PAGO EM DINHEIRO")
        .payment(1, 3000)
        .payment(2, 5000, 3)
        .textLine("VOLTE SEMPRE")
        .receiptEnd(8421, 37060);
    image.voidStart(8421, 37100, CANCEL_RECEIPT).operatorName("MARIA").voidEnd(8421, 37160);
    image.receiptStart(8421, 38000).nonFiscalItem(3, 4000).payment(2, 4000).receiptEnd(8421, 38060);
    image.voidStart(8421, 38100, REVERSE_PAYMENT).paymentReversal(2, 1).voidEnd(8421, 38160);
    image.voidStart(8421, 38200, REVERSE_PAYMENT).paymentReversal(1, 2).nonFiscalItem(0, 1500).voidEnd(8421, 38260);
    image.receiptStart(8421, 39000).nonFiscalItem(1, 10000).itemOperation(8).receiptEnd(8421, 39060);
    image.voidStart(8421, 39100, CANCEL_NOTHING).voidEnd(8421, 39160);
    // A report of twelve lines, the notice among them.
    image.managerReportStart(8421, 40000, 2);
    // Twelve single-count lines are written, then "FIM" with a count of 3.
    for (int line = 1; line <= 12; ++line) image.countedLine("LINHA " + std::to_string(line), 1);
    image.countedLine("FIM", 3).managerReportEnd(8421, 40060);
    // An X report, a fiscal-memory reading and a technical intervention;
    // the next day's opening, then its Z reduction, whose Sintegra records
    // follow the identity that the image's first opening writes.
    image.xReport(frameAt(8421, 12), sampleBodyThird({13, 0, 0, 10, 1, 2, 0, 2, 2, 1}));
    image.memoryReading(frameAt(8421, 13), "MARIA");
    image.interventionStart(frameAt(8421, 14), ImageBuilder().operatorName("TECNICO"));
    image.interventionEnd(frameAt(8421, 15), sampleBodyThird({16, 0, 1, 10, 1, 2, 0, 2, 2, 1}));
    image.openDay(frameAt(8422, 8), sampleBodyThird({17, 0, 1, 10, 1, 2, 0, 0, 0, 0}));
    image.zReduction(frameAt(8422, 18), sampleBodyThird({18, 1, 1, 10, 1, 2, 0, 0, 0, 0}));
    // kind3 is false, so both tables are written, here empty, each followed by a count of 0.
    return image.endTables({}, {}, false).str();
}

// The version goes to the header, and "001" also makes the counters omit the version digit.
std::string sampleDocumentsOlder(const std::string& version) {
    Sale rice;
    rice.text.description = "ARROZ TIPO 1";
    rice.unitPrice = 1999;
    rice.priceWidth = 3;
    ImageBuilder image;
    image.textHeader("MF", 'D', version).olderSerialization(Serialization()).olderFiscalization(Fiscalization(), true);
    image.olderManagerReportStart(30000, 1, 0, 8421)
        .meansInclusion(1, 2, "Cartao")
        .countedLine("PROGRAMACAO", 1, OLDER_TEXT_LINE)
        .olderManagerReportEnd(30060, 0, 8421);
    image.olderManagerReportStart(30100, 2, 0x20)
        .titleInclusion(2, "Vendas")
        .countedLine("LINHA", 2, OLDER_TEXT_LINE)
        .olderManagerReportEnd(30160, 0x20);
    image.olderManagerReportStart(30200, 2, 0x20)
        .totalizerInclusion(0, 3, "Recebimento")
        .olderManagerReportEnd(30260, 0x20);
    image.olderCouponStart(36000, 0, 8421).olderSale(rice).payment(1, 1000).payment(2, 999, 3).olderCouponEnd(36060, 0,
                                                                                                               8421);
    // Status 0 means the COO distance is not written.
    image.olderSlipStart(36100, 0, 1, 2, 0, 8421)
        .countedLine("COMPROVANTE DE CARTAO", 1, OLDER_TEXT_LINE)
        .olderSlipEnd(36160, 0, 8421)
        .olderSlipCopy(0x00)
        .olderSlipCopy(0x21, 36300, 36360)
        .olderSlipCopy(0x02);
    // Status 0x04 makes olderSlipStart write the 2-byte COO distance, here 0.
    image.olderSlipStart(36400, 0x04, 1, 1, 0, 8421).olderSlipEnd(36460, 0, 8421);
    image.olderVoidStart(36500, CANCEL_COUPON, 8421).olderVoidEnd(36560, 0, 8421);
    image.olderReceiptStart(37000, 0, 8421)
        .olderConsumer("123.456.789-09", "JOSE", "RUA A", "")
        .nonFiscalItem(3, 5000)
        .adjustment(false, true, false, 1000)
        .nonFiscalItem(3, 2500)
        .adjustment(false, false, false, 300)
        .itemOperation(0)
        .nonFiscalItem(3, 900)
        .itemOperation(4)
        .adjustment(true, false, true, 300)
        .textLine("PAGO", OLDER_TEXT_LINE)
        .payment(1, 3000)
        .payment(2, 5000, 3)
        .olderReceiptEnd(37060, 0, 8421);
    image.olderVoidStart(37100, CANCEL_RECEIPT).olderVoidEnd(37160);
    image.olderReceiptStart(38000, 0x80).nonFiscalItem(3, 4000).payment(2, 4000).olderReceiptEnd(38060, 0x80);
    image.olderVoidStart(38100, REVERSE_PAYMENT, 8421).paymentReversal(2, 1).olderVoidEnd(38160, 0, 8421);
    image.olderVoidStart(38200, CANCEL_NOTHING).olderVoidEnd(38260);
    // The long forms of the X report, the fiscal-memory reading and the
    // intervention start, whose date the short forms after them take; the
    // next day's opening, then its Z reduction, whose Sintegra records
    // follow the identity that the image's first opening writes; a third
    // day with an intervention and a Z reduction in the short forms.
    const int digit = version == "001" ? -1 : 2;
    image.olderXReport(frameAt(8421, 12), sampleBodyOlder({12, 0, 0, 9, 1, 3, 0}, digit), true);
    image.olderMemoryReading(frameAt(8421, 13), true);
    image.olderInterventionStart(frameAt(8421, 14), "TECNICO", 2, true);
    image.olderInterventionEnd(frameAt(8421, 15), sampleBodyOlder({15, 0, 1, 9, 1, 3, 0}, digit), true);
    // The short-form X report and memory reading write no dates, so their date comes from the long
    // forms before them.
    image.olderXReport(frameAt(8421, 16), sampleBodyOlder({16, 0, 1, 9, 1, 3, 0}, digit), false);
    image.olderMemoryReading(frameAt(8421, 17), false);
    image.olderOpenDay(frameAt(8422, 8), sampleBodyOlder({18, 0, 1, 9, 1, 3, 0}, digit), true);
    image.olderZReduction(frameAt(8422, 18), "MARIA", 0, true);
    image.olderOpenDay(frameAt(8423, 8), sampleBodyOlder({20, 1, 1, 9, 1, 3, 0}, digit), false);
    image.olderInterventionStart(frameAt(8423, 9), "", -1, false);
    image.olderInterventionEnd(frameAt(8423, 10), sampleBodyOlder({22, 1, 2, 9, 1, 3, 0}, digit), false);
    image.olderZReduction(frameAt(8423, 18), "", -1, false);
    return image.str();
}

// Named images for the newer layouts; "empty" is a zero-length image.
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
    // An end mark followed by forty filler bytes, with no identification records.
    images.emplace_back("end_mark", ImageBuilder().readingHeader('1').powerFail(8421, 0).endMark().fill(40).str());
    // Header mark SF, with the segmented trailer in place of documents.
    images.emplace_back("segmented", ImageBuilder()
                                         .readingHeader('1', "SF")
                                         .serialization(Serialization())
                                         .memoryRecover(0)
                                         .segmentedTrailer(0, 0, true)
                                         .str());
    images.emplace_back("coupons_third", sampleCouponsThird());
    images.emplace_back("documents_third", sampleDocumentsThird());
    images.emplace_back("days_third", sampleDaysThird(true));
    // A default frame reused by every report of this image.
    const ReportFrame frame;
    images.emplace_back("events_third", ImageBuilder()
                                            .readingHeader('1')
                                            .settingsBlock(sampleBodyThird({500, 3, 2, 0, 0, 0, 0, 0, 0, 0}))
                                            .interventionStart(frame, ImageBuilder().operatorName("TECNICO"))
                                            .interventionEnd(frame, sampleBodyThird({501, 3, 3, 0, 0, 0, 0, 0, 0, 0}))
                                            .openDay(frame, ImageBuilder().journalDate(8421, 0))
                                            .memoryReading(frame, "MARIA")
                                            .xReport(frame, ImageBuilder())
                                            .str());
    images.emplace_back("kind3_reports", ImageBuilder()
                                             .readingHeader('3')
                                             .serialization(Serialization())
                                             .settingsBlock(sampleBodyThird({10, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {100}).keysId(0))
                                             .interventionStart(frame, ImageBuilder())
                                             .kind3ZReduction(frame)
                                             .endTables(items, {}, true)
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
    // Passes LONG_END for both the serialization and the fiscalization, so their filler length
    // comes from how LONG_END compares with SHORT_END.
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
    images.emplace_back("coupons_older", sampleCouponsOlder());
    images.emplace_back("documents_older", sampleDocumentsOlder());
    images.emplace_back("documents_version1", sampleDocumentsOlder("001"));
    images.emplace_back("days_older", sampleDaysOlder(true));
    const ReportFrame frame;
    images.emplace_back("events_older", ImageBuilder()
                                            .textHeader("MF", 'R')
                                            .olderInterventionStart(frame, "TECNICO", 2, true)
                                            .olderInterventionEnd(frame, sampleBodyOlder({7, 2, 2}), false)
                                            .olderMemoryReading(frame, true)
                                            .olderZReduction(frame, "", -1, false)
                                            .olderXReport(frame, ImageBuilder().olderManagerReports({"A"}, {12}), false)
                                            .str());
    return images;
}

}  // namespace mfdimage
