// The generation-III record decoders, each driven by a record fixture: the
// values they hand out, the units they write compared byte for byte, and
// their stop at every unit that finds the chunk full; the headers' times,
// summer time and document-state flags, the items with their
// configuration record and node identifiers, and the records that point to
// data blocks.
#include <gtest/gtest.h>

#include <string>

#include "journal_fixture.h"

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

// Drives each generation-III decoder of the journal object against a scripted store. A test
// scripts one or more records and sets the reader's status flags or counters. It then moves the
// reader onto the first record with Peek, calls one decoder, and checks the outputs that decoder
// filled, the flags and counters it left in the reader, and the bytes it appended to the chunk.
// Decoders is the shared fixture: Header builds document-opening records and Text hands out a
// prepared string. ItemDecoder adds the buffers and the item descriptor that the item decoder
// fills. CheckUnits runs a UnitCase and compares the written bytes with its listed units; tests
// that also check values script the records again before running the decoder a second time.
class Decoders : public ejtest::JournalIII {
protected:
    // A document-opening record: key, flag byte, date, time and the bytes after them.
    static ScriptedRecord Header(uint16_t number, uint32_t coo, uint8_t flags, uint16_t date, uint16_t time,
                                 const Octets& rest = {}) {
        // Layout the header decoders read: the key built from coo, one flag byte, the date word,
        // the time word, then the template-specific bytes that OtherHeaders uses for distances and
        // extra fields.
        return {number, 0, Join({ScriptedStore::key(1, coo), {flags}, Word(date), Word(time), rest})};
    }
    // Each output string gets the STR_InitFullWidth setup before a decoder writes into it.
    tString Text() {
        tString text;
        STR_InitFullWidth(&text);
        return text;
    }
};

// A time word of 3600 with flag bit 7 set (0x82) lands in the second half of the day: 3600 + 43200
// = 46800. With a date pointer in recovery mode one more hour is added, giving 50400. The
// summer-clock flag is set in that case unless the mirror flag is on or the template is 12.
TEST_F(Decoders, Header01TimesAndSummerTime) {
    struct Case {
        uint16_t number;
        bool recovery, mirror, withDate;
        uint32_t time;
        bool summerFlag;  // status flag 13 afterwards
    } cases[] = {
        {1, false, false, false, 46800, false},  // second half of the day; no adjustment without a date
        {1, true, false, true, 50400, true},     // recovery, mirror off: summer clock set, one hour on
        {1, true, true, true, 50400, false},     // mirror on: the hour is added, the clock left alone
        {12, true, false, true, 50400, false},   // template 12 gives the summer clock back
    };
    for (const Case& c : cases) {
        Script({Header(c.number, 5, 0x82, 8830, 3600)});
        reader->StatusFlag(FLAG_RECOVERY_MODE) = c.recovery;
        reader->StatusFlag(FLAG_MIRROR) = c.mirror;
        // Cleared before each case, so a true result can only come from this call.
        reader->StatusFlag(FLAG_SUMMER_CLOCK) = false;
        // The high byte of the incoming COO survives: 0x12000000 with key value 5 comes back as
        // 0x12000005.
        uint32_t coo = 0x12000000, time = 0;
        uint16_t date = 0;
        uint8_t flags = 0, kind = 0;
        journal.fEJ_RetrieveHeader01(1, &coo, c.withDate ? &date : nullptr, &time, &flags, &kind);
        EXPECT_EQ(time, c.time) << c.number;
        EXPECT_EQ(reader->StatusFlag(FLAG_SUMMER_CLOCK), c.summerFlag) << c.number;
        EXPECT_EQ(coo, 0x12000005u);
        EXPECT_EQ(flags, 0x82);
        if (c.withDate) {
            EXPECT_EQ(date, 8830);
        }
    }
    // None of the four calls appended anything to the chunk.
    EXPECT_TRUE(Chunk().empty());
}

// Flag bits 3 and 4 pick the kind: 0x00 gives 1, 0x08 gives 2, 0x10 gives 3, 0x18 gives 4, yet
// 0x08 leaves an incoming 9 unchanged. Bit 7 adds half a day, 43199 + 43200 = 86399, and a time
// word of 43200 without it gives CAL_NO_TIME.
TEST_F(Decoders, Header01KindsAndTimes) {
    struct Case {
        uint8_t flags;
        uint16_t time;
        uint8_t kindBefore, kind;
        uint32_t decodedTime;
    } cases[] = {
        {0x00, 100, 0, 1, 100},     {0x08, 100, 0, 2, 100},         {0x08, 100, 9, 9, 100},
        {0x10, 100, 0, 3, 100},     {0x18, 43199, 0, 4, 43199},     {0x80, 43199, 0, 1, 86399},
        {0x00, 43200, 0, 1, CAL_NO_TIME},  // past the half day: no time
    };
    for (const Case& c : cases) {
        Script({Header(1, 70000, c.flags, 100, c.time)});
        uint32_t coo = 0, time = 0;
        uint8_t kind = c.kindBefore;
        journal.fEJ_RetrieveHeader01(1, &coo, nullptr, &time, nullptr, &kind);
        EXPECT_EQ(kind, c.kind) << int(c.flags);
        EXPECT_EQ(time, c.decodedTime) << c.time;
        EXPECT_EQ(coo, 70000u);
    }
}

