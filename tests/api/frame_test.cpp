// The frame of the exports: the call log at each level, the argument and
// result lines, the first-call work, the closing status query and its
// "LogEvent.txt" entry, missing outputs, and the aliases.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "api_fixture.h"
#include "link/serial_l.h"

using namespace apitest;
using namespace zavrocmd;
using Lines = std::vector<std::string>;

namespace {

class Frame : public ApiTest {};

const std::string STATUS_QUERY_LINE = "HLI ZAVRO_Obter_Estado_Impressora";

// 2021-03-04 05:06:07 local time.
time_t fixedClock() {
    struct tm local = {};
    local.tm_year = 121;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    return mktime(&local);
}

}  // namespace

TEST_F(Frame, LevelOneWritesNameArgumentAndResultLinesInOrder) {
    logAt(1);
    ASSERT_EQ(openByPath(), 0);
    char status[32];
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_EQ(dayLogLines(),
              (Lines{"HLI ZAVRO_Serial_Abrir_Porta_Full_Add", "HLI {\"115200\",\"" + printer.devicePath() + "\"}",
                     "HLO {\"0\"}", STATUS_QUERY_LINE, "HLO {\"0\", \"00000000000000000000\"}"}));
}

TEST_F(Frame, LevelZeroWritesNothing) {
    logAt(0);
    ASSERT_EQ(openByPath(), 0);
    char status[32];
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_TRUE(dayFileLines().empty());
    EXPECT_TRUE(tempLogLines().empty());
}

TEST_F(Frame, LevelTwoKeepsOnlyTheLinesOfFailingCalls) {
    logAt(2);
    ASSERT_EQ(openByPath(), 0);
    char text[64];
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(text), 0);
    EXPECT_TRUE(dayLogLines().empty());
    EXPECT_TRUE(tempLogLines().empty());

    printer.script(CURRENCY_SYMBOL.pszCode, "0000", reply({}, 0x0304));
    EXPECT_EQ(ZAVRO_Obter_Simbolo_Moeda(text), 1);
    EXPECT_EQ(dayLogLines(), (Lines{"HLI ZAVRO_Obter_Simbolo_Moeda", "HLO {\"1\", \"\"}"}));
    EXPECT_TRUE(tempLogLines().empty());
}

TEST_F(Frame, ArgumentLinesShowFlagsAsLettersAndMissingTextsAsEmpty) {
    pointNumberedPorts({});
    logAt(1);
    // A caller whose bool is any byte but zero, as a C program may pass it.
    const auto blockInput =
        reinterpret_cast<int (*)(unsigned char)>(reinterpret_cast<void (*)()>(&ZAVRO_Sys_Bloquear_Entradas));
    EXPECT_EQ(blockInput(7), 0);
    EXPECT_EQ(ZAVRO_Sys_Aguardar_Arquivo(nullptr, 0, false, true), 1);
    EXPECT_EQ(ZAVRO_Serial_Abrir_Porta_Full_Add(9600, nullptr), 1);
    EXPECT_EQ(dayLogLines(), (Lines{"HLI ZAVRO_Sys_Bloquear_Entradas", "HLI {\"T\"}", "HLO {\"0\"}",
                                    "HLI ZAVRO_Sys_Aguardar_Arquivo", "HLI {\"\", \"0\", \"F\", \"T\"}", "HLO {\"1\"}",
                                    "HLI ZAVRO_Serial_Abrir_Porta_Full_Add", "HLI {\"9600\",\"\"}", "HLO {\"1\"}"}));
}

// Each text shows at most its width; six texts of the extended sale at
// theirs still make a line longer than the buffer.
TEST_F(Frame, AnOverlongArgumentLineIsCut) {
    logAt(1);
    std::string text(6000, 'A');
    char* t = &text[0];
    ZAVRO_Fiscal_Vender_Item_AD(t, t, t, 2, t, t, 2, t, 1, 0, 0);
    const Lines lines = dayLogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].size(), LOG_MESSAGE_SIZE - 1);
    EXPECT_EQ(lines[1].substr(0, 10), "HLI {\"AAAA");
}

