// The older rebuilders of reports, events and initial documents over
// scripted older journals: each document's units in the older layouts
// (openings and closings as the older decoders and walkers write them),
// the made-up closings with bits 2 and 3, journals ending inside a
// document, the next document's opening, the state the documents set
// (keys byte, counter 30, flags 7 and 10, journal period) and documents cut
// by full chunks coming out whole with the same state.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "journal/ejevents_old.h"
#include "journal_fixture.h"

using namespace ejfw;
using ejtest::Dword;
using ejtest::Field;
using ejtest::Join;
using ejtest::OlderMadeUpClosing;
using ejtest::Octets;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;
using ejtest::Text;
using ejtest::Word;

namespace {

constexpr uint32_t COO = 4321;
constexpr uint16_t DATE = 9000;
constexpr uint16_t PERIOD = 8830;
constexpr uint32_t HALF_DAY = 43200;

using OldJournal = CEJJournal<CZavroEJInterface, ScriptedStore>;

Octets Key(uint32_t coo = COO) { return ScriptedStore::key(1, coo); }

// Openings. Form 01 (dated above 20): flag byte, time, date; its units the
// flag byte, the date and the time. Form 05: flag byte, time, distance,
// date, the same units. Form 02: flag byte, date, time; no units.
ScriptedRecord Opening01(uint16_t number, uint8_t flags, uint16_t time) {
    return {number, 0, Join({Key(), {flags}, Word(time), Word(DATE)})};
}
ScriptedRecord Opening05(uint16_t number, uint8_t flags, uint16_t time) {
    return {number, 0, Join({Key(), {flags}, Word(time), Word(8), Word(DATE)})};
}
ScriptedRecord Opening02(uint16_t number, uint8_t flags, uint16_t time) {
    return {number, 0, Join({Key(), {flags}, Word(DATE), Word(time)})};
}
Octets DatedUnits(uint8_t flags, uint16_t time) { return Join({{flags}, Word(DATE), Word(time)}); }

// Dated closings (from 1169). Long: flag byte, time, two 32-bit values, two
// packed counts, date; its units the number, the flag byte, the date, the
// values, the counts and the time. Short: flag byte, time, date.
ScriptedRecord LongClosing(uint16_t number, uint16_t time) {
    return {number, 2, Join({{0x01}, Word(time), Dword(3600), Dword(120), {0x12, 0x34}, {0x00, 0x05}, Word(DATE)})};
}
Octets LongClosingUnits(uint16_t number, uint16_t time) {
    return Join({Word(number), {0x01}, Word(DATE), Dword(3600), Dword(120), {0x12, 0x34}, {0x00, 0x05}, Word(time)});
}
ScriptedRecord ShortClosing(uint16_t number, uint16_t time) {
    return {number, 2, Join({{0x00}, Word(time), Word(DATE)})};
}
Octets ShortClosingUnits(uint16_t number, uint16_t time) {
    return Join({Word(number), {0x00}, Word(DATE), Word(time)});
}
// Made-up closings: the number, the opening's flag byte with bits 2 and 3,
// its date and time, the long form with four zero values before the time.
Octets MadeUpLong(uint16_t number, uint8_t flags, uint16_t date, uint32_t time) {
    return OlderMadeUpClosing(number, flags, date, time, true);
}
Octets MadeUpShort(uint16_t number, uint8_t flags, uint16_t date, uint32_t time) {
    return OlderMadeUpClosing(number, flags, date, time, false);
}

const ScriptedRecord OPERATOR = {1883, 3, Field("MARIA", 21)};
const Octets OPERATOR_UNITS = Join({Word(1883), Field("MARIA", 6)});
const ScriptedRecord KEYS = {2147, 3, {5}};
const ScriptedRecord SOFTWARE = {1900, 3, {7}};
const Octets SOFTWARE_UNITS = Join({Word(1900), {7}});
const ScriptedRecord Z_FIELDS = {1898, 3, Octets(281, 0x33)};
const ScriptedRecord AFTER_OPERATOR = {2148, 3, {1, 2}};
const ScriptedRecord SUMMER_TIME = {1725, 3, {1}};
const Octets SUMMER_TIME_UNITS = {0xBD, 0x06, 0x01};
const ScriptedRecord NEW_FISCAL_MEMORY = {1894, 3, {7, 8, 9, 10}};
const Octets NEW_FISCAL_MEMORY_UNITS = Join({Word(1894), {7}});
const ScriptedRecord POWER_FAIL = {1902, 3, Join({Word(9001), Dword(4000), {1}, Octets(9, 0)})};
const Octets POWER_FAIL_UNITS = Join({Word(1902), Word(9001), Dword(4000), {1}});
const ScriptedRecord NEXT_DOCUMENT = {21, 0, Join({Key(COO + 1), Octets(5, 0)})};
// A closing of another document's form (the reprint closing, found by neither report walker).
const ScriptedRecord FOREIGN_CLOSING = {1160, 2, Octets(9, 0)};

enum Document { Z, MF, X, TECHNICAL_IN_DOC, TECHNICAL_OUT_DOC, OPEN_DAY };

class OlderEvents : public ejtest::JournalOld {
protected:
    CEJEvents_OLD<CZavroEJInterface, OldJournal> events{*reader, journal};
    uint16_t cursors[3] = {};

