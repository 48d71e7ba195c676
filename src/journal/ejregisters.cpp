// The reader's payment, VAT and non-fiscal register modules: their switch
// between the live and the mirror memory, their initialisation and the
// queries the settings block asks them.
#include <cstddef>
#include <cstring>

#include "journal/ZavroEJInterface_III.h"
#include "journal/ejmessages.h"

using namespace ejfw;

namespace {

// Message number that _vats_prepare_response fetches through message_get and appends after the
// rate text.
constexpr tMessage MESSAGE_PERCENT = 11;
// Count of leading bytes of a CCD record's abHead that _payments_ccd_initialize zeroes.
constexpr uint16_t RECORD_LENGTH_CCD_CLEARED = 12;

// The six fixed symbols that follow the programmed rates, with the
// accumulators of their transaction and daily bases.
struct FixedSymbol {
    // Symbol code as vats_decompress_st_symbol reads it: 0x60, 0x80 and 0xA0 give "F1", "I1" and
    // "N1", and with the low bit set, as in 0x61, "FS1", "IS1" and "NS1".
    uint8_t uchCode;
    // Accumulator that vats_get_rate reads for this symbol's base when the transaction figures are
    // asked for; daily is read for the daily ones.
    tAccumulator transaction;
    tAccumulator daily;
};
// The order fixes the numbering after the programmed rates: vats_get_rate maps n above the rate
// total to index n - total - 1, so with 3 programmed rates n = 4 gives "F1" and n = 9 gives "NS1".
constexpr FixedSymbol FIXED_SYMBOLS[VAT_FIXED_SYMBOLS] = {
    {0x60, 17, 41}, {0x80, 16, 40}, {0xA0, 18, 42}, {0x61, 20, 44}, {0x81, 19, 43}, {0xA1, 21, 45},
};

// ----- comparison functions of the tables
int _nfr_search_doc_service(const uint8_t* key, const uint8_t* record) { return key[0] == record[0] ? 0 : -1; }
// The two search functions only test the first byte for equality and give no order, which fits the
// unsorted tables they are used on.
int _vats_search_vat_service(const uint8_t* key, const uint8_t* record) { return key[0] == record[0] ? 0 : -1; }
// The byte difference gives an order as well as equality, so _payments_amounts_sort can serve as
// the sorted daily table's comparator.
int _payments_have_equal_number(const uint8_t* key, const uint8_t* record) { return key[0] - record[0]; }
int _payments_amounts_sort(const uint8_t* key, const uint8_t* record) { return key[0] - record[0]; }

// ----- record initialisers of the arrays
tError _nfr_init_register(uint8_t* record, uint16_t) {
    // A kind of 0 is what nfr_get_not_fiscal_doc treats as an undefined register, so a cleared
    // record reads as undefined.
    auto* reg = reinterpret_cast<tNonFiscalRegister*>(record);
    reg->szName[0] = '\0';
    reg->dwKind = 0;
    return EJ_OK;
}

tError _nfr_init_gerencial_register(uint8_t* record, uint16_t) {
    // An empty name is what nfr_get_gerencial_doc treats as an undefined manager report.
    auto* reg = reinterpret_cast<tManagerReportRegister*>(record);
    reg->szName[0] = '\0';
    reg->wCount = 0;
    return EJ_OK;
}

tError _nfr_items_initialization_rec(uint8_t* record, uint16_t) {
    auto* item = reinterpret_cast<tNonFiscalItem*>(record);
    // The whole item is zeroed first, then the two tail bytes get 5, so only those bytes are
    // nonzero after initialisation.
    std::memset(item, 0, sizeof *item);
    item->abTail[0] = item->abTail[1] = 5;
    return EJ_OK;
}

tError _payments_ccd_initialize(uint8_t* record, uint16_t) {
    auto* ccd = reinterpret_cast<tCCDRecord*>(record);
    // Only the first RECORD_LENGTH_CCD_CLEARED bytes of the head and the value are cleared; any
    // other bytes of the record are left as they were.
    std::memset(ccd->abHead, 0, RECORD_LENGTH_CCD_CLEARED);
    ccd->dwValue = 0;
    return EJ_OK;
}

tError _payments_type_initialize(uint8_t* record, uint16_t) {
    auto* type = reinterpret_cast<tPaymentType*>(record);
    // An empty description marks the type as undefined, so payments_types_get_number skips it and
    // _payments_types_internal_get_data rejects it.
    type->szDescription[0] = '\0';
    type->uchCCD = 0;
    return EJ_OK;
}

tError _internal_vat_rate_init(uint8_t* record, uint16_t) {
    // Symbol 0 falls in no family of vats_decompress_st_symbol, so a cleared rate decodes to an
    // empty symbol text.
    reinterpret_cast<tVatRate*>(record)->uchSymbol = 0;
    return EJ_OK;
}

// The character at p of a text, 0 beyond its length.
uint8_t uchCharAt(const tStr* text, uint16_t p) { return p <= text->length ? STR_GetChar(text, p) : 0; }

void vAmountText(const tBinary* amount, tString* text) {
    // The text is reinitialised to full width before BIN_ToString writes into it, with the same
    // arguments nfr_get_not_fiscal_doc uses for its first amount.
    STR_InitFullWidth(text);
    BIN_ToString(amount, text, 0, ',', 2, 0);
}

void vAppend(tString* text, const tStr* piece) { STR_Concatenate(text, piece); }

}  // namespace

