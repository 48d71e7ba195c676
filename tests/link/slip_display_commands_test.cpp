// The slip station's and the customer display's commands at their edges:
// options that choose the extension or empty fields, texts sent with their
// own lengths, a reply without data fields, and the command that goes out
// without an input block. Frames are compared field by field.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "command_fixture.h"

using namespace commandtest;

namespace {

using Fields = std::vector<std::string>;

struct FrameCase {
    int type;
    int description;
    int option;
    Fields texts;
    Fields frame;  // code and extension as hex digits, then the text fields as sent
};

Fields onWire(const Fields& frame) {
    Fields wire{hexBytes(frame[0]), hexBytes(frame[1])};
    wire.insert(wire.end(), frame.begin() + 2, frame.end());
    return wire;
}

class SlipDisplayCommands : public CommandTest {};

TEST_F(SlipDisplayCommands, OptionsChooseExtensionAndFields) {
    const FrameCase cases[] = {
        // The reprint of an authentication sends two empty fields whatever the texts.
        {10, 1, 1, {"ABC", "DEF"}, {"EE11", "0001", "", ""}},
        {10, 1, 0, {"ABC", "DEF"}, {"EE11", "0000", "ABC", "DEF"}},
        // The slip's text line: any option but 0 is "0800"; the first text is not sent.
        {10, 11, 5, {"skipped", "LINE"}, {"EE02", "0800", "LINE"}},
        {10, 11, 0, {"skipped", "LINE"}, {"EE02", "0000", "LINE"}},
        {10, 11, -3, {"skipped", "LINE"}, {"EE02", "0800", "LINE"}},
        // The eject and the station: option 0 "0000", any other "0001".
        {10, 12, 0, {}, {"EE06", "0000"}},
        {10, 12, 7, {}, {"EE06", "0001"}},
        {10, 16, 2, {"110", "010"}, {"EE01", "0001", "110", "010"}},
        // The cheque: texts 2 to 8, text 1 not sent.
        {10, 2, 4, {"x", "01", "1234", "Ana", "Rio", "l1", "l2", "hoje"},
         {"EE10", "0000", "01", "1234", "Ana", "Rio", "l1", "l2", "hoje"}},
        // The cursor: options 1 to 10 as four hex digits, any other "0000";
        // each text with its own length.
        {11, 2, 11, {"2", "15"}, {"DD10", "0000", "2", "15"}},
        {11, 2, -1, {"2", "15"}, {"DD10", "0000", "2", "15"}},
        {11, 2, 10, {"", "3"}, {"DD10", "000A", "", "3"}},
        {11, 5, 4, {}, {"DD40", "0000"}},
        {11, 5, 3, {}, {"DD40", "0003"}},
        {11, 4, 2, {"16"}, {"DD20", "0002", "16"}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.description) + " option " +
                     std::to_string(c.option));
        printer.clearLog();
        Input input(c.option, c.texts);
        ReplyBuffer block = replyBlock<STCOMMAND_REPLY>();
        EXPECT_EQ(run(c.type, c.description, input, block), 0);
        EXPECT_EQ(sentFields(), std::vector<Fields>{onWire(c.frame)});
    }
}

// The one-byte and two-byte texts of the cursor keep their lengths on the wire.
TEST_F(SlipDisplayCommands, CursorTextsKeepTheirLengths) {
    Input input(11, {"2", "15"});
    ReplyBuffer block = replyBlock<STCOMMAND_REPLY>();
    ASSERT_EQ(run(11, 2, input, block), 0);
    const Fields sent = lastFrame().fields;
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].size(), 1u);
    EXPECT_EQ(sent[3].size(), 2u);
}

TEST_F(SlipDisplayCommands, CancelWaitGoesOutWithoutAnInputBlock) {
    ReplyBuffer block = replyBlock<STCOMMAND_REPLY>();
    EXPECT_EQ(run(10, 15, nullptr, block.data()), 0);
    EXPECT_EQ(sentFields(), std::vector<Fields>{onWire({"0705", "0000"})});
}

// Every other command needs its input block: without one nothing is sent.
TEST_F(SlipDisplayCommands, OtherCommandsWithoutAnInputBlockSendNothing) {
    for (const auto& command : {std::make_pair(10, 14), std::make_pair(10, 6), std::make_pair(11, 3)}) {
        ReplyBuffer block = replyBlock<STCOMMAND_REPLY>();
        EXPECT_EQ(run(command.first, command.second, nullptr, block.data()), SERIAL_NULL_ARGUMENT);
        EXPECT_TRUE(untouched(block, 0, block.size()));
    }
    EXPECT_TRUE(printer.frames().empty());
}

// 10/17 with seven fields fills both names; with five fields only the
// status words.
TEST_F(SlipDisplayCommands, CurrencyNamesAreReadOnlyFromDataFields) {
    printer.script("EE21", "0000", answer({"REAL", "REAIS"}));
    ReplyBuffer full = runInto<STREPLY_CHECK_CURRENCY>(10, 17, Input(0, {}));
    const STREPLY_CHECK_CURRENCY& names = full.as<STREPLY_CHECK_CURRENCY>();
    EXPECT_EQ(std::string(names.szField6), "REAL");
    EXPECT_EQ(std::string(names.szField7), "REAIS");
    EXPECT_EQ(offsetof(STREPLY_CHECK_CURRENCY, szField7), sizeof(STCOMMAND_REPLY) + 21);

    printer.script("EE21", "0000", answer({}));
    ReplyBuffer bare = runInto<STREPLY_CHECK_CURRENCY>(10, 17, Input(0, {}));
    EXPECT_EQ(bare.as<STREPLY_CHECK_CURRENCY>().stStatus.usReturnCode, RETURN_CODE);
    EXPECT_TRUE(untouched(bare, sizeof(STCOMMAND_REPLY), bare.size()));
}

// A MICR line longer than the library's line is cut to it, and the read
// succeeds.
TEST_F(SlipDisplayCommands, ALongMicrLineIsCutToItsSlot) {
    const std::string line(3000, '7');
    printer.script("0724", "0000", answer({line}));
    ReplyBuffer block = runInto<STREPLY_MICR_LINE>(10, 6, Input(0, {}));
    EXPECT_EQ(std::string(block.as<STREPLY_MICR_LINE>().szLine), line.substr(0, ZAVRO_MICR_WIDTH));
}

}  // namespace
