// The older reader's special messages and manager reports over scripted
// older journals: the message runs with their numbers before the older
// decoders' fields, the change records (the same bytes as generation III's
// where the two generations' record templates agree), the text body with its key records, footers found
// or made up, and a report cut by full chunks coming out whole.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "journal/ejmanager_old.h"
#include "journal/ejreports.h"
#include "journal/ejspecialmessages_old.h"
#include "journal_fixture.h"
#include "journal_records.h"

using namespace ejfw;
using ejfixtures::AtColumn;
using ejfixtures::TextData;
using ejtest::Dword;
using ejtest::Join;
using ejtest::OlderMadeUpClosing;
using ejtest::Octets;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;
using ejtest::Text;
using ejtest::Word;

namespace {

// A power failure record, 1902: a word, a dword and a flag byte, then nine zero bytes. All three
// message records here carry type 3, while the record that ends the run carries type 4.
const ScriptedRecord POWER_FAIL = {1902, 3, Join({Word(9001), Dword(4000), {1}, Octets(9, 0)})};
// The image a run writes for POWER_FAIL, one entry per unit: the record number, then each field in
// record order. The nine trailing zero bytes are not written, so the image is two bytes shorter
// than number plus record.
const Octets POWER_FAIL_UNITS[] = {Word(1902), Word(9001), Dword(4000), {1}};
// A hardware block whose text has two characters.
const ScriptedRecord HARDWARE_BLOCK = {1903, 3, Join({{7}, Dword(0x01020304), {'A', 'B', 0, 0}, Dword(55)})};
// Unlike the power failure, every byte of the hardware block follows its number, including the two
// NULs padding its four-byte text.
const Octets HARDWARE_BLOCK_UNITS[] = {Word(1903), {7}, Dword(0x01020304), {'A', 'B', 0, 0}, Dword(55)};
const ScriptedRecord WORK_MEMORY = {1904, 3, {9}};
// The work memory record's single byte is written after its number.
const Octets WORK_MEMORY_UNITS[] = {Word(1904), {9}};
// A type-4 record with 61 zero bytes, placed after the messages so the run has a record that is
// not a message to stop on. It comes back as EJ_TYPE_FREE_LINE.
const ScriptedRecord LINE = {1994, 4, Octets(61, 0)};

// Fixture for the older special-message run. Run peeks the next record into number and type, and
// the run may update both in place to the record where it stopped.
class OlderSpecialMessages : public ejtest::JournalOld {
protected:
    // Built from the base fixture's reader and journal. Member initializers run after the base
    // constructor, so both already exist here.
    CEJSpecialMessages_OLD<CZavroEJInterface, CEJJournal<CZavroEJInterface, ScriptedStore>> messages{*reader,
                                                                                                     journal};
    uint16_t number = 0;
    tEJTemplateType_OLD type = 0;

