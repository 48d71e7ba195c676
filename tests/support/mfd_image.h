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

// The non-fiscal receipt, manager report, credit/debit slip and void
// templates; the generations 1 and 2 give each a second code that carries
// the date, and second end codes.
constexpr uint16_t RECEIPT = 2;
constexpr uint16_t OLDER_RECEIPT_WITH_DATE = 22;
constexpr uint16_t RECEIPT_END = 1150;
constexpr uint16_t OLDER_RECEIPT_END_WITH_DATE = 1170;
constexpr uint16_t NON_FISCAL_ITEM = 1867;  // + amount width - 1
constexpr uint16_t SLIP = 6;
constexpr uint16_t OLDER_SLIP_WITH_DATE = 26;
constexpr uint16_t SLIP_END = 1154;
constexpr uint16_t OLDER_SLIP_END_WITH_DATE = 1174;
constexpr uint16_t SLIP_COPY = 1160;
constexpr uint16_t MANAGER_REPORT = 7;
constexpr uint16_t OLDER_MANAGER_REPORT_WITH_DATE = 27;
constexpr uint16_t MANAGER_REPORT_END = 1155;
constexpr uint16_t OLDER_MANAGER_REPORT_END_WITH_DATE = 1175;
constexpr uint16_t MEANS_INCLUSION = 1723;
constexpr uint16_t VAT_INCLUSION = 1724;
constexpr uint16_t SUMMER_TIME = 1725;
constexpr uint16_t TOTALIZER_INCLUSION = 1727;
constexpr uint16_t TITLE_INCLUSION = 1729;
constexpr uint16_t USER_LOGO = 1901;
constexpr uint16_t VOID_TICKET = 9;
constexpr uint16_t OLDER_VOID_TICKET_WITH_DATE = 29;
// The void template's end and reversal templates: their codes carry no
// meaning but for the older end code with a date.
constexpr uint16_t VOID_END = 1157;
constexpr uint16_t OLDER_VOID_END_WITH_DATE = 1177;
constexpr uint16_t PAYMENT_REVERSAL = 1856;
// The void template's kinds in its status.
constexpr uint8_t CANCEL_COUPON = 0x00;
constexpr uint8_t CANCEL_RECEIPT = 0x08;
constexpr uint8_t CANCEL_NOTHING = 0x10;
constexpr uint8_t REVERSE_PAYMENT = 0x18;

// The fiscal coupon's records.
constexpr uint16_t COUPON = 1;
constexpr uint16_t OLDER_COUPON_WITH_DATE = 21;
constexpr uint16_t COUPON_END = 1149;
constexpr uint16_t OLDER_COUPON_END_WITH_DATE = 1169;
constexpr uint16_t SALE = 575;                  // units in the code, price of 1 to 4 bytes
constexpr uint16_t SALE_QUANTITY = 655;         // quantity field, price of 1 to 4 bytes
constexpr uint16_t SALE_WIDE = 671;             // units in the code, price of 2 to 5 bytes
constexpr uint16_t SALE_WIDE_QUANTITY = 751;    // quantity field, price of 2 to 5 bytes
constexpr uint16_t ADJUSTMENT = 1730;           // + amount width - 1
constexpr uint16_t PAYMENT = 1736;              // + 6 x group + amount width - 1
constexpr uint16_t CONSUMER = 1857;
constexpr uint16_t ITEM_OPERATION = 1858;
constexpr uint16_t ITEM_VOID = 1859;
constexpr uint16_t ITEM_VOID_HIGH = 1860;       // the item number less 255
constexpr uint16_t OPERATOR = 1883;
constexpr uint16_t PARTIAL_VOID = 1884;         // + quantity width - 1
constexpr uint16_t PARTIAL_VOID_PRICE = 1888;   // + unit price width - 1
constexpr uint16_t ITEM_DESIGNATION = 1906;     // 1-byte item; + amount width - 1
constexpr uint16_t ITEM_DESIGNATION_WIDE = 1912;
constexpr uint16_t ITEM_VOID_WIDE = 1918;
constexpr uint16_t OLDER_PARTIAL_VOID_WIDE = 1920;
constexpr uint16_t OLDER_ITEM_VOID_WIDE = 1924;
constexpr uint16_t OPERATION_ITEM = 1925;       // 1-byte item; + amount width - 1
constexpr uint16_t OPERATION_ITEM_WIDE = 1931;
constexpr uint16_t ADJUSTMENT_DESIGNATION = 1937;  // + amount width - 1
constexpr uint16_t REPEAT = 1943;
constexpr uint16_t ITEM_DECIMALS = 1947;
constexpr uint16_t TEXT_LINE = 1993;
constexpr uint16_t OLDER_TEXT_LINE = 1992;
constexpr uint16_t INLINE_ITEM_TEXT = 0xFFFF;
// The byte that ends an item code, and the packed-code escape of one digit.
constexpr uint8_t ESC = 0x1B;
constexpr uint8_t ONE_DIGIT = 0x1C;

