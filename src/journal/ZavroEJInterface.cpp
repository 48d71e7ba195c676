// The older journal reader object: its storages by board type, the live and
// mirror memories, counters, journal period, messages, the older template
// limits and the reading's chunk.
#include "journal/ZavroEJInterface.h"

#include <cstring>

#include "journal/ZavroEJInterface_III.h"
#include "journal/ejmessages.h"

using namespace ejfw;

namespace {

// Counter limits: a transaction or daily value above 9999, and a lifetime value above 999999, is
// stored as 0.
constexpr uint32_t TRANSACTION_WRAP = 9999, LIFETIME_WRAP = 999999;

// Slot of every older counter id (-1: no slot).
constexpr int8_t COUNTER_SLOTS[] = {-1, 0,  1,  2,  3,  -1, -1, 5,  7,  8,  9,  10, 12, 13, -1, -1, -1, -1,
                                    14, 15, 16, 17, 18, 19, 20, 21, 27, 28, 29, 30, 31, 22, 23, 25, 26, 42,
                                    43, 44, 45, 46, -1, -1, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
// The table's element count, since each entry is one byte; ids at or past it have no slot.
constexpr int COUNTER_IDS = sizeof COUNTER_SLOTS;

// A byte of the firmware text as the older table stores it: above 0x7F, the
// two-byte UTF-8 form of that byte read as ISO 8859-1.
size_t wOlderTextByte(uint8_t c, char* out) {
    // Bytes below 0x80 are copied as one. For 0xE9: 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) =
    // 0xA9, two bytes.
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    out[0] = static_cast<char>(0xC0 | c >> 6);
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
}

// Only the fiscalization data, user number and journal period are reset; counters and ticket state
// keep their values.
void vResetDumpData(tFirmwareMemory_OLD& memory) {
    memory.fiscalization = tFiscalizationData{};
    memory.uchUserNumber = 0;
    memory.journalPeriod = tJournalPeriod{};
}

}  // namespace

CZavroEJInterface::CZavroEJInterface() {
    for (int flag : {2, 3, 4, 5, 14}) abStatusFlags[flag] = false;
    stReportWork.wKeysBitmapFill = 0;
}

// ----- journal storage

int CZavroEJInterface::vSetBoardType(int board) {
    // Each start counts in ReadingCounts. The journal's cached user number, limits and date ranges
    // are forgotten because the storage starts over.
    ++stCounts.dwStoreStarts;
    iBoard = board;
    vForgetJournal();
    // The answer is that of the storage start: journal_erase_H1 for the first-generation board,
    // else the store's ejmain_init.
    if (board == EJ_BOARD_FIRST_GENERATION) return clsBoard1.journal_erase_H1();
    return clsStore2.ejmain_init();
}

int CZavroEJInterface::NAND_SetMFDFile_H1(const char* path) {
    vForgetJournal();
    // The path goes to the first-generation board and the answer is always 0.
    clsBoard1.NAND_SetMFDFile_H1(path);
    return 0;
}

int CZavroEJInterface::NAND_SetMFDFile(const char* path) {
    vForgetJournal();
    // The image is opened read-only, so the caller's dump is never written; a refused path answers
    // 1.
    return clsStore2.NAND_SetMFDFile(path, flashstore::ImageMode::ReadOnly) ? 0 : 1;
}

void CZavroEJInterface::vForgetJournal() {
    stJournalOfReading.bKnown = false;
    stDateCache.bValid = false;
}

int CZavroEJInterface::NAND_CloseMFDFile() {
    // The storage to close is chosen by the type vSetBoardType stored; the first-generation image
    // is released and answers 0.
    if (iBoard != EJ_BOARD_FIRST_GENERATION) return clsStore2.NAND_CloseMFDFile();
    clsBoard1.release_image();
    return 0;
}

void CZavroEJInterface::vBeginReading() {
    // Both copies are reset, since the mirror flag may select either during the reading.
    vResetDumpData(stLive);
    vResetDumpData(stMirror);
}

// ----- journal period and the document footer

void CZavroEJInterface::journal_period_set_date_time(uint16_t day, uint32_t time) {
    // Written into whichever memory the mirror flag selects.
    vSetJournalPeriod(CurrentMemory(), day, time);
}

uint16_t CZavroEJInterface::journal_period_get_opening_date() {
    // With the stored-date flag set, the stored day and time are first written into the current
    // memory, so the opening day returned is the stored one.
    if (abStatusFlags[OLD_FLAG_STORED_DATE]) journal_period_set_date_time(wStoredJournalDay, dwStoredJournalTime);
    return CurrentMemory().journalPeriod.wOpeningDay;
}

uint32_t CZavroEJInterface::journal_period_get_opening_time() { return CurrentMemory().journalPeriod.dwOpeningTime; }

void CZavroEJInterface::recovery_set_document_footer_date_time(uint16_t day, uint32_t time) {
    // Nothing is kept unless the footer flag is on; then the day and time are stored and the
    // stored flag marks them.
    if (!abStatusFlags[OLD_FLAG_FOOTER_ENABLED]) return;
    abStatusFlags[OLD_FLAG_FOOTER_STORED] = true;
    wFooterDay = day;
    dwFooterTime = time;
}

// ----- counters

int CZavroEJInterface::_counters_get_address(tCounter_OLD id) { return id < COUNTER_IDS ? COUNTER_SLOTS[id] : -1; }

void CZavroEJInterface::counters_set_value(tCounter_OLD id, uint32_t value) {
    const int slot = _counters_get_address(id);
    if (slot < 0) return;
    // The limit applies on every write: counters_inc on a transaction counter at 9999 stores
    // 10000, which becomes 0. An id without a slot writes nothing.
    if ((_counters_is_transaction(id) || _counters_is_daily(id)) && value > TRANSACTION_WRAP) value = 0;
    if (_counters_is_lifetime(id) && value > LIFETIME_WRAP) value = 0;
    CurrentMemory().adwCounters[slot] = value;
}

void CZavroEJInterface::counters_inc(tCounter_OLD id) { counters_set_value(id, counters_get_value(id) + 1); }

uint32_t CZavroEJInterface::counters_get_value(tCounter_OLD id, uint32_t* out) {
    return dwCounterValue(CurrentMemory(), _counters_get_address(id), out);
}

// ----- messages

CZavroEJInterface::tString_OLD* CZavroEJInterface::message_get(tMessage_OLD m, tString_OLD* out) {
    // A number at or past EJ_MESSAGES_OLD gives the empty text.
    const char* text = m < EJ_MESSAGES_OLD ? message_text(m) : "";
    char converted[2 * STR_MAX_CAPACITY + 1] = {};
    size_t n = 0;
    // The loop stops once fewer than three bytes remain, so no two-byte form is split and the
    // zeroed buffer keeps its terminating zero.
    for (size_t i = 0; text[i] != 0 && n + 2 < sizeof converted; ++i)
        n += wOlderTextByte(static_cast<uint8_t>(text[i]), converted + n);
    STR_FromCString(out, converted);
    return out;
}

void CZavroEJInterface::_cotepe_get_dword_string(uint32_t value, uint8_t width, tString_OLD* out) {
    CZavroEJInterface_III::_cotepe_get_dword_string(value, width, out);
}

// ----- template limits

void CZavroEJInterface::select_item_template_limits(uint16_t templateNumber, uint8_t* priceBytes,
                                                    uint8_t* priceDigits, tBinary_OLD* quantity,
                                                    uint8_t* quantityBytes, uint8_t* quantityDigits) {
    const uint8_t decimals =
        abStatusFlags[OLD_FLAG_OUTPUT] ? uchUnitPriceDecimals : fiscalize_get_unitprice_decimal_digits();
    ejfw::select_item_template_limits(templateNumber, priceBytes, priceDigits, quantity, quantityBytes,
                                      quantityDigits, decimals);
}

// ----- the reading's chunk

bool CZavroEJInterface::_ej_check_and_write_on_buffer(const uint8_t* data, uint16_t length) {
    // Nothing is written while the output flag is off, or for an empty unit.
    if (!abStatusFlags[OLD_FLAG_OUTPUT] || length == 0) return false;
    // A unit the held-units store keeps, as the rest of a cut document, is not written now and
    // answers false.
    if (clsHeld.bHold(stReading, abStatusFlags[OLD_FLAG_CHUNK_CUT], data, length, wChunk)) return false;
    return bWriteUnit(stReading, abStatusFlags[OLD_FLAG_CHUNK_CUT], data, length, wChunk);
}

// The chunk is reported full only while the output flag is on.
bool CZavroEJInterface::ej_serial_buffer_is_full() const {
    return abStatusFlags[OLD_FLAG_OUTPUT] && stReading.uchChunkFull != 0;
}
