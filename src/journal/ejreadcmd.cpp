// The generation-III reader's read commands: the checks of a reading by COO
// and by date, the replay driver that writes one document per call, the
// reading header, the initial documents, the settings phase, the end tables
// of compact readings and the journal's COO limits.
//
// A reading never stops early or spins: a COO without a document, or with a
// document type that has no rebuilder, is passed in the same call; a
// rebuilder that returns with the chunk not full moves the reading to the
// next COO whether it completed its document or not; a unit that does not
// fit an empty chunk ends the reading with an error. A document cut by the
// chunk is rebuilt once: the units that did not fit are held and open the
// next chunks (ejreading.h).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "journal/ZavroEJInterface_III.h"
#include "journal/ejlookup.h"
#include "journal/ejsettings.h"

using namespace ejfw;

namespace {

constexpr uint8_t READING_MARK[] = {'H', 'I', 'I', 'I', 'B'};
// The kind written at the end of every reading header: a reading, whatever
// range the header describes (the identification of files takes 1 for a
// fiscal-memory file and 4 for a dump).
constexpr uint8_t READING_HEADER_KIND = 2;
constexpr uint16_t SERIAL_BYTES = 21;
constexpr uint16_t SERIAL_WIDTH = 20, MODULE_WIDTH = 19;
constexpr uint32_t COO_WRAP = 1000000;
constexpr uint16_t ITEM_DATA_MOST = 512;
constexpr uint16_t DATABLOCK_TEXT_MOST = 61;
constexpr uint16_t KEY_BYTES = 16;
constexpr uint16_t SERIALIZATION_RECORD = 93, SERIAL_OFFSET = 4;
constexpr uint16_t NEW_MFD_TEXT_BYTES = 23;
constexpr uint16_t TEMPLATE_ITEM_CONFIGURATION = 1947;
constexpr uint8_t UNIT = 1;
const uint8_t TABLE_MARK[2] = {EJ_CONTINUATION_MARK, EJ_CONTINUATION_MARK};

// The COO in a document key (bit 7 of the first byte is the user bit).
uint32_t dwKeyCoo(const uint8_t* key) {
    return static_cast<uint32_t>(key[0] & 0x7F) << 16 | static_cast<uint32_t>(key[1]) << 8 | key[2];
}

void vLe16(uint8_t* out, uint16_t v) {
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}

void vLe32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Writes the C text through _fill_left.
uint16_t wFilled(const char* text, uint8_t fill, uint16_t width, uint8_t* target) {
    CZavroEJInterface_III::tString s;
    STR_InitFullWidth(&s);
    STR_FromCString(&s, text);
    return CZavroEJInterface_III::_fill_left(&s, fill, width, target);
}

uint16_t wNumber(uint32_t value, uint16_t width, uint8_t* target) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(value));
    return wFilled(digits, '0', width, target);
}

// A date as DDMMYYYY, eight '0' characters when it is not given or not a date.
uint16_t wDayText(const uint16_t* day, uint8_t* target) {
    CZavroEJInterface_III::tString s;
    STR_InitFullWidth(&s);
    if (day == nullptr || !CAL_DateToString(&s, *day, DATE_DDMMYYYY, 0)) STR_Reset(&s);
    return CZavroEJInterface_III::_fill_left(&s, '0', 8, target);
}

uint16_t wTimeText(uint32_t time, uint8_t* target) {
    CZavroEJInterface_III::tString s;
    STR_InitFullWidth(&s);
    if (!CAL_TimeToString(&s, time, TIME_HHMMSS, 0)) STR_Reset(&s);
    return CZavroEJInterface_III::_fill_left(&s, '0', 6, target);
}

// Walks past the records of the document at the walk position up to and
// including its closing record; false when the journal ends first.
template <class Journal>
bool bWalkToFooter(Journal& journal) {
    for (;;) {
        uint16_t number = 0;
        tEJTemplateType kind = 0;
        bool end = false;
        if (!journal.fEJ_GetNextRecordType(&number, &kind, &end) || end) return false;
        if (!journal.fEJ_SkipRecord()) return false;
        if (kind == EJ_TYPE_CLOSING) return true;
    }
}