TEST_F(Decoders, OtherHeaders) {
    Script({Header(5, 1000, 0x00, 10, 20, Word(3)),
            Header(6, 1000, 0x30, 11, 21, Join({Word(0x1234), {0x56}, Word(7)})),
            Header(7, 1000, 0x01, 12, 22, {0x77}),
            Header(3, 1000, 0x10, 13, 23, Join({Word(999), Word(10)}))});
    uint32_t coo = 0, time = 0, first = 0, second = 0;
    uint16_t date = 0, word = 0;
    uint8_t flags = 0, kind = 9, byte = 0;
    tHNFRPrintOperation operation = 0;
    // All four records are keyed to COO 1000, and each distance word comes back as that COO minus
    // the distance. Word(3) gives 997 here and Word(7) gives 993 for header 03, which also lands
    // in counter 27. Header 05 turns Word(999) and Word(10) into 1 and 990.
    journal.fEJ_RetrieveHeader02(1, &coo, &date, &time, &flags, &first);
    EXPECT_EQ(first, 997u);
    EXPECT_EQ(date, 10);

    journal.fEJ_RetrieveHeader03(1, &coo, &date, &time, &flags, &kind, &word, &byte, &first);
    EXPECT_EQ(kind, 3);  // flag bits 4 to 6: 0x30
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(byte, 0x56);
    EXPECT_EQ(first, 993u);
    EXPECT_EQ(reader->counters_get_value(27), 993u);

    // Flag byte 0x01 of record 7 yields operation 3; a zero flag byte yields 11 further down.
    journal.fEJ_RetrieveHeader04(1, &coo, &date, &time, &flags, &byte, &operation);
    EXPECT_EQ(byte, 0x77);
    EXPECT_EQ(operation, 3);

    // Flag byte 0x10 also sets FLAG_HEADER_BIT_4 as a side effect of decoding header 05.
    journal.fEJ_RetrieveHeader05(1, &coo, &date, &time, &flags, &first, &second);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 990u);
    EXPECT_TRUE(reader->StatusFlag(FLAG_HEADER_BIT_4));
    EXPECT_EQ(date, 13);
    EXPECT_TRUE(Chunk().empty());

    // Flag bits 4 to 6 of header 03 map 0x00 to 0, 0x10 to 4, 0x20 to 2, 0x30 to 3 and 0x40 to 1,
    // while 0x50 leaves the incoming 9 in place.
    struct KindCase {
        uint8_t flags, kind;
    } kinds[] = {{0x00, 0}, {0x10, 4}, {0x20, 2}, {0x30, 3}, {0x40, 1}, {0x50, 9}};
    for (const KindCase& k : kinds) {
        // Five zero bytes give a zero distance word; counter 27 then reads 0 rather than the COO
        // value 5.
        Script({Header(6, 5, k.flags, 0, 0, Octets(5, 0))});
        uint8_t reportKind = 9;
        journal.fEJ_RetrieveHeader03(1, &coo, &date, &time, &flags, &reportKind, &word, &byte, &first);
        EXPECT_EQ(reportKind, k.kind) << int(k.flags);
        EXPECT_EQ(reader->counters_get_value(27), 0u);  // distance 0
    }
    Script({Header(7, 5, 0x00, 0, 0, {0})});
    journal.fEJ_RetrieveHeader04(1, &coo, &date, &time, &flags, &byte, &operation);
    EXPECT_EQ(operation, 11);
}

// Mirror is on in every row, B starts false and C true, so each row shows what the template and
// flag bit 0 do. Templates 3 and 8 set A and clear C. Template 5 with flag 1 keeps A if it was set
// and otherwise sets B. Template 10 clears A and in these rows copies the flag into B. Template 11
// copies the flag into A and clears C.
TEST_F(Decoders, DocumentStateFlagsByOpeningTemplate) {
    struct Case {
        uint16_t number;
        uint8_t flags;
        bool aBefore;
        bool a, b, c;
    } cases[] = {
        {3, 0, false, true, false, false},  {8, 1, false, true, false, false}, {5, 1, true, true, false, true},
        {5, 1, false, false, true, true},   {5, 0, false, false, false, true}, {10, 0, true, false, false, true},
        {10, 1, true, false, true, true},   {11, 1, false, true, false, false}, {11, 0, true, false, false, false},
        {2, 1, true, true, false, true},
    };
    for (const Case& c : cases) {
        reader->StatusFlag(FLAG_MIRROR) = true;
        reader->StatusFlag(FLAG_DOCUMENT_STATE_A) = c.aBefore;
        reader->StatusFlag(FLAG_DOCUMENT_STATE_B) = false;
        reader->StatusFlag(FLAG_DOCUMENT_STATE_C) = true;
        journal._fEJ_RetrieveSetFlags(c.number, c.flags);
        EXPECT_EQ(reader->StatusFlag(FLAG_DOCUMENT_STATE_A), c.a) << c.number << "/" << int(c.flags);
        EXPECT_EQ(reader->StatusFlag(FLAG_DOCUMENT_STATE_B), c.b) << c.number << "/" << int(c.flags);
        EXPECT_EQ(reader->StatusFlag(FLAG_DOCUMENT_STATE_C), c.c) << c.number << "/" << int(c.flags);
    }
    // Neither recovery nor mirror: nothing changes.
    reader->StatusFlag(FLAG_MIRROR) = false;
    reader->StatusFlag(FLAG_RECOVERY_MODE) = false;
    reader->StatusFlag(FLAG_DOCUMENT_STATE_A) = false;
    journal._fEJ_RetrieveSetFlags(3, 0);
    EXPECT_FALSE(reader->StatusFlag(FLAG_DOCUMENT_STATE_A));
}

