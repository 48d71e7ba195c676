// The coupon's other steps: customer data, payments, discounts and
// increases, voids, subtotals, the close and its options, the quick close
// and the cash drawer; each as the printer gets it and as the day journal
// records it.
#include <string>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;

namespace {

// Builds on FiscalTest, whose scripted printer and journal the helpers below rely on. Each test
// starts from that fixture's default replies unless it scripts its own.
class CouponSteps : public FiscalTest {
protected:
    // An open coupon with one item of 10.00 in the journal.
    void openWithOneItem() {
        // Empty texts and a zero last argument open a coupon, and the open must succeed before the
        // sale.
        ASSERT_EQ(ZAVRO_Fiscal_Abrir_Cupom(s(""), s(""), s(""), s(""), 0), 0);
        // The reply is scripted before the sale so that the sale gets "1" back. Later tests read
        // that item as itemSlot(1).
        printer.script(TICKET_SELL_ITEM.pszCode, "*", reply({"1"}));
        ASSERT_EQ(ZAVRO_Fiscal_Vender_Item(s("1"), s("ITEM"), s("1"), 0, s("UN"), s("1000"), 2, s("F"), 1), 0);
    }
    // Pays with two decimals and empty message lines, so only the means and the amount vary
    // between calls.
    int pay(const char* means, const char* amount = "100") {
        return ZAVRO_Fiscal_Pagamento(s(means), s(amount), 2, s(""), s(""));
    }
};

TEST_F(CouponSteps, CustomerDataAreCutAndChooseTheirExtension) {
    // Each text is five characters past its width, so every field is cut.
    const std::string id(25, '9'), name(35, 'n'), line1(45, 'a'), line2(45, 'b');
    ASSERT_EQ(ZAVRO_Fiscal_Dados_Consumidor(s(id.c_str()), s(name.c_str()), s(line1.c_str()), s(line2.c_str()), 3), 0);
    // The texts come out at 20, 30, 40 and 39 characters, and the last argument 3 gives extension
    // "0002".
    EXPECT_EQ(lastStepOf(TICKET_CUSTOMER_DATA.pszCode),
              (Step{TICKET_CUSTOMER_DATA.pszCode, "0002",
                    {std::string(20, '9'), std::string(30, 'n'), std::string(40, 'a'), std::string(39, 'b')}}));
    // The Dados_Usuario export with last argument 1 gives extension "0000".
    ASSERT_EQ(ZAVRO_Fiscal_Dados_Usuario(s("1"), s("2"), s("3"), s("4"), 1), 0);
    EXPECT_EQ(lastStepOf(TICKET_CUSTOMER_DATA.pszCode).extension, "0000");
}

TEST_F(CouponSteps, PaymentMeansByCodeOrName) {
    // Numeric codes of one or two digits pass unchanged ("3", "03"). Names map to table codes:
    // "DINHEIRO" → "01" and "Cartao Credito" → "02". Both "Vale" and the three-digit "123" end up
    // as "21".
    const std::pair<const char*, const char*> cases[] = {
        {"3", "3"}, {"03", "03"}, {"DINHEIRO", "01"}, {"Cartao Credito", "02"}, {"Vale", "21"}, {"123", "21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_EQ(pay(c.first), 0);
        EXPECT_EQ(lastStepOf(TICKET_PAYMENT.pszCode).texts.at(0), c.second);
    }
}

TEST_F(CouponSteps, ThePaymentAmountHasTwoDecimals) {
    // "12345" with 3 decimals is sent as "1234", cut to two decimals rather than rounded.
    ASSERT_EQ(ZAVRO_Fiscal_Pagamento(s("01"), s("12345"), 3, s("linha um"), s("")), 0);
    EXPECT_EQ(lastStepOf(TICKET_PAYMENT.pszCode),
              (Step{TICKET_PAYMENT.pszCode, "0000", {"01", "1234", "linha um", ""}}));
    // "12" with 0 decimals gains two zeros, "1200", and the 50-character message line is cut to
    // 40.
    ASSERT_EQ(ZAVRO_Fiscal_Pagamento(s("01"), s("12"), 0, s(std::string(50, 'x').c_str()), s("")), 0);
    EXPECT_EQ(lastStepOf(TICKET_PAYMENT.pszCode).texts.at(1), "1200");
    EXPECT_EQ(lastStepOf(TICKET_PAYMENT.pszCode).texts.at(2), std::string(40, 'x'));
}

TEST_F(CouponSteps, ThePaymentRefreshesTheDecimalPlaces) {
    // The reply's first value lands in the quantity decimals and its second in the price decimals.
    printer.script(DECIMAL_PLACES.pszCode, "*", reply({"2", "3"}));
    ASSERT_EQ(pay("01"), 0);
    EXPECT_STREQ(clsZavroInterface.stDecimals.szQuantityDecimals, "2");
    EXPECT_STREQ(clsZavroInterface.stDecimals.szPriceDecimals, "3");
}

TEST_F(CouponSteps, ThePaymentsAreRecordedWithTheTablesNames) {
    openWithOneItem();
    ASSERT_EQ(pay("1", "400"), 0);
    ASSERT_EQ(pay("cartao CREDITO", "600"), 0);
    // The journal keeps the table's spelling, padded to 15 characters, even when the caller wrote
    // "1" or mixed case.
    EXPECT_EQ(textOf(paymentSlot(1).name), "Dinheiro       ");
    EXPECT_EQ(paymentSlot(1).amount, 400);
    EXPECT_EQ(textOf(paymentSlot(2).name), "Cartao Credito ");
    EXPECT_EQ(paymentSlot(2).amount, 600);
    EXPECT_EQ(currentTicket().grossSubtotal, 855);
}

TEST_F(CouponSteps, APaymentThatEndsTheDocumentMarksTheCouponVoided) {
    openWithOneItem();
    // With NO_DOCUMENT in the payment reply, the journal marks the coupon voided and records no
    // payment in slot 1.
    printer.script(TICKET_PAYMENT.pszCode, "*", reply({}, 0, NO_DOCUMENT));
    ASSERT_EQ(pay("01"), 0);
    EXPECT_EQ(currentTicket().voided, 'S');
    EXPECT_EQ(paymentSlot(1).name[0], '\0');
}

// The expected extensions for one discount/increase and percent/value pair on the three adjustment
// exports.
struct Adjustment {
    bool discount;
    bool percent;
    const char* itemExtension;      // last item
    const char* distantExtension;   // item given
    const char* subtotalExtension;  // subtotal
};

TEST_F(CouponSteps, DiscountsAndIncreasesChooseTheirExtensions) {
    // The value "5" with 1 decimal is sent as "50" on the last-item and subtotal exports. On the
    // distant-item export it is sent as "5" when it is a percentage and as "50" otherwise.
    const Adjustment cases[] = {
        {true, true, "0000", "0000", "0002"},
        {true, false, "0004", "0010", "0006"},
        {false, true, "0001", "0001", "0003"},
        {false, false, "0005", "0011", "0007"},
    };
    for (const Adjustment& c : cases) {
        // The trace reads, for example, "10" for a discount by value.
        SCOPED_TRACE(std::to_string(c.discount) + std::to_string(c.percent));
        ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_Item(s("5"), 1, c.discount, c.percent), 0);
        EXPECT_EQ(lastStepOf(TICKET_LAST_ITEM_ADJUSTMENT.pszCode),
                  (Step{TICKET_LAST_ITEM_ADJUSTMENT.pszCode, c.itemExtension, {"50"}}));
        ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(s("002"), s("5"), 1, c.discount, c.percent), 0);
        // The item goes first; a percentage always has two decimals.
        EXPECT_EQ(lastStepOf(TICKET_ITEM_ADJUSTMENT.pszCode),
                  (Step{TICKET_ITEM_ADJUSTMENT.pszCode, c.distantExtension, {"002", c.percent ? "5" : "50"}}));
        ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(s("5"), 1, c.discount, c.percent), 0);
        EXPECT_EQ(lastStepOf(TICKET_SUBTOTAL_ADJUSTMENT.pszCode),
                  (Step{TICKET_SUBTOTAL_ADJUSTMENT.pszCode, c.subtotalExtension, {"50"}}));
    }
}