    // The run from the record at the walk, as a caller that peeked it; 1 when the journal ended.
    int Run(bool skip) {
        bool end = false;
        // The run expects the caller to have peeked the record already. The end flag from this
        // peek is not checked, so an empty journal still goes to the run.
        journal.fEJ_GetNextRecordType(&number, &type, &end);
        // In the cases below, a true return goes with a run that reached the journal's end. A run
        // that stops on a following record returns false, which becomes 0.
        return messages._ej_start_special_messages_recover(&number, &type, skip) ? 1 : 0;
    }
};

TEST_F(OlderSpecialMessages, ARunOfEachKindIsWrittenUnitByUnitAndStopsWhenTheChunkFills) {
    // The expected units are the three images concatenated in script order, with nothing written
    // between the messages.
    std::vector<Octets> units(std::begin(POWER_FAIL_UNITS), std::end(POWER_FAIL_UNITS));
    units.insert(units.end(), std::begin(HARDWARE_BLOCK_UNITS), std::end(HARDWARE_BLOCK_UNITS));
    units.insert(units.end(), std::begin(WORK_MEMORY_UNITS), std::end(WORK_MEMORY_UNITS));
    CheckUnits({"power failure, hardware block, work memory",
                {POWER_FAIL, HARDWARE_BLOCK, WORK_MEMORY, LINE},
                [&] { return Run(false); },
                units,
                0});
    // The record after the run is handed back, the walk standing on it.
    EXPECT_EQ(number, 1994);
    // The record that stopped the run is reported through the same number and type variables the
    // caller passed in.
    EXPECT_EQ(type, EJ_TYPE_FREE_LINE);
    // Position 3 is the zero-based index of LINE, so the walk stands on the fourth record without
    // having consumed it.
    EXPECT_EQ(store.position(), 3u);
}

// Each case scripts fresh records, so nothing carries over between cases except the fixture's
// reader state.
TEST_F(OlderSpecialMessages, TheRunEndsAtTheJournalsEndOrPassesOverWhenSkipping) {
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        bool skip;
        // The expected return of Run: 1 when the run reached the journal's end, 0 when it stopped
        // on another record or found no message.
        int result;
        // The bytes expected in the chunk. Skipping runs expect none even though they pass over
        // messages.
        Octets chunk;
        // The store position after the run. For example, 2 for two scripted records means the walk
        // went past the last one.
        size_t position;
    } cases[] = {
        {"journal ends after the run", {WORK_MEMORY, POWER_FAIL}, false, 1,
         Join({WORK_MEMORY_UNITS[0], WORK_MEMORY_UNITS[1], POWER_FAIL_UNITS[0], POWER_FAIL_UNITS[1],
               POWER_FAIL_UNITS[2], POWER_FAIL_UNITS[3]}),
         2},
        {"skipped", {POWER_FAIL, HARDWARE_BLOCK, LINE}, true, 0, {}, 2},
        {"skipped to the journal's end", {HARDWARE_BLOCK}, true, 1, {}, 1},
        {"no message at the walk", {LINE, POWER_FAIL}, false, 0, {}, 0},
    };
    // Every case in this table fails the test with the case's name attached to the message.
    for (const Case& c : cases) {
        Script(c.records);
        // Room for 500 bytes is well above the 12 that the largest case writes, so the chunk never
        // fills here.
        LimitChunk(500);
        EXPECT_EQ(Run(c.skip), c.result) << c.name;
        EXPECT_EQ(Chunk(), c.chunk) << c.name;
        EXPECT_EQ(store.position(), c.position) << c.name;
    }
}

TEST_F(OlderSpecialMessages, ANavigationThatGivesUpEndsTheRun) {
    Script({POWER_FAIL, WORK_MEMORY, LINE});
    LimitChunk(500);
    bool end = false;
    journal.fEJ_GetNextRecordType(&number, &type, &end);
    // The failure is armed only after the first record was peeked, so only the run's own
    // navigation meets it.
    store.failStatus = 9;
    store.failures = -1;
    // Even while skipping, the failed navigation returns true, the same as reaching the journal's
    // end, and nothing is written.
    EXPECT_TRUE(messages._ej_start_special_messages_recover(&number, &type, true));
    EXPECT_TRUE(Chunk().empty());
}

TEST_F(OlderSpecialMessages, NothingIsWrittenWithTheOutputOff) {
    reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
    Script({POWER_FAIL, HARDWARE_BLOCK, WORK_MEMORY, LINE});
    LimitChunk(500);
    // With the output off the run still walks past all three messages and returns 0, stopping on
    // LINE just as the writing run does.
    EXPECT_EQ(Run(false), 0);
    EXPECT_TRUE(Chunk().empty());
    EXPECT_EQ(number, 1994);
    // Position 3 matches the writing run's, so turning the output off changes only what is
    // written, not how far the walk goes.
    EXPECT_EQ(store.position(), 3u);
}

// ----- manager reports

constexpr uint32_t COO = 5120;
// Set as the journal period date in SetUp. It is also the date in every opening and in the made-up
// closing, so the expected images agree.
constexpr uint16_t DATE = 9000;
constexpr uint16_t OPENING_TIME = 600;
constexpr uint8_t INDEX = 4;

using OlderJournal = CEJJournal<CZavroEJInterface, ScriptedStore>;

