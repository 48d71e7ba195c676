// The managerial report and the free lines through the exports: the
// month-end rule of older firmware, the lines' code page and attribute tags,
// the blank-line rule and the fifteen-line forms by firmware build, the
// cutting of a long text, and the bar-code line.
#include <string>
#include <vector>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;
using apitest::reply;

namespace {

using Lines = NonFiscalTest;

// The text fields of every line command, one entry per frame.
std::vector<std::string> printedLines(const std::vector<zavrotest::ReceivedFrame>& frames) {
    // A line sent as an empty field still counts; only frames with no field at index 2 are
    // skipped.
    std::vector<std::string> lines;
    for (const zavrotest::ReceivedFrame& frame : frames)
        if (frame.commandCode() == NONFISCAL_PRINT_LINE.pszCode && frame.fields.size() > 2)
            lines.push_back(frame.fields[2]);
    return lines;
}

}  // namespace

TEST_F(Lines, OlderFirmwareOpensNoReportInTheLastMinutesOfAMonth) {
    struct Case {
        const char* build;
        const char* date;
        const char* time;
        bool opened;
    };
    // Build 243 refuses from 23:57:00 on a month's last day. On 31/01, 23:56:59 opens and 23:57:00
    // does not. 29/02/2008 is the last day of a leap February, so it is refused, while 28/02 at
    // 23:58 opens. 30/04 is refused and 30/01 opens. Build 244 opens even at 23:59 on 31/01.
    const Case cases[] = {
        {"243", "31012024", "235659", true},  {"243", "31012024", "235700", false},
        {"243", "29022008", "235959", false}, {"243", "28022008", "235800", true},
        {"243", "30042024", "235900", false}, {"243", "30012024", "235900", true},
        {"244", "31012024", "235900", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + c.date + " " + c.time);
        useBuild(c.build);
        clock(c.date, c.time);
        printer.clearLog();
        const int result = ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(Arg("02"));
        bool clockRead = false;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            clockRead |= frame.commandCode() == REAL_TIME_CLOCK.pszCode;
        // Only build 243 reads the clock at all.
        EXPECT_EQ(clockRead, std::string(c.build) == "243");
        if (c.opened) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(documentFrames(), std::vector<std::string>{"0E01 0004 02"});
        } else {
            EXPECT_EQ(result, 1);
            // A refusal leaves return code 257 and sends no document frame.
            EXPECT_EQ(returnCode(), 257);
            EXPECT_TRUE(documentFrames().empty());
        }
    }
}

TEST_F(Lines, AFailedClockReadEndsTheCallWithoutAResultLine) {
    logAt(1);
    useBuild("243");
    printer.script(REAL_TIME_CLOCK.pszCode, "0000", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(Arg("02")), 1);
    EXPECT_TRUE(documentFrames().empty());
    // At log level 1 the name and argument lines are written, but no result line follows a failed
    // clock read.
    EXPECT_EQ(dayLogLines(), (std::vector<std::string>{"HLI ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial",
                                                       "HLI {\"02\"}"}));
    // The call still ended with the status query.
    EXPECT_EQ(printer.frames().back().commandCode(), PRINTER_STATUS.pszCode);
}

TEST_F(Lines, ALineIsCutConvertedAndItsTagsBecomePrinterCodes) {
    const std::string longText = "<AN>Pre\xE7o<DN> " + std::string(160, 'x');
    ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_Linha(Arg(longText)), 0);
    // An empty text still sends one print-line command with an empty field.
    ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_Linha(Arg("")), 0);
    const std::vector<std::string> lines = printedLines(printer.frames());
    ASSERT_EQ(lines.size(), 2u);
    // 150 characters before the tags shrink: 4 + 5 + 4 + 1 + 136; each tag
    // becomes ESC and the attribute byte (0x20 plus the attributes on).
    EXPECT_EQ(lines[0], std::string("\x1B\x21Pre\x87o\x1B\x20 ") + std::string(136, 'x'));
    EXPECT_EQ(lines[1], "");
}

