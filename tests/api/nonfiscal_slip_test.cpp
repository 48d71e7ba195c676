// The credit/debit slip and the managerial report through the exports: the
// options by firmware build, the steps that need the slip as the last
// document, and the records the close leaves in the day journal.
#include <string>
#include <vector>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;
using apitest::reply;

namespace {

// With "Cartao" second in the payment table, a name given to the slip exports resolves to "02".
class Slip : public NonFiscalTest {
protected:
    void SetUp() override {
        NonFiscalTest::SetUp();
        paymentTable({"Dinheiro", "Cartao"});
    }
};

}  // namespace

TEST_F(Slip, TheOpeningsOptionChangesAfterBuild300) {
    // The default build sends extension 0000, resolves "Cartao" to "02", and scales 50 at zero
    // decimals to "5000". Build 301 uses 0010 and keeps "1" as typed. Both frames end with "0".
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_CCD(Arg("Cartao"), Arg("50"), 0, Arg("ref")), 0);
    useBuild("301");
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_CCD(Arg("1"), Arg("5000"), 2, Arg("")), 0);
    EXPECT_EQ(documentFrames(), (std::vector<std::string>{"0E30 0000 02|5000|ref|0", "0E30 0010 1|5000||0"}));
}

TEST_F(Slip, ItsVoidSendsPaymentAndAmountOnlyTogether) {
    // Without an amount, the void leaves means and amount empty even when a means is given, as
    // "cartao" shows. Only build 301 with both sends "02|1200" (12 at zero decimals) under
    // extension 0011.
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_CCD(Arg(""), Arg(""), 0, Arg(""), Arg("000123")), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_CCD(Arg("cartao"), Arg(""), 2, Arg("x"), Arg("000124")), 0);
    useBuild("301");
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_CCD(Arg("cartao"), Arg("12"), 0, Arg("x"), Arg("000125")), 0);
    EXPECT_EQ(documentFrames(), (std::vector<std::string>{"0E30 0001 |||000123", "0E30 0001 ||x|000124",
                                                          "0E30 0011 02|1200|x|000125"}));
}

TEST_F(Slip, StepsOnTheSlipNeedItAsTheLastDocument) {
    using Export = int (*)();
    struct Case {
        const char* name;
        Export step;
        const char* lastDocument;
        const char* build;
        const char* extension;  // null: refused with the return code
        int returnCode;
    };
    // Build 301 adds 0010 to each extension. An installment needs type "27". A copy or a reprint
    // takes "27" or "28". Other types are refused with the return code shown.
    const Case cases[] = {
        {"installment", ZAVRO_NaoFiscal_Nova_Parcela_CCD, "27", "300", "0008", 0},
        {"installment", ZAVRO_NaoFiscal_Nova_Parcela_CCD, "27", "301", "0018", 0},
        {"installment on a copy", ZAVRO_NaoFiscal_Nova_Parcela_CCD, "28", "300", nullptr, 0x0E0E},
        {"copy", ZAVRO_NaoFiscal_Nova_Via_CCD, "28", "300", "0002", 0},
        {"copy", ZAVRO_NaoFiscal_Nova_Via_CCD, "27", "301", "0012", 0},
        {"copy of a receipt", ZAVRO_NaoFiscal_Nova_Via_CCD, "24", "300", nullptr, 0x0E0C},
        {"reprint", ZAVRO_NaoFiscal_Reimprimir_CCD, "27", "300", "0004", 0},
        {"reprint", ZAVRO_NaoFiscal_Reimprimir_CCD, "28", "301", "0014", 0},
        {"reprint of a coupon", ZAVRO_NaoFiscal_Reimprimir_CCD, "01", "300", nullptr, 0x0E0D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.build);
        useBuild(c.build);
        lastDocument(c.lastDocument);
        printer.clearLog();
        const int result = c.step();
        if (c.extension == nullptr) {
            EXPECT_EQ(result, 1);
            // The status record's last four characters hold the return code as four lowercase hex
            // digits, so 0x0E0E reads "0e0e".
            EXPECT_EQ(statusRecord().substr(16), [&] {
                char code[8];
                std::snprintf(code, sizeof code, "%04x", c.returnCode);
                return std::string(code);
            }());
            EXPECT_TRUE(documentFrames().empty());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(documentFrames(), std::vector<std::string>{std::string("0E30 ") + c.extension + " |||"});
        }
    }
}

TEST_F(Slip, AnInstallmentIsRecordedWithTheSlipCounter) {
    // The day-first date "16032024" is recorded as "20240316". The counters given are, in order,
    // COO, GNF, CDC and GRG, as the assertions below read them.
    lastDocument("27", "16032024", "111213");
    counters(230, 40, 7, 2);
    ASSERT_EQ(ZAVRO_NaoFiscal_Nova_Parcela_CCD(), 0);
    ASSERT_EQ(journalTags(), "T");
    const journal::OtherDocRecord doc = otherDocOf(journalLog()[0]);
    EXPECT_EQ(std::string(doc.type, 2), "CC");
    EXPECT_EQ(doc.coo, 230);
    EXPECT_EQ(doc.gnf, 40);
    EXPECT_EQ(doc.cdc, 7);
    EXPECT_EQ(doc.grg, 0);
    EXPECT_EQ(std::string(doc.date, 8), "20240316");
    EXPECT_EQ(std::string(doc.time, 6), "111213");
}

TEST_F(Slip, TheCloseRecordsTheDocumentTheLastDocumentTypeNames) {
    struct Case {
        const char* lastDocument;
        const char* record;
        int grg;
        int cdc;
    };
    counters(230, 40, 7, 2);
    // Types "27" and "28" record a "CC" slip with CDC 7. Type "29" records an "RG" report with GRG
    // 2. Type "24" records "CN" with neither counter.
    const Case cases[] = {{"27", "CC", 0, 7}, {"28", "CC", 0, 7}, {"29", "RG", 2, 0}, {"24", "CN", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastDocument);
        lastDocument(c.lastDocument);
        ASSERT_EQ(ZAVRO_NaoFiscal_Fechar_CCD(false), 0);
        const journal::OtherDocRecord doc = otherDocOf(journalLog().back());
        EXPECT_EQ(std::string(doc.type, 2), c.record);
        EXPECT_EQ(doc.grg, c.grg);
        EXPECT_EQ(doc.cdc, c.cdc);
        EXPECT_EQ(doc.coo, 230);
    }
    // The flag chooses the close's extension; the three close exports are one.
    ASSERT_EQ(ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial(true), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Fechar_Comprovante(false), 0);
    EXPECT_EQ(documentFramesOf(NONFISCAL_CLOSE.pszCode),
              (std::vector<std::string>{"0E06 0000", "0E06 0000", "0E06 0000", "0E06 0000", "0E06 0001", "0E06 0000"}));
}

TEST_F(Slip, CountersTheJournalCannotGetMarkItIncomplete) {
    // The counters query fails, yet the close still succeeds with return code 0. The journal
    // writes its record and flags itself inconsistent.
    printer.script(COUNTERS.pszCode, "0000", reply({}, 0x0101));
    lastDocument("29");
    ASSERT_EQ(ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial(false), 0);
    EXPECT_EQ(returnCode(), 0);
    EXPECT_EQ(journalTags(), "T");
    EXPECT_TRUE(journalInconsistent());
}