TEST_F(Decoders, Footers) {
    Script({{1149, 2, Join({{0x81}, Word(8830), Word(600)})},
            {1151, 2, Join({{0x00}, Word(8831), Word(700), Dword(7), Dword(8), {0xD2, 0x04}, {0x09, 0x00}})},
            {1160, 2, Join({{0x98}, Word(8832), Word(10), Word(8833), Word(20)})}});
    uint16_t date = 0, date2 = 0, number1 = 0, number2 = 0;
    uint32_t time = 0, time2 = 0, value1 = 0, value2 = 0;
    bool bit0 = false;
    uint8_t flags = 0, kind = 7;
    // Flag 0x81 on footer 1149: bit 7 turns time 600 into 600 + 43200 = 43800 and bit 0 comes out
    // as bit0.
    journal.fEJ_RetrieveFooter(&date, &time, &bit0, &flags);
    EXPECT_EQ(date, 8830);
    EXPECT_EQ(time, 43800u);
    EXPECT_TRUE(bit0);
    EXPECT_EQ(flags, 0x81);
    // With a zero flag byte the time 700 stays as it is, and the little-endian words 0xD2 0x04 and
    // 0x09 0x00 read as 1234 and 9.
    journal.fEJ_RetrieveFooter02(&date, &time, &value1, &value2, &number1, &number2, &flags);
    EXPECT_EQ(date, 8831);
    EXPECT_EQ(time, 700u);
    EXPECT_EQ(value1, 7u);
    EXPECT_EQ(value2, 8u);
    EXPECT_EQ(number1, 1234);
    EXPECT_EQ(number2, 9);
    // In 0x98, bit 7 adds 43200 to the first time (10 to 43210) and bit 4 adds it to the second
    // (20 to 43220).
    journal.fEJ_RetrieveFooter03(&date, &time, &date2, &time2, &kind, &flags);
    EXPECT_EQ(date, 8832);
    EXPECT_EQ(time, 43210u);   // bit 7
    EXPECT_EQ(date2, 8833);
    EXPECT_EQ(time2, 43220u);  // bit 4
    EXPECT_EQ(kind, 2);        // bits 2 and 3: 0x08
    EXPECT_TRUE(Chunk().empty());

    // Bits 2 and 3 map 0x00 to 3, 0x04 to 4 and 0x08 to 2, while 0x0C leaves the kind as it came
    // in, 7.
    struct KindCase {
        uint8_t flags, kind;
    } kinds[] = {{0x00, 3}, {0x04, 4}, {0x08, 2}, {0x0C, 7}};
    for (const KindCase& k : kinds) {
        Script({{1160, 2, Join({{k.flags}, Octets(8, 0)})}});
        uint8_t out = 7;
        journal.fEJ_RetrieveFooter03(&date, &time, &date2, &time2, &out, &flags);
        EXPECT_EQ(out, k.kind) << int(k.flags);
    }
}

// Flag 0x02 in recovery mode adds an hour for both templates, 600 + 3600 = 4200, but only 1149
// also sets the summer clock.
TEST_F(Decoders, FooterOf1161KeepsTheSummerClock) {
    for (uint16_t number : {1161, 1149}) {
        Script({{number, 2, Join({{0x02}, Word(8830), Word(600)})}});
        reader->StatusFlag(FLAG_RECOVERY_MODE) = true;
        reader->StatusFlag(FLAG_SUMMER_CLOCK) = false;
        uint16_t date = 0;
        uint32_t time = 0;
        journal.fEJ_RetrieveFooter(&date, &time, nullptr, nullptr);
        EXPECT_EQ(time, 4200u);
        EXPECT_EQ(reader->StatusFlag(FLAG_SUMMER_CLOCK), number != 1161) << number;
    }
}

// The amount bytes 0x39 0x30 are 12345 little-endian and come back as raw 1234500. The narrow
// layout has a one-byte index and writes the template word plus five record bytes. The wide layout
// has a two-byte index, 0x34 0x12 read as 0x1234, and writes six.
TEST_F(Decoders, VoidTotalAndEarlierItemUnits) {
    tString vat = Text();
    tBinary amount = Raw(5);
    uint16_t index = 0;
    const Octets narrow = {0x05, 'a', 0x39, 0x30, 0x00, 0, 0, 0, 0};  // index 5, "Ta", 123.45
    const Octets wide = {0x34, 0x12, '$', 0x39, 0x30, 0x00, 0, 0, 0};  // index 0x1234, "FS1", 123.45
    const UnitCase cases[] = {
        {"void total 1927", {{1927, 3, narrow}}, [&] { return journal.fEJ_RetrieveVoidTypeTotal(&index, &vat, &amount, 1927); },
         {Word(1927), Octets(narrow.begin(), narrow.begin() + 5)}, 1},
        {"void total 1933", {{1933, 3, wide}}, [&] { return journal.fEJ_RetrieveVoidTypeTotal(&index, &vat, &amount, 1933); },
         {Word(1933), Octets(wide.begin(), wide.begin() + 6)}, 1},
        {"earlier item 1908", {{1908, 3, narrow}}, [&] { return journal.fEJ_RetrieveFarData(&index, &vat, &amount, 1908); },
         {Word(1908), Octets(narrow.begin(), narrow.begin() + 5)}, 1},
        {"earlier item 1914", {{1914, 3, wide}}, [&] { return journal.fEJ_RetrieveFarData(&index, &vat, &amount, 1914); },
         {Word(1914), Octets(wide.begin(), wide.begin() + 6)}, 1},
    };
    for (const UnitCase& c : cases) {
        CheckUnits(c);
        Script(c.records);
        LimitChunk(100);
        Peek();
        c.run();
        EXPECT_EQ(RawOf(amount), 1234500u) << c.name;
        // The symbol byte tells the fixtures apart: 'a' belongs to the narrow record and '$' to
        // the wide one.
        EXPECT_EQ(index, c.records[0].bytes[1] == 'a' ? 5 : 0x1234) << c.name;
        EXPECT_EQ(ejtest::Chars(vat), c.records[0].bytes[1] == 'a' ? "Ta" : "FS1") << c.name;
    }
    // 1924 is no void-total template: nothing written, a zero amount, index and symbol as they were.
    Script({{1924, 3, narrow}});
    LimitChunk(100);
    Peek();
    // Set beforehand so an untouched output can be told from a zeroed one.
    index = 77;
    EXPECT_EQ(journal.fEJ_RetrieveVoidTypeTotal(&index, &vat, &amount, 1924), 0);
    EXPECT_TRUE(Chunk().empty());
    EXPECT_EQ(RawOf(amount), 0u);
    EXPECT_EQ(index, 77);
    // The smallest and largest lengths: 1925 writes 2 + 3 bytes, 1931 writes 2 + 4.
    for (const auto& [number, written] : {std::pair<uint16_t, size_t>{1925, 5}, {1931, 6}, {1930, 10}, {1936, 11}}) {
        // Likewise 1930 writes 2 + 8 and 1936 writes 2 + 9 of the nine 0x01 bytes, so chunk size
        // minus the template word is the length each number selects.
        Script({{number, 3, Octets(9, 0x01)}});
        LimitChunk(100);
        Peek();
        journal.fEJ_RetrieveVoidTypeTotal(&index, &vat, &amount, number);
        EXPECT_EQ(Chunk().size(), written) << number;
    }
}

