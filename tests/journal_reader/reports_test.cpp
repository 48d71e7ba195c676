// The generation-III rebuilders of reports, events, settings and change
// records over scripted journals: the units of each document compared byte
// for byte, their stop at a full chunk, the state that the silent replay
// takes from the Z report's records, documents run twice leaving the same
// state, the writes bounded by their buffers, and the by-COO adjustment.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "journal_fixture.h"

using namespace ejfw;
using ejtest::Dword;
using ejtest::Join;
using ejtest::Octets;
using ejtest::RawOf;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;
using ejtest::Word;

namespace {

using ScriptedJournal = CEJJournal_III<CZavroEJInterface_III, ScriptedStore>;
using Reports = CEJReports_III<CZavroEJInterface_III, ScriptedJournal>;

// Exercises CEJReports_III, whose rebuilders walk a document of the generation-III journal and
// write its records into the reading's current chunk, over a ScriptedStore that Script fills with
// records built by the helpers here. Each test scripts records, sets the chunk limit and reader
// state, calls one recover_ method, then compares Chunk() byte for byte and checks the store
// position and the reader's counters, accumulators, flags and memories. With FLAG_OUTPUT off a run
// is the silent replay: it writes nothing, and several records change counters or accumulators
// only there. The replay tests copy the state after one run and require a second run to leave it
// byte-identical.
ScriptedRecord Header(uint16_t number, uint32_t coo, uint8_t flags, uint16_t date, uint16_t time,
                      const Octets& rest = {}) {
    // Type 0 with the three-byte key of user 1 and the COO, then flags, date and time as two bytes
    // each. The expected images show the time widened to a Dword.
    return {number, 0, Join({ScriptedStore::key(1, coo), {flags}, Word(date), Word(time), rest})};
}
// Header of a Z report (two COO distances after the time) and of an X-type report (one).
ScriptedRecord ZHeader(uint32_t coo, uint8_t flags, uint16_t date, uint16_t time) {
    // Two zero words follow the time.
    return Header(3, coo, flags, date, time, Join({Word(0), Word(0)}));
}
ScriptedRecord XHeader(uint16_t number, uint32_t coo, uint16_t date, uint16_t time) {
    // One zero word follows the time.
    return Header(number, coo, 0x00, date, time, Word(0));
}
ScriptedRecord Footer(uint16_t number, uint8_t flags, uint16_t date, uint16_t time) {
    // A type-2 closing of flags, date and time, with no key.
    return {number, 2, Join({{flags}, Word(date), Word(time)})};
}
// The long closing: times at 5 and 9, two 4-digit counts packed in two bytes each.
ScriptedRecord Footer02(uint16_t number, uint8_t flags, uint16_t date, uint16_t time, uint32_t operational,
                        uint32_t fiscal, uint16_t first, uint16_t second) {
    // After flags, date and time come the operational and fiscal times as four bytes each, then
    // two two-byte counts.
    return {number, 2,
            Join({{flags}, Word(date), Word(time), Dword(operational), Dword(fiscal), Word(first), Word(second)})};
}
// Body records are type 3 unless told otherwise; the manager lines pass type 4.
ScriptedRecord Body(uint16_t number, const Octets& bytes, uint8_t type = 3) { return {number, type, bytes}; }

// Little-endian packed field of a whole number (the value times ten to the decimals).
Octets Packed(unsigned long long value, size_t bytes) {
    Octets out(bytes, 0);
    // Little-endian: Packed(250, 6) is FA 00 00 00 00 00, and Packed(1000001, 3), which is
    // 0x0F4241, is 41 42 0F.
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
    return out;
}

class ReportsTest : public ejtest::JournalIII {
protected:
    Reports reports{*reader, journal};
    // The three outputs that the rebuilders take by pointer.
    uint16_t cursors[3] = {};

