// Byte layout of the host-side day journal "temp_ctp.dat": where each region
// of the fixed frame lies, the header's fields, and the records of the frame
// and of the log. Every record is read and written field by field at its
// offset in little-endian order (the 64-bit fields are not aligned), so the
// 32-bit and the 64-bit builds write the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace journal {

// ---- Regions ----

constexpr uint32_t HEADER_POS = 0;
constexpr uint32_t HEADER_SIZE = 468;
constexpr uint32_t PAF_BLOCK_POS = 468;
constexpr uint32_t PAF_BLOCK_SIZE = 176;
constexpr uint32_t TICKET_POS = 644;
constexpr uint32_t TICKET_SIZE = 200;
constexpr uint32_t ITEM_BASE = 844;
constexpr uint32_t ITEM_SIZE = 192;
constexpr uint32_t ITEM_SLOTS = 1000;
constexpr uint32_t ITEM_END = ITEM_BASE + ITEM_SLOTS * ITEM_SIZE;
constexpr uint32_t PAYMENT_BASE = 192844;
constexpr uint32_t PAYMENT_SIZE = 36;
constexpr uint32_t PAYMENT_SLOTS = 21;
constexpr uint32_t PAYMENT_END = PAYMENT_BASE + PAYMENT_SLOTS * PAYMENT_SIZE;
constexpr uint32_t NF_TOTALIZER_BASE = 193600;
constexpr uint32_t PAY_TOTALIZER_BASE = 194209;
constexpr uint32_t TOTALIZER_SIZE = 28;
constexpr uint32_t TOTALIZER_AREA = 609;
constexpr uint32_t LOG_BASE = 194818;
constexpr uint32_t OTHER_DOC_SIZE = 36;
// A new journal: the header, then the ticket, item and payment regions as
// zero bytes. The regions after them read as zeros until first written.
constexpr uint32_t NEW_JOURNAL_SIZE = HEADER_SIZE + TICKET_SIZE + ITEM_SLOTS * ITEM_SIZE +
                                      PAYMENT_SLOTS * PAYMENT_SIZE;

static_assert(PAF_BLOCK_POS == HEADER_POS + HEADER_SIZE, "PAF-ECF block follows the header");
static_assert(TICKET_POS == PAF_BLOCK_POS + PAF_BLOCK_SIZE, "ticket follows the PAF-ECF block");
static_assert(ITEM_BASE == TICKET_POS + TICKET_SIZE, "items follow the ticket");
static_assert(PAYMENT_BASE == ITEM_END, "payments follow the items");
static_assert(NF_TOTALIZER_BASE == PAYMENT_END, "'E' region follows the payments");
static_assert(PAY_TOTALIZER_BASE == NF_TOTALIZER_BASE + TOTALIZER_AREA, "'U' region follows 'E'");
static_assert(LOG_BASE == PAY_TOTALIZER_BASE + TOTALIZER_AREA, "the log follows the 'U' region");
static_assert(NEW_JOURNAL_SIZE == 193424, "size of a new journal");

// Tag bytes of the log and of the totalizer regions.
constexpr char TAG_COUPON = 'M';
constexpr char TAG_NONFISCAL = 'S';
constexpr char TAG_COUPON_ITEM = 'A';
constexpr char TAG_NONFISCAL_ITEM = 'P';
constexpr char TAG_PAYMENT = 'L';
constexpr char TAG_OTHER_DOC = 'T';
constexpr char TAG_NF_TOTALIZER = 'E';
constexpr char TAG_PAY_TOTALIZER = 'U';

// Length of the record that follows a tag byte; 0 for a byte that is no tag.
uint32_t uRecordSize(char tag);

// ---- Little-endian integers and fixed-width text fields ----

void vPutI32(uint8_t* at, int32_t value);
int32_t iGetI32(const uint8_t* at);
void vPutU32(uint8_t* at, uint32_t value);
uint32_t uGetU32(const uint8_t* at);
void vPutI64(uint8_t* at, int64_t value);
int64_t llGetI64(const uint8_t* at);

// Copies at most width characters of text into the field and pads it with
// zero bytes; a text of full width is not terminated. Null gives zeros.
void vCopyField(char* field, size_t width, const char* text);
// The field's characters up to its first zero byte (or its whole width) as a
// terminated text in out, which holds size bytes.
void vFieldToText(const char* field, size_t width, char* out, size_t size);
// True when the field equals text copied to the same width.
bool bFieldEquals(const char* field, size_t width, const char* text);

// ---- The header ----

// A text field of the header: its offset and the characters it holds.
struct HeaderField {
    uint16_t offset;
    uint16_t width;
};

