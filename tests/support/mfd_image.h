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
constexpr uint16_t TOTALIZER_INCLUSION = 1727;
constexpr uint16_t TITLE_INCLUSION = 1729;
// The summer-time (1725) and user-logo (1901) records are the report body's
// SUMMER_TIME and HEADER_LAYOUT.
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

// The report documents and their end templates.
constexpr uint16_t Z_REDUCTION = 3;
constexpr uint16_t MEMORY_READING = 4;
constexpr uint16_t X_REPORT = 5;
constexpr uint16_t OPEN_DAY = 8;
constexpr uint16_t INTERVENTION_START = 10;
constexpr uint16_t INTERVENTION_END = 11;
constexpr uint16_t SETTINGS = 1923;
constexpr uint16_t SETTINGS_END = 1924;
constexpr uint16_t REPORT_END = 1149;  // any of 1149 to 1162 (older: to 1181)
constexpr uint16_t OLDER_Z_REDUCTION = 23;
constexpr uint16_t OLDER_MEMORY_READING = 24;
constexpr uint16_t OLDER_X_REPORT = 25;
constexpr uint16_t OLDER_INTERVENTION_START = 30;
// The older end templates after which the closing fields carry their date.
constexpr uint16_t OLDER_Z_END = 1171;
constexpr uint16_t OLDER_MEMORY_READING_END = 1172;
constexpr uint16_t OLDER_X_END = 1173;
constexpr uint16_t OLDER_OPEN_DAY_END = 1176;
constexpr uint16_t OLDER_INTERVENTION_START_END = 1178;
constexpr uint16_t OLDER_INTERVENTION_END_END = 1179;
// The report body's sub-templates.
constexpr uint16_t PAYMENT_MEANS = 1722;
constexpr uint16_t SUMMER_TIME = 1725;
constexpr uint16_t NON_FISCAL_TOTALIZERS = 1726;
constexpr uint16_t MANAGER_REPORTS = 1728;
constexpr uint16_t GRAND_TOTAL = 1861;
constexpr uint16_t COUNTERS = 1862;
constexpr uint16_t VAT_TABLE = 1863;
constexpr uint16_t FIRMWARE = 1877;
constexpr uint16_t FIXED_TEXT = 1878;
constexpr uint16_t MFD_SERIAL = 1880;
constexpr uint16_t ESTABLISHMENT = 1882;
constexpr uint16_t MF_LETTER = 1894;
constexpr uint16_t UNUSED_BYTE = 1897;
constexpr uint16_t MEMORY_FLAGS = 1900;
constexpr uint16_t HEADER_LAYOUT = 1901;
constexpr uint16_t DAILY_TOTALS = 1919;
constexpr uint16_t MEANS_AMOUNTS = 1920;
constexpr uint16_t TOTALIZER_AMOUNTS = 1921;
constexpr uint16_t REPORT_COUNTS = 1922;
constexpr uint16_t MUNICIPAL_REGISTRATION = 1948;
constexpr uint16_t JOURNAL_DATE = 1949;
constexpr uint16_t KEYS_ID = 2147;
constexpr uint16_t OLDER_REPORT_COUNTS = 1994;

// The printer's counters in the body's counters record (third generation:
// COO 3, CRZ 3, CRO 2, GNF 3, CCF 3, GRG 3, CFD 3, CDC 2, NFC 2, CFC 2 bytes).
struct ReportCounters {
    uint32_t coo = 0;
    uint32_t crz = 0;
    uint32_t cro = 0;
    uint32_t gnf = 0;
    uint32_t ccf = 0;
    uint32_t grg = 0;
    uint32_t cfd = 0;
    uint32_t cdc = 0;
    uint32_t nfc = 0;
    uint32_t cfc = 0;
};

// The establishment texts of the body: four lines, the discount flag, the
// ECF number, the store and (third generation) a last text.
struct Establishment {
    std::string companyName = "ZAVRO COMERCIO LTDA";
    std::string tradeName = "MERCADO ZAVRO";
    std::string address1 = "RUA DAS PALMEIRAS 100";
    std::string address2 = "CENTRO - SAO PAULO - SP";
    uint8_t discountAllItems = 1;
    std::string ecfNumber = "007";
    std::string store = "0001";
    std::string last = "LOJA";
};

