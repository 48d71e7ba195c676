// A whole sale through the exports, as a point-of-sale program runs it: the
// frames of every step, then the coupon as the day journal recorded it.
#include <deque>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;

namespace {

class SaleScenario : public FiscalTest {
protected:
    void SetUp() override {
        FiscalTest::SetUp();
        // The customer data go out before the coupon opens (COO 122 then),
        // and belong to the coupon that follows.
        printer.script(TICKET_CUSTOMER_DATA.pszCode, "*", reply({}, 0, NO_DOCUMENT));
        printer.scriptSequence(COUNTERS.pszCode, "*", {countersReply(122, 44), countersReply(123, 45)});
        printer.scriptSequence(TICKET_SELL_ITEM.pszCode, "*", {reply({"001"}), reply({"002"})});
        printer.script(TICKET_CLOSE.pszCode, "*", reply({"", "805", ""}, 0, NO_DOCUMENT));
    }

    void runSale() {
        ASSERT_EQ(ZAVRO_Fiscal_Abrir_Cupom(c("123.456.789-09"), c("Jos\xe9 da Silva"), c("Rua A, 1"), c("Centro"), 2), 0);
        ASSERT_EQ(ZAVRO_Fiscal_Vender_Item(c("7891234-5/6"), c("Caf\xe9 torrado"), c("1500"), 3, c("KG"), c("1505"), 3,
                                           c("1800"), 1),
                  0);
        ASSERT_EQ(ZAVRO_Fiscal_Vender_Item(c("2"), c("P\xe3o"), c("2"), 0, c(""), c("350"), 2, c("ff"), 2), 0);
        ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_Item(c("10"), 0, true, true), 0);
        ASSERT_EQ(ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(c("050"), 2, true, false), 0);
        ASSERT_EQ(ZAVRO_Fiscal_Pagamento(c("cartao credito"), c("805"), 2, c("Obrigado"), c("")), 0);
        ASSERT_EQ(ZAVRO_Fiscal_Fechar_Cupom(true, false), 0);
        ASSERT_EQ(ZAVRO_Gaveta_Abrir('1'), 0);
    }

    // A caller's text in a buffer of its own (the exports take char*).
    char* c(const std::string& text) {
        texts.push_back(text);
        return &texts.back()[0];
    }
    std::deque<std::string> texts;
};

TEST_F(SaleScenario, EveryStepSendsItsFrame) {
    runSale();
    const std::vector<Step> expected = {
        // Customer data at position 2, cut and in code page 850; the opening.
        {TICKET_CUSTOMER_DATA.pszCode, "0001", {"123.456.789-09", "Jos\x82 da Silva", "Rua A, 1", "Centro"}},
        {TICKET_OPEN.pszCode, "0000", {"", ""}},
        // Quantity 1500 of 3 decimals stays, price 1505 of 3 decimals loses
        // its last digit; the code keeps letters and digits; rate 1800 is Ta.
        {TICKET_SELL_ITEM.pszCode, "0000", {"789123456", "Caf\x82 torrado", "1500", "KG", "150", "Ta"}},
        // Quantity 2 of no decimals gets three zeros; no unit is "UN"; "ff" is F.
        {TICKET_SELL_ITEM.pszCode, "0001", {"2", "P\xc6o", "2000", "UN", "350", "F"}},
        // 10% with no decimals is 1000 hundredths, on the last item.
        {TICKET_LAST_ITEM_ADJUSTMENT.pszCode, "0000", {"1000"}},
        // An amount of 0.50 off the subtotal.
        {TICKET_SUBTOTAL_ADJUSTMENT.pszCode, "0006", {"050"}},
        // The payment named in another letter case is the table's second.
        {TICKET_PAYMENT.pszCode, "0000", {"02", "805", "Obrigado", ""}},
        {TICKET_CLOSE.pszCode, "0001", {}},
        {CASH_DRAWER_OPEN.pszCode, "0000", {}},
        {CASH_DRAWER_OPEN.pszCode, "0001", {}},
    };
    EXPECT_EQ(couponSteps(), expected);
}