TEST_F(Decoders, BodyRecordUnits) {
    tString vat = Text();
    tBinary amount = Raw(0);
    uint8_t byte = 0, kind = 9, raw = 0, configuration = 0;
    uint16_t number = 0, item = 0, decimals = 0;
    uint32_t node = 0;
    bool bit5 = false;
    // Payment takes its template by pointer, so a variable holds 1855. Its units put the byte 20
    // between the template word and the six record bytes, and the same 20 comes back in byte.
    uint16_t payment1855 = 1855;
    const UnitCase cases[] = {
        {"voided part", {{1939, 3, {0x02, 'B', 1, 2, 3, 0, 0, 0}}},
         [&] { return journal.fEJ_RetrieveVoidTypeIncrDescPart(&byte, &vat, &amount, 1939); },
         {Word(1939), {0x02, 'B', 1, 2, 3}}, 1},
        {"increase", {{1731, 3, {0x60, 0x10, 0x27, 0, 0, 0, 0, 0}}},
         [&] { return journal.fEJ_RetrieveIncrDesc(&bit5, &kind, &amount, 1731); }, {Word(1731), {0x60, 0x10, 0x27}}, 1},
        {"payment", {{1855, 3, {1, 2, 3, 4, 5, 6}}},
         [&] { return journal.fEJ_RetrievePayment(&amount, &byte, &payment1855); }, {Word(1855), {20}, {1, 2, 3, 4, 5, 6}},
         1},
        {"non-fiscal item", {{1870, 3, {7, 0x10, 0x27, 0, 0}}},
         [&] { return journal.fEJ_RetrieveNonFiscalItem(1870, &byte, &amount); }, {Word(1870), {7, 0x10, 0x27, 0, 0}},
         1},
        {"void of an item", {{1858, 3, {0x34}}},
         [&] { return journal.fEJ_RetrieveVoidType01(&kind, 1858, &raw); }, {Word(1858), {0x34}}, 1},
        {"void of a non-fiscal item 1918", {{1918, 3, {0x02, 0x01}}},
         [&] { return journal.fEJ_RetrieveVoidType02(&number, 1918); }, {Word(1918), {0x02, 0x01}}, 1},
        {"void of a non-fiscal item 1859", {{1859, 3, {0x09}}},
         [&] { return journal.fEJ_RetrieveVoidType02(&number, 1859); }, {Word(1859), {0x09}}, 1},
        {"partial void", {{1886, 3, {0x31, 0x23, 0x40, 0x0D, 0x03, 0, 0, 0, 0}}},
         [&] { return journal.fEJ_RetrieveVoidType03(&item, &amount, &decimals, &configuration, 1886); },
         {Word(1886), {0x31, 0x23}, {0x40, 0x0D, 0x03}}, 1},
        {"void node", {{1889, 3, {0x01, 0x02, 0x03, 0xE8, 0x03, 0, 0, 0, 0}}},
         [&] { return journal.fEJ_RetrieveVoidNode(&node, &amount, 2, 1889); },
         {Word(1889), {0x01, 0x02, 0x03}, {0xE8, 0x03}}, 1},
        {"repeat of the last item", {{1944, 3, {0x02}}},
         [&] { return journal.fEJ_RetrieveRepeatLastItem(nullptr, 1944); }, {Word(1944), {0x02}}, 1},
    };
    // CheckUnits runs each decoder once; the loop below scripts the records again, so the values
    // checked come from a fresh run.
    for (const UnitCase& c : cases) CheckUnits(c);

    // The values the last full run of each decoder handed out.
    struct ValueCase {
        // In the increase case 0x60 sets bit 5 and yields kind 3. The 1918 void reads its two
        // bytes high first, 0x02 0x01 as 0x0102, and the void node reads 0x01 0x02 0x03 as
        // 0x010203.
        std::function<void()> run;
        // Amounts are the little-endian record bytes times 100: 0x030201 = 197121 gives 19712100
        // and 0x2710 = 10000 gives 1000000. Payment bytes 1 to 6 make 6618611909121, giving
        // 661861190912100, and 0xE8 0x03 = 1000 gives 100000.
        std::function<void()> check;
    } values[] = {
        {cases[0].run, [&] { EXPECT_EQ(byte, 2); EXPECT_EQ(ejtest::Chars(vat), "Sb"); EXPECT_EQ(RawOf(amount), 19712100u); }},
        {cases[1].run, [&] { EXPECT_EQ(kind, 3); EXPECT_TRUE(bit5); EXPECT_EQ(RawOf(amount), 1000000u); }},
        {cases[2].run, [&] { EXPECT_EQ(byte, 20); EXPECT_EQ(RawOf(amount), 661861190912100ull); }},
        {cases[3].run, [&] { EXPECT_EQ(byte, 7); EXPECT_EQ(RawOf(amount), 1000000u); }},
        {cases[4].run, [&] { EXPECT_EQ(raw, 0x34); EXPECT_EQ(kind, 0); }},
        {cases[5].run, [&] { EXPECT_EQ(number, 0x0102); }},
        {cases[6].run, [&] { EXPECT_EQ(number, 9); }},
        {cases[7].run, [&] {
             // Bytes 0x31 0x23 give item 0x123, and the amount bytes 0x40 0x0D 0x03 read
             // little-endian as 200000.
             EXPECT_EQ(item, 0x123);
             EXPECT_EQ(configuration, 3);
             EXPECT_EQ(decimals, 3);                 // nibble bit 1: unit price with 3 decimals
             EXPECT_EQ(RawOf(amount), 2000000u);     // 200,000 with 3 decimals and 5 digits: 200.000
         }},
        {cases[8].run, [&] { EXPECT_EQ(node, 0x010203u); EXPECT_EQ(RawOf(amount), 100000u); }},
    };
    // values has nine entries and values[i] is paired with cases[i], so the tenth case, the repeat
    // of the last item, gets no value check.
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        Script(cases[i].records);
        LimitChunk(100);
        Peek();
        values[i].run();
        values[i].check();
    }
}