TEST_F(Frame, AliasesAreTheirExports) {
    logAt(1);
    pointNumberedPorts({1});
    char status[32];
    ASSERT_EQ(CZAVRO_Serial_Abrir_PortaEX(), 0);
    ASSERT_EQ(CZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_EQ(dayLogLines(), (Lines{"HLI ZAVRO_Serial_Abrir_PortaEx", "HLO {\"0\"}", STATUS_QUERY_LINE,
                                    "HLO {\"0\", \"00000000000000000000\"}"}));
}

// The first framed call makes the working folders from the serial number and
// points the day journal at its file; the board type sets the Z ceiling.
TEST_F(Frame, FirstCallMakesTheFoldersAndTheDayJournal) {
    ASSERT_EQ(openByPath(), 0);
    char status[32];
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_TRUE(zavrotest::fileExists("./Temp"));
    EXPECT_TRUE(zavrotest::fileExists(PRINTER_FOLDER + "Temp/temp_ctp.dat"));
    EXPECT_FALSE(clsZavroInterface.bFirstCall);
    EXPECT_FALSE(clsZavroInterface.bPathsPending);
    EXPECT_EQ(clsZavroInterface.iBoardType, 1);
    EXPECT_EQ(clsZavroInterface.iCRZCeiling, 3500);

    // Done once: the next call reads no serial number.
    printer.clearLog();
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_EQ(framesOf(SERIALIZATION_TABLE.pszCode, "0000"), 0u);
}

TEST_F(Frame, BoardTypeSetsTheZCeiling) {
    struct Case {
        const char* serial;
        int boardType;
        int ceiling;
    };
    const Case cases[] = {{"ZA0209BR000000001234", 1, 3500},
                          {"ZA0509BR000000001234", 2, 3000},
                          {"ZA0809BR000000001234", 3, 3500},
                          {"ZAXX09BR000000001234", 3, 3500}};
    ASSERT_EQ(openByPath(), 0);
    for (const Case& c : cases) {
        printer.script(SERIALIZATION_TABLE.pszCode, "0000", serializationReply(c.serial));
        clsZavroInterface.bFirstCall = true;
        char status[32];
        ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0) << c.serial;
        EXPECT_EQ(clsZavroInterface.iBoardType, c.boardType) << c.serial;
        EXPECT_EQ(clsZavroInterface.iCRZCeiling, c.ceiling) << c.serial;
    }
}

TEST_F(Frame, WithoutAutomaticFilesTheFirstCallMakesNoFolders) {
    clsZavroInterface.dwZavroEnableCAT52(0);
    ASSERT_EQ(openByPath(), 0);
    char status[32];
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_FALSE(zavrotest::fileExists("./Temp"));
    EXPECT_EQ(clsZavroInterface.iBoardType, 1);
}

// No serial number: the call fails before its operation and the work stays due.
TEST_F(Frame, AFailedFirstCallSkipsTheOperation) {
    printer.script(SERIALIZATION_TABLE.pszCode, "0000", reply({}, 0x0101));
    ASSERT_EQ(openByPath(), 0);
    char symbol[16] = "x";
    EXPECT_EQ(ZAVRO_Obter_Simbolo_Moeda(symbol), 1);
    EXPECT_STREQ(symbol, "");
    EXPECT_EQ(framesOf(CURRENCY_SYMBOL.pszCode, "0000"), 0u);
    EXPECT_TRUE(clsZavroInterface.bFirstCall);
}