// ----- switches

void CZavroEJInterface_III::nfr_switch_memory() {
    // Later queries use pNonFiscal as this switch last left it, so an initialiser must call it
    // before building the module or the other memory's arrays are touched.
    pNonFiscal = abStatusFlags[FLAG_MIRROR] ? &stMirror.nonFiscal : &stLive.nonFiscal;
}

void CZavroEJInterface_III::payments_switch_memory() {
    pPayments = abStatusFlags[FLAG_MIRROR] ? &stMirror.payments : &stLive.payments;
}

void CZavroEJInterface_III::vats_switch_memoy() { pVats = abStatusFlags[FLAG_MIRROR] ? &stMirror.vats : &stLive.vats; }

// ----- non-fiscal registers

tError CZavroEJInterface_III::nfr_init_not_fiscal_doc() {
    // Switching first makes both arrays below live in the memory that FLAG_MIRROR selects.
    nfr_switch_memory();
    tNonFiscalModule& nfr = *pNonFiscal;
    ARR_ArrayInit(&nfr.registers, nfr.aRegisters, sizeof(tNonFiscalRegister), NFR_REGISTERS, NFR_LOG_DEPTH);
    ARR_DoForEachRec(&nfr.registers, _nfr_init_register);
    ARR_ArrayInit(&nfr.managerReports, nfr.aManagerReports, sizeof(tManagerReportRegister), NFR_REGISTERS,
                  NFR_LOG_DEPTH);
    ARR_DoForEachRec(&nfr.managerReports, _nfr_init_gerencial_register);
    // Both cleared bytes are zeroed with the arrays, so the module starts from a fully reset
    // state.
    nfr.abCleared[0] = nfr.abCleared[1] = 0;
    return EJ_OK;
}

void CZavroEJInterface_III::nfr_initialization() {
    // The order matters: nfr_daily_reset and _nfr_transaction_init both use pNonFiscal without
    // switching, so they rely on this call.
    nfr_switch_memory();
    nfr_daily_reset();
    _nfr_transaction_init();
}

void CZavroEJInterface_III::nfr_daily_reset() {
    tNonFiscalModule& nfr = *pNonFiscal;
    // The daily table gets abNfrDailyKey as its key buffer and no comparator, so lookups go
    // through that buffer and the table stays unsorted.
    EDB_TableInit(&nfr.dailyTable, 0, nfr.aDailyEntries, sizeof(tNotFiscalEntry), NFR_REGISTERS, abNfrDailyKey,
                  nullptr, 0);
    // The daily reset also zeroes each manager report's count, while keeping its name.
    nfr_init_gerencial_doc();
}

tError CZavroEJInterface_III::nfr_init_gerencial_doc() {
    tArray& reports = pNonFiscal->managerReports;
    // Records are numbered from 1 to NFR_REGISTERS; each register is committed on its own, so a
    // refused read or write returns EJ_STORAGE_REFUSED with the earlier registers already zeroed
    // and committed.
    for (uint16_t n = 1; n <= NFR_REGISTERS; ++n) {
        tManagerReportRegister reg;
        if (ARR_RecGet(&reports, n, &reg, sizeof reg) != EJ_OK) return EJ_STORAGE_REFUSED;
        reg.wCount = 0;
        if (ARR_RecSet(&reports, n, &reg, sizeof reg) != EJ_OK) return EJ_STORAGE_REFUSED;
        ARR_TransactionCommit(&reports);
    }
    return EJ_OK;
}

