// A whole fiscal day through the exports with the automatic files on: after
// every export the guard "temp_jornal_info.dat" must hold the SHA-1 digest
// of the day journal as it stands on disk (computed by coreutils' sha1sum,
// not by the library), XORed with the mask the environment sets.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;
using apitest::reply;
using zavrotest::ReplySpec;

namespace {

constexpr char MASK[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f000112233";
const std::string GUARD = apitest::PRINTER_FOLDER + "Temp/temp_jornal_info.dat";

// The documents the printer holds open.
constexpr uint16_t NO_DOCUMENT_OPEN = 0x0000;
constexpr uint16_t FISCAL_COUPON_OPEN = 0x0001;
constexpr uint16_t NON_FISCAL_OPEN = 0x0008;

ReplySpec withStatus(ReplySpec scripted, uint16_t fiscalStatus) {
    scripted.fiscalStatus = fiscalStatus;
    return scripted;
}

class GuardedDay : public NonFiscalTest {
protected:
    void SetUp() override {
        // The mask in force from the journal's creation on.
        ASSERT_EQ(setenv("ZAVRO_JOURNAL_MASK", MASK, 1), 0);
        NonFiscalTest::SetUp();
        printer.script(VAT_TABLE.pszCode, "*", reply({"Ta", "1800", "0", "Tb", "0700", "0", "Sa", "0500", "0"}));
        printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "*", reply({"S", "N"}));
        printer.script(BRUT_AMOUNT.pszCode, "*", reply({"100000", "90000", "2500"}));
        printer.script(RECEIPT_SUBTOTAL.pszCode, "*", reply({"1250"}));
        nonFiscalTable({"SANGRIA", "SUPRIMENTO", "TAXA ENTREGA"});
        paymentTable({"Dinheiro", "Cartao"});
        // A payment that does not end the coupon leaves it open.
        printer.script(TICKET_PAYMENT.pszCode, "*", withStatus(reply({}), FISCAL_COUPON_OPEN));
    }

    // The printer's counters with the COO, CCF, GNF and GRG of the document
    // about to be printed, and the type of the last document.
    void document(int coo, int ccf, int gnf, int grg, const char* lastType, uint16_t fiscalStatus) {
        std::vector<std::string> data(14, "0");
        data[0] = std::to_string(coo);
        data[3] = std::to_string(gnf);
        data[6] = std::to_string(grg);
        data[7] = std::to_string(ccf);
        printer.script(COUNTERS.pszCode, "0000", reply(data));
        lastDocument(lastType);
        documentOpen(fiscalStatus);
    }

    void sellCouponItems(const std::vector<const char*>& prices) {
        std::vector<ReplySpec> numbers;
        for (size_t n = 1; n <= prices.size(); ++n) numbers.push_back(reply({std::to_string(n)}));
        printer.scriptSequence(TICKET_SELL_ITEM.pszCode, "*", numbers);
        for (const char* price : prices)
            ASSERT_EQ(ZAVRO_Fiscal_Vender_Item(Arg("789"), Arg("PRODUTO"), Arg("2"), 0, Arg("UN"), Arg(price), 2,
                                               Arg("1800"), 1),
                      0);
    }

    // Runs the export and checks the guard against the journal on disk.
    void step(const std::string& what, const std::function<int()>& run) {
        SCOPED_TRACE(what);
        EXPECT_EQ(run(), 0);
        const std::string digest = journaltest::sha1sumOf(JOURNAL);
        ASSERT_FALSE(digest.empty()) << "sha1sum is needed (coreutils)";
        EXPECT_EQ(journaltest::unmaskedGuardDigest(zavrotest::readFile(GUARD), MASK), digest);
    }
};

}  // namespace