// Past the opening record to the next record's template; false at the journal's end.
template <class Journal>
bool bNextRecordAfterOpening(Journal& journal, uint16_t* number) {
    tEJTemplateType kind = 0;
    bool end = false;
    if (!journal.fEJ_SkipRecord()) return false;
    return journal.fEJ_GetNextRecordType(number, &kind, &end) && !end;
}

}  // namespace

// ----- the chunk size and the journal of a reading

void CZavroEJInterface_III::vSetChunkLimit(uint16_t limit) { wChunk = std::min<uint16_t>(limit, EJ_CHUNK_LIMIT); }

void CZavroEJInterface_III::vReadingJournal() {
    if (stJournalOfReading.bKnown) return;
    stJournalOfReading.uchUser = clsJournal.fEJ_GetUserNumber();
    _ej_GetDocumentLimits(&stJournalOfReading.dwMin, &stJournalOfReading.dwMax, stJournalOfReading.uchUser);
    stJournalOfReading.bKnown = true;
    ++stCounts.dwLimitLookups;
}

void CZavroEJInterface_III::_ej_GetDocumentLimits(uint32_t* first, uint32_t* last, uint8_t) {
    *first = *last = 0;
    uint16_t number = 0;
    tEJTemplateType kind = 0;
    bool end = false;
    uint8_t key[KEY_BYTES] = {};
    clsJournal.fEJ_ResetToLastRecord();
    if (clsJournal.fEJ_GetNextRecordType(&number, &kind, &end) && !end) {
        // A record longer than the buffer still leaves its key in it.
        clsJournal.fEJ_RetrieveNextRecord(key, sizeof key, &end);
        if (!end) *last = dwKeyCoo(key);
    }
    clsJournal.fEJ_ResetToFirstRecord();
    while (clsJournal.fEJ_GetNextRecordType(&number, &kind, &end) && !end) {
        if (kind == EJ_TYPE_OPENING && number != DOCUMENT_SERIALIZATION && number != DOCUMENT_FISCALIZATION) {
            std::memset(key, 0, sizeof key);
            clsJournal.fEJ_RetrieveNextRecord(key, sizeof key, &end);
            if (!end) *first = dwKeyCoo(key);
            break;
        }
        if (!clsJournal.fEJ_SkipRecord()) break;
    }
    if (*first == 0 && *last != 0) *first = 1;
}

// ----- the commands

// A serialised journal (its serial number readable) with a document in progress.
bool CZavroEJInterface_III::bDocumentInProgress() {
    uint8_t serial[SERIAL_BYTES] = {}, module[SERIAL_BYTES] = {};
    return status_get_document_in_progress() && fEJ_get_serialization_number(serial, module);
}

