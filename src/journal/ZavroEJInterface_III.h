// The generation-III journal reader: the printer's journal firmware carried
// over as one object whose members are the firmware's global memory (live
// and mirror copies of the state, status flags, counters, accumulators,
// serialization and fiscalization data, the journal period, the payment,
// VAT and non-fiscal registers) over the journal flash store it holds.
//
// While the mirror flag (status flag 1) is on, every accessor works on the
// mirror memory, otherwise on the live memory; the register modules and the
// second status record are reached through pointers that the switch
// operations set. The two memories are separate buffers. The decimal, text
// and calendar operations are the functions of namespace ejfw.
//
// The journal's records are read through journal(): the record access and
// the record decoders over the store this object holds (ejrtvrcd.h), which
// write into the reading's chunk through _ej_write_on_buffer.
//
// The replay-start search, get_COO and serialize_check_serialnumber read the
// journal through a record source (the reader's record access, or a scripted
// journal in tests) that offers the record-access and header-decoding
// operations under their firmware names; see ejrecovery.h.
//
// Threads: none; one reading at a time, from the caller's thread.
#pragma once

#include <cstdint>

#include "flashstore/ZavroBios.h"
#include "journal/binary.h"
#include "journal/calendar.h"
#include "journal/ejcommand.h"
#include "journal/ejdispatch.h"
#include "journal/ejfreeline.h"
#include "journal/ejhelpers.h"
#include "journal/ejhndlr.h"
#include "journal/ejlimits.h"
#include "journal/ejmemory.h"
#include "journal/ejreading.h"
#include "journal/ejreports.h"
#include "journal/ejrtvrcd.h"
#include "journal/ejtables.h"
#include "journal/ejticket.h"
#include "journal/fstring.h"

class CZavroEJInterface_III {
public:
    using tString = ejfw::tString;
    using tBinary = ejfw::tBinary;
    using tError = ejfw::tError;
    using tCounter = ejfw::tCounter;
    using tAccumulator = ejfw::tAccumulator;
    using tMessage = ejfw::tMessage;

    CZavroEJInterface_III() = default;
    CZavroEJInterface_III(const CZavroEJInterface_III&) = delete;
    CZavroEJInterface_III& operator=(const CZavroEJInterface_III&) = delete;

    // ----- journal storage
    // Hands the dump image to the store, which opens it read-only on first
    // access (the store keeps its own changes in memory, never in the file).
    // 0, or 1 when the store refused the path.
    int NAND_SetMFDFile(const char* path);
    // Brings the journal storage up over that image; the store's status
    // unchanged (0 or 2 when the journal is usable).
    int CEJInit_III();
    int NAND_CloseMFDFile();
    // A new dump is bound: the serialization data, the fiscalization data
    // (user number included) and the journal period of both memories go back
    // to their defaults, so that nothing of the previous printer's journal
    // carries over. Called once per reading, before its first chunk.
    void vBeginReading();
    CZavroBiosHIII& bios() { return clsBios; }
    // The record access and decoders over the store.
    ejfw::CEJJournal_III<CZavroEJInterface_III, CZavroBiosHIII>& journal() { return clsJournal; }

    // ----- document rebuilding (ejticket.h, ejfreeline.h, ejspecialmessages.h)
    using Journal_III = ejfw::CEJJournal_III<CZavroEJInterface_III, CZavroBiosHIII>;
    ejfw::CEJTicketRecovery_III<CZavroEJInterface_III, Journal_III>& tickets() { return clsTickets; }
    int recover_fiscal_ticket(uint8_t user, uint32_t coo) { return clsTickets.recover_fiscal_ticket(user, coo); }
    int recover_nonfiscal_ticket(uint8_t user, uint32_t coo) { return clsTickets.recover_nonfiscal_ticket(user, coo); }
    int recover_ccd(uint8_t user, uint32_t coo) { return clsTickets.recover_ccd(user, coo); }
    int recover_void_ticket(uint8_t user, uint32_t coo) { return clsTickets.recover_void_ticket(user, coo); }
    int recover_new_operator(uint16_t number) { return clsJournal.recover_new_operator(number); }
    int recover_item_configuration_data(bool write, uint8_t* configuration) {
        return clsJournal.recover_item_configuration_data(write, configuration);
    }
    void _ej_start_special_messages_recover(bool skip) {
        clsTickets.messages()._ej_start_special_messages_recover(skip);
    }
    int _ej_recover_user01_registers(uint16_t number, bool skip) {
        return clsTickets.messages()._ej_recover_user01_registers(number, skip);
    }
    // The free-line decoders: template number, line, line-ended flag, line-end count, line size.
    ejfw::CEJFreeLineText_III<CZavroEJInterface_III, Journal_III>& freeLines() { return clsTickets.freeLines(); }

