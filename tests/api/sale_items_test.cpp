// Item sales: the numbers rescaled to the printer's decimal places, the tax
// code resolved from the cached table, the code, unit and description as
// the printer gets them, and the extended sale.
#include <string>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;

namespace {

// Helpers that call the sale exports with writable copies of their texts and read back what the
// last sell-item frame carried, so each test states only what differs from a plain one-unit sale.
class SaleItems : public FiscalTest {
protected:
    // The texts are taken by value so that each call owns its buffers; &s[0] then gives the export
    // a char* into that copy and never into a literal.
    int sell(std::string code, std::string description, std::string quantity, int quantityDecimals,
             std::string unit, std::string price, int priceDecimals, std::string tax, int option = 1) {
        return ZAVRO_Fiscal_Vender_Item(&code[0], &description[0], &quantity[0], quantityDecimals, &unit[0],
                                        &price[0], priceDecimals, &tax[0], option);
    }
    // Code "1", description "ITEM", unit "UN" and tax "F" stay fixed, so only the numbers and
    // their decimal counts change from case to case.
    int sellQuantityAndPrice(std::string quantity, int quantityDecimals, std::string price, int priceDecimals) {
        return sell("1", "ITEM", std::move(quantity), quantityDecimals, "UN", std::move(price), priceDecimals, "F");
    }
    // Quantity 1 with no decimals and price 100 with two decimals, so the tax argument is the only
    // thing that varies.
    int sellWithTax(std::string tax) { return sell("1", "ITEM", "1", 0, "UN", "100", 2, std::move(tax)); }
    // Gives "(none)" when the frame had fewer texts than asked for, so a short frame fails the
    // comparison with a readable value and is never indexed past its end.
    std::string sentText(size_t field) const {
        const Step step = lastStepOf(TICKET_SELL_ITEM.pszCode);
        return field < step.texts.size() ? step.texts[field] : "(none)";
    }
};

// Texts of the sale command: code, description, quantity, unit, price, tax.
enum : size_t { CODE, DESCRIPTION, QUANTITY, UNIT, PRICE, TAX };

// One rescaling case: the caller's quantity and price with their decimal counts, and the texts the
// frame must carry.
struct Rescaling {
    const char* quantity;
    int quantityDecimals;
    const char* price;
    int priceDecimals;
    const char* sentQuantity;
    const char* sentPrice;
};

// The expected texts match the fixture printer's default of three quantity places and two price
// places. "1000" at 2 decimals gains one zero and becomes "10000". "1505" at 3 decimals loses its
// last digit and becomes "150". "5" at 0 decimals becomes "5000", and price "15" becomes "1500".
TEST_F(SaleItems, QuantityAndPriceAreRescaledToThePrintersPlaces) {
    const Rescaling cases[] = {
        {"1000", 3, "150", 2, "1000", "150"},
        {"1000", 2, "150", 2, "10000", "150"},
        {"1000", 3, "1505", 3, "1000", "150"},  // cut, not rounded
        {"5", 0, "15", 0, "5000", "1500"},
        {"0001000", 3, "00150", 2, "1000", "150"},
        // Leading zeros do not count against the limits.
        {"00000001234567", 3, "000000012345678", 2, "1234567", "12345678"},
    };
    // All cases sell in the same session; ASSERT stops at the first refused sale so the text
    // checks never read a stale frame.
    for (const Rescaling& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " / " + c.price);
        ASSERT_EQ(sellQuantityAndPrice(c.quantity, c.quantityDecimals, c.price, c.priceDecimals), 0);
        EXPECT_EQ(sentText(QUANTITY), c.sentQuantity);
        EXPECT_EQ(sentText(PRICE), c.sentPrice);
    }
}

// The scripted reply gives two quantity places and three price places. Quantity "1000" at 3
// decimals is cut to "100", and price "150" at 2 decimals is padded to "1500".
TEST_F(SaleItems, TheQuantityFollowsThePrintersDecimalPlaces) {
    printer.script(DECIMAL_PLACES.pszCode, "*", reply({"2", "3"}));
    ASSERT_EQ(sellQuantityAndPrice("1000", 3, "150", 2), 0);
    EXPECT_EQ(sentText(QUANTITY), "100");
    EXPECT_EQ(sentText(PRICE), "1500");
}

