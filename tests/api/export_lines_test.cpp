// The call log of the coupon exports: their name and argument lines, and
// the calls that end before their result line.
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "link/LogUtils.h"

using namespace documenttest;
using namespace zavrocmd;

namespace {

// Fixture whose tests each start with the call log on at level 1 in the working folder, and then
// read back only the call lines.
class ExportLines : public FiscalTest {
protected:
    void SetUp() override {
        FiscalTest::SetUp();
        // ASSERT so that no test runs with a log that was never switched on, which would leave
        // callLines() empty.
        ASSERT_EQ(ZAVRO_Sys_Log(s(workDir().c_str()), 1), 0);
    }

    // The "HLI" and "HLO" lines of today's log, without their time.
    std::vector<std::string> callLines() const {
        // The file name comes from the library's own clock, so it matches the file the library
        // wrote; on the 5th of the month it is "zalog_05.txt".
        const time_t now = CLK_Now();
        struct tm local = {};
        localtime_r(&now, &local);
        char name[32];
        std::snprintf(name, sizeof name, "zalog_%02d.txt", local.tm_mday);
        std::istringstream in(zavrotest::readFile(workDir() + name));
        std::vector<std::string> lines;
        // Each log line starts with a 10-character time; shorter lines cannot hold a call line and
        // are skipped.
        constexpr size_t TIME_PREFIX = 10;
        for (std::string line; std::getline(in, line);) {
            if (line.size() < TIME_PREFIX) continue;
            const std::string text = line.substr(TIME_PREFIX);
            // rfind with position 0 is a prefix test: it keeps only the "HLI" (name and argument)
            // and "HLO" (result) lines.
            if (text.rfind("HLI", 0) == 0 || text.rfind("HLO", 0) == 0) lines.push_back(text);
        }
        return lines;
    }
};

TEST_F(ExportLines, ASaleLogsItsArgumentsAndResult) {
    // This export logs its bool as "1", while the discount export below logs its flags as letters.
    ASSERT_EQ(ZAVRO_Fiscal_Vender_ItemEX(s("1"), s("ITEM"), s("1"), 3, s("UN"), s("100"), 2, s("F"), 1, true), 0);
    const std::vector<std::string> expected = {"HLI ZAVRO_Fiscal_Vender_ItemEX",
                                               "HLI {\"1\",\"ITEM\",\"1\",\"3\",\"UN\",\"100\",\"2\",\"F\",\"1\",\"1\"}",
                                               "HLO {\"0\"}"};
    EXPECT_EQ(callLines(), expected);
}

TEST_F(ExportLines, ASaleWithoutDecimalPlacesEndsWithoutAResultLine) {
    // The decimal-places query fails with status 0x0101, so the sale stops before its item command
    // is sent.
    printer.script(DECIMAL_PLACES.pszCode, "*", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_Fiscal_Vender_Item(s("1"), s("ITEM"), s("1"), 3, s("UN"), s("100"), 2, s("F"), 1), 1);
    const std::vector<std::string> expected = {
        "HLI ZAVRO_Fiscal_Vender_Item", "HLI {\"1\",\"ITEM\",\"1\",\"3\",\"UN\",\"100\",\"2\",\"F\",\"1\"}"};
    EXPECT_EQ(callLines(), expected);
    EXPECT_EQ(sent(TICKET_SELL_ITEM.pszCode), 0u);
    // The closing status query still ran.
    EXPECT_EQ(printer.frames().back().commandCode(), PRINTER_STATUS.pszCode);
}

// Under the same failure the discount still writes its result line, "HLO {\"1\"}".
TEST_F(ExportLines, ADiscountWithoutDecimalPlacesEndsAsTheFrameDoes) {
    printer.script(DECIMAL_PLACES.pszCode, "*", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_Item(s("10"), 2, true, false), 1);
    const std::vector<std::string> expected = {"HLI ZAVRO_Fiscal_Desconto_Acrescimo_Item",
                                               "HLI {\"10\",\"2\",\"T\",\"F\"}", "HLO {\"1\"}"};
    EXPECT_EQ(callLines(), expected);
    EXPECT_EQ(sent(TICKET_LAST_ITEM_ADJUSTMENT.pszCode), 0u);
}

TEST_F(ExportLines, TheSubtotalWithoutABuildEndsWithoutAResultLine) {
    printer.script(INTERNAL_DATA.pszCode, "*", reply({}, 0x0101));
    // The buffer is filled first, so the empty string checked below shows the export clears its
    // output even when it fails.
    char out[14] = "junk";
    EXPECT_EQ(ZAVRO_Fiscal_Obter_SubTotal(out), 1);
    EXPECT_STREQ(out, "");
    const std::vector<std::string> expected = {"HLI ZAVRO_Fiscal_Obter_SubTotal"};
    EXPECT_EQ(callLines(), expected);
}

// Each alias and each export that shares an operation writes that operation's name. The C-prefixed
// close writes "CupomEx" with a lower-case x.
TEST_F(ExportLines, NameLinesOfTheExportsThatShareAnOperation) {
    char out[14];
    ZAVRO_Fiscal_Dados_Usuario(s("1"), s("A"), s(""), s(""), 2);
    CZAVRO_Fiscal_Dados_Usuario(s("1"), s("A"), s(""), s(""), 2);
    CZAVRO_Fiscal_Fechar_CupomEX(out);
    ZAVRO_Fiscal_Fechar_CupomEX(out);
    ZAVRO_Config_Mensagem_Aplicacao_Auto(s("a"), s("b"));
    ZAVRO_Config_Mensagem_Aplicacao(s("a"), s("b"));
    std::vector<std::string> names;
    for (const std::string& line : callLines())
        if (line.rfind("HLI Z", 0) == 0) names.push_back(line);
    const std::vector<std::string> expected = {
        "HLI ZAVRO_Fiscal_Dados_Consumidor", "HLI ZAVRO_Fiscal_Dados_Consumidor", "HLI ZAVRO_Fiscal_Fechar_CupomEx",
        "HLI ZAVRO_Fiscal_Fechar_CupomEX",   "HLI ZAVRO_Configura_Mensagem_Aplicacao",
        "HLI ZAVRO_Config_Mensagem_Aplicacao"};
    EXPECT_EQ(names, expected);
}

TEST_F(ExportLines, ArgumentLinesKeepTheirOwnSeparators) {
    ZAVRO_Fiscal_Fechar_Cupom(true, false);
    // These exports join their arguments with ", ", while the drawer and item-cancel exports use a
    // bare ",".
    ZAVRO_Fiscal_Cancelar_Item_Parcial(s("001"), s("5"), 0);
    // A null text is logged as "".
    ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(nullptr, true);
    ZAVRO_Gaveta_Abrir('7');
    std::vector<std::string> arguments;
    for (const std::string& line : callLines())
        if (line.rfind("HLI {", 0) == 0) arguments.push_back(line);
    const std::vector<std::string> expected = {"HLI {\"T\", \"F\"}", "HLI {\"001\", \"5\", \"0\"}",
                                               "HLI {\"\",\"T\"}", "HLI {\"7\"}"};
    EXPECT_EQ(arguments, expected);
}

TEST_F(ExportLines, TheQuickCloseLogsTheSubtotalItRead) {
    printer.script(TICKET_SUBTOTAL.pszCode, "*", reply({"0000000000500"}));
    // The payment fails after the subtotal has been read, so the result line shows code 1 together
    // with that subtotal.
    printer.script(TICKET_PAYMENT.pszCode, "*", reply({}, 0x0A0D));
    char out[14];
    EXPECT_EQ(ZAVRO_Fiscal_Fechar_CupomEx(out), 1);
    EXPECT_EQ(callLines().back(), "HLO {\"1\", \"0000000000500\"}");
}

}  // namespace
