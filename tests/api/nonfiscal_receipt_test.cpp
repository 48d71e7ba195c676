// The non-fiscal receipt through the exports: the frames of each step and
// what the day journal records of them.
#include <string>
#include <vector>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;
using apitest::reply;
using zavrotest::ReplySpec;

namespace {

// Copies the scripted reply and sets only its fiscal status, so a reply can report that a document
// is still open after the step.
ReplySpec withFiscalStatus(ReplySpec scripted, uint16_t fiscalStatus) {
    scripted.fiscalStatus = fiscalStatus;
    return scripted;
}

// A non-fiscal receipt stays open after a partial payment.
constexpr uint16_t RECEIPT_OPEN = 8;

// Every test starts with three non-fiscal totalizers and two payment means. The rounding query
// answers "S", "N". Each subtotal query answers 1250. Each payment reply carries status 8, so the
// receipt stays open until its close. Tests that need other answers script over these.
class Receipt : public NonFiscalTest {
protected:
    void SetUp() override {
        NonFiscalTest::SetUp();
        // The table's order gives the indexes the tests use: "1" records "SANGRIA        " and
        // "03" records "TAXA ENTREGA   ". The journal pads names to 15 characters.
        nonFiscalTable({"SANGRIA", "SUPRIMENTO", "TAXA ENTREGA"});
        paymentTable({"Dinheiro", "Cartao"});
        // The first answer "S" makes the rounding mark of each item 'A'.
        printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "0000", reply({"S", "N"}));
        // The journal's gross subtotal and liquid total take this 1250 from the queries sent
        // before payment and before close.
        printer.script(RECEIPT_SUBTOTAL.pszCode, "0000", reply({"1250"}));
        // APaymentThatLeavesNoDocumentOpenEndsTheReceiptInTheJournal scripts over this with a
        // plain reply.
        printer.script(RECEIPT_PAYMENT.pszCode, "0000", withFiscalStatus(reply({}), RECEIPT_OPEN));
    }
};

}  // namespace

TEST_F(Receipt, AReceiptGoesOutStepByStepAndIsRecordedWhenTheNextOneOpens) {
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    // "012500" at three decimals goes out at two as "1250": 12.500 becomes 12.50, as the frame
    // "0E15 0000 03|1250" shows.
    ASSERT_EQ(ZAVRO_NaoFiscal_Vender_Item(Arg("03"), Arg("012500"), 3), 0);
    // "CARTAO" matches "Cartao" whatever the letter case and goes out as index "02". The two text
    // lines follow, the second one empty.
    ASSERT_EQ(ZAVRO_NaoFiscal_Pagamento(Arg("CARTAO"), Arg("1250"), 2, Arg("linha 1"), Arg("")), 0);
    // true selects extension 0001 on the close frame.
    ASSERT_EQ(ZAVRO_NaoFiscal_Fechar_Comprovante(true), 0);

    // The subtotal is asked before the payment and before the close, for the journal.
    EXPECT_EQ(documentFrames(), (std::vector<std::string>{"0E01 0000 01", "0E15 0000 03|1250", "0E03 0000",
                                                          "0E1A 0000 02|1250|linha 1|", "0E03 0000", "0E06 0001"}));

    // The open ticket holds the fixture's counters, COO 101 and GNF 21. Its CCF stays 0.
    const journal::TicketRecord ticket = currentTicket();
    EXPECT_EQ(ticket.coo, 101);
    EXPECT_EQ(ticket.gnf, 21);
    EXPECT_EQ(ticket.ccf, 0);
    EXPECT_EQ(textOf(ticket.date), "20240315");
    EXPECT_EQ(ticket.grossSubtotal, 1250);
    EXPECT_EQ(ticket.liquidTotal, 1250);
    // The item's description comes from the totalizer table, its price from the rescaled amount,
    // and its mark from the rounding answer.
    const journal::ItemRecord item = itemSlot(1);
    EXPECT_EQ(textOf(item.description), "TAXA ENTREGA   ");
    EXPECT_EQ(item.unitPrice, 1250);
    EXPECT_EQ(item.total, 1250);
    EXPECT_EQ(item.rounding, 'A');
    EXPECT_EQ(item.quantityDecimals, '\0');
    EXPECT_EQ(textOf(paymentSlot(1).name), "Cartao         ");
    EXPECT_EQ(paymentSlot(1).amount, 1250);

    // The close adds a single "CN" record with the counters and the date and time. The ticket,
    // item and payment records are not written yet.
    ASSERT_EQ(journalTags(), "T");
    const journal::OtherDocRecord closed = otherDocOf(journalLog()[0]);
    EXPECT_EQ(std::string(closed.type, 2), "CN");
    EXPECT_EQ(closed.coo, 101);
    EXPECT_EQ(closed.gnf, 21);
    EXPECT_EQ(std::string(closed.date, 8), "20240315");
    EXPECT_EQ(std::string(closed.time, 6), "101530");

    // The counters move on to 102/22, so the next opening's ticket differs. The opening writes the
    // previous ticket, its item and its payment at positions 1 to 3 after the "CN" record.
    counters(102, 22);
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    ASSERT_EQ(journalTags(), "TSPL");
    EXPECT_EQ(ticketOf(journalLog()[1]).coo, 101);
    EXPECT_EQ(textOf(itemOf(journalLog()[2]).description), "TAXA ENTREGA   ");
    EXPECT_EQ(paymentOf(journalLog()[3]).amount, 1250);
    EXPECT_EQ(currentTicket().coo, 102);
    EXPECT_FALSE(journalInconsistent());
}

