// The commands that depart from a plain exchange, and replies that would not
// fit their blocks: reply blocks are exactly their type's size on the heap,
// so AddressSanitizer reports any write past them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "link/serial_l.h"

using namespace commandtest;

namespace {

// The data fields 6, 7, ... of a scripted answer: `count` texts made by `make`.
template <typename Make>
std::vector<std::string> fields(int count, Make make) {
    // Field 6 comes from make(0), so fields(3, f) with f(i) = "f" + to_string(6 + i) gives {"f6",
    // "f7", "f8"}; a count of 0 or less gives an empty list, which is an answer with the status
    // words only.
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(make(i));
    return out;
}

// ---------------------------------------------------------------------------
// What goes on the wire

using CommandWireTest = CommandTest;

// Option 3 selects extension 0010 for both type 1/21 and type 2/20. The input texts are value then
// item, yet the frame must carry the item text first, so a swapped order shows as a field
// mismatch.
TEST_F(CommandWireTest, ItemAdjustmentsSendTheirSecondTextFirst) {
    struct Case {
        int type, description;
        const char* code;
    };
    // Each case is traced by its code, so a failure tells which of the two commands broke.
    for (const Case& c : {Case{1, 21, "0A07"}, Case{2, 20, "0E17"}}) {
        SCOPED_TRACE(c.code);
        // Clearing the log keeps the first case's frame out of the second case's comparison.
        printer.clearLog();
        runInto<STREPLY_TEXT>(c.type, c.description, Input(3, {"1000", "007"}));  // value, then item
        EXPECT_EQ(sentFields(),
                  (std::vector<std::vector<std::string>>{{hexBytes(c.code), hexBytes("0010"), "007", "1000"}}));
    }
}

// Options 1 and 20 put the two dates in the first two payload fields and leave the last two empty;
// option 0 does the reverse. All three send four payload fields and differ in the extension, so
// both the extension and the position of the texts are checked.
TEST_F(CommandWireTest, FiscalMemoryReadingPutsItsTextsInFieldsOneAndTwoOrThreeAndFour) {
    struct Case {
        int option;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {1, {hexBytes("0910"), hexBytes("0000"), "01012024", "31012024", "", ""}},
        {0, {hexBytes("0910"), hexBytes("0001"), "", "", "01012024", "31012024"}},
        {20, {hexBytes("0910"), hexBytes("001A"), "01012024", "31012024", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        printer.clearLog();
        runInto<STREPLY_MF_READING>(3, 3, Input(c.option, {"01012024", "31012024"}));
        EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{c.fields}));
    }
}

// Options 16, 17 and 40 fall to the "*:none/" entry: the frame holds just the code and the
// separator after it, with no extension and no texts, although two texts are given.
TEST_F(CommandWireTest, FiscalMemoryReadingWithoutExtensionSendsTheCodeAndItsSeparator) {
    for (int option : {16, 17, 40}) {
        runInto<STREPLY_MF_READING>(3, 3, Input(option, {"01012024", "31012024"}));
        // The two leading bytes (STX and the sequence) and the last four (the checksum) are cut
        // off; what remains must be the two code bytes, the field separator and ETX.
        const std::vector<uint8_t>& raw = lastFrame().raw;
        // Six bytes are the least the slice needs; the assertion stops a short frame before the
        // iterators cross.
        ASSERT_GE(raw.size(), 6u);
        EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 2, raw.end() - 4), (std::vector<uint8_t>{0x09, 0x10, 0x1C, 0x03}));
    }
}

// The data block's length counts the trailing zero byte, so five data bytes go. The 0x02 is
// preceded by ESC, like the 0x02 of the code, the zero byte goes as it is, and the frame ends at
// ETX with no separator after the data.
TEST_F(CommandWireTest, BarCodeDataGoesRawWithEscapesAndNoClosingSeparator) {
    const char data[] = {'7', '8', 0x02, '9', 0x00};
    STCOMMAND_INPUT_DATA input = {0, data, 5};
    // Description 11 of type 2 reads an STCOMMAND_INPUT_DATA block, not the texts block, and is
    // given no reply block.
    ASSERT_EQ(run(2, 11, &input, nullptr), 0);
    const std::vector<uint8_t>& raw = lastFrame().raw;
    // STX, sequence, 0E ESC 02 FS 00 00 FS, the six data bytes, ETX, checksum.
    ASSERT_EQ(raw.size(), 2u + 7u + 6u + 1u + 4u);
    EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 2, raw.end() - 4),
              (std::vector<uint8_t>{0x0E, 0x1B, 0x02, 0x1C, 0x00, 0x00, 0x1C, '7', '8', 0x1B, 0x02, '9', 0x00, 0x03}));
}

