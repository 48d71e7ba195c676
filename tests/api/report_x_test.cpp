// The X report through its exports over the emulated printer: printed and
// recorded in the day journal, or its text saved into a file piece by piece
// in the host's code page, with the closing lines the library writes on
// build 269, the path refused before anything is sent, and the call log.
#include <string>
#include <vector>

#include "document_fixture.h"

namespace {

using namespace documenttest;
using namespace zavrocmd;
using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::ReplySpec;
using zavrotest::writeFile;

constexpr char REPORT_FILE[] = "leitura_x.txt";

class ReportX : public NonFiscalTest {
protected:
    // A piece of the report's text: field 6, the more-text flag (field 7),
    // then its lines.
    ReplySpec piece(std::vector<std::string> lines, bool more, uint16_t returnCode = 0) const {
        lines.insert(lines.begin(), {"0000", more ? "S" : "N"});
        return reply(lines, returnCode);
    }
    // The first piece (option 1) and the further ones (option 3).
    void pieces(const ReplySpec& first, const std::vector<ReplySpec>& further = {}) {
        printer.script(X_REPORT.pszCode, "0001", first);
        if (!further.empty()) printer.scriptSequence(X_REPORT.pszCode, "0003", further);
    }
    int save(const char* path = REPORT_FILE) { return ZAVRO_RelatorioFiscal_Salvar_LeituraX(Arg(path)); }
    // Files of the working folder other than the report and the working
    // folders: a temporary one left behind would be here.
    static std::vector<std::string> strayFiles() {
        std::vector<std::string> names;
        for (const std::string& name : listDir("."))
            if (name != REPORT_FILE && name != SERIAL && name != "Temp") names.push_back(name);
        return names;
    }
    std::vector<std::string> reportExtensions() const {
        std::vector<std::string> extensions;
        for (const Step& step : stepsOf(X_REPORT.pszCode)) {
            EXPECT_TRUE(step.texts.empty());
            extensions.push_back(step.extension);
        }
        return extensions;
    }
};

TEST_F(ReportX, ThePrintedReportIsRecordedInTheDayJournalAsLX) {
    lastDocument("03", "16032024", "173005");
    counters(102);
    ASSERT_EQ(ZAVRO_RelatorioFiscal_LeituraX(), 0);
    EXPECT_EQ(reportExtensions(), (std::vector<std::string>{"0000"}));
    const std::vector<LogEntry> log = journalLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().tag, 'T');
    const journal::OtherDocRecord record = otherDocOf(log.back());
    EXPECT_EQ(record.coo, 102);
    EXPECT_EQ(std::string(record.type, 2), "LX");
    EXPECT_EQ(std::string(record.date, 8), "20240316");
    EXPECT_EQ(std::string(record.time, 6), "173005");
    EXPECT_FALSE(journalInconsistent());
    // With the segmented download off the journal memory is not read.
    EXPECT_EQ(sent(MFD_READING.pszCode), 0u);

    // A report the printer refuses records nothing.
    printer.script(X_REPORT.pszCode, "0000", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_RelatorioFiscal_LeituraX(), 1);
    EXPECT_EQ(journalLog().size(), log.size());
    EXPECT_EQ(returnCode(), 0x0101);
}

// Option 1 gives the first piece, option 3 each further one while field 7
// says "S"; each piece's lines reach the file converted from the printer's
// code page, whatever they hold on a build other than 269.
TEST_F(ReportX, TheSavedReportHoldsEveryPieceInTheHostsCodePage) {
    pieces(piece({"LEITURA X", "REDU\x80\xC7O"}, true),
           {piece({"MEIOS DE PAGAMENTO", "DINHEIRO"}, true), piece({"FIM"}, false)});
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(reportExtensions(), (std::vector<std::string>{"0001", "0003", "0003"}));
    EXPECT_EQ(readFile(REPORT_FILE), "LEITURA X\nREDU\xC7\xC3O\nMEIOS DE PAGAMENTO\nDINHEIRO\nFIM\n");
    EXPECT_TRUE(strayFiles().empty()) << ::testing::PrintToString(strayFiles());
}

// The printer's return code is kept in the status record; the text it gave
// is written all the same.
TEST_F(ReportX, ARefusedPieceIsWrittenAndLeavesItsReturnCode) {
    pieces(piece({"PARCIAL"}, false, 0x0203));
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(readFile(REPORT_FILE), "PARCIAL\n");
    EXPECT_EQ(returnCode(), 0x0203);
}

