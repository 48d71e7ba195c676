// The document scanner's group held against its command table, written out
// below: for each description the command code, the input bytes sent (each
// as a field of one raw byte after the extension "0000") and the places in
// the reply's data area where the first byte of each data field lands. No
// command type leads to the group, so it is run through the group itself.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "command_fixture.h"
#include "link/Scanner.h"

using namespace commandtest;

namespace {

struct ScannerCommand {
    int description;
    const char* method;
    const char* code;
    std::vector<int> bytesSent;        // indexes of the input bytes, in wire order; -1 an empty field
    size_t blockSize;                  // the reply block
    std::vector<std::pair<int, size_t>> bytePlaces;  // (field, place in the data area)
};

const std::vector<ScannerCommand> SCANNER_COMMANDS = {
    {1, "iScanner_Start", "0747", {0}, sizeof(STREPLY_SCANNER_START),
     {{6, 0}, {7, 1}, {8, 2}, {9, 4}, {10, 6}, {11, 9}, {12, 12}, {13, 15}, {14, 18}, {15, 22}, {16, 26}}},
    {3, "iScanner_End", "0749", {}, sizeof(STCOMMAND_REPLY), {}},
    {4, "iScanner_Void", "074A", {}, sizeof(STCOMMAND_REPLY), {}},
    {5, "iScanner_Pre_Scan", "0746", {}, sizeof(STREPLY_SCANNER_PRE_SCAN), {{6, 0}, {7, 1}}},
    {6, "iScanner_Config_Area", "0741", {0, 1, 2, 3}, sizeof(STCOMMAND_REPLY), {}},
    {7, "iScanner_Get_Area", "0742", {-1}, sizeof(STREPLY_SCANNER_AREA), {{6, 0}, {7, 1}, {8, 2}, {9, 3}}},
    {8, "iScanner_Config_Crop", "0743", {0, 1, 2, 3, 4}, sizeof(STCOMMAND_REPLY), {}},
    {9, "iScanner_Get_Crop", "0744", {0}, sizeof(STREPLY_SCANNER_AREA), {{6, 0}, {7, 1}, {8, 2}, {9, 3}}},
    {10, "iScanner_Void_Crop", "0745", {0}, sizeof(STCOMMAND_REPLY), {}},
};

// Input bytes the protocol must carry raw: a zero byte, ESC and STX among them.
const unsigned char INPUT_BYTES[STCOMMAND_MAX_BYTES] = {0x00, 0x1B, 0x02, 'A', 0xFF};

std::string fieldText(int field) { return std::string(1, static_cast<char>('a' + field)) + "xyz"; }

class ScannerCommands : public CommandTest {
protected:
    int runScanner(int description, const void* input, void* reply) {
        return scanner.iSelect_Function(description, const_cast<void*>(input), reply);
    }
    STCOMMAND_INPUT_BYTES input() const {
        STCOMMAND_INPUT_BYTES block = {77, {}};
        std::memcpy(block.auchByte, INPUT_BYTES, sizeof INPUT_BYTES);
        return block;
    }
    std::vector<std::string> expectedFrame(const ScannerCommand& command) const {
        std::vector<std::string> fields{hexBytes(command.code), hexBytes("0000")};
        for (int index : command.bytesSent)
            fields.push_back(index < 0 ? "" : std::string(1, static_cast<char>(INPUT_BYTES[index])));
        return fields;
    }

    CScanner scanner;
};

TEST_F(ScannerCommands, FramesAndReplyBytesFollowTheTable) {
    for (const ScannerCommand& command : SCANNER_COMMANDS) {
        SCOPED_TRACE(command.method);
        const CommandRow* row = pFind_Command(scanner.tCommands(), command.description);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->pszMethod, command.method);

        std::vector<std::string> data;
        for (int field = 6; field <= 16; ++field) data.push_back(fieldText(field));
        printer.clearLog();
        printer.script(command.code, "0000", answer(data));
        const STCOMMAND_INPUT_BYTES block = input();
        ReplyBuffer reply(command.blockSize);
        EXPECT_EQ(runScanner(command.description, &block, reply.data()), 0);
        EXPECT_EQ(sentFields(), std::vector<std::vector<std::string>>{expectedFrame(command)});

        std::vector<unsigned char> want(command.blockSize, UNTOUCHED);
        const STCOMMAND_REPLY words{PRINTER_STATUS, FISCAL_STATUS, RETURN_CODE};
        std::memcpy(want.data(), &words, sizeof words);
        for (const auto& place : command.bytePlaces)
            want[SCANNER_DATA_AT + place.second] = static_cast<unsigned char>(fieldText(place.first)[0]);
        EXPECT_EQ(std::vector<unsigned char>(reply.data(), reply.data() + reply.size()), want);
    }
    EXPECT_EQ(scanner.tCommands().tRows.size(), SCANNER_COMMANDS.size() + 1);  // S/2 below
}

