// The generation-III free-line decoders over scripted records: where each
// layout's fields land on the line and which field decides the line end;
// numbers without a layout; the line buffer's end; and in compact readings
// the data-block references and the columns they save.
#include <gtest/gtest.h>

#include <string>

#include "journal/ejfreeline.h"
#include "journal_fixture.h"
#include "journal_records.h"

using namespace ejfw;
using ejfixtures::AtColumn;
using ejfixtures::BlockNumber;
using ejfixtures::NumericData;
using ejfixtures::SeparatedData;
using ejfixtures::TextData;
using ejtest::Join;
using ejtest::Octets;
using ejtest::ScriptedStore;

namespace {

// Fixture of the generation-III tests; the decoder under test shares the fixture's reader and
// journal, so the records scripted into store and the node tables and compact settings changed
// through reader are the ones it reads.
class FreeLines : public ejtest::JournalIII {
protected:
    CEJFreeLineText_III<CZavroEJInterface_III, CEJJournal_III<CZavroEJInterface_III, ScriptedStore>> lines{*reader,
                                                                                                            journal};
    // The eight bytes past EJ_LINE_BUFFER are never offered to the decoder, which gets
    // EJ_LINE_BUFFER as its size, so they stay zero and end the C string that Decode reads back.
    uint8_t line[EJ_LINE_BUFFER + 8] = {};
    // Decode does not reset ended and count, so a case that expects false and 0 after one that
    // left true shows the decoder writes both outputs itself.
    bool ended = false;
    uint8_t count = 0;

