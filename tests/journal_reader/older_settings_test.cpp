// The older reader's settings records over scripted journals: each record's
// image in its older layout, the payment table's name count and flags (at
// most 20 names), the seven Z counters shortened with the output on and set
// in the silent replay, and records without a rule passed over.
#include <gtest/gtest.h>

#include <string>

#include "journal_fixture.h"

using namespace ejfw;
using ejtest::Join;
using ejtest::Octets;
using ejtest::ScriptedRecord;
using ejtest::Word;

namespace {

using OldJournal = CEJJournal<CZavroEJInterface, ejtest::ScriptedStore>;
using OldReports = CEJReports<CZavroEJInterface, OldJournal>;

// Each test scripts one or more records, passes the current one to recover_settings, and compares
// the units it wrote into the chunk with the record's expected older-layout image.
class OlderSettings : public ejtest::JournalOld {
protected:
    OldReports reports{*reader, journal};
    // These are the three cursors recover_settings fills in. The payment-table test reads the
    // first one back as the name count.
    uint16_t cursors[3] = {};

    // The record routed as the walk's current record; the units it wrote.
    Octets Settings(const std::vector<ScriptedRecord>& records, const std::vector<Octets>& blocks = {}) {
        // Blocks are set after the script, so each case's block list replaces the previous case's.
        Script(records);
        store.blocks = blocks;
        LimitChunk(EJ_CHUNK_LIMIT_OLD);
        reports.recover_settings(Peek(), &cursors[0], &cursors[1], &cursors[2]);
        return Chunk();
    }
};

// Copies the characters without a terminating NUL, so the cases append {0} wherever the image
// needs one.
Octets Text(const std::string& text) { return Octets(text.begin(), text.end()); }

TEST_F(OlderSettings, RecordsInTheirOlderLayouts) {
    Octets managerCounters(61, 0xFF);
    managerCounters[0] = 0xFE;
    managerCounters[1] = 0xDC;
    // Each value in four bytes: its digits without leading zeros, NULs after them.
    Octets managerImage = Join({Word(1994), Text("123"), {0}});
    // The first value takes four bytes, "123" and one NUL; the other nineteen are all NULs. That
    // gives 20 four-byte values after the record number.
    for (int v = 1; v < 20; ++v) managerImage = Join({managerImage, Octets(4, 0)});
    Octets vat(60, 0);
    // Entries are six bytes apart: the letter, then a two-byte value. The image keeps only the
    // letter and its two bytes per entry and ends with a single zero.
    vat[0] = 'A', vat[1] = 0x10, vat[2] = 0x27;
    vat[6] = 'B', vat[7] = 0x01;
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        std::vector<Octets> blocks;
        Octets image;
    } cases[] = {
        {"payment table", {{1722, 3, Word(1)}}, {Join({{0x80, 0, 0}, Text("Dinheiro"), {0}, Text("Cheque"), {0}})},
         Join({Word(1722), {2}, Text("01"), Octets(18, 0), Text("Dinheiro"), {0}, Text("Cheque"), {0}})},
        {"non-fiscal table", {{1726, 3, Word(1)}}, {Join({Octets(5, 0x55), Text("SANGRIA"), {0}})},
         Join({Word(1726), {1}, Octets(5, 0x55), Text("SANGRIA"), {0}})},
        {"manager-report table", {{1728, 3, Word(1)}}, {Join({Text("A"), {0}, Text("B"), {0}, Text("C")})},
         Join({Word(1728), {3}, Text("A"), {0}, Text("B"), {0}, Text("C")})},
        {"VAT table by tax letter", {{1863, 3, vat}}, {}, Join({Word(1863), {'A'}, {0x10, 0x27}, {'B'}, {0x01, 0}, {0}})},
        {"manager-report counters", {{1994, 3, managerCounters}}, {}, managerImage},
        {"Z data", {{1861, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, {}, Join({Word(1861), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}})},
        {"new fiscal memory", {{1894, 3, {7, 8, 9, 10}}}, {}, Join({Word(1894), {7}})},
        {"summer time", {{1725, 3, {1}}}, {}, {0xBD, 0x06, 0x01}},
        {"header bitmap switch read only", {{1901, 3, {1, 2}}}, {}, {}},
        {"record without a rule passed over", {{1919, 3, Octets(20, 1)}, {1725, 3, {1}}}, {}, {}},
        {"2148 passed over", {{2148, 3, {}}, {1725, 3, {1}}}, {}, {}},
    };
    // Every case leaves the store at position 1, so a passed-over record does not go on to the
    // 1725 record scripted after it.
    for (const Case& c : cases) {
        EXPECT_EQ(Settings(c.records, c.blocks), c.image) << c.name;
        EXPECT_EQ(store.position(), 1u) << c.name;
    }
}

TEST_F(OlderSettings, PaymentTableHoldsAtMostTwentyNames) {
    Octets block = {0xFF, 0xFF, 0xFF};
    // Makes 25 names, P0 to P24, after three 0xFF bytes, which is more than the table may count.
    for (int n = 0; n < 25; ++n) block = Join({block, Text("P" + std::to_string(n)), {0}});
    const Octets image = Settings({{1722, 3, Word(1)}}, {block});
    EXPECT_EQ(cursors[0], 20);
    ASSERT_GE(image.size(), 23u);
    // The count byte stops at 20, and the flag bytes are "0" followed by nineteen '1'. Yet the
    // bytes after them are the whole block past its three-byte prefix, all 25 names included.
    EXPECT_EQ(image[2], 20);
    EXPECT_EQ(Octets(image.begin() + 3, image.begin() + 23), Join({Text("0"), Octets(19, '1')}));
    EXPECT_EQ(Octets(image.begin() + 23, image.end()), Octets(block.begin() + 3, block.end()));
}

TEST_F(OlderSettings, ZCountersShortenedWithTheOutputOnAndSetInTheSilentReplay) {
    const Octets record = Join({{0xF4, 0x01, 0x00}, Octets(3, 0), {7, 0}, Octets(12, 0)});  // 500, 0, 7, 0...
    // Each of the seven counters is shortened: 500 becomes 0x81 0xF4, 7 becomes 0x47, and every
    // zero becomes 0x40.
    EXPECT_EQ(Settings({{1862, 3, record}}),
              Join({Word(1862), {0x81, 0xF4}, {0x40}, {0x47}, {0x40}, {0x40}, {0x40}, {0x40}}));
    reader->counters_set_value(COUNTER_OLD_COO, 9);
    reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
    // With the output off, nothing is checked in the chunk. Instead the first value, 500, replaces
    // the COO's 9 as 499, and the third value, 7, lands in counter 31.
    Settings({{1862, 3, record}});
    EXPECT_EQ(reader->counters_get_value(COUNTER_OLD_COO), 499u);
    EXPECT_EQ(reader->counters_get_value(31), 7u);
}

}  // namespace