// Index "07" is beyond the three totalizers. That item keeps the raw text "07" as its description
// and still takes slot 1. The next item, "1", lands in slot 2 as "SANGRIA".
TEST_F(Receipt, AnItemOnATotalizerTheTableLacksKeepsItsSlotAndTheItemsAfterIt) {
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Vender_Item(Arg("07"), Arg("100"), 2), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Vender_Item(Arg("1"), Arg("200"), 2), 0);
    EXPECT_EQ(textOf(itemSlot(1).description), "07");
    EXPECT_EQ(textOf(itemSlot(2).description), "SANGRIA        ");

    counters(102, 22);
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    // There was no close and no payment, so the log holds only the ticket and its two items.
    ASSERT_EQ(journalTags(), "SPP");
    EXPECT_EQ(itemOf(journalLog()[1]).unitPrice, 100);
    EXPECT_EQ(itemOf(journalLog()[2]).unitPrice, 200);
}

// "S" first gives 'A'. "N", an empty answer and a failed query (0x0202) all give 'T'. A failure of
// this query does not fail the sale.
TEST_F(Receipt, TheItemsRoundingMarkFollowsThePrintersSetting) {
    struct Case {
        std::vector<std::string> answer;
        uint16_t returnCode;
        char mark;
    };
    const Case cases[] = {{{"S", "N"}, 0, 'A'}, {{"N", "N"}, 0, 'T'}, {{"", ""}, 0, 'T'}, {{}, 0x0202, 'T'}};
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    int slot = 0;
    for (const Case& c : cases) {
        printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "0000", reply(c.answer, c.returnCode));
        ASSERT_EQ(ZAVRO_NaoFiscal_Vender_Item(Arg("01"), Arg("100"), 2), 0);
        // Each case sells one more item, so case n is read from slot n.
        EXPECT_EQ(itemSlot(++slot).rounding, c.mark) << slot;
    }
    // The failed rounding query in the last case does not leave its code as the return code.
    EXPECT_EQ(returnCode(), 0);
}

