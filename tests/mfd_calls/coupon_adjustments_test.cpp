// Discounts, increases and payments inside a fiscal coupon: the eight
// adjustment cases on an item (the last one sold or the one designated) or
// on the subtotal, the SUBTOTAL and TOTAL lines, payments, change, the
// payments beyond the recorded ones, and the document's discounts and
// increases that the closing leaves for the documents after it.
#include <gtest/gtest.h>

#include "coupon_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {
namespace {

// Item 1: 19.99 at Ta (ICMS); item 2: 10.00 at Sa (ISS).
ImageBuilder twoItems() {
    ImageBuilder records;
    records.sale(sale(1999, "Ta", "A")).sale(sale(1000, "Sa", "B"));
    return records;
}

TEST_F(CouponTest, TheEightAdjustmentCases) {
    struct Case {
        const char* name;
        bool increase, percent, subtotal;
        uint64_t amount;
        bool designated;  // item 1 designated; else the last item sold, item 2
        const char* print;  // the mirror's call
        const char* itemRegister;  // E15's, or "" for a subtotal adjustment
        long long total;  // TOTAL
        long long icms, iss;  // the day's discount or increase of each tax
        const char* e14;  // subtotal, discount, its kind, increase, its kind, net, order
    };
    const Case cases[] = {
        {"value discount, last item", false, false, false, 100, false,
         "vESPPrintDiscountFiscalItem(8420, 1, 1, 2, 0, 100LL)", "vCTPSetRegisterE15Discount(8420, 1, 100LL, 2)",
         2899, 0, 100, "2899LL, 0LL, 'V', 0LL, 'V', 2899LL, 'N', 0LL, '\\0'"},
        {"value discount, designated", false, false, false, 100, true,
         "vESPPrintDiscountFiscalItem(8420, 1, 1, 1, 0, 100LL)", "vCTPSetRegisterE15Discount(8420, 1, 100LL, 1)",
         2899, 100, 0, "2899LL, 0LL, 'V', 0LL, 'V', 2899LL, 'N', 0LL, '\\0'"},
        {"value increase, last item", true, false, false, 100, false,
         "vESPPrintIncreaseFiscalItem(8420, 1, 1, 2, 0, 100LL)", "vCTPSetRegisterE15Increase(8420, 1, 100LL, 2)",
         3099, 0, 100, "3099LL, 0LL, 'V', 0LL, 'V', 3099LL, 'N', 0LL, '\\0'"},
        {"value increase, designated", true, false, false, 100, true,
         "vESPPrintIncreaseFiscalItem(8420, 1, 1, 1, 0, 100LL)", "vCTPSetRegisterE15Increase(8420, 1, 100LL, 1)",
         3099, 100, 0, "3099LL, 0LL, 'V', 0LL, 'V', 3099LL, 'N', 0LL, '\\0'"},
        // 10.00 % of 10.00 is 1.00; of 19.99 it is 1.99, truncated.
        {"percentage discount, last item", false, true, false, 1000, false,
         "vESPPrintDiscountFiscalItem(8420, 1, 1, 2, 1000, 100LL)", "vCTPSetRegisterE15Discount(8420, 1, 100LL, 2)",
         2899, 0, 100, "2899LL, 0LL, 'V', 0LL, 'V', 2899LL, 'N', 0LL, '\\0'"},
        {"percentage discount, designated", false, true, false, 1000, true,
         "vESPPrintDiscountFiscalItem(8420, 1, 1, 1, 1000, 199LL)", "vCTPSetRegisterE15Discount(8420, 1, 199LL, 1)",
         2800, 199, 0, "2800LL, 0LL, 'V', 0LL, 'V', 2800LL, 'N', 0LL, '\\0'"},
        {"percentage increase, last item", true, true, false, 1000, false,
         "vESPPrintIncreaseFiscalItem(8420, 1, 1, 2, 1000, 100LL)", "vCTPSetRegisterE15Increase(8420, 1, 100LL, 2)",
         3099, 0, 100, "3099LL, 0LL, 'V', 0LL, 'V', 3099LL, 'N', 0LL, '\\0'"},
        {"percentage increase, designated", true, true, false, 1000, true,
         "vESPPrintIncreaseFiscalItem(8420, 1, 1, 1, 1000, 199LL)", "vCTPSetRegisterE15Increase(8420, 1, 199LL, 1)",
         3198, 199, 0, "3198LL, 0LL, 'V', 0LL, 'V', 3198LL, 'N', 0LL, '\\0'"},
        // On the subtotal the shares of 2999 are 1999/2999 and 1000/2999.
        {"value discount on the subtotal", false, false, true, 100, false,
         "vESPPrintDiscountSubtotal(8420, 1, 1, true, false, 0, 100LL)", "", 2899, 67, 33,
         "2999LL, 100LL, 'V', 0LL, 'V', 2899LL, 'N', 0LL, 'D'"},
        {"value increase on the subtotal", true, false, true, 100, false,
         "vESPPrintIncreaseSubtotal(8420, 1, 1, true, 0, 100LL)", "", 3099, 67, 33,
         "2999LL, 0LL, 'V', 100LL, 'V', 3099LL, 'N', 0LL, 'A'"},
        // 10.00 % of 29.99 is 2.99: 1.99 and 1.00 at the ratio of 10^14.
        {"percentage discount on the subtotal", false, true, true, 1000, false,
         "vESPPrintDiscountSubtotal(8420, 1, 1, true, false, 1000, 299LL)", "", 2700, 199, 100,
         "2999LL, 1000LL, 'P', 0LL, 'V', 2700LL, 'N', 0LL, 'D'"},
        {"percentage increase on the subtotal", true, true, true, 1000, false,
         "vESPPrintIncreaseSubtotal(8420, 1, 1, true, 1000, 299LL)", "", 3298, 199, 100,
         "2999LL, 0LL, 'V', 1000LL, 'P', 3298LL, 'N', 0LL, 'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records = twoItems();
        records.adjustment(c.increase, c.percent, c.subtotal, c.amount, c.percent ? 2 : 3);
        if (c.designated) records.itemDesignation(1, c.percent, c.percent ? 6 : 1);
        records.payment(1, 5000);
        EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
        const std::string name = std::string(c.print).substr(0, std::string(c.print).find('('));
        EXPECT_EQ(docgendouble::callsNamed(name + "("), std::vector<std::string>{c.print});
        if (c.itemRegister[0] != '\0') {
            EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE15"), std::vector<std::string>{c.itemRegister});
            EXPECT_EQ(docgendouble::callsNamed("vPAFSetRegisterR05").size(), 1u);
        }
        EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], std::to_string(c.total) + "LL");
        const STMFDDAILY& day = third()->stDaily;
        EXPECT_EQ(c.increase ? day.llIncreaseIcms : day.llDiscountIcms, c.icms);
        EXPECT_EQ(c.increase ? day.llIncreaseIss : day.llDiscountIss, c.iss);
        EXPECT_EQ(day.llTotalIss, 1000 + (c.increase ? c.iss : -c.iss));
        // The rates' totals: what each tax gained or lost.
        EXPECT_EQ(third()->astVat[0].llDayTotal, 1999 + (c.increase ? c.icms : -c.icms));
        EXPECT_EQ(third()->astVat[2].llDayTotal, 1000 + (c.increase ? c.iss : -c.iss));
        // Increases raise the grand total and the gross sale.
        const long long gross = 2999 + (c.increase ? c.icms + c.iss : 0);
        EXPECT_EQ(day.llGrossSale, gross);
        EXPECT_EQ(third()->stEcf.llGrandTotal, gross);
        const std::string e14 = docgendouble::callsNamed("vCTPAddRegisterE14(").at(0);
        EXPECT_NE(e14.find(std::string("\"20230121\", ") + c.e14 + ", \"\", \"\")"), std::string::npos) << e14;
        // The SUBTOTAL line, with the total before the adjustment.
        EXPECT_EQ(docgendouble::callsNamed("vESPPrintSubTotal"),
                  c.subtotal ? std::vector<std::string>{"vESPPrintSubTotal(8420, 1, 1, true, 2999LL)"}
                             : std::vector<std::string>{});
    }
}

