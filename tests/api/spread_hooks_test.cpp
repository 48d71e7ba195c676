// The segmented journal file kept in step by every document export, with the
// download switched on: the operations that bring the file up to date before
// their command, and those that append their document's journal data after
// it; a failure of the file never changes a document's result or status.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "segmented_journal.h"

namespace {

using namespace documenttest;
using namespace zavrocmd;
using zavrotest::readFile;
using zavrotest::ReplySpec;
using zavrotest::writeFile;

const std::string SEGMENTED = zavrotest::segmentedStem(SERIAL) + ".bin";
// The file's header and data before the document (COOs 90 to 100), and the
// document's reading.
const std::string DAY = zavrotest::segmentedHeader("001", 90, 100) + "day";
const std::string DOCUMENT = zavrotest::readingHeader("001", 101, 101) + "doc";

struct HookRow {
    const char* name;
    std::function<int()> call;
    const char* command;  // the code of the document's own command
    bool before;          // the file is brought up to date before the command
    bool after;           // the document's journal data is appended after it
    const char* type;     // the last document's type the operation needs
};

class SpreadHooks : public NonFiscalTest {
protected:
    void SetUp() override {
        NonFiscalTest::SetUp();
        ASSERT_EQ(ZAVRO_Download_Segmentado_MFD(true), 0);
        // The printer folder, made by the first call of the process.
        ::mkdir(apitest::PRINTER_FOLDER.c_str(), 0777);
        counters(101);
        printer.script(MF_READING.pszCode, "*", reply({"N"}));
    }

    // Runs the row with the file at the COO given and the printer at 101;
    // the frames' positions of the first journal reading and of the command
    // (-1 when absent), and the result.
    struct Run {
        int result;
        int reading;
        int command;
    };
    Run run(const HookRow& row, int fileLast, const char* type) {
        writeFile(SEGMENTED, zavrotest::segmentedHeader("001", 90, fileLast) + "day");
        lastDocument(type);
        printer.script(MFD_READING.pszCode, "*", zavrotest::readingPart(DOCUMENT));
        printer.clearLog();
        Run outcome{row.call(), -1, -1};
        const std::vector<zavrotest::ReceivedFrame> frames = printer.frames();
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string code = frames[i].commandCode();
            if (code == MFD_READING.pszCode && outcome.reading < 0) outcome.reading = static_cast<int>(i);
            if (code == row.command && outcome.command < 0) outcome.command = static_cast<int>(i);
        }
        return outcome;
    }

    apitest::Texts t;
};