    // Decodes the records in a row into one line, as a rebuilder does.
    std::string Decode(const std::vector<ejtest::ScriptedRecord>& records,
                       const std::vector<Octets>& blocks = {}) {
        Script(records);
        store.blocks = blocks;
        std::memset(line, 0, sizeof line);
        for (size_t i = 0; i < records.size(); ++i) {
            // The record is peeked before each decode, as a rebuilder does, and the number peeked
            // picks the decoder.
            const uint16_t number = Peek();
            // bDecodeRouted is false for a number no decoder takes, so a routing gap fails here
            // instead of passing as an empty line.
            EXPECT_TRUE(lines.bDecodeRouted(number, line, EJ_LINE_BUFFER, &ended, &count)) << number;
        }
        // Reads up to the first NUL, so characters after a gap of zeros left by a decoder are not
        // compared.
        return std::string(reinterpret_cast<const char*>(line));
    }
    // Compact references need both the compact mode and the node table turned on.
    void Compact() {
        reader->node_set_compact_mode(true);
        reader->node_set_enable_table(true);
    }
};

// Twelve characters, so a three-byte reference to this block saves 9 columns on the line.
const std::string BLOCK_12 = "ABCDEFGHIJKL";

// One record per case: the line text, the line-end flag and count, one record consumed, and no
// read failure, which would show the record read at another size than its own.
TEST_F(FreeLines, LayoutsPlaceEveryFieldAtItsColumn) {
    // ended and count are the expected outputs: whether the line ends and how many line ends it
    // carries, so "abc\r\r" gives true and 2.
    struct Case {
        const char* name;
        uint16_t number;
        Octets record;
        std::vector<Octets> blocks;
        std::string line;
        bool ended;
        uint8_t count;
    } cases[] = {
        {"2005: the second field decides the line end", 2005,
         Join({NumericData("12"), AtColumn(10, NumericData("345", 1))}), {}, "12        345", true, 1},
        {"odd digit count", 1996, AtColumn(0, NumericData("123")), {}, "123", false, 0},
        {"no digits: only the blanks before the column", 1996, AtColumn(5, Octets(31, 0)), {}, "     ", false, 0},
        {"separator in front of the next number", 2017,
         Join({AtColumn(0, SeparatedData(',', "12")), AtColumn(3, NumericData("34"))}), {}, "12,34", false, 0},
        {"text with two line ends", 1994, AtColumn(0, TextData("abc\r\r")), {}, "abc", true, 2},
        {"first field ends with a line end, the last does not", 2033,
         Join({AtColumn(0, TextData("ab\r")), AtColumn(5, NumericData("7"))}), {}, "ab   7", false, 0},
        {"2115: text, number, text", 2115,
         Join({AtColumn(0, TextData("A")), AtColumn(5, NumericData("12")), AtColumn(10, TextData("Z"))}), {},
         "A    12   Z", false, 0},
        {"2144: block, separated number, block (not compact)", 2144,
         Join({BlockNumber(1), AtColumn(3, SeparatedData('-', "12")), AtColumn(8, BlockNumber(2))}),
         {{'A', 'B'}, {'C', 'D', '\r'}}, "AB 12-  CD", true, 1},
        {"1993: whole-record number", 1993, Join({NumericData("99"), Octets(481, 0)}), {}, "99", false, 0},
        {"1995: whole-record text", 1995, TextData("hello\r", 512), {}, "hello", true, 1},
        {"1999: separated number with column", 1999, AtColumn(2, SeparatedData('%', "5")), {}, "  5%", false, 0},
        {"2000: separated number without column", 2000, SeparatedData('.', "42", 1), {}, "42.", true, 1},
        {"1998: block without column", 1998, BlockNumber(1), {{'x', 'y', 'z'}}, "xyz", false, 0},
    };
    // For 2144, block AB lands at 0, "12-" at 3 and CD at 8 with blanks between; the CR closing
    // the second block gives ended true with count 1.
    for (const Case& c : cases) {
        EXPECT_EQ(Decode({{c.number, 4, c.record}}, c.blocks), c.line) << c.name;
        EXPECT_EQ(ended, c.ended) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        // Position 1 means the decoder consumed exactly its one record, no more.
        EXPECT_EQ(store.position(), 1u) << c.name << ": the record is consumed";
        EXPECT_EQ(journal.records().dwFailures(), 0u) << c.name << ": read at its own size";
    }
}

// Each decoder is called directly with a number inside its range that has no layout: it must
// neither read the record nor touch the line or the outputs.
TEST_F(FreeLines, NumbersWithoutALayoutReadNothing) {
    using Decoder = void (decltype(lines)::*)(uint16_t, uint8_t*, bool*, uint8_t*, uint16_t);
    struct Case {
        Decoder decoder;
        uint16_t number;
    } cases[] = {
        {&decltype(lines)::recover_free_line_text0201, 2009}, {&decltype(lines)::recover_free_line_text0201, 2016},
        {&decltype(lines)::recover_free_line_text0202, 2041}, {&decltype(lines)::recover_free_line_text0202, 2057},
        {&decltype(lines)::recover_free_line_text0202, 2064}, {&decltype(lines)::recover_free_line_text01, 2001},
        {&decltype(lines)::recover_free_line_text0301, 2089}, {&decltype(lines)::recover_free_line_text0304, 2145},
    };
    for (const Case& c : cases) {
        // Digit bytes that would show up on the line if any of them were read.
        Script({{c.number, 4, Octets(64, '7')}});
        Peek();
        // Values no decoder would set, so any write to the outputs shows.
        ended = true;
        count = 7;
        std::memset(line, 0, sizeof line);
        (lines.*c.decoder)(c.number, line, &ended, &count, EJ_LINE_BUFFER);
        // Position 0: the peeked record was not consumed.
        EXPECT_EQ(store.position(), 0u) << c.number;
        EXPECT_TRUE(ended) << c.number;
        EXPECT_EQ(count, 7) << c.number;
        EXPECT_EQ(line[0], 0) << c.number;
    }
    // Numbers no decoder is routed to; 1992 has a layout only in the older reader.
    for (uint16_t number : {2025, 2032, 2010, 1992, 2146})
        EXPECT_FALSE(lines.bDecodeRouted(number, line, EJ_LINE_BUFFER, &ended, &count)) << number;
}

// Runs at two buffer sizes; bytes past size are filled with 0x55 so any write past the end shows.
TEST_F(FreeLines, WritesStopAtTheLineBuffersEnd) {
    for (uint16_t size : {EJ_LINE_BUFFER, uint16_t{101}}) {
        uint8_t wide[128];
        std::memset(wide, 0x55, sizeof wide);
        std::memset(wide, 0, size);
        // Four columns before the end: "abc" fills size-4 through size-2 and size-1 stays the
        // terminator; for size 101 the text starts at column 97.
        const uint8_t column = static_cast<uint8_t>(size - 4);
        // The second record's number sits at column 250, beyond either line, so it must write
        // nothing.
        Script({{1994, 4, AtColumn(column, TextData("abcdefgh"))}, {1996, 4, AtColumn(250, NumericData("1234"))}});
        for (int i = 0; i < 2; ++i)
            lines.bDecodeRouted(Peek(), wide, size, &ended, &count);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(wide + column)), "abc") << size;
        EXPECT_EQ(wide[size - 1], 0) << size;
        for (size_t i = size; i < sizeof wide; ++i) ASSERT_EQ(wide[i], 0x55) << size << " byte " << i;
    }
}

