// The lines inside coupons, receipts and slips: the one-line and long forms
// of an item at their limits, quantity and price texts, voids, discounts and
// increases, totals at columns 55 and 56, payments, messages, the tax-rate
// list and lines whose fields exceed their widths.
#include "mirror_fixture.h"

#include "writers/MirrorNumbers.h"

using namespace mirrortest;

namespace {

// Position i gets first + i % 26, so text(28) is "abc…z" followed by "ab". A longer text therefore
// starts with every shorter one, and expectations can slice one generated string where the printer
// cut another, as text(233) stands for the first 233 characters of text(300).
std::string text(size_t n, char first = 'a') {
    std::string t;
    for (size_t i = 0; i < n; ++i) t += static_cast<char>(first + i % 26);
    return t;
}

// Adds nothing to MirrorTest; each test drives mirror directly and reads its output with
// finishLines().
class MirrorCouponTest : public MirrorTest {};

TEST_F(MirrorCouponTest, BaseItemTakesOneLineUpTo44CharactersOfFields) {
    // Code 3, quantity 1, unit 2, price 5, tax code 2 and the total in eight
    // columns ("   15,00") make 21; the description brings the rest.
    struct Row {
        int lineMode;
        size_t description;
        std::vector<std::string> expected;
    } rows[] = {
        {1, 23, {"  1 123 " + text(23) + " 1UN X 15,00 T1    15,00#"}},
        {1,
         24,
         {"  1 123 " + text(24) + std::string(23, ' ') + " ",
          "    1 UN X 15,00" + std::string(23, ' ') + "T1" + std::string(6, ' ') + "   15,00#"}},
        {2,
         23,
         {"  1 123 " + text(23) + std::string(24, ' ') + " ",
          "    1 UN X 15,00" + std::string(23, ' ') + "T1" + std::string(6, ' ') + "   15,00#"}},
    };
    // restart() before each row so a row's expected lines hold only its own item and nothing
    // printed by the previous row.
    for (const Row& row : rows) {
        restart();
        // Quantity 1000 at 3 decimals prints "1" and the price and total 1500 at 2 decimals print
        // "15,00". Only the description length and the first argument vary, so the three rows
        // isolate the 44-character limit and the forced two-line mode 2.
        mirror->vPrintFiscalItem(row.lineMode, 1, "123", text(row.description).c_str(), 1000, 3, "UN", 1500, 2, "T1",
                                 1500);
        // Every expected line is 56 wide: "  1 123 " (8), 23 description characters and the
        // 25-character tail make 56, as do 8 + 24 + 23 + 1 in the two-line form.
        EXPECT_EQ(finishLines(), row.expected) << row.description << " description characters, mode "
                                               << row.lineMode;
    }
}

// With 25 characters the fixed 18 reach 43 exactly, so the price touches the "X". With 24 one
// blank is left, and with 26 the item falls back to the two-line form.
TEST_F(MirrorCouponTest, ThirdGenerationItemTakesOneLineUpTo43CharactersOfFields) {
    // The total without its five-column width ("15,00"): the fixed fields
    // make 18.
    struct Row {
        size_t description;
        std::vector<std::string> expected;
    } rows[] = {
        // At 43 the pad before the price comes out 0.
        {25, {"  1 123 " + text(25) + " 1UN X15,00 T1 A 15,00#"}},
        {24, {"  1 123 " + text(24) + " 1UN X 15,00 T1 A 15,00#"}},
        {26,
         {"  1 123 " + text(26) + std::string(21, ' ') + " ",
          "    1 UN X 15,00" + std::string(19, ' ') + "T1  A" + std::string(10, ' ') + "15,00#"}},
    };
    for (const Row& row : rows) {
        restart();
        // The true flag prints "A" after the tax code; the false flag in
        // ThreeDecimalPriceOnTheItemLines prints "T" there.
        mirror->vPrintFiscalItem_III(1, 1, "123", text(row.description).c_str(), 1000, 3, "UN", 1500, 2, "T1", true,
                                     1500);
        EXPECT_EQ(finishLines(), row.expected) << row.description << " description characters";
    }
}

TEST_F(MirrorCouponTest, LongFormDescriptionContinuesAfter50Characters) {
    // Only the description varies across rows, so every row ends with this same quantity line.
    const std::string quantityLine =
        "    1 UN X 15,00" + std::string(23, ' ') + "T1" + std::string(6, ' ') + "   15,00#";
    struct Row {
        std::string code;
        size_t description;
        std::vector<std::string> expected;
    } rows[] = {
        // Code and description take exactly 50 characters.
        {"123", 47, {"  1 123 " + text(47) + " ", quantityLine}},
        {"123", 48, {"  1 123 " + text(47) + " ", "    " + text(48).substr(47) + std::string(50, ' ') + " ",
                     quantityLine}},
        // 47 on the first line, then lines of 51.
        {"123",
         150,
         {"  1 123 " + text(47) + " ", "    " + text(150).substr(47, 51) + " ",
          "    " + text(150).substr(98, 51) + " ", "    " + text(150).substr(149) + std::string(50, ' ') + " ",
          quantityLine}},
    };
    for (const Row& row : rows) {
        restart();
        mirror->vPrintFiscalItem(2, 1, row.code.c_str(), text(row.description).c_str(), 1000, 3, "UN", 1500, 2, "T1",
                                 1500);
        EXPECT_EQ(finishLines(), row.expected) << row.description << " description characters";
    }
}

TEST_F(MirrorCouponTest, DescriptionIsCutAndItsOwnProductionMarkBlanked) {
    // The trailing 0x7F byte comes out as a blank, which is why two blanks stand between "PAO" and
    // "1UN". The price and total 100 at 2 decimals print "1,00".
    mirror->vPrintFiscalItem(1, 7, "1", "PAO\x7F", 1000, 3, "UN", 100, 2, "T1", 100);
    mirror->vPrintFiscalItem(2, 8, "1", text(300).c_str(), 1000, 3, "UN", 100, 2, "T1", 100);
    const auto lines = finishLines();
    EXPECT_EQ(lines.at(0), "  7 1 PAO  1UN X" + std::string(23, ' ') + "1,00 T1     1,00#");
    // 49 on the first line, then 51, 51, 51 and the last 31 of 233.
    ASSERT_EQ(lines.size(), 7u);
    // 202 = 49 + 3 × 51 characters already printed, so the last continuation holds 31 characters,
    // then 20 blanks and the closing blank (4 + 31 + 20 + 1 = 56).
    EXPECT_EQ(lines.at(5), "    " + text(233).substr(202) + std::string(20, ' ') + " ");
}

TEST_F(MirrorCouponTest, QuantityAndPriceTexts) {
    using mirrortext::stQuantity;
    using mirrortext::stUnitPrice;
    struct QuantityRow {
        long long quantity;
        int decimals;
        const char* expected;
    } quantities[] = {{1000, 3, "1"},       {500, 3, "0,5"},  {1500, 3, "1,5"}, {12345, 3, "12,345"},
                      {10000, 3, "10"},     {100, 2, "1"},    {150, 2, "1,5"},  {1, 3, "0,001"},
                      {-500, 3, "-0,5"},    {0, 3, "0"},      {2000, 0, "2"}};
    // Trailing zero decimals are dropped and the separator is a comma: 12345 at 3 decimals gives
    // "12,345", 10000 gives "10". A negative or sub-unit quantity keeps a leading zero ("-0,5",
    // "0,001"). Decimals 0 print the value unchanged.
    for (const QuantityRow& row : quantities)
        EXPECT_STREQ(stQuantity(row.quantity, row.decimals).psz(), row.expected) << row.quantity;
    struct PriceRow {
        long long price;
        int decimals;
        bool third;
        const char* expected;
    } prices[] = {{2500, 3, false, "2,500"}, {2500, 3, true, "2,50"}, {1230, 3, true, "1,23"},
                  {2505, 3, true, "2,505"},  {1500, 2, true, "15,00"}, {1500, 2, false, "15,00"}};
    // With the third-generation flag a three-decimal price whose last digit is zero shortens to
    // two decimals ("2,50", "1,23"), while "2,505" keeps all three. Two-decimal prices print the
    // same either way.
    for (const PriceRow& row : prices)
        EXPECT_STREQ(stUnitPrice(row.price, row.decimals, row.third).psz(), row.expected) << row.price;
}

TEST_F(MirrorCouponTest, ThreeDecimalPriceOnTheItemLines) {
    mirror->vPrintFiscalItem(1, 1, "9", "PAO", 500, 3, "KG", 2500, 3, "T1", 1250);
    mirror->vPrintFiscalItem_III(1, 2, "9", "PAO", 500, 3, "KG", 2500, 3, "T1", false, 1250);
    const auto lines = finishLines();
    // The blank run absorbs the price width, so "2,500" gets 21 blanks and "2,50" gets 23, both
    // lines staying 56 wide.
    EXPECT_EQ(lines.at(0), "  1 9 PAO 0,5KG X" + std::string(21, ' ') + "2,500 T1    12,50#");
    EXPECT_EQ(lines.at(1), "  2 9 PAO 0,5KG X" + std::string(23, ' ') + "2,50 T1 T 12,50#");
}

TEST_F(MirrorCouponTest, ItemVoids) {
    struct Row {
        bool third;
        bool partial;
        const char* code;
        std::vector<std::string> expected;
    } rows[] = {
        {false,
         false,
         "",
         {"    cancelamento de item: 3" + std::string(23, ' ') + "-5,00 "}},
        {false,
         false,
         "789",
         {padded("cancelamento de item: 3"),
          "    789 1 KG X 2,50" + std::string(20, ' ') + "F1" + std::string(9, ' ') + "-5,00 "}},
        {false,
         true,
         "",
         {padded("canc parcial de item: 3"), "    1 KG" + std::string(31, ' ') + "F1" + std::string(9, ' ') + "-5,00 "}},
        {true,
         true,
         "",
         {padded("canc parcial de item: 3"), "    1 KG" + std::string(27, ' ') + "F1" + std::string(13, ' ') + "-5,00 "}},
        {true,
         true,
         "789",
         {padded("canc parcial de item: 3"),
          "    789    1 KG X 2,50" + std::string(13, ' ') + "F1  T" + std::string(10, ' ') + "-5,00 "}},
        // A code that leaves no room before the tax code: two lines.
        {true,
         true,
         "7891000200202123",
         {padded("canc parcial de item: 3"), "    7891000200202123    1 KG X 2,50" + std::string(21, ' '),
          std::string(35, ' ') + "F1  T" + std::string(10, ' ') + "-5,00 "}},
    };
    // In every row item 1003 prints as "3" and the amount 500 as "-5,00" followed by a blank.
    // Without a code, a whole void fits one line, and a partial void shows only quantity, unit and
    // tax code. With a code the price "X 2,50" appears too. In the last row the 16-character code
    // fills the first detail line to 56, and the tax code and amount drop to a second line
    // indented 35 columns.
    for (const Row& row : rows) {
        restart();
        if (row.third)
            mirror->vPrintVoidFiscalItem_III(1003, row.partial, row.code, 1000, 3, "KG", 2500, 3, "F1", false, 500);
        else
            mirror->vPrintVoidFiscalItem(1003, row.partial, row.code, 1000, 3, "KG", 2500, 3, "F1", 500);
        EXPECT_EQ(finishLines(), row.expected) << row.code << (row.partial ? " partial" : " whole");
    }
}

TEST_F(MirrorCouponTest, ItemDiscountsAndIncreases) {
    // A zero second argument prints no percentage, while 1050 prints "10,50%". Fiscal-item lines
    // carry a closing blank, or "#" for an increase, after the amount. The non-fiscal-item lines
    // have neither, and their increase has no "+".
    mirror->vPrintDiscountFiscalItem(1, 0, 150);
    mirror->vPrintDiscountFiscalItem(12, 1050, 150);
    mirror->vPrintIncreaseFiscalItem(2, 0, 50);
    mirror->vPrintVoidDiscountFiscalItem(1, 150);
    mirror->vPrintVoidIncreaseFiscalItem(2, 50);
    mirror->vPrintDiscountNonFiscalItem(1, 0, 500);
    mirror->vPrintIncreaseNonFiscalItem(1, 500, 25);
    mirror->vPrintVoidDiscountNonFiscalItem(1, 500);
    mirror->vPrintVoidIncreaseNonFiscalItem(1, 25);
    const std::vector<std::string> expected = {
        // A value discount ends at column 55, followed by a blank.
        endingAt("    desconto item 1", "-1,50 "),
        endingAt("    desconto item 12 10,50%", "-1,50 "),
        endingAt(latin1("    acréscimo item 2"), "+0,50#"),
        endingAt("    canc desconto item 1", "1,50 "),
        endingAt(latin1("    canc acréscimo item 2"), "-0,50 "),
        endingAt("    desconto item 1", "-5,00"),
        endingAt(latin1("    acréscimo item 1 5,00%"), "0,25"),
        endingAt("    canc desconto item 1", "5,00"),
        endingAt(latin1("    canc acréscimo item 1"), "-0,25"),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorCouponTest, TotalsEndAtColumn55InCouponsAnd56Elsewhere) {
    struct Row {
        // Any DOCESP member taking the fiscal flag and an amount fits here. This lets one table
        // drive totals, subtotals, change and sums.
        void (DOCESP::*print)(bool, long long);
        bool fiscal;
        std::vector<std::string> expected;
    } rows[] = {
        {&DOCESP::vPrintTotal, true, {endingAt("", std::string(14, '-')), endingAt("TOTAL R$", "33,50 ")}},
        {&DOCESP::vPrintTotal, false, {endingAt("", std::string(14, '-')), endingAt("TOTAL R$", "33,50")}},
        {&DOCESP::vPrintTotal_III, false, {endingAt("", std::string(28, '-')), endingAt("TOTAL R$", "33,50")}},
        {&DOCESP::vPrintSubTotal, true, {endingAt("", std::string(14, '-')), endingAt("SUBTOTAL R$", "33,50 ")}},
        {&DOCESP::vPrintSubTotal_III, false, {endingAt("", std::string(28, '-')), endingAt("SUBTOTAL R$", "33,50")}},
        {&DOCESP::vPrintChange, true, {endingAt("TROCO R$", "33,50 ")}},
        {&DOCESP::vPrintChange, false, {endingAt("TROCO R$", "33,50")}},
        {&DOCESP::vPrintSum, true, {endingAt("SOMA", "33,50 ")}},
        {&DOCESP::vPrintSum, false, {endingAt("SOMA R$", "33,50")}},
    };
    for (const Row& row : rows) {
        restart();
        ((*mirror).*row.print)(row.fiscal, 3350);
        EXPECT_EQ(finishLines(), row.expected) << row.expected.back();
    }
}

TEST_F(MirrorCouponTest, NegativeAmountsCarryOneSign) {
    mirror->vPrintTotal(false, -150);
    mirror->vPrintChange(false, -50);
    mirror->vPrintChange(false, 0);
    mirror->vPrintChange(false, 7);
    const auto lines = finishLines();
    EXPECT_EQ(lines.at(1), endingAt("TOTAL R$", "-1,50"));
    EXPECT_EQ(lines.at(2), endingAt("TROCO R$", "-0,50"));
    EXPECT_EQ(lines.at(3), endingAt("TROCO R$", "0,00"));
    EXPECT_EQ(lines.at(4), endingAt("TROCO R$", "0,07"));
}

TEST_F(MirrorCouponTest, SubtotalDiscountsAndIncreases) {
    // Arguments are fiscal, ICMS, percentage and amount. A fiscal line is uppercase and ends with
    // a closing blank, or "#" for an increase. The non-fiscal second call keeps "desconto 10,00%"
    // although its ICMS flag is set, while the fiscal fourth call shows "DESCONTO-ICMS". A void of
    // a discount prints a positive amount, a void of an increase a negative one.
    mirror->vPrintDiscountSubtotal(false, false, 0, 100);
    mirror->vPrintDiscountSubtotal(false, true, 1000, 100);
    mirror->vPrintDiscountSubtotal(true, false, 1000, 100);
    mirror->vPrintDiscountSubtotal(true, true, 0, 100);
    mirror->vPrintIncreaseSubtotal(true, 0, 100);
    mirror->vPrintIncreaseSubtotal(false, 250, 100);
    mirror->vPrintVoidDiscountSubtotal(true, 100);
    mirror->vPrintVoidDiscountSubtotal(false, 100);
    mirror->vPrintVoidIncreaseSubtotal(true, 100);
    mirror->vPrintVoidIncreaseSubtotal(false, 100);
    const std::vector<std::string> expected = {
        // The ICMS flag counts only in a fiscal coupon.
        endingAt("  desconto", "-1,00"),
        endingAt("  desconto 10,00%", "-1,00"),
        endingAt("  DESCONTO 10,00%", "-1,00 "),
        endingAt("  DESCONTO-ICMS", "-1,00 "),
        endingAt(latin1("  ACRÉSCIMO"), "1,00#"),
        endingAt(latin1("  acréscimo 2,50%"), "1,00"),
        endingAt("  DESCONTO CANCELADO", "1,00 "),
        endingAt("  desconto cancelado", "1,00"),
        endingAt(latin1("  ACRÉSCIMO CANCELADO"), "-1,00 "),
        endingAt(latin1("  acréscimo cancelado"), "-1,00"),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorCouponTest, NonFiscalItemsAndTheirVoids) {
    // The counter 12345 prints as "CON:2345" and 10000 as "100,00".
    mirror->vPrintNonFiscalItem(1, "SUPRIMENTO", 12345, 10000);
    mirror->vPrintVoidNonFiscalItem(1, "SUPRIMENTO", 10000);
    // With an empty name the void collapses to one line holding the amount. With a name, a header
    // line comes first and the name line carries the amount.
    mirror->vPrintVoidNonFiscalItem(2, "", 500);
    const std::vector<std::string> expected = {
        endingAt("  1 SUPRIMENTO CON:2345", "100,00"),
        padded("cancelamento item 1"),
        endingAt("    SUPRIMENTO", "-100,00"),
        endingAt("    cancelamento item 2", "-5,00"),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorCouponTest, PaymentsWithTheirTextLines) {
    mirror->vPrintPayment(true, "Cheque", "BANCO 001 AGENCIA 1234", text(40).c_str(), 5000);
    // A null or empty text line prints nothing, so the cash payment is one line. The 40-character
    // cheque text gets the two-blank indent and 14 blanks to reach 56.
    mirror->vPrintPayment(false, "Dinheiro", nullptr, "", 5000);
    const std::vector<std::string> expected = {
        endingAt("Cheque", "50,00 "),
        padded("  BANCO 001 AGENCIA 1234"),
        "  " + text(40) + std::string(14, ' '),
        endingAt("Dinheiro", "50,00"),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorCouponTest, PromotionalAndApplicationLines) {
    // Empty and null arguments add no line. The 56-character text fills a line with no padding.
    mirror->vPrintPromotionalLines("VOLTE SEMPRE", "", nullptr, "", "", "", "", text(56).c_str());
    mirror->vPrintApplicationLines(text(42).c_str(), "PAF-ECF 1.0");
    const std::vector<std::string> expected = {padded("VOLTE SEMPRE"), text(56), text(42) + std::string(14, ' '),
                                               padded("PAF-ECF 1.0")};
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorCouponTest, TaxRateListPacksFiveEntriesOfNineCharactersALine) {
    const char* entries[VAT_LIST_SIZE] = {"T1=18,00%", "T2=12,00%", "T3=07,00%", "T4=25,00%", "S1=05,00%",
                                          "S2=02,00%", "T5=04,00%", "T6=03,00%", "T7=01,00%", "T8=09,00%",
                                          "T9=11,00%", "TA=13,00%", "TB=14,00%", "TC=15,00%", "TD=16,00%",
                                          "TE=17,00%", "TF=19,00%", "TG=20,00%"};
    struct Row {
        int count;
        std::vector<std::string> expected;
    } rows[] = {
        {5, {padded("T1=18,00% T2=12,00% T3=07,00% T4=25,00% S1=05,00%")}},
        {6, {padded("T1=18,00% T2=12,00% T3=07,00% T4=25,00% S1=05,00%"), padded("S2=02,00%")}},
        {0, {std::string(56, ' ')}},
        // A full list: 18 entries and no empty one after them.
        {18,
         {padded("T1=18,00% T2=12,00% T3=07,00% T4=25,00% S1=05,00%"),
          padded("S2=02,00% T5=04,00% T6=03,00% T7=01,00% T8=09,00%"),
          padded("T9=11,00% TA=13,00% TB=14,00% TC=15,00% TD=16,00%"), padded("TE=17,00% TF=19,00% TG=20,00%")}},
    };
    for (const Row& row : rows) {
        restart();
        // v{} zeroes every entry, so entries from count onward hold no characters.
        STVATS v{};
        // Ten bytes copy the nine characters and their terminating zero.
        for (int i = 0; i < row.count; ++i) std::memcpy(v.aszVat[i], entries[i], 10);
        mirror->vPrintVatList_III(&v);
        // Five entries of nine characters with blanks between them make 49 columns before padding.
        // No entries still give one blank line of 56.
        EXPECT_EQ(finishLines(), row.expected) << row.count << " entries";
    }
}

TEST_F(MirrorCouponTest, CancellationSummariesAndSlips) {
    // Counters print six digits wide (126 gives "000126") and the count 2 four wide ("0002").
    mirror->vPrintVoidNonFiscalTicket_III(126, 39, 9500, 500, 2);
    // The first flag set gives the reversal slip ("ESTORNO", "1ª VIA"). The second set gives the
    // reprint slip, whose "3ª VIA" and "12" parcels come from its third and last arguments. Each
    // slip ends with a blank line.
    mirror->vPrintCCD(true, false, 1, 125, 3350, 1800, 3);
    mirror->vPrintCCD(false, true, 3, 125, 3350, 1800, 12);
    const std::vector<std::string> expected = {
        endingAt("GNF do comprovante cancelado:", "000039"),
        endingAt("COO do comprovante cancelado:", "000126"),
        endingAt(latin1("Valor total da operação R$"), "95,00"),
        endingAt("Valor do desconto cancelado R$", "5,00"),
        endingAt("Quantidade de CCD cancelados:", "0002"),
        padded("                        ESTORNO"),
        latin1("                         1ª VIA                         "),
        endingAt("COO do Comprovante estornado:", "000125"),
        endingAt("Valor estornado R$", "18,00"),
        std::string(56, ' '),
        latin1("                   REIMPRESSÃO 3ª VIA                   "),
        endingAt("COO do documento vinculado:", "000125"),
        endingAt("Valor da compra R$", "33,50"),
        endingAt("Valor do pagamento R$", "18,00"),
        endingAt(latin1("Número de Parcelas:"), "12"),
        std::string(56, ' '),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorCouponTest, FieldsWiderThanTheirColumnsGrowTheLine) {
    // A 40-character totalizer name: the pad comes out negative and gives
    // its absolute value in blanks.
    const std::string name = text(40, 'A');
    mirror->vPrintNonFiscalItem(1, name.c_str(), 1, 10000);
    // Texts beyond the longest taken are cut to it; the line holds them whole.
    const std::string huge = text(1000, 'A');
    mirror->vPrintPayment(true, huge.c_str(), huge.c_str(), "", 3350);
    mirror->vPrintVoidFiscalItem(1, true, huge.c_str(), 1000, 3, huge.c_str(), 100, 2, huge.c_str(), 100);
    const auto lines = finishLines();
    // Lines are the non-fiscal item, the payment, its text line, the void header and the void
    // detail.
    ASSERT_EQ(lines.size(), 5u);
    // Its pad, 47 - 40 - 1 - 6, comes out 0: the amount follows the CON.
    EXPECT_EQ(lines.at(0), "  1 " + name + " CON:1" + "100,00");
    const std::string cut = huge.substr(0, 255);
    // The pad after the 255-character name is 255 + 5 - 55 = 205 blanks, and "33,50 " closes the
    // line.
    EXPECT_EQ(lines.at(1), cut + std::string(255 + 5 - 55, ' ') + "33,50 ");
    // The text line keeps 40 characters after its indent, then 201 blanks, 243 columns in all.
    EXPECT_EQ(lines.at(2), "  " + cut.substr(0, 40) + std::string(255 - 54, ' '));
    // Code, unit and tax code at 255 characters each: "    " code "    1 "
    // unit " X 1,00" (527), the pad |27 - 255 - 1 - 255 - 4| (488), the tax
    // code (255), the "-" left-aligned in |16 - 255 - 4| columns (243), the
    // amount and a blank (5).
    const std::string& voidLine = lines.at(4);
    EXPECT_EQ(voidLine.size(), 527u + 488 + 255 + 243 + 5);
    // The detail starts with the four-blank indent and the code cut to 255.
    EXPECT_EQ(voidLine.substr(0, 4 + 255), "    " + cut);
    // 527 + 488 + 255 = 1270 is where the 243-column sign field begins, so its first two
    // characters are the minus and a blank.
    EXPECT_EQ(voidLine.substr(1270, 2), "- ");
    EXPECT_EQ(voidLine.substr(voidLine.size() - 5), "1,00 ");
}

}  // namespace