// A dated older manager-report opening (27): key, flag byte, time, report
// index, date; its units the flag byte, the date, the time and the index.
ScriptedRecord Opening(uint8_t flags) {
    // In the record the time comes before the index and the date. In its units the date is moved
    // ahead of the time, and neither the key nor the record number is written.
    return {27, 0, Join({ScriptedStore::key(1, COO), {flags}, Word(OPENING_TIME), {INDEX}, Word(DATE)})};
}
// The expected opening image: the flag byte, date, time and index, with no record number in front.
// The closing image does start with its number.
Octets OpeningUnits(uint8_t flags) { return Join({{flags}, Word(DATE), Word(OPENING_TIME), {INDEX}}); }
// An undated closing 1155: flag byte, time, two spare bytes; its units the
// number the footer walker writes, the flag byte and the time.
const ScriptedRecord CLOSING = {1155, 2, Join({{0x01}, Word(700), Word(0)})};
// The two spare bytes of the closing are not written. Its image is the number, flag and time: five
// bytes.
const Octets CLOSING_UNITS = Join({Word(1155), {0x01}, Word(700)});
// The made-up closing: 1175, the opening's flag byte with bits 2 and 3, its date and time.
Octets MadeUp(uint8_t flags, uint32_t time) {
    // The made-up closing always carries the fixture's date. The time is passed in because one
    // case below expects a shifted time.
    return OlderMadeUpClosing(1175, flags, DATE, time, false);
}
// A document opening with the next key, COO + 1. Reports with a closing stop on it without writing
// it, and reports without one meet it instead of their closing.
const ScriptedRecord NEXT_DOCUMENT = {21, 0, Join({ScriptedStore::key(1, COO + 1), Octets(5, 0)})};

// A text line (1993: text with its column) and its image: number, line-end count, text.
ScriptedRecord TextLine(const std::string& text, uint16_t number = 1993) {
    // Column 0 makes the line start at its own text, so its image holds only this record's text.
    return {number, 4, AtColumn(0, TextData(text))};
}
Octets LineUnits(const std::string& text, uint8_t count, uint16_t number = 1993) {
    // The count is the number of line ends the image stands for. For example, "DUAS\r\r" becomes
    // text "DUAS" with count 2.
    return Join({Word(number), {count}, Text(text)});
}

// Change records: byte 0, the name in bytes 1 to 16, byte 17.
Octets NamedChange(uint8_t first, const std::string& name, uint8_t last) {
    // In the image of such a record the last byte (17) is written before the first byte (0). For
    // example, NamedChange(5, name, 1) becomes number, 1, 5, name.
    return Join({{first}, ejtest::Field(name, 16), {last}});
}

// Fixture for older manager reports. The current coo in the reader's state is the counter the
// tests read to see whether a report was counted complete.
class OlderManagerReports : public ejtest::JournalOld {
protected:
    CEJManagerReport_OLD<CZavroEJInterface, OlderJournal> reports{*reader, journal};

    void SetUp() override {
        // The base setup runs first so that the reader exists before its date, board type and
        // counter are set.
        ejtest::JournalOld::SetUp();
        reader->journal_period_set_date_time(DATE, 0);
        reader->vSetBoardType(2);
        // The counter starts at the coo the openings carry in their key, the same value Run passes
        // to the recovery.
        reader->ReadingState().dwCurrentCoo = COO;
    }
    int Run(const std::vector<ScriptedRecord>& records, const std::vector<Octets>& blocks = {}) {
        Script(records);
        store.blocks = blocks;
        // 2000 bytes hold every short report here in one chunk. Only the long-report test cuts its
        // output across chunks.
        LimitChunk(2000);
        // The report is asked for with 1 and COO, the same pair as the opening's key(1, COO).
        return reports.recover_manager_report(1, COO);
    }
    uint32_t Coo() { return reader->ReadingState().dwCurrentCoo; }
};