TEST_F(SaleScenario, SalesAndDiscountsUseTheDecimalPlacesReadJustBefore) {
    runSale();
    std::vector<std::string> order;
    for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
        const std::string code = frame.commandCode();
        if (code == DECIMAL_PLACES.pszCode || code == TICKET_SELL_ITEM.pszCode ||
            code == TICKET_SUBTOTAL_ADJUSTMENT.pszCode || code == TICKET_PAYMENT.pszCode)
            order.push_back(code);
    }
    const std::vector<std::string> expected = {
        DECIMAL_PLACES.pszCode, TICKET_SELL_ITEM.pszCode,           DECIMAL_PLACES.pszCode, TICKET_SELL_ITEM.pszCode,
        DECIMAL_PLACES.pszCode, TICKET_LAST_ITEM_ADJUSTMENT.pszCode, DECIMAL_PLACES.pszCode,
        TICKET_SUBTOTAL_ADJUSTMENT.pszCode, DECIMAL_PLACES.pszCode, TICKET_PAYMENT.pszCode};
    EXPECT_EQ(order, expected);
}

TEST_F(SaleScenario, TheDayJournalHoldsTheCoupon) {
    runSale();
    const journal::TicketRecord coupon = currentTicket();
    EXPECT_EQ(coupon.coo, 123);
    EXPECT_EQ(coupon.ccf, 45);
    EXPECT_EQ(coupon.gnf, 0);
    EXPECT_EQ(textOf(coupon.date), "20261212");
    EXPECT_EQ(coupon.grossSubtotal, 855);
    EXPECT_EQ(coupon.discount, 50);
    EXPECT_EQ(coupon.discountKind, 'V');
    EXPECT_EQ(coupon.liquidTotal, 805);
    EXPECT_EQ(coupon.voided, 'N');
    EXPECT_EQ(textOf(coupon.customer.name), "Jos\xe9 da Silva");
    EXPECT_EQ(textOf(coupon.customer.document), "00012345678909");
    EXPECT_EQ(coupon.customer.coo, 123);
    EXPECT_EQ(coupon.customer.type, 2);
    EXPECT_FALSE(journalInconsistent());
}

TEST_F(SaleScenario, TheDayJournalHoldsTheItemsAsSold) {
    runSale();
    const journal::ItemRecord first = itemSlot(1);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(textOf(first.code), "7891234-5/6");
    EXPECT_EQ(textOf(first.description), "Caf\xe9 torrado");
    EXPECT_EQ(first.quantity, 1500);
    EXPECT_EQ(textOf(first.unit), "KG");
    EXPECT_EQ(first.unitPrice, 150);
    EXPECT_EQ(first.total, 225);
    EXPECT_EQ(textOf(first.taxCode), "01T1800");
    EXPECT_EQ(first.status, 'N');
    EXPECT_EQ(first.rounding, 'A');
    EXPECT_EQ(first.quantityDecimals, '3');
    EXPECT_EQ(first.priceDecimals, '2');

    const journal::ItemRecord second = itemSlot(2);
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(textOf(second.description), "P\xe3o");
    EXPECT_EQ(second.quantity, 2000);
    EXPECT_EQ(textOf(second.unit), "UN");
    EXPECT_EQ(second.unitPrice, 350);
    EXPECT_EQ(textOf(second.taxCode), "F1 ");
    EXPECT_EQ(second.discount, 70);
    EXPECT_EQ(second.total, 630);
}

TEST_F(SaleScenario, TheDayJournalHoldsThePayment) {
    runSale();
    const journal::PaymentRecord paid = paymentSlot(1);
    EXPECT_EQ(textOf(paid.name), "Cartao Credito ");
    EXPECT_EQ(paid.amount, 805);
    EXPECT_EQ(paid.status, 'N');
    EXPECT_EQ(paymentSlot(2).name[0], '\0');
}

TEST_F(SaleScenario, TheNextCouponMovesThisOneIntoTheJournalLog) {
    runSale();
    printer.script(COUNTERS.pszCode, "*", countersReply(124, 46));
    ASSERT_EQ(ZAVRO_Fiscal_Abrir_Cupom(c(""), c(""), c(""), c(""), 0), 0);
    EXPECT_EQ(currentTicket().coo, 124);
    // The log holds the coupon ('M'), its two items ('A') and its payment ('L').
    const std::string bytes = journalBytes();
    size_t at = journal::LOG_BASE;
    std::string tags;
    for (char tag; at < bytes.size() && journal::uRecordSize(tag = bytes[at]) != 0; at += 1 + journal::uRecordSize(tag))
        tags += tag;
    EXPECT_EQ(tags, "MAAL");
}

}  // namespace