// The item code's encodings in an item text block.
enum class CodeEncoding { CHARACTERS, PACKED, BAR_CODE };

// The text block of a sale item: flags, VAT field, unit, code, description.
struct ItemText {
    // "Ta".."Tz" and "Sa".."Sz" (a letter byte and vatLength - 1 more),
    // "F1", "I1", "N1", "FS1", "IS1", "NS1" (a symbol byte, vatLength 1).
    std::string vat = "Ta";
    int vatLength = 2;
    std::string unit = "UN";  // empty: no unit field
    std::string code = "0001";
    CodeEncoding encoding = CodeEncoding::CHARACTERS;
    std::string description = "ARROZ";
    bool oneLine = false;
};
// The block's bytes.
std::string itemTextBlock(const ItemText& text);

// A sale item.
struct Sale {
    ItemText text;
    // Third generation: the id of the text in the end table, or
    // INLINE_ITEM_TEXT for a text block in the record.
    uint16_t textId = INLINE_ITEM_TEXT;
    uint64_t unitPrice = 100;
    int priceWidth = 2;
    bool widePrice = false;  // the codes of 2 to 5 price bytes
    int units = 1;           // 1 to 20 whole units in the code; 0 for a quantity field
    uint64_t quantity = 0;
    int quantityWidth = 1;
};
// The sale item's code.
uint16_t saleCode(const Sale& sale);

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

    // ---- Non-fiscal receipts, manager reports, slips and voids, code included ----
    // Third generation: status, date (2), time (4); generations 1 and 2:
    // the code with a date carries it (2), the other takes the day from the
    // status; the time has 2 bytes.
    ImageBuilder& receiptStart(int date, int time, uint8_t status = 0);
    ImageBuilder& receiptEnd(int date, int time, uint8_t status = 0);
    ImageBuilder& olderReceiptStart(int time, uint8_t status = 0, int date = -1);
    ImageBuilder& olderReceiptEnd(int time, uint8_t status = 0, int date = -1);
    // Totalizer number (from 1) and an amount of `width` bytes (1 to 6).
    ImageBuilder& nonFiscalItem(int totalizer, uint64_t amount, int width = 2);
    // Status, date, time and the report number.
    ImageBuilder& managerReportStart(int date, int time, int number, uint8_t status = 0);
    ImageBuilder& managerReportEnd(int date, int time, uint8_t status = 0);
    ImageBuilder& olderManagerReportStart(int time, int number, uint8_t status = 0, int date = -1);
    ImageBuilder& olderManagerReportEnd(int time, uint8_t status = 0, int date = -1);
    // A text line of a report or slip: the count byte and the text.
    ImageBuilder& countedLine(const std::string& line, uint8_t count = 1, uint16_t code = TEXT_LINE);
    ImageBuilder& meansInclusion(uint8_t slip, int number, const std::string& name);
    ImageBuilder& vatInclusion(uint8_t kind, int rate);
    ImageBuilder& summerTime(uint8_t entry);
    ImageBuilder& totalizerInclusion(uint8_t kind, int number, const std::string& name);
    ImageBuilder& titleInclusion(int number, const std::string& name);
    ImageBuilder& userLogo(uint8_t print);
    // Third generation: status, date, time, kind, payment order (2),
    // installments, the COO a reversal cancels (4).
    ImageBuilder& slipStart(int date, int time, uint8_t kind, int order, uint8_t installments, int reversedCoo = 0);
    ImageBuilder& slipEnd(int date, int time, uint8_t status = 0);
    // Status, date, time, end date, end time, copy kind.
    ImageBuilder& slipCopy(int date, int time, int endDate, int endTime, uint8_t kind);
    // Generations 1 and 2: the kind in bits 0 to 2 of the status; the order,
    // the installments, and for kind 4 the COO distance (2).
    ImageBuilder& olderSlipStart(int time, uint8_t status, int order, uint8_t installments, int cooDistance = 0,
                                 int date = -1);
    ImageBuilder& olderSlipEnd(int time, uint8_t status = 0, int date = -1);
    // The status; a copy whose status has the low bits 1 carries 4 unused
    // bytes and its start and end times (2 each).
    ImageBuilder& olderSlipCopy(uint8_t status, int time = 0, int endTime = 0);
    ImageBuilder& voidStart(int date, int time, uint8_t status);
    ImageBuilder& voidEnd(int date, int time, uint8_t status = 0);
    ImageBuilder& olderVoidStart(int time, uint8_t status, int date = -1);
    ImageBuilder& olderVoidEnd(int time, uint8_t status = 0, int date = -1);
    // The means numbers (from 1) the money leaves and goes to.
    ImageBuilder& paymentReversal(int from, int to);

    // ---- Fiscal coupon records, code included ----
    // Third generation: status, date (2), time (4).
    ImageBuilder& couponStart(int date, int time, uint8_t status = 0);
    // Status, date (2), time (4), additional-coupon flag.
    ImageBuilder& couponEnd(int date, int time, bool additional = false, uint8_t status = 0);
    // Generations 1 and 2: code 21 with its date, or code 1 without one
    // (the day then comes from the status); the time has 2 bytes.
    ImageBuilder& olderCouponStart(int time, uint8_t status = 0, int date = -1);
    ImageBuilder& olderCouponEnd(int time, uint8_t status = 0, int date = -1);
    ImageBuilder& sale(const Sale& sale);
    ImageBuilder& olderSale(const Sale& sale);
    // Quantity decimals 3, price decimals 3, rounding.
    ImageBuilder& itemDecimals(bool quantity3, bool price3, bool rounded);
    ImageBuilder& repeat(uint16_t code = REPEAT);
    ImageBuilder& consumer(const std::string& id, const std::string& name, const std::string& address,
                           const std::string& line4, uint8_t printData = 1);
    ImageBuilder& olderConsumer(const std::string& id, const std::string& name, const std::string& address,
                                const std::string& line4);
    ImageBuilder& operatorName(const std::string& name);
    ImageBuilder& textLine(const std::string& line, uint16_t code = TEXT_LINE);
    // A discount or increase: the flags (percentage, increase, on the
    // subtotal) and the amount in `width` bytes (1 to 6).
    ImageBuilder& adjustment(bool increase, bool percent, bool subtotal, uint64_t amount, int width = 2);
    // The item an item adjustment applies to (a 2-byte number when wide),
    // a VAT symbol and an amount of `width` bytes (1 to 6).
    ImageBuilder& itemDesignation(int item, bool wide = false, int width = 2, uint64_t amount = 0);
    // Means number (from 1), amount of `width` bytes (1 to 6); the group
    // (0 to 19) is carried by the code and means nothing.
    ImageBuilder& payment(int means, uint64_t amount, int width = 2, int group = 0);
    ImageBuilder& itemOperation(uint8_t kind);
    ImageBuilder& operationItem(int item, bool wide = false, int width = 2, uint64_t amount = 0);
    // Adjustment kind 1 discount, 2 increase; an amount of `width` bytes.
    ImageBuilder& adjustmentDesignation(uint8_t kind, int width = 2, uint64_t amount = 0);
    // 1859 or 1860 with a 1-byte number, 1918 or 1924 with a 2-byte one.
    ImageBuilder& itemVoid(uint16_t code, int number);
    // Third generation: the record with the flags, the item's low byte and
    // the voided quantity, then the record with 3 bytes and the unit price.
    ImageBuilder& partialVoid(int item, uint64_t quantity, int quantityWidth, bool quantity3, bool price3,
                              bool rounded, uint64_t unitPrice, int priceWidth);
    // Generations 1 and 2: 1884.. (1-byte item), 1888.. (1-byte item less
    // 255) or 1920.. (2-byte item), then the quantity of `quantityWidth` bytes.
    ImageBuilder& olderPartialVoid(uint16_t firstCode, int number, uint64_t quantity, int quantityWidth);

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

// A third-generation coupon with a record of every kind, and an older one;
// they read to their end without a derail.
std::string sampleCouponsThird();
std::string sampleCouponsOlder();

// Images of each generation with a document of every code this builder
// writes; they read to their end without a derail.
std::string sampleDocumentsThird();
std::string sampleDocumentsOlder(const std::string& version = "002");

// A few images of each generation that read to their end without a
// derail: the seeds of the fuzz target and the property tests.
std::vector<std::pair<std::string, std::string>> sampleImagesThird();
std::vector<std::pair<std::string, std::string>> sampleImagesOlder();

}  // namespace mfdimage