TEST_F(CouponSteps, ItemAdjustmentsChangeTheItemInTheJournal) {
    openWithOneItem();
    // An increase of 150 on the 1000 item makes its total 1150.
    ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(s("1"), s("150"), 2, false, false), 0);
    EXPECT_EQ(itemSlot(1).increase, 150);
    EXPECT_EQ(itemSlot(1).total, 1150);
    // Voiding that increase uses extension "0001" and restores the total to 1000. The voided 150
    // is kept in cancelledIncrease.
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(s("1"), false), 0);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0001", {"1"}}));
    EXPECT_EQ(itemSlot(1).total, 1000);
    EXPECT_EQ(itemSlot(1).cancelledIncrease, 150);
    // A 10.00 percent discount on 1000 takes 100, leaving 900.
    ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_Item(s("1000"), 2, true, true), 0);
    EXPECT_EQ(itemSlot(1).total, 900);
    // The last-item void sends an empty text with extension "0000" and brings the total back to
    // 1000.
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item(true), 0);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0000", {""}}));
    EXPECT_EQ(itemSlot(1).total, 1000);
}

TEST_F(CouponSteps, SubtotalAdjustmentsAndTheirVoids) {
    openWithOneItem();
    ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(s("500"), 2, true, true), 0);
    EXPECT_EQ(currentTicket().discount, 500);
    EXPECT_EQ(currentTicket().discountKind, 'P');
    EXPECT_EQ(currentTicket().grossSubtotal, 855);
    // true gives extension "0002" and false gives "0003", both with text "01". Only the first
    // clears the recorded discount.
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(true), 0);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0002", {"01"}}));
    EXPECT_EQ(currentTicket().discount, 0);
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(false), 0);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0003", {"01"}}));
}