TEST_F(GuardedDay, TheGuardHoldsTheJournalAfterEveryExport) {
    // Coupon 201: customer, three items, an item discount, an item void, a
    // partial void, a subtotal discount, two payments, the close.
    document(201, 101, 0, 0, "01", FISCAL_COUPON_OPEN);
    step("customer", [] { return ZAVRO_Fiscal_Dados_Consumidor(Arg("12345678909"), Arg("Maria"), Arg("Rua B"), Arg(""), 2); });
    step("coupon opened", [] { return ZAVRO_Fiscal_Abrir_Cupom(Arg(""), Arg(""), Arg(""), Arg(""), 0); });
    step("three items", [this] {
        sellCouponItems({"1000", "250", "400"});
        return 0;
    });
    step("item discount", [] { return ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(Arg("1"), Arg("100"), 2, true, false); });
    step("item void", [] { return ZAVRO_Fiscal_Cancelar_Item(Arg("2")); });
    step("partial void", [] { return ZAVRO_Fiscal_Cancelar_Item_Parcial(Arg("3"), Arg("1"), 0); });
    step("subtotal discount", [] { return ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(Arg("050"), 2, true, false); });
    step("subtotal increase", [] { return ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(Arg("025"), 2, false, false); });
    step("cash", [] { return ZAVRO_Fiscal_Pagamento(Arg("Dinheiro"), Arg("1000"), 2, Arg(""), Arg("")); });
    step("card", [] { return ZAVRO_Fiscal_Pagamento(Arg("Cartao"), Arg("2275"), 2, Arg(""), Arg("")); });
    printer.script(TICKET_CLOSE.pszCode, "*", withStatus(reply({"", "3275", ""}), NO_DOCUMENT_OPEN));
    step("coupon closed", [] { return ZAVRO_Fiscal_Fechar_Cupom(true, false); });

    // Coupon 202, voided with an item in it.
    document(202, 102, 0, 0, "01", FISCAL_COUPON_OPEN);
    step("second coupon opened", [] { return ZAVRO_Fiscal_Abrir_Cupom(Arg(""), Arg(""), Arg(""), Arg(""), 0); });
    step("its item", [this] {
        sellCouponItems({"999"});
        return 0;
    });
    step("coupon voided", [] { return ZAVRO_Fiscal_Cancelar_Cupom(); });

    // A non-fiscal receipt, 203.
    document(203, 0, 21, 0, "24", NON_FISCAL_OPEN);
    printer.script(RECEIPT_PAYMENT.pszCode, "0000", withStatus(reply({}), NON_FISCAL_OPEN));
    step("receipt opened", [] { return ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0); });
    step("receipt item", [] { return ZAVRO_NaoFiscal_Vender_Item(Arg("03"), Arg("012500"), 3); });
    step("receipt paid", [] { return ZAVRO_NaoFiscal_Pagamento(Arg("CARTAO"), Arg("1250"), 2, Arg(""), Arg("")); });
    step("receipt closed", [] { return ZAVRO_NaoFiscal_Fechar_Comprovante(true); });

    // A managerial report, 204.
    document(204, 0, 22, 7, "29", NON_FISCAL_OPEN);
    step("report opened", [] { return ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(Arg("01")); });
    step("report line", [] { return ZAVRO_NaoFiscal_Imprimir_Linha(Arg("Fechamento de caixa")); });
    step("report closed", [] { return ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial(true); });

    // A withdrawal, 205, then coupon 206 which moves the last receipt into the log.
    document(205, 0, 23, 0, "24", NO_DOCUMENT_OPEN);
    step("withdrawal", [] { return ZAVRO_NaoFiscal_Sangria(Arg("5000"), 2); });
    document(206, 103, 0, 0, "01", FISCAL_COUPON_OPEN);
    step("third coupon opened", [] { return ZAVRO_Fiscal_Abrir_Cupom(Arg(""), Arg(""), Arg(""), Arg(""), 0); });

    // The day went into the journal: each coupon and receipt moved into the
    // log when the next document opened, the other documents as they closed.
    EXPECT_EQ(journalTags(), "MAAALL" "MA" "TT" "SPL" "T" "SP");
    const std::vector<LogEntry> log = journalLog();
    EXPECT_EQ(ticketOf(log[0]).coo, 201);
    EXPECT_EQ(ticketOf(log[6]).coo, 202);
    EXPECT_EQ(ticketOf(log[6]).voided, 'S');
    EXPECT_EQ(std::string(otherDocOf(log[9]).type, 2), "RG");
    EXPECT_EQ(currentTicket().coo, 206);
}