// Argument 1 must name a file that can be created: checked before the
// printer is asked for anything.
TEST_F(ReportX, APathThatCannotBeCreatedIsRefusedBeforeAnyCommand) {
    struct Case {
        const char* path;
        const char* status;
    };
    const Case cases[] = {
        {"sem_pasta/leitura.txt", "08010000000000000000"},
        {"", "06010000000000000000"},
    };
    pieces(piece({"LEITURA X"}, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        printer.clearLog();
        EXPECT_EQ(save(c.path), 1);
        EXPECT_EQ(statusRecord(), c.status);
        EXPECT_EQ(sent(X_REPORT.pszCode), 0u);
        EXPECT_FALSE(fileExists("sem_pasta"));
    }
}

// A piece that does not come fails the report, and the file the path named
// before stays as it was.
TEST_F(ReportX, ALostPieceLeavesTheEarlierFile) {
    writeFile(REPORT_FILE, "before");
    ReplySpec silent = piece({"NUNCA"}, false);
    silent.fault = zavrotest::Fault::Silence;
    pieces(piece({"LEITURA X"}, true), {silent});
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(readFile(REPORT_FILE), "before");
    EXPECT_TRUE(strayFiles().empty()) << ::testing::PrintToString(strayFiles());
}

class ReportXBuild269 : public ReportX {
protected:
    void SetUp() override {
        ReportX::SetUp();
        useBuild("269");
        printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                       reply({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.00.05", "0", "0", "0"}));
        std::vector<std::string> counterFields(14, "0");
        counterFields[1] = "17";       // CRZ
        counterFields[11] = "123456";  // counter 12
        printer.script(COUNTERS.pszCode, "0000", reply(counterFields));
        printer.script(OPERATIONAL_TIMES.pszCode, "*", reply({"01:02:03", "04:05:06"}));
        printer.script(OPERATOR.pszCode, "*", reply({"JOAO"}));
        clock("05032012", "102030");
        std::vector<std::string> fiscalization(12, "");  // fields 6 to 17
        fiscalization[8] = "0-1";                        // ECF number
        fiscalization[9] = "0002";                       // store number
        printer.script(FISCALIZATION_TABLE.pszCode, "*", reply(fiscalization));
        std::vector<std::string> accumulators(21, "0");
        accumulators[0] = "1234567890";
        printer.script(ACCUMULATORS.pszCode, "*", reply(accumulators));
        printer.script(GRAND_TOTAL_CODE.pszCode, "*", reply({"ABCDEFGHIJ"}));
    }
};

// The text ends with the piece that holds "MEIOS DE PAGAMENTO"; the library
// writes the closing lines: documents not issued (counter 12), the two
// operating times, the Z reports left (3000 - CRZ), the serial fields, the
// ECF and store numbers (letters and digits only), the operator, the grand
// total coded digit by digit, the clock and the serial number.
TEST_F(ReportXBuild269, TheTextEndsAtThePaymentMeansAndTheLibraryWritesTheClosingLines) {
    pieces(piece({"LEITURA X"}, true),
           {piece({"MEIOS DE PAGAMENTO", "DINHEIRO"}, true), piece({"NAO LIDA"}, false)});
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(reportExtensions(), (std::vector<std::string>{"0001", "0003"}));
    const std::string sp19(19, ' ');
    const std::string closing = "Comprovante N\xE3o Emitido:" + std::string(28, ' ') + "3456\n" +
                                "Tempo Emitindo Doc. Fiscal:" + std::string(21, ' ') + "01:02:03\n" +
                                "Tempo Operacional:" + std::string(30, ' ') + "04:05:06\n" +
                                "Qtd. Redu\xE7\xF5" "es Restantes:" + std::string(28, ' ') + "2983\n" +
                                "N\xFAmero s\xE9rie MFD:" + std::string(19, ' ') + "              ECF-IF\n" +
                                std::string(56, '-') + "\n" +
                                "ZAVRO               " + std::string(16, ' ') + "         QR-P31 GXII\n" +
                                "ECF-IF VERS\xC3O:01.00.05 ECF:01" + sp19 + "LJ:0002\nOPR:JOAO\n" +
                                "AAAAAAAABCDEFGHIJA" + sp19 + "05/03/2012 10:20:30\n" +
                                "FAB:" + SERIAL + std::string(30, ' ') + "BR";
    EXPECT_EQ(readFile(REPORT_FILE), "LEITURA X\nMEIOS DE PAGAMENTO\nDINHEIRO\n" + closing);
}

TEST_F(ReportXBuild269, AFailedClosingQueryFailsTheReportAndWritesNoFile) {
    pieces(piece({"MEIOS DE PAGAMENTO"}, true));
    printer.script(GRAND_TOTAL_CODE.pszCode, "*", reply({}, 0x0101));
    EXPECT_EQ(save(), 1);
    EXPECT_FALSE(fileExists(REPORT_FILE));
}

TEST_F(ReportX, TheExportsLogTheirLines) {
    logAt(1);
    pieces(piece({"LEITURA X"}, false));
    const size_t before = dayLogLines().size();
    ASSERT_EQ(ZAVRO_RelatorioFiscal_LeituraX(), 0);
    ASSERT_EQ(CZAVRO_RelatorioFiscal_LeituraX(), 0);
    ASSERT_EQ(ZAVRO_RelatorioFiscal_Salvar_LeituraX(Arg(REPORT_FILE)), 0);
    ASSERT_EQ(CZAVRO_RelatorioFiscal_Salvar_LeituraX(Arg("sem_pasta/x.txt")), 1);
    const std::vector<std::string> lines = dayLogLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
              (std::vector<std::string>{"HLI ZAVRO_RelatorioFiscal_LeituraX", "HLO {\"0\"}",
                                        "HLI ZAVRO_RelatorioFiscal_LeituraX", "HLO {\"0\"}",
                                        "HLI ZAVRO_RelatorioFiscal_Salvar_LeituraX", "HLI {\"leitura_x.txt\"}",
                                        "HLO {\"0\"}", "HLI ZAVRO_RelatorioFiscal_Salvar_LeituraX",
                                        "HLI {\"sem_pasta/x.txt\"}", "HLO {\"1\"}"}));
}

}  // namespace