// Codes that share a low nibble give the same kind here, 0x18 like 8 and 0x34 like 4, while codes
// 5 and 0x0F leave the incoming 9 untouched.
TEST_F(Decoders, VoidKindsAndTheEndOfTheJournal) {
    struct Case {
        uint8_t code, kind;
    } cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 0}, {8, 6}, {5, 9}, {0x18, 6}, {0x0F, 9}};
    for (const Case& c : cases) {
        Script({{1858, 3, {c.code}}});
        Peek();
        uint8_t kind = 9, raw = 0;
        journal.fEJ_RetrieveVoidType01(&kind, 1858, &raw);
        EXPECT_EQ(kind, c.kind) << int(c.code);
    }
    // At the end of the journal: the number-void still writes its template and a zero number; the others nothing.
    Script({});
    LimitChunk(100);
    uint16_t number = 5;
    EXPECT_EQ(journal.fEJ_RetrieveVoidType02(&number, 1918), 0);
    EXPECT_EQ(Chunk(), Join({Word(1918), Word(0)}));
    EXPECT_EQ(number, 0);
    // The chunk is reset, so the emptiness check below covers only the three decoders that follow.
    LimitChunk(100);
    uint8_t kind = 9, raw = 0;
    journal.fEJ_RetrieveVoidType01(&kind, 1858, &raw);
    journal.fEJ_RetrieveRepeatLastItem(nullptr, 1944);
    tBinary amount = Raw(1);
    uint8_t payment = 0;
    // Payment is tried with template 1736 here; with no record left it writes nothing and leaves
    // its outputs alone.
    uint16_t paymentTemplate = 1736;
    journal.fEJ_RetrievePayment(&amount, &payment, &paymentTemplate);
    EXPECT_TRUE(Chunk().empty());
    EXPECT_EQ(kind, 9);
}

TEST_F(Decoders, CustomerData) {
    // A leading 1 byte, then four 41-byte fields.
    const Octets record = Join({{1}, Field("ONE", 41), Field("TWO", 41), Field("THREE", 41), Field(std::string(41, 'X'), 41)});
    tString t1 = Text(), t2 = Text(), t3 = Text(), t4 = Text();
    bool flag = false;
    // The third argument receives the first field and the second argument the second field.
    CheckUnits({"customer data", {{1857, 3, record}},
                [&] { return journal.fEJ_RetrieveCustomerData(1857, &t2, &t1, &t3, &t4, &flag); },
                {Word(1857), Field("ONE", 4), Field("TWO", 4), Field("THREE", 6), Join({Octets(40, 'X'), {0}}), {1}},
                1});
    EXPECT_EQ(ejtest::Chars(t1), "ONE");
    EXPECT_EQ(ejtest::Chars(t2), "TWO");
    EXPECT_EQ(ejtest::Chars(t3), "THREE");
    EXPECT_EQ(ejtest::Chars(t4), std::string(41, 'X'));
    EXPECT_TRUE(flag);
}

// An item record: a text code "ABC", VAT '!', unit " UN", the marked
// description "Widget" and, from byte 254, the value bytes (by default a
// price of 2 bytes, 299, and a quantity of 3, 5,000).
Octets ItemRecord(const Octets& values = {0x2B, 0x01, 0x88, 0x13, 0x00}) {
    // The names fill the start of a 512-byte record and the value bytes start at offset 254;
    // everything between stays zero.
    Octets record(512, 0);
    const Octets names = {0x11, '!', ' ', 'U', 'N', 'A', 'B', 'C', 0x1B, 'W' | 0x80, 'i', 'd', 'g', 'e', 't', 0};
    std::copy(names.begin(), names.end(), record.begin());
    std::copy(values.begin(), values.end(), record.begin() + 254);
    return record;
}