TEST_F(CouponSteps, ItemVoids) {
    openWithOneItem();
    printer.script(TICKET_SELL_ITEM.pszCode, "*", reply({"2"}));
    // Four units at 250 make this item's total 1000.
    ASSERT_EQ(ZAVRO_Fiscal_Vender_Item(s("2"), s("OUTRO"), s("4"), 0, s("UN"), s("250"), 2, s("F"), 1), 0);
    // The partial void is "15" with 1 decimal, 1.5 units. At 250 each that removes 375 and leaves
    // 625.
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Item_Parcial(s("2"), s("15"), 1), 0);
    // 1.5 of 4 units, in the printer's three decimals.
    EXPECT_EQ(lastStepOf(TICKET_PARTIAL_VOID_ITEM.pszCode),
              (Step{TICKET_PARTIAL_VOID_ITEM.pszCode, "0000", {"2", "1500"}}));
    EXPECT_EQ(itemSlot(2).status, 'P');
    EXPECT_EQ(itemSlot(2).voidedTotal, 375);
    EXPECT_EQ(itemSlot(2).total, 625);
    // Voiding item 1 uses extension "0004" with the item number. Voiding the last item uses the
    // same extension with "000".
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Item(s("1")), 0);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0004", {"1"}}));
    EXPECT_EQ(itemSlot(1).status, 'S');
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Ultimo_Item(), 0);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0004", {"000"}}));
    EXPECT_EQ(itemSlot(2).status, 'S');
}

TEST_F(CouponSteps, TheVoidOfTheOpenCouponIsRecorded) {
    openWithOneItem();
    // The coupon void uses extension "0008" with "01". The journal keeps both totals at 855 and
    // stays consistent.
    ASSERT_EQ(ZAVRO_Fiscal_Cancelar_Cupom(), 0);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0008", {"01"}}));
    const journal::TicketRecord coupon = currentTicket();
    EXPECT_EQ(coupon.voided, 'S');
    EXPECT_EQ(coupon.grossSubtotal, 855);
    EXPECT_EQ(coupon.liquidTotal, 855);
    EXPECT_FALSE(journalInconsistent());
}

struct CloseOption {
    bool a;
    bool b;
    const char* extension;
};

TEST_F(CouponSteps, TheCloseOptions) {
    const CloseOption cases[] = {
        {false, false, "0000"}, {true, false, "0001"}, {false, true, "000C"}, {true, true, "000D"}};
    for (const CloseOption& c : cases) {
        // Each close runs with no coupon opened in this test, on the fixture's default replies.
        ASSERT_EQ(ZAVRO_Fiscal_Fechar_Cupom(c.a, c.b), 0);
        EXPECT_EQ(lastStepOf(TICKET_CLOSE.pszCode), (Step{TICKET_CLOSE.pszCode, c.extension, {}})) << c.a << c.b;
    }
}

TEST_F(CouponSteps, TheCloseRecordsTheNetTotalAndChecksTheCounters) {
    openWithOneItem();
    // The close reply carries 1000 in its second field, which becomes the journal's net total.
    printer.script(TICKET_CLOSE.pszCode, "*", reply({"", "1000", ""}, 0, NO_DOCUMENT));
    printer.script(COUNTERS.pszCode, "*", countersReply(124, 45));
    ASSERT_EQ(ZAVRO_Fiscal_Fechar_Cupom(true, false), 0);
    EXPECT_EQ(currentTicket().liquidTotal, 1000);
    // The printer's COO is not the coupon's.
    EXPECT_TRUE(journalInconsistent());
}