    // ----- the reading's chunk (ejreading.h)
    ejfw::tEJReadingState& ReadingState() { return stReading; }
    ejfw::tEJNodeTables& NodeTables() { return stNodes; }
    // One unit into the chunk while the output flag is on (bit 0 of the
    // flags set, a length not 0); the chunk-full flag.
    bool _ej_write_on_buffer(const uint8_t* data, uint16_t length, uint8_t flags);
    bool ej_serial_buffer_is_full() const;
    void node_set_compact_mode(bool on) { stNodes.uchCompactMode = on; }
    bool node_get_compact_mode() const { return stNodes.uchCompactMode != 0; }
    void node_set_enable_table(bool on) { stNodes.uchTableEnabled = on; }
    bool node_get_enable_table() const { return stNodes.uchTableEnabled != 0; }

    // ----- the document dispatcher (ejdispatch.h)
    // The rebuilders this reader runs: the library's unless replaced.
    ejfw::tEJRebuilders<CZavroEJInterface_III>& Rebuilders() { return stRebuilders; }
    // Runs the rebuilder of the document type over the document at coo (the
    // walk on its opening record); false when the type has none, and then
    // nothing is written or changed. Null cursors stand for cursors at 0.
    bool _recover_select_template(uint16_t documentType, uint8_t user, uint32_t coo, uint16_t* payments = nullptr,
                                  uint16_t* nonFiscal = nullptr, uint16_t* managers = nullptr);

    // ----- the read commands and the MFD image envelope (ejreadcmd.cpp)
    // A reading by COO; request a tEJReadBySerialRequest (its range clipped
    // in place), reply a tEJReadBySerialReply. A result code (ejcommand.h).
    int command_ej_read_by_serial(void* request, void* reply);
    // A reading by date; request a tEJReadByDateRequest, reply a tEJReadByDateReply.
    int command_ej_read_by_date(void* request, void* reply);
    // The replay driver: one chunk of the reading; the more-data flag.
    bool recover_ej_by_serial(uint32_t first, uint32_t last, uint8_t user, bool firstCall, bool extend);
    uint16_t recover_serial_reading_header(uint32_t firstCoo, uint32_t lastCoo, uint16_t firstCrz, uint16_t lastCrz,
                                           const uint16_t* firstDay, const uint16_t* lastDay, uint8_t kind,
                                           uint8_t* chunk, uint16_t* length);
    // The text left-filled with fill to width characters (a longer text keeps its first width).
    static uint16_t _fill_left(const tString* text, uint8_t fill, uint16_t width, uint8_t* target);
    // The ECF serial number and the journal module's identification, 21
    // bytes each, from the user-0 documents 0 and 1; false when either is
    // missing or the journal ends inside one (what was found is written).
    bool fEJ_get_serialization_number(uint8_t* serial, uint8_t* module);
    bool recover_initial_data(uint8_t user);
    void recover_additional_config_data(uint8_t user, uint32_t coo);
    // Called by the rebuilders at the end of a document: the special
    // messages that follow it, during readings by COO or over the mirror.
    void recover_special_messages_off();
    // The settings block (records 1923 to 1924); the chunk-full flag.
    bool fEJ_WriteSettings(bool dryRun);
    // The journal's first and last COO (both 0 for an empty journal).
    void _ej_GetDocumentLimits(uint32_t* first, uint32_t* last, uint8_t user);
    // Node tables of compact readings.
    void node_table_initialization();
    bool node_add_datablock(uint16_t block, uint16_t* identifier);
    bool node_print_item();
    bool node_print_datablock();
    // Bytes of a chunk a reading fills: 4,256, or fewer (at least the
    // reading header and the largest unit) for readers that take smaller chunks.
    void vSetChunkLimit(uint16_t limit);
    uint16_t wChunkLimit() const { return wChunk; }
    // Counts of the reading's costly steps (for benchmarks and tests).
    struct tReadingCounts {
        uint32_t dwStoreStarts;    // start-ups of the journal storage over an image
        uint32_t dwSilentReplays;  // settings phases that replayed the journal
        uint32_t dwLimitLookups;   // times the journal's user number and COO limits were read
        uint32_t dwDateConversions;  // day ranges turned into COO ranges (not taken from the cache)
        uint32_t dwMarkerWalks;      // walks over the marker documents that narrowed a day range
    };
    const tReadingCounts& ReadingCounts() const { return stCounts; }