TEST_F(CommandWireTest, SalesMessageSendsEightLinesEvenWhenEmpty) {
    char lines[SALES_MESSAGE_LINES][SALES_MESSAGE_LINE_SIZE] = {};
    std::snprintf(lines[7], sizeof lines[7], "%s", "last");
    STCOMMAND_INPUT_LINES input = {0, lines};
    ASSERT_EQ(run(1, 16, &input, nullptr), 0);
    std::vector<std::string> expected{hexBytes("0A22"), hexBytes("0000")};
    for (int i = 0; i < 7; ++i) expected.push_back("");
    expected.push_back("last");
    EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{expected}));
}

// No line holds a zero byte: each field must stop after exactly 150 characters instead of running
// on into the next line.
TEST_F(CommandWireTest, SalesMessageLineWithoutZeroByteStopsAtItsSlot) {
    char lines[SALES_MESSAGE_LINES][SALES_MESSAGE_LINE_SIZE];
    std::memset(lines, 'x', sizeof lines);
    STCOMMAND_INPUT_LINES input = {0, lines};
    ASSERT_EQ(run(1, 16, &input, nullptr), 0);
    const std::vector<std::string> sent = lastFrame().fields;
    // Ten fields: the code, the extension and one per line.
    ASSERT_EQ(sent.size(), 10u);
    for (size_t i = 2; i < sent.size(); ++i) EXPECT_EQ(sent[i], std::string(150, 'x'));
}

// Only the first byte of the option is matched: 'T' | 0x4100 still selects 0000, while 'S' and 0
// fall to 0001. The single text goes last in every case.
TEST_F(CommandWireTest, JournalTotalMatchesTheOptionsFirstByte) {
    struct Case {
        int option;
        const char* extension;
    };
    // The option member holds a character in its first byte; the others do not count.
    for (const Case& c : {Case{'T', "0000"}, Case{'T' | 0x4100, "0000"}, Case{'S', "0001"}, Case{0, "0001"}}) {
        printer.clearLog();
        runInto<STREPLY_JOURNAL_TOTAL>(6, 33, Input(c.option, {"2401"}));
        // The option is printed on failure, since no trace names the case.
        EXPECT_EQ(lastFrame().extension(), c.extension) << c.option;
        EXPECT_EQ(lastFrame().fields.back(), "2401");
    }
}

// A zeroed input block with only the first of six texts set: the five null texts become empty
// fields rather than cutting the frame short.
TEST_F(CommandWireTest, NullTextsGoAsEmptyFieldsAndANullInputBlockSendsNothing) {
    STCOMMAND_INPUT input = {};
    // Option 2 selects extension 0001 for type 1/2.
    input.iOption = 2;
    input.pszText[0] = "1";
    ASSERT_EQ(run(1, 2, &input, nullptr), 0);
    EXPECT_EQ(lastFrame().fields,
              (std::vector<std::string>{hexBytes("0A02"), hexBytes("0001"), "1", "", "", "", "", ""}));

    // A null input pointer is refused before anything is sent: the result is SERIAL_NULL_ARGUMENT
    // and the printer log stays empty.
    printer.clearLog();
    EXPECT_EQ(run(1, 2, nullptr, nullptr), SERIAL_NULL_ARGUMENT);
    EXPECT_TRUE(printer.frames().empty());
}

// ---------------------------------------------------------------------------
// Printing a non-fiscal line

class NonFiscalLineTest : public CommandTest {};

// An empty second text is not sent: one frame goes, carrying only the first text.
TEST_F(NonFiscalLineTest, AnEmptySecondLineSendsOneCommand) {
    runInto<STCOMMAND_REPLY>(2, 2, Input(0, {"first", ""}));
    EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{{hexBytes("0E02"), hexBytes("0000"), "first"}}));
}