// A block on a compact line becomes a three-byte reference; later columns move left by the block's
// length less 3: the number at 20 lands at 20 - 9 = 11, after the reference and 8 blanks.
TEST_F(FreeLines, CompactReadingsReplaceBlocksByReferences) {
    Compact();
    // 2049: block at 0 (12 characters), number at 20: the reference saves 9 columns.
    EXPECT_EQ(Decode({{2049, 4, Join({AtColumn(0, BlockNumber(1)), AtColumn(20, NumericData("345", 1))})}},
                     {Octets(BLOCK_12.begin(), BLOCK_12.end())}),
              std::string("\x1E\x01\x80", 3) + std::string(8, ' ') + "345");
    EXPECT_TRUE(ended);

    // Two references on one line (2055, then 1996 on the same line): the savings add up.
    node_table_initialization(&reader->NodeTables());
    Compact();
    reader->free_text_reset_compact_column();
    const Octets second = {'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X'};
    // Savings add up: block 2 at 20 lands at 11, after a second saving of 9 the number at 40 lands
    // at 40 - 18 = 22, that is 3 + 8 + 3 + 8.
    EXPECT_EQ(Decode({{2055, 4, Join({BlockNumber(1), AtColumn(20, BlockNumber(2))})},
                      {1996, 4, AtColumn(40, NumericData("7"))}},
                     {Octets(BLOCK_12.begin(), BLOCK_12.end()), second}),
              std::string("\x1E\x01\x80", 3) + std::string(8, ' ') + std::string("\x1E\x03\x80", 3) +
                  std::string(8, ' ') + "7");
}

// Block 1 gets a reference, block 2 gets none because the table is full; block 2 still lands at 20
// - 9 = 11, but afterwards no saving applies, so the number at 40 lands at 40 (3 + 8 + 1 + 28).
TEST_F(FreeLines, ABlockWithoutReferenceSwitchesTheCompactColumnOff) {
    Compact();
    uint16_t node = 0;
    ASSERT_TRUE(reader->node_add_datablock(1, &node));  // block 1 has a node, then the table is full
    // Marking the table full leaves no node for block 2.
    reader->NodeTables().wDataBlockCount = EJ_NODE_ENTRIES;
    reader->free_text_reset_compact_column();
    EXPECT_EQ(Decode({{2055, 4, Join({BlockNumber(1), AtColumn(20, BlockNumber(2))})},
                      {1996, 4, AtColumn(40, NumericData("7"))}},
                     {Octets(BLOCK_12.begin(), BLOCK_12.end()), {'Z'}}),
              std::string("\x1E\x01\x80", 3) + std::string(8, ' ') + "Z" + std::string(28, ' ') + "7");
}

// Without compact mode a block's text goes inline and no node is added to the table.
TEST_F(FreeLines, OutsideCompactReadingsBlocksStayInline) {
    Octets text(70, 'b');
    EXPECT_EQ(Decode({{2049, 4, Join({AtColumn(0, BlockNumber(1)), AtColumn(20, NumericData("3"))})}},
                     {Octets(BLOCK_12.begin(), BLOCK_12.end())}),
              BLOCK_12 + std::string(8, ' ') + "3");
    EXPECT_EQ(reader->NodeTables().wDataBlockCount, 0);
    // A block longer than the line is cut at the line's end.
    EXPECT_EQ(Decode({{1997, 4, AtColumn(0, BlockNumber(1))}}, {text}), std::string(60, 'b'));
}

// Compact line whose block is empty: the saving must be 0, not 0 - 3 wrapped to 253; otherwise the
// field at 254 would move to column 1 and overwrite the reference.
TEST_F(FreeLines, AnEmptyBlocksReferenceSavesNothing) {
    Compact();
    // Text length 0 less the reference's 3: no saving (not 253), so a field
    // at column 254 stays beyond the line instead of landing on the reference.
    EXPECT_EQ(Decode({{2049, 4, Join({AtColumn(0, BlockNumber(1)), AtColumn(254, NumericData("7"))})}}, {Octets{}}),
              std::string("\x1E\x01\x80", 3) + std::string(57, ' '));
}

