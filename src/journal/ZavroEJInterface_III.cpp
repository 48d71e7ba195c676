// The generation-III journal reader object: its storage, the memory switch
// and initialisation, the status records, journal period, ticket and user
// lines, counters and accumulators, fiscalization and serialization data,
// the clock and the firmware messages.
#include "journal/ZavroEJInterface_III.h"

#include <cstring>

#include "journal/ejmessages.h"

using namespace ejfw;

namespace {

// The version numbers and build number that version_get_number and version_get_build_number
// report; vSerializationDefaults copies them into every freshly defaulted serialization record.
constexpr uint8_t VERSION_MAJOR = 1, VERSION_MINOR = 0, VERSION_RELEASE = 1;
constexpr uint16_t BUILD_NUMBER = 310;
constexpr uint16_t MODEL_CODE = 99;
constexpr char MODEL[] = "Solvira";
constexpr tMessage MESSAGE_CNPJ_MASK = 24;
constexpr tMessage MESSAGE_REGISTRATION_MASK = 25;
constexpr tMessage MESSAGE_PDV_NUMBER = 27;
constexpr tMessage MESSAGE_OWNER_UNDEFINED = 28;
constexpr tMessage MESSAGE_VERSION = 29;
constexpr tMessage MESSAGE_UNDEFINED = 265;
// Marker that vFiscalizationDataDefaults stores in both decimal-digit fields, so a reader can tell
// they were never set from a real count of zero.
constexpr uint8_t NOT_SET = 255;
constexpr uint8_t TRANSACTION_DIGITS = 15, LIFETIME_DIGITS = 19;
// Limits used by dwCounterRule: transaction and daily counters above 9999 go back to 0, and
// lifetime counters above 999999 restart at 1.
constexpr uint32_t TRANSACTION_WRAP = 9999, LIFETIME_WRAP = 999999;
constexpr uint32_t MILLION = 1000000;
constexpr uint32_t MILLION_SKIP_CEILING = 8;

// Slot of every counter id (-1: no slot).
constexpr int8_t COUNTER_SLOTS[] = {
    -1, 0,  1,  2,  3,  -1, -1, 5,  7,  8,  9,  10, 12, 13, -1, -1, -1, -1, 14, 15, 16, 17, 18, 19, 21, 23, 20,
    27, 28, 29, 30, 31, 32, 22, 25, 26, 43, 44, 45, 46, 47, -1, -1, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
// The element type is one byte wide, so sizeof gives the number of ids; iCounterSlot treats any id
// at or beyond this count as having no slot.
constexpr int COUNTER_IDS = sizeof COUNTER_SLOTS;

// Slot of every accumulator id (-1: no slot).
constexpr int8_t ACCUMULATOR_SLOTS[] = {
    -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, -1, -1,
    25, 34, 35, 26, 37, 40, 43, 36, 27, 38, 41, 44, 28, 29, 30, 31, 32, 33, 46, 39, 42, 45, 47, -1, -1, -1, -1, 48};
// Number of accumulator ids, counted the same way as COUNTER_IDS; iAccumulatorSlot bounds its
// lookup with it.
constexpr int ACCUMULATOR_IDS = sizeof ACCUMULATOR_SLOTS;

// Makes a text full width and fills it with a message.
void vMessageText(tString* text, tMessage m) {
    STR_InitFullWidth(text);
    STR_FromCString(text, message_text(m));
}

// Builds the appended text as its own full-width string first, because STR_Concatenate joins two
// tString values rather than a C string.
void vAppendText(tString* text, const char* appended) {
    tString piece;
    STR_InitFullWidth(&piece);
    STR_FromCString(&piece, appended);
    STR_Concatenate(text, &piece);
}

// Appends a value as two decimal digits.
void vAppendTwoDigits(tString* text, uint8_t value) {
    // The hundreds are dropped by the final modulo, so 5 gives "05" and 123 gives "23".
    const char digits[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), '\0'};
    vAppendText(text, digits);
}

// Makes a printing text of the printed width holding a copy of the characters.
void vPrintingCopy(tString* line, const tStr* source) {
    STR_InitForPrinting(line, EJ_PRINTING_WIDTH);
    STR_Copy(line, source);
}

// Reads at most size characters, so a fixed-size field with no terminating zero is still bounded.
void vPrintingText(tString* line, const char* source, uint16_t size) {
    STR_InitForPrinting(line, EJ_PRINTING_WIDTH);
    STR_FromCStringN(line, source, size);
}

// The version text: message 29 and the three version digits as two-digit numbers joined by points.
uint16_t wVersionText(tString* out, const tSerializationData& data) {
    // With version 1, 0, 1 the result is message 29 followed by "01.00.01"; the returned length
    // counts the message text as well.
    vMessageText(out, MESSAGE_VERSION);
    vAppendTwoDigits(out, data.uchVersionMajor);
    vAppendText(out, ".");
    vAppendTwoDigits(out, data.uchVersionMinor);
    vAppendText(out, ".");
    vAppendTwoDigits(out, data.uchVersionRelease);
    return out->length;
}

// Fills a serialization record with the defaults used both at reading start and by
// serialize_initialization; uchNewFiscalMemory is zeroed only when the caller does not ask to keep
// it.
void vSerializationDefaults(tSerializationData& data, bool keepNewFiscalMemory) {
    vMessageText(&data.strSerialNumber, MESSAGE_UNDEFINED);
    STR_InitFullWidth(&data.strSecondIdentification);
    if (!keepNewFiscalMemory) data.uchNewFiscalMemory = 0;
    data.uchSpare = 0;
    // STR_InitFullWidth returns the string it prepared, so the model text is written straight into
    // it.
    STR_FromCString(STR_InitFullWidth(&data.strModel), MODEL);
    data.wModelCode = MODEL_CODE;
    for (tString& identification : data.astrIdentification) vMessageText(&identification, MESSAGE_UNDEFINED);
    // The version numbers must be set before wVersionText, which reads them back out of the same
    // record.
    CZavroEJInterface_III::version_get_number(&data.uchVersionMajor, &data.uchVersionMinor, &data.uchVersionRelease);
    wVersionText(&data.strVersion, data);
}

// Resets only the tax and format fields, leaving owner lines, PDV number and uchIMPresent as they
// are; fiscalize_data_initialization uses it alone, while vFiscalizationDefaults adds the owner
// lines first.
void vFiscalizationDataDefaults(tFiscalizationData& data) {
    cstring_copy_bounded(data.szCNPJ, message_text(MESSAGE_CNPJ_MASK), sizeof data.szCNPJ);
    cstring_copy_bounded(data.szIE, message_text(MESSAGE_REGISTRATION_MASK), sizeof data.szIE);
    cstring_copy_bounded(data.szIM, message_text(MESSAGE_REGISTRATION_MASK), sizeof data.szIM);
    std::memset(data.abEightBytes, 0, sizeof data.abEightBytes);
    std::memset(data.szGTCodification, 0, sizeof data.szGTCodification);
    std::memset(data.szCurrencySymbol, 0, sizeof data.szCurrencySymbol);
    data.uchQuantityDecimals = data.uchUnitPriceDecimals = NOT_SET;
    data.uchRoundStatus = data.uchOwnerStatus = 0;
    std::memset(data.auchOptions, 0, sizeof data.auchOptions);
}

void vFiscalizationDefaults(tFiscalizationData& data) {
    vMessageText(&data.astrOwnerLines[0], MESSAGE_OWNER_UNDEFINED);
    // The first owner line carries its own message, the middle lines the generic undefined
    // message, and the last line stays empty.
    for (int line = 1; line < EJ_OWNER_LINES - 1; ++line) vMessageText(&data.astrOwnerLines[line], MESSAGE_UNDEFINED);
    STR_InitFullWidth(&data.astrOwnerLines[EJ_OWNER_LINES - 1]);
    cstring_copy_bounded(data.szPDVNumber, message_text(MESSAGE_PDV_NUMBER), sizeof data.szPDVNumber);
    data.uchIMPresent = 1;
    vFiscalizationDataDefaults(data);
}

// Puts a value into a counter slot by the class rules of its id.
uint32_t dwCounterRule(tCounter id, uint32_t value, uint32_t old) {
    // Ids 25 to 32 are tested before the lifetime range 18 to 40, so the lifetime wrap never
    // applies to them.
    if (id >= 25 && id <= 32) {
        // A value whose millions part is exactly 8 is reported as an internal error and stored as
        // 8000000.
        if (value / MILLION == MILLION_SKIP_CEILING) {
            on_internal_microcode_error();
            return MILLION_SKIP_CEILING * MILLION;
        }
        // Exact multiples of a million are stepped over in the direction of travel: from old
        // 999999 a new value of 1000000 is stored as 1000001, and from old 1000001 it is stored as
        // 999999.
        if (value != 0 && value % MILLION == 0) return value >= old ? value + 1 : value - 1;
        return value;
    }
    if (CZavroEJInterface_III::_counters_is_transaction(id) && value > TRANSACTION_WRAP) return 0;
    if (CZavroEJInterface_III::_counters_is_lifetime(id) && value > LIFETIME_WRAP) return 1;
    if (CZavroEJInterface_III::_counters_is_daily(id) && value > TRANSACTION_WRAP) return 0;
    return value;
}

}  // namespace