// S/2: field 6 raw, zero bytes and escaped bytes kept, with a zero byte
// after it and its count at place 2050; the first byte of field 7 at 2054.
TEST_F(ScannerCommands, ContinueCopiesTheImageBytesWithTheirCount) {
    const CommandRow* row = pFind_Command(scanner.tCommands(), 2);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->pszMethod, "iScanner_Continue");
    const std::string image("ab\0\x1b\x02\x03\x1c" "cd", 9);
    printer.script("0748", "0000", answer({image, "Qrest"}));
    ReplyBuffer reply = replyBlock<STREPLY_SCANNER_DATA>();
    const STCOMMAND_INPUT_BYTES block = input();
    ASSERT_EQ(runScanner(2, &block, reply.data()), 0);
    EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{{hexBytes("0748"), hexBytes("0000")}}));

    const unsigned char* data = reply.data() + SCANNER_DATA_AT;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), image.size()), image);
    EXPECT_EQ(data[image.size()], 0);
    EXPECT_TRUE(untouched(reply, SCANNER_DATA_AT + image.size() + 1, SCANNER_DATA_AT + 2050));
    int32_t count = 0;
    std::memcpy(&count, data + 2050, sizeof count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(data[2054], 'Q');
}

// A field longer than the data area is cut so that its zero byte still fits.
TEST_F(ScannerCommands, ContinueCutsALongImageToTheDataArea) {
    std::string image(3000, 'i');
    image[2048] = 'L';
    image[2049] = 'X';
    printer.script("0748", "0000", answer({image, "Q"}));
    ReplyBuffer reply = replyBlock<STREPLY_SCANNER_DATA>();
    ASSERT_EQ(runScanner(2, nullptr, reply.data()), 0);
    const unsigned char* data = reply.data() + SCANNER_DATA_AT;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data)), image.substr(0, 2049));
    int32_t count = 0;
    std::memcpy(&count, data + 2050, sizeof count);
    EXPECT_EQ(count, 2049);
    EXPECT_EQ(data[2054], 'Q');
}

// The commands that send no byte go out without an input block; the others
// need one and send nothing.
TEST_F(ScannerCommands, OnlyCommandsWithoutBytesGoOutWithoutAnInputBlock) {
    const std::vector<std::pair<int, std::vector<std::string>>> sentAlone = {
        {2, {hexBytes("0748"), hexBytes("0000")}}, {3, {hexBytes("0749"), hexBytes("0000")}},
        {4, {hexBytes("074A"), hexBytes("0000")}}, {5, {hexBytes("0746"), hexBytes("0000")}},
        {7, {hexBytes("0742"), hexBytes("0000"), ""}},
    };
    for (const auto& command : sentAlone) {
        printer.clearLog();
        EXPECT_EQ(runScanner(command.first, nullptr, nullptr), 0) << "S/" << command.first;
        EXPECT_EQ(sentFields(), std::vector<std::vector<std::string>>{command.second}) << "S/" << command.first;
    }
    printer.clearLog();
    for (int description : {1, 6, 8, 9, 10}) EXPECT_EQ(runScanner(description, nullptr, nullptr), SERIAL_NULL_ARGUMENT);
    EXPECT_TRUE(printer.frames().empty());
}

// Data fields are read only when the answer has them: five fields leave the
// data area as it was, a missing listed field gives 11.
TEST_F(ScannerCommands, RepliesWithoutDataFieldsLeaveTheDataArea) {
    printer.script("0747", "0000", answer({}));
    const STCOMMAND_INPUT_BYTES block = input();
    ReplyBuffer bare = replyBlock<STREPLY_SCANNER_START>();
    EXPECT_EQ(runScanner(1, &block, bare.data()), 0);
    EXPECT_TRUE(untouched(bare, SCANNER_DATA_AT, bare.size()));

    printer.script("0746", "0000", answer({"p"}));
    ReplyBuffer half = replyBlock<STREPLY_SCANNER_PRE_SCAN>();
    EXPECT_EQ(runScanner(5, &block, half.data()), SERIAL_BAD_FIELD_INDEX);
    EXPECT_EQ(half.data()[SCANNER_DATA_AT], 'p');
    EXPECT_EQ(half.data()[SCANNER_DATA_AT + 1], UNTOUCHED);
}

TEST_F(ScannerCommands, DescriptionsOutsideTheGroupSendNothingAndReturnZero) {
    const STCOMMAND_INPUT_BYTES block = input();
    for (int description : {0, 11, -1, 100}) {
        ReplyBuffer reply = replyBlock<STREPLY_SCANNER_DATA>();
        EXPECT_EQ(runScanner(description, &block, reply.data()), 0);
        EXPECT_TRUE(untouched(reply, 0, reply.size()));
    }
    EXPECT_TRUE(printer.frames().empty());
}

}  // namespace
