// The older journal reader, for first- and second-generation boards: an
// earlier, smaller port of the same journal firmware as the generation-III
// reader. It holds both journal storages (the first-generation board and
// the second-generation flash store) and reads the one of the board type
// set for the reading; its firmware memory (fiscalization data and user
// number, counters, journal period, ticket state) is kept twice, live and
// mirror, the older mirror flag (status flag 0) choosing the copy.
//
// Each reading: the image path to the board's storage (NAND_SetMFDFile_H1 or
// NAND_SetMFDFile, the caller's file never written), vSetBoardType (which
// starts that storage), the reading, NAND_CloseMFDFile (which closes the
// image, so that the next reading in the process starts on its own).
//
// The journal's records are read through journal(): the record access and
// the older decoders over the board storage (ejrtvrcd_old.h), which write
// into the reading's 2,048-byte chunk through _ej_check_and_write_on_buffer.
//
// Threads: none; one reading at a time, from the caller's thread.
#pragma once

#include <cstdint>

#include "board1/bios_H1.h"
#include "flashstore/ZavroBios.h"
#include "journal/binary.h"
#include "journal/calendar.h"
#include "journal/ejcommand.h"
#include "journal/ejdispatch.h"
#include "journal/ejevents_old.h"
#include "journal/ejfreeline.h"
#include "journal/ejhndlr.h"
#include "journal/ejlimits.h"
#include "journal/ejmanager_old.h"
#include "journal/ejmemory.h"
#include "journal/ejmemory_old.h"
#include "journal/ejreading.h"
#include "journal/ejreports_old.h"
#include "journal/ejrtvrcd_old.h"
#include "journal/ejstorage.h"
#include "journal/ejticket_old.h"
#include "journal/fstring.h"


class CZavroEJInterface {
public:
    using tString_OLD = ejfw::tString_OLD;
    using tBinary_OLD = ejfw::tBinary_OLD;
    using tCounter_OLD = ejfw::tCounter_OLD;
    using tMessage_OLD = uint16_t;
    using tError = ejfw::tError;
    using Storage = ejfw::CEJBoardStorage<CZavroBiosHI, CZavroBiosHII>;

    CZavroEJInterface();
    CZavroEJInterface(const CZavroEJInterface&) = delete;
    CZavroEJInterface& operator=(const CZavroEJInterface&) = delete;

    // ----- journal storage
    // Stores the board type and starts its storage (the first-generation
    // board's start-up, or the second-generation store); that start's result.
    int vSetBoardType(int board);
    int iBoardType() const { return iBoard; }
    int NAND_SetMFDFile_H1(const char* path);
    // 0, or 1 when the store refused the path.
    int NAND_SetMFDFile(const char* path);
    // Closes the image of the board type: 0 for the first-generation board,
    // else the store's answer.
    int NAND_CloseMFDFile();
    // A new dump is bound: the fiscalization data, user number and journal
    // period of both memories go back to zero.
    void vBeginReading();
    CZavroBiosHI& board1() { return clsBoard1; }
    CZavroBiosHII& store2() { return clsStore2; }
    ejfw::CEJJournal<CZavroEJInterface, Storage>& journal() { return clsJournal; }
    // The older free-line decoders and their dispatchers (ejfreeline.h).
    ejfw::CEJFreeLineText<CZavroEJInterface, ejfw::CEJJournal<CZavroEJInterface, Storage>>& freeLines() {
        return clsFreeLines;
    }

    // ----- the settings records inside reports (ejreports_old.h)
    using Reports = ejfw::CEJReports<CZavroEJInterface, ejfw::CEJJournal<CZavroEJInterface, Storage>>;
    Reports& reports() { return clsReports; }
    int recover_settings(uint16_t number, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        return clsReports.recover_settings(number, payments, nonfiscal, manager);
    }

