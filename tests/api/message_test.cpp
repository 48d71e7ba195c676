// Promotional and application messages: the eight lines as the printer gets
// them (blank runs, bar codes, the split of one text, the Cupom Mania line)
// and the application lines sent now or kept for every close.
#include <string>
#include <vector>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;

namespace {

class Messages : public FiscalTest {
protected:
    int print(std::vector<std::string> lines) {
        lines.resize(8);
        return ZAVRO_Fiscal_Imprimir_Mensagem(&lines[0][0], &lines[1][0], &lines[2][0], &lines[3][0], &lines[4][0],
                                              &lines[5][0], &lines[6][0], &lines[7][0]);
    }
    int printText(std::string text) { return ZAVRO_Fiscal_Imprimir_MensagemEX(&text[0]); }
    std::vector<std::string> sentLines() const { return lastStepOf(TICKET_SALE_MESSAGE.pszCode).texts; }
};

std::vector<std::string> eight(std::vector<std::string> lines) {
    lines.resize(8);
    return lines;
}

TEST_F(Messages, EveryFourthBlankLineInARunIsADot) {
    ASSERT_EQ(print({" ", "  ", " ", " ", " ", "", " ", "x"}), 0);
    // Empty lines neither count nor break the run; the fifth starts a new one.
    EXPECT_EQ(sentLines(), eight({" ", "  ", " ", ".", " ", "", " ", "x"}));
    ASSERT_EQ(print({" ", " ", "x", " ", " ", " ", "", " "}), 0);
    EXPECT_EQ(sentLines(), eight({" ", " ", "x", " ", " ", " ", "", "."}));
}

TEST_F(Messages, LinesAreCutAndGoOutInThePrintersCode) {
    ASSERT_EQ(print({std::string(200, 'a'), "Promo\xe7\xe3o", "<AN>negrito<DN>"}), 0);
    const std::vector<std::string> lines = sentLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::string(150, 'a'));
    EXPECT_EQ(lines[1], "Promo\x87\xc6o");
    EXPECT_EQ(lines[2], "\x1b\x21negrito\x1b\x20");
}

TEST_F(Messages, ABarCodeServesTheNextMessageOnly) {
    ASSERT_EQ(ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(3, 2, 80, 3, 1, 2), 0);
    ASSERT_EQ(print({"a", "b", "7891234"}), 0);
    const std::string sequence = std::string("\x1b\x80\x02\x50\x03\x01", 6) + "2" + "7891234";
    EXPECT_EQ(sentLines()[2], sequence);
    ASSERT_EQ(print({"a", "b", "7891234"}), 0);
    EXPECT_EQ(sentLines()[2], "7891234");
}

TEST_F(Messages, ABarCodeForAnEmptyLineLeavesItEmpty) {
    ASSERT_EQ(ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(2, 0, 80, 3, 0, 0), 0);
    ASSERT_EQ(print({"a", "", "c"}), 0);
    EXPECT_EQ(sentLines()[1], "");
}

TEST_F(Messages, ABarCodeLineOutsideOneToEightIsRefused) {
    EXPECT_EQ(ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(9, 0, 80, 3, 0, 0), 1);
    EXPECT_EQ(ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(0, 0, 80, 3, 0, 0), 1);
    // The export runs the full frame all the same.
    EXPECT_EQ(sent(PRINTER_STATUS.pszCode), 2u);
}