    // ----- date ranges (ejdaterange.cpp)
    int fEJ_read_by_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header, bool firstCall,
                         bool compact);
    int fEJ_read_by_journal_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header, bool firstCall,
                                 bool compact, uint32_t* firstCoo, uint32_t* lastCoo);
    void recover_ej_by_date(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay, uint16_t lastDay,
                            uint32_t* low, uint32_t* high);
    void recover_ej_by_journal(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay, uint16_t lastDay,
                               uint32_t* low, uint32_t* high);
    void recover_first_by_date(uint8_t user, uint16_t firstDay, uint32_t start, uint32_t min, uint32_t* first);
    void recover_last_by_date(uint8_t user, uint16_t lastDay, uint32_t start, uint32_t max, uint32_t* last);
    void get_header_date(uint16_t type, uint16_t* day, uint32_t* time, uint8_t user);
    // Not used by the readings: the date and time of the closing record at
    // the walk position by its template (flags: its flag byte; any output
    // may be null), and the journal period set from the day opening of a
    // COO's day (true when the walk reached COO 1 without one).
    void get_footer_date(uint16_t number, uint16_t* day, uint32_t* time, uint8_t* flags);
    bool recover_fiscal_date(uint32_t coo, uint8_t user);
    // Not used by the readings: the journal's user number and the last
    // technical intervention out, searched down from the journal's last COO
    // (turning up past a technical intervention in that follows a day
    // opening, or the day opening a Z report names); true when found, the
    // COO where the search stopped (the first COO when it ran below it).
    bool recover_search_techinical_out(uint8_t* user, uint32_t* coo);

    // ----- the item decoder's work area
    ejfw::tTicketWorkArea& TicketWork() { return stTicketWork; }

    // ----- reports, events, settings and change records (ejreports.h)
    using Reports = ejfw::CEJReports_III<CZavroEJInterface_III, Journal_III>;
    Reports& reports() { return clsReports; }
    ejfw::tReportWorkArea& ReportWork() { return stReportWork; }
    int recover_report_Z(uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        return clsReports.recover_report_Z(user, coo, payments, nonfiscal, manager);
    }
    int recover_report_MF(uint8_t user, uint32_t coo) { return clsReports.recover_report_MF(user, coo); }
    int recover_report_X(uint8_t user, uint32_t coo) { return clsReports.recover_report_X(user, coo); }
    int recover_manager_report(uint8_t user, uint32_t coo) { return clsReports.recover_manager_report(user, coo); }
    int recover_open_day(uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        return clsReports.recover_open_day(user, coo, payments, nonfiscal, manager);
    }
    int recover_techinical_in(uint8_t user, uint32_t coo) { return clsReports.recover_techinical_in(user, coo); }
    int recover_techinical_out(uint8_t user, uint32_t coo) { return clsReports.recover_techinical_out(user, coo); }
    bool recover_ej_data() { return clsReports.recover_ej_data(); }
    bool recover_serialization_data() { return clsReports.recover_serialization_data(); }
    void recover_fiscalization_data(uint16_t* date, uint32_t* time, bool write) {
        clsReports.recover_fiscalization_data(date, time, write);
    }
    int recover_settings(uint16_t number, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        return clsReports.recover_settings(number, payments, nonfiscal, manager);
    }
    static void _recover_attributes(const uint8_t* source, tString* text) {
        Reports::_recover_attributes(source, text);
    }
    bool _ej_read_coo_adjust(uint8_t user, uint32_t* firstCoo, uint32_t* lastCoo, uint16_t date, uint8_t mode) {
        return clsReports._ej_read_coo_adjust(user, firstCoo, lastCoo, date, mode);
    }
    // ----- data blocks of compact readings' free lines (ejdatablocknode.cpp)
    // The free-text work buffer becomes the current node's reference and the
    // text length the columns it saves (0 to what the compact column can take).
    void _recover_set_datablock_node(int* length);
    uint8_t* FreeTextWork() { return abFreeTextWork; }
    // The line attributes (2145) read before a free line, and the line being rebuilt.
    uint8_t* AttributeBuffer() { return abAttributes; }
    uint8_t* LineBuffer() { return abLine; }

    // ----- free-text fields on a line, with the compact column (ejlimits.h)
    void free_text_reset_compact_column() { ejfw::free_text_reset_compact_column(&stCompact); }
    void free_text_add_compact_column(uint8_t width, bool on) {
        ejfw::free_text_add_compact_column(&stCompact, width, on);
    }
    void free_text_add_string_field(uint8_t* line, uint16_t lineSize, const uint8_t* text, uint16_t textSize,
                                    uint8_t column, bool* hasCR, uint8_t* count) {
        ejfw::free_text_add_string_field(line, lineSize, text, textSize, column, hasCR, count, &stCompact);
    }
    void free_text_add_numeric_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed, uint16_t packedSize,
                                     uint8_t column, bool* hasCR, uint8_t* count) {
        ejfw::free_text_add_numeric_field(line, lineSize, packed, packedSize, column, hasCR, count, &stCompact);
    }
    void free_text_add_numeric_sep_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed,
                                         uint16_t packedSize, uint8_t separator, uint8_t column, bool* hasCR,
                                         uint8_t* count) {
        ejfw::free_text_add_numeric_sep_field(line, lineSize, packed, packedSize, separator, column, hasCR, count,
                                              &stCompact);
    }

    // ----- memory switch and initialisation
    void recovery_set_mode(bool on);
    void recovery_switch_memory(bool on);
    void status_switch_memory(bool on);
    void global_memory_mirror(bool full);
    void global_memory_mirror_after_bitmap(bool full);
    void journal_initialization();

    // ----- status flags and records
    bool& StatusFlag(ejfw::tEJStatusFlag flag) { return abStatusFlags[flag]; }
    bool status_is_flag_active(bool flag) const { return flag; }
    void status_set_flag(bool* flag, bool value) { *flag = value; }
    void status_fisdoc_time_set(uint32_t time);
    void status_operational_time_set(uint32_t time);
    void status_fisdoc_time_clear();
    void status_operational_time_clear();
    uint8_t status_get_dip_switch_state() const;
    uint8_t status_get_last_document() const { return 0; }
    uint8_t status_get_document_in_progress() const { return 0; }

    // ----- the memory in use (mirror or live) and its parts
    ejfw::tFirmwareMemory& CurrentMemory() { return abStatusFlags[ejfw::FLAG_MIRROR] ? stMirror : stLive; }
    ejfw::tFirmwareMemory& LiveMemory() { return stLive; }
    ejfw::tFirmwareMemory& MirrorMemory() { return stMirror; }

    // ----- journal period, document opening, ticket
    void journal_period_set_date_time(uint16_t day, uint32_t time);
    uint16_t journal_period_get_opening_date();
    uint32_t journal_period_get_opening_time();
    void document_force_doc_open_datetime(uint16_t day, uint32_t time);
    void document_get_doc_open_datetime(uint16_t* day, uint32_t* time) const {
        *day = wDocumentOpeningDay;
        *time = dwDocumentOpeningTime;
    }
    void ticket_clear_item_number();
    uint16_t ticket_get_current_item_number();
    void _ticket_set_phase(ejfw::tTicketPhase phase);

    // ----- counters
    void counters_initialization();
    // Lifetime counters (18 to 40, 43 to 52) := 0.
    void _counters_init_lifetime();
    void counters_set_value(tCounter id, uint32_t value);
    void counters_inc(tCounter id);
    uint32_t counters_get_value(tCounter id, uint32_t* out = nullptr);
    static bool _counters_is_transaction(tCounter id);
    static bool _counters_is_daily(tCounter id);
    static bool _counters_is_lifetime(tCounter id);

    // ----- accumulators
    void accumulators_initialization();
    tError accumulators_set_value(tAccumulator id, const tBinary* value);
    void accumulators_get_value(tAccumulator id, tBinary* out);
    tError _accumulators_internal_set(tAccumulator id, const tBinary* value);
    // Daily accumulators (28 to 50) := 0 with 15 integer digits.
    void _accumulators_init_daily();

    // ----- user lines
    void user_lines_initialization();
    void user_trailer_get_operator(tString* out);
    void user_save_last_consumer_data(ejfw::tConsumerState state);

    // ----- fiscalization and serialization data
    void fiscalize_initialization();
    void fiscalize_data_initialization();
    uint8_t fiscalize_get_user_number();
    uint8_t fiscalize_get_quantity_decimal_digits();
    uint8_t fiscalize_get_unitprice_decimal_digits();
    uint8_t fiscalize_is_round_status();
    uint8_t fiscalize_is_owner_status();
    void fiscalize_get_gt_codification(uint8_t* out);
    void fiscalize_get_money_symbol(uint8_t* out);
    void fiscalize_get_printing_lines(ejfw::tFiscalizationPrintingLines* lines);
    void serialize_initialization();
    void serialize_recover_microcode_version(uint8_t major, uint8_t minor, uint8_t release);
    void serialize_get_data(ejfw::tSerializationData* out);
    static void version_get_number(uint8_t* major, uint8_t* minor, uint8_t* release);
    static uint16_t version_get_build_number();
    uint16_t _trailer_get_microcode_version(tString* out);

    // ----- clock and messages
    void clock_set_summer_clock(bool on);
    bool clock_get_summer_clock() const { return false; }
    void clock_get_today_calendar(uint16_t* day, uint32_t* time);
    void clock_calendar_to_string(uint16_t day, uint32_t time, tString* out, bool summer);
    int bios_rtc_read(ejfw::tRTCDateTime* rtc) { return ejfw::bios_rtc_read(rtc); }
    int bios_rtc_write(const ejfw::tRTCDateTime* rtc) { return ejfw::bios_rtc_write(rtc); }
    tString* message_get(tMessage m, tString* out);
    static void _cotepe_get_dword_string(uint32_t value, uint8_t width, ejfw::tStr* out);

    // ----- replay start and the journal's own numbers (ejrecovery.h)
    template <class Records>
    void recovery_ej_last_xz_coo(Records& records, uint8_t user, uint32_t* start, const uint32_t* limit, uint32_t low,
                                 uint32_t high);
    template <class Records>
    bool _recovery_set_last_open_journal(Records& records, uint8_t user, uint32_t coo);
    template <class Records>
    bool _recovery_get_ej_last_open_journal(Records& records, uint8_t user, uint32_t coo, uint32_t* found);
    template <class Records>
    void get_COO(Records& records, uint32_t* counter, uint32_t* last);
    template <class Records>
    bool serialize_check_serialnumber(Records& records, bool compare);

    // ----- payments, VAT rates and non-fiscal registers (ejregisters.cpp)
    void nfr_switch_memory();
    void payments_switch_memory();
    void vats_switch_memoy();
    tError nfr_init_not_fiscal_doc();
    void nfr_initialization();
    void nfr_daily_reset();
    tError nfr_init_gerencial_doc();
    void _nfr_transaction_init();
    void payments_amounts_initialization();
    void _payments_init_transaction();
    void _payments_init_daily();
    void payments_types_initialization();
    void vats_initialization();
    void vats_table_initialize();

    tError nfr_get_not_fiscal_doc(ejfw::NfrDocumentInfo* info, bool daily);
    tError nfr_get_gerencial_doc(uint8_t reg, tString* name, tString* count);
    void nfr_non_fiscal_counter_state(bool state);
    static tError _nfr_compress_decompress_amount(tBinary* first, tBinary* second, tBinary* third,
                                                  ejfw::tNotFiscalEntry* entry, bool decompress);
    uint8_t payments_types_get_number();
    static bool payments_types_is_valid_number(uint8_t type);
    bool _payments_types_internal_get_data(uint8_t type, tString* description, bool* ccd);
    bool payments_types_get_desc(uint8_t type, tString* description);
    bool payments_types_is_ccd(uint8_t type);
    tError payments_get_daily_values(uint8_t type, tBinary* out);
    tError _payments_internal_get_values(uint8_t type, tBinary* out, bool daily);
    uint8_t vats_rate_total_number();
    bool vats_get_rate(uint16_t n, ejfw::tVatInfo* info, ejfw::tVatInfoType type);
    static void vats_decompress_st_symbol(uint8_t code, tString* out);
    void _vats_prepare_response(ejfw::tVatInfo* info, const tBinary* rate, const tBinary* tax, const tBinary* base,
                                uint16_t n, ejfw::tVatInfoType type);
    static uint32_t vats_table_get_situation(const tString* symbol);
    static bool vats_table_is_tributed_tax(const tString* symbol);

    // The register modules in use.
    ejfw::tNonFiscalModule& NonFiscal() { return *pNonFiscal; }
    ejfw::tPaymentsModule& Payments() { return *pPayments; }
    ejfw::tVatModule& Vats() { return *pVats; }