int CZavroEJInterface_III::command_ej_read_by_serial(void* request, void* reply) {
    tEJReadBySerialRequest& in = *static_cast<tEJReadBySerialRequest*>(request);
    tEJReadBySerialReply& out = *static_cast<tEJReadBySerialReply*>(reply);
    abStatusFlags[FLAG_DAY_OPEN] = false;
    const bool firstCall = in.uchFirstCall == 1;
    vReadingJournal();
    const uint8_t user = in.uchUser;
    if (bWrongUser(user, stJournalOfReading.uchUser)) return READ_WRONG_USER;
    uint32_t first = in.dwFirstCoo, last = in.dwLastCoo;
    if ((first == 0 && firstCall && in.uchExtend == 0) || first > last) return READ_OUT_OF_RANGE;
    if (bDocumentInProgress()) return READ_DOCUMENT_IN_PROGRESS;
    if (in.uchCooAdjust == 1 &&
        (stRebuilders.pCooAdjust == nullptr ||
         stRebuilders.pCooAdjust(*this, user, &first, &last, in.wCooAdjustArgument, in.uchHeaderKind) == 0))
        return READ_OUT_OF_RANGE;
    uint32_t min = stJournalOfReading.dwMin;
    const uint32_t max = stJournalOfReading.dwMax;
    if (in.uchCooAdjust == 0) min %= COO_WRAP;
    const bool fromZero = first == 0 && in.uchExtend == 1;
    if (first < min && last < min && !fromZero) return READ_OUT_OF_RANGE;
    if (first > max && last > max) {
        if (in.uchExtend != 1 || first != last) return READ_OUT_OF_RANGE;
        first = last = max;
    }
    if (first < min && !fromZero) first = min;
    if (last > max) last = max;
    in.dwFirstCoo = first;
    in.dwLastCoo = last;
    if (min == 0 && max == 0) return READ_EMPTY_JOURNAL;

    abStatusFlags[FLAG_READING_BY_COO] = true;
    abStatusFlags[FLAG_READING_BY_COO_SEEN] = false;
    abStatusFlags[FLAG_OUTPUT] = true;
    node_set_compact_mode(in.uchCompact != 0);
    recovery_set_mode(true);
    recovery_switch_memory(true);
    if (in.uchHeaderFlag == 1) {
        if (firstCall) {
            std::memset(&stReading, 0, sizeof stReading);
            const uint16_t days[2] = {in.wFirstDay, in.wLastDay};
            const bool byCrz = in.uchHeaderKind == HEADER_BY_CRZ, byDate = in.uchHeaderKind == HEADER_BY_DATE;
            if (in.uchHeaderKind <= HEADER_BY_COO)
                recover_serial_reading_header(first, last, byCrz ? in.wFirstCrz : 0, byCrz ? in.wLastCrz : 0,
                                              byDate ? &days[0] : nullptr, byDate ? &days[1] : nullptr,
                                              READING_HEADER_KIND, stReading.abChunk, &stReading.wChunkLength);
        } else {
            stReading.wChunkLength = 0;
            std::memset(stReading.abChunk, 0, sizeof stReading.abChunk);
        }
    }
    stReading.uchInitialMissing = 0;
    const bool more = recover_ej_by_serial(first, last, user, firstCall, in.uchExtend == 1);
    stReading.uchMoreData = more;

    recovery_switch_memory(false);
    recovery_set_mode(false);
    node_set_compact_mode(false);
    abStatusFlags[FLAG_READING_BY_COO] = false;
    abStatusFlags[FLAG_READING_BY_COO_SEEN] = false;
    abStatusFlags[FLAG_OUTPUT] = false;
    return iEndSerialReading(out, stReading, stReading.wChunkLength != 0 && more);
}

int CZavroEJInterface_III::command_ej_read_by_date(void* request, void* reply) {
    const tEJReadByDateRequest& in = *static_cast<const tEJReadByDateRequest*>(request);
    tEJReadByDateReply& out = *static_cast<tEJReadByDateReply*>(reply);
    vReadingJournal();
    if (bWrongUser(in.uchUser, stJournalOfReading.uchUser)) return READ_WRONG_USER;
    if (bDocumentInProgress()) return READ_DOCUMENT_IN_PROGRESS;
    out.dwFirstCoo = 0;
    out.dwLastCoo = 0;
    int result = READ_DONE;
    if (in.uchByJournalDate == 1) {
        uint32_t firstCoo = 0, lastCoo = 0;
        result = fEJ_read_by_journal_date(in.wFirstDay, in.wLastDay, in.uchUser, in.uchHeaderFlag == 1,
                                          in.uchFirstCall == 1, in.uchCompact == 1, &firstCoo, &lastCoo);
        out.dwFirstCoo = firstCoo;
        out.dwLastCoo = lastCoo;
    } else {
        result = fEJ_read_by_date(in.wFirstDay, in.wLastDay, in.uchUser, in.uchHeaderFlag == 1,
                                  in.uchFirstCall == 1, in.uchCompact == 1);
    }
    if (result != READ_DONE) return result;
    if (in.uchHeaderFlag == 1) vFillReply(out, stReading, stReading.uchMoreData);
    return READ_DONE;
}