// Each line goes as its own 0E02 command, and scriptSequence answers the two in turn. The block
// must end with the second answer's return code, 0x0022, not the first's.
TEST_F(NonFiscalLineTest, ASecondLineIsASecondCommandWhoseAnswerTheBlockHolds) {
    zavrotest::ReplySpec first = answer({});
    first.returnCode = 0x0011;
    zavrotest::ReplySpec second = answer({});
    second.returnCode = 0x0022;
    printer.scriptSequence("0E02", "*", {first, second});

    Input input(0, {"first", "second"});
    ReplyBuffer block = replyBlock<STCOMMAND_REPLY>();
    ASSERT_EQ(run(2, 2, input, block), 0);
    EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{{hexBytes("0E02"), hexBytes("0000"), "first"},
                                                                  {hexBytes("0E02"), hexBytes("0000"), "second"}}));
    EXPECT_EQ(block.as<STCOMMAND_REPLY>().usReturnCode, 0x0022);
}

// A silent printer makes the first exchange time out: no second frame goes, the result is
// SERIAL_TIMEOUT and not even the status words are written.
TEST_F(NonFiscalLineTest, AFailedFirstLineSendsNoSecond) {
    zavrotest::ReplySpec silent = answer({});
    silent.fault = zavrotest::Fault::Silence;
    printer.script("0E02", "*", silent);
    ReplyBuffer block = runInto<STCOMMAND_REPLY>(2, 2, Input(0, {"first", "second"}), SERIAL_TIMEOUT);
    EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{{hexBytes("0E02"), hexBytes("0000"), "first"}}));
    EXPECT_TRUE(untouched(block, 0, block.size()));
}

// ---------------------------------------------------------------------------
// Replies that follow the common pattern at their edges

using CommandReplyTest = CommandTest;

// An answer with the status words only: they are stored at the start of the block, where every
// reply type holds them, and the clock's date and time stay untouched.
TEST_F(CommandReplyTest, AnAnswerWithoutDataFieldsLeavesTheDataUntouched) {
    printer.script("0502", "*", answer({}));
    ReplyBuffer block = runInto<STREPLY_CLOCK>(6, 5, Input(0, {}));
    EXPECT_EQ(block.as<STCOMMAND_REPLY>().usPrinterStatus, PRINTER_STATUS);
    EXPECT_EQ(block.as<STCOMMAND_REPLY>().usReturnCode, RETURN_CODE);
    EXPECT_TRUE(untouched(block, sizeof(STCOMMAND_REPLY), block.size()));
}

// With a data field scripted but no answer sent, the exchange fails and the block keeps every byte
// as created, status words included.
TEST_F(CommandReplyTest, AFailedExchangeLeavesTheWholeBlockUntouched) {
    zavrotest::ReplySpec silent = answer({"x"});
    silent.fault = zavrotest::Fault::Silence;
    printer.script("0502", "*", silent);
    ReplyBuffer block = runInto<STREPLY_CLOCK>(6, 5, Input(0, {}), SERIAL_TIMEOUT);
    EXPECT_TRUE(untouched(block, 0, block.size()));
}

// Seven data fields cover fields 6 to 12, and all of them are stored. Field 13 is missing, so the
// command returns SERIAL_BAD_FIELD_INDEX and nothing from field 13's member on is written.
TEST_F(CommandReplyTest, AListedFieldTheAnswerLacksGives11AfterStoringTheOthers) {
    printer.script("0507", "*", answer(fields(7, [](int i) { return "f" + std::to_string(6 + i); })));
    ReplyBuffer block = runInto<STREPLY_FISCALIZATION_TABLE>(6, 2, Input(0, {}), SERIAL_BAD_FIELD_INDEX);
    const auto& table = block.as<STREPLY_FISCALIZATION_TABLE>();
    EXPECT_STREQ(table.aszFields6To10[0], "f6");
    EXPECT_STREQ(table.szField12, "f12");
    EXPECT_TRUE(untouched(block, offsetof(STREPLY_FISCALIZATION_TABLE, szField13), block.size()));
}