TEST_F(SpreadHooks, EachDocumentKeepsTheFileInStep) {
    int index = 0;
    const HookRow rows[] = {
        {"Fiscal_Cancelar_Cupom", [] { return ZAVRO_Fiscal_Cancelar_Cupom(); }, TICKET_VOID.pszCode, false, true,
         "01"},
        {"Fiscal_Cancelar_CupomEX", [] { return ZAVRO_Fiscal_Cancelar_CupomEX(); }, TICKET_VOID.pszCode, false, true,
         "01"},
        {"Fiscal_Fechar_Cupom", [] { return ZAVRO_Fiscal_Fechar_Cupom(false, false); }, TICKET_CLOSE.pszCode, false,
         true, "01"},
        {"NaoFiscal_Cancelar_Pagamento",
         [&] { return ZAVRO_NaoFiscal_Cancelar_Pagamento(t("01"), t("02"), t("100"), 2); },
         RECEIPT_PAYMENT_REVERSAL.pszCode, false, true, "01"},
        {"NaoFiscal_Cancelar_Comprovante", [] { return ZAVRO_NaoFiscal_Cancelar_Comprovante(); },
         NONFISCAL_VOID.pszCode, false, true, "01"},
        {"NaoFiscal_Cancelar_ComprovanteEX", [] { return ZAVRO_NaoFiscal_Cancelar_ComprovanteEX(); },
         NONFISCAL_VOID.pszCode, false, true, "24"},
        {"NaoFiscal_Fechar_Comprovante", [] { return ZAVRO_NaoFiscal_Fechar_Comprovante(false); },
         NONFISCAL_CLOSE.pszCode, false, true, "01"},
        {"NaoFiscal_Nova_Parcela_CCD", [] { return ZAVRO_NaoFiscal_Nova_Parcela_CCD(); },
         CREDIT_DEBIT_SLIP.pszCode, false, true, "27"},
        {"NaoFiscal_Nova_Via_CCD", [] { return ZAVRO_NaoFiscal_Nova_Via_CCD(); }, CREDIT_DEBIT_SLIP.pszCode, false,
         true, "27"},
        {"NaoFiscal_Reimprimir_CCD", [] { return ZAVRO_NaoFiscal_Reimprimir_CCD(); }, CREDIT_DEBIT_SLIP.pszCode,
         false, true, "27"},
        {"NaoFiscal_Abrir_Relatorio_Gerencial", [&] { return ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(t("01")); },
         NONFISCAL_OPEN.pszCode, true, false, "01"},
        {"RelatorioFiscal_LeituraX", [] { return ZAVRO_RelatorioFiscal_LeituraX(); }, X_REPORT.pszCode, true, true,
         "03"},
        {"RelatorioFiscal_Leitura_MF",
         [&] { return ZAVRO_RelatorioFiscal_Leitura_MF(t("1"), t("2"), 4, nullptr, t(""), nullptr, 0); },
         MF_READING.pszCode, true, true, "01"},
        {"Config_Aliquota", [&] { return ZAVRO_Config_Aliquota(t("1800"), false); }, SETUP_ADD_VAT.pszCode, true,
         true, "01"},
        {"Config_Relatorio_Gerencial", [&] { return ZAVRO_Config_Relatorio_Gerencial(t("Sangria")); },
         SETUP_ADD_MANAGER_REPORT.pszCode, true, true, "01"},
        {"Config_Forma_Pagamento", [&] { return ZAVRO_Config_Forma_Pagamento(false, t("05"), t("Cheque")); },
         SETUP_ADD_PAYMENT.pszCode, true, true, "01"},
        {"Config_Totalizador_NaoFiscal", [&] { return ZAVRO_Config_Totalizador_NaoFiscal(t("Recarga"), &index); },
         SETUP_ADD_NONFISCAL_TOTALIZER.pszCode, true, true, "01"},
        {"Config_Horario_Verao", [] { return ZAVRO_Config_Horario_Verao(); }, SETUP_SUMMER_TIME.pszCode, false, true,
         "01"},
        {"Config_ReducaoZ_Automatica", [] { return ZAVRO_Config_ReducaoZ_Automatica(true); }, Z_REPORT_AUTO.pszCode,
         true, false, "01"},
        {"Config_Operador", [&] { return ZAVRO_Config_Operador(t("Ana")); }, OPERATOR_SET.pszCode, true, true, "01"},
    };
    for (const HookRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The file one document behind: the first hook of the operation reads it.
        Run behind = run(row, 100, row.type);
        ASSERT_EQ(behind.result, 0);
        ASSERT_GE(behind.command, 0);
        ASSERT_GE(behind.reading, 0);
        EXPECT_EQ(behind.reading < behind.command, row.before);
        EXPECT_EQ(readFile(SEGMENTED), zavrotest::segmentedHeader("001", 90, 101) + "day" + "doc");

        // The file in step and a credit/debit slip as the last document: only
        // the hook after the command reads (the slip's data again).
        Run level = run(row, 101, "27");
        ASSERT_EQ(level.result, 0);
        EXPECT_EQ(level.reading >= 0, row.after);
        if (row.after) {
            EXPECT_GT(level.reading, level.command);
        }
    }
}

// The document's answer stays in the status record when the file's reading
// fails, and the document's result does not change.
TEST_F(SpreadHooks, AFailedReadingLeavesTheDocumentsOutcome) {
    writeFile(SEGMENTED, DAY);

    lastDocument("01");
    printer.script(MFD_READING.pszCode, "*", reply({"N", "0", ""}, 0x0A0B));
    ASSERT_EQ(ZAVRO_NaoFiscal_Fechar_Comprovante(false), 0);
    EXPECT_EQ(sent(MFD_READING.pszCode), 1u);
    EXPECT_EQ(statusRecord(), "00000000000000000000");
    EXPECT_EQ(readFile(SEGMENTED), DAY);

    printer.script(NONFISCAL_CLOSE.pszCode, "*", reply({}, 0x0401));
    EXPECT_EQ(ZAVRO_NaoFiscal_Fechar_Comprovante(false), 1);
    EXPECT_EQ(returnCode(), 0x0401);
    EXPECT_EQ(sent(MFD_READING.pszCode), 1u);
}

}  // namespace