// Fifteen digits pass as they are. Leading zeros are dropped: twenty characters become "1250".
// Three decimals lose the last digit, and zero decimals gain "00". Sixteen significant digits are
// refused, with or without leading zeros.
TEST_F(Receipt, AmountsAreRescaledAndOnesTooLongAreRefused) {
    struct Case {
        const char* amount;
        int decimals;
        const char* sent;  // null: refused
    };
    const Case cases[] = {
        {"123456789012345", 2, "123456789012345"},
        {"00000000000000001250", 2, "1250"},
        {"1250", 3, "125"},
        {"125", 0, "12500"},
        {"1234567890123456", 2, nullptr},
        {"001234567890123456", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The log is cleared per case, so each comparison sees only that case's frame.
        printer.clearLog();
        const int result = ZAVRO_NaoFiscal_Vender_Item(Arg("01"), Arg(c.amount), c.decimals);
        if (c.sent == nullptr) {
            EXPECT_EQ(result, 1);
            // The status record carries 16 zero characters, then the return code 0210.
            EXPECT_EQ(statusRecord(), "0000000000000000" "0210");
            EXPECT_TRUE(documentFrames().empty());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(documentFrames(), std::vector<std::string>{std::string("0E15 0000 01|") + c.sent});
        }
    }
}

// Every amount and value of the non-fiscal documents, the slip and the two
// cash receipts takes digits only: a separator, a letter, a blank or a sign
// is refused with return code 0x0210 before any document command (or the
// customer data of the cash receipts) goes out.
TEST_F(Receipt, AnAmountWithAnythingButDigitsIsRefusedBeforeAnyCommand) {
    // Pairs a label for the trace with an export called on the amount under test.
    struct Use {
        const char* what;
        int (*call)(char* amount);
    };
    const Use uses[] = {
        {"item", [](char* a) { return ZAVRO_NaoFiscal_Vender_Item(Arg("01"), a, 2); }},
        {"last-item discount", [](char* a) { return ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(a, 2, true, false); }},
        {"given-item percentage",
         [](char* a) { return ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(Arg("1"), a, 2, false, true); }},
        {"subtotal increase", [](char* a) { return ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(a, 2, false, false); }},
        {"payment", [](char* a) { return ZAVRO_NaoFiscal_Pagamento(Arg("01"), a, 2, Arg(""), Arg("")); }},
        {"payment reversal", [](char* a) { return ZAVRO_NaoFiscal_Cancelar_Pagamento(Arg("01"), Arg("02"), a, 2); }},
        {"slip", [](char* a) { return ZAVRO_NaoFiscal_Abrir_CCD(Arg("01"), a, 2, Arg("")); }},
        {"slip void", [](char* a) { return ZAVRO_NaoFiscal_Cancelar_CCD(Arg("01"), a, 2, Arg(""), Arg("000101")); }},
        {"withdrawal", [](char* a) { return ZAVRO_NaoFiscal_Sangria(a, 2); }},
        {"change float", [](char* a) { return ZAVRO_NaoFiscal_Fundo_Troco(a, 2); }},
    };
    const char* const notOnlyDigits[] = {",350", "1.5", "1,5", "12a", " 1", "1 ", "-1", "+1"};
    // Counts the frames that start a document step: any command code beginning "0E", or the
    // customer data command.
    auto documentSteps = [this] {
        size_t n = 0;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            n += frame.commandCode().rfind("0E", 0) == 0 || frame.commandCode() == TICKET_CUSTOMER_DATA.pszCode ? 1 : 0;
        return n;
    };
    for (const Use& use : uses) {
        for (const char* text : notOnlyDigits) {
            SCOPED_TRACE(std::string(use.what) + " \"" + text + "\"");
            printer.clearLog();
            Arg given(text);
            EXPECT_EQ(use.call(given), 1);
            EXPECT_EQ(statusRecord(), "0000000000000000" "0210");
            EXPECT_EQ(documentSteps(), 0u);
            // A refused call leaves the caller's buffer as it was.
            EXPECT_STREQ(given, text);
        }
        // The same call with digits reaches the printer.
        SCOPED_TRACE(use.what);
        printer.clearLog();
        // The same export accepts "100" and sends at least one step. This shows that the refusals
        // came from the text.
        EXPECT_EQ(use.call(Arg("100")), 0);
        EXPECT_GE(documentSteps(), 1u);
    }
}

TEST_F(Receipt, PercentagesOnAGivenItemAlwaysHaveTwoDecimals) {
    // The last-item discount percentage "1000" at three decimals is rescaled to "100", extension
    // 0000.
    ASSERT_EQ(ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(Arg("1000"), 3, true, true), 0);
    // The given-item percentage goes out as "1000" even with three decimals, read as two decimals.
    // The item number goes first: "2|1000".
    ASSERT_EQ(ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(Arg("2"), Arg("1000"), 3, true, true), 0);
    // A given-item value increase is rescaled like other amounts (1000 at three decimals becomes
    // "100") and uses extension 0011.
    ASSERT_EQ(ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(Arg("2"), Arg("1000"), 3, false, false), 0);
    // A last-item value increase at two decimals goes out unchanged with extension 0005.
    ASSERT_EQ(ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(Arg("250"), 2, false, false), 0);
    // The given item's command sends the item first; the options choose the extension.
    EXPECT_EQ(documentFrames(), (std::vector<std::string>{"0E16 0000 100", "0E17 0000 2|1000", "0E17 0011 2|100",
                                                          "0E16 0005 250"}));
}

TEST_F(Receipt, ItemAdjustmentsAndVoidsReachTheItemsOfTheJournal) {
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Vender_Item(Arg("01"), Arg("2500"), 2), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Vender_Item(Arg("02"), Arg("1000"), 2), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(Arg("1"), Arg("1000"), 2, true, true), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(Arg("150"), 2, false, false), 0);
    // 1000 at two decimals is 10.00%. 10% of 2500 is 250, leaving 2250. Item 2 takes an increase
    // of 150, giving 1150.
    EXPECT_EQ(itemSlot(1).discount, 250);
    EXPECT_EQ(itemSlot(1).total, 2250);
    EXPECT_EQ(itemSlot(2).increase, 150);
    EXPECT_EQ(itemSlot(2).total, 1150);

    // Voiding both adjustments restores the item totals: the given-item void sends "1", and the
    // last-item void sends an empty field.
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(Arg("1"), true), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(false), 0);
    EXPECT_EQ(itemSlot(1).total, 2500);
    EXPECT_EQ(itemSlot(2).total, 1000);
    // The last-item void goes out as item "0". The void of item 1 marks its slot 'S'.
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_Ultimo_Item(), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_Item(Arg("1")), 0);
    EXPECT_EQ(itemSlot(1).status, 'S');
    EXPECT_EQ(documentFramesOf(NONFISCAL_VOID.pszCode),
              (std::vector<std::string>{"0E18 0000 1", "0E18 0001 ", "0E18 0004 0", "0E18 0004 1"}));
}