// ----- the replay driver

bool CZavroEJInterface_III::recover_ej_by_serial(uint32_t first, uint32_t last, uint8_t user, bool firstCall,
                                                 bool extend) {
    tEJReadingState& st = stReading;
    vStartDriverCall(st, abStatusFlags[FLAG_CHUNK_CUT], clsHeld, firstCall);
    vReadingJournal();
    const uint32_t min = stJournalOfReading.dwMin, max = stJournalOfReading.dwMax;
    if (min == 0 && max == 0) return false;
    if ((st.dwCurrentCoo > last || st.dwCurrentCoo > max) && !st.uchEndTablesPending && !clsHeld.bHolding())
        return false;

    // The initial documents; when they did not fit the first chunk, the
    // next chunks take the rest before the settings block.
    // Readings that may start at COO 0 take the initial documents on their
    // first call only, so that no call repeats them.
    const bool initialCall = firstCall && (!extend || first == 0);
    if (initialCall || st.uchInitialPending) {
        if (!recover_initial_data(user)) return false;
        st.uchInitialPending = st.uchChunkFull;
        if (st.uchChunkFull) return true;
        st.dwUnitsDelivered = 0;
        if (first == 0 && last == 0) return false;
        st.uchSettingsWritten = 0;
        return true;
    }

    if (!st.uchSettingsWritten && !extend) {
        if (!st.uchReplayDone) {
            if (abStatusFlags[FLAG_MIRROR]) global_memory_mirror(false);
            abStatusFlags[FLAG_OUTPUT] = false;
            abStatusFlags[FLAG_MUNICIPAL_REGISTRATION] = false;
            // Without a Z report, intervention or fiscalization to start
            // from, the state is rebuilt from the journal's first COO.
            dwReplayStart = min;
            recovery_ej_last_xz_coo(clsJournal, user, &dwReplayStart, &first, min, max);
            ++stCounts.dwSilentReplays;
            for (uint32_t coo = dwReplayStart; coo < first; ++coo) {
                uint16_t type = 0;
                const Lookup found = eLookup(clsJournal, user, coo, &type);
                if (found == Lookup::End) return false;
                if (found == Lookup::Found) _recover_select_template(type, user, coo);
            }
            st.dwCurrentCoo = std::max(dwReplayStart, first);
            st.dwUnitsDelivered = 0;
            st.dwUnitsSeen = 0;
            abStatusFlags[FLAG_OUTPUT] = true;
            counters_set_value(COUNTER_COO, st.dwCurrentCoo - 1);
            st.uchReplayDone = 1;
        }
        // A block that did not fit goes on in the next chunk.
        if (fEJ_WriteSettings(false)) return true;
        node_table_initialization();
        st.uchSettingsWritten = 1;
        st.dwUnitsDelivered = 0;
        st.uchEndTablesPending = 0;
        return true;
    }

    // The documents phase of a reading that may start at COO 0: set up on its first call.
    if (extend && !st.uchSettingsWritten) {
        st.uchSettingsWritten = 1;
        dwReplayStart = min;
        recovery_ej_last_xz_coo(clsJournal, user, &dwReplayStart, &first, min, max);
        recover_additional_config_data(user, dwReplayStart);
        node_table_initialization();
        st.dwCurrentCoo = first == 0 ? 1 : first;
        st.dwUnitsDelivered = 0;
        st.uchEndTablesPending = 0;
    }

    auto pastRange = [&]() { return st.dwCurrentCoo > last || st.dwCurrentCoo > max; };
    // The rest of a document (or of the end tables) cut by the last chunk.
    if (clsHeld.bHolding()) {
        if (clsHeld.bServe(st, abStatusFlags[FLAG_CHUNK_CUT], wChunk)) return true;
        if (st.uchEndTablesPending) {
            st.uchEndTablesPending = 0;
            return false;
        }
        if (!pastRange()) return true;
    }
    for (;;) {
        if (!st.uchEndTablesPending && !pastRange()) {
            const uint32_t coo = st.dwCurrentCoo;
            uint16_t type = 0;
            if (eLookup(clsJournal, user, coo, &type) == Lookup::Found) {
                node_set_enable_table(true);
                clsHeld.vSetOpen(true);
                _recover_select_template(type, user, coo);
                clsHeld.vSetOpen(false);
                node_set_enable_table(false);
                if (clsHeld.bHolding()) vMovePast(st, coo, abStatusFlags[FLAG_CHUNK_CUT]);
                if (bChunkEnded()) return true;
            }
            vMovePast(st, coo, abStatusFlags[FLAG_CHUNK_CUT]);
        }
        if (st.uchEndTablesPending || pastRange()) {
            st.uchEndTablesPending = 1;
            clsHeld.vSetOpen(true);
            const bool full = node_print_item() || node_print_datablock();
            clsHeld.vSetOpen(false);
            if (bChunkEnded() || full) return true;
            st.uchEndTablesPending = 0;
            return false;
        }
        // One document per chunk; COOs that wrote nothing do not end the call.
        if (st.wChunkLength != 0) return true;
    }
}