// Working folders or a day journal that cannot be made fail the call before
// its operation with validation word 2048, and the log names the path; the
// work is tried again at the next call. The tests run as root, whom no
// permission stops, so a file stands where a folder must go, or a folder
// where the journal must go; each step clears the obstacle of the one
// before, until nothing is in the way.
TEST_F(Frame, WorkingFilesThatCannotBeMadeFailTheCallWithValidationWord2048) {
    const std::string serial = SERIAL;
    auto folder = [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; };
    auto file = [](const std::string& path) { zavrotest::writeFile(path, ""); };
    auto gone = [](const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0) << path; };
    struct FrameStep {
        std::function<void()> change;
        std::string failing;  // the path the log names; empty: the call goes through
    };
    const FrameStep steps[] = {
        {[&] { file("Temp"); file(serial); }, "./Temp/"},
        {[&] { gone("Temp"); }, PRINTER_FOLDER},
        {[&] { gone(serial); folder(serial); file(serial + "/Temp"); }, PRINTER_FOLDER + "Temp/"},
        {[&] { gone(serial + "/Temp"); folder(serial + "/Temp"); folder(serial + "/Temp/temp_ctp.dat"); },
         PRINTER_FOLDER + "Temp/temp_ctp.dat"},
        {[&] { gone(serial + "/Temp/temp_ctp.dat"); }, ""},
    };
    logAt(1);
    ASSERT_EQ(openByPath(), 0);
    for (const FrameStep& step : steps) {
        SCOPED_TRACE(step.failing);
        step.change();
        printer.clearLog();
        char symbol[16] = "x";
        const size_t before = dayFileLines().size();
        const int result = ZAVRO_Obter_Simbolo_Moeda(symbol);
        // The lines of this call, without the frame dumps of the transport.
        Lines lines;
        const Lines all = dayFileLines();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].rfind("LL", 0) != 0) lines.push_back(all[i]);
        if (step.failing.empty()) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(framesOf(CURRENCY_SYMBOL.pszCode, "0000"), 1u);
            EXPECT_TRUE(zavrotest::fileExists(PRINTER_FOLDER + "Temp/temp_ctp.dat"));
            EXPECT_FALSE(clsZavroInterface.bFirstCall);
            EXPECT_EQ(lines.size(), 2u);  // the name and result lines only
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(statusRecord(), "08000000000000000000");
        EXPECT_EQ(framesOf(CURRENCY_SYMBOL.pszCode, "0000"), 0u);
        EXPECT_TRUE(clsZavroInterface.bFirstCall);
        EXPECT_EQ(lines, (Lines{"HLI ZAVRO_Obter_Simbolo_Moeda", "Nao foi possivel criar " + step.failing,
                                "HLO {\"1\", \"\"}"}));
    }
}

// A board type that cannot be read fails nothing; the work is done again next time.
TEST_F(Frame, AnUnreadBoardTypeLeavesTheWorkDue) {
    clsZavroInterface.dwZavroEnableCAT52(0);
    printer.script(SERIALIZATION_TABLE.pszCode, "0000", reply({}, 0x0101));
    ASSERT_EQ(openByPath(), 0);
    char status[32];
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_EQ(clsZavroInterface.iBoardType, 0);
    printer.script(SERIALIZATION_TABLE.pszCode, "0000", serializationReply(SERIAL));
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_EQ(clsZavroInterface.iBoardType, 1);
}

// The preparation keeps the return code of the call before; the closing
// status query brings fresh status words but keeps the operation's
// validation word.
TEST_F(Frame, ClosingQueryKeepsTheOperationsValidationWord) {
    ASSERT_EQ(openByPath(), 0);
    zavrotest::ReplySpec status;
    status.printerStatus = 0x1234;
    status.fiscalStatus = 0x0040;
    printer.script(PRINTER_STATUS.pszCode, "0000", status);
    char out[700];
    EXPECT_EQ(ZAVRO_Obter_Total_Jornada('T', const_cast<char*>(""), out), 1);
    EXPECT_EQ(statusRecord(), "06020000123400400000");
}