TEST_F(Receipt, SubtotalAdjustmentsKeepTheSubtotalForOlderFirmware) {
    // With build 243, the subtotal comes from the adjustment's reply (900), not from the query
    // that would answer 1250.
    useBuild("243");
    // "*" scripts the reply for any extension of the adjustment command.
    printer.script(RECEIPT_SUBTOTAL_ADJUSTMENT.pszCode, "*", reply({"900"}));
    printer.script(LAST_ITEM.pszCode, "0000", reply({"0"}));
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(Arg("100"), 2, true, false), 0);
    EXPECT_EQ(currentTicket().discount, 100);
    // Discount set and percentage not set give kind 'V' with the amount 100.
    EXPECT_EQ(currentTicket().discountKind, 'V');
    char subtotal[32] = "x";
    ASSERT_EQ(ZAVRO_NaoFiscal_Obter_SubTotal(subtotal), 0);
    EXPECT_STREQ(subtotal, "900");

    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(true), 0);
    EXPECT_EQ(currentTicket().discount, 0);
    EXPECT_EQ(documentFramesOf(NONFISCAL_VOID.pszCode), std::vector<std::string>{"0E18 0002 01"});

    // A new receipt does not report the last one's subtotal.
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Obter_SubTotal(subtotal), 0);
    EXPECT_STREQ(subtotal, "0");
}

TEST_F(Receipt, OlderFirmwareAddsTheItemsUpForTheSubtotal) {
    useBuild("243");
    // Build 243 adds the item totals itself. LAST_ITEM "2" makes it read item values twice. The
    // first answer belongs to item 2 and the second to item 1, so 1500 + 250 gives "1750".
    documentOpen(RECEIPT_OPEN);
    printer.script(NONFISCAL_INFORMATION.pszCode, "0000", reply({"101", "0", "0", "0", "0", "0", "0", "0", "0"}));
    printer.script(LAST_ITEM.pszCode, "0000", reply({"2"}));
    std::vector<std::string> second = {"", "1000", "UN", "0", "", "1500", "0", "0", "end"};
    std::vector<std::string> first = second;
    first[5] = "250";
    printer.scriptSequence(ITEM_VALUES.pszCode, "0000", {reply(second), reply(first)});
    char subtotal[32] = "x";
    ASSERT_EQ(ZAVRO_NaoFiscal_Obter_SubTotal(subtotal), 0);
    EXPECT_STREQ(subtotal, "1750");
}