// Wires the item descriptor to fixture members so every output of fEJ_RetrieveItems lands where a
// test can read it; Run always decodes as template 664.
class ItemDecoder : public Decoders {
protected:
    char code[ITEM_CODE_BUFFER] = {};
    char description[ITEM_DESCRIPTION_BUFFER] = {};
    tBinary quantity{}, price{}, amount{};
    tString vat = Text(), unit = Text();
    // Positional order: code and description buffers, quantity, price and amount, two null
    // pointers, then the VAT and unit strings.
    tLowLevelPrintItem item{0, code, description, &quantity, &price, &amount, nullptr, nullptr, &vat, &unit, 0};
    bool configFollows = false;

    int Run() { return journal.fEJ_RetrieveItems(&item, 664, &configFollows); }
};

// The same sixteen bytes as the names in ItemRecord, expected as the text unit.
const Octets ITEM_TEXT = {0x11, '!', ' ', 'U', 'N', 'A', 'B', 'C', 0x1B, 'W' | 0x80, 'i', 'd', 'g', 'e', 't', 0};

TEST_F(ItemDecoder, OutsideCompactModeTheTextGoesBeforeTheValues) {
    // Outside compact mode the units are the template, the word 0xFFFF, the whole text, then the
    // two price bytes and the three quantity bytes.
    CheckUnits({"item", {{664, 1, ItemRecord()}}, [&] { return Run(); },
                {Word(664), Word(0xFFFF), ITEM_TEXT, {0x2B, 0x01}, {0x88, 0x13, 0x00}}, 0});
    Script({{664, 1, ItemRecord()}});
    LimitChunk(100);
    Peek();
    EXPECT_EQ(Run(), 0);
    // Price 0x012B = 299 and quantity 0x001388 = 5000 come back as raw 29900 and 500000. VAT '!'
    // reads as F1, and the unit loses its leading space.
    EXPECT_STREQ(code, "ABC");
    EXPECT_STREQ(description, "Widget");
    EXPECT_EQ(ejtest::Chars(vat), "F1");
    EXPECT_EQ(ejtest::Chars(unit), "UN");
    EXPECT_EQ(RawOf(price), 29900u);
    EXPECT_EQ(RawOf(quantity), 500000u);
    EXPECT_EQ(RawOf(amount), 10000u);
    EXPECT_FALSE(configFollows);
    EXPECT_EQ(item.uchConfiguration, 0);  // decimals not set: 2 and 2
}

TEST_F(ItemDecoder, AFollowingConfigurationRecordIsWrittenAfterTheValues) {
    // A 1947 record right after the item is read in the same call. Its template and byte are
    // appended after the values, and its byte also reaches the item, the ticket work and
    // configFollows.
    CheckUnits({"item and configuration", {{664, 1, ItemRecord()}, {1947, 3, {0x08}}, {1149, 2, Octets(5, 0)}},
                [&] { return Run(); },
                {Word(664), Word(0xFFFF), ITEM_TEXT, {0x2B, 0x01}, {0x88, 0x13, 0x00}, Word(1947), {0x08}}, 0});
    EXPECT_TRUE(configFollows);
    EXPECT_EQ(item.uchConfiguration, 0x08);
    EXPECT_EQ(reader->TicketWork().uchItemConfiguration, 0x08);
    EXPECT_EQ(Peek(), 1149);  // the configuration record was consumed
    // A configuration with 3 decimals: quantity with one digit fewer and unit price of 3 decimals.
    Script({{760, 1, ItemRecord({0x2B, 0x01, 0x00, 0x88, 0x13, 0x00})}, {1947, 3, {0x03}}});
    LimitChunk(200);
    Peek();
    // Price and quantity both come back ten times smaller than without the configuration: 2990
    // against 29900 and 50000 against 500000.
    journal.fEJ_RetrieveItems(&item, 760, &configFollows);
    EXPECT_EQ(RawOf(price), 2990u);      // 299 with 3 decimals
    EXPECT_EQ(RawOf(quantity), 50000u);  // 5,000 with 3 decimals
}

TEST_F(ItemDecoder, CompactReadingsWriteNodeIdentifiers) {
    reader->node_set_compact_mode(true);
    reader->node_set_enable_table(true);
    // Records with the same fourth value share an identifier: 0xA00 gets 0, 0xB00 gets 1, and the
    // second 0xA00 reuses 0. Only two items are counted, and the text is never written.
    Script({{664, 1, ItemRecord(), 0xA00}, {664, 1, ItemRecord(), 0xB00}, {664, 1, ItemRecord(), 0xA00}});
    LimitChunk(200);
    for (int i = 0; i < 3; ++i) {
        Peek();
        Run();
    }
    const Octets values = {0x2B, 0x01, 0x88, 0x13, 0x00};
    EXPECT_EQ(Chunk(), Join({Word(664), Word(0), values, Word(664), Word(1), values, Word(664), Word(0), values}));
    EXPECT_EQ(reader->NodeTables().wItemCount, 2);
    // With the table disabled the text is written in place.
    reader->node_set_enable_table(false);
    Script({{664, 1, ItemRecord(), 0xC00}});
    LimitChunk(200);
    Peek();
    Run();
    EXPECT_EQ(Chunk(), Join({Word(664), Word(0xFFFF), ITEM_TEXT, values}));
}

