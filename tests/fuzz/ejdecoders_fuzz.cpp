// The journal reader's record decoders of both generations over any
// journal: the input scripts a journal of records and data blocks for a
// scripted store and names, for each record, the decoder that reads it.
// Input: an options byte (bit 0 the older reader, bit 1 output off, bit 2 a
// compact reading, bit 3 recovery mode, bit 4 the mirror, bit 5 the
// first-generation board, bit 6 the older stop-early flag, bit 7 the units
// of an earlier chunk skipped), the chunk's room in 16-byte steps, then
// entries: a decoder byte (255: a data block), a little-endian template
// number, a template type, a little-endian length (at most 600) and that
// many bytes.
// Properties: every write stays inside the chunk (its length within the
// chunk's limit, the mark aside, and no byte past it touched), every
// decoder ends, and the walk never runs past the journal.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_check.h"
#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"
#include "scripted_store.h"

using namespace ejfw;
using ejtest::ScriptedStore;

namespace {

// Fill byte for the whole chunk; after every decoder, CheckChunk expects each byte from the
// chunk's length up to its room to still hold it.
constexpr uint8_t CHUNK_PATTERN = 0xA5;
// Record lengths are taken modulo 601, so a record carries 0 to 600 bytes.
constexpr uint16_t RECORD_MOST = 600;
// An entry whose decoder byte is 255 becomes a data block in the store and gets no decoder.
constexpr uint8_t BLOCK_ENTRY = 255;

// A cursor over the fuzz bytes; it is passed by value, so a callee that consumes it leaves the
// caller's copy where it was.
struct Input {
    const uint8_t* data;
    size_t size;
    // At the end of input it returns false and leaves *out untouched, so callers' zero defaults
    // stand.
    bool Take(uint8_t* out) {
        if (size == 0) return false;
        *out = *data++;
        --size;
        return true;
    }
    // Little-endian: bytes 0x34 0x12 give 0x1234; a missing byte reads as 0, so a lone 0x34 gives
    // 0x0034.
    uint16_t Word() {
        uint8_t low = 0, high = 0;
        Take(&low);
        Take(&high);
        return static_cast<uint16_t>(low | high << 8);
    }
};

// The records of the journal and the decoder named for each.
struct Script {
    ScriptedStore store;
    std::vector<uint8_t> decoders;
};

// Reads entries until no decoder byte is left; fields cut off by the end of input read as zero,
// and a record's bytes are clipped to what remains.
Script ParseScript(Input in) {
    Script script;
    uint8_t decoder = 0;
    while (in.Take(&decoder)) {
        const uint16_t number = in.Word();
        uint8_t type = 0;
        in.Take(&type);
        // A length word of 768 becomes 768 % 601 = 167.
        const uint16_t length = static_cast<uint16_t>(in.Word() % (RECORD_MOST + 1));
        // Takes the smaller of the length and the bytes left: length 100 with 40 bytes left copies
        // 40.
        std::vector<uint8_t> bytes(in.data, in.data + (length < in.size ? length : in.size));
        in.data += bytes.size();
        in.size -= bytes.size();
        // Blocks skip the decoder list, so decoders stays one-to-one with the store's records.
        if (decoder == BLOCK_ENTRY) {
            script.store.blocks.push_back(bytes);
            continue;
        }
        // The type is folded into 0 to 5; the last argument is the number shifted left by four,
        // e.g. number 3 gives 48.
        script.store.add(number, static_cast<uint8_t>(type % 6), bytes, static_cast<uint32_t>(number) << 4);
        // decoders[i] belongs to the i-th record added; Replay looks it up by the store's
        // position.
        script.decoders.push_back(decoder);
    }
    return script;
}

// The chunk's bytes past its length keep the pattern they were given.
template <class State>
void CheckChunk(const State& state, uint16_t limit, uint16_t room) {
    // The length may pass the chunk's limit by at most two bytes.
    FUZZ_CHECK(state.wChunkLength <= limit + 2u);
    // If the length already reaches the room, no byte is checked.
    for (uint16_t i = state.wChunkLength; i < room; ++i) FUZZ_CHECK(state.abChunk[i] == CHUNK_PATTERN);
}

// Gives the decoder only part of the chunk: the length starts at limit minus the free space, so it
// has that many bytes left to write.
template <class State>
void PrepareChunk(State& state, uint16_t limit, uint8_t room, bool skipEarlier) {
    // The whole array gets the pattern, including bytes past the limit, so a stray write anywhere
    // up to the room is caught.
    std::memset(state.abChunk, CHUNK_PATTERN, sizeof state.abChunk);
    // Free space is the room byte times 16, capped at the limit: with a limit of 1000, room 10
    // gives 160 free and a start length of 840; room 0 leaves the chunk full from the start.
    const uint32_t free = room * 16u < limit ? room * 16u : limit;
    state.wChunkLength = static_cast<uint16_t>(limit - free);
    // With bit 7 set, the reader starts as if three units had already been delivered from an
    // earlier chunk.
    state.dwUnitsDelivered = skipEarlier ? 3 : 0;
}

// Outputs of every decoder, on the fuzzer's stack.
struct Outputs {
    // One Outputs lives through a whole replay, so values a decoder leaves here are what later
    // decoders read, e.g. the old footer writers take flags, date and time by value.
    uint32_t coo = 0, time = 0, time2 = 0, first = 0, second = 0, value1 = 0, value2 = 0, node = 0;
    uint16_t date = 0, date2 = 0, word = 0, number = 0, number2 = 0, decimals = 0, templateNumber = 0;
    uint8_t flags = 0, kind = 0, byte = 0, raw = 0, configuration = 0, low = 0, high = 0;
    bool flag = false, found = false;
    tHNFRPrintOperation operation = 0;
    tHardwareBlockCause cause = 0;
    tBinary amount{}, quantity{}, price{};
    tBinary_OLD amountOld{}, quantityOld{}, priceOld{};
    tString texts[6];
    tString_OLD textsOld[6];
    tFiscalizationData data{};
    stReportZData z{};
    stReportZCounters counters{};
    stReportZVatTable vat{};
    stReportZCounters_OLD countersOld{};
    stReportZVatTable_OLD vatOld{};
    stSerializationData serialization{};
    uint8_t text1[32] = {}, text2[32] = {}, text3[32] = {}, ten[10] = {}, module[23] = {};
    char code[ITEM_CODE_BUFFER] = {};
    char description[ITEM_DESCRIPTION_BUFFER] = {};
    // Every text is initialised with STR_InitFullWidth before any decoder writes into it.
    Outputs() {
        for (tString& t : texts) STR_InitFullWidth(&t);
        for (tString_OLD& t : textsOld) STR_InitFullWidth(&t);
    }
    // The item points at this object's code and description buffers and at the given quantity,
    // price, amount and two strings; its other fields are zero or null.
    template <class Item, class Binary, class String>
    Item MakeItem(Binary* q, Binary* p, Binary* a, String* v, String* u) {
        return Item{0, code, description, q, p, a, nullptr, nullptr, v, u, 0};
    }
};

// The decoder byte modulo 42 picks a call: 0 to 40 are named, and 41 skips the record, so decoder
// 83 skips while 200 gives 32, the module reading.
template <class Journal>
void RunIII(Journal& j, uint8_t decoder, uint16_t n, Outputs& o) {
    tString* t = o.texts;
    // The item's two strings are texts 4 and 5, apart from texts 0 to 3 that the other decoders
    // fill.
    tLowLevelPrintItem item = o.MakeItem<tLowLevelPrintItem>(&o.quantity, &o.price, &o.amount, &t[4], &t[5]);
    switch (decoder % 42) {
        case 0: j.fEJ_RetrieveHeader01(1, &o.coo, &o.date, &o.time, &o.flags, &o.kind); break;
        case 1: j.fEJ_RetrieveHeader02(1, &o.coo, &o.date, &o.time, &o.flags, &o.first); break;
        case 2: j.fEJ_RetrieveHeader03(1, &o.coo, &o.date, &o.time, &o.flags, &o.kind, &o.word, &o.byte, &o.first); break;
        case 3: j.fEJ_RetrieveHeader04(1, &o.coo, &o.date, &o.time, &o.flags, &o.byte, &o.operation); break;
        case 4: j.fEJ_RetrieveHeader05(1, &o.coo, &o.date, &o.time, &o.flags, &o.first, &o.second); break;
        case 5: j.fEJ_RetrieveFooter(&o.date, &o.time, &o.flag, &o.flags); break;
        case 6: j.fEJ_RetrieveFooter02(&o.date, &o.time, &o.value1, &o.value2, &o.number, &o.number2, &o.flags); break;
        case 7: j.fEJ_RetrieveFooter03(&o.date, &o.time, &o.date2, &o.time2, &o.kind, &o.flags); break;
        case 8: j.fEJ_RetrieveItems(&item, n, &o.flag); break;
        // The template number goes in through the pointer, so it is set to the record's number
        // before the call.
        case 9: o.templateNumber = n, j.fEJ_RetrievePayment(&o.amount, &o.byte, &o.templateNumber); break;
        case 10: j.fEJ_RetrieveIncrDesc(&o.flag, &o.kind, &o.amount, n); break;
        case 11: j.fEJ_RetrieveFarData(&o.number, &t[0], &o.amount, n); break;
        case 12: j.fEJ_RetrieveVoidType01(&o.kind, n, &o.raw); break;
        case 13: j.fEJ_RetrieveVoidType02(&o.number, n); break;
        case 14: j.fEJ_RetrieveVoidType03(&o.number, &o.quantity, &o.decimals, &o.configuration, n); break;
        // The third argument is 2 or 3 by the low bit of the record number.
        case 15: j.fEJ_RetrieveVoidNode(&o.node, &o.quantity, static_cast<uint16_t>(2 + (n & 1)), n); break;
        case 16: j.fEJ_RetrieveVoidTypeTotal(&o.number, &t[0], &o.amount, n); break;
        case 17: j.fEJ_RetrieveVoidTypeIncrDescPart(&o.byte, &t[0], &o.amount, n); break;
        case 18: j.fEJ_RetrieveRepeatLastItem(&item, n); break;
        case 19: j.fEJ_RetrieveNonFiscalItem(n, &o.byte, &o.amount); break;
        case 20: j.fEJ_RetrieveVoidPaymentMembers(&o.byte, &o.raw); break;
        case 21: j.fEJ_RetrieveCustomerData(n, &t[1], &t[0], &t[2], &t[3], &o.flag); break;
        case 22: j.fEJ_RetrieveReportZData(&o.z); break;
        case 23: j.fEJ_RetrieveReportZCounters(&o.counters); break;
        case 24: j.fEJ_RetrieveReportZVatTable(&o.vat); break;
        case 25: j.fEJ_RetrieveFullTables(&o.word); break;
        case 26: j.fEJ_RetrieveSerializationData(&o.serialization); break;
        // The size given is that of text1 (32 bytes); text2 and text3 have the same size.
        case 27: j.fEJ_RetrieveFiscalizationData(o.text1, o.text2, o.text3, sizeof o.text1, o.ten, &o.low, &o.high, &o.word); break;
        case 28: j.fEJ_RetrieveNewUser(&o.data); break;
        case 29: j.fEJ_RetrieveOperator(&t[0]); break;
        case 30: j.fEJ_RetrieveCurrencySymbol(&o.data, &o.date, &o.time); break;
        case 31: j.fEJ_RetrieveSoftwareVersion(&o.byte, &o.raw, &o.kind, &o.date, &o.time); break;
        case 32: j.fEJ_RetrieveNewMFD(o.module, &o.date, &o.time); break;
        case 33: j.fEJ_RetrieveMFDReading(); break;
        case 34: j.fEJ_Retrieve_Power_Fail_Message(&o.date, &o.time, &o.flag); break;
        case 35: j.fEJ_RetrieveHardwareBlockMessage(&o.cause, &o.value1, &t[0], &o.value2); break;
        case 36: j.fEJ_RetrieveWorkMemoryRecoverMessage(&o.byte); break;
        case 37: j.fEJ_RetrieveFiscalMemoryChanges(); break;
        case 38: j.recover_item_configuration_data(true, &o.configuration); break;
        case 39: j.recover_report_z_counters(); break;
        case 40: j.fEJ_GetUserNumber(); break;
        default: j.fEJ_SkipRecord(); break;
    }
}

// Same scheme for the older reader: modulo 36, cases 0 to 34 named, and 35 reads a new user.
template <class Journal>
void RunOld(Journal& j, uint8_t decoder, uint16_t n, Outputs& o) {
    tString_OLD* t = o.textsOld;
    tBinary_OLD* q = &o.quantityOld;
    tBinary_OLD* p = &o.priceOld;
    tBinary_OLD* a = &o.amountOld;
    tLowLevelPrintItem_OLD item = o.MakeItem<tLowLevelPrintItem_OLD>(q, p, a, &t[4], &t[5]);
    switch (decoder % 36) {
        case 0: j.fEJ_RetrieveHeader01(1, &o.coo, &o.date, &o.time, &o.flags, &o.kind); break;
        case 1: j.fEJ_RetrieveHeader02(1, &o.coo, &o.date, &o.time, &o.flags); break;
        case 2: j.fEJ_RetrieveHeader03(1, &o.coo, &o.date, &o.time, &o.flags, &o.kind, &o.word, &o.byte, &o.first); break;
        case 3: j.fEJ_RetrieveHeader04(1, &o.coo, &o.date, &o.time, &o.flags, &o.byte, &o.operation); break;
        case 4: j.fEJ_RetrieveHeader05(1, &o.coo, &o.date, &o.time, &o.flags, &o.first); break;
        case 5: j.fEJ_RetrieveFooter(&o.date, &o.time, &o.flag, &o.flags); break;
        case 6: j.fEJ_RetrieveFooter02(&o.date, &o.time, &o.value1, &o.value2, &o.number, &o.number2, &o.flags); break;
        case 7: j.fEJ_RetrieveFooter03(&o.date, &o.time, &o.date2, &o.time2, &o.kind, &o.flags); break;
        case 8: j.fEJ_RetrieveFFooter01(&o.flags, &o.date, &o.time, &o.flag, &o.found); break;
        case 9: j.fEJ_RetrieveFFooter02(&o.flags, &o.date, &o.time, &o.value1, &o.value2, &o.number, &o.number2, &o.found); break;
        case 10: j.fEJ_RetrieveFFooter03(&o.flags, &o.date, &o.time, &o.date2, &o.time2, &o.kind, &o.found); break;
        // These writers take Outputs fields by value, as the decoders run before them left them.
        case 11: j._ej_write_footer01_on_buffer(n, o.flags, o.date, o.time); break;
        case 12: j._ej_write_footer02_on_buffer(n, o.flags, o.date, o.time, o.value1, o.value2, o.number, o.number2); break;
        case 13: j._ej_write_footer03_on_buffer(n, o.flags, o.date, o.time, o.date2, o.time2); break;
        case 14: j.fEJ_RetrieveVoidType03(&o.number, q, n); break;
        case 15: j.fEJ_RetrieveVoidType02(&o.number, n); break;
        case 16: j.fEJ_RetrieveVoidType01(&o.kind); break;
        case 17: o.templateNumber = n, j.fEJ_RetrievePayment(a, &o.byte, &o.templateNumber); break;
        case 18: j.fEJ_RetrieveIncrDesc(&o.flag, &o.kind, a, n); break;
        case 19: j.fEJ_RetrieveNonFiscalItem(n, &o.byte, a); break;
        case 20: j.fEJ_RetrieveCustomerData(&t[1], &t[0], &t[2], &t[3], &o.flag); break;
        case 21: j.fEJ_RetrieveItems(&item, n); break;
        case 22: j.fEJ_RetrieveReportZData(&o.z); break;
        case 23: j.fEJ_RetrieveReportZCounters(&o.countersOld); break;
        case 24: j.fEJ_RetrieveReportZVatTable(&o.vatOld); break;
        case 25: j.fEJ_RetrieveFullTables(&o.word); break;
        case 26: j.fEJ_RetrieveVoidPaymentMembers(&o.byte, &o.raw); break;
        case 27: j.fEJ_RetrieveSerializationData(&o.serialization); break;
        case 28: j.fEJ_RetrieveCurrencySymbol(&o.data, &o.date, &o.time); break;
        case 29: j.fEJ_RetrieveNewMFD(o.module, &o.date, &o.time); break;
        case 30: j.fEJ_RetrieveCRO(&o.word); break;
        case 31: j.fEJ_RetrieveOperator(&t[0]); break;
        case 32: j.fEJ_Retrieve_Power_Fail_Message(&o.date, &o.time, &o.flag); break;
        case 33: j.fEJ_RetrieveHardwareBlockMessage(&o.cause, &o.value1, &t[0], &o.value2); break;
        case 34: j.fEJ_RetrieveFiscalizationData(o.text1, o.text2, o.text3, sizeof o.text1, o.ten, &o.low, &o.high); break;
        default: j.fEJ_RetrieveNewUser(&o.data); break;
    }
}

// Walks the journal: each record read by its decoder, passed over when the
// decoder left it; the chunk checked after every decoder.
template <class Reader, class Journal, class Run>
void Replay(Reader& reader, Journal& journal, Script& script, Run run, uint16_t limit, uint16_t room) {
    // Created once here, so outputs carry over from record to record in one walk.
    Outputs outputs;
    // Every walk starts at the first record.
    script.store.placeAt(0);
    const size_t records = script.store.records.size();
    // The step bound ends the walk even if decoders keep moving the position back: five records
    // allow at most 24 steps.
    for (size_t steps = 0; script.store.position() < records && steps < 4 * records + 4; ++steps) {
        // The position before reading picks this record's decoder from the script.
        const size_t at = script.store.position();
        uint16_t number = 0;
        tEJTemplateType type = 0;
        bool end = false;
        // The end flag is not used; the loop goes by the store's position.
        journal.fEJ_GetNextRecordType(&number, &type, &end);
        run(journal, script.decoders[at], number, outputs);
        CheckChunk(reader.ReadingState(), limit, room);
        // The walk never passes the last record.
        FUZZ_CHECK(script.store.position() <= records);
        // A decoder that left the record in place is followed by a skip, so each step moves on.
        if (script.store.position() == at) journal.fEJ_SkipRecord();
    }
}

// Sets the newer reader's flags from the options bits; bit 2 turns on both compact mode and the
// table.
void FuzzIII(Script& script, uint8_t options, uint8_t room) {
    auto reader = std::make_unique<CZavroEJInterface_III>();
    // Output is on when bit 1 is clear.
    reader->StatusFlag(FLAG_OUTPUT) = !(options & 0x02);
    reader->node_set_compact_mode(options & 0x04);
    reader->node_set_enable_table(options & 0x04);
    reader->StatusFlag(FLAG_RECOVERY_MODE) = options & 0x08;
    reader->StatusFlag(FLAG_MIRROR) = options & 0x10;
    // The chunk is prepared before the journal is built over the reader and the store.
    PrepareChunk(reader->ReadingState(), EJ_CHUNK_LIMIT, room, options & 0x80);
    CEJJournal_III<CZavroEJInterface_III, ScriptedStore> journal(*reader, script.store);
    // A generic lambda stands in for the RunIII template, which cannot be passed as it is.
    Replay(*reader, journal, script, [](auto& j, uint8_t d, uint16_t n, Outputs& o) { RunIII(j, d, n, o); },
           EJ_CHUNK_LIMIT, EJ_CHUNK_ROOM);
}

// For the older reader bit 2 has no effect; bit 6 sets the stored-date flag and bit 5 the
// first-generation board.
void FuzzOld(Script& script, uint8_t options, uint8_t room) {
    auto reader = std::make_unique<CZavroEJInterface>();
    reader->StatusFlag(OLD_FLAG_OUTPUT) = !(options & 0x02);
    reader->StatusFlag(OLD_FLAG_RECOVERY) = options & 0x08;
    reader->StatusFlag(OLD_FLAG_MIRROR) = options & 0x10;
    reader->StatusFlag(OLD_FLAG_STORED_DATE) = options & 0x40;
    // The board type is changed only when bit 5 is set.
    if (options & 0x20) reader->vSetBoardType(EJ_BOARD_FIRST_GENERATION);
    PrepareChunk(reader->ReadingState(), EJ_CHUNK_LIMIT_OLD, room, options & 0x80);
    CEJJournal<CZavroEJInterface, ScriptedStore> journal(*reader, script.store);
    Replay(*reader, journal, script, [](auto& j, uint8_t d, uint16_t n, Outputs& o) { RunOld(j, d, n, o); },
           EJ_CHUNK_LIMIT_OLD, EJ_CHUNK_ROOM_OLD);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    uint8_t options = 0, room = 0;
    // Short input leaves options and room at zero: the newer reader, output on, and a full chunk.
    in.Take(&options);
    in.Take(&room);
    // ParseScript gets a copy of the cursor holding everything after the two lead bytes.
    Script script = ParseScript(in);
    // Bit 0 chooses the older reader; only one reader runs per input.
    if (options & 0x01)
        FuzzOld(script, options, room);
    else
        FuzzIII(script, options, room);
    // Failures surface through FUZZ_CHECK, not through the return value.
    return 0;
}