// Build 244 sends the subtotal query and returns its 1250. A failed query returns 1 and still
// writes "0" to the output.
TEST_F(Receipt, NewerFirmwareAsksThePrinterAndAFailedAnswerReadsZero) {
    useBuild("244");
    char subtotal[32] = "x";
    ASSERT_EQ(ZAVRO_NaoFiscal_Obter_SubTotal(subtotal), 0);
    EXPECT_STREQ(subtotal, "1250");
    printer.script(RECEIPT_SUBTOTAL.pszCode, "0000", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_NaoFiscal_Obter_SubTotal(subtotal), 1);
    EXPECT_STREQ(subtotal, "0");
}

// An index goes out as typed, so "3" and "03" stay distinct. A name in any case becomes its table
// position: "dinheiro" gives "01" and "CaRtAo" gives "02". "Cheque" is not in the fixture's table
// and goes out as "21". The frame ends with the two empty text lines.
TEST_F(Receipt, PaymentMeansAreGivenByIndexOrByNameInAnyLetterCase) {
    struct Case {
        const char* means;
        const char* sent;
    };
    for (const Case& c : {Case{"3", "3"}, Case{"03", "03"}, Case{"dinheiro", "01"}, Case{"CaRtAo", "02"},
                          Case{"Cheque", "21"}}) {
        SCOPED_TRACE(c.means);
        printer.clearLog();
        ASSERT_EQ(ZAVRO_NaoFiscal_Pagamento(Arg(c.means), Arg("500"), 2, Arg(""), Arg("")), 0);
        EXPECT_EQ(documentFramesOf(RECEIPT_PAYMENT.pszCode),
                  std::vector<std::string>{std::string("0E1A 0000 ") + c.sent + "|500||"});
    }
}

TEST_F(Receipt, APaymentThatLeavesNoDocumentOpenEndsTheReceiptInTheJournal) {
    // A reply without the open status means the payment ended the receipt. The ticket is marked
    // 'S', payment slot 1 stays empty, and a "CN" record is written.
    printer.script(RECEIPT_PAYMENT.pszCode, "0000", reply({}));
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Pagamento(Arg("01"), Arg("500"), 2, Arg(""), Arg("")), 0);
    EXPECT_EQ(currentTicket().voided, 'S');
    EXPECT_EQ(paymentSlot(1).name[0], '\0');
    ASSERT_EQ(journalTags(), "T");
    EXPECT_EQ(std::string(otherDocOf(journalLog()[0]).type, 2), "CN");
}

TEST_F(Receipt, APaymentReversalMovesTheAmountBetweenMeans) {
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    ASSERT_EQ(ZAVRO_NaoFiscal_Pagamento(Arg("01"), Arg("5000"), 2, Arg(""), Arg("")), 0);
    // "cartao" resolves to "02". Slot 1 keeps its payment marked 'P' with 2000 reversed, and slot
    // 2 receives the 2000 under "Cartao".
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_Pagamento(Arg("01"), Arg("cartao"), Arg("2000"), 2), 0);
    EXPECT_EQ(documentFramesOf(RECEIPT_PAYMENT_REVERSAL.pszCode), std::vector<std::string>{"0E10 0001 01|02|2000"});
    EXPECT_EQ(paymentSlot(1).status, 'P');
    EXPECT_EQ(paymentSlot(1).reversed, 2000);
    EXPECT_EQ(textOf(paymentSlot(2).name), "Cartao         ");
    EXPECT_EQ(paymentSlot(2).amount, 2000);
    ASSERT_EQ(journalTags(), "T");
    EXPECT_EQ(std::string(otherDocOf(journalLog()[0]).type, 2), "CN");
}