// A rate in digits is looked up in the cached table, and one the table lacks goes out as "ZZ".
// Letter codes come out in upper case. Doubled single letters ("ff", "iI", "NN") and a trailing
// space fold to one letter, while two-character codes such as "F1", "Sa" and "FS" go out
// unchanged.
TEST_F(SaleItems, TaxArgumentsBecomeTheCodesSent) {
    const std::pair<const char*, const char*> cases[] = {
        {"1800", "Ta"}, {"0700", "Tb"}, {"18", "Tc"},  // a rate given in digits: the table's code
        {"1234", "ZZ"},                                // a rate the table does not have
        {"ff", "F"},    {"Ff", "F"},    {"iI", "I"},   {"NN", "N"},
        {"F1", "F1"},   {"Sa", "Sa"},   {"N ", "N"},   {"FS", "FS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_EQ(sellWithTax(c.first), 0);
        EXPECT_EQ(sentText(TAX), c.second);
    }
    // The table was read once, for the first rate in digits.
    EXPECT_EQ(sent(VAT_TABLE.pszCode), 1u);
}

// The table query is scripted to fail, so the sale with a rate in digits returns 1 before any sell
// frame is sent. The count of sell frames stays 0 until the letter-code sale.
TEST_F(SaleItems, ARateInDigitsNeedsTheTable) {
    printer.script(VAT_TABLE.pszCode, "*", reply({}, 0x0101));
    EXPECT_EQ(sellWithTax("1800"), 1);
    EXPECT_EQ(sent(TICKET_SELL_ITEM.pszCode), 0u);
    // A code needs no table.
    EXPECT_EQ(sellWithTax("Ta"), 0);
    EXPECT_EQ(sent(TICKET_SELL_ITEM.pszCode), 1u);
}

// The 26-character code is first cut to "ABC-123/456.789-0123", and dropping the punctuation then
// leaves 16 characters. An empty unit becomes "UN", and the 300-character description is cut to
// 255.
TEST_F(SaleItems, CodeUnitAndDescriptionAsThePrinterTakesThem) {
    const std::string longCode = "ABC-123/456.789-0123456789";
    ASSERT_EQ(sell(longCode, std::string(300, 'd'), "1", 3, "", "1", 2, "F"), 0);
    // Cut to 20 characters, then only letters and digits.
    EXPECT_EQ(sentText(CODE), "ABC1234567890123");
    EXPECT_EQ(sentText(UNIT), "UN");
    EXPECT_EQ(sentText(DESCRIPTION), std::string(255, 'd'));
}

// Through this export the description is cut to 233 characters. With the last argument true a
// single "\x7F" follows them, and with false nothing does.
TEST_F(SaleItems, TheMarkedDescriptionEndsWithTheMark) {
    std::string code = "1", description(300, 'x'), quantity = "1", unit = "UN", price = "100", tax = "F";
    ASSERT_EQ(ZAVRO_Fiscal_Vender_ItemEX(&code[0], &description[0], &quantity[0], 3, &unit[0], &price[0], 2,
                                         &tax[0], 1, true),
              0);
    EXPECT_EQ(sentText(DESCRIPTION), std::string(233, 'x') + "\x7F");
    ASSERT_EQ(ZAVRO_Fiscal_Vender_ItemEX(&code[0], &description[0], &quantity[0], 3, &unit[0], &price[0], 2,
                                         &tax[0], 1, false),
              0);
    EXPECT_EQ(sentText(DESCRIPTION), std::string(233, 'x'));
}

// Unlike the plain sale, the code keeps its punctuation and the numbers keep their leading zeros.
// The unit and tax are still normalized ("" to "UN", "ff" to "F"). The journal parses "0015" and
// "0350" to 15 and 350 and stores the decimal counts as the characters '1' and '3'.
TEST_F(SaleItems, TheExtendedSaleSendsItsNumbersAsGiven) {
    std::string code = "78-9/1", description = "ITEM", quantity = "0015", unit = "", price = "0350", tax = "ff";
    ASSERT_EQ(ZAVRO_Fiscal_Vender_Item_AD(&code[0], &description[0], &quantity[0], 1, &unit[0], &price[0], 3,
                                          &tax[0], 2, 2, 1),
              0);
    const Step expected{TICKET_SELL_ITEM_AD.pszCode, "0001",
                        {"78-9/1", "ITEM", "0015", "UN", "0350", "F", "1", "3", "S", "N"}};
    EXPECT_EQ(lastStepOf(TICKET_SELL_ITEM_AD.pszCode), expected);
    // No decimal places are read for it; the journal keeps what was sent.
    EXPECT_EQ(sent(DECIMAL_PLACES.pszCode), 0u);
    EXPECT_EQ(itemSlot(1).quantity, 15);
    EXPECT_EQ(itemSlot(1).unitPrice, 350);
    EXPECT_EQ(itemSlot(1).rounding, 'A');
    EXPECT_EQ(itemSlot(1).quantityDecimals, '1');
    EXPECT_EQ(itemSlot(1).priceDecimals, '3');
}

// Each sale's reply carries the next item number, so itemSlot(n) holds the n-th sale. Rated codes
// are stored as a two-digit slot, the letter and the rate ("Ta" becomes "01T1800"), and lower case
// is accepted. Codes without a rate are padded with a space ("F" becomes "F1 ", "fs" becomes "FS1
// ").
TEST_F(SaleItems, TheJournalNamesEachTotalizer) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ta", "01T1800"}, {"tb", "02T0700"}, {"SA", "21S0500"}, {"F", "F1 "}, {"fs", "FS1 "}, {"I1", "I1 "},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        printer.script(TICKET_SELL_ITEM.pszCode, "*", reply({std::to_string(++n)}));
        ASSERT_EQ(sellWithTax(c.first), 0);
        EXPECT_EQ(textOf(itemSlot(n).taxCode), c.second);
    }
    EXPECT_FALSE(journalInconsistent());
}

// "Tz" is not in the table, yet the sale still succeeds. Only the journal shows it, storing slot
// 26 with a zero rate and setting the inconsistency flag.
TEST_F(SaleItems, ARatedCodeMissingFromTheTableMarksTheJournal) {
    printer.script(TICKET_SELL_ITEM.pszCode, "*", reply({"1"}));
    ASSERT_EQ(sellWithTax("Tz"), 0);
    EXPECT_EQ(textOf(itemSlot(1).taxCode), "26T0000");
    EXPECT_TRUE(journalInconsistent());
}

// When the printer answers "N", "N" to the rounding and truncation query, the journal stores 'T'
// instead of the 'A' the other sales record.
TEST_F(SaleItems, TheRoundingMarkFollowsThePrintersSetting) {
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "*", reply({"N", "N"}));
    printer.script(TICKET_SELL_ITEM.pszCode, "*", reply({"1"}));
    ASSERT_EQ(sellQuantityAndPrice("1", 0, "199", 2), 0);
    EXPECT_EQ(itemSlot(1).rounding, 'T');
}

}  // namespace