private:
    // Held units fill the chunk: it is full; true also when a unit was refused.
    bool bChunkEnded();

    // live memory and the state kept only there
    ejfw::tFirmwareMemory stLive{};
    ejfw::tCounterList astCounterLists[ejfw::EJ_COUNTER_LISTS]{};
    uint16_t wDocumentOpeningDay = 0;
    uint32_t dwDocumentOpeningTime = 0;
    // mirror memory
    ejfw::tFirmwareMemory stMirror{};
    bool abStatusFlags[ejfw::EJ_STATUS_FLAGS]{};
    // current-module pointers and the tables' search keys
    ejfw::tSecondStatusRecord* pSecondStatus = &stLive.secondStatus;
    ejfw::tNonFiscalModule* pNonFiscal = &stLive.nonFiscal;
    ejfw::tPaymentsModule* pPayments = &stLive.payments;
    ejfw::tVatModule* pVats = &stLive.vats;
    uint8_t abNfrTransactionKey[sizeof(ejfw::tNotFiscalEntry)]{};
    uint8_t abNfrDailyKey[sizeof(ejfw::tNotFiscalEntry)]{};
    uint8_t abVatTransactionKey[sizeof(ejfw::tVatEntry)]{};
    uint8_t abVatDailyKey[sizeof(ejfw::tVatEntry)]{};
    uint8_t abPaymentTransactionKey[sizeof(ejfw::tPaymentEntry)]{};
    uint8_t abPaymentDailyKey[sizeof(ejfw::tPaymentEntry)]{};
    // the journal storage, its records and the reading's chunk
    CZavroBiosHIII clsBios;
    ejfw::CEJJournal_III<CZavroEJInterface_III, CZavroBiosHIII> clsJournal{*this, clsBios};
    ejfw::CEJTicketRecovery_III<CZavroEJInterface_III, Journal_III> clsTickets{*this, clsJournal};
    ejfw::tEJReadingState stReading{};
    ejfw::CEJHeldUnits clsHeld;  // the rest of a cut document or of the end tables
    ejfw::tEJNodeTables stNodes{};
    ejfw::tTicketWorkArea stTicketWork{};
    ejfw::tCompactColumn stCompact{};
    ejfw::tReportWorkArea stReportWork{};
    Reports clsReports{*this, clsJournal};
    uint16_t wCurrentDataBlockNode = 0;
    uint8_t abFreeTextWork[ejfw::EJ_FREE_TEXT_WORK]{};
    uint8_t abAttributes[ejfw::EJ_ATTRIBUTE_BUFFER]{};
    uint8_t abLine[ejfw::EJ_LINE_BUFFER]{};
    ejfw::tEJRebuilders<CZavroEJInterface_III> stRebuilders = ejfw::stLibraryRebuilders<CZavroEJInterface_III>();
    uint16_t wChunk = ejfw::EJ_CHUNK_LIMIT;
    // The journal's user number and COO limits, read once per image.
    ejfw::tEJReadingJournal stJournalOfReading{};
    uint32_t dwReplayStart = 0;
    tReadingCounts stCounts{};
    // The date-range cache of readings by date.
    struct tDateRangeCache {
        bool bValid;
        uint32_t dwFirstCoo;
        uint32_t dwLastCoo;
        uint16_t wFirstDay;
        uint16_t wLastDay;
        uint8_t uchHeader;
        uint64_t qwImage;  // the image the range was found in
    } stDateCache{};
    uint64_t qwImageBinding = 0;  // changes with every image handed to the store
    // Reads the journal's user number and COO limits unless they are known
    // (the image is read-only: they change only when the store is started
    // over an image again).
    void vReadingJournal();
    bool bDocumentInProgress();
    bool bTableEntry(uint16_t identifier, const uint8_t* data, uint16_t length, uint32_t* total);
    bool bTableTotal(uint32_t total);
    // The COO range of a day range; false with the result code when there is none.
    bool bDaysToCoos(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool byJournal, uint32_t* low,
                     uint32_t* high, int* result);
    int iReadByDays(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header, bool firstCall, bool compact,
                    bool byJournal, uint32_t* firstCoo, uint32_t* lastCoo);

    static int iCounterSlot(tCounter id);
    static int iAccumulatorSlot(tAccumulator id);
    void vResetDumpData(ejfw::tFirmwareMemory& memory);
};

#include "journal/ejrecovery.h"