TEST_F(OlderManagerReports, EachChangeRecordIsWrittenThenTheClosing) {
    struct Case {
        const char* name;
        ScriptedRecord change;
        Octets units;
        std::vector<ScriptedRecord> after;
        std::vector<Octets> blocks;
    } cases[] = {
        {"payment", {1723, 3, NamedChange(5, "DINHEIRO", 1)}, Join({Word(1723), {1}, {5}, Text("DINHEIRO")}), {}, {}},
        {"non-fiscal", {1727, 3, NamedChange(2, "SANGRIA", 0)}, Join({Word(1727), {0}, {2}, Text("SANGRIA")}), {}, {}},
        // A name filling its 16 bytes is written whole with a NUL.
        {"report title", {1729, 3, Join({{3}, Octets(16, 'T')})}, Join({Word(1729), {3}, Text(std::string(16, 'T'))}), {}, {}},
        {"VAT rate", {1724, 3, {1, 0x10, 0x27}}, Join({Word(1724), {1}, Word(10000)}), {}, {}},
        {"operator", {1883, 3, ejtest::Field("MARIA", 21)}, Join({Word(1883), Text("MARIA")}), {}, {}},
        {"summer time", {1725, 3, {1}}, {0xBD, 0x06, 0x01}, {}, {}},
        {"header bitmap switch and its bitmap", {1901, 3, {1, 7}}, Join({Word(1901), {1}}),
         {{1896, 3, Word(1)}}, {Octets(400, 0x33)}},
    };
    for (const Case& c : cases) {
        std::vector<ScriptedRecord> records = {Opening(0x00), c.change};
        records.insert(records.end(), c.after.begin(), c.after.end());
        records.push_back(CLOSING);
        records.push_back(NEXT_DOCUMENT);
        // Taken before each run, since the counter keeps growing across cases.
        const uint32_t coo = Coo();
        EXPECT_EQ(Run(records, c.blocks), 0) << c.name;
        EXPECT_EQ(Chunk(), Join({OpeningUnits(0x00), c.units, CLOSING_UNITS})) << c.name;
        // records.size() - 1 is the index of NEXT_DOCUMENT, so the walk stops on it without
        // consuming it.
        EXPECT_EQ(store.position(), records.size() - 1) << c.name;
        EXPECT_EQ(Coo(), coo + 1) << c.name << ": counted complete";
    }
}

// The generation-III change member over the same change record and a closing: the image it writes.
Octets GenerationThreeChange(const ScriptedRecord& change) {
    using Journal = CEJJournal_III<CZavroEJInterface_III, ScriptedStore>;
    // A separate generation-III reader, store and journal. The fixture's older objects are left
    // untouched.
    auto reader = std::make_unique<CZavroEJInterface_III>();
    ScriptedStore store;
    // The change is followed by a generation-III closing (1164) so the change member has a record
    // to stop on.
    store.records = {change, {1164, 2, Join({{0}, Word(DATE), Word(700)})}};
    Journal journal{*reader, store};
    CEJReports_III<CZavroEJInterface_III, Journal> reports{*reader, journal};
    // Without the output flag the newer member would write nothing, and the comparison below would
    // fail on size.
    reader->StatusFlag(FLAG_OUTPUT) = true;
    uint16_t number = 0;
    tEJTemplateType type = 0;
    bool end = false;
    journal.fEJ_GetNextRecordType(&number, &type, &end);
    // Only 1723 and 1727 are passed in, so every other number falls to the non-fiscal member.
    if (number == 1723)
        reports.recover_mr_payment_change(DATE, OPENING_TIME, 0);
    else
        reports.recover_mr_nonfiscal_change(DATE, OPENING_TIME, 0);
    const auto& state = reader->ReadingState();
    // The newer image is read straight from the chunk bytes in the reader's state.
    return Octets(state.abChunk, state.abChunk + state.wChunkLength);
}

TEST_F(OlderManagerReports, PaymentAndNonFiscalChangesEqualTheNewerGenerationsRecords) {
    for (const ScriptedRecord& change : {ScriptedRecord{1723, 3, NamedChange(9, "PIX", 1)},
                                         ScriptedRecord{1727, 3, NamedChange(4, std::string(16, 'N'), 2)}}) {
        EXPECT_EQ(Run({Opening(0x00), change, CLOSING}), 0);
        const Octets older = Chunk();
        const size_t opening = OpeningUnits(0x00).size();
        // The change's own image is whatever lies between the opening units and the closing units.
        const Octets record(older.begin() + opening, older.end() - CLOSING_UNITS.size());
        const Octets newer = GenerationThreeChange(change);
        // The newer chunk may hold more after the change, such as its closing, so only its leading
        // bytes are compared.
        ASSERT_GE(newer.size(), record.size());
        EXPECT_EQ(record, Octets(newer.begin(), newer.begin() + record.size())) << change.templateNumber;
        // For 1723 with NamedChange(9, "PIX", 1) the first four bytes are BB 06 01 09: the number
        // low byte first, then byte 17, then byte 0.
        EXPECT_EQ(Octets(record.begin(), record.begin() + 4),
                  Join({Word(change.templateNumber), {change.bytes[17]}, {change.bytes[0]}}));
    }
}