bool CZavroEJInterface_III::bChunkEnded() {
    if (clsHeld.bHolding()) stReading.uchChunkFull = 1;
    return stReading.uchChunkFull != 0;
}

// ----- the reading header and the initial documents

uint16_t CZavroEJInterface_III::_fill_left(const tString* text, uint8_t fill, uint16_t width, uint8_t* target) {
    const uint16_t length = std::min<uint16_t>(STR_Length(text), width);
    const uint16_t pad = static_cast<uint16_t>(width - length);
    std::memset(target, fill, pad);
    std::memcpy(target + pad, text->chars, length);
    return width;
}

uint16_t CZavroEJInterface_III::recover_serial_reading_header(uint32_t firstCoo, uint32_t lastCoo, uint16_t firstCrz,
                                                              uint16_t lastCrz, const uint16_t* firstDay,
                                                              const uint16_t* lastDay, uint8_t kind, uint8_t* chunk,
                                                              uint16_t* length) {
    uint16_t at = sizeof READING_MARK;
    std::memcpy(chunk, READING_MARK, sizeof READING_MARK);
    uint16_t today = 0;
    uint32_t now = 0;
    clock_get_today_calendar(&today, &now);
    at = static_cast<uint16_t>(at + wDayText(&today, chunk + at));
    at = static_cast<uint16_t>(at + wTimeText(now, chunk + at));
    if (clsJournal.fEJ_IsTemplatesReady()) {
        // Fields the journal lacks are zero bytes.
        uint8_t serial[SERIAL_BYTES] = {}, module[SERIAL_BYTES] = {};
        fEJ_get_serialization_number(serial, module);
        std::memcpy(chunk + at, serial, SERIAL_WIDTH);
        at = static_cast<uint16_t>(at + SERIAL_WIDTH);
        std::memcpy(chunk + at, module, MODULE_WIDTH);
        at = static_cast<uint16_t>(at + MODULE_WIDTH);
        uint8_t major = 0, minor = 0, release = 0;
        version_get_number(&major, &minor, &release);
        const uint8_t parts[] = {major, minor, release};
        for (size_t i = 0; i < sizeof parts; ++i) {
            if (i > 0) chunk[at++] = '.';
            at = static_cast<uint16_t>(at + wNumber(parts[i], 2, chunk + at));
        }
        at = static_cast<uint16_t>(at + wNumber(version_get_build_number(), 3, chunk + at));
        at = static_cast<uint16_t>(at + wNumber(firstCoo, 7, chunk + at));
        at = static_cast<uint16_t>(at + wNumber(lastCoo, 7, chunk + at));
        at = static_cast<uint16_t>(at + wNumber(firstCrz, 4, chunk + at));
        at = static_cast<uint16_t>(at + wNumber(lastCrz, 4, chunk + at));
        at = static_cast<uint16_t>(at + wDayText(firstDay, chunk + at));
        at = static_cast<uint16_t>(at + wDayText(lastDay, chunk + at));
    }
    chunk[at++] = static_cast<uint8_t>('0' + kind);
    *length = at;
    return at;
}

