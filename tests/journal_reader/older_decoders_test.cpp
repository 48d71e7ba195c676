// The older record decoders of first- and second-generation journals, each
// driven by a record fixture: the period dates of the undated headers and
// footers, the units written before and after the outputs compared byte for
// byte with the stop at every unit, the footer walkers and writers, the
// item values at their board's position and the older body records.
#include <gtest/gtest.h>

#include <string>

#include "journal_fixture.h"
#include "journal_records.h"

using namespace ejfw;
using ejtest::Dword;
using ejtest::Field;
using ejtest::Join;
using ejtest::Octets;
using ejtest::Raw;
using ejtest::RawOf;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;
using ejtest::Word;

namespace {

// Undated results in the cases below are written as PERIOD plus 0, 1 or 2. Changing this value
// shifts every such expectation together.
constexpr uint16_t PERIOD = 8830;  // 05/03/2024, the journal period's opening date

// Before each test the fixture fixes the journal period. Undated headers and footers then resolve
// against PERIOD rather than whatever the base fixture left.
class OlderDecoders : public ejtest::JournalOld {
protected:
    void SetUp() override {
        ejtest::JournalOld::SetUp();
        // The opening time is set to 0. HeadersSetTheJournalPeriod relies on this when it expects
        // 0 for the cases that leave the period alone.
        reader->journal_period_set_date_time(PERIOD, 0);
    }
    // An older document-opening record: three key bytes, then the fields.
    static ScriptedRecord Opening(uint16_t number, const Octets& fields) {
        // Type 0 is the opening type in every fixture here. Closings use type 2, items type 1, and
        // body records type 3.
        return {number, 0, Join({ScriptedStore::key(1, 5), fields})};
    }
};

TEST_F(OlderDecoders, Header01DatesAndUnits) {
    // Each case pairs a template number and flag byte with the decoded date and the units written.
    // Undated templates (5, 20) take their date from the period: 0x40 gives PERIOD + 2, 0x20 gives
    // PERIOD + 1, and 0x60 gives PERIOD itself. Dated templates (25, 21) write the stored date as
    // a unit.
    struct Case {
        uint16_t number;
        uint8_t flags;
        uint16_t date;
        std::vector<Octets> units;
    } cases[] = {
        {5, 0x40, PERIOD + 2, {{0x40}, Word(600)}},  // undated: the period's date two days on
        {5, 0x20, PERIOD + 1, {{0x20}, Word(600)}},
        {5, 0x60, PERIOD, {{0x60}, Word(600)}},
        {25, 0x40, 9000, {{0x40}, Word(9000), Word(600)}},  // the date in bytes 6 and 7
        {20, 0x00, PERIOD, {{0x00}, Word(600)}},
        {21, 0x80, 9000, {{0x80}, Word(9000), Word(600)}},
    };
    for (const Case& c : cases) {
        uint16_t date = 0;
        uint32_t time = 0;
        uint8_t flags = 0, kind = 0;
        // CheckUnits compares the written bytes with the expected units byte for byte and also
        // stops at every unit. The decoded values checked afterwards come from a separate run
        // below.
        CheckUnits({"header 01", {Opening(c.number, Join({{c.flags}, Word(600), Word(9000)}))},
                    [&] { return journal.fEJ_RetrieveHeader01(1, nullptr, &date, &time, &flags, &kind); }, c.units,
                    1});
        // The records are scripted again, and the chunk is given 100 bytes, enough for every unit
        // here. The decode then runs once to completion before its outputs are checked.
        Script({Opening(c.number, Join({{c.flags}, Word(600), Word(9000)}))});
        LimitChunk(100);
        EXPECT_EQ(journal.fEJ_RetrieveHeader01(1, nullptr, &date, &time, &flags, &kind), 0);
        EXPECT_EQ(date, c.date) << c.number << "/" << int(c.flags);
        // Bit 7 of the flags marks the afternoon half. The stored 600 then becomes 600 + 43200 =
        // 43800.
        EXPECT_EQ(time, c.flags & 0x80 ? 43800u : 600u);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST_F(OlderDecoders, HeadersSetTheJournalPeriod) {
    struct Case {
        uint16_t number;
        bool flag2, sets;
    } cases[] = {{10, false, true}, {30, false, true}, {10, true, false}, {1, false, false}};
    for (const Case& c : cases) {
        // The period is reset before every case, so a case that sets it cannot make the next case
        // pass or fail.
        reader->journal_period_set_date_time(PERIOD, 0);
        // With flag 2 set, template 10 leaves the period untouched. Template 1 never sets it.
        reader->StatusFlag(OLD_FLAG_2) = c.flag2;
        Script({Opening(c.number, Join({{0x20}, Word(700), Word(9000)}))});
        uint16_t date = 0;
        uint32_t time = 0;
        journal.fEJ_RetrieveHeader01(1, nullptr, &date, &time, nullptr, nullptr);
        // When a header sets the period, the opening date is the decoded date itself. For flags
        // 0x20 on an undated template that is PERIOD + 1.
        EXPECT_EQ(reader->journal_period_get_opening_date(), c.sets ? date : PERIOD) << c.number;
        EXPECT_EQ(reader->journal_period_get_opening_time(), c.sets ? 700u : 0u) << c.number;
    }
    // For header 02, template 11 sets the period only with flags 2, 4 and frozen all clear.
    // Template 8 sets it with flags 2 and 4 set, but not with the frozen flag. Template 3 never
    // sets it.
    struct Case02 {
        uint16_t number;
        bool flag2, flag4, flag5;
        bool sets;
    } cases02[] = {
        {8, true, true, false, true},   {8, false, false, true, false},  {11, false, false, false, true},
        {11, true, false, false, false}, {11, false, true, false, false}, {3, false, false, false, false},
    };
    for (const Case02& c : cases02) {
        reader->journal_period_set_date_time(PERIOD, 0);
        reader->StatusFlag(OLD_FLAG_2) = c.flag2;
        reader->StatusFlag(OLD_FLAG_4) = c.flag4;
        reader->StatusFlag(OLD_FLAG_STATE_FROZEN) = c.flag5;
        // Header 02 stores the date before the time. Flag bit 7 turns time 10 into 43210.
        Script({Opening(c.number, Join({{0x80}, Word(9100), Word(10)}))});
        LimitChunk(100);
        uint16_t date = 0;
        uint32_t time = 0;
        uint8_t flags = 0;
        journal.fEJ_RetrieveHeader02(1, nullptr, &date, &time, &flags);
        EXPECT_EQ(date, 9100);
        EXPECT_EQ(time, 43210u);
        EXPECT_EQ(reader->journal_period_get_opening_date(), c.sets ? 9100 : PERIOD) << c.number;
        EXPECT_TRUE(Chunk().empty());  // header 02 writes nothing
    }
}

TEST_F(OlderDecoders, Header03UnitsBeforeAndAfter) {
    // flags 0x44: kind 1 (bits 0-2 = 4, so the distance is written too), the period's date two days on
    const Octets fields = Join({{0x44}, Word(50), Word(0x0102), {0x03}, Word(6), Word(9999)});
    // The COO is the value the distance is subtracted from. Here 100 less the distance 6 gives the
    // first COO 94.
    uint32_t coo = 100, first = 0;
    uint16_t date = 0, word = 0;
    uint32_t time = 0;
    uint8_t flags = 0, kind = 9, byte = 0;
    // The COO is reset inside the closure, so every run CheckUnits makes starts from 100.
    auto run = [&] {
        coo = 100;
        return journal.fEJ_RetrieveHeader03(1, &coo, &date, &time, &flags, &kind, &word, &byte, &first);
    };
    // The units move the date 9999 ahead of the other fields. The distance 6 comes last, since
    // kind 1 writes it.
    CheckUnits({"header 03 of 26", {Opening(26, fields)}, run,
                {{0x44}, Word(9999), Word(50), Word(0x0102), {0x03}, Word(6)}, 1});
    Script({Opening(26, fields)});
    LimitChunk(100);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(date, 9999);  // a dated slip gives the date its units wrote, not the period's two days on
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(word, 0x0102);
    EXPECT_EQ(byte, 3);
    // First COO: 100 − 6 = 94. It is also stored in the counter checked next.
    EXPECT_EQ(first, 94u);
    EXPECT_EQ(reader->counters_get_value(COUNTER_OLD_FIRST_COO), 94u);

    // Another kind writes no distance; an undated template no date.
    CheckUnits({"header 03 of 6", {Opening(6, Join({{0x02}, Word(50), Word(0x0102), {0x03}, Word(0), Word(9999)}))},
                run, {{0x02}, Word(50), Word(0x0102), {0x03}}, 1});
    // Kind 2 comes from flags 0x02. With that kind the distance is neither written nor subtracted.
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(reader->counters_get_value(COUNTER_OLD_FIRST_COO), 0u);  // distance 0
}

TEST_F(OlderDecoders, Headers04And05) {
    uint16_t date = 0;
    uint32_t time = 0, coo = 0, first = 0;
    uint8_t flags = 0, byte = 0;
    tHNFRPrintOperation operation = 0;
    // As in header 01 and header 03, the date 9001 is written right after the flag byte, ahead of
    // the time and the byte.
    CheckUnits({"header 04", {Opening(27, Join({{0x01}, Word(40), {0x66}, Word(9001)}))},
                [&] { return journal.fEJ_RetrieveHeader04(1, nullptr, &date, &time, &flags, &byte, &operation); },
                {{0x01}, Word(9001), Word(40), {0x66}}, 1});
    EXPECT_EQ(date, 9001);
    EXPECT_EQ(byte, 0x66);
    // Operation comes out 3 for template 27 with flags 0x01.
    EXPECT_EQ(operation, 3);

    // A distance below the COO gives the COO less the distance plus one: 100 and 10 give 91, and 1
    // and 0 give 2. A distance equal to or above the COO leaves the COO: 100 and 150 give 100.
    struct Case {
        uint32_t coo;
        uint16_t distance;
        uint32_t first;
    } cases[] = {{100, 10, 91}, {100, 100, 100}, {100, 150, 100}, {1, 0, 2}};
    for (const Case& c : cases) {
        Script({Opening(5, Join({{0x10}, Word(40), Word(c.distance), Word(9002)}))});
        LimitChunk(100);
        coo = c.coo;
        EXPECT_EQ(journal.fEJ_RetrieveHeader05(1, &coo, &date, &time, &flags, &first), 0);
        EXPECT_EQ(first, c.first) << c.coo << " less " << c.distance;
        // Template 5 is undated, so the stored 9002 is ignored. Flags 0x10 carry neither the 0x20
        // nor the 0x40 bit, so the date is the period's own.
        EXPECT_EQ(date, PERIOD);
        EXPECT_TRUE(reader->StatusFlag(OLD_FLAG_HEADER_BIT_4));
        // Header 05 writes only the flag byte and the time; the distance and the date stay out of
        // the chunk.
        EXPECT_EQ(Chunk(), Join({{0x10}, Word(40)}));
    }
}

TEST_F(OlderDecoders, Footers) {
    uint16_t date = 0, date2 = 0, number1 = 0, number2 = 0;
    uint32_t time = 0, time2 = 0, value1 = 0, value2 = 0;
    bool bit0 = false;
    uint8_t flags = 0, kind = 9;
    // Footer 1149 is undated. Flags 0xC1 give PERIOD + 2 from bit 6, time 30 + 43200 from bit 7,
    // and bit0 from bit 0. Only the flag byte and the time are written.
    CheckUnits({"footer of 1149", {{1149, 2, Join({{0xC1}, Word(30), Word(9999)})}},
                [&] { return journal.fEJ_RetrieveFooter(&date, &time, &bit0, &flags); }, {{0xC1}, Word(30)}, 1});
    EXPECT_EQ(date, PERIOD + 2);
    EXPECT_EQ(time, 43230u);
    EXPECT_TRUE(bit0);
    // Footer 1169 is dated, so its date is written between the flag byte and the time.
    CheckUnits({"footer of 1169", {{1169, 2, Join({{0x00}, Word(30), Word(9003)})}},
                [&] { return journal.fEJ_RetrieveFooter(&date, &time, &bit0, &flags); },
                {{0x00}, Word(9003), Word(30)}, 1});
    EXPECT_EQ(date, 9003);

    // The packed counts are little-endian: 0xD2 0x04 reads as 1234, and 0x09 0x00 as 9.
    const Octets footer02 = Join({{0x20}, Word(31), Dword(7), Dword(8), {0xD2, 0x04}, {0x09, 0x00}, Word(9004)});
    auto run02 = [&] { return journal.fEJ_RetrieveFooter02(&date, &time, &value1, &value2, &number1, &number2, &flags); };
    CheckUnits({"footer 02 of 1171", {{1171, 2, footer02}}, run02,
                {{0x20}, Word(9004), Dword(7), Dword(8), {0xD2, 0x04}, {0x09, 0x00}, Word(31)}, 1});
    EXPECT_EQ(date, 9004);
    EXPECT_EQ(value2, 8u);
    EXPECT_EQ(number1, 1234);
    EXPECT_EQ(number2, 9);
    // Template 1151 is the undated form of the same layout. It writes no date, and flags 0x20 give
    // PERIOD + 1.
    CheckUnits({"footer 02 of 1151", {{1151, 2, footer02}}, run02,
                {{0x20}, Dword(7), Dword(8), {0xD2, 0x04}, {0x09, 0x00}, Word(31)}, 1});
    EXPECT_EQ(date, PERIOD + 1);

    // Three dates and times: 1180 carries both dates (bytes 5, 6 and 7, 8).
    const Octets footer03 = Join({{0x91}, Word(10), Word(20), Word(9005), Word(9006)});
    auto run03 = [&] { return journal.fEJ_RetrieveFooter03(&date, &time, &date2, &time2, &kind, &flags); };
    CheckUnits({"footer 03 of 1180", {{1180, 2, footer03}}, run03,
                {Octets(footer03.begin(), footer03.begin() + 5), Word(9005), Word(9006)}, 1});
    EXPECT_EQ(date, 9005);
    EXPECT_EQ(date2, 9006);
    EXPECT_EQ(time, 43210u);   // bit 7
    EXPECT_EQ(time2, 43220u);  // bit 4
    EXPECT_EQ(kind, 4);        // bits 0 and 1: 1
    // 1160: both dates from the period, the first moved by bits 5 and 6, the second by bits 2 and 3.
    struct Case {
        uint8_t flags;
        uint16_t date1, date2;
        uint8_t kind;
    } cases[] = {{0x28, PERIOD + 1, PERIOD + 2, 3}, {0x44, PERIOD + 2, PERIOD + 1, 3}, {0x02, PERIOD, PERIOD, 2},
                 {0x03, PERIOD, PERIOD, 9}};
    for (const Case& c : cases) {
        CheckUnits({"footer 03 of 1160", {{1160, 2, Join({{c.flags}, Word(10), Word(20), Word(1), Word(2)})}}, [&] {
                        // Kind is reset to 9 before every run, so the 0x03 case can show that
                        // nothing was stored.
                        kind = 9;
                        return run03();
                    },
                    {{c.flags, 10, 0, 20, 0}}, 1});
        EXPECT_EQ(date, c.date1) << int(c.flags);
        EXPECT_EQ(date2, c.date2) << int(c.flags);
        EXPECT_EQ(kind, c.kind) << int(c.flags);
    }
}

TEST_F(OlderDecoders, FooterWalkers) {
    uint8_t flags = 0;
    uint16_t date = 0;
    uint32_t time = 0;
    bool bit0 = false, found = true;
    // Body records are passed over up to the closing record, which is written and decoded.
    Script({{1884, 3, Octets(3, 0)}, {664, 1, Octets(10, 0)}, {1149, 2, Join({{0x01}, Word(30), Word(0)})}});
    LimitChunk(100);
    EXPECT_EQ(journal.fEJ_RetrieveFFooter01(&flags, &date, &time, &bit0, &found), 0);
    EXPECT_TRUE(found);
    // The walker writes the closing's template number before its units. The skipped body records
    // leave nothing in the chunk.
    EXPECT_EQ(Chunk(), Join({Word(1149), {0x01}, Word(30)}));
    // Flags 0x01 carry no undated bit, so the stored date 0 is replaced by the period's date.
    EXPECT_EQ(date, PERIOD);
    // The dated closing of the journal data and fiscalization documents is
    // copied as it stands: flags, date, time.
    Script({{1181, 2, Join({{0x80}, Word(40), Word(9001)})}});
    LimitChunk(100);
    EXPECT_EQ(journal.fEJ_RetrieveFFooter01(&flags, &date, &time, &bit0, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(Chunk(), Join({Word(1181), {0x80}, Word(9001), Word(40)}));
    EXPECT_EQ(date, 9001);
    // Bit 7 of 0x80 adds 43200 to the stored 40.
    EXPECT_EQ(time, 43240u);
    // A new document before any closing record.
    Script({{1884, 3, Octets(3, 0)}, Opening(1, Octets(5, 0))});
    EXPECT_EQ(journal.fEJ_RetrieveFFooter01(&flags, &date, &time, &bit0, &found), 0);
    EXPECT_FALSE(found);
    // The next document's opening (template 1) is left unread for the caller.
    EXPECT_EQ(Peek(), 1);
    // The journal ends while skipping.
    Script({{1884, 3, Octets(3, 0)}});
    // The walker returns 1 when the journal runs out, unlike the 0 it returns when it stops at a
    // record.
    EXPECT_EQ(journal.fEJ_RetrieveFFooter01(&flags, &date, &time, &bit0, &found), 1);
    EXPECT_FALSE(found);
    // A closing record of another walker ends the walk without decoding it.
    Script({{1151, 2, Octets(17, 0)}});
    LimitChunk(100);
    EXPECT_EQ(journal.fEJ_RetrieveFFooter01(&flags, &date, &time, &bit0, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(Chunk().empty());
    // The foreign closing 1151 stays unread, so the walker meant for it can still take it.
    EXPECT_EQ(Peek(), 1151);
    // Walker 3 on 1180, with a full chunk at its template number.
    uint16_t date2 = 0;
    uint32_t time2 = 0;
    uint8_t kind = 0;
    Script({{1180, 2, Octets(9, 0)}});
    // One byte of room cannot hold the two-byte template number. The walker therefore reports
    // nothing found and leaves 1180 to be read again.
    LimitChunk(1);
    EXPECT_EQ(journal.fEJ_RetrieveFFooter03(&flags, &date, &time, &date2, &time2, &kind, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(Peek(), 1180);
}

// Every writer adds bits 2 and 3 (0x0C) to the flags and sets bit 7 only for an afternoon first
// time. For example, 0x41 with time 100 gives 0x4D, and time 50000 gives 0x8C with 50000 − 43200 =
// 6800.
TEST_F(OlderDecoders, FooterWriters) {
    struct Case {
        const char* name;
        std::function<int()> write;
        std::vector<Octets> units;
    } cases[] = {
        // The layouts of the real closings: each time in two bytes, bit 7
        // (for a reprint's second time bit 4) marking the afternoon half.
        {"footer 01", [&] { return journal._ej_write_footer01_on_buffer(1169, 0x41, 9000, 100); },
         {Word(1169), {0x4D}, Word(9000), Word(100)}},
        {"footer 01 afternoon", [&] { return journal._ej_write_footer01_on_buffer(1181, 0x00, 9000, 50000); },
         {Word(1181), {0x8C}, Word(9000), Word(6800)}},
        {"footer 02", [&] { return journal._ej_write_footer02_on_buffer(1171, 0x80, 9000, 100, 7, 8, 1, 2); },
         {Word(1171), {0x0C}, Word(9000), Dword(7), Dword(8), Word(1), Word(2), Word(100)}},
        {"footer 02 afternoon", [&] { return journal._ej_write_footer02_on_buffer(1173, 0x00, 9000, 43200, 7, 8, 1, 2); },
         {Word(1173), {0x8C}, Word(9000), Dword(7), Dword(8), Word(1), Word(2), Word(0)}},
        {"footer 03", [&] { return journal._ej_write_footer03_on_buffer(1180, 0x80, 9000, 100, 9001, 43400); },
         {Word(1180), {0x1C}, Word(100), Word(200), Word(9000), Word(9001)}},
    };
    // The writers run without records; each writes straight from its arguments.
    for (const Case& c : cases) CheckUnits({c.name, {}, c.write, c.units, 1});
    // With the output flag cleared, the writer still returns 0 but leaves the chunk empty.
    reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
    LimitChunk(100);
    EXPECT_EQ(journal._ej_write_footer01_on_buffer(1169, 0, 0, 0), 0);
    EXPECT_TRUE(Chunk().empty());
}

class OlderItems : public OlderDecoders {
protected:
    // The buffers and values are members because item holds pointers to them. The decoder fills
    // them through item.
    char code[ITEM_CODE_BUFFER] = {};
    char description[ITEM_DESCRIPTION_BUFFER] = {};
    tBinary_OLD quantity{}, price{}, amount{};
    tString_OLD vat{}, unit{};
    tLowLevelPrintItem_OLD item{0, code, description, &quantity, &price, &amount, nullptr, nullptr, &vat, &unit, 0};

    void SetUp() override {
        OlderDecoders::SetUp();
        // Quantity and unit-price decimals are both set to 2, which the expected raw price and
        // quantity below depend on.
        reader->CurrentMemory().fiscalization.uchUnitPriceDecimals = 2;
        reader->CurrentMemory().fiscalization.uchQuantityDecimals = 2;
        reader->UnitPriceDecimalsByte() = 2;
    }
};

const Octets OLDER_ITEM_TEXT = ejfixtures::ItemNames();

TEST_F(OlderItems, ValuesAtTheBoardsPosition) {
    struct Case {
        int board;
        size_t valuesAt;
    } cases[] = {{2, 254}, {1, 255}};
    for (const Case& c : cases) {
        // The board type decides where the values sit in the record: offset 254 for board 2 and
        // 255 for board 1.
        reader->vSetBoardType(c.board);
        CheckUnits({"older item", {{664, 1, ejfixtures::ItemRecord(c.valuesAt)}},
                    [&] { return journal.fEJ_RetrieveItems(&item, 664); },
                    {OLDER_ITEM_TEXT, {0x2B, 0x01}, {0x88, 0x13, 0x00}}, 0});
        EXPECT_STREQ(code, "ABC");
        EXPECT_STREQ(description, "Widget");
        EXPECT_EQ(ejtest::Chars(vat), "F1");
        // 299 with two decimals gives the raw 29900.
        EXPECT_EQ(RawOf(price), 29900u);
        EXPECT_EQ(RawOf(quantity), 500000u);  // 5 digits, 2 decimals: no added digit
    }
    // The end of the journal sets the end mark.
    Script({});
    // An empty journal makes the item decode return 1 and set the end mark, instead of leaving the
    // item half filled.
    EXPECT_EQ(journal.fEJ_RetrieveItems(&item, 664), 1);
    EXPECT_TRUE(reader->EndMark());
}

TEST_F(OlderDecoders, BodyRecordUnits) {
    tBinary_OLD amount{};
    uint16_t item = 0, number = 0, payment1855 = 1855;
    uint8_t kind = 9, byte = 0;
    bool bit5 = false;
    // The quantity decimals of 2 are what turn the amounts below into their raw values.
    reader->CurrentMemory().fiscalization.uchQuantityDecimals = 2;
    const UnitCase cases[] = {
        {"partial void 1886", {{1886, 3, {0x07, 0xE8, 0x03, 0x00, 0x55, 0x66, 0x77}}},
         [&] { return journal.fEJ_RetrieveVoidType03(&item, &amount, 1886); }, {{0x07}, {0xE8, 0x03, 0x00}}, 1},
        {"partial void 1888", {{1888, 3, {0x01, 0x05, 0x00}}},
         [&] { return journal.fEJ_RetrieveVoidType03(&item, &amount, 1888); }, {{0x01}, {0x05}}, 1},
        {"partial void 1923", {{1923, 3, {0x02, 0x00, 0x10, 0x27, 0x00, 0x00, 0x99, 0x99, 0x99}}},
         [&] { return journal.fEJ_RetrieveVoidType03(&item, &amount, 1923); }, {{0x02, 0x00}, {0x10, 0x27, 0x00, 0x00}}, 1},
        {"void number 1924", {{1924, 3, {0x02, 0x01}}}, [&] { return journal.fEJ_RetrieveVoidType02(&number, 1924); },
         {{0x02, 0x01}}, 1},
        {"void number 1918", {{1918, 3, {0x02, 0x01}}}, [&] { return journal.fEJ_RetrieveVoidType02(&number, 1918); },
         {{0x02}}, 1},
        {"void of an item", {{1858, 3, {0x08}}}, [&] { return journal.fEJ_RetrieveVoidType01(&kind); }, {{0x08}}, 1},
        {"payment", {{1855, 3, {1, 2, 3, 4, 5, 6}}}, [&] { return journal.fEJ_RetrievePayment(&amount, &byte, &payment1855); },
         {{20}, {1, 2, 3, 4, 5, 6}}, 1},
        {"increase", {{1731, 3, {0xC0, 0x10, 0x27}}}, [&] { return journal.fEJ_RetrieveIncrDesc(&bit5, &kind, &amount, 1731); },
         {{0xC0, 0x10, 0x27}}, 1},
        {"non-fiscal item", {{1867, 3, {4, 0x63}}}, [&] { return journal.fEJ_RetrieveNonFiscalItem(1867, &byte, &amount); },
         {{4, 0x63}}, 1},
        {"cro", {{1900, 3, {0x34, 0x12}}}, [&] { return journal.fEJ_RetrieveCRO(&number) ? 0 : 1; }, {}, 1},
    };
    for (const UnitCase& c : cases) CheckUnits(c);

    // Each value check names the case it reruns by its position in cases. Moving or inserting a
    // case shifts these indices.
    struct ValueCase {
        size_t index;
        std::function<void()> check;
    } values[] = {
        {0, [&] { EXPECT_EQ(item, 7); EXPECT_EQ(RawOf(amount), 100000u); }},     // 1,000 with 2 decimals
        {1, [&] { EXPECT_EQ(item, 256); EXPECT_EQ(RawOf(amount), 500u); }},      // byte 0 + 255; 5 with 2 decimals
        {2, [&] { EXPECT_EQ(item, 512); EXPECT_EQ(RawOf(amount), 1000000u); }},  // 2 bytes, above 510: from byte 2
        {3, [&] { EXPECT_EQ(number, 0x0102); }},
        {4, [&] { EXPECT_EQ(number, 2); }},
        {5, [&] { EXPECT_EQ(kind, 6); }},
        {7, [&] { EXPECT_EQ(kind, 1); EXPECT_FALSE(bit5); EXPECT_EQ(RawOf(amount), 1000000u); }},
        {8, [&] { EXPECT_EQ(byte, 4); EXPECT_EQ(RawOf(amount), 9900u); }},
        {9, [&] { EXPECT_EQ(number, 0x1234); }},
    };
    for (const ValueCase& v : values) {
        Script(cases[v.index].records);
        LimitChunk(100);
        // The record is peeked before decoding, as in the other direct decodes in this file.
        Peek();
        cases[v.index].run();
        v.check();
    }
    // The void of an item writes its byte even at the end of the journal, and decodes nothing.
    Script({});
    LimitChunk(100);
    kind = 9;
    EXPECT_EQ(journal.fEJ_RetrieveVoidType01(&kind), 0);
    // The void writes a single zero byte in place of the missing record's byte.
    EXPECT_EQ(Chunk(), Octets{0});
    EXPECT_EQ(kind, 9);
}

TEST_F(OlderDecoders, TextRecordsAndEvents) {
    tString_OLD t1{}, t2{}, t3{}, t4{}, name{}, text{};
    // All six strings are initialised full-width before the decoders fill them.
    for (tString_OLD* s : {&t1, &t2, &t3, &t4, &name, &text}) STR_InitFullWidth(s);
    bool flag = false;
    // The customer record holds a leading byte 1 and four 41-byte fields. Each field is written
    // only as far as its text and one zero byte, so the empty third field is a single zero.
    const Octets customer = Join({{1}, Field("ONE", 41), Field("TWO", 41), Field("", 41), Field("FOUR", 41)});
    CheckUnits({"customer data", {{1857, 3, customer}},
                [&] {
                    flag = false;
                    const int result = journal.fEJ_RetrieveCustomerData(&t2, &t1, &t3, &t4, &flag);
                    return result == 1 && !flag ? 1 : 0;
                },
                {Field("ONE", 4), Field("TWO", 4), {0}, Field("FOUR", 5)}, 1});
    Script({{1857, 3, customer}});
    LimitChunk(100);
    Peek();
    EXPECT_EQ(journal.fEJ_RetrieveCustomerData(&t2, &t1, &t3, &t4, &flag), 1);  // the flag
    EXPECT_EQ(ejtest::Chars(t4), "FOUR");

    CheckUnits({"operator", {{1883, 3, Field("MARIA", 21)}}, [&] { return journal.fEJ_RetrieveOperator(&name); },
                {Field("MARIA", 6)}, 1});
    EXPECT_EQ(ejtest::Chars(name), "MARIA");
    uint16_t date = 0;
    uint32_t time = 0;
    CheckUnits({"power failure", {{1902, 3, Join({Word(9000), Dword(4000), {1}, Octets(9, 0)})}},
                [&] { return journal.fEJ_Retrieve_Power_Fail_Message(&date, &time, &flag); },
                {Word(9000), Dword(4000), {1}}, 1});
    tHardwareBlockCause cause = 0;
    uint32_t value1 = 0, value2 = 0;
    CheckUnits({"hardware block", {{1903, 3, Join({{7}, Dword(11), {'A', 'B', 0, 0}, Dword(22)})}},
                [&] { return journal.fEJ_RetrieveHardwareBlockMessage(&cause, &value1, &text, &value2); },
                {{7}, Dword(11), {'A', 'B', 0, 0}, Dword(22)}, 1});
    // The four text bytes 'A' 'B' 0 0 decode as the string "AB".
    EXPECT_EQ(ejtest::Chars(text), "AB");
    uint8_t byte = 0;
    CheckUnits({"work memory", {{1904, 3, {9}}}, [&] { return journal.fEJ_RetrieveWorkMemoryRecoverMessage(&byte); },
                {{9}}, 1});
    EXPECT_EQ(byte, 9);
}

TEST_F(OlderDecoders, NewUserAndFiscalization) {
    // The explicit length of 14 is needed because the block holds zero bytes. Without it the
    // string would stop after "L1".
    const std::string userBlock("L1\0L2\0L3\0L4\0\x01\0", 14);
    const std::vector<ScriptedRecord> records = {
        {1882, 3, Join({Field("ABCD", 5), Field("PDV", 4), Word(1)})},
        {2145, 4, Octets(60, 1)}, {2145, 4, Octets(60, 2)}, {2145, 4, Octets(60, 3)}, {2145, 4, Octets(60, 4)}};
    tFiscalData_OLD data{};
    CheckUnits({"new user", records, [&] {
                    // The block is set inside the run, so every run CheckUnits makes reads the
                    // same block.
                    store.blocks = {Octets(userBlock.begin(), userBlock.end())};
                    return journal.fEJ_RetrieveNewUser(&data);
                },
                {Field("L1", 3), Field("L2", 3), Field("L3", 3), Field("L4", 3), {1}, Field("PDV", 4), Field("ABCD", 5)},
                1});
    EXPECT_EQ(ejtest::Chars(data.astrOwnerLines[3]), "L4");
    EXPECT_EQ(data.uchIMPresent, 1);
    EXPECT_EQ(data.astrOwnerLines[0].attributes[0], 2);

    // The byte 0x3C splits into a low half of 0x0C, which is returned, and a high half of 3.
    Script({{13, 3, Join({Word(1), Octets(10, '0'), {0x3C}, Octets(6, 0)})}});
    LimitChunk(100);
    // The three zero-terminated texts go to text1, text2 and text3 in order, so text3 holds "C".
    store.blocks = {Octets{'A', 0, 'B', 0, 'C', 0}};
    uint8_t text1[8] = {}, text2[8] = {}, text3[8] = {}, ten[10] = {}, low = 0, high = 0;
    Peek();
    EXPECT_EQ(journal.fEJ_RetrieveFiscalizationData(text1, text2, text3, 8, ten, &low, &high), 0x0C);
    EXPECT_STREQ(reinterpret_cast<char*>(text3), "C");
    EXPECT_EQ(high, 3);
    // Fiscalization data is decoded without writing any units.
    EXPECT_TRUE(Chunk().empty());
}

}  // namespace