    // ----- status flags and memories
    bool& StatusFlag(int flag) { return abStatusFlags[flag]; }
    ejfw::tFirmwareMemory_OLD& CurrentMemory() { return abStatusFlags[ejfw::OLD_FLAG_MIRROR] ? stMirror : stLive; }
    ejfw::tFirmwareMemory_OLD& LiveMemory() { return stLive; }
    ejfw::tFirmwareMemory_OLD& MirrorMemory() { return stMirror; }
    uint8_t RecordFormat() const { return uchRecordFormat; }
    // The unit-price decimals taken from the replayed fiscalization record.
    uint8_t& UnitPriceDecimalsByte() { return uchUnitPriceDecimals; }
    // Set when the journal ended inside an item record.
    bool& EndMark() { return bEndMark; }
    uint8_t* FreeTextLine() { return abFreeTextLine; }
    // The keys bitmap work area of manager reports.
    ejfw::tReportWorkArea& ReportWork() { return stReportWork; }

    // ----- journal period and the document footer
    void journal_period_set_date_time(uint16_t day, uint32_t time);
    uint16_t journal_period_get_opening_date();
    uint32_t journal_period_get_opening_time();
    void recovery_set_document_footer_date_time(uint16_t day, uint32_t time);

    // ----- counters
    void counters_set_value(tCounter_OLD id, uint32_t value);
    void counters_inc(tCounter_OLD id);
    uint32_t counters_get_value(tCounter_OLD id, uint32_t* out = nullptr);
    static bool _counters_is_transaction(tCounter_OLD id) { return id >= 1 && id <= 4; }
    static bool _counters_is_daily(tCounter_OLD id) { return id >= 7 && id <= 13; }
    static bool _counters_is_lifetime(tCounter_OLD id) { return id >= 18 && id <= 39; }
    // The counter's slot, or -1 for an id without one.
    static int _counters_get_address(tCounter_OLD id);

    // ----- fiscalization, ticket, clock, messages
    uint8_t fiscalize_get_user_number() { return CurrentMemory().uchUserNumber; }
    uint8_t fiscalize_get_quantity_decimal_digits() { return CurrentMemory().fiscalization.uchQuantityDecimals; }
    uint8_t fiscalize_get_unitprice_decimal_digits() { return CurrentMemory().fiscalization.uchUnitPriceDecimals; }
    uint16_t ticket_get_current_item_number() { return CurrentMemory().ticket.wCurrentItem; }
    bool clock_get_summer_clock() const { return false; }
    void clock_get_today_calendar(uint16_t* day, uint32_t* time) { ejfw::CAL_GetTodayCalendar(day, time); }
    int bios_rtc_read(ejfw::tRTCDateTime_OLD* rtc) { return ejfw::bios_rtc_read(rtc); }
    int bios_rtc_write(const ejfw::tRTCDateTime_OLD* rtc) { return ejfw::bios_rtc_write(rtc); }
    void status_fisdoc_time_set(uint32_t) {}
    void status_operational_time_set(uint32_t) {}
    // Message m (1 to 453) of the older table: the firmware text with every
    // byte above 0x7F written as the two-byte UTF-8 form of that byte read as
    // ISO 8859-1; message 0 and numbers above 453 are the empty text.
    tString_OLD* message_get(tMessage_OLD m, tString_OLD* out);
    static void _cotepe_get_dword_string(uint32_t value, uint8_t width, tString_OLD* out);

    // ----- template limits (the older forms)
    // The unit-price decimals are the replayed fiscalization record's while
    // the output flag is on, else the fiscalization data's.
    void select_item_template_limits(uint16_t templateNumber, uint8_t* priceBytes, uint8_t* priceDigits,
                                     tBinary_OLD* quantity, uint8_t* quantityBytes, uint8_t* quantityDigits);
    static void select_partial_void_limits(uint16_t templateNumber, uint16_t* bytes, uint16_t* digits) {
        ejfw::select_partial_void_limits_OLD(templateNumber, bytes, digits);
    }
    static void select_increase_discount_template_limit(const uint16_t* templateNumber, uint16_t* bytes) {
        ejfw::select_increase_discount_template_limit1(templateNumber, bytes);
    }
    static void shrink_dword(uint32_t value, uint8_t* out, uint16_t* length) {
        ejfw::shrink_dword(value, out, length, false, ejfw::EJGeneration::Old);
    }
    static tError ticket_discount_calculate_amount(const tBinary_OLD* percentage, const tBinary_OLD* base,
                                                   tBinary_OLD* result) {
        return ejfw::ticket_discount_calculate_amount(percentage, base, result, ejfw::EJGeneration::Old);
    }