TEST_F(CouponTest, ASubtotalAdjustmentHasNoItemDesignation) {
    ImageBuilder records = twoItems();
    records.adjustment(false, false, true, 100).itemDesignation(1).payment(1, 5000);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 2);
    EXPECT_NE(derailLog().find("Template:0x0773"), std::string::npos) << derailLog();
}

TEST_F(CouponTest, AnIcmsOnlyDiscountSparesIssAndVoidedItems) {
    // The older generations discount the subtotal on the ICMS rates only:
    // 10.00 % of 19.99 (item 1; item 2 is ISS, item 3 voided) is 1.99.
    ImageBuilder records;
    records.olderSale(sale(1999, "Ta")).olderSale(sale(1000, "Sa")).olderSale(sale(500, "Tb"));
    records.itemVoid(mfdimage::ITEM_VOID, 3).adjustment(false, true, true, 1000).payment(1, 5000);
    EXPECT_EQ(runOlderWithSettings(olderCoupon(records)), 0);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintDiscountSubtotal"),
              std::vector<std::string>{"vESPPrintDiscountSubtotal(8420, 1, 1, true, true, 1000, 199LL)"});
    EXPECT_EQ(older()->astVat[0].llDayTotal, 1800);
    EXPECT_EQ(older()->astVat[2].llDayTotal, 1000);
    EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], "2800LL");
    // An item adjustment there always falls on the last item sold.
    ImageBuilder last;
    last.olderSale(sale(1999, "Ta")).olderSale(sale(1000, "Sa")).adjustment(false, false, false, 10);
    EXPECT_EQ(runOlderWithSettings(olderCoupon(last)), 0);
    EXPECT_EQ(argsOf("vESPPrintDiscountFiscalItem").at(0)[3], "2");
}

