// Cash withdrawal and change float through the exports: one receipt each,
// refused before any command for an amount too long, voided when a step
// after the opening fails.
#include <string>
#include <vector>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;
using apitest::reply;

namespace {

// Setup names totalizer entries 1 and 2, which the sales below record as "01" for the withdrawal
// and "02" for the change float.
class Cash : public NonFiscalTest {
protected:
    void SetUp() override {
        NonFiscalTest::SetUp();
        nonFiscalTable({"SANGRIA", "SUPRIMENTO"});
        // Every subtotal query gets "12345"; receiptFrames leaves subtotal frames out, so the
        // expected sequences never list them.
        printer.script(RECEIPT_SUBTOTAL.pszCode, "0000", reply({"12345"}));
    }

    // The frames the receipt left, from the opening on, without the queries.
    std::vector<std::string> receiptFrames() const {
        std::vector<std::string> frames;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
            const std::string code = frame.commandCode();
            // Keeps the customer-data command and every 0E command except the subtotal. The text
            // is only code and extension; the sale's fields are checked through documentFramesOf.
            if (code == TICKET_CUSTOMER_DATA.pszCode || (code.rfind("0E", 0) == 0 && code != RECEIPT_SUBTOTAL.pszCode))
                frames.push_back(code + " " + frame.extension());
        }
        return frames;
    }
};

using CashExport = int (*)(char*, int);

// One export with the totalizer index its sale carries and the 15-character, space-padded
// description the item slot records.
struct Kind {
    const char* name;
    CashExport run;
    const char* totalizer;
    const char* recorded;
};
// Both loop tests run every check for each entry, withdrawal first.
const Kind KINDS[] = {{"withdrawal", ZAVRO_NaoFiscal_Sangria, "01", "SANGRIA        "},
                      {"change float", ZAVRO_NaoFiscal_Fundo_Troco, "02", "SUPRIMENTO     "}};

}  // namespace

TEST_F(Cash, EachIsOneReceiptOnItsTotalizer) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        // Only the frame log is cleared; the journal keeps growing, so journalLog().back() is the
        // latest record.
        printer.clearLog();
        // Eleven digits pass; with 3 as the second argument, "12345678901" reaches the sale and
        // the item slot as 1234567890.
        ASSERT_EQ(kind.run(Arg("12345678901"), 3), 0);
        // Customer data first (position 1, empty texts), then open, sell, close.
        EXPECT_EQ(receiptFrames(),
                  (std::vector<std::string>{"0A20 0000", "0E01 0000", "0E15 0000", "0E06 0001"}));
        EXPECT_EQ(documentFramesOf(RECEIPT_SELL_ITEM.pszCode),
                  std::vector<std::string>{std::string("0E15 0000 ") + kind.totalizer + "|1234567890"});
        EXPECT_EQ(textOf(itemSlot(1).description), kind.recorded);
        EXPECT_EQ(itemSlot(1).unitPrice, 1234567890);
        EXPECT_EQ(std::string(otherDocOf(journalLog().back()).type, 2), "CN");
    }
}

TEST_F(Cash, AnAmountOfTwelveDigitsIsRefusedBeforeAnyCommand) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        printer.clearLog();
        // Twelve significant digits are refused: the status record starts "0000", the return code
        // is 0x0210 and no receipt frame goes out.
        EXPECT_EQ(kind.run(Arg("123456789012"), 2), 1);
        EXPECT_EQ(statusRecord().substr(0, 4), "0000");
        EXPECT_EQ(returnCode(), 0x0210);
        EXPECT_TRUE(receiptFrames().empty());
        // Leading zeros do not count.
        printer.clearLog();
        // The same twelve characters with leading zeros pass, and the sale carries "1".
        EXPECT_EQ(kind.run(Arg("000000000001"), 2), 0);
        EXPECT_EQ(documentFramesOf(RECEIPT_SELL_ITEM.pszCode),
                  std::vector<std::string>{std::string("0E15 0000 ") + kind.totalizer + "|1"});
    }
}

TEST_F(Cash, AFailedSaleVoidsTheReceiptAndReportsTheSalesReturnCode) {
    // Only the sale fails. The void (extension 0008) follows it, the return code is the sale's,
    // and the ticket is marked voided.
    printer.script(RECEIPT_SELL_ITEM.pszCode, "0000", reply({}, 0x0E07));
    EXPECT_EQ(ZAVRO_NaoFiscal_Sangria(Arg("500"), 2), 1);
    EXPECT_EQ(receiptFrames(), (std::vector<std::string>{"0A20 0000", "0E01 0000", "0E15 0000", "0E18 0008"}));
    EXPECT_EQ(returnCode(), 0x0E07);
    EXPECT_EQ(currentTicket().voided, 'S');
}

TEST_F(Cash, AFailedCloseVoidsTheReceiptAndReportsTheClosesReturnCode) {
    // The failure comes after the close was sent, so the void follows the close frame.
    printer.script(NONFISCAL_CLOSE.pszCode, "*", reply({}, 0x0E09));
    EXPECT_EQ(ZAVRO_NaoFiscal_Fundo_Troco(Arg("500"), 2), 1);
    EXPECT_EQ(receiptFrames(),
              (std::vector<std::string>{"0A20 0000", "0E01 0000", "0E15 0000", "0E06 0001", "0E18 0008"}));
    EXPECT_EQ(returnCode(), 0x0E09);
}

TEST_F(Cash, AReceiptThatDoesNotOpenIsNotVoided) {
    // With the open refused, only the customer data and the open go out, and no void follows.
    printer.script(NONFISCAL_OPEN.pszCode, "0000", reply({}, 0x0E02));
    EXPECT_EQ(ZAVRO_NaoFiscal_Sangria(Arg("500"), 2), 1);
    EXPECT_EQ(receiptFrames(), (std::vector<std::string>{"0A20 0000", "0E01 0000"}));
    EXPECT_EQ(returnCode(), 0x0E02);
}