TEST_F(ItemDecoder, NamesStayBeforeTheValueArea) {
    struct Case {
        Octets names;
        std::string code, description, vat;
    } cases[] = {
        // digits after "789": nibbles hold 15 minus the digit
        {{0x01, '#', 'K', 'G', ' ', 0x8E, 0xDC, 0x1B, 'B', 'o', 'x', 0}, "7897123", "Box", "N1"},
        {{0x09, '@', 'U', 'N', ' ', 0x1C, 0xF8, 0xED, 0x1B, 'C', 0}, "712", "C", "I1"},  // digits only, odd count
        {{0x12, 'a', 0, 'L', ' ', ' ', 'T', 0x1B, 'x', 0}, "T", "x", "Ta"},
        {{0x12, 'B', 0, 'L', ' ', ' ', 0x1B, 0}, "", "", "Sb"},
        {{0x11, 'z', 'U', 'N', ' ', 'L', 'O', 'N', 'G', 'E', 'R', 'T', 'H', 'A', 'N', 'F', 'O', 'U', 'R', 'T', 'E', 'E', 'N', 0x1B, 0},
         "LONGERTHANFOUR", "", ""},
    };
    for (const Case& c : cases) {
        // Only the names are copied into a zeroed record, so the value area stays zero and the
        // text fields alone are compared.
        Octets record(512, 0);
        std::copy(c.names.begin(), c.names.end(), record.begin());
        Script({{664, 1, record}});
        Peek();
        Run();
        EXPECT_EQ(std::string(code), c.code);
        EXPECT_EQ(std::string(description), c.description);
        EXPECT_EQ(ejtest::Chars(vat), c.vat);
    }
    // A code and a description without their ends stop at the value area.
    Octets record(512, 'A');
    // A first byte of 0x10 and no 0x1B or NUL anywhere: the code stops at 14 characters, the same
    // limit that cuts LONGERTHANFOURTEEN, and the description stays empty.
    record[0] = 0x10;
    Script({{664, 1, record}});
    LimitChunk(600);
    Peek();
    Run();
    EXPECT_EQ(std::string(code), std::string(14, 'A'));
    EXPECT_EQ(std::string(description), "");
    // 2 + 2 + 254 + 5 = 263: the template word, the 0xFFFF word, 254 text bytes and the five value
    // bytes.
    EXPECT_EQ(Chunk().size(), 2u + 2u + 254u + 5u);  // the text cut before the values, with a NUL
}

TEST_F(Decoders, RecordsCopiedWholeOrSplit) {
    Script({{1861, 3, Octets(12, 0x61)},
            {1883, 3, Field("OPERADOR", 21)},
            {1878, 3, Join({Field("R$", 5), Word(8830), {0x10, 0x0E, 0x00}})},
            {1877, 3, Join({{1, 2, 3}, Word(8831), {0x01, 0x00, 0x01}})},
            {1880, 3, Join({Field("MODULE-ID", 23), Word(8832), {5, 0, 0}})},
            {1902, 3, Join({Word(8833), Dword(4000), {1}, Octets(9, 0)})},
            {1903, 3, Join({{7}, Dword(11), {'A', 'B', 'C', 'D'}, Dword(22)})},
            {1904, 3, {9}},
            {1722, 3, Word(44)},
            {1881, 3, Octets(11, 1)},
            {1149, 2, Octets(5, 0)}});
    stReportZData z{};
    // Each decoder runs after its own Peek, in script order; only the first ten of the twelve 0x61
    // bytes are compared.
    Peek();
    journal.fEJ_RetrieveReportZData(&z);
    EXPECT_EQ(Octets(z.abRecord, z.abRecord + 10), Octets(10, 0x61));
    tString name = Text();
    Peek();
    journal.fEJ_RetrieveOperator(&name);
    EXPECT_EQ(ejtest::Chars(name), "OPERADOR");
    tFiscalizationData data{};
    uint16_t date = 0;
    uint32_t time = 0;
    Peek();
    journal.fEJ_RetrieveCurrencySymbol(&data, &date, &time);
    EXPECT_STREQ(data.szCurrencySymbol, "R$");
    EXPECT_EQ(date, 8830);
    // The time bytes 0x10 0x0E 0x00 read little-endian as 3600.
    EXPECT_EQ(time, 3600u);
    uint8_t major = 0, minor = 0, release = 0;
    Peek();
    journal.fEJ_RetrieveSoftwareVersion(&major, &minor, &release, &date, &time);
    EXPECT_EQ(major * 100 + minor * 10 + release, 123);
    // The version's time bytes 0x01 0x00 0x01 read as 65537; the version bytes 1, 2, 3 are checked
    // as one number above.
    EXPECT_EQ(time, 65537u);
    uint8_t module[23] = {};
    Peek();
    journal.fEJ_RetrieveNewMFD(module, &date, &time);
    EXPECT_STREQ(reinterpret_cast<char*>(module), "MODULE-ID");
    EXPECT_EQ(date, 8832);
    bool flag = false;
    Peek();
    journal.fEJ_Retrieve_Power_Fail_Message(&date, &time, &flag);
    EXPECT_EQ(date, 8833);
    EXPECT_EQ(time, 4000u);
    EXPECT_TRUE(flag);
    tHardwareBlockCause cause = 0;
    uint32_t value1 = 0, value2 = 0;
    tString text = Text();
    Peek();
    journal.fEJ_RetrieveHardwareBlockMessage(&cause, &value1, &text, &value2);
    EXPECT_EQ(cause, 7);
    EXPECT_EQ(ejtest::Chars(text), "ABCD");
    EXPECT_EQ(value2, 22u);
    uint8_t byte = 0;
    Peek();
    journal.fEJ_RetrieveWorkMemoryRecoverMessage(&byte);
    EXPECT_EQ(byte, 9);
    uint16_t block = 0;
    Peek();
    journal.fEJ_RetrieveFullTables(&block);
    EXPECT_EQ(block, 44);
    Peek();
    // This decoder takes no arguments; the check after it shows it consumed 1881 and left the
    // footer next.
    journal.fEJ_RetrieveMFDReading();
    EXPECT_EQ(Peek(), 1149);
    EXPECT_TRUE(Chunk().empty());
}