TEST_F(Lines, EveryTwentiethBlankLineInARowIsADotUpToBuild297) {
    struct Case {
        const char* build;
        const char* twentieth;
    };
    for (const Case& c : {Case{"297", "."}, Case{"298", "  "}}) {
        SCOPED_TRACE(c.build);
        useBuild(c.build);
        ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(Arg("01")), 0);
        printer.clearLog();
        // The empty call at i == 10 lands at index 9, so index 20 holds the twentieth two-space
        // line. Build 297 prints it as "." and build 298 leaves it alone; the empty line between
        // did not restart the count.
        for (int i = 1; i <= 21; ++i) {
            // Empty lines neither count nor break the run.
            if (i == 10) {
                ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_Linha(Arg("")), 0);
            }
            ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_Linha(Arg("  ")), 0);
        }
        const std::vector<std::string> lines = printedLines(printer.frames());
        ASSERT_EQ(lines.size(), 22u);
        EXPECT_EQ(lines[19], "  ");
        EXPECT_EQ(lines[20], c.twentieth);
        EXPECT_EQ(lines[21], "  ");
    }
}

TEST_F(Lines, ALongTextIsCutAtBreaksAndEvery56Characters) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string full(56, 'a');
    // "\r\n" and "\n" both break; the empty line between "\n\n" is dropped. A break right after 56
    // characters adds no empty line. "\n\rA\n" starts with one empty line, and its trailing break
    // adds nothing.
    const Case cases[] = {
        {"A\r\nB\n\nC", {"A", "B", "C"}},
        {full + "b", {full, "b"}},
        {full + "\r\nb", {full, "b"}},
        {"\n\rA\n", {"", "A"}},
        {full, {full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        printer.clearLog();
        ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_LinhaEX(Arg(c.text)), 0);
        EXPECT_EQ(printedLines(printer.frames()), c.lines);
    }
    printer.clearLog();
    // A null text prints one empty line and succeeds.
    ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_LinhaEX(nullptr), 0);
    EXPECT_EQ(printedLines(printer.frames()), std::vector<std::string>{""});
}

TEST_F(Lines, TheFirstRefusedLineEndsALongText) {
    printer.scriptSequence(NONFISCAL_PRINT_LINE.pszCode, "0000", {reply({}), reply({}, 0x0E01)});
    // The second line is refused, so C and D are never sent. The export returns 1 with the
    // refusing line's return code.
    EXPECT_EQ(ZAVRO_NaoFiscal_Imprimir_LinhaEX(Arg("A\nB\nC\nD")), 1);
    EXPECT_EQ(printedLines(printer.frames()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(returnCode(), 0x0E01);
}

TEST_F(Lines, TheArgumentLineShowsAtMost1500CharactersOfALongText) {
    logAt(1);
    const std::string text(3000, 'q');
    ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_LinhaEX(Arg(text)), 0);
    const std::vector<std::string> log = dayLogLines();
    ASSERT_GE(log.size(), 2u);
    // The argument log keeps only the first 1500 characters, while all 3000 are printed: 53 lines
    // of 56 and one of 32.
    EXPECT_EQ(log[1], "HLI {\"" + std::string(1500, 'q') + "\"}");
    size_t printed = 0;
    for (const std::string& line : printedLines(printer.frames())) printed += line.size();
    EXPECT_EQ(printed, 3000u);
}

TEST_F(Lines, FifteenLinesGoAsOneCommandOrLineByLineByBuild) {
    struct Case {
        const char* build;
        int lastUsed;  // the last line given with text (0: none)
        size_t fifteenLineCommands;
        size_t lineCommands;
    };
    const Case cases[] = {
        {"200", 0, 0, 0}, {"200", 3, 0, 3}, {"200", 15, 0, 15}, {"244", 3, 0, 3},
        {"244", 15, 1, 0}, {"268", 14, 0, 14}, {"269", 0, 1, 0},  {"269", 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + std::to_string(c.lastUsed));
        useBuild(c.build);
        std::vector<std::string> texts(15, "");
        if (c.lastUsed > 0) texts[c.lastUsed - 1] = "L" + std::to_string(c.lastUsed);
        // For lastUsed 1, texts[0] is already "L1".
        if (c.lastUsed > 1) texts[0] = "first";
        std::vector<Arg> args(texts.begin(), texts.end());
        printer.clearLog();
        ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_15Linhas(args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                                                    args[7], args[8], args[9], args[10], args[11], args[12],
                                                    args[13], args[14]),
                  0);
        EXPECT_EQ(documentFramesOf(NONFISCAL_FIFTEEN_LINES.pszCode).size(), c.fifteenLineCommands);
        EXPECT_EQ(documentFramesOf(NONFISCAL_PRINT_LINE.pszCode).size(), c.lineCommands);
    }
}