    void SetUp() override {
        ejtest::JournalIII::SetUp();
        // Accumulators start initialised, so the tests can set and read them.
        reader->accumulators_initialization();
        LimitChunk(EJ_CHUNK_LIMIT);
    }
    // Runs the Z report scripted from its opening.
    void RunZ(uint32_t coo) {
        // Going back to position 0 means a second RunZ replays the same records.
        store.placeAt(0);
        reports.recover_report_Z(1, coo, &cursors[0], &cursors[1], &cursors[2]);
    }
    // A settings record routed as the walk's current record.
    Octets Settings(const std::vector<ScriptedRecord>& records) {
        Script(records);
        LimitChunk(EJ_CHUNK_LIMIT);
        // Peek() gives the template number of the current record, which recover_settings
        // dispatches on.
        reports.recover_settings(Peek(), &cursors[0], &cursors[1], &cursors[2]);
        return Chunk();
    }
    uint32_t CurrentCoo() { return reader->ReadingState().dwCurrentCoo; }
    unsigned long long Accumulator(tAccumulator id) {
        tBinary value;
        reader->accumulators_get_value(id, &value);
        return RawOf(value);
    }
    void SetAccumulator(tAccumulator id, unsigned long long raw) {
        tBinary value = ejtest::Raw(raw);
        reader->accumulators_set_value(id, &value);
    }
};

// ----- Z reports

TEST_F(ReportsTest, ZEndingAfterItsHeaderHoldsTheHeaderAlone) {
    // Counters 11 and 31 are preset, so any change the header-only run made to them would show.
    reader->counters_set_value(11, 77);
    reader->counters_set_value(31, 88);
    CheckUnits({"Z header only",
                {ZHeader(40, 0x04, 9000, 3600)},
                [&] { return reports.recover_report_Z(1, 40, &cursors[0], &cursors[1], &cursors[2]); },
                {Word(3), {0x04}, Word(9000), Dword(3600)},
                0});
    // 9 bytes: a 2-byte number, the flags, a 2-byte date and a 4-byte time.
    EXPECT_EQ(Chunk().size(), 9u);
    EXPECT_EQ(reader->counters_get_value(11), 77u);
    EXPECT_EQ(reader->counters_get_value(31), 88u);
    // With no closing reached, the document is not counted as completed and the COO stays where it
    // was.
    EXPECT_EQ(CurrentCoo(), 0u);  // not completed
}

TEST_F(ReportsTest, ZClosingOrItsSubstituteSetTimesAndCounters) {
    struct Case {
        const char* name;
        ScriptedRecord end;
        Octets closing;
        uint32_t fiscal, operational, count11;
    } cases[] = {
        {"closing record", Footer02(1165, 0x01, 9001, 7200, 111, 222, 12, 34),
         Join({Word(1165), {0x01}, Word(9001), Dword(7200), Dword(111), Dword(222), Word(12), Word(34)}), 222, 111, 12},
        {"substitute 1151", Body(1151, {}),
         Join({Word(1151), {0x44}, Word(9000), Dword(3600), Dword(0), Dword(0), Word(0), Word(0)}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        Script({ZHeader(40, 0x04, 9000, 3600), Body(1897, {0x5A}), c.end});
        LimitChunk(EJ_CHUNK_LIMIT);
        // The current COO is set to the Z's COO, so completing the document moves it to 41.
        reader->ReadingState().dwCurrentCoo = 40;
        reader->LiveMemory().secondStatus.dwFiscalDocumentTime = 5;
        reader->LiveMemory().secondStatus.dwOperationalTime = 6;
        reader->counters_set_value(11, 7);
        RunZ(40);
        const Octets expected = Join({Word(3), {0x04}, Word(9000), Dword(3600), Word(1897), {0x5A}, c.closing});
        EXPECT_EQ(Chunk(), expected) << c.name;
        EXPECT_EQ(reader->LiveMemory().secondStatus.dwFiscalDocumentTime, c.fiscal) << c.name;
        EXPECT_EQ(reader->LiveMemory().secondStatus.dwOperationalTime, c.operational) << c.name;
        EXPECT_EQ(reader->counters_get_value(11), c.count11) << c.name;
        // Counter 31 takes the COO of the Z report in both cases.
        EXPECT_EQ(reader->counters_get_value(31), 40u) << c.name;
        EXPECT_EQ(CurrentCoo(), 41u) << c.name;
    }
}

TEST_F(ReportsTest, ZCountersSetTheCooCounterOnlyInTheSilentReplay) {
    struct Case {
        bool output;
        uint32_t field;
        uint32_t counter25;
    } cases[] = {{false, 1000001, 999999}, {false, 500, 499}, {true, 500, 42}};
    for (const Case& c : cases) {
        // The counter is preset with output off before the case's flag is applied.
        reader->StatusFlag(FLAG_OUTPUT) = false;
        reader->counters_set_value(25, 42);
        reader->StatusFlag(FLAG_OUTPUT) = c.output;
        const Octets record = Join({Packed(c.field, 3), Octets(23, 0)});
        const Octets chunk = Settings({Body(1862, record)});
        EXPECT_EQ(reader->counters_get_value(25), c.counter25) << c.field;
        EXPECT_EQ(chunk, c.output ? Join({Word(1862), record}) : Octets{}) << c.field;
    }
}

TEST_F(ReportsTest, TotalizersKeepAccumulator46) {
    Octets record(108, 0);
    // Field n takes 6 bytes at offset 6n, 18 fields in the 108 bytes.
    const auto put = [&](int amount, unsigned long long cents) {
        const Octets field = Packed(cents, 6);
        std::copy(field.begin(), field.end(), record.begin() + 6 * amount);
    };
    put(0, 1000);  // accumulator 28: 10.00
    put(1, 250);   // 34: 2.50
    put(17, 777);  // 29: 7.77
    for (bool output : {false, true}) {
        reader->StatusFlag(FLAG_OUTPUT) = false;
        SetAccumulator(46, 1234500);
        SetAccumulator(28, 90000);
        SetAccumulator(36, 50000);
        reader->StatusFlag(FLAG_OUTPUT) = output;
        const Octets chunk = Settings({Body(1919, record)});
        reader->StatusFlag(FLAG_OUTPUT) = false;
        // Accumulator 46 keeps its value in both modes.
        EXPECT_EQ(Accumulator(46), 1234500u) << output;
        // In the silent replay cents become E4 raw values (1000 cents gives 100000 and 777 gives
        // 77700), and 36 is cleared. With output on they keep 90000 and 50000.
        EXPECT_EQ(Accumulator(28), output ? 90000u : 100000u);
        EXPECT_EQ(Accumulator(36), output ? 50000u : 0u);
        if (!output) {
            EXPECT_EQ(Accumulator(34), 25000u);
            EXPECT_EQ(Accumulator(29), 77700u);
        }
        EXPECT_EQ(chunk, output ? Join({Word(1919), record}) : Octets{});
    }
}

TEST_F(ReportsTest, ZDataSetsTheGrandTotalAndLeadWordInTheSilentReplay) {
    reader->StatusFlag(FLAG_OUTPUT) = false;
    Settings({Body(1861, Join({Word(0x1234), Packed(123456, 8)}))});
    // The 8-byte packed 123456 times 100 is the E4 raw 12345600.
    EXPECT_EQ(Accumulator(ACCUMULATOR_GRAND_TOTAL), 12345600u);  // 1,234.56
    // The leading word of record 1861 becomes the stored lead word.
    EXPECT_EQ(reader->CurrentMemory().wZReportLeadWord, 0x1234);
}

// ----- settings records

TEST_F(ReportsTest, SettingsRecordsAsTheImageHoldsThem) {
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        std::vector<Octets> blocks;
        Octets image;
    } cases[] = {
        {"summer time", {Body(1725, {0x01})}, {}, {0xBD, 0x06, 0x01}},
        {"currency symbol",
         {Body(1878, Join({{'R', '$', 0, 0, 0}, Word(9000), {1, 2, 3}}))},
         {},
         {0x56, 0x07, 'R', '$', 0x00, 0x00}},
        {"journal date",
         {Body(1949, Join({Word(0x2000), Word(0x0123)}))},
         {},
         {0x9D, 0x07, 0x00, 0x20, 0x23, 0x01, 0x00, 0x00}},
        {"empty municipal registration", {Body(1948, Word(1))}, {{}}, {0x9C, 0x07, 0x00}},
        {"municipal registration cut at 20",
         {Body(1948, Word(1))},
         {Octets(30, 'M')},
         Join({Word(1948), Octets(20, 'M'), {0}})},
        {"new fiscal memory", {Body(1894, {7, 8, 9, 10})}, {}, Join({Word(1894), {7}})},
        {"unknown record passed over", {Body(1700, {1, 2}), Body(1725, {0})}, {}, {}},
        {"payment table cut at 1,024 bytes",
         {Body(1722, Word(1))},
         {Octets(1500, 'P')},
         Join({Word(1722), Octets(1024, 'P')})},
        {"new firmware",
         {Body(1877, {1, 2, 3, 0x10, 0x27, 0x01, 0x02, 0x03})},
         {},
         Join({Word(1877), {1}, {2}, {3}, Word(10000), Dword(0x030201)})},
        {"operator", {Body(1883, Join({{'A', 'n', 'a'}, Octets(18, 0)}))}, {}, Join({Word(1883), {'A', 'n', 'a', 0}})},
    };
    for (const Case& c : cases) {
        Script(c.records);
        store.blocks = c.blocks;
        LimitChunk(EJ_CHUNK_LIMIT);
        reports.recover_settings(Peek(), &cursors[0], &cursors[1], &cursors[2]);
        EXPECT_EQ(Chunk(), c.image) << c.name;
        // Each case consumes only its first record.
        EXPECT_EQ(store.position(), 1u) << c.name;  // the record is consumed
    }
}

TEST_F(ReportsTest, JournalDateAndMunicipalRegistrationSetTheState) {
    Settings({Body(1949, Join({Word(0x2000), Word(0x0123)}))});
    EXPECT_EQ(reader->journal_period_get_opening_date(), 0x2000);
    EXPECT_EQ(reader->journal_period_get_opening_time(), 0x0123u);

    struct Case {
        Octets block;
        uint8_t present;
        std::string text;
    } cases[] = {{{}, 0, ""}, {{'1', '2', '3'}, 1, "123"}};
    for (const Case& c : cases) {
        // The flag is cleared first, so that its being set afterwards comes from the record.
        reader->StatusFlag(FLAG_MUNICIPAL_REGISTRATION) = false;
        Script({Body(1948, Word(1))});
        store.blocks = {c.block};
        reports.recover_settings(Peek(), &cursors[0], &cursors[1], &cursors[2]);
        EXPECT_TRUE(reader->StatusFlag(FLAG_MUNICIPAL_REGISTRATION));
        // An empty block still sets the flag, but marks no registration present and leaves the
        // text empty.
        EXPECT_EQ(reader->CurrentMemory().fiscalization.uchIMPresent, c.present);
        EXPECT_EQ(std::string(reader->CurrentMemory().fiscalization.szIM), c.text);
    }
}

TEST_F(ReportsTest, NonFiscalValuesClearAccumulator46OnlyInTheSilentReplay) {
    const Octets record(160, 3);
    for (bool output : {false, true}) {
        reader->StatusFlag(FLAG_OUTPUT) = false;
        SetAccumulator(46, 990000);
        reader->StatusFlag(FLAG_OUTPUT) = output;
        const Octets chunk = Settings({Body(1921, record)});
        reader->StatusFlag(FLAG_OUTPUT) = false;
        // In the silent replay 1921 clears accumulator 46; with output on it is left as it was and
        // the record is written.
        EXPECT_EQ(Accumulator(46), output ? 990000u : 0u);
        EXPECT_EQ(chunk, output ? Join({Word(1921), record}) : Octets{});
    }
}

TEST_F(ReportsTest, ItemConfigurationWithoutWriteChangesNothing) {
    Script({Body(1947, {0x0F})});
    const tFiscalizationData before = reader->CurrentMemory().fiscalization;
    uint8_t configuration = 0;
    // With false the configuration byte is returned, but nothing is written or stored.
    reports.recover_item_configuration_data(false, &configuration);
    EXPECT_EQ(configuration, 0x0F);
    EXPECT_TRUE(Chunk().empty());
    EXPECT_EQ(std::memcmp(&before, &reader->CurrentMemory().fiscalization, sizeof before), 0);
}

// ----- documents run again

// Each state-changing record inside a Z report replayed silently twice leaves the state of one run.
TEST_F(ReportsTest, RunningAZReportAgainIsHarmless) {
    // Each record that changes state is framed by a Z header and a long closing, then run twice
    // silently.
    const std::vector<ScriptedRecord> records[] = {
        {Body(1861, Join({Word(7), Packed(500, 8)}))},
        {Body(1862, Join({Packed(1000001, 3), Packed(12, 3), Octets(20, 1)}))},
        {Body(1919, Octets(108, 2))},
        {Body(1921, Octets(160, 2))},
        {Body(1947, {0x05})},
        {Body(1948, Word(1))},
        {Body(1949, Join({Word(0x2000), Word(0x0123)}))},
        {Body(2005, Octets(63, 0x11))},
        {Body(2147, {1})},
        {Body(1900, {1})},
    };
    for (const auto& body : records) {
        std::vector<ScriptedRecord> script = {ZHeader(9, 0, 100, 200)};
        script.insert(script.end(), body.begin(), body.end());
        script.push_back(Footer02(1165, 0, 100, 300, 1, 2, 3, 4));
        Script(script);
        // A data block for the 1948 case to read.
        store.blocks = {{'I', 'M'}};
        reader->StatusFlag(FLAG_OUTPUT) = false;
        SetAccumulator(46, 4600);
        RunZ(9);
        const tFirmwareMemory once = reader->LiveMemory();
        const tReportWorkArea workOnce = reader->ReportWork();
        RunZ(9);
        // memcmp compares whole structures, so any field a second run moved shows.
        EXPECT_EQ(std::memcmp(&once, &reader->LiveMemory(), sizeof once), 0) << body[0].templateNumber;
        EXPECT_EQ(std::memcmp(&workOnce, &reader->ReportWork(), sizeof workOnce), 0) << body[0].templateNumber;
    }
}

// A document cut by a full chunk and run again in the next chunk gives the units of one run.
TEST_F(ReportsTest, ACutDocumentRunAgainContinuesWhereItStopped) {
    // The 180-byte 1863 record cannot fit in a 150-byte chunk, so the first run stops inside the
    // document.
    Script({XHeader(5, 12, 100, 200), Body(1863, Octets(180, 9)), Body(1725, {1}),
            Footer02(1166, 0, 100, 300, 1, 2, 3, 4)});
    reader->ReadingState().dwCurrentCoo = 12;
    LimitChunk(150);
    reports.recover_report_X(1, 12);
    EXPECT_TRUE(ChunkFull());
    // The cut document is not completed, so the COO stays at 12.
    EXPECT_EQ(CurrentCoo(), 12u);
    Octets joined = Chunk();
    // A new chunk and a walk back to position 0 repeat what the next reading does.
    vStartChunk(reader->ReadingState());
    wStart = 0;
    store.placeAt(0);
    reports.recover_report_X(1, 12);
    const Octets second = Chunk();
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(Octets(second.begin(), second.begin() + 2), Octets({0xFF, 0xFF}));  // the continuation mark
    // The mark is dropped, and the rest is joined to the first chunk.
    joined.insert(joined.end(), second.begin() + 2, second.end());
    EXPECT_EQ(joined, Join({Word(5),
                            {0},
                            Word(100),
                            Dword(200),
                            Word(1863),
                            Octets(180, 9),
                            Word(1725),
                            {1},
                            Word(1166),
                            {0},
                            Word(100),
                            Dword(300),
                            Dword(1),
                            Dword(2),
                            Word(3),
                            Word(4)}));
    // Only the run that reaches the closing completes the document.
    EXPECT_EQ(CurrentCoo(), 13u);
}

// ----- other documents

TEST_F(ReportsTest, XReportsAndInterventionsEndingInTheirBody) {
    struct Case {
        uint16_t number;
        tXReportPrintType kind;
        bool flag8Before, flag8After;
    } cases[] = {{5, X_REPORT, true, true}, {10, TECHNICAL_IN, true, false}, {11, TECHNICAL_OUT, false, true}};
    for (const Case& c : cases) {
        Script({XHeader(c.number, 20, 100, 200), Body(1897, {3})});
        LimitChunk(EJ_CHUNK_LIMIT);
        reader->ReadingState().dwCurrentCoo = 20;
        reader->StatusFlag(FLAG_DOCUMENT_STATE_C) = c.flag8Before;
        reports.recover_special_x_reports(1, 20, c.kind);
        EXPECT_EQ(Chunk(), Join({Word(c.number), {0}, Word(100), Dword(200), Word(1897), {3}})) << c.number;
        EXPECT_EQ(reader->StatusFlag(FLAG_DOCUMENT_STATE_C), c.flag8After) << c.number;
        // The journal ends inside the body, yet the document is counted as completed.
        EXPECT_EQ(CurrentCoo(), 21u) << c.number;  // completed without a closing
    }
}

TEST_F(ReportsTest, FiscalMemoryReportClosings) {
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> body;
        Octets tail;
        uint32_t coo;
    } cases[] = {
        {"closing after a power failure",
         {Body(1902, Octets(16, 0)), Footer(1162, 0x01, 101, 20)},
         Join({Word(1162), {0x01}, Word(101), Dword(20)}),
         31},
        {"substitute",
         {Body(1902, Octets(16, 0)), Body(1800, {})},
         Join({Word(1152), {0x40}, Word(100), Dword(10)}),
         31},
        {"cut by the next document", {Header(1, 31, 0, 0, 0)}, {}, 30},
        {"operator",
         {Body(1883, Join({{'J', 'o'}, Octets(19, 0)})), Footer(1162, 0, 100, 11)},
         Join({Word(1883), {'J', 'o', 0}, Word(1162), {0}, Word(100), Dword(11)}),
         31},
    };
    for (const Case& c : cases) {
        std::vector<ScriptedRecord> script = {Header(4, 30, 0x00, 100, 10)};
        script.insert(script.end(), c.body.begin(), c.body.end());
        Script(script);
        LimitChunk(EJ_CHUNK_LIMIT);
        reader->ReadingState().dwCurrentCoo = 30;
        reports.recover_report_MF(1, 30);
        EXPECT_EQ(Chunk(), Join({Word(4), {0}, Word(100), Dword(10), c.tail})) << c.name;
        EXPECT_EQ(CurrentCoo(), c.coo) << c.name;
    }
}

TEST_F(ReportsTest, DayOpeningSetsThePeriodAndPassesOverUnknownRecords) {
    // Records 1700 and 1893 are passed over unwritten, while 1900 is written.
    Script({XHeader(8, 50, 400, 500), Body(1700, {1}), Body(1900, {1}), Body(1893, Octets(5, 0)),
            Footer02(1167, 0, 400, 600, 9, 8, 7, 6)});
    reader->ReadingState().dwCurrentCoo = 50;
    reports.recover_open_day(1, 50, &cursors[0], &cursors[1], &cursors[2]);
    EXPECT_EQ(Chunk(), Join({Word(8),
                             {0},
                             Word(400),
                             Dword(500),
                             Word(1900),
                             {1},
                             Word(1167),
                             {0},
                             Word(400),
                             Dword(600),
                             Dword(9),
                             Dword(8),
                             Word(7),
                             Word(6)}));
    EXPECT_TRUE(reader->StatusFlag(FLAG_DAY_OPEN));
    // The day opening sets FLAG_DAY_OPEN and takes its date from the header.
    EXPECT_EQ(reader->journal_period_get_opening_date(), 400);
    EXPECT_EQ(CurrentCoo(), 51u);
}

TEST_F(ReportsTest, OpenDayDateRecordMask) {
    Octets record(63, 0);
    record[0] = 0x34;
    record[1] = 0x12;
    record[31] = 0x80;
    record[32] = 0x78;
    record[33] = 0x56;
    Settings({Body(2005, record)});
    // The date 0x1234 read from bytes 0 and 1 comes back as 0x1200, and bytes 31 to 33 give the
    // time 0x5600.
    EXPECT_EQ(reader->journal_period_get_opening_date(), 0x1200);
    EXPECT_EQ(reader->journal_period_get_opening_time(), 0x5600u);
}

TEST_F(ReportsTest, SpecialMessages) {
    struct Case {
        const char* name;
        ScriptedRecord record;
        Octets image;
    } cases[] = {
        {"power failure", Body(1902, Join({Word(300), Dword(4000), {1}, Octets(9, 0)})),
         Join({Word(1902), Word(300), Dword(4000), {1}})},
        {"hardware block, two characters", Body(1903, Join({{2}, Dword(0x11223344), {'E', 'R', 0, 0}, Dword(9)})),
         Join({Word(1903), {2}, Dword(0x11223344), {'E', 'R', 0, 0}, Dword(9)})},
        {"work-memory recovery", Body(1904, {6}), Join({Word(1904), {6}})},
    };
    for (const Case& c : cases) {
        Script({c.record, Body(1725, {1})});
        LimitChunk(EJ_CHUNK_LIMIT);
        // With false the message is written; with true it is consumed unwritten. In both cases the
        // walk stops at position 1.
        reports._ej_start_special_messages_recover(false);
        EXPECT_EQ(Chunk(), c.image) << c.name;
        EXPECT_EQ(store.position(), 1u) << c.name;
        Script({c.record});
        LimitChunk(EJ_CHUNK_LIMIT);
        reports._ej_start_special_messages_recover(true);
        EXPECT_TRUE(Chunk().empty()) << c.name;
        EXPECT_EQ(store.position(), 1u) << c.name;
    }
}

// ----- manager reports

class ManagerReports : public ReportsTest {
protected:
    // A free line of one text field at a column (1994).
    static ScriptedRecord Line(uint8_t column, const std::string& text) {
        // A type-4 line: the column byte, then the text.
        return {1994, 4, Join({{column}, Octets(text.begin(), text.end())})};
    }
    // The header image that Header7 produces: template 7, flags, date, time widened to four bytes,
    // and the trailing 2.
    Octets Opening() { return Join({Word(7), {0x00}, Word(100), Dword(200), {2}}); }
    ScriptedRecord Header7() { return Header(7, 60, 0x00, 100, 200, {2}); }
};

TEST_F(ManagerReports, ChangeRecordsThenTheClosing) {
    struct Case {
        const char* name;
        ScriptedRecord change;
        Octets image;
    } cases[] = {
        {"VAT change", Body(1724, {4, 0x34, 0x12}), Join({Word(1724), {4}, Word(0x1234)})},
        {"payment change", Body(1723, Join({{9}, {'P', 'I', 'X'}, Octets(13, 0), {1}})),
         Join({Word(1723), {1}, {9}, {'P', 'I', 'X', 0}})},
        {"manager report change", Body(1729, Join({{3}, {'R', 'G'}, Octets(14, 0)})),
         Join({Word(1729), {3}, {'R', 'G', 0}})},
        {"summer time", Body(1725, {0}), Join({Word(1725), {0}})},
    };
    for (const Case& c : cases) {
        // The 2148 record is consumed without being written.
        Script({Header7(), c.change, Body(2148, {}), Footer(1164, 0x01, 100, 900)});
        LimitChunk(EJ_CHUNK_LIMIT);
        reader->ReadingState().dwCurrentCoo = 60;
        reports.recover_manager_report(1, 60);
        EXPECT_EQ(Chunk(), Join({Opening(), c.image, Word(1164), {0x01}, Word(100), Dword(900)})) << c.name;
        EXPECT_EQ(CurrentCoo(), 61u) << c.name;
    }
}

TEST_F(ManagerReports, AClosingThatCannotBeReachedIsMadeUp) {
    struct Case {
        const char* name;
        int failures;  // of every store operation
        std::vector<ScriptedRecord> records;
    } cases[] = {
        {"a record the walk cannot step past", -1, {Body(1800, {}), Footer(1164, 0, 100, 900)}},
        {"the next document's opening", 0, {Header(1, 61, 0, 0, 0), Footer(1164, 0, 100, 900)}},
    };
    for (const Case& c : cases) {
        Script(c.records);
        LimitChunk(EJ_CHUNK_LIMIT);
        // Status 5 with a count of -1 makes every store call fail, so the walk can neither read
        // nor step.
        store.failStatus = 5;
        store.failures = c.failures;
        uint16_t date = 0;
        uint32_t time = 0;
        bool end = false;
        reports._recover_manager_report_footer(c.records[0].templateNumber, c.records[0].type, 100, 200, 0x01, &date,
                                               &time, &end);
        store.failures = 0;
        // The made-up closing is 1155 with the passed flags plus 0x40 (0x01 becomes 0x41) and the
        // header's date and time. The same date and time come back through the outputs.
        EXPECT_EQ(Chunk(), Join({Word(1155), {0x41}, Word(100), Dword(200)})) << c.name;
        EXPECT_EQ(date, 100) << c.name;
        EXPECT_EQ(time, 200u) << c.name;
        // The record that could not be passed stays where it is, at position 0.
        EXPECT_EQ(store.position(), 0u) << c.name;
    }
}

TEST_F(ManagerReports, LinesKeyReferencesAndTheClosing) {
    Script({Header7(),
            {2146, 4, {KEYS_BITMAP_LINE}},
            Line(0, "ABC\r"),
            Body(1900, {1}),
            Line(0, "DE"),
            Line(2, "F\r\r"),
            Footer(1164, 0, 100, 950)});
    reader->ReadingState().dwCurrentCoo = 60;
    reports.recover_manager_report(1, 60);
    // "DE", which has no carriage return, continues with "F" into one line DEF. The 1900 record
    // between the lines is written in place.
    EXPECT_EQ(Chunk(), Join({Opening(),
                             Word(1994),
                             {1},
                             {'A', 'B', 'C', 0},
                             Word(1900),
                             {1},
                             Word(1994),
                             {2},
                             {'D', 'E', 'F', 0},
                             Word(1164),
                             {0},
                             Word(100),
                             Dword(950)}));
    // the key reference (2146) is consumed, not written; each finished line fed the bitmap
    const tReportWorkArea& work = reader->ReportWork();
    // Two lines finished, so the fill is 2.
    EXPECT_EQ(work.wKeysBitmapFill, 2u);
    EXPECT_EQ(Octets(work.abKeysBitmap, work.abKeysBitmap + 4), Octets({0x0A, 0x0D, 0xEF, 0x00}));
    EXPECT_EQ(CurrentCoo(), 61u);
}

// Documents whose records change the state, replayed silently twice (the
// mirror on, as in a replay that rebuilds the state), leave the state of one run.
TEST_F(ManagerReports, RunningADocumentAgainIsHarmless) {
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        std::function<void()> run;
        uint16_t bitmapFill;  // after one run
    } cases[] = {
        {"manager report with a key bitmap",
         {Header7(), {2146, 4, {KEYS_BITMAP_LINE}}, Line(0, "0A 0B\r"), Line(0, "0C\r"), Footer(1164, 0, 100, 950)},
         [&] { reports.recover_manager_report(1, 60); }, 3},
        {"day opening",
         {XHeader(8, 61, 300, 400), Body(1900, {1}), Body(1862, Octets(26, 1)), Footer02(1167, 0, 300, 500, 1, 2, 3, 4)},
         [&] { reports.recover_open_day(1, 61, &cursors[0], &cursors[1], &cursors[2]); }, 0},
        {"intervention out ending in its body",
         {XHeader(11, 62, 300, 400), Body(2005, Octets(63, 0x21)), Body(1947, {0x02})},
         [&] { reports.recover_techinical_out(1, 62); }, 0},
    };
    for (const Case& c : cases) {
        Script(c.records);
        reader->ReportWork() = tReportWorkArea{};
        reader->StatusFlag(FLAG_OUTPUT) = false;
        // The mirror is switched on, and the run's state is read from MirrorMemory.
        reader->StatusFlag(FLAG_MIRROR) = true;
        c.run();
        // Byte copies, so that padding compares too.
        tFirmwareMemory once;
        std::memcpy(&once, &reader->MirrorMemory(), sizeof once);
        tReportWorkArea workOnce;
        std::memcpy(&workOnce, &reader->ReportWork(), sizeof workOnce);
        // Only the manager report feeds the bitmap, with three values.
        EXPECT_EQ(workOnce.wKeysBitmapFill, c.bitmapFill) << c.name;
        bool flagsOnce[EJ_STATUS_FLAGS];
        for (int f = 0; f < EJ_STATUS_FLAGS; ++f) flagsOnce[f] = reader->StatusFlag(static_cast<tEJStatusFlag>(f));
        // The second run replays from the same start.
        store.placeAt(0);
        c.run();
        EXPECT_EQ(std::memcmp(&once, &reader->MirrorMemory(), sizeof once), 0) << c.name;
        EXPECT_EQ(std::memcmp(&workOnce, &reader->ReportWork(), sizeof workOnce), 0) << c.name;
        for (int f = 0; f < EJ_STATUS_FLAGS; ++f)
            EXPECT_EQ(flagsOnce[f], reader->StatusFlag(static_cast<tEJStatusFlag>(f))) << c.name << " flag " << f;
        // The reading state's current COO is never set here, and the runs leave it at 0.
        EXPECT_EQ(CurrentCoo(), 0u) << c.name;
    }
}