    // ----- free-text fields (no compact column)
    static void free_text_add_string_field(uint8_t* line, uint16_t lineSize, const uint8_t* text, uint16_t textSize,
                                           uint8_t column, bool* hasCR, uint8_t* count) {
        ejfw::free_text_add_string_field(line, lineSize, text, textSize, column, hasCR, count, nullptr,
                                         ejfw::EJGeneration::Old);
    }
    static void free_text_add_numeric_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed,
                                            uint16_t packedSize, uint8_t column, bool* hasCR, uint8_t* count) {
        ejfw::free_text_add_numeric_field(line, lineSize, packed, packedSize, column, hasCR, count, nullptr,
                                          ejfw::EJGeneration::Old);
    }
    static void free_text_add_numeric_sep_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed,
                                                uint16_t packedSize, uint8_t separator, uint8_t column, bool* hasCR,
                                                uint8_t* count) {
        ejfw::free_text_add_numeric_sep_field(line, lineSize, packed, packedSize, separator, column, hasCR, count,
                                              nullptr, ejfw::EJGeneration::Old);
    }
    static bool free_text_lookup_new_lines(const uint8_t* text, uint16_t textSize, uint8_t* count) {
        return ejfw::free_text_lookup_new_lines(text, textSize, count, ejfw::EJGeneration::Old);
    }

    // ----- the reading's chunk
    ejfw::tEJReadingState_OLD& ReadingState() { return stReading; }
    // One unit into the chunk while the output flag is on; the chunk-full flag.
    bool _ej_check_and_write_on_buffer(const uint8_t* data, uint16_t length);
    bool ej_serial_buffer_is_full() const;

    // ----- the ticket rebuilders (ejticket_old.h): 0 written or the chunk
    // filled, 1 the journal ended
    int recover_fiscal_ticket(uint8_t user, uint32_t coo) { return clsTickets.recover_fiscal_ticket(user, coo); }
    int recover_nonfiscal_ticket(uint8_t user, uint32_t coo) { return clsTickets.recover_nonfiscal_ticket(user, coo); }
    int recover_ccd(uint8_t user, uint32_t coo) { return clsTickets.recover_ccd(user, coo); }
    int recover_void_ticket(uint8_t user, uint32_t coo) { return clsTickets.recover_void_ticket(user, coo); }

    // ----- the report and event rebuilders and the initial documents (ejevents_old.h)
    int recover_report_Z(uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        return clsEvents.recover_report_Z(user, coo, payments, nonfiscal, manager);
    }
    int recover_report_MF(uint8_t user, uint32_t coo) { return clsEvents.recover_report_MF(user, coo); }
    int recover_report_X(uint8_t user, uint32_t coo) { return clsEvents.recover_report_X(user, coo); }
    int recover_techinical_in(uint8_t user, uint32_t coo) { return clsEvents.recover_techinical_in(user, coo); }
    int recover_techinical_out(uint8_t user, uint32_t coo) { return clsEvents.recover_techinical_out(user, coo); }
    int recover_open_day(uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        return clsEvents.recover_open_day(user, coo, payments, nonfiscal, manager);
    }
    bool recover_ej_data() { return clsEvents.recover_ej_data(); }
    bool recover_serialization_data() { return clsEvents.recover_serialization_data(); }
    void recover_fiscalization_data(uint16_t* date, uint32_t* time, bool write) {
        clsEvents.recover_fiscalization_data(date, time, write);
    }
    void recover_special_messages_off() { clsEvents.recover_special_messages_off(); }
    // The keys byte: cleared by the Z report, set from its keys record.
    uint8_t& KeysByte() { return uchKeys; }
    // ----- the manager report (ejmanager_old.h): 0 written or the chunk filled, 1 the journal ended
    int recover_manager_report(uint8_t user, uint32_t coo) { return clsManager.recover_manager_report(user, coo); }
    // The run of special messages from the record peeked into *number and
    // *type (ejspecialmessages_old.h); true when the journal ended.
    bool _ej_start_special_messages_recover(uint16_t* number, tEJTemplateType_OLD* type, bool skip) {
        return clsManager._ej_start_special_messages_recover(number, type, skip);
    }

    // ----- the document dispatcher (ejdispatch.h)
    // The rebuilders this reader runs: the library's unless replaced.
    ejfw::tEJRebuilders<CZavroEJInterface>& Rebuilders() { return stRebuilders; }
    // Runs the rebuilder of the document type (21 to 27, 29 and 30 as their
    // type - 20) over the document at coo; false when the type has none.
    bool _recover_select_template(uint16_t documentType, uint8_t user, uint32_t coo, uint16_t* payments = nullptr,
                                  uint16_t* nonFiscal = nullptr, uint16_t* managers = nullptr);

    // ----- the read commands (ejreadcmd_old.cpp)
    // Bytes of a chunk a reading fills: 2,048, or fewer for readers that
    // take smaller chunks (at least the largest unit).
    void vSetChunkLimit(uint16_t limit);
    // A reading by COO; request a tEJReadBySerialRequest_OLD (its range
    // lowered in place), reply a tEJReadBySerialReply. A result code.
    int command_ej_read_by_serial(void* request, void* reply);
    // A reading by date; request a tEJReadByDateRequest_OLD, reply a tEJReadByDateReply.
    int command_ej_read_by_date(void* request, void* reply);
    bool recover_ej_by_serial(uint32_t first, uint32_t last, uint8_t user, bool firstCall, bool extend);
    bool recover_initial_data(uint8_t user);
    void _ej_GetDocumentLimits(uint32_t* first, uint32_t* last, uint8_t user);
    int fEJ_read_by_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header, bool firstCall);
    int fEJ_read_by_journal_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header, bool firstCall,
                                 uint32_t* firstCoo, uint32_t* lastCoo);
    void recover_ej_by_date(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay, uint16_t lastDay,
                            uint32_t* low, uint32_t* high);
    void recover_ej_by_journal(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay, uint16_t lastDay,
                               uint32_t* low, uint32_t* high);
    void recover_first_by_date(uint8_t user, uint16_t firstDay, uint32_t start, uint32_t min, uint32_t* first);
    void recover_last_by_date(uint8_t user, uint16_t lastDay, uint32_t start, uint32_t max, uint32_t* last);
    void get_header_date(uint16_t type, uint16_t* day, uint32_t* time, uint8_t user);
    bool recover_fiscal_date(uint32_t coo, uint8_t user);
    // Not used by the readings: the date and time of the closing record at
    // the walk position by its template (1149 to 1160 or 1169 to 1180).
    void get_footer_date(uint16_t number, uint16_t* day, uint32_t* time, uint8_t* flags);
    // Not used by the readings: the journal's user and the last technical
    // intervention out, as the third-generation reader's search.
    bool recover_search_techinical_out(uint8_t* user, uint32_t* coo);

    // ----- the journal's last COO: the COO counter and the COO of the last
    // document-opening record (the key's first byte masked by the record format)
    template <class Records>
    void get_COO(Records& records, uint32_t* counter, uint32_t* last);

    // Counts of the reading's costly steps (for benchmarks and tests).
    struct tReadingCounts {
        uint32_t dwStoreStarts;  // start-ups of the board's storage over an image
        uint32_t dwStartWalks;   // walks back to the start of the first COO's day
    };
    const tReadingCounts& ReadingCounts() const { return stCounts; }