TEST_F(CouponTest, SubtotalAndTotalArePrintedOnce) {
    ImageBuilder records = twoItems();
    records.adjustment(false, false, true, 100)
        .adjustment(true, false, true, 50)
        .adjustment(false, false, true, 20)  // replaces the discount, lowers the total again
        .payment(1, 1000)
        .payment(2, 5000);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintSubTotal"),
              std::vector<std::string>{"vESPPrintSubTotal(8420, 1, 1, true, 2999LL)"});
    EXPECT_EQ(docgendouble::callsNamed("vXMLPrintSubTotal"),
              std::vector<std::string>{"vXMLPrintSubTotal(1, 8420, 1, 1, true, 2999LL)"});
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintTotal"),
              std::vector<std::string>{"vESPPrintTotal(8420, 1, 1, true, 2929LL)"});
    // The first adjustment's kind stays the order.
    const auto e14 = argsOf("vCTPAddRegisterE14").at(0);
    EXPECT_EQ(e14[8], "2899LL");  // 29.29 + 0.20 - 0.50: the last discount counts
    EXPECT_EQ(e14[9], "20LL");
    EXPECT_EQ(e14[11], "50LL");
    EXPECT_EQ(e14[13], "2929LL");
    EXPECT_EQ(e14[16], "'D'");
}

TEST_F(CouponTest, PaymentsAndChange) {
    ImageBuilder records;
    records.sale(sale(1200)).payment(1, 1000, 2).payment(3, 500, 6, 19);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintPayment"),
              (std::vector<std::string>{"vESPPrintPayment(8420, 1, 1, true, \"Dinheiro\", \"\", \"\", 1000LL)",
                                        "vESPPrintPayment(8420, 1, 1, true, \"Cartao\", \"\", \"\", 500LL)"}));
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintSum"),
              std::vector<std::string>{"vESPPrintSum(8420, 1, 1, true, 1500LL)"});
    EXPECT_EQ(docgendouble::callsNamed("vXMLPrintChange"),
              std::vector<std::string>{"vXMLPrintChange(1, 8420, 1, 1, true, 300LL)"});
    EXPECT_EQ(docgendouble::callsNamed("vCTPAddRegisterE21"),
              (std::vector<std::string>{
                  "vCTPAddRegisterE21(8420, 1, \"ZA010000000000012345\", '\\0', \"ZAVRO FS-700\", 1, 1, 0, "
                  "\"Dinheiro\", 1000LL, 'N', 0LL)",
                  "vCTPAddRegisterE21(8420, 1, \"ZA010000000000012345\", '\\0', \"ZAVRO FS-700\", 1, 1, 0, "
                  "\"Cartao\", 500LL, 'N', 0LL)"}));
    EXPECT_EQ(argsOf("vPAFAddRegisterR07").size(), 2u);
    const STMFDDOCPAYMENTS& p = third()->stDocPayments;
    EXPECT_EQ(p.llDocTotal, 1200);
    EXPECT_EQ(p.llDocChange, 300);
    EXPECT_EQ(p.iPayments, 2);
    EXPECT_EQ(p.aiPaymentMeans[1], 2);
    EXPECT_EQ(p.iCcdPayments, 1);
    EXPECT_EQ(p.aiCcdPaymentMeans[0], 2);
    EXPECT_EQ(p.allCcdPaymentAmounts[0], 500);
    EXPECT_EQ(p.iDocCOO, 1);
    EXPECT_EQ(p.iDocCcfGnf, 1);
    EXPECT_EQ(p.iDocType, 1);
    EXPECT_EQ(third()->astPaymentMeans[0].llAmount, 1000);
    EXPECT_EQ(third()->astPaymentMeans[2].llAmount, 500);
    EXPECT_EQ(third()->stDaily.llChange, 300);
    // One payment that covers the total: no sum line, and no change line
    // when nothing is given back.
    ImageBuilder exact;
    exact.sale(sale(1200)).payment(1, 1200);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(exact)), 0);
    EXPECT_TRUE(docgendouble::callsNamed("vESPPrintSum").empty());
    EXPECT_TRUE(docgendouble::callsNamed("vESPPrintChange").empty());
}