// ----- journal storage

int CZavroEJInterface_III::NAND_SetMFDFile(const char* path) {
    // Bumping the binding count and forgetting the reading journal happen before the image is
    // opened, so both apply even when opening fails; the result is 0 on success and 1 on failure.
    ++qwImageBinding;
    stJournalOfReading.bKnown = false;
    return clsBios.NAND_SetMFDFile(path, flashstore::ImageMode::ReadOnly) ? 0 : 1;
}

int CZavroEJInterface_III::CEJInit_III() {
    // Counts every store start and clears the known-journal flag before the firmware
    // initialisation runs.
    ++stCounts.dwStoreStarts;
    stJournalOfReading.bKnown = false;
    return clsBios.ejmain_init();
}

int CZavroEJInterface_III::NAND_CloseMFDFile() { return clsBios.NAND_CloseMFDFile(); }

void CZavroEJInterface_III::vResetDumpData(tFirmwareMemory& memory) {
    // The new-fiscal-memory byte is saved across the reset, but vSerializationDefaults zeroes it
    // again unless FLAG_KEEP_NEW_FISCAL_MEMORY is set.
    const uint8_t newFiscalMemory = memory.serialization.uchNewFiscalMemory;
    memory.serialization = tSerializationData{};
    memory.serialization.uchNewFiscalMemory = newFiscalMemory;
    memory.fiscalization = tFiscalizationData{};
    vSerializationDefaults(memory.serialization, abStatusFlags[FLAG_KEEP_NEW_FISCAL_MEMORY]);
    vFiscalizationDefaults(memory.fiscalization);
    memory.uchUserNumber = 0;
    memory.journalPeriod = tJournalPeriod{};
}