TEST_F(Receipt, TheVoidOfTheOpenReceiptRecordsItAsVoided) {
    ASSERT_EQ(ZAVRO_NaoFiscal_Abrir_Comprovante(Arg(""), Arg(""), Arg(""), Arg(""), 0), 0);
    // The void of the open receipt sends "0E18 0008 01". The ticket keeps the 1250 totals but is
    // marked voided, and its record type is "NC", not the close's "CN".
    lastDocument("25");
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_Comprovante(), 0);
    EXPECT_EQ(documentFramesOf(NONFISCAL_VOID.pszCode), std::vector<std::string>{"0E18 0008 01"});
    const journal::TicketRecord ticket = currentTicket();
    EXPECT_EQ(ticket.voided, 'S');
    EXPECT_EQ(ticket.grossSubtotal, 1250);
    EXPECT_EQ(ticket.liquidTotal, 1250);
    ASSERT_EQ(journalTags(), "T");
    EXPECT_EQ(std::string(otherDocOf(journalLog()[0]).type, 2), "NC");
}

TEST_F(Receipt, TheVoidOfTheLastReceiptNeedsAReceiptOrASlip) {
    // A last document of type "29" is refused with 0x0A12 before any void goes out.
    lastDocument("29");
    EXPECT_EQ(ZAVRO_NaoFiscal_Cancelar_ComprovanteEX(), 1);
    EXPECT_EQ(returnCode(), 0x0A12);
    EXPECT_TRUE(documentFramesOf(NONFISCAL_VOID.pszCode).empty());
}

TEST_F(Receipt, PendingSlipsAreVoidedAndClosedBeforeTheReceipt) {
    // Each 0x0A15 answer to the void makes the export void a slip and try again. The slip numbers
    // count down from the COO: 101, then 100. The third void succeeds.
    printer.scriptSequence(NONFISCAL_VOID.pszCode, "0008", {reply({}, 0x0A15), reply({}, 0x0A15), reply({})});
    ASSERT_EQ(ZAVRO_NaoFiscal_Cancelar_ComprovanteEX(), 0);
    const std::vector<std::string> expected = {"0E18 0008 01", "0E30 0001 |||000101", "0E18 0008 01",
                                               "0E30 0001 |||000100", "0E18 0008 01"};
    std::vector<std::string> voids;
    for (const std::string& frame : documentFrames())
        if (frame.rfind(NONFISCAL_VOID.pszCode, 0) == 0 || frame.rfind(CREDIT_DEBIT_SLIP.pszCode, 0) == 0)
            voids.push_back(frame);
    EXPECT_EQ(voids, expected);
    // One close follows each of the two voided slips.
    EXPECT_EQ(documentFramesOf(NONFISCAL_CLOSE.pszCode).size(), 2u);
    // The record of the receipt carries the number the slips were counted down to.
    const std::vector<LogEntry> log = journalLog();
    ASSERT_FALSE(log.empty());
    const journal::OtherDocRecord voided = otherDocOf(log.back());
    EXPECT_EQ(std::string(voided.type, 2), "CN");
    // After slips 101 and 100, the receipt's record carries COO 99.
    EXPECT_EQ(voided.coo, 99);
    EXPECT_EQ(voided.gnf, 21);
}

TEST_F(Receipt, TheVoidGivesUpAfterTenSlipsOrWhenTheNumberWouldFallBelowOne) {
    struct Case {
        int coo;
        size_t voids;
    };
    // From COO 500 the void is tried 11 times with 10 slip voids between them. From COO 3 it is
    // tried 3 times with 2 slip voids. Either way the export fails with the printer's 0x0A15.
    for (const Case& c : {Case{500, 11}, Case{3, 3}}) {
        SCOPED_TRACE(c.coo);
        counters(c.coo, 21);
        printer.clearLog();
        printer.script(NONFISCAL_VOID.pszCode, "0008", reply({}, 0x0A15));
        EXPECT_EQ(ZAVRO_NaoFiscal_Cancelar_ComprovanteEX(), 1);
        EXPECT_EQ(returnCode(), 0x0A15);
        EXPECT_EQ(documentFramesOf(NONFISCAL_VOID.pszCode).size(), c.voids);
        EXPECT_EQ(documentFramesOf(CREDIT_DEBIT_SLIP.pszCode).size(), c.voids - 1);
    }
}