// A Reads::Present layout stops without an error at the answer's last field: four fields fill
// fields 6 to 9, leave field 10's member onward untouched and keep the result at 0.
TEST_F(CommandReplyTest, APresentFieldsLayoutStopsAtTheAnswersLastField) {
    // Coupon information with fields 6 to 9: four slots, the code of the last read.
    printer.script("0A0A", "*", answer({"1", "2", "3", "4"}));
    Input input(0, {});
    ReplyBuffer block = runInto<STREPLY_TICKET_INFORMATION>(1, 19, input);
    const auto& info = block.as<STREPLY_TICKET_INFORMATION>();
    EXPECT_STREQ(info.szField9, "4");
    EXPECT_TRUE(untouched(block, offsetof(STREPLY_TICKET_INFORMATION, szField10), block.size()));

    // Internal data with fields 6 to 10; and with all of them, field 14 after
    // field 20, field 21 nowhere.
    printer.script("090B", "*", answer(fields(5, [](int i) { return "d" + std::to_string(6 + i); })));
    // Five fields fill slots 0 to 4 of the fields-6-to-13 array; from slot 5 on nothing is
    // written.
    ReplyBuffer few = runInto<STREPLY_INTERNAL_DATA>(6, 24, input);
    EXPECT_STREQ(few.as<STREPLY_INTERNAL_DATA>().aszFields6To13[4], "d10");
    EXPECT_TRUE(untouched(few, offsetof(STREPLY_INTERNAL_DATA, aszFields6To13[5]), few.size()));

    // Eighteen fields run from 6 to 23; index 16 is field 22, scripted as "Z" for its
    // one-character member.
    printer.script("090B", "*", answer(fields(18, [](int i) { return i == 16 ? std::string("Z") : "d" + std::to_string(6 + i); })));
    ReplyBuffer all = runInto<STREPLY_INTERNAL_DATA>(6, 24, input);
    const auto& data = all.as<STREPLY_INTERNAL_DATA>();
    EXPECT_STREQ(data.szField14, "d14");
    EXPECT_STREQ(data.aszFields15To20[5], "d20");
    EXPECT_EQ(data.uchField22, 'Z');
    EXPECT_STREQ(data.szField23, "d23");
    // Field 21 has no member, so its text must appear nowhere in the block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.data()), all.size()).find("d21"), std::string::npos);
}

// Item values skip the answer's last field. With 8 fields (6 to 13), field 13 is the last and
// stays unwritten; with 9 fields (6 to 14), field 13 is stored and field 14 is not.
TEST_F(CommandReplyTest, ItemValuesNeverStoreTheAnswersLastField) {
    struct Case {
        int dataFields;
        bool eighthStored;
    };
    for (const Case& c : {Case{8, false}, Case{9, true}}) {
        printer.script("0904", "*", answer(fields(c.dataFields, [](int i) { return "v" + std::to_string(6 + i); })));
        ReplyBuffer block = runInto<STREPLY_ITEM_VALUES>(6, 20, Input(0, {"001"}));
        EXPECT_STREQ(block.as<STREPLY_ITEM_VALUES>().szField12, "v12");
        if (c.eighthStored)
            EXPECT_STREQ(block.as<STREPLY_ITEM_VALUES>().szField13, "v13");
        else
            EXPECT_TRUE(untouched(block, offsetof(STREPLY_ITEM_VALUES, szField13), block.size()));
    }
}

// Option 1 selects extension 0000. One data field goes into the first slot; two put field 7 in the
// first slot, zero byte included, and field 6 in the second; three write nothing past the status
// words.
TEST_F(CommandReplyTest, FirmwareSlotsDependOnTheFieldCount) {
    Input input(1, {"0"});
    printer.script("0220", "*", answer({"block"}));
    ReplyBuffer one = runInto<STREPLY_FIRMWARE>(6, 21, input);
    EXPECT_STREQ(reinterpret_cast<const char*>(one.as<STREPLY_FIRMWARE>().uchBlock), "block");
    EXPECT_TRUE(untouched(one, offsetof(STREPLY_FIRMWARE, szSecond), one.size()));

    printer.script("0220", "*", answer({"5", std::string("ab\0cd", 5)}));
    ReplyBuffer two = runInto<STREPLY_FIRMWARE>(6, 21, input);
    // Six bytes are checked: the five of field 7, with its inner zero byte, and the closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(two.as<STREPLY_FIRMWARE>().uchBlock), 6),
              std::string("ab\0cd\0", 6));
    EXPECT_STREQ(two.as<STREPLY_FIRMWARE>().szSecond, "5");

    printer.script("0220", "*", answer({"a", "b", "c"}));
    ReplyBuffer three = runInto<STREPLY_FIRMWARE>(6, 21, input);
    EXPECT_TRUE(untouched(three, sizeof(STCOMMAND_REPLY), three.size()));
}