// Both the live and the mirror record are reset, so switching memory during a reading never
// exposes values left from an earlier one.
void CZavroEJInterface_III::vBeginReading() {
    vResetDumpData(stLive);
    vResetDumpData(stMirror);
}

// ----- the reading's chunk

bool CZavroEJInterface_III::_ej_write_on_buffer(const uint8_t* data, uint16_t length, uint8_t flags) {
    // Nothing is written unless output is on, bit 0 of flags is set and there is at least one
    // byte; data taken by clsHeld is kept back and also reported as not written.
    if (!abStatusFlags[FLAG_OUTPUT] || !(flags & 0x01) || length == 0) return false;
    if (clsHeld.bHold(stReading, abStatusFlags[FLAG_CHUNK_CUT], data, length, wChunk)) return false;
    return bWriteUnit(stReading, abStatusFlags[FLAG_CHUNK_CUT], data, length, wChunk);
}

bool CZavroEJInterface_III::ej_serial_buffer_is_full() const {
    // A full chunk counts only while output is on.
    return abStatusFlags[FLAG_OUTPUT] && stReading.uchChunkFull != 0;
}

// ----- memory switch and initialisation

void CZavroEJInterface_III::recovery_set_mode(bool on) {
    // Leaving recovery mode also switches back to live memory; entering it switches nothing.
    abStatusFlags[FLAG_RECOVERY_MODE] = on;
    if (!on) recovery_switch_memory(false);
}