private:
    tReadingCounts stCounts{};
    int iBoard = 0;
    ejfw::tFirmwareMemory_OLD stLive{};
    ejfw::tFirmwareMemory_OLD stMirror{};
    ejfw::tEJReadingState_OLD stReading{};
    ejfw::CEJHeldUnits clsHeld;  // the rest of a cut document
    uint16_t wChunk = ejfw::EJ_CHUNK_LIMIT_OLD;
    uint8_t uchUnitPriceDecimals = 0;
    uint8_t uchRecordFormat = 1;
    bool bEndMark = false;
    uint8_t uchKeys = 0;
    bool abStatusFlags[ejfw::EJ_STATUS_FLAGS_OLD]{};
    uint16_t wFooterDay = 0;
    uint32_t dwFooterTime = 0;
    uint8_t abFreeTextLine[ejfw::EJ_FREE_TEXT_LINE]{};
    ejfw::tReportWorkArea stReportWork{};
    uint16_t wStoredJournalDay = 0;
    uint32_t dwStoredJournalTime = 0;
    CZavroBiosHI clsBoard1;
    CZavroBiosHII clsStore2;
    Storage clsStorage{iBoard, clsBoard1, clsStore2};
    ejfw::CEJJournal<CZavroEJInterface, Storage> clsJournal{*this, clsStorage};
    Reports clsReports{*this, clsJournal};
    ejfw::CEJFreeLineText<CZavroEJInterface, ejfw::CEJJournal<CZavroEJInterface, Storage>> clsFreeLines{*this,
                                                                                                      clsJournal};
    ejfw::CEJTicketRecovery_OLD<CZavroEJInterface, ejfw::CEJJournal<CZavroEJInterface, Storage>> clsTickets{*this,
                                                                                                         clsJournal};
    ejfw::CEJEvents_OLD<CZavroEJInterface, ejfw::CEJJournal<CZavroEJInterface, Storage>> clsEvents{*this, clsJournal};
    ejfw::CEJManagerReport_OLD<CZavroEJInterface, ejfw::CEJJournal<CZavroEJInterface, Storage>> clsManager{*this,
                                                                                                       clsJournal};
    ejfw::tEJRebuilders<CZavroEJInterface> stRebuilders = ejfw::stLibraryRebuilders<CZavroEJInterface>();
    // The journal's user number and COO limits, read once per image.
    ejfw::tEJReadingJournal stJournalOfReading{};
    // Reads the journal's user number and COO limits unless they are known
    // (the image is read-only: they change only when the store is started
    // over an image again).
    void vReadingJournal();
    // Another image: its user number, limits and date ranges are read anew.
    void vForgetJournal();
    // The date-range cache of readings by date.
    struct tDateRangeCache {
        bool bValid;
        uint32_t dwFirstCoo;
        uint32_t dwLastCoo;
        uint16_t wFirstDay;
        uint16_t wLastDay;
        uint8_t uchHeader;
    } stDateCache{};
    // The start walk of a reading's first call: the COO its documents start at.
    uint32_t dwStartWalk(uint32_t first, uint32_t min, uint8_t user);
    // The day range as a COO range; false with the result code when there is none.
    bool bDaysToCoos(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool byJournal, uint32_t* low,
                     uint32_t* high, int* result);
    // The COO range of the day range, from the cache or found now (*computed); false with the result code.
    bool bCachedRange(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header, bool firstCall, bool byJournal,
                      int* result, bool* computed);
    int iRunCooReading(uint32_t first, uint32_t last, uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header,
                       bool firstCall);
};

template <class Records>
void CZavroEJInterface::get_COO(Records& records, uint32_t* counter, uint32_t* last) {
    *counter = counters_get_value(ejfw::COUNTER_OLD_COO);
    *last = ejfw::dwLastDocumentCoo(records, uchRecordFormat == 1 ? 0x7F : 0x0F);
}
