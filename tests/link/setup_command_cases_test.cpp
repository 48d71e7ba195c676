// The setup and paper commands where they depart from a plain exchange: the
// logo's hexadecimal text and its length, the signature key as bytes, the
// frames whose secrets the log must not show, and the command lines written
// as text (comments, splitting, limits, hexadecimal fields, the answer as
// text).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fixture.h"
#include "link/serial_l.h"

using namespace commandtest;
using Frames = std::vector<std::vector<std::string>>;

namespace {

constexpr int SETUP = 7;
constexpr int FUNCTIONS = 13;
constexpr int LINE = 3;
constexpr int LINE_WITH_REPLY = 4;

const uint8_t FS = 0x1C;
const uint8_t ETX = 0x03;

class SetupCommandTest : public CommandTest {
protected:
    // The frame's bytes between the sequence byte and the checksum: the
    // payload and ETX, as the line carried them.
    std::vector<uint8_t> lastPayload() const {
        const std::vector<uint8_t>& raw = lastFrame().raw;
        if (raw.size() < 6) return {};
        return std::vector<uint8_t>(raw.begin() + 2, raw.end() - 4);
    }
};

// ---------------------------------------------------------------------------
// Setup commands

TEST_F(SetupCommandTest, ExtensionsTheOptionsChoose) {
    struct Case {
        int description;
        int option;
        const char* code;
        const char* extension;
    };
    const Case cases[] = {
        {20, 2, "000A", "0002"}, {20, 7, "000A", "0002"}, {20, 4, "000A", "0004"}, {20, 0, "000A", "0000"},
        {2, 3, "050C", "0001"},  {2, 2, "050C", "0000"},  {4, 4, "0572", "0003"},  {21, 5, "0591", "0005"},
        {21, 2, "0591", "0000"}, {29, 0, "0509", "0000"}, {29, 9, "0509", "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.description) + " option " + std::to_string(c.option));
        printer.clearLog();
        ReplyBuffer block = replyBlock<STREPLY_TEXT>();
        Input input(c.option, {"x", "y"});
        EXPECT_EQ(run(SETUP, c.description, input, block), 0);
        ASSERT_EQ(printer.frames().size(), 1u);
        EXPECT_EQ(lastFrame().commandCode(), c.code);
        EXPECT_EQ(lastFrame().extension(), c.extension);
    }
}

TEST_F(SetupCommandTest, RoundingSendsOnlyTheManufactureText) {
    runInto<STCOMMAND_REPLY>(SETUP, 29, Input(0, {"T", "S"}));
    EXPECT_EQ(sentFields(), (Frames{{hexBytes("0509"), hexBytes("0000"), "S"}}));
}

TEST_F(SetupCommandTest, LogoSendsItsGivenLengthOfHexAsBytesThenTheText) {
    struct Case {
        const char* hex;
        int length;
        std::vector<std::string> fields;  // after the code and the extension
    };
    const std::vector<Case> cases = {
        {"1B02FF00", 8, {std::string("\x1b\x02\xff\x00", 4), "caption"}},
        {"1B02FF00", 4, {std::string("\x1b\x02", 2), "caption"}},
        // A length past the text stops at the text's end.
        {"1B02", 400, {std::string("\x1b\x02", 2), "caption"}},
        {"1B02", 0, {"", "caption"}},
        // A field the transport refuses is left out: an odd count, a negative length.
        {"1B02F", 5, {"caption"}},
        {"1B02", -1, {"caption"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hex) + " length " + std::to_string(c.length));
        printer.clearLog();
        STCOMMAND_INPUT_BITMAP input = {0, c.hex, c.length, "caption"};
        ASSERT_EQ(run(SETUP, 13, &input, nullptr), 0);
        std::vector<std::string> expected{hexBytes("0520"), hexBytes("0000")};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(sentFields(), Frames{expected});
    }
}

TEST_F(SetupCommandTest, SignatureKeyGoesAsBytesAndAKeyThatIsNotHexIsLeftOut) {
    runInto<STREPLY_DS_KEY_SETUP>(SETUP, 22, Input(0, {"00A1ff1C"}));
    EXPECT_EQ(sentFields(), (Frames{{hexBytes("0521"), hexBytes("0000"), std::string("\x00\xa1\xff\x1c", 4)}}));

    runInto<STREPLY_DS_KEY_SETUP>(SETUP, 22, Input(0, {"00G1"}));
    EXPECT_EQ(lastPayload(), (std::vector<uint8_t>{0x05, 0x21, FS, 0x00, 0x00, FS, ETX}));
}

// The fiscalization, the key and its enabling carry secrets: the frame log
// shows their data fields as '*', their code and extension as they are.
TEST_F(SetupCommandTest, FramesWithSecretsAreMaskedInTheLog) {
    _vSerial_Set_Log(workDir().c_str(), 1);
    auto log = [this] {
        std::string all;
        for (const std::string& name : zavrotest::listDir(workDir()))
            if (name.rfind("zalog_", 0) == 0) all += zavrotest::readFile(workDir() + name);
        return all;
    };
    struct Case {
        int description;
        std::vector<std::string> texts;
        const char* secret;       // as text in the frame
        const char* secretBytes;  // as the dump's hex columns show it
        bool masked;
    };
    const Case cases[] = {
        {11, {"SENHA1", "b", "c", "d", "e", "f"}, "SENHA1", "53 45 4E 48", true},
        {22, {"C0FFEE5A"}, "C0FFEE5A", "C0 FF EE 5A", true},
        {23, {"CHAVE7"}, "CHAVE7", "43 48 41 56", true},
        {26, {"LIBERA9"}, "LIBERA9", "4C 49 42 45", true},
        {27, {"IM1234"}, "IM1234", "49 4D 31 32", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        runInto<STREPLY_DS_KEY_SETUP>(SETUP, c.description, Input(0, c.texts));
        const std::string logged = log();
        EXPECT_EQ(logged.find(c.secret) == std::string::npos, c.masked);
        EXPECT_EQ(logged.find(c.secretBytes) == std::string::npos, c.masked);
    }
    // The key went to the printer whole.
    EXPECT_EQ(printer.frames()[1].fields.back(), std::string("\xC0\xFF\xEE\x5A", 4));
}

// ---------------------------------------------------------------------------
// Command lines

TEST_F(SetupCommandTest, LineFieldsGoRawOrAsHexByTheOption) {
    runInto<STCOMMAND_REPLY>(FUNCTIONS, LINE, Input(0, {"0A01|0000|AB"}));
    EXPECT_EQ(lastPayload(), (std::vector<uint8_t>{0x0A, 0x01, FS, 0x00, 0x00, FS, 'A', 'B', ETX}));
    for (int option : {1, 2, -1}) {
        SCOPED_TRACE(option);
        runInto<STCOMMAND_REPLY>(FUNCTIONS, LINE, Input(option, {"0A01|0000|AB"}));
        EXPECT_EQ(lastPayload(), (std::vector<uint8_t>{0x0A, 0x01, FS, 0x00, 0x00, FS, 0xAB, ETX}));
    }
    // Two fields: the line ends with the extension.
    runInto<STCOMMAND_REPLY>(FUNCTIONS, LINE, Input(0, {"0a01|0000"}));
    EXPECT_EQ(lastPayload(), (std::vector<uint8_t>{0x0A, 0x01, FS, 0x00, 0x00, ETX}));
}

// 13/3 moves the pieces after an empty one forward and sends the empty ones
// at the end; 13/4 keeps every field in its place.
TEST_F(SetupCommandTest, EmptyPiecesMoveToTheEndOrKeepTheirPlace) {
    struct Case {
        const char* line;
        std::vector<std::string> packed;  // 13/3, after the code and the extension
        std::vector<std::string> kept;    // 13/4
    };
    const std::vector<Case> cases = {
        {"0A01|0000|A|B||C", {"A", "B", "C", ""}, {"A", "B", "", "C"}},
        {"0A01|0000||A", {"A", ""}, {"", "A"}},
        {"0A01|0000|A|", {"A", ""}, {"A", ""}},
        {"0A01|0000|||", {"", "", ""}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> packed{hexBytes("0A01"), hexBytes("0000")};
        packed.insert(packed.end(), c.packed.begin(), c.packed.end());
        std::vector<std::string> kept{hexBytes("0A01"), hexBytes("0000")};
        kept.insert(kept.end(), c.kept.begin(), c.kept.end());

        printer.clearLog();
        runInto<STCOMMAND_REPLY>(FUNCTIONS, LINE, Input(0, {c.line}));
        char text[8] = "";
        STREPLY_COMMAND_LINE block = {text, sizeof text, {}};
        STCOMMAND_INPUT input = {0, {c.line}};
        EXPECT_EQ(run(FUNCTIONS, LINE_WITH_REPLY, &input, &block), 0);
        EXPECT_EQ(sentFields(), (Frames{packed, kept}));
    }
}

TEST_F(SetupCommandTest, TabsAndLineFeedsAreDroppedFromACopyAndCarriageReturnsStay) {
    std::string line = "0A\t01|00\n00|A\tB|C\r";
    const std::string given = line;
    STCOMMAND_INPUT input = {0, {line.c_str()}};
    ASSERT_EQ(run(FUNCTIONS, LINE, &input, nullptr), 0);
    EXPECT_EQ(sentFields(), (Frames{{hexBytes("0A01"), hexBytes("0000"), "AB", "C\r"}}));
    EXPECT_EQ(line, given);
}

TEST_F(SetupCommandTest, LinesThatAreNotSentAndWhatTheyGive) {
    struct Case {
        std::string line;
        int packed;  // 13/3's result
        int kept;    // 13/4's result
    };
    auto fields = [](int count) {
        std::string line = "0A01|0000";
        for (int i = 2; i < count; ++i) line += "|x";
        return line;
    };
    const std::vector<Case> cases = {
        {";0A01|0000|x", 0, 0},
        {"/0A01|0000", 0, 0},
        {"\t;comment after a tab", 0, 0},
        {"0A010000", 14, 14},
        {"", 14, 14},
        {fields(21), 14, 0},
        {fields(33), 14, 14},
        {"0A1|0000|x", 14, 14},
        {"0A01|00G0|x", 14, 14},
        {"|0A01|0000", 0, 14},  // 13/3 takes the first two pieces that are not empty
        {"0A01||0000", 0, 14},
        {"0A01|", 14, 14},
        {"0A01|0000|" + std::string(4086, 'x'), 0, 0},  // 4096 characters
        {"0A01|0000|" + std::string(4087, 'x'), 14, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40) + " (" + std::to_string(c.line.size()) + " characters)");
        for (int description : {LINE, LINE_WITH_REPLY}) {
            printer.clearLog();
            char text[8] = "";
            STREPLY_COMMAND_LINE block = {text, sizeof text, {}};
            STCOMMAND_INPUT input = {0, {c.line.c_str()}};
            const int expected = description == LINE ? c.packed : c.kept;
            EXPECT_EQ(run(FUNCTIONS, description, &input, &block), expected) << "13/" << description;
            // A line that sends gets one frame; the others none.
            const bool sends = expected == 0 && c.line[0] != ';' && c.line[0] != '/' && c.line[0] != '\t';
            EXPECT_EQ(printer.frames().size(), sends ? 1u : 0u) << "13/" << description;
        }
    }
    STCOMMAND_INPUT none = {0, {nullptr}};
    EXPECT_EQ(run(FUNCTIONS, LINE, &none, nullptr), 14);
    EXPECT_TRUE(printer.frames().empty());
}

TEST_F(SetupCommandTest, AHexFieldThatIsNotHexIsLeftOutAndTheLineSentAllTheSame) {
    runInto<STCOMMAND_REPLY>(FUNCTIONS, LINE, Input(1, {"0A01|0000|ABC|12"}));
    EXPECT_EQ(lastPayload(), (std::vector<uint8_t>{0x0A, 0x01, FS, 0x00, 0x00, FS, 0x12, ETX}));
}

TEST_F(SetupCommandTest, TheAnswerIsAppendedToTheReplyTextWhenItFits) {
    printer.script("0A01", "0000", answer({"12", "", "X"}));
    struct Case {
        size_t size;
        const char* before;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {64, "", 0, "12| |X|"},
        {64, "ab|", 0, "ab|12| |X|"},
        {11, "ab|", 0, "ab|12| |X|"},  // exactly room for it and the zero byte
        {10, "ab|", 9, "ab|"},          // one byte short: nothing appended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes after \"" + c.before + "\"");
        std::vector<char> text(c.size, '\0');
        std::snprintf(text.data(), text.size(), "%s", c.before);
        STREPLY_COMMAND_LINE block = {text.data(), static_cast<uint32_t>(c.size), {}};
        STCOMMAND_INPUT input = {0, {"0A01|0000|q"}};
        EXPECT_EQ(run(FUNCTIONS, LINE_WITH_REPLY, &input, &block), c.result);
        EXPECT_STREQ(text.data(), c.after);
        EXPECT_EQ(block.stStatus.usReturnCode, RETURN_CODE);
    }
}

TEST_F(SetupCommandTest, AnAnswerWithoutDataFieldsLeavesTheReplyTextAlone) {
    printer.script("0A01", "0000", answer({}));
    char text[16] = "kept";
    STREPLY_COMMAND_LINE block = {text, sizeof text, {}};
    STCOMMAND_INPUT input = {0, {"0A01|0000"}};
    EXPECT_EQ(run(FUNCTIONS, LINE_WITH_REPLY, &input, &block), 0);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(block.stStatus.usPrinterStatus, PRINTER_STATUS);
}

}  // namespace