// A power failure, a work memory and a hardware block inside and after the report are written as
// their own images. Records tied to a line, such as 2145, are not.
TEST_F(OlderManagerReports, TheTextBodyWritesEachFinishedLineWithItsCountAndTheRecordsBetween) {
    const std::vector<ScriptedRecord> records = {
        Opening(0x00),
        POWER_FAIL,
        {1994, 4, TextData("ABRE ")},  // a text without a column, the line going on
        {1993, 4, AtColumn(5, TextData("CAIXA\r"))},
        {1900, 3, {5}},
        {2145, 4, Octets(60, 0x11)},
        TextLine("DUAS\r\r"),
        WORK_MEMORY,
        {2146, 4, {KEYS_BITMAP_LINE}},
        TextLine("0A 0B\r"),
        CLOSING,
        HARDWARE_BLOCK,
        NEXT_DOCUMENT};
    const uint32_t coo = Coo();
    EXPECT_EQ(Run(records), 0);
    // "ABRE " from the 1994 record joins "CAIXA" at column 5 into one finished line, written under
    // 1993. Record 1900 keeps both its bytes, while 2145 and the 2146 key record write nothing.
    EXPECT_EQ(Chunk(),
              Join({OpeningUnits(0x00), POWER_FAIL_UNITS[0], POWER_FAIL_UNITS[1], POWER_FAIL_UNITS[2],
                    POWER_FAIL_UNITS[3], LineUnits("ABRE CAIXA", 1), Word(1900), {5}, LineUnits("DUAS", 2),
                    WORK_MEMORY_UNITS[0], WORK_MEMORY_UNITS[1], LineUnits("0A 0B", 1), CLOSING_UNITS,
                    HARDWARE_BLOCK_UNITS[0], HARDWARE_BLOCK_UNITS[1], HARDWARE_BLOCK_UNITS[2],
                    HARDWARE_BLOCK_UNITS[3], HARDWARE_BLOCK_UNITS[4]}));
    EXPECT_EQ(Coo(), coo + 1);
    EXPECT_EQ(store.position(), records.size() - 1);
    // The key reference read its bitmap line.
    const tReportWorkArea& work = reader->ReportWork();
    // The line after the keys record, "0A 0B", was read as hex pairs into the bitmap: two bytes,
    // 0x0A and 0x0B. The line was also written as text.
    EXPECT_EQ(work.wKeysBitmapFill, 2);
    EXPECT_EQ(work.abKeysBitmap[0], 0x0A);
    EXPECT_EQ(work.abKeysBitmap[1], 0x0B);
    // No date or time line followed, so the reference stays pending after the report.
    EXPECT_TRUE(reader->StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING));
}

TEST_F(OlderManagerReports, AReportWithoutItsClosingOrCutByTheJournalsEnd) {
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        int result;
        Octets units;
        // How much the counter grows: 1 when a closing was found or made up, 0 when the journal
        // ended first.
        uint32_t counted;
    } cases[] = {
        {"text body met by the next document", {Opening(0x80), TextLine("X\r"), NEXT_DOCUMENT}, 0,
         Join({OpeningUnits(0x80), LineUnits("X", 1), MadeUp(0x80, OPENING_TIME + 43200)}), 1},
        {"change met by the next document", {Opening(0x02), {1725, 3, {0}}, NEXT_DOCUMENT}, 0,
         Join({OpeningUnits(0x02), Word(1725), {0}, MadeUp(0x02, OPENING_TIME)}), 1},
        {"a closing of another walker's kind", {Opening(0x00), TextLine("X\r"), {1151, 2, Octets(17, 0)}}, 0,
         Join({OpeningUnits(0x00), LineUnits("X", 1), MadeUp(0x00, OPENING_TIME)}), 1},
        {"journal ending in the text body", {Opening(0x00), TextLine("X\r"), TextLine("Y")}, 1,
         Join({OpeningUnits(0x00), LineUnits("X", 1)}), 0},
        {"journal ending after a line's records", {Opening(0x00), TextLine("X\r"), {2145, 4, Octets(60, 0)}}, 1,
         Join({OpeningUnits(0x00), LineUnits("X", 1)}), 0},
        {"journal ending after a change", {Opening(0x00), {1724, 3, {2, 1, 0}}}, 1,
         Join({OpeningUnits(0x00), Word(1724), {2}, Word(1)}), 0},
        {"journal ending after the opening", {Opening(0x00)}, 1, OpeningUnits(0x00), 0},
    };
    for (const Case& c : cases) {
        const uint32_t coo = Coo();
        EXPECT_EQ(Run(c.records), c.result) << c.name;
        EXPECT_EQ(Chunk(), c.units) << c.name;
        EXPECT_EQ(Coo(), coo + c.counted) << c.name;
    }
}