TEST_F(CouponTest, PaymentsBeyondTheFiftyFirstAreNotRecorded) {
    for (bool voided : {false, true}) {
        SCOPED_TRACE(voided);
        ImageBuilder records;
        records.sale(sale(100));
        for (int i = 0; i < 51; ++i) records.payment(1, 2);
        records.payment(2, 7);
        if (voided) records.itemOperation(8);
        EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
        EXPECT_EQ(argsOf("vESPPrintPayment").size(), 52u);
        EXPECT_EQ(argsOf("vCTPAddRegisterE21").size(), 51u);
        EXPECT_EQ(argsOf("vPAFAddRegisterR07").size(), 51u);
        EXPECT_EQ(docgendouble::callsNamed("vESPPrintSum"),
                  std::vector<std::string>{"vESPPrintSum(8420, 1, 1, true, 109LL)"});
        EXPECT_EQ(third()->stDocPayments.iPayments, 51);
        // The 52nd is neither added to its means nor taken back by the void.
        EXPECT_EQ(third()->astPaymentMeans[0].llAmount, voided ? 0 : 102);
        EXPECT_EQ(third()->astPaymentMeans[1].llAmount, 0);
        // The change: 1.09 paid on 1.00, taken back from the day by the void.
        EXPECT_EQ(third()->stDocPayments.llDocChange, 9);
        EXPECT_EQ(third()->stDaily.llChange, voided ? 0 : 9);
    }
}

TEST_F(CouponTest, TheDocumentsDiscountsAndIncreasesAreThoseOfTheRates) {
    // The transaction totalizers are empty after each item adjustment: the
    // closing's document discounts and increases are the rates' document
    // discounts and increases, items' and subtotal's together.
    ImageBuilder records;
    records.sale(sale(1000, "Ta"))
        .sale(sale(500, "Sa"))
        .adjustment(false, false, false, 100)
        .itemDesignation(1)
        .adjustment(true, false, false, 50)
        .adjustment(false, false, true, 150)
        .payment(1, 2000);
    // Cut short after the payment, the coupon shows what the payment kept.
    EXPECT_EQ(runThirdWithSettings(thirdImage(ImageBuilder().couponStart(COUPON_DATE, START_TIME).raw(records.str()))),
              2);
    // At the first payment: the subtotal's.
    EXPECT_EQ(third()->stDocPayments.llDocDiscounts, 150);
    EXPECT_EQ(third()->stDocPayments.llDocIncreases, 0);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    for (const STMFDTRANSACTIONVAT& pending : third()->astTransactionVat) {
        EXPECT_EQ(pending.llDiscount, 0);
        EXPECT_EQ(pending.llIncrease, 0);
    }
    // 1.50 over 9.00 and 5.50: 0.93 and 0.56, the residue cent on Ta.
    EXPECT_EQ(third()->astVat[0].llDocDiscountShare, 94);
    EXPECT_EQ(third()->astVat[2].llDocDiscountShare, 56);
    EXPECT_EQ(third()->stDocPayments.llDocDiscounts, 100 + 150);
    EXPECT_EQ(third()->stDocPayments.llDocIncreases, 50);
    EXPECT_EQ(third()->stDocPayments.llDocTotal, 1300);
}

TEST_F(CouponTest, NumbersThatNameNothingMakeTheRecordUnrecognised) {
    struct Case {
        const char* name;
        ImageBuilder records;
        const char* code;  // the record the derail entry names
    };
    ImageBuilder means0 = twoItems(), means21 = twoItems(), noItem = twoItems(), item0 = twoItems(), olderNone;
    means0.payment(0, 100);
    means21.payment(21, 100);
    noItem.adjustment(false, false, false, 10).itemDesignation(3);
    item0.adjustment(true, true, false, 10, 1).itemDesignation(0, true);
    const Case cases[] = {
        {"means 0", means0, "0x06C9"},
        {"means 21", means21, "0x06C9"},
        {"an item not sold", noItem, "0x0773"},
        {"item 0", item0, "0x0779"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(DERAIL_LOG);
        EXPECT_EQ(runThirdWithSettings(thirdCoupon(c.records)), 2);
        EXPECT_NE(derailLog().find(std::string("Template:") + c.code), std::string::npos) << derailLog();
        EXPECT_TRUE(argsOf("vCTPAddRegisterE14").empty());
    }
    // The older generations adjust the last item sold: none yet.
    olderNone.adjustment(false, false, false, 10);
    EXPECT_EQ(runOlderWithSettings(olderCoupon(olderNone)), 2);
}

}  // namespace
}  // namespace mfdcalls