// Field 23 is index 17; its six characters are cut to three, followed by the zero byte in the
// four-byte member.
TEST_F(CommandReplyTest, FirmwareBuildKeepsThreeCharacters) {
    printer.script("090B", "*", answer(fields(18, [](int i) { return i == 17 ? std::string("301abc") : std::string("x"); })));
    ReplyBuffer block = runInto<STREPLY_FIRMWARE_BUILD>(6, 29, Input(0, {}));
    EXPECT_STREQ(block.as<STREPLY_FIRMWARE_BUILD>().szBuild, "301");
}

// Only an upper-case S gives 1; 'N', 's' and an empty but present field all give 0.
TEST_F(CommandReplyTest, FlagsAreOneOnlyForCapitalS) {
    struct Case {
        const char* field;
        unsigned char flag;
    };
    for (const Case& c : {Case{"S", 1}, Case{"N", 0}, Case{"s", 0}, Case{"", 0}}) {
        printer.script("0755", "*", answer({c.field}));
        ReplyBuffer block = runInto<STREPLY_FLAG>(6, 27, Input(0, {}));
        EXPECT_EQ(block.as<STREPLY_FLAG>().uchFlag, c.flag) << '"' << c.field << '"';
    }
}

// Field 6 "12a" is not all digits: the member is set to 0 and the result is SERIAL_BAD_FIELD_KIND.
TEST_F(CommandReplyTest, ANumberThatIsNotOneGivesZeroAnd13) {
    printer.script("0810", "*", answer({"12a"}));
    ReplyBuffer block = runInto<STREPLY_NUMBER>(6, 31, Input(0, {}), SERIAL_BAD_FIELD_KIND);
    EXPECT_EQ(block.as<STREPLY_NUMBER>().iNumber, 0);
}

// Flag N, length 0 and an empty data field: the more flag is 0, the length is 0 and the data area
// gets only its zero byte.
TEST_F(CommandReplyTest, JournalReadingWithoutMoreDataKeepsTheStatusReadsCode) {
    printer.script("0940", "*", answer({"N", "0", ""}));
    Input input(0, {"1", "2"});
    ReplyBuffer block = runInto<STREPLY_MFD_READING>(3, 5, input);
    const auto& reading = block.as<STREPLY_MFD_READING>();
    EXPECT_EQ(reading.uchMore, 0);
    EXPECT_EQ(reading.uiLength, 0u);
    EXPECT_EQ(reading.uchData[0], 0);

    // A missing part is not a failure of the reading: its reads are not kept.
    printer.script("0940", "*", answer({"S"}));
    // With only field 6, the flag is stored and the reads of the length and the data fail without
    // changing the result, which stays 0; those members stay untouched.
    ReplyBuffer part = runInto<STREPLY_MFD_READING>(3, 5, input);
    EXPECT_EQ(part.as<STREPLY_MFD_READING>().uchMore, 1);
    EXPECT_TRUE(untouched(part, offsetof(STREPLY_MFD_READING, uiLength), part.size()));
}

// Field 6 is stored, field 7 is the more-text flag and fields 8 onward are joined with a line feed
// after each.
TEST_F(CommandReplyTest, XReportCollectsItsLinesAndTheMoreTextFlag) {
    printer.script("0802", "*", answer({"0012", "S", "line one", "line two"}));
    Input input(0, {});
    ReplyBuffer block = runInto<STREPLY_X_REPORT>(3, 1, input);
    const auto& report = block.as<STREPLY_X_REPORT>();
    EXPECT_STREQ(report.szField6, "0012");
    EXPECT_STREQ(report.szText, "line one\nline two\n");
    EXPECT_EQ(report.uchMore, 1);

    // Without field 7 the flag becomes 0 instead of being left alone, and with no line fields the
    // text area is empty.
    printer.script("0802", "*", answer({"0012"}));
    ReplyBuffer alone = runInto<STREPLY_X_REPORT>(3, 1, input);
    EXPECT_EQ(alone.as<STREPLY_X_REPORT>().uchMore, 0);
    EXPECT_STREQ(alone.as<STREPLY_X_REPORT>().szText, "");
}