TEST_F(Decoders, FiscalizationAndNewUserReadTheirDataBlocks) {
    Script({{13, 3, Join({Word(1), Octets{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, {0xA5}, Octets(6, 0), Word(0x1234)})},
            {1882, 3, Join({Field("ABCD", 5), Field("PDV", 4), Word(2)})},
            {2145, 4, Octets(60, 1)}, {2145, 4, Octets(60, 2)}, {2145, 4, Octets(60, 3)}, {2145, 4, Octets(60, 4)},
            {1149, 2, Octets(5, 0)}});
    // Four NUL-ended lines, then a 0x01 byte that becomes uchIMPresent.
    const std::string userBlock("LINE1\0LINE2\0LINE3\0LINE4\0\x01\0", 26);
    // The fiscalization texts come from the first block and the owner lines from the second.
    store.blocks = {Octets{'C', 'N', 'P', 'J', 0, 'I', 'E', 0, 'I', 'M'}, Octets(userBlock.begin(), userBlock.end())};
    uint8_t text1[4] = {}, text2[8] = {}, text3[8] = {}, ten[10] = {}, low = 0, high = 0;
    uint16_t word = 0;
    Peek();
    // The byte 0xA5 splits into low nibble 5 and high nibble 0xA. The record's last word, 0x1234,
    // is the return value, and the ten digit bytes are copied into ten.
    EXPECT_EQ(journal.fEJ_RetrieveFiscalizationData(text1, text2, text3, 4, ten, &low, &high, &word), 0x1234);
    EXPECT_STREQ(reinterpret_cast<char*>(text1), "CNP");  // cut to the buffer
    EXPECT_STREQ(reinterpret_cast<char*>(text2), "IE");
    EXPECT_STREQ(reinterpret_cast<char*>(text3), "IM");  // the block's end ends the last text
    EXPECT_EQ(ten[9], '9');
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 0xA);

    tFiscalizationData data{};
    Peek();
    journal.fEJ_RetrieveNewUser(&data);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ejtest::Chars(data.astrOwnerLines[i]), "LINE" + std::to_string(i + 1));
    EXPECT_EQ(data.uchIMPresent, 1);
    EXPECT_STREQ(data.szPDVNumber, "PDV");
    EXPECT_STREQ(data.szSecondShortText, "ABCD");
    // Attribute records go to lines 2, 1, 3 and 4 in that order.
    const uint8_t expected[4] = {2, 1, 3, 4};
    // The four 2145 records carry bytes 1 to 4, so the first lands on line index 1 and the second
    // on index 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(data.astrOwnerLines[i].attributes[0], expected[i]) << i;
    // All four attribute records are consumed by the one call.
    EXPECT_EQ(Peek(), 1149);
}

TEST_F(Decoders, FiscalMemoryChangesTakeTheRunOfChangeRecords) {
    // Z counters: COO 1,000,001 (7 digits), counter 18 = 5, counter 8 = 12.
    Octets counters(26, 0);
    counters[0] = 0x41, counters[1] = 0x42, counters[2] = 0x0F;  // 1,000,001
    counters[3] = 5;
    counters[20] = 12;
    Script({{1862, 3, counters}, {1877, 3, Octets(8, 0)}, {1878, 3, Octets(10, 0)}, {1881, 3, Octets(11, 0)},
            {1893, 3, Octets(5, 0)}, {1149, 2, Octets(5, 0)}});
    reader->StatusFlag(FLAG_OUTPUT) = false;
    reader->counters_set_value(52, 3);
    // The run reads 1862 and every change record after it, up to the 1149 footer. COO becomes
    // 1,000,001 - 2 = 999999, byte 3 fills counter 18, byte 20 fills counter 8, and counter 52,
    // set to 3, ends at 0.
    journal.fEJ_RetrieveFiscalMemoryChanges();
    EXPECT_EQ(Peek(), 1149);
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO), 999999u);  // less 2 past a million plus one
    EXPECT_EQ(reader->counters_get_value(18), 5u);
    EXPECT_EQ(reader->counters_get_value(8), 12u);
    EXPECT_EQ(reader->counters_get_value(52), 0u);  // a lifetime counter, reset first

    // With the output on the record is written and no counter changes.
    Script({{1862, 3, counters}, {1149, 2, Octets(5, 0)}});
    reader->StatusFlag(FLAG_OUTPUT) = true;
    LimitChunk(100);
    reader->counters_set_value(18, 1);
    journal.fEJ_RetrieveFiscalMemoryChanges();
    // The chunk holds the 1862 template word followed by the 26 counter bytes unchanged.
    EXPECT_EQ(Chunk(), Join({Word(1862), counters}));
    EXPECT_EQ(reader->counters_get_value(18), 1u);

    // A journal that fails on every read ends the run instead of reading it again.
    Script({{1862, 3, counters}});
    store.failStatus = 200;
    store.failures = -1;
    journal.fEJ_RetrieveFiscalMemoryChanges();
    // With the store failing each read, the call count is pinned at nine, so a run that kept
    // retrying the same read would fail this check.
    EXPECT_EQ(store.calls["get_next_record_type"], 9);
}

}  // namespace