TEST_F(Lines, TheFifteenLineCommandCarriesEveryLineConverted) {
    useBuild("269");
    std::vector<Arg> args;
    for (int i = 1; i <= 15; ++i) args.emplace_back(i == 2 ? std::string("<AS>\xE9") : std::string(60, 'a' + i - 1));
    ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_15Linhas(args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                                                args[7], args[8], args[9], args[10], args[11], args[12], args[13],
                                                args[14]),
              0);
    const std::vector<zavrotest::ReceivedFrame> frames = printer.frames();
    const zavrotest::ReceivedFrame* command = nullptr;
    for (const zavrotest::ReceivedFrame& frame : frames)
        if (frame.commandCode() == NONFISCAL_FIFTEEN_LINES.pszCode) command = &frame;
    ASSERT_NE(command, nullptr);
    // Fields 2 to 16 are the fifteen lines. Each 60-character line goes out as its first 56
    // characters, and the <AS> tag becomes ESC and 0x22.
    ASSERT_EQ(command->fields.size(), 17u);
    EXPECT_EQ(command->fields[2], std::string(56, 'a'));
    EXPECT_EQ(command->fields[3], "\x1B\x22\x82");
    EXPECT_EQ(command->fields[16], std::string(56, 'o'));
}

TEST_F(Lines, ANullLineIsRefusedAsTheFirstArgument) {
    std::vector<Arg> args(15, Arg("x"));
    // The null pointer is the fourteenth line, yet the status record starts "0101" and nothing is
    // sent.
    EXPECT_EQ(ZAVRO_NaoFiscal_Imprimir_15Linhas(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7],
                                                args[8], args[9], args[10], args[11], args[12], nullptr, args[14]),
              1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0101");
    EXPECT_TRUE(documentFrames().empty());
}

TEST_F(Lines, TheBarCodeLineIsTheSequenceAndTheDataByteForByte) {
    ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(0, 50, 0, 0, 3, Arg("789123")), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(5, 60, 2, '1', 1, Arg(std::string(92, '9'))), 0);
    const std::vector<std::string> lines = printedLines(printer.frames());
    ASSERT_EQ(lines.size(), 2u);
    // The width byte 0 goes out as it is.
    const std::string first = std::string("\x1B\x80" "A", 3) + std::string{50, 0, '0', '3'} + "789123";
    // 92 data bytes are still accepted.
    const std::string second = std::string("\x1B\x80\x05", 3) + std::string{60, 2, '1', '1'} + std::string(92, '9');
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], second);
}

TEST_F(Lines, ABarCodeWithoutDataOrWithTooMuchIsRefused) {
    EXPECT_EQ(ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(0, 50, 2, 0, 3, Arg("")), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0601");
    EXPECT_EQ(ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(0, 50, 2, 0, 3, nullptr), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0601");
    // Empty and null data are refused with status "0601". 93 bytes are refused with return code
    // 0x0210, and none of the three calls sends a document frame.
    EXPECT_EQ(ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(0, 50, 2, 0, 3, Arg(std::string(93, '9'))), 1);
    EXPECT_EQ(returnCode(), 0x0210);
    EXPECT_TRUE(documentFrames().empty());
}
