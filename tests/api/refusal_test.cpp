// What the coupon operations refuse, and what a refusal leaves behind: the
// argument checks with their validation words, numbers too long for their
// field, a printer that refuses a step, and the void of the last coupon
// behind credit/debit slips that never end.
#include <functional>
#include <string>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;

namespace {

class Refusals : public FiscalTest {
protected:
    // The validation word (the first four hex digits of the status record).
    int validationWord() const { return std::stoi(statusRecord().substr(0, 4), nullptr, 16); }
    int returnCodeWord() const { return std::stoi(statusRecord().substr(16, 4), nullptr, 16); }
    // Frames of the coupon commands (type 1) received so far.
    size_t couponCommands() const {
        size_t n = 0;
        for (const Step& step : couponSteps()) n += step.code.rfind("0A", 0) == 0 ? 1 : 0;
        return n;
    }
};

struct Refused {
    const char* what;
    std::function<int()> call;
    int validationWord;
};

TEST_F(Refusals, ArgumentsAreCheckedBeforeAnyCommand) {
    const Refused cases[] = {
        {"sale without a description",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), nullptr, s("1"), 0, s("UN"), s("100"), 2, s("F"), 1); }, 0x0102},
        {"sale with an empty quantity",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s(""), 0, s("UN"), s("100"), 2, s("F"), 1); }, 0x0603},
        {"sale without a unit",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), 0, nullptr, s("100"), 2, s("F"), 1); }, 0x0105},
        {"sale with an empty price",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), 0, s("UN"), s(""), 2, s("F"), 1); }, 0x0606},
        {"sale without a tax",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), 0, s("UN"), s("1"), 2, nullptr, 1); }, 0x0108},
        {"payment with an empty amount",
         [] { return ZAVRO_Fiscal_Pagamento(s("01"), s(""), 2, s(""), s("")); }, 0x0602},
        {"payment without its second line",
         [] { return ZAVRO_Fiscal_Pagamento(s("01"), s("100"), 2, s(""), nullptr); }, 0x0105},
        // The value is checked before the item.
        {"item discount without value and item",
         [] { return ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(s(""), s(""), 2, true, true); }, 0x0602},
        {"item discount without item",
         [] { return ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(s(""), s("10"), 2, true, true); }, 0x0601},
        {"subtotal increase without value",
         [] { return ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(s(""), 2, false, false); }, 0x0601},
        {"partial void with an empty quantity",
         [] { return ZAVRO_Fiscal_Cancelar_Item_Parcial(s("001"), s(""), 3); }, 0x0602},
        {"item void without item", [] { return ZAVRO_Fiscal_Cancelar_Item(nullptr); }, 0x0101},
        {"message without its seventh line",
         [] {
             return ZAVRO_Fiscal_Imprimir_Mensagem(s(""), s(""), s(""), s(""), s(""), s(""), nullptr, s(""));
         },
         0x0107},
        {"application message without its first line",
         [] { return ZAVRO_Fiscal_Mensagem_Aplicacao(nullptr, s("")); }, 0x0101},
        {"quick close without output", [] { return ZAVRO_Fiscal_Fechar_CupomEx(nullptr); }, 0x0101},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), 1);
        EXPECT_EQ(validationWord(), c.validationWord);
        EXPECT_EQ(couponCommands(), 0u);
    }
}

TEST_F(Refusals, TheCustomerPositionMustBeOneToThree) {
    for (int position : {0, 4, -1}) {
        EXPECT_EQ(ZAVRO_Fiscal_Dados_Consumidor(s("1"), s("A"), s(""), s(""), position), 1) << position;
    }
    // An opening with a position outside 1 to 3 fails without opening.
    EXPECT_EQ(ZAVRO_Fiscal_Abrir_Cupom(s("1"), s("A"), s(""), s(""), 5), 1);
    EXPECT_EQ(couponCommands(), 0u);
}

TEST_F(Refusals, TheCustomerPositionLeavesTheStatusRecordAlone) {
    clsZavroInterface.vSetInternalState(0x0201, 0, 0, 0, 0x0A0B);
    unsigned char id[] = "1", name[] = "A", line[] = "";
    EXPECT_EQ(clsZavroInterface.dwSendCustomerData(id, name, line, line, 4), 1);
    EXPECT_EQ(statusRecord(), "02010000000000000a0b");
}

struct TooLong {
    const char* what;
    std::function<int()> call;
};