TEST_F(Frame, ABlockedPrinterIsWrittenToTheEventLog) {
    CLK_Set_Now(fixedClock);
    ASSERT_EQ(openByPath(), 0);
    zavrotest::ReplySpec blocked;
    blocked.printerStatus = 0xFFFF;
    blocked.fiscalStatus = 0xFFFF;
    printer.script(PRINTER_STATUS.pszCode, "0000", blocked);
    printer.script(COMMAND_LOG.pszCode, "0000", reply({"0A02 0000 erro"}));
    char status[32];
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    const std::string entry = "Log de Eventos: 2021/03/04 - 05:06:07\nTamanho: 014\n0A02 0000 erro\n";
    EXPECT_EQ(zavrotest::readFile("LogEvent.txt"), entry + entry);
    CLK_Set_Now(nullptr);
}

TEST_F(Frame, AnUnreadableCommandLogWritesNoEvent) {
    ASSERT_EQ(openByPath(), 0);
    zavrotest::ReplySpec blocked;
    blocked.printerStatus = 0xFFFF;
    blocked.fiscalStatus = 0xFFFF;
    printer.script(PRINTER_STATUS.pszCode, "0000", blocked);
    printer.script(COMMAND_LOG.pszCode, "0000", reply({}, 0x0101));
    char status[32];
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_FALSE(zavrotest::fileExists("LogEvent.txt"));
}

// A call whose port the closing query finds closed: the operation's words stay.
TEST_F(Frame, AClosedPortFailsTheOperationAndTheClosingQuery) {
    ASSERT_EQ(openByPath(), 0);
    char status[32];
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    ASSERT_EQ(ZAVRO_Serial_Fechar_Porta(), 0);
    char symbol[16] = "x";
    EXPECT_EQ(ZAVRO_Obter_Simbolo_Moeda(symbol), 1);
    EXPECT_STREQ(symbol, "");
    EXPECT_EQ(statusRecord(), "00000003000000000000");
}

// Exports refuse a missing output with 256 + the argument's number.
TEST_F(Frame, MissingOutputsAreRefused) {
    struct Case {
        const char* name;
        int (*call)();
        const char* validation;
    };
    static char text[1024];
    const Case cases[] = {
        {"status", [] { return ZAVRO_Obter_Estado_Impressora(nullptr); }, "0101"},
        {"status bits", [] { return ZAVRO_Obter_Estado_ImpressoraEX(text, text, text, nullptr); }, "0104"},
        {"command log size", [] { return ZAVRO_Obter_Log_Comandos(text, nullptr); }, "0102"},
        {"message", [] { return ZAVRO_Obter_Mensagem_Erro(text, nullptr); }, "0102"},
        {"daylight saving", [] { return ZAVRO_Obter_Estado_Horario_Verao(nullptr); }, "0101"},
        {"paper cut", [] { return ZAVRO_Obter_Estado_Corte_Papel(nullptr); }, "0101"},
        {"version", [] { return ZAVRO_Obter_Versao_DLL(nullptr); }, "0101"},
        {"item", [] { return ZAVRO_Obter_Informacao_Item(text, nullptr); }, "0102"},
        {"journal total", [] { return ZAVRO_Obter_Total_Jornada('T', const_cast<char*>("01022010"), nullptr); },
         "0103"},
        {"rounding", [] { return ZAVRO_Obter_Arredonda_Trunca_Fabricacao(nullptr, text); }, "0101"},
        {"change", [] { return ZAVRO_Obter_Total_Troco(nullptr); }, "0101"},
    };
    ASSERT_EQ(openByPath(), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), 1) << c.name;
        EXPECT_EQ(statusRecord().substr(0, 4), c.validation) << c.name;
    }
}

// Outputs the export does not clear are logged no further than their width.
TEST_F(Frame, UnclearedOutputsAreLoggedWithinTheirWidth) {
    logAt(1);
    ASSERT_EQ(openByPath(), 0);
    printer.script(ACCUMULATORS.pszCode, "0000", reply({}, 0x0101));
    char change[16];
    std::memset(change, 'z', sizeof change);
    EXPECT_EQ(ZAVRO_Obter_Total_Troco(change), 1);
    EXPECT_EQ(dayLogLines().back(), "HLO {\"1\", \"zzzzzzzzzzzzz\"}");
}