// Switching to the mirror marks it as in use and forces recovery mode on.
void CZavroEJInterface_III::recovery_switch_memory(bool on) {
    if (on) {
        stMirror.uchMirrorInUse = 1;
        abStatusFlags[FLAG_RECOVERY_MODE] = true;
    }
    // FLAG_MIRROR is set before status_switch_memory, so its call to clock_set_summer_clock sees
    // the mirror state and leaves FLAG_SUMMER_CLOCK_LIVE untouched.
    abStatusFlags[FLAG_MIRROR] = on;
    nfr_switch_memory();
    vats_switch_memoy();
    payments_switch_memory();
    status_switch_memory(on);
}

// Going back to live only moves the pointer; nothing recorded in the mirror status is copied back.
void CZavroEJInterface_III::status_switch_memory(bool on) {
    if (!on) {
        pSecondStatus = &stLive.secondStatus;
        return;
    }
    pSecondStatus = &stMirror.secondStatus;
    // The mirror starts as a copy of the live status, then has both time pairs cleared and the
    // summer clock turned off.
    stMirror.secondStatus = stLive.secondStatus;
    status_fisdoc_time_clear();
    status_operational_time_clear();
    clock_set_summer_clock(false);
}

// A full mirror also resets serialization, fiscalization and the journal period; accumulators,
// counters and the tables set up afterwards are reset in every case.
void CZavroEJInterface_III::global_memory_mirror(bool full) {
    if (full) {
        serialize_initialization();
        fiscalize_initialization();
    }
    accumulators_initialization();
    counters_initialization();
    global_memory_mirror_after_bitmap(full);
}

void CZavroEJInterface_III::global_memory_mirror_after_bitmap(bool full) {
    if (full) journal_initialization();
    user_lines_initialization();
    payments_amounts_initialization();
    payments_types_initialization();
    vats_initialization();
    vats_table_initialize();
    nfr_init_not_fiscal_doc();
    // With FLAG_KEEP_NEW_FISCAL_MEMORY set, nfr_initialization is skipped, matching the kept byte
    // in vSerializationDefaults.
    if (!abStatusFlags[FLAG_KEEP_NEW_FISCAL_MEMORY]) nfr_initialization();
}

void CZavroEJInterface_III::journal_initialization() {
    CurrentMemory().journalPeriod = tJournalPeriod{};
    // Only a reset made outside recovery mode marks the journal as initialised.
    if (!abStatusFlags[FLAG_RECOVERY_MODE]) abStatusFlags[FLAG_JOURNAL_INITIALISED] = true;
}

// ----- status records

void CZavroEJInterface_III::status_fisdoc_time_set(uint32_t time) { pSecondStatus->dwFiscalDocumentTime = time; }

void CZavroEJInterface_III::status_operational_time_set(uint32_t time) { pSecondStatus->dwOperationalTime = time; }

// Clears the start value as well as the time, unlike status_fisdoc_time_set, which writes the time
// only.
void CZavroEJInterface_III::status_fisdoc_time_clear() {
    pSecondStatus->dwFiscalDocumentStart = 0;
    pSecondStatus->dwFiscalDocumentTime = 0;
}

void CZavroEJInterface_III::status_operational_time_clear() {
    pSecondStatus->dwOperationalStart = 0;
    pSecondStatus->dwOperationalTime = 0;
}

uint8_t CZavroEJInterface_III::status_get_dip_switch_state() const { return pSecondStatus->uchDipSwitchState; }

// ----- journal period, document opening, ticket

void CZavroEJInterface_III::journal_period_set_date_time(uint16_t day, uint32_t time) {
    vSetJournalPeriod(CurrentMemory(), day, time);
}

uint16_t CZavroEJInterface_III::journal_period_get_opening_date() { return CurrentMemory().journalPeriod.wOpeningDay; }

uint32_t CZavroEJInterface_III::journal_period_get_opening_time() {
    return CurrentMemory().journalPeriod.dwOpeningTime;
}