TEST_F(ManagerReports, FreeLinesWithoutALayoutArePassedOver) {
    Script({Header7(), {2030, 4, {0, 'A', '\r'}}, {2200, 4, {'?'}}, Footer(1164, 0, 100, 950)});
    reader->ReadingState().dwCurrentCoo = 60;
    reports.recover_manager_report(1, 60);
    // Records 2030 and 2200 have no layout, so they leave nothing between the opening and the
    // closing.
    EXPECT_EQ(Chunk(), Join({Opening(), Word(1164), {0}, Word(100), Dword(950)}));
    EXPECT_EQ(CurrentCoo(), 61u);
}

// ----- bounded work areas

TEST_F(ReportsTest, KeysBitmapLinesStopAtTheBitmapsEnd) {
    tReportWorkArea& work = reader->ReportWork();
    work.uchReferenceKind = KEYS_BITMAP_LINE;
    // Only the slots 262 and 263 remain before the end of the bitmap.
    work.wKeysBitmapFill = 262;
    reader->StatusFlag(FLAG_KEYS_REFERENCE_PENDING) = true;
    const uint8_t line[EJ_MANAGER_LINE] = "01 02 03 04 05 06";
    reports._ej_recover_keys_free_line_text(line);
    EXPECT_EQ(work.abKeysBitmap[262], 0x01);
    EXPECT_EQ(work.abKeysBitmap[263], 0x02);
    // The remaining pairs of the line are dropped, and the fill stops at EJ_KEYS_BITMAP.
    EXPECT_EQ(work.wKeysBitmapFill, EJ_KEYS_BITMAP);
}