bool CZavroEJInterface_III::fEJ_get_serialization_number(uint8_t* serial, uint8_t* module) {
    uint16_t type = 0, number = 0;
    if (eLookup(clsJournal, 0, 0, &type) != Lookup::Found) return false;
    if (type == DOCUMENT_SERIALIZATION) {
        if (!bNextRecordAfterOpening(clsJournal, &number)) return false;
        uint8_t text[NEW_MFD_TEXT_BYTES] = {};
        uint16_t date = 0;
        uint32_t time = 0;
        clsJournal.fEJ_RetrieveNewMFD(text, &date, &time);
        std::memcpy(module, text, SERIAL_BYTES);
        if (!bWalkToFooter(clsJournal)) return false;
    }
    if (eLookup(clsJournal, 0, 1, &type) != Lookup::Found) return false;
    if (type == DOCUMENT_SERIALIZATION) {
        if (!bNextRecordAfterOpening(clsJournal, &number)) return false;
        stSerializationData data{};
        clsJournal.fEJ_RetrieveSerializationData(&data);
        std::memcpy(serial, data.abRecord + SERIAL_OFFSET, SERIAL_BYTES);
        if (!bWalkToFooter(clsJournal)) return false;
    }
    static_assert(SERIAL_OFFSET + SERIAL_BYTES <= SERIALIZATION_RECORD, "serial field inside the record");
    return true;
}

bool CZavroEJInterface_III::recover_initial_data(uint8_t user) {
    return bInitialDocuments(*this, clsJournal, stRebuilders, stReading, user, [&](uint16_t code) {
        uint8_t bytes[2];
        vLe16(bytes, code);
        return _ej_write_on_buffer(bytes, sizeof bytes, UNIT);
    });
}

void CZavroEJInterface_III::recover_additional_config_data(uint8_t user, uint32_t coo) {
    uint16_t type = 0;
    if (eLookup(clsJournal, user, coo, &type) != Lookup::Found ||
        (type != DOCUMENT_REPORT_Z && type != DOCUMENT_TECHNICAL_OUT))
        return;
    const bool output = abStatusFlags[FLAG_OUTPUT], frozen = abStatusFlags[FLAG_STATE_FROZEN];
    abStatusFlags[FLAG_OUTPUT] = abStatusFlags[FLAG_STATE_FROZEN] = false;
    uint16_t number = 0;
    bool more = bNextRecordAfterOpening(clsJournal, &number);
    while (more) {
        tEJTemplateType kind = 0;
        bool end = false;
        if (!clsJournal.fEJ_GetNextRecordType(&number, &kind, &end) || end || kind == EJ_TYPE_OPENING) break;
        if (number == TEMPLATE_ITEM_CONFIGURATION) {
            uint8_t configuration = 0;
            clsJournal.recover_item_configuration_data(true, &configuration);
        } else {
            more = clsJournal.fEJ_SkipRecord();
        }
    }
    abStatusFlags[FLAG_OUTPUT] = output;
    abStatusFlags[FLAG_STATE_FROZEN] = frozen;
}

void CZavroEJInterface_III::recover_special_messages_off() { clsTickets.messages().recover_special_messages_off(); }

// ----- the settings block

