// The generation-III document rebuilders (fiscal ticket, non-fiscal
// receipt, credit/debit slip, void; Z, X and fiscal-memory reports, manager
// report, day opening, interventions; the initial documents) with their
// free-line decoders and settings records over any journal: the input
// scripts a journal of records and data blocks for a scripted store.
// Input: an options byte (bit 0 output off, bit 1 a compact reading, bit 2
// a reading by COO, bit 3 the mirror, bit 4 the run repeated in chunks, bit
// 5 the journal's records given to the older free-line dispatcher instead,
// bit 6 the older rebuilders instead, bit 7 the state frozen), the chunk's
// room in 16-byte steps, a document byte (modulo 13 it picks the
// generation-III rebuilder, modulo 13 the older one: tickets, reports and
// events, initial documents, manager report), then entries:
// a kind byte (255: a data block), a
// little-endian template number, a template type, a little-endian length
// (at most 600) and that many bytes.
// Properties: every write stays inside the chunk, the line buffer keeps its
// terminator, the walk never runs past the journal and peeks each record a
// bounded number of times, a silent run writes nothing and counts nothing,
// and a document cut by full chunks joins into the bytes of one run and is
// counted once; the older free-line decoders write only inside their line;
// the older rebuilders keep the same properties in their 2,048-byte chunk.
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "fuzz_check.h"
#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"
#include "journal/ejevents_old.h"
#include "journal/ejmanager_old.h"
#include "journal/ejticket_old.h"
#include "scripted_store.h"

using namespace ejfw;
using ejtest::ScriptedStore;

namespace {

constexpr uint8_t CHUNK_PATTERN = 0xA5;
constexpr uint16_t RECORD_MOST = 600;
constexpr uint8_t BLOCK_ENTRY = 255;
constexpr uint16_t WIDEST_UNIT = 256;  // an item's text with its NUL, and room for the mark
constexpr int CHUNKED_CALLS = 400;

using Journal = CEJJournal_III<CZavroEJInterface_III, ScriptedStore>;
using Tickets = CEJTicketRecovery_III<CZavroEJInterface_III, Journal>;
using Reports = CEJReports_III<CZavroEJInterface_III, Journal>;
constexpr uint8_t REBUILDERS = 13;
constexpr uint8_t OLDER_REBUILDERS = 13, OLDER_SLIP = 2, OLDER_MANAGER = 12;
using Bytes = std::vector<uint8_t>;

struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    uint16_t Word() {
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
};

ScriptedStore ParseJournal(Input in) {
    ScriptedStore store;
    while (in.size > 0) {
        const uint8_t kind = in.Byte();
        const uint16_t number = in.Word();
        const uint8_t type = in.Byte();
        const uint16_t length = static_cast<uint16_t>(in.Word() % (RECORD_MOST + 1));
        Bytes bytes(in.data, in.data + (length < in.size ? length : in.size));
        in.data += bytes.size();
        in.size -= bytes.size();
        if (kind == BLOCK_ENTRY)
            store.blocks.push_back(bytes);
        else
            store.add(number, static_cast<uint8_t>(type % 6), bytes, static_cast<uint32_t>(number) << 4);
    }
    return store;
}

struct Run {
    std::unique_ptr<CZavroEJInterface_III> reader = std::make_unique<CZavroEJInterface_III>();
    ScriptedStore store;
    Journal journal{*reader, store};
    Tickets tickets{*reader, journal};
    Reports reports{*reader, journal};
    uint16_t start = 0;