void CZavroEJInterface_III::_nfr_transaction_init() {
    tNonFiscalModule& nfr = *pNonFiscal;
    // The counter state, the item list, the item number, the ticket phase and the running value
    // are all reset together at the start of a transaction.
    nfr.uchCounterState = 0;
    EDB_TableInit(&nfr.transactionTable, 0, nfr.aTransactionEntries, sizeof(tNotFiscalEntry), NFR_REGISTERS,
                  abNfrTransactionKey, nullptr, 0);
    ARR_ArrayInit(&nfr.items, nfr.aItems, sizeof(tNonFiscalItem), NFR_ITEMS, NFR_ITEMS_LOG_DEPTH);
    ARR_DoForEachRec(&nfr.items, _nfr_items_initialization_rec);
    ticket_clear_item_number();
    _ticket_set_phase(0);
    nfr.dwTransactionValue = 0;
}

// The flag is stored as 0 or 1 in the byte.
void CZavroEJInterface_III::nfr_non_fiscal_counter_state(bool state) { pNonFiscal->uchCounterState = state; }

tError CZavroEJInterface_III::_nfr_compress_decompress_amount(tBinary* first, tBinary* second, tBinary* third,
                                                              tNotFiscalEntry* entry, bool decompress) {
    struct Pair {
        tBinary* amount;
        uint8_t* field;
    } const pairs[] = {{first, entry->abFirstAmount}, {second, entry->abSecondAmount}, {third, entry->abThirdAmount}};
    for (const Pair& pair : pairs) {
        const uint32_t code =
            decompress ? BIN_Decompress(pair.amount, pair.field, NFR_AMOUNT_BYTES, NFR_AMOUNT_DIGITS, NFR_AMOUNT_DECIMALS)
                       : BIN_Compress(pair.field, NFR_AMOUNT_BYTES, pair.amount, NFR_AMOUNT_DIGITS, NFR_AMOUNT_DECIMALS);
        // The walk stops at the first failing pair, so the pairs before it have already been
        // converted.
        if (code != BIN_OK) return EJ_STORAGE_REFUSED;
    }
    return EJ_OK;
}

tError CZavroEJInterface_III::nfr_get_not_fiscal_doc(NfrDocumentInfo* info, bool daily) {
    // Every output is initialised before any check, so even an error return leaves well-formed
    // amounts and texts.
    for (tBinary* amount : {&info->firstAmount, &info->secondAmount, &info->thirdAmount}) BIN_InitFullLength(amount);
    for (tString* text : {&info->strName, &info->strNameCopy, &info->strCount, &info->strFirstAmount})
        STR_InitFullWidth(text);
    const uint8_t n = info->uchRegister;
    if (n == 0 || n > NFR_REGISTERS) return EJ_NFR_OUT_OF_RANGE;
    tNonFiscalRegister reg;
    if (ARR_RecGet(&pNonFiscal->registers, n, &reg, sizeof reg) != EJ_OK) return EJ_STORAGE_REFUSED;
    // Kinds 0 and 5 both count as undefined registers.
    if (reg.dwKind == 0 || reg.dwKind == 5) return EJ_NFR_NOT_DEFINED;
    info->dwKind = reg.dwKind;
    STR_FromCStringN(&info->strName, reg.szName, NFR_NAME);
    STR_Copy(&info->strNameCopy, &info->strName);
    uint8_t* key = daily ? abNfrDailyKey : abNfrTransactionKey;
    // The register number goes into byte 0 of the key buffer that the table was bound to, and
    // after a successful locate the entry is read back from that same buffer.
    key[0] = n;
    tTable* table = daily ? &pNonFiscal->dailyTable : &pNonFiscal->transactionTable;
    if (EDB_Locate(table, _nfr_search_doc_service, 0) == EJ_OK) {
        tNotFiscalEntry entry;
        std::memcpy(&entry, key, sizeof entry);
        _nfr_compress_decompress_amount(&info->firstAmount, &info->secondAmount, &info->thirdAmount, &entry, true);
        info->wCount = entry.wCount;
    } else {
        // A register with no entry in the table reports zero amounts and a zero count rather than
        // an error.
        for (tBinary* amount : {&info->firstAmount, &info->secondAmount, &info->thirdAmount}) BIN_AssignZero(amount);
        info->wCount = 0;
    }
    // Only the first amount is put into text form.
    BIN_ToString(&info->firstAmount, &info->strFirstAmount, 0, ',', 2, 0);
    STR_FromWord(&info->strCount, info->wCount);
    return EJ_OK;
}