TEST_F(OlderManagerReports, FreeLinesWithoutALayoutArePassedOver) {
    // 2057 to 2064 have no older layout.
    const uint32_t coo = Coo();
    EXPECT_EQ(Run({Opening(0x00), {2060, 4, Octets(64, 'A')}, TextLine("OK\r"), CLOSING}), 0);
    EXPECT_EQ(Chunk(), Join({OpeningUnits(0x00), LineUnits("OK", 1), CLOSING_UNITS}));
    EXPECT_EQ(Coo(), coo + 1);
}

TEST_F(OlderManagerReports, ALongReportCutByFullChunksComesOutWholeAndCountedOnce) {
    std::vector<ScriptedRecord> records = {Opening(0x00)};
    Octets whole = OpeningUnits(0x00);
    for (int i = 0; i < 200; ++i) {
        const std::string text = "LINHA " + std::to_string(i);
        records.push_back(TextLine(text + "\r"));
        whole = Join({whole, LineUnits(text, 1)});
        if (i % 40 == 0) {
            records.push_back(POWER_FAIL);
            for (const Octets& unit : POWER_FAIL_UNITS) whole = Join({whole, unit});
        }
    }
    records.push_back(CLOSING);
    records.push_back(NEXT_DOCUMENT);
    whole = Join({whole, CLOSING_UNITS});
    // The whole image must exceed the older chunk limit, so no single call can hold it.
    ASSERT_GT(whole.size(), EJ_CHUNK_LIMIT_OLD);
    // Several rooms, including tight ones, cut the output at different units. Each must still
    // rebuild the same bytes.
    for (uint16_t room : {20, 29, 45, 2048}) {
        const uint32_t coo = Coo();
        int calls = 0;
        const Octets joined =
            RebuiltAcrossChunks(records, room, [&] { reports.recover_manager_report(1, COO); }, &calls);
        EXPECT_GT(calls, 1) << "room " << room;
        EXPECT_EQ(joined, whole) << "room " << room;
        // The counter grows once per report, however many calls the chunks needed.
        EXPECT_EQ(Coo(), coo + 1) << "room " << room;
    }
}

TEST_F(OlderManagerReports, ASilentRunRepeatedLeavesTheSameState) {
    // The trailing underscore keeps this name apart from the fixture's reports member.
    const std::vector<std::vector<ScriptedRecord>> reports_ = {
        {Opening(0x00), {2146, 4, {KEYS_BITMAP_LINE}}, TextLine("01 02 03\r"), {2146, 4, {KEYS_DATE_LINE}},
         TextLine("DATA: 02/01/2000\r"), CLOSING, NEXT_DOCUMENT},
        {Opening(0x00), {1901, 3, {1, 0}}, {1896, 3, Word(1)}, CLOSING, NEXT_DOCUMENT},
    };
    for (const auto& records : reports_) {
        reader->StatusFlag(OLD_FLAG_OUTPUT) = true;
        // The writing run only sets the position that both silent runs must reach.
        Run(records);
        const size_t loudPosition = store.position();
        reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
        Run(records);
        // Copied by value so the next run cannot change the snapshot.
        const tReportWorkArea work = reader->ReportWork();
        const bool pending = reader->StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING);
        const uint32_t coo = Coo();
        // The silent run walks exactly as far as the writing one.
        EXPECT_EQ(store.position(), loudPosition);
        Run(records);
        // Compared byte by byte over the whole work area, so any field the second silent run
        // touched would show.
        EXPECT_EQ(std::memcmp(&work, &reader->ReportWork(), sizeof work), 0);
        EXPECT_EQ(reader->StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING), pending);
        // A second silent run of the same report leaves the counter where the first silent run
        // left it.
        EXPECT_EQ(Coo(), coo);
        EXPECT_EQ(store.position(), loudPosition);
        EXPECT_TRUE(Chunk().empty());
    }
}