    void SetUp() override {
        ejtest::JournalOld::SetUp();
        reader->journal_period_set_date_time(PERIOD, 0);
        reader->StatusFlag(OLD_FLAG_READING_BY_COO) = true;
        reader->ReadingState().dwCurrentCoo = COO;
    }
    void Rebuild(Document d) {
        switch (d) {
            case Z: events.recover_report_Z(1, COO, &cursors[0], &cursors[1], &cursors[2]); break;
            case MF: events.recover_report_MF(1, COO); break;
            case X: events.recover_report_X(1, COO); break;
            case TECHNICAL_IN_DOC: events.recover_techinical_in(1, COO); break;
            case TECHNICAL_OUT_DOC: events.recover_techinical_out(1, COO); break;
            case OPEN_DAY: events.recover_open_day(1, COO, &cursors[0], &cursors[1], &cursors[2]); break;
        }
    }
    // One run into a chunk with room; the COOs it counted complete.
    uint32_t RunOnce(Document d, const std::vector<ScriptedRecord>& records) {
        Script(records);
        LimitChunk(1000);
        const uint32_t coo = Coo();
        Rebuild(d);
        return Coo() - coo;
    }
    uint32_t Coo() { return reader->ReadingState().dwCurrentCoo; }

    // The state the report rebuilders set.
    struct State {
        tFirmwareMemory_OLD memory;
        bool flag7, flag10;
        uint8_t keys;
    };
    State Now() { return {reader->LiveMemory(), reader->StatusFlag(7), reader->StatusFlag(10), reader->KeysByte()}; }
    static bool Same(const State& a, const State& b) {
        return std::memcmp(a.memory.adwCounters, b.memory.adwCounters, sizeof a.memory.adwCounters) == 0 &&
               a.memory.journalPeriod.wOpeningDay == b.memory.journalPeriod.wOpeningDay &&
               a.memory.journalPeriod.dwOpeningTime == b.memory.journalPeriod.dwOpeningTime && a.flag7 == b.flag7 &&
               a.flag10 == b.flag10 && a.keys == b.keys;
    }
};

TEST_F(OlderEvents, EachReportWritesItsOlderUnits) {
    struct Case {
        const char* name;
        Document document;
        std::vector<ScriptedRecord> records;
        Octets image;
    } cases[] = {
        {"Z report: operator, keys (not written), software, Z fields (read), closing, a message after it",
         Z,
         {Opening05(23, 0x00, 600), OPERATOR, KEYS, SOFTWARE, Z_FIELDS, LongClosing(1171, 700), POWER_FAIL,
          NEXT_DOCUMENT},
         Join({DatedUnits(0x00, 600), OPERATOR_UNITS, SOFTWARE_UNITS, LongClosingUnits(1171, 700), POWER_FAIL_UNITS})},
        {"fiscal-memory reading: operator, short closing",
         MF,
         {Opening01(24, 0x00, 600), OPERATOR, ShortClosing(1172, 700), NEXT_DOCUMENT},
         Join({DatedUnits(0x00, 600), OPERATOR_UNITS, ShortClosingUnits(1172, 700)})},
        {"X report: operator, 2148 passed over, software, a message passed over, a settings record",
         X,
         {Opening01(25, 0x00, 600), OPERATOR, AFTER_OPERATOR, SOFTWARE, POWER_FAIL, SUMMER_TIME, LongClosing(1173, 700),
          NEXT_DOCUMENT},
         Join({DatedUnits(0x00, 600), OPERATOR_UNITS, SOFTWARE_UNITS, SUMMER_TIME_UNITS, LongClosingUnits(1173, 700)})},
        {"intervention in",
         TECHNICAL_IN_DOC,
         {Opening01(30, 0x00, 600), SOFTWARE, LongClosing(1178, 700), NEXT_DOCUMENT},
         Join({DatedUnits(0x00, 600), SOFTWARE_UNITS, LongClosingUnits(1178, 700)})},
        {"intervention out: its date and time written by the rebuilder, the afternoon bit applied",
         TECHNICAL_OUT_DOC,
         {Opening02(11, 0x80, 600), NEW_FISCAL_MEMORY, LongClosing(1179, 700), NEXT_DOCUMENT},
         Join({Word(DATE), Dword(600 + HALF_DAY), NEW_FISCAL_MEMORY_UNITS, LongClosingUnits(1179, 700)})},
        {"day opening: software, a settings record, a message passed over",
         OPEN_DAY,
         {Opening02(8, 0x00, 600), SOFTWARE, NEW_FISCAL_MEMORY, POWER_FAIL, LongClosing(1176, 700), NEXT_DOCUMENT},
         Join({Word(DATE), Dword(600), SOFTWARE_UNITS, NEW_FISCAL_MEMORY_UNITS, LongClosingUnits(1176, 700)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunOnce(c.document, c.records), 1u) << c.name;
        EXPECT_EQ(Chunk(), c.image) << c.name;
        EXPECT_EQ(store.position(), c.records.size() - 1) << c.name << ": the walk stops at the next document";
    }
}

TEST_F(OlderEvents, AnotherClosingGetsTheMadeUpClosingOfTheReport) {
    struct Case {
        Document document;
        ScriptedRecord opening;
        Octets image;
    } cases[] = {
        {Z, Opening05(23, 0x01, 600), Join({DatedUnits(0x01, 600), MadeUpLong(1171, 0x01, DATE, 600)})},
        // An undated Z report: the period's date two days on stands for its date.
        {Z, Opening05(3, 0x40, 600), Join({{0x40}, Word(600), MadeUpLong(1171, 0x40, PERIOD + 2, 600)})},
        {MF, Opening01(24, 0x80, 600), Join({DatedUnits(0x80, 600), MadeUpShort(1172, 0x80, DATE, 600 + HALF_DAY)})},
        {X, Opening01(25, 0x00, 600), Join({DatedUnits(0x00, 600), MadeUpLong(1173, 0x00, DATE, 600)})},
        {TECHNICAL_IN_DOC, Opening01(30, 0x00, 600), Join({DatedUnits(0x00, 600), MadeUpLong(1178, 0x00, DATE, 600)})},
        {TECHNICAL_OUT_DOC, Opening02(11, 0x00, 600), Join({Word(DATE), Dword(600), MadeUpLong(1179, 0x00, DATE, 600)})},
        {OPEN_DAY, Opening02(8, 0x00, 600), Join({Word(DATE), Dword(600), MadeUpLong(1176, 0x00, DATE, 600)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunOnce(c.document, {c.opening, FOREIGN_CLOSING, NEXT_DOCUMENT}), 1u) << c.opening.templateNumber;
        EXPECT_EQ(Chunk(), c.image) << c.opening.templateNumber;
    }
    // The made-up closing of a Z report still gives counter 30 the COO.
    EXPECT_EQ(reader->counters_get_value(30), COO);
}

TEST_F(OlderEvents, AJournalEndingOrTheNextDocumentInsideAReport) {
    struct Case {
        const char* name;
        Document document;
        std::vector<ScriptedRecord> records;
        Octets image;
        uint32_t counted;
        bool flag7;
    } cases[] = {
        {"Z ending after its opening", Z, {Opening05(23, 0x00, 600)}, DatedUnits(0x00, 600), 0, true},
        {"Z ending after its operator", Z, {Opening05(23, 0x00, 600), OPERATOR},
         Join({DatedUnits(0x00, 600), OPERATOR_UNITS}), 0, true},
        {"Z cut by the next document", Z, {Opening05(23, 0x00, 600), SOFTWARE, NEXT_DOCUMENT},
         Join({DatedUnits(0x00, 600), SOFTWARE_UNITS}), 0, true},
        {"fiscal-memory reading ending after its operator: counted", MF, {Opening01(24, 0x00, 600), OPERATOR},
         Join({DatedUnits(0x00, 600), OPERATOR_UNITS}), 1, true},
        {"fiscal-memory reading cut by the next document", MF, {Opening01(24, 0x00, 600), NEXT_DOCUMENT},
         DatedUnits(0x00, 600), 0, true},
        {"X ending after its opening", X, {Opening01(25, 0x00, 600)}, DatedUnits(0x00, 600), 0, true},
        {"X ending inside its body: counted", X, {Opening01(25, 0x00, 600), SOFTWARE},
         Join({DatedUnits(0x00, 600), SOFTWARE_UNITS}), 1, true},
        {"X cut by the next document", X, {Opening01(25, 0x00, 600), SUMMER_TIME, NEXT_DOCUMENT},
         Join({DatedUnits(0x00, 600), SUMMER_TIME_UNITS}), 0, true},
        {"intervention in ending inside its body", TECHNICAL_IN_DOC, {Opening01(30, 0x00, 600), SOFTWARE},
         Join({DatedUnits(0x00, 600), SOFTWARE_UNITS}), 1, true},
        {"intervention out ending inside its body: flag 7 cleared", TECHNICAL_OUT_DOC,
         {Opening02(11, 0x00, 600), SOFTWARE}, Join({Word(DATE), Dword(600), SOFTWARE_UNITS}), 1, false},
        {"day opening ending inside its body: flag 7 cleared", OPEN_DAY, {Opening02(8, 0x00, 600), SOFTWARE},
         Join({Word(DATE), Dword(600), SOFTWARE_UNITS}), 1, false},
        {"day opening cut by the next document", OPEN_DAY, {Opening02(8, 0x00, 600), SOFTWARE, NEXT_DOCUMENT},
         Join({Word(DATE), Dword(600), SOFTWARE_UNITS}), 0, true},
    };
    for (const Case& c : cases) {
        reader->StatusFlag(OLD_FLAG_DOCUMENT_STATE) = true;
        reader->counters_set_value(30, 17);
        EXPECT_EQ(RunOnce(c.document, c.records), c.counted) << c.name;
        EXPECT_EQ(Chunk(), c.image) << c.name;
        EXPECT_EQ(reader->StatusFlag(OLD_FLAG_DOCUMENT_STATE), c.flag7) << c.name;
        EXPECT_EQ(reader->counters_get_value(30), 17u) << c.name << ": only a closed Z report sets counter 30";
    }
}

TEST_F(OlderEvents, TheStateTheReportsSet) {
    // The Z report clears flag 10 and the keys byte, takes the keys byte
    // from its keys record and gives counter 30 its COO.
    reader->StatusFlag(OLD_FLAG_10) = true;
    reader->KeysByte() = 1;
    RunOnce(Z, {Opening05(23, 0x00, 600), LongClosing(1171, 700)});
    EXPECT_FALSE(reader->StatusFlag(OLD_FLAG_10));
    EXPECT_EQ(reader->KeysByte(), 0);
    EXPECT_EQ(reader->counters_get_value(30), COO);
    RunOnce(Z, {Opening05(23, 0x00, 600), KEYS, LongClosing(1171, 700)});
    EXPECT_EQ(reader->KeysByte(), 1);

    // With the state frozen the Z report stops after its opening.
    reader->StatusFlag(OLD_FLAG_STATE_FROZEN) = true;
    reader->counters_set_value(30, 17);
    EXPECT_EQ(RunOnce(Z, {Opening05(23, 0x00, 600), SOFTWARE, LongClosing(1171, 700)}), 0u);
    EXPECT_EQ(Chunk(), DatedUnits(0x00, 600));
    EXPECT_EQ(reader->counters_get_value(30), 17u);
    reader->StatusFlag(OLD_FLAG_STATE_FROZEN) = false;

    // The day opening sets flag 10 and the journal period.
    RunOnce(OPEN_DAY, {Opening02(8, 0x80, 600), LongClosing(1176, 700)});
    EXPECT_TRUE(reader->StatusFlag(OLD_FLAG_10));
    EXPECT_EQ(reader->journal_period_get_opening_date(), DATE);
    EXPECT_EQ(reader->journal_period_get_opening_time(), 600 + HALF_DAY);

    // With the decoders' own period rule off (flag 2), an intervention sets
    // the period only while flag 10 is clear.
    reader->StatusFlag(OLD_FLAG_2) = true;
    for (Document d : {TECHNICAL_IN_DOC, TECHNICAL_OUT_DOC}) {
        const ScriptedRecord opening = d == TECHNICAL_IN_DOC ? Opening01(30, 0x00, 900) : Opening02(11, 0x00, 900);
        reader->journal_period_set_date_time(PERIOD, 0);
        reader->StatusFlag(OLD_FLAG_10) = true;
        RunOnce(d, {opening, LongClosing(1178, 700)});
        EXPECT_EQ(reader->journal_period_get_opening_date(), PERIOD) << d;
        reader->StatusFlag(OLD_FLAG_10) = false;
        RunOnce(d, {opening, LongClosing(1178, 700)});
        EXPECT_EQ(reader->journal_period_get_opening_date(), DATE) << d;
        EXPECT_EQ(reader->journal_period_get_opening_time(), 900u) << d;
    }

    // Z counters inside a day opening's body: set in the silent replay, the
    // first field less one.
    reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
    const ScriptedRecord counters = {1862, 3, Join({{0xF4, 0x01, 0x00}, Octets(3, 0), {7, 0}, Octets(12, 0)})};
    EXPECT_EQ(RunOnce(OPEN_DAY, {Opening02(8, 0x00, 600), counters, LongClosing(1176, 700)}), 0u);
    EXPECT_TRUE(Chunk().empty());
    EXPECT_EQ(reader->counters_get_value(COUNTER_OLD_COO), 499u);
    EXPECT_EQ(reader->counters_get_value(31), 7u);
}

TEST_F(OlderEvents, AReportCutByFullChunksComesOutWholeWithTheSameState) {
    const std::pair<Document, std::vector<ScriptedRecord>> documents[] = {
        {Z, {Opening05(23, 0x00, 600), OPERATOR, KEYS, SOFTWARE, LongClosing(1171, 700), POWER_FAIL, NEXT_DOCUMENT}},
        {MF, {Opening01(24, 0x00, 600), OPERATOR, ShortClosing(1172, 700), NEXT_DOCUMENT}},
        {X, {Opening01(25, 0x00, 600), OPERATOR, SOFTWARE, SUMMER_TIME, LongClosing(1173, 700), NEXT_DOCUMENT}},
        {TECHNICAL_OUT_DOC, {Opening02(11, 0x00, 600), SOFTWARE, FOREIGN_CLOSING, NEXT_DOCUMENT}},
        {OPEN_DAY, {Opening02(8, 0x00, 600), SOFTWARE, NEW_FISCAL_MEMORY, LongClosing(1176, 700), NEXT_DOCUMENT}},
    };
    for (const auto& [document, records] : documents) {
        reader->StatusFlag(OLD_FLAG_10) = false;
        RunOnce(document, records);
        const Octets whole = Chunk();
        const State once = Now();
        for (uint16_t room : {10, 14, 25}) {
            reader->StatusFlag(OLD_FLAG_10) = false;
            const uint32_t coo = Coo();
            int calls = 0;
            const Octets joined = RebuiltAcrossChunks(records, room, [&, d = document] { Rebuild(d); }, &calls);
            if (room < whole.size()) {
                EXPECT_GT(calls, 1) << document << " room " << room;
            }
            EXPECT_EQ(joined, whole) << document << " room " << room;
            EXPECT_EQ(Coo(), coo + 1) << document << " room " << room;
            EXPECT_TRUE(Same(Now(), once)) << document << " room " << room;
        }
    }
}

// ----- initial documents

// Journal documents 0 to 2 of user 0 and the user's fiscalization document.
const Octets MODULE = Join({Field("MFD0123456789", 23), Word(8000), {0, 0, 0}});
Octets SerializationRecord() {
    Octets r(93, 0);
    const struct {
        size_t at;
        const char* text;
    } texts[] = {{4, "SERIE01"}, {25, "MODELO"}, {46, "TIPO"}, {67, "MARCA"}};
    for (const auto& t : texts) std::memcpy(r.data() + t.at, t.text, std::strlen(t.text));
    return r;
}
ScriptedRecord InitialOpening(uint32_t document, uint8_t flags, uint16_t time) {
    return {12, 0, Join({ScriptedStore::key(0, document), {flags}, Word(time), Word(0)})};
}
// Undated short closing 1161: flag byte and time, written after its number.
ScriptedRecord InitialClosing(uint16_t time) { return {1161, 2, Join({{0x00}, Word(time), Word(0)})}; }
Octets InitialClosingUnits(uint16_t time) { return Join({Word(1161), {0x00}, Word(time)}); }

std::vector<ScriptedRecord> InitialDocuments() {
    return {InitialOpening(0, 0x00, 100), {1880, 3, MODULE}, {1895, 3, {'Z'}}, InitialClosing(110),
            InitialOpening(1, 0x20, 120), {1865, 3, SerializationRecord()}, InitialClosing(130),
            InitialOpening(2, 0x00, 140), {1880, 3, MODULE}, {1895, 3, {'Z'}}, InitialClosing(150),
            {13, 0, Join({Key(0), {0x00}, Word(DATE), Word(160)})},
            {1876, 3, Join({Word(1), Octets{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, {0x32}, Octets(6, 0)})},
            {1879, 3, Word(5)}, InitialClosing(170)};
}
const Octets INITIAL_IMAGE =
    Join({Word(12), Text("MFD0123456789"), {'Z'}, InitialClosingUnits(110),
          // document 1: the period's date one day on (flag 0x20), its time
          Word(PERIOD + 1), Dword(120), Text("SERIE01"), Text("MODELO"), Text("MARCA"), Text("TIPO"), {0, 0, 0},
          Word(0), Dword(0), InitialClosingUnits(130), InitialClosingUnits(150)});
const Octets FISCALIZATION_IMAGE = Join({Word(DATE), Dword(160), Text("11222333000144"), Text("IE123"), Text("IM9"),
                                         Text("ABCDEFGHIJ"), {0x02}, {0x03}, Word(5), InitialClosingUnits(170)});

class OlderInitialDocuments : public OlderEvents {
protected:
    void ScriptInitial(const std::vector<ScriptedRecord>& records) {
        Script(records);
        store.blocks = {Join({Text("11222333000144"), Text("IE123"), Octets{'I', 'M', '9'}})};
        LimitChunk(1000);
    }
    // The user's document 0 found and decoded.
    void Fiscalization(bool write, uint16_t* date, uint32_t* time) {
        uint16_t number = 0;
        uint8_t kind = 0;
        bool end = false;
        ASSERT_TRUE(journal.fEJ_GetRecordAndType(1, 0, &number, &kind, &end));
        events.recover_fiscalization_data(date, time, write);
    }
};

TEST_F(OlderInitialDocuments, JournalDataSerializationAndFiscalization) {
    ScriptInitial(InitialDocuments());
    EXPECT_TRUE(events.recover_ej_data());
    EXPECT_TRUE(events.recover_serialization_data());
    EXPECT_EQ(Chunk(), INITIAL_IMAGE);

    LimitChunk(1000);
    uint16_t date = 0;
    uint32_t time = 0;
    Fiscalization(true, &date, &time);
    EXPECT_EQ(Chunk(), FISCALIZATION_IMAGE);
    EXPECT_EQ(date, DATE);
    EXPECT_EQ(time, 160u);
    // The low half of the split byte: the unit-price decimals the reading's items are read with.
    EXPECT_EQ(reader->UnitPriceDecimalsByte(), 2);

    // Read silently: nothing written, the same date, time and decimals.
    reader->UnitPriceDecimalsByte() = 0;
    LimitChunk(1000);
    Fiscalization(false, &date, &time);
    EXPECT_TRUE(Chunk().empty());
    EXPECT_TRUE(reader->StatusFlag(OLD_FLAG_OUTPUT));
    EXPECT_EQ(date, DATE);
    EXPECT_EQ(reader->UnitPriceDecimalsByte(), 2);
}

TEST_F(OlderInitialDocuments, CutByFullChunksTheyComeOutWhole) {
    // As the reading runs them again in its next call while they do not fit.
    const auto initial = [&] {
        store.blocks = {Join({Text("11222333000144"), Text("IE123"), Octets{'I', 'M', '9'}})};
        if (events.recover_ej_data() && !ChunkFull()) events.recover_serialization_data();
    };
    for (uint16_t room : {20, 40}) {
        int calls = 0;
        EXPECT_EQ(RebuiltAcrossChunks(InitialDocuments(), room, initial, &calls), INITIAL_IMAGE) << room;
        EXPECT_GT(calls, 1) << room;
    }
    const auto fiscalization = [&] {
        store.blocks = {Join({Text("11222333000144"), Text("IE123"), Octets{'I', 'M', '9'}})};
        uint16_t date = 0;
        uint32_t time = 0;
        Fiscalization(true, &date, &time);
    };
    int calls = 0;
    EXPECT_EQ(RebuiltAcrossChunks(InitialDocuments(), 20, fiscalization, &calls), FISCALIZATION_IMAGE);
    EXPECT_GT(calls, 1);
}

TEST_F(OlderInitialDocuments, MissingClosingsAndRestartCount) {
    // Document 0 without its closing: the made-up 1181 with its opening's
    // flag byte, the period's date and its time.
    std::vector<ScriptedRecord> records = InitialDocuments();
    records.erase(records.begin() + 3);
    ScriptInitial(records);
    EXPECT_TRUE(events.recover_ej_data());
    EXPECT_EQ(Chunk(), Join({Word(12), Text("MFD0123456789"), {'Z'}, MadeUpShort(1181, 0x00, PERIOD, 100)}));

    // A fiscalization without a restart-count record gives 1; its closing
    // missing at the journal's end: none written.
    records = InitialDocuments();
    records.erase(records.end() - 2, records.end());
    ScriptInitial(records);
    uint16_t date = 0;
    uint32_t time = 0;
    Fiscalization(true, &date, &time);
    EXPECT_EQ(Chunk(), Join({Octets(FISCALIZATION_IMAGE.begin(), FISCALIZATION_IMAGE.end() - 7), Word(1)}));
}

TEST_F(OlderInitialDocuments, AReadingCannotStartWithoutThem) {
    const std::vector<ScriptedRecord> whole = InitialDocuments();
    std::vector<ScriptedRecord> otherType = whole;
    otherType[0].templateNumber = 13;
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        bool ejData, serialization;
    } cases[] = {
        {"no document 0", {whole.begin() + 4, whole.end()}, false, true},
        {"document 0 of another type", otherType, false, true},
        {"the journal ends after document 0's opening", {whole[0]}, false, false},
        {"no document 2", {whole.begin(), whole.begin() + 7}, true, false},
    };
    for (const Case& c : cases) {
        ScriptInitial(c.records);
        EXPECT_EQ(events.recover_ej_data(), c.ejData) << c.name;
        EXPECT_EQ(events.recover_serialization_data(), c.serialization) << c.name;
    }
}

}  // namespace