tError CZavroEJInterface_III::nfr_get_gerencial_doc(uint8_t reg, tString* name, tString* count) {
    if (reg > NFR_REGISTERS) return EJ_MANAGER_REPORT_UNDEFINED;
    tManagerReportRegister report;
    if (ARR_RecGet(&pNonFiscal->managerReports, reg, &report, sizeof report) != EJ_OK) return EJ_STORAGE_REFUSED;
    // The register number is checked only against the upper bound; an empty name reports the
    // register as undefined, and null outputs are skipped.
    if (report.szName[0] == '\0') return EJ_MANAGER_REPORT_UNDEFINED;
    if (name != nullptr) STR_FromCStringN(name, report.szName, NFR_NAME);
    if (count != nullptr) STR_FromWord(count, report.wCount);
    return EJ_OK;
}

// ----- payments

void CZavroEJInterface_III::payments_amounts_initialization() {
    payments_switch_memory();
    // The transaction table is set up before the daily one; both use pPayments as switched just
    // above.
    _payments_init_transaction();
    _payments_init_daily();
}

void CZavroEJInterface_III::_payments_init_transaction() {
    tPaymentsModule& payments = *pPayments;
    EDB_TableInit(&payments.transactionTable, 0, payments.aTransactionEntries, sizeof(tPaymentEntry), PAYMENT_ENTRIES,
                  abPaymentTransactionKey, nullptr, 0);
    // The CCD array is cleared record by record, and the CCD byte and value below are zeroed with
    // it.
    ARR_ArrayInit(&payments.ccd, payments.aCCD, sizeof(tCCDRecord), CCD_RECORDS, 0);
    ARR_DoForEachRec(&payments.ccd, _payments_ccd_initialize);
    payments.uchCCDByte = 0;
    payments.dwCCDValue = 0;
}

void CZavroEJInterface_III::_payments_init_daily() {
    tPaymentsModule& payments = *pPayments;
    // Only the daily table is kept sorted, ordered by the type byte through
    // _payments_amounts_sort.
    EDB_TableInit(&payments.dailyTable, EDB_SORTED, payments.aDailyEntries, sizeof(tPaymentEntry), PAYMENT_ENTRIES,
                  abPaymentDailyKey, _payments_amounts_sort, 0);
}

void CZavroEJInterface_III::payments_types_initialization() {
    payments_switch_memory();
    ARR_ArrayInit(&pPayments->types, pPayments->aTypes, sizeof(tPaymentType), PAYMENT_TYPES, 0);
    ARR_DoForEachRec(&pPayments->types, _payments_type_initialize);
}

uint8_t CZavroEJInterface_III::payments_types_get_number() {
    uint8_t defined = 0;
    for (uint8_t n = 1; n <= PAYMENT_TYPES; ++n) {
        tPaymentType type;
        // Types are read from 1 upward; the first refused read ends the count, which then holds
        // only the types defined before it.
        if (ARR_RecGet(&pPayments->types, n, &type, sizeof type) != EJ_OK) break;
        if (type.szDescription[0] != '\0') ++defined;
    }
    return defined;
}

// This checks only the range; it does not tell whether the type has a description.
bool CZavroEJInterface_III::payments_types_is_valid_number(uint8_t type) { return type >= 1 && type <= PAYMENT_TYPES; }