namespace header {
constexpr HeaderField MAGIC = {0, 8};
constexpr HeaderField SERIAL = {8, 20};
constexpr HeaderField MF_ADDITIONAL = {29, 1};
constexpr HeaderField ECF_TYPE = {30, 7};
constexpr HeaderField BRAND = {37, 20};
constexpr HeaderField MODEL = {57, 20};
constexpr HeaderField SOFTWARE_VERSION = {77, 10};
constexpr HeaderField ECF_NUMBER = {87, 3};
constexpr HeaderField CNPJ = {91, 14};
constexpr HeaderField IE = {106, 14};
constexpr HeaderField NAME = {121, 40};
constexpr HeaderField ADDRESS = {161, 80};
constexpr HeaderField ID_DATE = {281, 8};
constexpr HeaderField ID_TIME = {290, 6};
constexpr HeaderField GRAND_TOTAL = {297, 18};
constexpr HeaderField CRO = {316, 6};  // E11 counter 2
constexpr HeaderField USER_NUMBER = {323, 2};
constexpr HeaderField JOURNAL_DATE = {326, 8};
constexpr HeaderField GROSS_SALE = {335, 24};
constexpr HeaderField CRZ = {360, 6};  // E11 counter 1
constexpr uint16_t E11_COUNTER3_OFFSET = 367;  // counters 3 to 10, 7 bytes apart
constexpr uint16_t E11_COUNTER_STRIDE = 7;
constexpr HeaderField E11_DATE = {423, 8};
constexpr HeaderField E11_TIME = {432, 6};
constexpr uint16_t LOG_END = 440;
constexpr uint16_t ITEM_WRITE = 444;
constexpr uint16_t PAYMENT_WRITE = 448;
constexpr HeaderField VERSION = {452, 8};
constexpr uint16_t INCONSISTENT = 461;
constexpr uint16_t EXPECTED_CRZ = 464;
}  // namespace header

constexpr char JOURNAL_MAGIC[] = "MFD_IND";
constexpr uint8_t MF_ADDITIONAL_BLANK = 0x20;
constexpr int E11_COUNTERS = 10;

// Header field of E11 counter n (1 to 10).
HeaderField e11CounterField(int n);

// The 468 header bytes with typed access to their fields.
class JournalHeader {
public:
    JournalHeader();
    void vClear();
    // A new journal's header: magic, MF-additional blank, format version.
    void vInitialise(const char* formatVersion);

    uint8_t* bytes() { return data; }
    const uint8_t* bytes() const { return data; }

    // True when the magic is "MFD_IND" and the version field holds formatVersion.
    bool bIsCurrent(const char* formatVersion) const;

    // Text copied to the field's width (zero-padded, not terminated when full).
    void vSetText(HeaderField field, const char* text);
    // Text right-aligned in exactly the field's width ("%6.6s" for a width of
    // 6: cut to the width, blanks before a shorter text), with the zero byte
    // that follows such a field.
    void vSetRightAligned(HeaderField field, const char* text);
    void vGetText(HeaderField field, char* out, size_t size) const;

    uint32_t uGetU32(uint16_t offset) const;
    void vSetU32(uint16_t offset, uint32_t value);
    int32_t iGetI32(uint16_t offset) const;
    void vSetI32(uint16_t offset, int32_t value);
    bool bInconsistent() const { return data[header::INCONSISTENT] != 0; }
    void vSetInconsistent() { data[header::INCONSISTENT] = 1; }

private:
    uint8_t data[HEADER_SIZE];
};

// ---- Records ----

// Customer identification of a ticket (current or waiting for the next one).
struct CustomerData {
    char name[40];
    char document[15];  // 14 digits and a zero byte
    int32_t coo;
    int32_t type;
};

struct TicketRecord {
    int32_t ccf;
    int32_t gnf;
    int32_t coo;
    char date[8];
    int64_t grossSubtotal;
    int64_t discount;
    char discountKind;
    int64_t increase;
    char increaseKind;
    int64_t liquidTotal;
    char voided;
    int64_t cancelledIncrease;
    char adjustmentOrder;
    CustomerData customer;
    CustomerData pending;
};

struct ItemRecord {
    int32_t number;
    char code[14];
    char description[100];
    int32_t quantity;
    char unit[3];
    int64_t unitPrice;
    int64_t discount;
    int64_t increase;
    int64_t total;
    char taxCode[7];
    char status;
    int32_t voidedQuantity;
    int64_t voidedTotal;
    int64_t cancelledIncrease;
    char rounding;
    char quantityDecimals;
    char priceDecimals;
};

struct PaymentRecord {
    char name[15];
    int64_t amount;
    char status;
    int64_t reversed;
};

struct OtherDocRecord {
    int32_t coo;
    int32_t gnf;
    int32_t grg;
    int32_t cdc;
    int32_t crz;
    char type[2];
    char date[8];
    char time[6];
};

struct TotalizerRecord {
    int32_t crz;
    char name[15];
    int64_t value;
};

// Writes the record's fields at their offsets into out (record size bytes;
// bytes that belong to no field become zero); reads them back from in.
void vEncode(const TicketRecord& record, uint8_t out[TICKET_SIZE]);
void vDecode(const uint8_t in[TICKET_SIZE], TicketRecord& record);
void vEncode(const ItemRecord& record, uint8_t out[ITEM_SIZE]);
void vDecode(const uint8_t in[ITEM_SIZE], ItemRecord& record);
void vEncode(const PaymentRecord& record, uint8_t out[PAYMENT_SIZE]);
void vDecode(const uint8_t in[PAYMENT_SIZE], PaymentRecord& record);
void vEncode(const OtherDocRecord& record, uint8_t out[OTHER_DOC_SIZE]);
void vDecode(const uint8_t in[OTHER_DOC_SIZE], OtherDocRecord& record);
void vEncode(const TotalizerRecord& record, uint8_t out[TOTALIZER_SIZE]);
void vDecode(const uint8_t in[TOTALIZER_SIZE], TotalizerRecord& record);

// ---- PAF-ECF block ----

// The eight developer fields of register R01 within the 176-byte block, in
// the order of iConfigPAFECFData; each is followed by a zero byte.
constexpr int PAF_FIELDS = 8;
extern const HeaderField PAF_BLOCK_FIELDS[PAF_FIELDS];

}  // namespace journal