// The four fields are three text lines and the more flag N. For options 8, 10, 18 and 20 the line
// holding SIMPLIFICADA is emptied and the title line gets the centred title appended; option 1
// keeps the lines as sent. The last field never enters the text.
TEST_F(CommandReplyTest, SimplifiedFiscalMemoryReadingRetitlesItsLines) {
    const std::vector<std::string> answerLines = {"LEITURA DA MF", "  SIMPLIFICADA  ", "resto", "N"};
    const std::string simplified = "LEITURA DA MF\n                     SIMPLIFICADA                       \n\nresto\n";
    struct Case {
        int option;
        std::string text;
    };
    for (const Case& c : {Case{8, simplified}, Case{10, simplified}, Case{18, simplified}, Case{20, simplified},
                          Case{1, "LEITURA DA MF\n  SIMPLIFICADA  \nresto\n"}}) {
        printer.script("0910", "*", answer(answerLines));
        ReplyBuffer block = runInto<STREPLY_MF_READING>(3, 3, Input(c.option, {"1", "2"}));
        EXPECT_EQ(std::string(block.as<STREPLY_MF_READING>().szText), c.text) << c.option;
        EXPECT_EQ(block.as<STREPLY_MF_READING>().uchMore, 0);
    }
}

// Even with no data fields the reading writes its text area, empty, and its flag, 0.
TEST_F(CommandReplyTest, FiscalMemoryReadingWithoutDataFieldsEmptiesTextAndFlag) {
    printer.script("0910", "*", answer({}));
    ReplyBuffer block = runInto<STREPLY_MF_READING>(3, 3, Input(1, {"1", "2"}));
    EXPECT_STREQ(block.as<STREPLY_MF_READING>().szText, "");
    EXPECT_EQ(block.as<STREPLY_MF_READING>().uchMore, 0);
}

// ---------------------------------------------------------------------------
// The journal-memory dump and the command log

using JournalDumpTest = CommandTest;

// Option 1 with an empty field 6: the whole data area is filled with 0xFF, field 7 goes in as a
// character and field 8 as the position.
TEST_F(JournalDumpTest, AnEmptyBlockReadsAsErasedMemory) {
    printer.script("090E", "*", answer({"", "S", "000123"}));
    ReplyBuffer block = runInto<STREPLY_DUMP_MFD>(6, 34, Input(1, {"0"}));
    const auto& dump = block.as<STREPLY_DUMP_MFD>();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dump.uchData), DUMP_MFD_DATA_SIZE),
              std::string(DUMP_MFD_DATA_SIZE, '\xFF'));
    EXPECT_EQ(dump.uchFlag, 'S');
    EXPECT_STREQ(dump.szPosition, "000123");
}

// Option 2: the six data bytes, zero bytes and escape byte included, are stored as sent, and the
// ten-digit position is cut to six characters.
TEST_F(JournalDumpTest, BlocksKeepTheirZeroBytesAndPositionsAreCutToSixCharacters) {
    const std::string journal("\x00\x01\x02\x1b\x00\xff", 6);
    printer.script("090E", "*", answer({journal, "N", "1234567890"}));
    ReplyBuffer block = runInto<STREPLY_DUMP_MFD>(6, 34, Input(2, {"0"}));
    const auto& dump = block.as<STREPLY_DUMP_MFD>();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dump.uchData), journal.size()), journal);
    EXPECT_STREQ(dump.szPosition, "123456");
}