TEST_F(ReportsTest, KeysDateAndTimeLines) {
    tReportWorkArea& work = reader->ReportWork();
    struct Case {
        uint8_t kind;
        const char* line;
    } cases[] = {{KEYS_DATE_LINE, "DATA: 02/01/2000"}, {KEYS_TIME_LINE, "HORA: V01:02:03"}};
    for (const Case& c : cases) {
        work.uchReferenceKind = c.kind;
        reader->StatusFlag(FLAG_KEYS_REFERENCE_PENDING) = true;
        uint8_t line[EJ_MANAGER_LINE] = {};
        std::memcpy(line, c.line, std::strlen(c.line));
        reports._ej_recover_keys_free_line_text(line);
        // Each date or time line clears the pending reference.
        EXPECT_FALSE(reader->StatusFlag(FLAG_KEYS_REFERENCE_PENDING));
    }
    EXPECT_EQ(work.wKeysDay, 1);
    // "02/01/2000" gives day 1, and 01:02:03 gives 3600 + 120 + 3 = 3723 seconds.
    EXPECT_EQ(work.dwKeysTime, 3723u);
}

TEST_F(ReportsTest, AttributeCopyStaysInsideItsSource) {
    const std::vector<uint8_t> plain(60, 0x10);
    std::vector<uint8_t> barcode(60, 0x20);
    barcode[0] = 0x80;
    tString text;
    STR_InitFullWidth(&text);
    STR_FromCString(&text, "ABC");
    // A plain source is copied as is: 60 attribute bytes and no barcode.
    Reports::_recover_attributes(plain.data(), &text);
    EXPECT_EQ(text.barcode, 0);
    EXPECT_EQ(text.attributes[59], 0x10);
    // With 0x80 in the first byte, barcode is set and attributes 0 to 58 take source bytes 1 to
    // 59. The last slot gets zero, so the copy reads nothing past the 60 source bytes.
    Reports::_recover_attributes(barcode.data(), &text);
    EXPECT_EQ(text.barcode, 1);
    EXPECT_EQ(text.chars[3], 0);
    EXPECT_EQ(text.attributes[0], 0x20);
    EXPECT_EQ(text.attributes[58], 0x20);
    EXPECT_EQ(text.attributes[59], 0x00);
}