void CZavroEJInterface_III::document_force_doc_open_datetime(uint16_t day, uint32_t time) {
    // Kept in the object's own fields rather than in the live or mirror record.
    wDocumentOpeningDay = day;
    dwDocumentOpeningTime = time;
}

void CZavroEJInterface_III::ticket_clear_item_number() { CurrentMemory().ticket.wCurrentItem = 0; }

uint16_t CZavroEJInterface_III::ticket_get_current_item_number() { return CurrentMemory().ticket.wCurrentItem; }

void CZavroEJInterface_III::_ticket_set_phase(tTicketPhase phase) { CurrentMemory().ticket.iPhase = phase; }

// ----- counters

int CZavroEJInterface_III::iCounterSlot(tCounter id) { return id < COUNTER_IDS ? COUNTER_SLOTS[id] : -1; }

// Fixed id ranges used by dwCounterRule to choose the wrap rule: 1 to 4, 7 to 13 and 18 to 40.
bool CZavroEJInterface_III::_counters_is_transaction(tCounter id) { return id >= 1 && id <= 4; }
bool CZavroEJInterface_III::_counters_is_daily(tCounter id) { return id >= 7 && id <= 13; }
bool CZavroEJInterface_III::_counters_is_lifetime(tCounter id) { return id >= 18 && id <= 40; }

void CZavroEJInterface_III::counters_initialization() {
    // Only ids that have a slot are cleared; the counter lists are then emptied as well.
    for (tCounter id = 0; id < COUNTER_IDS; ++id)
        if (iCounterSlot(id) >= 0) CurrentMemory().adwCounters[iCounterSlot(id)] = 0;
    for (tCounterList& list : astCounterLists) list = tCounterList{};
}

void CZavroEJInterface_III::_counters_init_lifetime() {
    // Covers ids 18 to 52 except 41 and 42.
    for (tCounter id = 18; id <= 52; ++id)
        if ((id <= 40 || id >= 43) && iCounterSlot(id) >= 0) CurrentMemory().adwCounters[iCounterSlot(id)] = 0;
}

void CZavroEJInterface_III::counters_set_value(tCounter id, uint32_t value) {
    const int slot = iCounterSlot(id);
    // An id without a slot is ignored with no error.
    if (slot < 0) return;
    uint32_t& stored = CurrentMemory().adwCounters[slot];
    // The rule compares against the old stored value, which decides the direction of a million
    // skip.
    stored = dwCounterRule(id, value, stored);
}

// The increment goes through counters_set_value, so the wrap and skip rules apply: a transaction
// counter at 9999 becomes 0.
void CZavroEJInterface_III::counters_inc(tCounter id) { counters_set_value(id, counters_get_value(id) + 1); }

uint32_t CZavroEJInterface_III::counters_get_value(tCounter id, uint32_t* out) {
    return dwCounterValue(CurrentMemory(), iCounterSlot(id), out);
}

// ----- accumulators

int CZavroEJInterface_III::iAccumulatorSlot(tAccumulator id) {
    return id < ACCUMULATOR_IDS ? ACCUMULATOR_SLOTS[id] : -1;
}

void CZavroEJInterface_III::accumulators_initialization() {
    for (tAccumulator id = 0; id < ACCUMULATOR_IDS; ++id) {
        const int slot = iAccumulatorSlot(id);
        // The grand total is set up with 19 digits and every other accumulator with 15.
        if (slot >= 0)
            BIN_Init(&CurrentMemory().aAccumulators[slot],
                     id == ACCUMULATOR_GRAND_TOTAL ? LIFETIME_DIGITS : TRANSACTION_DIGITS);
    }
    CurrentMemory().wZReportLeadWord = 0;
}

void CZavroEJInterface_III::_accumulators_init_daily() {
    // Ids 28 to 50 are reset, each with 15 digits.
    for (tAccumulator id = 28; id <= 50; ++id) {
        const int slot = iAccumulatorSlot(id);
        if (slot >= 0) BIN_Init(&CurrentMemory().aAccumulators[slot], TRANSACTION_DIGITS);
    }
}