    Run(const ScriptedStore& journalRecords, uint8_t options) : store(journalRecords) {
        reader->StatusFlag(FLAG_OUTPUT) = !(options & 0x01);
        reader->node_set_compact_mode(options & 0x02);
        reader->node_set_enable_table(options & 0x02);
        reader->StatusFlag(FLAG_READING_BY_COO) = options & 0x04;
        reader->StatusFlag(FLAG_MIRROR) = options & 0x08;
        reader->StatusFlag(FLAG_STATE_FROZEN) = options & 0x80;
        reader->accumulators_initialization();
        std::memset(reader->ReadingState().abChunk, CHUNK_PATTERN, sizeof reader->ReadingState().abChunk);
    }
    // A new chunk of the given room; the units delivered kept.
    void StartChunk(uint16_t room) {
        tEJReadingState& state = reader->ReadingState();
        start = static_cast<uint16_t>(EJ_CHUNK_LIMIT - room);
        state.wChunkLength = start;
        state.uchChunkFull = 0;
        state.dwUnitsSeen = 0;
        store.calls.clear();
        std::memset(state.abChunk + start, CHUNK_PATTERN, sizeof state.abChunk - start);
    }
    int Rebuild(uint8_t document) {
        store.placeAt(0);
        uint16_t cursors[3] = {};
        uint16_t date = 0;
        uint32_t time = 0, first = 1, last = 2;
        switch (document % REBUILDERS) {
            case 0: return tickets.recover_fiscal_ticket(1, 1);
            case 1: return tickets.recover_nonfiscal_ticket(1, 1);
            case 2: return tickets.recover_ccd(1, 1);
            case 3: return tickets.recover_void_ticket(1, 1);
            case 4: return reports.recover_report_Z(1, 1, &cursors[0], &cursors[1], &cursors[2]);
            case 5: return reports.recover_report_MF(1, 1);
            case 6: return reports.recover_report_X(1, 1);
            case 7: return reports.recover_manager_report(1, 1);
            case 8: return reports.recover_open_day(1, 1, &cursors[0], &cursors[1], &cursors[2]);
            case 9: return reports.recover_techinical_in(1, 1);
            case 10: return reports.recover_techinical_out(1, 1);
            case 11: return reports.recover_ej_data() && reports.recover_serialization_data() ? 1 : 0;
            default:
                reports.recover_fiscalization_data(&date, &time, true);
                return reports._ej_read_coo_adjust(1, &first, &last, date, 2) ? 1 : 0;
        }
    }
    Bytes Chunk() const {
        const tEJReadingState& state = reader->ReadingState();
        return Bytes(state.abChunk + start, state.abChunk + state.wChunkLength);
    }
    void Check() const {
        const tEJReadingState& state = reader->ReadingState();
        FUZZ_CHECK(state.wChunkLength <= EJ_CHUNK_LIMIT + 2u);
        for (size_t i = state.wChunkLength; i < sizeof state.abChunk; ++i)
            FUZZ_CHECK(state.abChunk[i] == CHUNK_PATTERN);
        FUZZ_CHECK(reader->LineBuffer()[EJ_LINE_BUFFER - 1] == 0);
        FUZZ_CHECK(store.position() <= store.records.size());
        const auto peeks = store.calls.find("get_next_record_type");
        const size_t peeked = peeks == store.calls.end() ? 0 : static_cast<size_t>(peeks->second);
        FUZZ_CHECK(peeked <= 64 * (store.records.size() + 1));
    }
};

// The older rebuilders over the journal, in the older reader's chunk.
struct OlderRun {
    using OlderJournal = CEJJournal<CZavroEJInterface, ScriptedStore>;
    std::unique_ptr<CZavroEJInterface> reader = std::make_unique<CZavroEJInterface>();
    ScriptedStore store;
    OlderJournal journal{*reader, store};
    CEJTicketRecovery_OLD<CZavroEJInterface, OlderJournal> tickets{*reader, journal};
    CEJEvents_OLD<CZavroEJInterface, OlderJournal> events{*reader, journal};
    CEJManagerReport_OLD<CZavroEJInterface, OlderJournal> manager{*reader, journal};
    uint16_t start = 0;