TEST_F(Refusals, ANumberLongerThanItsFieldIsRefusedNotCut) {
    const TooLong cases[] = {
        {"quantity of 8 digits",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("12345678"), 3, s("UN"), s("1"), 2, s("F"), 1); }},
        {"price of 9 digits",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), 3, s("UN"), s("100000000"), 2, s("F"), 1); }},
        {"price of 9 digits with leading zeros",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), 3, s("UN"), s("000100000000"), 2, s("F"), 1); }},
        {"quantity rescaled beyond any field",
         [] { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), -40, s("UN"), s("1"), 2, s("F"), 1); }},
        {"payment amount of 40 digits",
         [] {
             return ZAVRO_Fiscal_Pagamento(s("01"), s("1234567890123456789012345678901234567890"), 2, s(""), s(""));
         }},
        {"discount rescaled beyond any field", [] { return ZAVRO_Fiscal_Desconto_Acrescimo_Item(s("1"), -30, true, false); }},
    };
    for (const TooLong& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), 1);
        EXPECT_EQ(returnCodeWord(), 0x0210);
        EXPECT_EQ(validationWord(), 0);
        EXPECT_EQ(couponCommands(), 0u);
    }
}

// Texts a caller may take for a number, none of which the printer may get:
// a decimal separator, a letter, a blank, a sign.
const char* const NOT_ONLY_DIGITS[] = {",350", "1.5", "1,5", "12a", " 1", "1 ", "-1", "+1", "0x1"};

struct AmountUse {
    const char* what;
    std::function<int(char*)> call;
};

TEST_F(Refusals, AQuantityPriceOrAmountWithAnythingButDigitsIsRefusedBeforeAnyCommand) {
    const AmountUse uses[] = {
        {"sale quantity",
         [](char* t) { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), t, 3, s("UN"), s("100"), 2, s("F"), 1); }},
        {"sale price",
         [](char* t) { return ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1000"), 3, s("UN"), t, 2, s("F"), 1); }},
        {"marked sale quantity",
         [](char* t) {
             return ZAVRO_Fiscal_Vender_ItemEX(s("1"), s("A"), t, 3, s("UN"), s("100"), 2, s("F"), 1, true);
         }},
        {"sale as given, quantity",
         [](char* t) {
             return ZAVRO_Fiscal_Vender_Item_AD(s("1"), s("A"), t, 3, s("UN"), s("100"), 2, s("F"), 1, 2, 0);
         }},
        {"sale as given, price",
         [](char* t) {
             return ZAVRO_Fiscal_Vender_Item_AD(s("1"), s("A"), s("1000"), 3, s("UN"), t, 2, s("F"), 1, 2, 0);
         }},
        {"payment", [](char* t) { return ZAVRO_Fiscal_Pagamento(s("01"), t, 2, s(""), s("")); }},
        {"last-item discount", [](char* t) { return ZAVRO_Fiscal_Desconto_Acrescimo_Item(t, 2, true, false); }},
        {"given-item percentage",
         [](char* t) { return ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(s("001"), t, 2, false, true); }},
        {"subtotal increase", [](char* t) { return ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(t, 2, false, false); }},
        {"partial void", [](char* t) { return ZAVRO_Fiscal_Cancelar_Item_Parcial(s("001"), t, 3); }},
    };
    for (const AmountUse& use : uses) {
        for (const char* text : NOT_ONLY_DIGITS) {
            SCOPED_TRACE(std::string(use.what) + " \"" + text + "\"");
            printer.clearLog();
            std::string given = text;
            EXPECT_EQ(use.call(&given[0]), 1);
            EXPECT_EQ(returnCodeWord(), 0x0210);
            EXPECT_EQ(validationWord(), 0);
            EXPECT_EQ(couponCommands(), 0u);
            EXPECT_EQ(given, text);
        }
        // The same call with digits reaches the printer.
        SCOPED_TRACE(use.what);
        printer.clearLog();
        std::string digits = "100";
        EXPECT_EQ(use.call(&digits[0]), 0);
        EXPECT_GE(couponCommands(), 1u);
    }
}

TEST_F(Refusals, ARefusedSaleRecordsNothing) {
    printer.script(TICKET_SELL_ITEM.pszCode, "*", reply({}, 0x0908));
    EXPECT_EQ(ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), 3, s("UN"), s("100"), 2, s("F"), 1), 1);
    EXPECT_EQ(returnCodeWord(), 0x0908);
    EXPECT_EQ(itemSlot(1).description[0], '\0');
    EXPECT_EQ(sent(ROUND_TRUNC_MANUFACTURE.pszCode), 0u);
}