bool CZavroEJInterface_III::fEJ_WriteSettings(bool dryRun) {
    // The reader's firmware version; its installation day and time are not
    // known to the reader and stay 0.
    const tSerializationData& data = CurrentMemory().serialization;
    const CEJSettingsBlock<CZavroEJInterface_III>::tSoftwareVersion version{
        {data.uchVersionMajor, data.uchVersionMinor, data.uchVersionRelease}, 0, 0};
    CEJSettingsBlock<CZavroEJInterface_III> block(*this);
    return block.fEJ_WriteSettings(dryRun, version);
}

// ----- node tables and the end tables of compact readings

void CZavroEJInterface_III::node_table_initialization() { ejfw::node_table_initialization(&stNodes); }

bool CZavroEJInterface_III::node_add_datablock(uint16_t block, uint16_t* identifier) {
    if (!(abStatusFlags[FLAG_OUTPUT] || abStatusFlags[FLAG_STATE_FROZEN]) || !stNodes.uchCompactMode) return false;
    // Outside a document of the documents phase the block's text goes in place.
    if (!stNodes.uchTableEnabled) return false;
    uint16_t position = 0;
    if (!bNodeDataBlockPosition(&stNodes, block, &position)) return false;
    *identifier = static_cast<uint16_t>(EJ_DATABLOCK_NODE_BASE + 2 * position + 1);
    wCurrentDataBlockNode = *identifier;
    return true;
}

// One entry of an end table: its identifier and its bytes, two units; the
// total counts them (2 + length) whether this chunk or an earlier took them.
bool CZavroEJInterface_III::bTableEntry(uint16_t identifier, const uint8_t* data, uint16_t length, uint32_t* total) {
    *total += length + 2u;
    uint8_t word[2];
    vLe16(word, identifier);
    return _ej_write_on_buffer(word, sizeof word, UNIT) || _ej_write_on_buffer(data, length, UNIT);
}

bool CZavroEJInterface_III::bTableTotal(uint32_t total) {
    uint8_t bytes[4];
    vLe32(bytes, total);
    return _ej_write_on_buffer(bytes, sizeof bytes, UNIT);
}

bool CZavroEJInterface_III::node_print_item() {
    if (_ej_write_on_buffer(TABLE_MARK, sizeof TABLE_MARK, UNIT)) return true;
    uint32_t total = 0;
    for (uint16_t position = 0; position < stNodes.wItemCount; ++position) {
        const uint8_t* entry = stNodes.abItems[position];
        const uint32_t node = entry[0] | static_cast<uint32_t>(entry[1]) << 8 | static_cast<uint32_t>(entry[2]) << 16;
        uint8_t data[ITEM_DATA_MOST] = {};
        uint16_t length = 0;
        if (!clsJournal.fEJ_GetItemData(node, data, &length)) continue;
        length = std::min(length, ITEM_DATA_MOST);
        if (bTableEntry(position, data, length, &total)) return true;
    }
    stNodes.dwItemTableBytes = total;
    return bTableTotal(total);
}

bool CZavroEJInterface_III::node_print_datablock() {
    if (_ej_write_on_buffer(TABLE_MARK, sizeof TABLE_MARK, UNIT)) return true;
    uint32_t total = 0;
    for (uint16_t position = 0; position < stNodes.wDataBlockCount; ++position) {
        uint8_t text[DATABLOCK_TEXT_MOST] = {};
        uint16_t length = 0;
        bool done = false;
        clsJournal.fEJ_DecompressDataBlock(stNodes.awDataBlocks[position], text, DATABLOCK_TEXT_MOST - 1, &length,
                                           &done);
        // The text with its NUL: the block's length + 1, at most 61 bytes.
        const uint16_t bytes = static_cast<uint16_t>(std::min<uint32_t>(length + 1u, DATABLOCK_TEXT_MOST));
        if (bTableEntry(static_cast<uint16_t>(EJ_DATABLOCK_NODE_BASE + 2 * position + 1), text, bytes, &total))
            return true;
    }
    stNodes.dwDataBlockTableBytes = total;
    return bTableTotal(total);
}