// ----- key records

TEST_F(OlderManagerReports, KeysBitmapLinesStopAtTheBitmapsEndAndDatesEndTheReference) {
    tReportWorkArea& work = reader->ReportWork();
    bool& pending = reader->StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING);
    work.uchReferenceKind = KEYS_BITMAP_LINE;
    // Two bytes short of the bitmap's end: with bytes 262 and 263 filled, the fill reaches
    // EJ_KEYS_BITMAP, which is 264.
    work.wKeysBitmapFill = 262;
    pending = true;
    uint8_t line[EJ_MANAGER_LINE] = {};
    // A full line of digits: only the room left (two bytes) is filled.
    for (size_t i = 0; i < sizeof line - 1; ++i) line[i] = "0102030405"[i % 10];
    reports._ej_recover_keys_free_line_text(line);
    EXPECT_EQ(work.abKeysBitmap[262], 0x01);
    EXPECT_EQ(work.abKeysBitmap[263], 0x02);
    EXPECT_EQ(work.wKeysBitmapFill, EJ_KEYS_BITMAP);
    // A bitmap line leaves the reference pending. Only a date or time line ends it.
    EXPECT_TRUE(pending);
    // A date or time line ends the pending reference; an idle reference reads nothing.
    struct Case {
        uint8_t kind;
        const char* text;
        bool pendingAfter;
    } cases[] = {{KEYS_DATE_LINE, "DATA: 02/01/2000", false},
                 {KEYS_TIME_LINE, "HORA: V01:02:03", false},
                 {KEYS_IDLE, "DATA: 05/01/2000", true}};
    for (const Case& c : cases) {
        work.uchReferenceKind = c.kind;
        pending = true;
        std::memset(line, 0, sizeof line);
        std::memcpy(line, c.text, std::strlen(c.text));
        reports._ej_recover_keys_free_line_text(line);
        EXPECT_EQ(pending, c.pendingAfter) << c.text;
    }
    EXPECT_EQ(work.wKeysDay, 1);
    // 3723 = 1 × 3600 + 2 × 60 + 3, from "01:02:03". The day keeps the value from the date line,
    // since the idle case's date was not read.
    EXPECT_EQ(work.dwKeysTime, 3723u);
}

TEST_F(OlderManagerReports, AKeysIdentificationClearsTheBitmapOnlyInAMirrorSearch) {
    struct Case {
        uint16_t number;
        // The flags set on the reader for each case, and whether the bitmap is expected to be
        // emptied.
        bool output, mirror, byCoo, frozen, cleared;
    } cases[] = {
        {2147, false, true, false, false, true},
        {2147, false, true, false, true, true},  // the state-frozen flag plays no part
        {2147, true, true, false, false, false},
        {2147, false, false, false, false, false},
        {2147, false, true, true, false, false},
        {2146, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        Script({{c.number, 4, {KEYS_BITMAP_LINE}}, TextLine("AB\r")});
        tReportWorkArea& work = reader->ReportWork();
        work.wKeysBitmapFill = 7;
        work.abKeysBitmap[0] = 0x55;
        reader->StatusFlag(OLD_FLAG_OUTPUT) = c.output;
        reader->StatusFlag(OLD_FLAG_MIRROR) = c.mirror;
        reader->StatusFlag(OLD_FLAG_READING_BY_COO) = c.byCoo;
        reader->StatusFlag(OLD_FLAG_STATE_FROZEN) = c.frozen;
        // The caller peeks the keys record and passes its number in, as the recovery expects.
        uint16_t number = Peek();
        tEJTemplateType_OLD type = 0;
        EXPECT_TRUE(reports._ej_recover_keys_bitmap_reference(&number, &type));
        // On true the member has moved past the keys record and hands back the text line after it.
        EXPECT_EQ(number, 1993);
        EXPECT_EQ(type, EJ_TYPE_FREE_LINE);
        EXPECT_EQ(work.uchReferenceKind, KEYS_BITMAP_LINE);
        EXPECT_EQ(work.wKeysBitmapFill, c.cleared ? 0 : 7) << c.number << c.output << c.mirror << c.byCoo;
        EXPECT_EQ(work.abKeysBitmap[0], c.cleared ? 0 : 0x55);
        // Pending is set exactly when the bitmap was kept, and dropped when it was cleared.
        EXPECT_EQ(reader->StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING), !c.cleared);
    }
    // Any other record is left alone.
    Script({TextLine("AB\r")});
    uint16_t number = Peek();
    tEJTemplateType_OLD type = EJ_TYPE_FREE_LINE;
    // Given a line, the member returns false and does not move the walk.
    EXPECT_FALSE(reports._ej_recover_keys_bitmap_reference(&number, &type));
    EXPECT_EQ(store.position(), 0u);
}