// Option 4 zeroes the whole block, status words included, then writes field 7 into the data area;
// every byte after its zero byte must still be zero.
TEST_F(JournalDumpTest, TheEndBlockZeroesTheWholeBlockFirst) {
    printer.script("090E", "*", answer({"x", "end of journal"}));
    ReplyBuffer block = runInto<STREPLY_DUMP_MFD>(6, 34, Input(4, {"0"}));
    const auto& dump = block.as<STREPLY_DUMP_MFD>();
    EXPECT_EQ(dump.stStatus.usPrinterStatus, 0);
    EXPECT_EQ(dump.stStatus.usFiscalStatus, 0);
    EXPECT_EQ(dump.stStatus.usReturnCode, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(dump.uchData), "end of journal");
    const size_t textEnd = offsetof(STREPLY_DUMP_MFD, uchData) + std::strlen("end of journal");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + textEnd, block.size() - textEnd),
              std::string(block.size() - textEnd, '\0'));
}

// Option 3 sends extension 0002 and the empty text. Although the answer has data fields, only the
// status words are written.
TEST_F(JournalDumpTest, TheRestartStoresOnlyTheStatusWords) {
    printer.script("090E", "*", answer({"data", "S", "000001"}));
    ReplyBuffer block = runInto<STREPLY_DUMP_MFD>(6, 34, Input(3, {""}));
    EXPECT_EQ(lastFrame().fields, (std::vector<std::string>{hexBytes("090E"), hexBytes("0002"), ""}));
    EXPECT_EQ(block.as<STCOMMAND_REPLY>().usReturnCode, RETURN_CODE);
    EXPECT_TRUE(untouched(block, sizeof(STCOMMAND_REPLY), block.size()));
}

// The log is cut to 270 characters, and the length member after it holds the stored length in
// three digits: 57 gives "057", an empty log "000", 500 characters "270".
TEST_F(JournalDumpTest, CommandLogIsFollowedByItsLengthInThreeDigits) {
    struct Case {
        size_t sent, stored;
        const char* length;
    };
    for (const Case& c : {Case{57, 57, "057"}, Case{0, 0, "000"}, Case{500, 270, "270"}}) {
        printer.script("0230", "*", answer({std::string(c.sent, 'L')}));
        ReplyBuffer block = runInto<STREPLY_COMMAND_LOG>(6, 37, Input(0, {}));
        EXPECT_EQ(std::string(block.as<STREPLY_COMMAND_LOG>().szLog), std::string(c.stored, 'L'));
        EXPECT_STREQ(block.as<STREPLY_COMMAND_LOG>().szLength, c.length);
    }
}

// ---------------------------------------------------------------------------
// Answers larger than their blocks

using OverlongReplyTest = CommandTest;

// The answer has eight rows more than the block holds, with fields named r<row>.<column>. The
// first row's code and the value of the last row that fits are checked, and AddressSanitizer would
// report any row written past the block.
TEST_F(OverlongReplyTest, TaxRateRowsBeyondTheBlockAreDropped) {
    const int rows = VAT_TABLE_ROWS + 8;
    printer.script("0542", "*", answer(fields(3 * rows, [](int i) { return "r" + std::to_string(i / 3) + "." + std::to_string(i % 3); })));
    ReplyBuffer block = runInto<STREPLY_VAT_TABLE>(6, 1, Input(1, {}));
    const auto& table = block.as<STREPLY_VAT_TABLE>();
    EXPECT_STREQ(table.astRows[0].szCode, "r0.0");
    EXPECT_STREQ(table.astRows[VAT_TABLE_ROWS - 1].szValue, ("r" + std::to_string(VAT_TABLE_ROWS - 1) + ".2").c_str());
}

// A lone field 6 does not start a row, so only the status words are written.
TEST_F(OverlongReplyTest, TaxRateTableWithOnlyFieldSixStoresNoRow) {
    printer.script("0542", "*", answer({"T01"}));
    ReplyBuffer block = runInto<STREPLY_VAT_TABLE>(6, 1, Input(1, {}));
    EXPECT_TRUE(untouched(block, sizeof(STCOMMAND_REPLY), block.size()));
}

// Fields 6 to 30 fill the fixed slots. From field 31 on, each pair is a rate, then an amount, and
// the seven pairs past the arrays' capacity are dropped.
TEST_F(OverlongReplyTest, JournalTotalPairsBeyondEighteenAreDropped) {
    const int pairs = JOURNAL_TOTAL_PAIRS + 7;
    printer.script("090D", "*", answer(fields(25 + 2 * pairs, [](int i) {
        return i < 25 ? std::string("f") : "p" + std::to_string((i - 25) / 2) + (i % 2 != 0 ? "r" : "a");
    })));
    ReplyBuffer block = runInto<STREPLY_JOURNAL_TOTAL>(6, 33, Input('T', {"2401"}));
    const auto& totals = block.as<STREPLY_JOURNAL_TOTAL>();
    EXPECT_STREQ(totals.aszPairRates[0], "p0r");
    EXPECT_STREQ(totals.aszPairAmounts[JOURNAL_TOTAL_PAIRS - 1], "p17a");
}