TEST_F(Refusals, ARefusedPaymentRecordsNothing) {
    printer.script(TICKET_PAYMENT.pszCode, "*", reply({}, 0x0A0D));
    EXPECT_EQ(ZAVRO_Fiscal_Pagamento(s("01"), s("100"), 2, s(""), s("")), 1);
    EXPECT_EQ(paymentSlot(1).name[0], '\0');
    EXPECT_EQ(currentTicket().grossSubtotal, 0);
}

TEST_F(Refusals, AFailedJournalQueryDoesNotChangeTheOutcome) {
    // The sale went through; the rounding query that only the journal needs
    // fails, and the caller still sees the sale's own outcome.
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "*", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_Fiscal_Vender_Item(s("1"), s("A"), s("1"), 3, s("UN"), s("100"), 2, s("F"), 1), 0);
    EXPECT_EQ(returnCodeWord(), 0);
    EXPECT_EQ(itemSlot(1).rounding, 'T');
}

class LastCouponVoid : public Refusals {
protected:
    void SetUp() override {
        Refusals::SetUp();
        printer.script(LAST_DOCUMENT.pszCode, "*", reply({"1", "12122026", "101500", "805"}, 0, NO_DOCUMENT));
    }
};

TEST_F(LastCouponVoid, SlipsThatNeverEndStopTheLoop) {
    printer.script(TICKET_VOID.pszCode, "*", reply({}, 0x0A15));
    EXPECT_EQ(ZAVRO_Fiscal_Cancelar_CupomEX(), 1);
    EXPECT_EQ(returnCodeWord(), 0x0A15);
    // Ten slips voided and closed, newest first, between eleven voids.
    EXPECT_EQ(sent(TICKET_VOID.pszCode), 11u);
    EXPECT_EQ(sent(NONFISCAL_CLOSE.pszCode), 10u);
    const std::vector<Step> slips = stepsOf(CREDIT_DEBIT_SLIP.pszCode);
    ASSERT_EQ(slips.size(), 10u);
    EXPECT_EQ(slips.front(), (Step{CREDIT_DEBIT_SLIP.pszCode, "0001", {"", "", "", "000123"}}));
    EXPECT_EQ(slips.back().texts.back(), "000114");
}

TEST_F(LastCouponVoid, TheLoopStopsBeforeTheFirstDocument) {
    printer.script(COUNTERS.pszCode, "*", countersReply(3, 2));
    printer.script(TICKET_VOID.pszCode, "*", reply({}, 0x0A15));
    EXPECT_EQ(ZAVRO_Fiscal_Cancelar_CupomEX(), 1);
    const std::vector<Step> slips = stepsOf(CREDIT_DEBIT_SLIP.pszCode);
    ASSERT_EQ(slips.size(), 2u);
    EXPECT_EQ(slips.back().texts.back(), "000002");
}

TEST_F(LastCouponVoid, PendingSlipsAreVoidedFirst) {
    printer.scriptSequence(TICKET_VOID.pszCode, "*", {reply({}, 0x0A15), reply({}, 0x0A15), reply({"0"})});
    EXPECT_EQ(ZAVRO_Fiscal_Cancelar_CupomEX(), 0);
    EXPECT_EQ(sent(TICKET_VOID.pszCode), 3u);
    EXPECT_EQ(sent(NONFISCAL_CLOSE.pszCode), 2u);
    EXPECT_EQ(lastStepOf(TICKET_VOID.pszCode), (Step{TICKET_VOID.pszCode, "0008", {"01"}}));
}

TEST_F(LastCouponVoid, AFailingSlipCloseEndsTheVoid) {
    printer.script(TICKET_VOID.pszCode, "*", reply({}, 0x0A15));
    printer.script(NONFISCAL_CLOSE.pszCode, "*", reply({}, 0x0E01));
    EXPECT_EQ(ZAVRO_Fiscal_Cancelar_CupomEX(), 1);
    EXPECT_EQ(sent(TICKET_VOID.pszCode), 1u);
    EXPECT_EQ(returnCodeWord(), 0x0E01);
}

TEST_F(LastCouponVoid, ALastDocumentOfAnotherKindIsNotVoided) {
    printer.script(PRINTER_STATUS.pszCode, "*", reply({}, 0, NO_DOCUMENT));
    printer.script(LAST_DOCUMENT.pszCode, "*", reply({"24", "12122026", "101500", "100"}, 0, NO_DOCUMENT));
    EXPECT_EQ(ZAVRO_Fiscal_Cancelar_CupomEX(), 1);
    EXPECT_EQ(returnCodeWord(), 2578);
    EXPECT_EQ(sent(TICKET_VOID.pszCode), 0u);
}

}  // namespace