tError CZavroEJInterface_III::accumulators_set_value(tAccumulator id, const tBinary* value) {
    return _accumulators_internal_set(id, value);
}

tError CZavroEJInterface_III::_accumulators_internal_set(tAccumulator id, const tBinary* value) {
    // An input that already carries an error is reported but still copied.
    if (BIN_IsOnError(value)) on_internal_microcode_error();
    const int slot = iAccumulatorSlot(id);
    if (slot < 0) {
        // An unknown id is reported as an internal error and changes no slot.
        on_internal_microcode_error();
        return EJ_OK;
    }
    const uint32_t code = BIN_Equal(&CurrentMemory().aAccumulators[slot], value);
    // A value too wide for the slot comes back as EJ_VALUE_DOES_NOT_FIT; other failures are
    // reported as internal errors and still return EJ_OK.
    if (code == BIN_ERR_OVERFLOW) return EJ_VALUE_DOES_NOT_FIT;
    if (code != BIN_OK) on_internal_microcode_error();
    return EJ_OK;
}

void CZavroEJInterface_III::accumulators_get_value(tAccumulator id, tBinary* out) {
    const int slot = iAccumulatorSlot(id);
    // An unknown id gives a freshly initialised full-length value instead of a copy.
    if (slot < 0)
        BIN_InitFullLength(out);
    else
        BIN_Copy(out, &CurrentMemory().aAccumulators[slot]);
}

// ----- user lines

void CZavroEJInterface_III::user_lines_initialization() {
    tUserLines& lines = CurrentMemory().userLines;
    STR_InitFullWidth(&lines.strOperator);
    STR_InitFullWidth(&lines.strSecond);
    for (tString& consumer : lines.astrConsumer) STR_InitFullWidth(&consumer);
    lines.dwValue = 0;
}

void CZavroEJInterface_III::user_trailer_get_operator(tString* out) {
    tString& operatorText = CurrentMemory().userLines.strOperator;
    // The trim is done on the stored operator line itself, so the stored text also loses its
    // padding.
    STR_Trim(&operatorText);
    STR_Reset(out);
    STR_Duplicate(out, &operatorText);
}

void CZavroEJInterface_III::user_save_last_consumer_data(tConsumerState state) {
    tUserLines& lines = CurrentMemory().userLines;
    lines.iConsumerState = state;
    // The last-consumer lines are rebuilt at printing width from the current consumer lines,
    // together with the given state.
    for (int i = 0; i < EJ_CONSUMER_LINES; ++i) vPrintingCopy(&lines.astrLastConsumer[i], &lines.astrConsumer[i]);
}

// ----- fiscalization data

void CZavroEJInterface_III::fiscalize_initialization() { vFiscalizationDefaults(CurrentMemory().fiscalization); }

void CZavroEJInterface_III::fiscalize_data_initialization() {
    vFiscalizationDataDefaults(CurrentMemory().fiscalization);
}

uint8_t CZavroEJInterface_III::fiscalize_get_user_number() { return CurrentMemory().uchUserNumber; }

uint8_t CZavroEJInterface_III::fiscalize_get_quantity_decimal_digits() {
    return CurrentMemory().fiscalization.uchQuantityDecimals;
}

uint8_t CZavroEJInterface_III::fiscalize_get_unitprice_decimal_digits() {
    return CurrentMemory().fiscalization.uchUnitPriceDecimals;
}

uint8_t CZavroEJInterface_III::fiscalize_is_round_status() { return CurrentMemory().fiscalization.uchRoundStatus; }

uint8_t CZavroEJInterface_III::fiscalize_is_owner_status() { return CurrentMemory().fiscalization.uchOwnerStatus; }

void CZavroEJInterface_III::fiscalize_get_gt_codification(uint8_t* out) {
    std::memcpy(out, CurrentMemory().fiscalization.szGTCodification, sizeof tFiscalizationData::szGTCodification);
}

void CZavroEJInterface_III::fiscalize_get_money_symbol(uint8_t* out) {
    std::memcpy(out, CurrentMemory().fiscalization.szCurrencySymbol, sizeof tFiscalizationData::szCurrencySymbol);
}

