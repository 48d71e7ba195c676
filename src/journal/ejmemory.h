// The journal firmware's global memory as records: serialization and
// fiscalization data, counters, accumulators, status records, user lines,
// the journal period, the ticket state and the payment, VAT and non-fiscal
// register modules, each of which the generation-III reader keeps twice
// (live and mirror memory), and the status flags, counter and accumulator
// identifiers and result codes that go with them.
#pragma once

#include <cstdint>

#include "journal/binary.h"
#include "journal/ejtables.h"
#include "journal/fstring.h"

namespace ejfw {

// ----- result codes of the register and amount operations
constexpr tError EJ_STORAGE_REFUSED = 258;           // 0x0102
constexpr tError EJ_VALUE_DOES_NOT_FIT = 2305;       // 0x0901
constexpr tError EJ_ZERO_AMOUNT = 2306;              // 0x0902
constexpr tError EJ_AMOUNT_IN_ERROR = 2567;          // 0x0A07
constexpr tError EJ_NFR_NOT_DEFINED = 3593;          // 0x0E09
constexpr tError EJ_NFR_OUT_OF_RANGE = 3605;         // 0x0E15
constexpr tError EJ_MANAGER_REPORT_UNDEFINED = 3607;  // 0x0E17

// ----- status flags (one byte each, 0 off, 1 on)
constexpr int EJ_STATUS_FLAGS = 23;
enum tEJStatusFlag : uint8_t {
    FLAG_KEYS_ID = 0,
    FLAG_MIRROR = 1,
    FLAG_OUTPUT = 2,
    FLAG_DOCUMENT_STATE_A = 3,
    FLAG_KEEP_NEW_FISCAL_MEMORY = 4,  // never set in the reader
    FLAG_DOCUMENT_STATE_B = 5,
    FLAG_STATE_FROZEN = 6,
    FLAG_ITEM_CHANGED = 7,
    FLAG_DOCUMENT_STATE_C = 8,
    FLAG_READING_BY_COO = 9,
    FLAG_READING_BY_COO_SEEN = 10,
    FLAG_RECOVERY_MODE = 11,
    FLAG_SUMMER_CLOCK_LIVE = 12,
    FLAG_SUMMER_CLOCK = 13,
    FLAG_JOURNAL_INITIALISED = 14,
    FLAG_MUNICIPAL_REGISTRATION = 15,
    FLAG_DAY_OPEN = 16,
    FLAG_CHUNK_CUT = 17,
    FLAG_KEYS_REFERENCE_PENDING = 18,
    FLAG_HEADER_BIT_4 = 19,
    FLAG_SET_AT_CONSTRUCTION = 20,
    FLAG_SETTINGS_BLOCK = 21,
    FLAG_FAR_DISCOUNT = 22,
};

// ----- counters and accumulators
using tCounter = uint8_t;
constexpr tCounter COUNTER_Z_REPORT_COO_1 = 30;
constexpr tCounter COUNTER_Z_REPORT_COO_2 = 31;
constexpr tCounter COUNTER_TECHNICAL_OUT_COO = 32;
constexpr tCounter COUNTER_COO = 25;
constexpr tCounter COUNTER_RETRIES = 52;
constexpr int EJ_COUNTER_SLOTS = 48;
constexpr int EJ_COUNTER_LISTS = 3;
constexpr int EJ_COUNTER_LIST_ENTRIES = 10;

using tAccumulator = uint8_t;
constexpr tAccumulator ACCUMULATOR_GRAND_TOTAL = 55;
constexpr int EJ_ACCUMULATOR_SLOTS = 49;

using tMessage = uint16_t;
using tTicketPhase = int32_t;
using tConsumerState = int32_t;
using tVatInfoType = int32_t;
constexpr tVatInfoType VAT_INFO_DAILY = 1;

constexpr uint16_t EJ_PRINTING_WIDTH = 56;

// ----- serialization and fiscalization
struct tSerializationData {
    tString strSerialNumber;
    tString strSecondIdentification;
    uint8_t uchNewFiscalMemory;
    uint8_t uchSpare;
    uint8_t uchVersionMajor;
    uint8_t uchVersionMinor;
    uint8_t uchVersionRelease;
    tString strVersion;
    tString strModel;
    uint16_t wModelCode;
    tString astrIdentification[3];
};

constexpr uint16_t EJ_OWNER_LINES = 5;
constexpr uint16_t EJ_REGISTRATION_TEXT = 21;

struct tFiscalizationData {
    tString astrOwnerLines[EJ_OWNER_LINES];
    uint8_t uchQuantityDecimals;   // 255: not set
    uint8_t uchUnitPriceDecimals;  // 255: not set
    uint8_t uchRoundStatus;
    uint8_t uchOwnerStatus;
    char szCNPJ[EJ_REGISTRATION_TEXT];
    char szIE[EJ_REGISTRATION_TEXT];
    char szIM[EJ_REGISTRATION_TEXT];
    char szGTCodification[11];
    char szCurrencySymbol[5];
    char szPDVNumber[4];
    char szSecondShortText[5];
    uint8_t abEightBytes[8];
    uint8_t uchIMPresent;
    uint8_t auchOptions[3];
};

// The texts that the fiscalization prints: owner lines 1 to 5, CNPJ, IE, IM,
// PDV number, the second short text and an eleventh left to the caller.
constexpr int EJ_PRINTING_LINES = 11;
struct tFiscalizationPrintingLines {
    tString astrLines[EJ_PRINTING_LINES];
    uint8_t uchIMPresent;
};

struct tJournalPeriod {
    uint16_t wOpeningDay;
    uint32_t dwOpeningTime;
};

struct tTicketState {
    tTicketPhase iPhase;
    uint16_t wCurrentItem;
};

// The second status record: the fields the reader uses.
struct tSecondStatusRecord {
    uint32_t dwOperationalStart;
    uint32_t dwFiscalDocumentStart;
    uint32_t dwOperationalTime;
    uint32_t dwFiscalDocumentTime;
    uint8_t uchDipSwitchState;
};

constexpr int EJ_CONSUMER_LINES = 4;
struct tUserLines {
    tString strOperator;
    tString strSecond;
    uint32_t dwValue;
    tString astrConsumer[EJ_CONSUMER_LINES];
    tConsumerState iConsumerState;
    tString astrLastConsumer[EJ_CONSUMER_LINES];
};

struct tCounterList {
    uint32_t adwEntries[EJ_COUNTER_LIST_ENTRIES];
    uint8_t uchCount;
};

// ----- register records (packed: their sizes are the tables' record sizes)
constexpr uint16_t NFR_REGISTERS = 20;
constexpr uint16_t NFR_LOG_DEPTH = 2;
constexpr uint16_t NFR_NAME = 16;
constexpr uint16_t NFR_ITEMS = 200;
constexpr uint16_t NFR_ITEMS_LOG_DEPTH = 3;
constexpr uint16_t PAYMENT_TYPES = 20;
constexpr uint16_t PAYMENT_ENTRIES = 20;
constexpr uint16_t CCD_RECORDS = 30;
constexpr uint16_t VAT_RATES = 18;
constexpr uint16_t VAT_ENTRIES = 30;
constexpr uint16_t VAT_FIXED_SYMBOLS = 6;
// Packed amounts of the non-fiscal entries: 11 integer digits, 2 decimals, 6 bytes.
constexpr uint16_t NFR_AMOUNT_DIGITS = 11;
constexpr uint16_t NFR_AMOUNT_DECIMALS = 2;
constexpr uint16_t NFR_AMOUNT_BYTES = 6;

#pragma pack(push, 1)
struct tNonFiscalRegister {
    char szName[NFR_NAME];
    uint32_t dwKind;  // 0 and 5: not defined
};
struct tManagerReportRegister {
    char szName[NFR_NAME];
    uint16_t wCount;
};
struct tNotFiscalEntry {
    uint8_t uchRegister;
    uint16_t wCount;
    uint8_t abSecondAmount[NFR_AMOUNT_BYTES];
    uint8_t abThirdAmount[NFR_AMOUNT_BYTES];
    uint8_t abFirstAmount[NFR_AMOUNT_BYTES];
};
struct tNonFiscalItem {
    uint8_t abHead[2];
    uint8_t abAmounts[3][NFR_AMOUNT_BYTES];
    uint8_t uchByte;
    uint8_t abTail[2];  // start as 5
};
struct tPaymentType {
    char szDescription[16];
    uint8_t uchCCD;
};
struct tPaymentEntry {
    uint8_t uchPayment;
    tBinary amount;
};
struct tCCDRecord {
    uint8_t abHead[12];
    uint32_t dwValue;
    uint8_t abRest[17];
};
struct tVatRate {
    uint8_t uchSymbol;
    tBinary rate;  // percent
};
struct tVatEntry {
    uint8_t uchSymbol;
    uint8_t abUnread[17];
    tBinary base;  // from byte 18
    uint8_t abRest[34];
};
#pragma pack(pop)
static_assert(sizeof(tNonFiscalRegister) == 20 && sizeof(tManagerReportRegister) == 18, "register records");
static_assert(sizeof(tNotFiscalEntry) == 21 && sizeof(tNonFiscalItem) == 23, "non-fiscal records");
static_assert(sizeof(tPaymentType) == 17 && sizeof(tPaymentEntry) == 18 && sizeof(tCCDRecord) == 33, "payments");
static_assert(sizeof(tVatRate) == 18 && sizeof(tVatEntry) == 69, "VAT records");

// ----- register modules: the data areas hold the records and the arrays' log slots
struct tNonFiscalModule {
    tNotFiscalEntry aTransactionEntries[NFR_REGISTERS];
    tTable transactionTable;
    tNotFiscalEntry aDailyEntries[NFR_REGISTERS];
    tTable dailyTable;
    uint8_t abCleared[2];
    uint8_t uchCounterState;
    uint32_t dwTransactionValue;
    tNonFiscalRegister aRegisters[NFR_REGISTERS + NFR_LOG_DEPTH];
    tArray registers;
    tManagerReportRegister aManagerReports[NFR_REGISTERS + NFR_LOG_DEPTH];
    tArray managerReports;
    tNonFiscalItem aItems[NFR_ITEMS + NFR_ITEMS_LOG_DEPTH];
    tArray items;
};

struct tPaymentsModule {
    tTable dailyTable;  // sorted by payment number
    tPaymentEntry aDailyEntries[PAYMENT_ENTRIES];
    tTable transactionTable;
    tPaymentEntry aTransactionEntries[PAYMENT_ENTRIES];
    tArray types;
    tPaymentType aTypes[PAYMENT_TYPES];
    tArray ccd;
    tCCDRecord aCCD[CCD_RECORDS];
    uint8_t uchCCDByte;
    uint32_t dwCCDValue;
};

struct tVatModule {
    uint8_t auchRateCounts[2];  // their sum is the number of programmed rates
    tVatRate aRates[VAT_RATES];
    tArray rates;
    tVatEntry aDailyEntries[VAT_ENTRIES];
    tTable dailyTable;
    tVatEntry aTransactionEntries[VAT_ENTRIES];
    tTable transactionTable;
};

// ----- the answers of the register queries
struct NfrDocumentInfo {
    uint8_t uchRegister;  // given by the caller
    uint16_t wCount;
    tString strName;
    tString strNameCopy;
    uint32_t dwKind;
    tBinary firstAmount;
    tBinary secondAmount;
    tBinary thirdAmount;
    tString strCount;
    tString strFirstAmount;
};

struct tVatInfo {
    tBinary rate;
    tBinary base;
    tBinary tax;
    tString strRate;
    tString strBase;
    tString strTax;
    uint16_t wNumber;
    tVatInfoType iType;
    uint8_t uchDaily;
    uint8_t uchCleared;
    tString strSymbol;
    uint32_t dwSituation;  // 2 ISSQN symbols, 1 the others
    uint8_t uchTributed;
};

// The item decoder's work area: the current item configuration and the
// item's four work amounts.
struct tTicketWorkArea {
    tBinary aItemAmounts[4];
    uint8_t uchItemConfiguration;
};

// ----- one copy of the firmware state (the live or the mirror memory)
struct tFirmwareMemory {
    tSerializationData serialization;
    tFiscalizationData fiscalization;
    uint8_t uchUserNumber;
    tBinary aAccumulators[EJ_ACCUMULATOR_SLOTS];
    uint16_t wZReportLeadWord;
    tSecondStatusRecord secondStatus;
    uint8_t uchMirrorInUse;  // the mirror's: set whenever the mirror is switched on
    tUserLines userLines;
    tJournalPeriod journalPeriod;
    uint32_t adwCounters[EJ_COUNTER_SLOTS];
    tTicketState ticket;
    tNonFiscalModule nonFiscal;
    tPaymentsModule payments;
    tVatModule vats;
};

// Sets the journal period of a memory of either generation field by field:
// a whole-struct copy may carry a temporary's padding bytes, and the state
// must compare equal byte for byte after a re-run.
template <class Memory>
void vSetJournalPeriod(Memory& memory, uint16_t day, uint32_t time) {
    memory.journalPeriod.wOpeningDay = day;
    memory.journalPeriod.dwOpeningTime = time;
}

// The value in a counter slot of a memory of either generation (0 for the
// slot -1 of a counter that has none), also into *out when out is given.
template <class Memory>
uint32_t dwCounterValue(const Memory& memory, int slot, uint32_t* out) {
    const uint32_t value = slot < 0 ? 0 : memory.adwCounters[slot];
    if (out != nullptr) *out = value;
    return value;
}

}  // namespace ejfw