bool CZavroEJInterface_III::_payments_types_internal_get_data(uint8_t type, tString* description, bool* ccd) {
    tPaymentType record;
    // False when the type is out of range, cannot be read or has no description; outputs passed as
    // null are skipped.
    if (!payments_types_is_valid_number(type) ||
        ARR_RecGet(&pPayments->types, type, &record, sizeof record) != EJ_OK || record.szDescription[0] == '\0')
        return false;
    if (description != nullptr) STR_FromCStringN(description, record.szDescription, sizeof record.szDescription);
    if (ccd != nullptr) *ccd = record.uchCCD != 0;
    return true;
}

bool CZavroEJInterface_III::payments_types_get_desc(uint8_t type, tString* description) {
    return _payments_types_internal_get_data(type, description, nullptr);
}

bool CZavroEJInterface_III::payments_types_is_ccd(uint8_t type) {
    bool ccd = false;
    // True only for a defined type whose CCD byte is nonzero.
    return _payments_types_internal_get_data(type, nullptr, &ccd) && ccd;
}

tError CZavroEJInterface_III::payments_get_daily_values(uint8_t type, tBinary* out) {
    return _payments_internal_get_values(type, out, true);
}

tError CZavroEJInterface_III::_payments_internal_get_values(uint8_t type, tBinary* out, bool daily) {
    uint8_t* key = daily ? abPaymentDailyKey : abPaymentTransactionKey;
    key[0] = type;
    tTable* table = daily ? &pPayments->dailyTable : &pPayments->transactionTable;
    // Any locate result other than EJ_OK counts as "no entry" and yields zero with EJ_OK; a found
    // amount that does not fit the caller's binary yields EJ_VALUE_DOES_NOT_FIT.
    if (EDB_Locate(table, _payments_have_equal_number, 0) != EJ_OK) {
        BIN_AssignZero(out);
        return EJ_OK;
    }
    tPaymentEntry entry;
    std::memcpy(&entry, key, sizeof entry);
    return BIN_Equal(out, &entry.amount) == BIN_ERR_OVERFLOW ? EJ_VALUE_DOES_NOT_FIT : EJ_OK;
}

// ----- VAT rates

void CZavroEJInterface_III::vats_initialization() {
    vats_switch_memoy();
    tVatModule& vats = *pVats;
    EDB_TableInit(&vats.transactionTable, 0, vats.aTransactionEntries, sizeof(tVatEntry), VAT_ENTRIES,
                  abVatTransactionKey, nullptr, 0);
    // Both VAT tables are unsorted, with their own key buffers.
    EDB_TableInit(&vats.dailyTable, 0, vats.aDailyEntries, sizeof(tVatEntry), VAT_ENTRIES, abVatDailyKey, nullptr, 0);
}

void CZavroEJInterface_III::vats_table_initialize() {
    vats_switch_memoy();
    ARR_ArrayInit(&pVats->rates, pVats->aRates, sizeof(tVatRate), VAT_RATES, 0);
    ARR_DoForEachRec(&pVats->rates, _internal_vat_rate_init);
    // Zeroing both counts makes vats_rate_total_number 0, so only the six fixed symbols stay
    // reachable.
    pVats->auchRateCounts[0] = pVats->auchRateCounts[1] = 0;
}

uint8_t CZavroEJInterface_III::vats_rate_total_number() {
    // The total is the sum of the two per-situation counts.
    return static_cast<uint8_t>(pVats->auchRateCounts[0] + pVats->auchRateCounts[1]);
}

void CZavroEJInterface_III::vats_decompress_st_symbol(uint8_t code, tString* out) {
    char symbol[4] = {};
    const uint8_t low = code & 0x1F;
    // The top three bits choose the family and the low five bits the rest: 0x22 gives "Tc", and
    // 0x81 gives "IS1"; codes with top bits 0x00, 0xC0 or 0xE0 give an empty text.
    switch (code & 0xE0) {
        case 0x20: symbol[0] = 'T', symbol[1] = static_cast<char>('a' + low); break;
        case 0x40: symbol[0] = 'S', symbol[1] = static_cast<char>('a' + low); break;
        case 0x60: std::strcpy(symbol, low & 1 ? "FS1" : "F1"); break;
        case 0x80: std::strcpy(symbol, low & 1 ? "IS1" : "I1"); break;
        case 0xA0: std::strcpy(symbol, low & 1 ? "NS1" : "N1"); break;
        default: break;
    }
    STR_FromCString(out, symbol);
}