void CZavroEJInterface_III::fiscalize_get_printing_lines(tFiscalizationPrintingLines* lines) {
    const tFiscalizationData& data = CurrentMemory().fiscalization;
    // The caller's array must hold EJ_OWNER_LINES plus five lines: owner lines first, then CNPJ,
    // IE, IM, PDV number and the second short text.
    for (int i = 0; i < EJ_OWNER_LINES; ++i) vPrintingCopy(&lines->astrLines[i], &data.astrOwnerLines[i]);
    const char* const texts[] = {data.szCNPJ, data.szIE, data.szIM, data.szPDVNumber, data.szSecondShortText};
    const uint16_t sizes[] = {sizeof data.szCNPJ, sizeof data.szIE, sizeof data.szIM, sizeof data.szPDVNumber,
                              sizeof data.szSecondShortText};
    for (int i = 0; i < 5; ++i) vPrintingText(&lines->astrLines[EJ_OWNER_LINES + i], texts[i], sizes[i]);
    // Passed on so the caller can tell whether the IM line applies.
    lines->uchIMPresent = data.uchIMPresent;
}

// ----- serialization data

void CZavroEJInterface_III::serialize_initialization() {
    vSerializationDefaults(CurrentMemory().serialization, abStatusFlags[FLAG_KEEP_NEW_FISCAL_MEMORY]);
}

void CZavroEJInterface_III::serialize_recover_microcode_version(uint8_t major, uint8_t minor, uint8_t release) {
    tSerializationData& data = CurrentMemory().serialization;
    data.uchVersionMajor = major;
    data.uchVersionMinor = minor;
    data.uchVersionRelease = release;
    // Rebuilds the version text from the numbers just stored, so text and numbers stay in step.
    _trailer_get_microcode_version(&data.strVersion);
}

void CZavroEJInterface_III::serialize_get_data(tSerializationData* out) { *out = CurrentMemory().serialization; }

void CZavroEJInterface_III::version_get_number(uint8_t* major, uint8_t* minor, uint8_t* release) {
    *major = VERSION_MAJOR;
    *minor = VERSION_MINOR;
    *release = VERSION_RELEASE;
}

uint16_t CZavroEJInterface_III::version_get_build_number() { return BUILD_NUMBER; }

uint16_t CZavroEJInterface_III::_trailer_get_microcode_version(tString* out) {
    return wVersionText(out, CurrentMemory().serialization);
}

// ----- clock and messages

void CZavroEJInterface_III::clock_set_summer_clock(bool on) {
    // Outside the mirror the live summer flag follows as well; in the mirror only the current flag
    // changes.
    if (!abStatusFlags[FLAG_MIRROR]) abStatusFlags[FLAG_SUMMER_CLOCK_LIVE] = on;
    abStatusFlags[FLAG_SUMMER_CLOCK] = on;
}

void CZavroEJInterface_III::clock_get_today_calendar(uint16_t* day, uint32_t* time) {
    CAL_GetTodayCalendar(day, time);
    // While the summer clock is on, the reading is moved forward through CAL_CalendarIncrement
    // before it is returned.
    if (clock_get_summer_clock()) CAL_CalendarIncrement(day, time, 0, 0, 0, 1, 0, 0);
}

void CZavroEJInterface_III::clock_calendar_to_string(uint16_t day, uint32_t time, tString* out, bool summer) {
    CAL_CalendarToString(out, day, time, DATE_DDMMYYYY, TIME_HHMMSS, '/', ':', false, 1);
    // A summer time is marked by appending "V" to the formatted date and time.
    if (summer) vAppendText(out, "V");
}

tString* CZavroEJInterface_III::message_get(tMessage m, tString* out) {
    STR_FromCString(out, message_text(m));
    return out;
}

// After the number is written, '0' characters are inserted until the text reaches width or the
// string capacity, whichever comes first; a number longer than width is not cut.
void CZavroEJInterface_III::_cotepe_get_dword_string(uint32_t value, uint8_t width, tStr* out) {
    STR_FromDword(out, value);
    while (out->length < width && out->length < out->capacity) STR_InsertChar(out, '0', 1);
}