    OlderRun(const ScriptedStore& journalRecords, uint8_t options) : store(journalRecords) {
        reader->StatusFlag(OLD_FLAG_OUTPUT) = !(options & 0x01);
        reader->StatusFlag(OLD_FLAG_READING_BY_COO) = options & 0x04;
        reader->StatusFlag(OLD_FLAG_STATE_FROZEN) = options & 0x80;
        std::memset(reader->ReadingState().abChunk, CHUNK_PATTERN, sizeof reader->ReadingState().abChunk);
    }
    void StartChunk(uint16_t room) {
        tEJReadingState_OLD& state = reader->ReadingState();
        start = static_cast<uint16_t>(EJ_CHUNK_LIMIT_OLD - room);
        state.wChunkLength = start;
        state.uchChunkFull = 0;
        state.dwUnitsSeen = 0;
        store.calls.clear();
        std::memset(state.abChunk + start, CHUNK_PATTERN, sizeof state.abChunk - start);
    }
    int Rebuild(uint8_t document) {
        store.placeAt(0);
        uint16_t cursors[3] = {};
        uint16_t date = 0;
        uint32_t time = 0;
        switch (document % OLDER_REBUILDERS) {
            case 0: return tickets.recover_fiscal_ticket(1, 1);
            case 1: return tickets.recover_nonfiscal_ticket(1, 1);
            case OLDER_SLIP: return tickets.recover_ccd(1, 1);
            case 3: return tickets.recover_void_ticket(1, 1);
            case 4: return events.recover_report_Z(1, 1, &cursors[0], &cursors[1], &cursors[2]);
            case 5: return events.recover_report_MF(1, 1);
            case 6: return events.recover_report_X(1, 1);
            case 7: return events.recover_open_day(1, 1, &cursors[0], &cursors[1], &cursors[2]);
            case 8: return events.recover_techinical_in(1, 1);
            case 9: return events.recover_techinical_out(1, 1);
            case 10: return events.recover_ej_data() && events.recover_serialization_data() ? 1 : 0;
            case OLDER_MANAGER: return manager.recover_manager_report(1, 1);
            default: events.recover_fiscalization_data(&date, &time, true); return 0;
        }
    }
    Bytes Chunk() const {
        const tEJReadingState_OLD& state = reader->ReadingState();
        return Bytes(state.abChunk + start, state.abChunk + state.wChunkLength);
    }
    // Each silent walk again (a void of an earlier item, a slip's reprint) walks the document once more.
    void Check() const {
        const tEJReadingState_OLD& state = reader->ReadingState();
        FUZZ_CHECK(state.wChunkLength <= EJ_CHUNK_LIMIT_OLD + 2u);
        for (size_t i = state.wChunkLength; i < sizeof state.abChunk; ++i)
            FUZZ_CHECK(state.abChunk[i] == CHUNK_PATTERN);
        FUZZ_CHECK(store.position() <= store.records.size());
        const auto peeks = store.calls.find("get_next_record_type");
        const size_t peeked = peeks == store.calls.end() ? 0 : static_cast<size_t>(peeks->second);
        const size_t walks = tickets.Replays() + 2;
        FUZZ_CHECK(peeked <= 64 * walks * (store.records.size() + 1));
    }
};

// The document in chunks of the given room until one is not full: the
// chunks joined (marks aside) are the bytes of the roomy run, counted once.
template <class AnyRun>
void CheckChunked(const ScriptedStore& journal, uint8_t options, uint8_t document, uint16_t room,
                  const Bytes& whole, uint32_t completed) {
    AnyRun run(journal, options);
    bool full = true;
    Bytes joined;
    int calls = 0;
    for (; full && calls < CHUNKED_CALLS; ++calls) {
        run.StartChunk(room);
        run.Rebuild(document);
        run.Check();
        Bytes chunk = run.Chunk();
        if (calls > 0 && chunk.size() >= 2 && chunk[0] == EJ_CONTINUATION_MARK && chunk[1] == EJ_CONTINUATION_MARK)
            chunk.erase(chunk.begin(), chunk.begin() + 2);
        joined.insert(joined.end(), chunk.begin(), chunk.end());
        full = run.reader->ReadingState().uchChunkFull != 0;
    }
    if (full) return;  // more units than the calls allowed: nothing to compare
    FUZZ_CHECK(joined == whole);
    FUZZ_CHECK(run.reader->ReadingState().dwCurrentCoo == completed);
}

// Every record handed to the older free-line dispatcher, passed over when
// it was not read: the line's last byte and the bytes after it untouched.
void CheckOlderLines(const ScriptedStore& journal) {
    auto reader = std::make_unique<CZavroEJInterface>();
    ScriptedStore store = journal;
    CEJJournal<CZavroEJInterface, ScriptedStore> older(*reader, store);
    CEJFreeLineText<CZavroEJInterface, CEJJournal<CZavroEJInterface, ScriptedStore>> lines(*reader, older);
    constexpr uint16_t LINE = decltype(lines)::LINE;
    uint8_t line[LINE + 16];
    std::memset(line, CHUNK_PATTERN, sizeof line);
    std::memset(line, 0, LINE);
    store.placeAt(0);
    for (size_t steps = 0; store.position() < store.records.size() && steps < 2 * store.records.size(); ++steps) {
        const size_t at = store.position();
        uint16_t number = 0;
        tEJTemplateType_OLD type = 0;
        bool end = false;
        older.fEJ_GetNextRecordType(&number, &type, &end);
        bool ended = false;
        uint8_t count = 0;
        lines.recover_free_line_text(number, line, &ended, &count, 0, LINE);
        FUZZ_CHECK(line[LINE - 1] == 0);
        for (size_t i = LINE; i < sizeof line; ++i) FUZZ_CHECK(line[i] == CHUNK_PATTERN);
        if (ended) std::memset(line, 0, LINE);
        if (store.position() == at) older.fEJ_SkipRecord();
    }
}

// One roomy run of the document; silent, it writes and counts nothing; with
// bit 4, the same document in smaller chunks.
template <class AnyRun>
void CheckRebuild(const ScriptedStore& journal, uint8_t options, uint8_t room, uint8_t document, uint16_t limit) {
    AnyRun run(journal, options);
    run.StartChunk(limit);
    run.Rebuild(document);
    run.Check();
    const auto& state = run.reader->ReadingState();
    if (options & 0x01) {
        FUZZ_CHECK(state.wChunkLength == run.start);
        FUZZ_CHECK(state.dwCurrentCoo == 0);
        return;
    }
    // A slip counts one COO more for each of its reprints of kind 2.
    FUZZ_CHECK(state.dwCurrentCoo <= 1 || (std::is_same<AnyRun, OlderRun>::value && document % OLDER_REBUILDERS == OLDER_SLIP));
    if ((options & 0x10) && !state.uchChunkFull) {
        const uint32_t wanted = WIDEST_UNIT + room * 16u;
        const uint16_t chunkRoom = static_cast<uint16_t>(wanted < limit ? wanted : limit);
        CheckChunked<AnyRun>(journal, options, document, chunkRoom, run.Chunk(), state.dwCurrentCoo);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const uint8_t options = in.Byte();
    const uint8_t room = in.Byte();
    const uint8_t document = in.Byte();
    const ScriptedStore journal = ParseJournal(in);
    if (options & 0x20) {
        CheckOlderLines(journal);
        return 0;
    }

    if (options & 0x40)
        CheckRebuild<OlderRun>(journal, options, room, document, EJ_CHUNK_LIMIT_OLD);
    else
        CheckRebuild<Run>(journal, options, room, document, EJ_CHUNK_LIMIT);
    return 0;
}