uint32_t CZavroEJInterface_III::vats_table_get_situation(const tString* symbol) {
    const uint8_t first = uchCharAt(symbol, 1);
    const bool issqn = first == 'S' || ((first == 'F' || first == 'I' || first == 'N') && uchCharAt(symbol, 2) == 'S');
    return issqn ? 2 : 1;
}

bool CZavroEJInterface_III::vats_table_is_tributed_tax(const tString* symbol) {
    const uint8_t first = uchCharAt(symbol, 1);
    return first == 'T' || first == 'S';
}

bool CZavroEJInterface_III::vats_get_rate(uint16_t n, tVatInfo* info, tVatInfoType type) {
    const uint16_t total = vats_rate_total_number();
    // n can reach past the programmed rates by VAT_FIXED_SYMBOLS; the rates come first, then the
    // fixed symbols.
    if (n > total + VAT_FIXED_SYMBOLS) return false;
    const bool daily = type == VAT_INFO_DAILY;
    uint8_t* key = daily ? abVatDailyKey : abVatTransactionKey;
    tTable* table = daily ? &pVats->dailyTable : &pVats->transactionTable;
    tBinary rate, tax, base;
    BIN_InitFullLength(&rate);
    BIN_InitFullLength(&tax);
    BIN_InitFullLength(&base);
    STR_InitFullWidth(&info->strSymbol);
    if (n > total) {
        // Fixed symbols take their base from accumulators instead of the tables.
        const FixedSymbol& fixed = FIXED_SYMBOLS[n - total - 1];
        vats_decompress_st_symbol(fixed.uchCode, &info->strSymbol);
        accumulators_get_value(daily ? fixed.daily : fixed.transaction, &base);
        std::memcpy(key + offsetof(tVatEntry, base), &base, sizeof base);
    } else {
        tVatRate record;
        if (ARR_RecGet(&pVats->rates, n, &record, sizeof record) != EJ_OK) return false;
        vats_decompress_st_symbol(record.uchSymbol, &info->strSymbol);
        BIN_Copy(&rate, &record.rate);
        key[0] = record.uchSymbol;
        const tError located = EDB_Locate(table, _vats_search_vat_service, 0);
        if (located == EJ_OK) {
            tVatEntry entry;
            std::memcpy(&entry, key, sizeof entry);
            BIN_Copy(&base, &entry.base);
            BIN_Copy(&tax, &base);
            // The tax is base / 10^2 times the rate, truncated to two decimals: a base of 1000,00
            // at 18,00 gives 10,00 × 18,00 = 180,00.
            BIN_DivByTenPower(&tax, 2);
            BIN_Mul_And_Trunc(&tax, &rate, 2);
        } else if (located != EJ_TABLE_EMPTY && located != EJ_NOT_FOUND) {
            return false;
        }
    }
    _vats_prepare_response(info, &rate, &tax, &base, n, type);
    return true;
}

void CZavroEJInterface_III::_vats_prepare_response(tVatInfo* info, const tBinary* rate, const tBinary* tax,
                                                   const tBinary* base, uint16_t n, tVatInfoType type) {
    info->iType = type;
    info->wNumber = n;
    info->dwSituation = vats_table_get_situation(&info->strSymbol);
    info->uchTributed = vats_table_is_tributed_tax(&info->strSymbol);
    info->uchCleared = 0;
    info->uchDaily = type == VAT_INFO_DAILY;
    BIN_Copy(&info->rate, rate);
    BIN_Copy(&info->base, base);
    BIN_Copy(&info->tax, tax);
    // The letter of the tax, the rate with two integer digits at least, and "%".
    tString number, percent;
    vAmountText(rate, &number);
    STR_FromCString(STR_InitFullWidth(&info->strRate), info->dwSituation == 1 ? "T" : "S");
    // The rate text is built after "T" or "S": with 7,00 the ',' at position 2 makes a '0' go in,
    // giving "T07,00", while 18,00 gives "T18,00"; the percent message follows.
    if (uchCharAt(&number, 2) == ',') STR_InsertChar(&info->strRate, '0', 2);
    vAppend(&info->strRate, &number);
    STR_InitFullWidth(&percent);
    vAppend(&info->strRate, message_get(MESSAGE_PERCENT, &percent));
    vAmountText(base, &info->strBase);
    vAmountText(tax, &info->strTax);
}