TEST_F(OlderManagerReports, ChangeWritersWriteNothingWithTheOutputOffAndReportAFullChunk) {
    // A name longer than its field: 16 characters and a NUL (20 for an operator).
    const uint8_t name[22] = "CARTAO DE CREDITO ABC";
    struct Case {
        std::function<int()> write;
        Octets image;
    } cases[] = {
        {[&] { return reports._ej_write_payment_changes(1723, 1, 2, name); },
         Join({Word(1723), {1}, {2}, Text("CARTAO DE CREDIT")})},
        {[&] { return reports._ej_write_nonfiscal_changes(1727, 1, 2, name); },
         Join({Word(1727), {1}, {2}, Text("CARTAO DE CREDIT")})},
        {[&] { return reports._ej_write_manager_report_changes(1729, 3, name); },
         Join({Word(1729), {3}, Text("CARTAO DE CREDIT")})},
        {[&] { return reports._ej_write_operator_changes(1883, name); },
         Join({Word(1883), Text("CARTAO DE CREDITO AB")})},
        {[&] { return reports._ej_write_vat_changes(1724, 1, 0x2710); }, Join({Word(1724), {1}, {0x10, 0x27}})},
    };
    // Each writer is tried three ways: silent, with room for its image, and with one byte too
    // little room.
    for (const Case& c : cases) {
        reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
        LimitChunk(100);
        EXPECT_EQ(c.write(), 0);
        EXPECT_TRUE(Chunk().empty());
        reader->StatusFlag(OLD_FLAG_OUTPUT) = true;
        LimitChunk(100);
        EXPECT_EQ(c.write(), 0);
        EXPECT_EQ(Chunk(), c.image);
        LimitChunk(static_cast<uint16_t>(c.image.size() - 1));
        // With one byte too few the writer returns 1. The test then checks ChunkFull rather than
        // what was written.
        EXPECT_EQ(c.write(), 1);
        EXPECT_TRUE(ChunkFull());
    }
}

TEST_F(OlderManagerReports, AttributeCopyOnTheOlderTextStaysInsideItsSource) {
    const Octets plain(60, 0x10);
    Octets barcode(60, 0x20);
    // A first byte of 0x80 marks the source as a barcode, and that byte is not copied as an
    // attribute.
    barcode[0] = 0x80;
    barcode[59] = 0x21;
    tString_OLD text;
    STR_InitFullWidth(&text);
    STR_FromCString(&text, "ABC");
    CEJManagerReport_OLD<CZavroEJInterface, OlderJournal>::_recover_attributes(plain.data(), &text);
    // A source without the marker leaves the barcode flag at 0 and copies all 60 attribute bytes
    // in place.
    EXPECT_EQ(text.barcode, 0);
    EXPECT_EQ(text.attributes[0], 0x10);
    EXPECT_EQ(text.attributes[59], 0x10);
    CEJManagerReport_OLD<CZavroEJInterface, OlderJournal>::_recover_attributes(barcode.data(), &text);
    EXPECT_EQ(text.barcode, 1);
    // The text itself is left alone, still ending after "ABC".
    EXPECT_EQ(text.chars[3], 0);
    // With the marker, copying starts at source byte 1, so each attribute takes the source byte
    // one position further on.
    EXPECT_EQ(text.attributes[0], 0x20);
    EXPECT_EQ(text.attributes[58], 0x21);  // source byte 59, the last one
    // The last attribute has no source byte left and is 0.
    EXPECT_EQ(text.attributes[59], 0x00);
}

}  // namespace