// The dates, times and figures of a report document's frame. The older
// generations' times have 2 bytes (the afternoon in bit 7 of the status)
// and their dates stand in the frame only in the long forms (else bits 5
// and 6 of the status give the days after the journal date).
struct ReportFrame {
    uint8_t status = 0;
    int startDate = 8421;
    int startTime = 28800;  // 08:00:00
    uint8_t endStatus = 0;
    int endDate = 8421;
    int endTime = 28860;
    uint32_t operationalTime = 3600;
    uint32_t fiscalDocTime = 600;
    int slipsNotIssued = 0;
    int reductionsLeft = 3400;
};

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
    ImageBuilder& totalizerInclusion(uint8_t kind, int number, const std::string& name);
    ImageBuilder& titleInclusion(int number, const std::string& name);
    // The user logo: the header layout record.
    ImageBuilder& userLogo(uint8_t print) { return headerLayout(print); }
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

    // ---- Report body sub-templates, code included ----
    // The slip flags of means 2 to 20 (bit 0x80 of the first byte is means
    // 2) and 20 names (missing ones empty).
    ImageBuilder& paymentMeans(const uint8_t (&slipFlags)[3], const std::vector<std::string>& names);
    ImageBuilder& summerTime(uint8_t flag);
    // The kinds, two bits each from the top of each byte, and 20 names.
    ImageBuilder& nonFiscalTotalizers(const uint8_t (&kinds)[5], const std::vector<std::string>& names);
    ImageBuilder& managerReports(const std::vector<std::string>& names);
    ImageBuilder& grandTotal(uint16_t high, uint64_t low);
    ImageBuilder& counters(const ReportCounters& c);
    // 20 label bytes, 20 rates of 2 bytes and 20 day totals of 6 bytes
    // (missing ones 0).
    ImageBuilder& vatTable(const std::string& labels, const std::vector<int>& rates,
                           const std::vector<uint64_t>& dayTotals);
    ImageBuilder& firmware(const uint8_t (&version)[3], int date, int time);
    ImageBuilder& fixedText(const std::string& fourCharacters);
    ImageBuilder& mfdSerial(const std::string& serial);
    ImageBuilder& establishment(const Establishment& e);
    ImageBuilder& mfLetter(uint8_t letter);
    ImageBuilder& unusedByte(uint8_t value);
    ImageBuilder& memoryFlags(uint8_t flags);
    ImageBuilder& headerLayout(uint8_t layout);
    // 18 amounts of 6 bytes (missing ones 0).
    ImageBuilder& dailyTotals(const std::vector<uint64_t>& amounts);
    ImageBuilder& meansAmounts(const std::vector<uint64_t>& amounts);
    ImageBuilder& totalizerAmounts(const std::vector<int>& counts, const std::vector<uint64_t>& amounts);
    ImageBuilder& reportCounts(const std::vector<int>& counts);
    ImageBuilder& municipalRegistration(const std::string& im);
    ImageBuilder& journalDate(int date, int time);
    ImageBuilder& keysId(int8_t id);
    // Generations 1 and 2: the count-prefixed lists (count = names.size()
    // unless given), the counters with their width bits, the VAT table
    // until a 0 label, the establishment with two texts after the flag.
    ImageBuilder& olderPaymentMeans(const std::string& slipDigits, const std::vector<std::string>& names,
                                    int count = -1);
    ImageBuilder& olderNonFiscalTotalizers(const uint8_t (&kinds)[5], const std::vector<std::string>& names,
                                           int count = -1);
    // The names, and when counts are given the 1994 record with 20 counts
    // of four ASCII digits.
    ImageBuilder& olderManagerReports(const std::vector<std::string>& names, const std::vector<int>& counts = {},
                                      int count = -1);
    // The version digit byte (none when versionDigit < 0), then COO, CRZ,
    // CRO, GNF, CCF, GRG, CFD, each big-endian in the smallest width of 1
    // to 3 bytes with that width in the top two bits of its first byte (a
    // COO of version digit 0 in 3 plain bytes); widths may be forced (0
    // for none).
    ImageBuilder& olderCounters(int versionDigit, const std::vector<uint32_t>& values,
                                const std::vector<int>& widths = {});
    ImageBuilder& olderVatTable(const std::vector<std::pair<char, int>>& rates);
    ImageBuilder& olderEstablishment(const Establishment& e);

    // ---- Report documents, code included ----
    // Third generation: the opening fields (status, start date 2, start
    // time 4) after the code; the end template and the closing fields
    // (status, end date 2, end time 4, operational time 4, fiscal-document
    // time 4, slips not issued 2, reductions left 2).
    ImageBuilder& reportOpening(uint16_t documentCode, const ReportFrame& f);
    ImageBuilder& reportClosing(const ReportFrame& f, uint16_t endCode = REPORT_END);
    // The documents whole, a body (which may be empty) between their frame's fields.
    ImageBuilder& xReport(const ReportFrame& f, const ImageBuilder& body);
    ImageBuilder& zReduction(const ReportFrame& f, const ImageBuilder& body);
    ImageBuilder& openDay(const ReportFrame& f, const ImageBuilder& body);
    ImageBuilder& interventionStart(const ReportFrame& f, const ImageBuilder& body);
    ImageBuilder& interventionEnd(const ReportFrame& f, const ImageBuilder& body);
    // The Z reduction of a kind-3 reading: its opening fields alone.
    ImageBuilder& kind3ZReduction(const ReportFrame& f);
    // The reading's frame: the opening, an operator when not empty, the end
    // template and the short closing fields (status, end date 2, end time 4).
    ImageBuilder& memoryReading(const ReportFrame& f, const std::string& operatorText = "");
    ImageBuilder& settingsBlock(const ImageBuilder& body);
    // Generations 1 and 2: the opening (status, the date in the long
    // forms, time 2) and the closing (status, the date after the long end
    // templates, operational 4, fiscal 4, slips 2, reductions left 2, time
    // 2); the day opening and the intervention end open with date 2 and
    // time 4 and no status.
    ImageBuilder& olderReportOpening(uint16_t documentCode, const ReportFrame& f, bool withDate);
    ImageBuilder& olderReportClosing(const ReportFrame& f, uint16_t endCode, bool withDate);
    ImageBuilder& olderXReport(const ReportFrame& f, const ImageBuilder& body, bool longForm);
    // No body: the operator (when not empty) and the flag byte (when not
    // negative) before the end template.
    ImageBuilder& olderZReduction(const ReportFrame& f, const std::string& operatorText, int flags, bool longForm);
    ImageBuilder& olderMemoryReading(const ReportFrame& f, bool longForm);
    ImageBuilder& olderOpenDay(const ReportFrame& f, const ImageBuilder& body, bool longEnd);
    ImageBuilder& olderInterventionStart(const ReportFrame& f, const std::string& operatorText, int flags,
                                         bool longForm);
    ImageBuilder& olderInterventionEnd(const ReportFrame& f, const ImageBuilder& body, bool longEnd);

    // Another builder's bytes.
    ImageBuilder& append(const ImageBuilder& other);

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
    // An older report without a body: opening, operator, flags, closing.
    ImageBuilder& olderWithoutBody(uint16_t documentCode, uint16_t endCode, bool longForm, const ReportFrame& f,
                                   const std::string& operatorText, int flags);
    std::vector<uint8_t> bytes_;
};