// Turns the block text in the work buffer into its reference, then one CR per line end of the text
// (two here) and a NUL, so a later line-end count still sees the block's line ends.
TEST_F(FreeLines, TheReferenceCountsTheBlocksLineEnds) {
    Compact();
    uint16_t node = 0;
    reader->node_add_datablock(7, &node);
    reader->node_add_datablock(9, &node);
    EXPECT_EQ(node, 0x8003);
    const char text[] = "first\rsecond line\r";
    // sizeof text also copies the NUL that ends the text.
    std::memcpy(reader->FreeTextWork(), text, sizeof text);
    int length = 20;
    reader->_recover_set_datablock_node(&length);
    EXPECT_EQ(length, 15);
    EXPECT_EQ(Octets(reader->FreeTextWork(), reader->FreeTextWork() + 6), Octets({0x1E, 0x03, 0x80, 0x0D, 0x0D, 0}));
    // Outside compact readings no node is given.
    reader->node_set_compact_mode(false);
    // Outside compact mode no node is handed out and the call is false.
    EXPECT_FALSE(reader->node_add_datablock(11, &node));
}

// The older decoders: their own single-field table and read sizes, blocks
// always inline (61 bytes at most), blanks through the field's column.
class OlderFreeLines : public ejtest::JournalOld {
protected:
    // The older decoder over the older reader and journal of the fixture.
    CEJFreeLineText<CZavroEJInterface, CEJJournal<CZavroEJInterface, ScriptedStore>> lines{*reader, journal};
};

// For each older layout: the line, the records consumed and no read failure. "Blanks through the
// column" means column 5 gives six blanks (0..5), against the five of generation III.
TEST_F(OlderFreeLines, TheOlderLayoutsAndReadSizes) {
    struct Case {
        const char* name;
        uint16_t number;
        Octets record;
        std::string line;
        size_t consumed;
    } cases[] = {
        {"1992: a 61-byte number without column", 1992, Join({NumericData("12"), Octets(30, 0)}), "12", 1},
        {"1995: a number with column read as 33 bytes", 1995, Join({AtColumn(5, NumericData("34")), {0}}),
         "     34", 1},
        {"1995 without digits: blanks through the column", 1995, Join({{5}, Octets(32, 0)}),
         "      ", 1},
        {"1993: a text with column", 1993, AtColumn(2, TextData("AB\r")), "  AB", 1},
        {"1996: a number without column", 1996, NumericData("7"), "7", 1},
        {"2002: read as 66 bytes", 2002, Join({AtColumn(0, NumericData("1")), AtColumn(4, SeparatedData(',', "2")), {0}}),
         "1   2,", 1},
        {"2006: read as 65 bytes", 2006, Join({NumericData("1"), AtColumn(4, SeparatedData(',', "2")), {0}}),
         "1   2,", 1},
        {"1997: a block's first 61 bytes inline", 1997, AtColumn(0, BlockNumber(1)), std::string(61, 'b'), 1},
        {"2057: no layout", 2057, Octets(64, '1'), "", 0},
        {"2025: no layout", 2025, Octets(64, '1'), "", 0},
    };
    for (const Case& c : cases) {
        Script({{c.number, 4, c.record}});
        // Every case may use block 1: 70 bytes, longer than the older line.
        store.blocks = {Octets(70, 'b')};
        // The line buffer is sized as the older decoder declares it.
        uint8_t line[decltype(lines)::LINE] = {};
        bool ended = false;
        uint8_t count = 0;
        Peek();
        // Failures are counted from this point, since an earlier 1997 case may already have added
        // some.
        const uint32_t failures = journal.records().dwFailures();
        lines.recover_free_line_text(c.number, line, &ended, &count, 0, sizeof line);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(line)), c.line) << c.name;
        // 0 for the numbers without a layout: the record stays unread.
        EXPECT_EQ(store.position(), c.consumed) << c.name;
        if (c.number != 1997) {  // the 70-byte block does not fit the 61-byte buffer
            EXPECT_EQ(journal.records().dwFailures(), failures) << c.name << ": read at its own size";
        }
    }
}

}  // namespace