// ----- initial documents

TEST_F(ReportsTest, JournalDataAndSerialization) {
    Octets serialization(93, 0);
    const std::string serial = "ZV0123456789";
    // The serial sits at offset 4, with the single letters at offsets 25, 46 and 67.
    std::copy(serial.begin(), serial.end(), serialization.begin() + 4);
    serialization[25] = 'B';
    serialization[46] = 'D';
    serialization[67] = 'C';
    Octets module(28, 0);
    module[0] = 'M';
    module[1] = 'F';
    Script({{12, 0, Join({ScriptedStore::key(0, 0), {0}, Word(10), Word(20)})},
            Body(1880, module),
            Body(1881, {'7'}),
            Footer(1161, 0, 10, 21),
            {12, 0, Join({ScriptedStore::key(0, 1), {0}, Word(10), Word(22)})},
            Body(1875, serialization),
            Footer(1161, 0, 10, 23),
            {12, 0, Join({ScriptedStore::key(0, 2), {0}, Word(10), Word(24)})},
            Body(1880, module),
            Body(1881, {'8'}),
            Footer(1161, 0, 10, 25)});
    // The two initial rebuilds both write into the same chunk, so their images follow each other.
    EXPECT_TRUE(reports.recover_ej_data());
    EXPECT_TRUE(reports.recover_serialization_data());
    EXPECT_EQ(Chunk(), Join({Word(12),
                             Word(10),
                             Dword(20),
                             {'M', 'F', 0},
                             {'7'},
                             Octets(serial.begin(), serial.end()),
                             {0},
                             {'B', 0},
                             {'C', 0},
                             {'D', 0},
                             {0, 0, 0},
                             Word(0),
                             Dword(0)}));
    Script({{12, 0, Join({ScriptedStore::key(0, 0), {0}, Word(10), Word(20)})}});
    // The journal ends before the document's closing, so the result is false.
    EXPECT_FALSE(reports.recover_ej_data());  // the journal ends inside the document
}

// ----- the by-COO adjustment

TEST_F(ReportsTest, CooAdjustment) {
    // Two X headers: COO 500 on day 100 and COO 1,000,500 on day 200.
    Script({XHeader(5, 500, 100, 0), XHeader(5, 1000500, 200, 0)});
    struct Case {
        uint8_t mode;
        uint16_t date;
        bool result;
        uint32_t first, last;
    } cases[] = {{2, 150, true, 1000500, 1000600},
                 {2, 100, true, 500, 600},
                 {2, 300, false, 500, 600},
                 {1, 300, true, 500, 600}};
    for (const Case& c : cases) {
        uint32_t first = 500, last = 600;
        EXPECT_EQ(reports._ej_read_coo_adjust(1, &first, &last, c.date, c.mode), c.result) << c.date;
        EXPECT_EQ(first, c.first) << c.date;
        EXPECT_EQ(last, c.last) << c.date;
    }
}

}  // namespace