TEST_F(Messages, OneTextIsSplitIntoLines) {
    struct Split {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string long56(56, 'L');
    const Split cases[] = {
        {"abc\r\ndef\n\rghi", {"abc", "def", "ghi"}},
        {"abc\n\ndef", {"abc", "def"}},  // two breaks in a row count as one
        {"abc\n\n\ndef", {"abc", "", "def"}},
        {long56 + "xyz", {long56, "xyz"}},
        {long56 + "\r\nxyz", {long56, "xyz"}},  // the break right after a full line is skipped
        {"1\n2\n3\n4\n5\n6\n7\n8\n9", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"", {}},
    };
    for (const Split& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(printText(c.text), 0);
        EXPECT_EQ(sentLines(), eight(c.lines));
    }
}

TEST_F(Messages, TheCupomManiaLineFollowsTheLastLineWithText) {
    clsZavroInterface.bCupomManiaMessage = true;
    // The coupon's ICMS: 18% of 1000.00 is 180.00.
    printer.script(VAT_TABLE.pszCode, "*", reply({"Ta", "1800", "100000"}));
    ASSERT_EQ(print({"a", "", "c"}), 0);
    const std::vector<std::string> lines = sentLines();
    EXPECT_EQ(lines[2], "c");
    EXPECT_EQ(lines[3].rfind("Total ICMS: R$180,00", 0), 0u) << lines[3];
    // With the eighth line taken there is no room for it.
    ASSERT_EQ(print({"1", "2", "3", "4", "5", "6", "7", "8"}), 0);
    EXPECT_EQ(sentLines()[7], "8");
}

TEST_F(Messages, OlderFirmwareGetsTheLineRewrite) {
    useBuild("243");
    // A digit with more than 30 characters after it gets a blank.
    const std::string run(31, 'a');
    ASSERT_EQ(print({"x1" + run}), 0);
    EXPECT_EQ(sentLines()[0], "x1 " + run);
    useBuild("244");
    clsZavroInterface.iFirmwareBuild = -1;
    clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
    ASSERT_EQ(print({"x1" + run}), 0);
    EXPECT_EQ(sentLines()[0], "x1" + run);
}

TEST_F(Messages, ApplicationLinesAreSentNow) {
    std::string first(50, 'a'), second = "Volte sempre";
    ASSERT_EQ(ZAVRO_Fiscal_Mensagem_Aplicacao(&first[0], &second[0]), 0);
    EXPECT_EQ(lastStepOf(TICKET_APPLICATION_MESSAGES.pszCode),
              (Step{TICKET_APPLICATION_MESSAGES.pszCode, "0000", {std::string(42, 'a'), second}}));
    ASSERT_EQ(ZAVRO_Config_Mensagem_Aplicacao(&second[0], &second[0]), 0);
    EXPECT_EQ(sent(TICKET_APPLICATION_MESSAGES.pszCode), 2u);
}

TEST_F(Messages, KeptApplicationLinesGoOutAtEveryClose) {
    printer.clearLog();
    std::string first = "Obrigado", second = "";
    ASSERT_EQ(ZAVRO_Config_Mensagem_Aplicacao_Auto(&first[0], &second[0]), 0);
    // Kept without the printer.
    EXPECT_TRUE(printer.frames().empty());
    ASSERT_EQ(ZAVRO_Fiscal_Fechar_Cupom(false, false), 0);
    const std::vector<Step> steps = couponSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], (Step{TICKET_APPLICATION_MESSAGES.pszCode, "0000",
                              {std::string(34, ' ') + first, std::string(42, ' ')}}));
    EXPECT_EQ(steps[1], (Step{TICKET_CLOSE.pszCode, "0000", {}}));
    // Both empty: none any more.
    std::string none = "";
    ASSERT_EQ(ZAVRO_Config_Mensagem_Aplicacao_Auto(&none[0], &none[0]), 0);
    ASSERT_EQ(ZAVRO_Fiscal_Fechar_Cupom(false, false), 0);
    EXPECT_EQ(sent(TICKET_APPLICATION_MESSAGES.pszCode), 1u);
}

TEST_F(Messages, KeepingApplicationLinesNeedsBothOfThem) {
    std::string line = "x";
    EXPECT_EQ(ZAVRO_Config_Mensagem_Aplicacao_Auto(&line[0], nullptr), 1);
    EXPECT_FALSE(clsZavroInterface.bApplicationMessages);
}

}  // namespace