TEST_F(CouponSteps, TheQuickClosePaysTheSubtotalWhole) {
    printer.script(TICKET_SUBTOTAL.pszCode, "*", reply({"0000000001234"}));
    // Thirteen digits plus the terminating null fit the 14 bytes.
    char subtotal[14] = "junk";
    // The subtotal read back is copied out and then paid whole with means "01". The close that
    // follows uses extension "0001".
    ASSERT_EQ(ZAVRO_Fiscal_Fechar_CupomEx(subtotal), 0);
    EXPECT_STREQ(subtotal, "0000000001234");
    EXPECT_EQ(lastStepOf(TICKET_PAYMENT.pszCode),
              (Step{TICKET_PAYMENT.pszCode, "0000", {"01", "0000000001234", "", ""}}));
    EXPECT_EQ(lastStepOf(TICKET_CLOSE.pszCode), (Step{TICKET_CLOSE.pszCode, "0001", {}}));
}

TEST_F(CouponSteps, AQuickCloseWhoseSubtotalFailsGivesZero) {
    // An error code on the subtotal makes the quick close return 1 and write "0". No payment is
    // sent after it.
    printer.script(TICKET_SUBTOTAL.pszCode, "*", reply({}, 0x0102));
    char subtotal[14] = "junk";
    EXPECT_EQ(ZAVRO_Fiscal_Fechar_CupomEX(subtotal), 1);
    EXPECT_STREQ(subtotal, "0");
    EXPECT_EQ(sent(TICKET_PAYMENT.pszCode), 0u);
}

TEST_F(CouponSteps, TheSubtotalFromTheGrossAmounts) {
    char subtotal[14] = "junk";
    // With the default replies the subtotal comes back as "855".
    ASSERT_EQ(ZAVRO_Fiscal_Obter_SubTotal(subtotal), 0);
    EXPECT_STREQ(subtotal, "855");
    // No coupon open and a last document that is not one.
    printer.script(PRINTER_STATUS.pszCode, "*", reply({}, 0, NO_DOCUMENT));
    printer.script(LAST_DOCUMENT.pszCode, "*", reply({"2", "12122026", "101500", "0"}, 0, NO_DOCUMENT));
    // When neither an open coupon nor a last coupon is found, the call returns 1 with an empty
    // text. The status record then ends in "0102".
    EXPECT_EQ(ZAVRO_Fiscal_Obter_SubTotal(subtotal), 1);
    EXPECT_STREQ(subtotal, "");
    EXPECT_EQ(statusRecord().substr(16), "0102");
    // The last coupon, closed.
    printer.script(LAST_DOCUMENT.pszCode, "*", reply({"1", "12122026", "101500", "0"}, 0, NO_DOCUMENT));
    // When the last document's kind is "1", the closed coupon's subtotal "855" is returned.
    EXPECT_EQ(ZAVRO_Fiscal_Obter_SubTotal(subtotal), 0);
    EXPECT_STREQ(subtotal, "855");
}

TEST_F(CouponSteps, OlderFirmwareGivesTheSubtotalInTheCouponStatus) {
    // Build 243 takes the second field of the coupon information, "1234", padded to 13 digits. The
    // gross-amount query is not sent.
    useBuild("243");
    printer.script(TICKET_INFORMATION.pszCode, "*",
                   reply({"123", "1234", "5678", "1", "2", "3", "4", "5", "6", "7", "1"}));
    char subtotal[14] = "junk";
    ASSERT_EQ(ZAVRO_Fiscal_Obter_SubTotal(subtotal), 0);
    EXPECT_STREQ(subtotal, "0000000001234");
    EXPECT_EQ(sent(BRUT_AMOUNT.pszCode), 0u);
}

TEST_F(CouponSteps, TheCashDrawer) {
    ASSERT_EQ(ZAVRO_Impressora_Abrir_Gaveta(), 0);
    // One call of the older drawer export sends two drawer steps.
    EXPECT_EQ(stepsOf(CASH_DRAWER_OPEN.pszCode).size(), 2u);
    // The second step decides.
    printer.scriptSequence(CASH_DRAWER_OPEN.pszCode, "*", {reply({}, 0x0101), reply()});
    EXPECT_EQ(ZAVRO_Gaveta_Abrir('2'), 0);
    printer.scriptSequence(CASH_DRAWER_OPEN.pszCode, "*", {reply(), reply({}, 0x0101)});
    EXPECT_EQ(ZAVRO_Gaveta_Abrir('2'), 1);

    // Starting from false, the first check can only pass if the export wrote true.
    bool open = false;
    // "S" reads as open and "N" as closed.
    printer.script(CASH_DRAWER_STATE.pszCode, "*", reply({"S"}));
    ASSERT_EQ(ZAVRO_Gaveta_Obter_Estado(&open), 0);
    EXPECT_TRUE(open);
    printer.script(CASH_DRAWER_STATE.pszCode, "*", reply({"N"}));
    ASSERT_EQ(ZAVRO_Gaveta_Obter_Estado(&open), 0);
    EXPECT_FALSE(open);
}

}  // namespace