// Forty characters into the 16-byte date slot keep 15 and the zero byte.
TEST_F(OverlongReplyTest, LongFieldsAreCutToFixedSlotsAndRefusedByOpenOnes) {
    printer.script("0502", "*", answer({std::string(40, 'd'), "120000"}));
    Input input(0, {});
    ReplyBuffer clock = runInto<STREPLY_CLOCK>(6, 5, input);
    EXPECT_EQ(std::string(clock.as<STREPLY_CLOCK>().szDate), std::string(15, 'd'));
    EXPECT_STREQ(clock.as<STREPLY_CLOCK>().szTime, "120000");

    // The price decimals run to the end of their block: too long fails the read.
    printer.script("0585", "*", answer({"12345", "67890"}));
    // Field 6 is cut to 3 characters, but field 7 is refused as too long for the slot that runs to
    // the end of the block: the result is SERIAL_OVERFLOW and that slot stays untouched.
    ReplyBuffer decimals = runInto<STREPLY_DECIMAL_PLACES>(6, 9, input, SERIAL_OVERFLOW);
    EXPECT_STREQ(decimals.as<STREPLY_DECIMAL_PLACES>().szQuantityDecimals, "123");
    EXPECT_TRUE(untouched(decimals, offsetof(STREPLY_DECIMAL_PLACES, szPriceDecimals), decimals.size()));
}

// An 8000-character field is stored whole in the text slot of STREPLY_TEXT.
TEST_F(OverlongReplyTest, TheLongestFieldFitsAnOpenSlot) {
    const std::string longest(8000, 'k');
    printer.script("0551", "*", answer({longest}));
    ReplyBuffer block = runInto<STREPLY_TEXT>(6, 17, Input(0, {}));
    EXPECT_EQ(std::string(block.as<STREPLY_TEXT>().szText), longest);
}

// Option 2 reads field 6 into the 16-bit length, which keeps the low 16 bits: 70000 − 65536 =
// 4464. Field 7 is missing, so the data area stays untouched and the result is still 0.
TEST_F(OverlongReplyTest, ASixteenBitMemberKeepsOnlyItsWidth) {
    // The data field is missing: nothing may have touched the bytes after the length.
    printer.script("0911", "*", answer({"70000"}));
    ReplyBuffer block = runInto<STREPLY_BINARY_MF_READING>(3, 4, Input(2, {"1"}));
    EXPECT_EQ(block.as<STREPLY_BINARY_MF_READING>().usLength, 70000 % 65536);
    EXPECT_TRUE(untouched(block, offsetof(STREPLY_BINARY_MF_READING, uchData), block.size()));
}

// Seven lines of 1100 characters and the flag S: each line keeps MF_READING_LINE_SIZE − 1
// characters and a line feed, and the text stops one short of MF_READING_TEXT_SIZE, leaving room
// for its zero byte.
TEST_F(OverlongReplyTest, TheFiscalMemoryTextAreaStopsAtItsEnd) {
    // Seven lines of 1100 characters: each is cut to 1024, the area to 4095.
    printer.script("0910", "*", answer(fields(8, [](int i) { return i == 7 ? std::string("S") : std::string(1100, 'm'); })));
    ReplyBuffer mf = runInto<STREPLY_MF_READING>(3, 3, Input(1, {"1", "2"}));
    const std::string text = mf.as<STREPLY_MF_READING>().szText;
    EXPECT_EQ(text.size(), MF_READING_TEXT_SIZE - 1u);
    EXPECT_EQ(text.substr(0, MF_READING_LINE_SIZE), std::string(MF_READING_LINE_SIZE - 1, 'm') + "\n");
    EXPECT_EQ(mf.as<STREPLY_MF_READING>().uchMore, 1);
}

}  // namespace