// A third-generation coupon with a record of every kind, and an older one;
// they read to their end without a derail.
std::string sampleCouponsThird();
std::string sampleCouponsOlder();

// Images of each generation with a document of every code this builder
// writes, the reports and day events after the day's documents; they read
// to their end without a derail.
std::string sampleDocumentsThird();
std::string sampleDocumentsOlder(const std::string& version = "002");
// Report bodies with the rates Ta 18.00 %, Tb 12.00 %, Sa 5.00 %, the
// payment means "Dinheiro", "Cheque", "Cartao", the establishment and the
// counters given; the third generation's with the day's amounts given.
ImageBuilder sampleBodyThird(const ReportCounters& c, const std::vector<uint64_t>& dailyTotals = {});
// The older body's counters carry the version digit given (none when it
// is negative: an image of version 1).
ImageBuilder sampleBodyOlder(const std::vector<uint32_t>& counters, int versionDigit = 2);
// Images of days of both generations: an opening, coupons, an X report, a
// Z reduction, and a second such day when asked.
std::string sampleDaysThird(bool twoDays);
std::string sampleDaysOlder(bool twoDays);

// A few images of each generation that read to their end without a
// derail: the seeds of the fuzz target and the property tests.
std::vector<std::pair<std::string, std::string>> sampleImagesThird();
std::vector<std::pair<std::string, std::string>> sampleImagesOlder();

}  // namespace mfdimage
