// The voids inside a fiscal coupon: item operations with their designation
// records, item voids, partial voids and voided coupons, what they print,
// mark and take back, and the records that make them unrecognised.
#include <gtest/gtest.h>

#include "coupon_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {
namespace {

// The kinds an item operation record carries. Kind 4 voids a whole item and kind 8 voids the
// coupon. Kinds 0 to 3 void an item's or the subtotal's discount or increase. Kinds 5 and 7, used
// below, cancel nothing of their own.
constexpr uint8_t VOID_ITEM_DISCOUNT = 0, VOID_ITEM_INCREASE = 1, VOID_SUBTOTAL_DISCOUNT = 2,
                  VOID_SUBTOTAL_INCREASE = 3, VOID_ITEM = 4, VOID_COUPON = 8;
// Which adjustment an adjustment designation picks on the item that an operation names: its
// discount or its increase.
constexpr uint8_t DESIGNATED_DISCOUNT = 1, DESIGNATED_INCREASE = 2;

TEST_F(CouponTest, AnItemVoidPrintsTheItemsGrossValue) {
    // 10.00 at Ta, 1.00 off, 0.200 of it voided (2.00), then voided whole:
    // the discount's void, then the item's with 7.00 + 1.00 + 2.00.
    ImageBuilder records;
    // The discount has no designation, so it goes to item 1, the last item sold. The partial void
    // takes 0.200 at 10.00, which is 200 cents.
    records.sale(sale(1000, "Ta", "A"))
        .adjustment(false, false, false, 100)
        .partialVoid(1, 200, 2, true, false, false, 1000, 2)
        .sale(sale(500, "Tb", "B"))
        .itemVoid(mfdimage::ITEM_VOID, 1)
        .payment(1, 500);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    // The discount void comes first, then the item void. The item void leaves its quantity and
    // price fields empty and ends with the gross 1000.
    const std::vector<std::string> voids = {
        "vESPPrintVoidDiscountFiscalItem(8420, 1, 1, 1, 100LL)",
        "vESPPrintVoidFiscalItem(8420, 1, 1, 1, false, \"\", 0LL, 2, \"\", 0LL, 2, \"\", 1000LL)",
    };
    // callsNamed matches by prefix, so this one list holds the partial void and both voids in the
    // order they were printed.
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoid"), (std::vector<std::string>{
                                                             "vESPPrintVoidFiscalItem_III(8420, 1, 1, 1, true, \"\", "
                                                             "200LL, 3, \"UN\", 1000LL, 2, \"Ta\", false, 200LL)",
                                                             voids[0], voids[1]}));
    // The "(" keeps the _III partial void out of the match. The XML output gets only the
    // whole-item void.
    EXPECT_EQ(docgendouble::callsNamed("vXMLPrintVoidFiscalItem("),
              std::vector<std::string>{
                  "vXMLPrintVoidFiscalItem(1, 8420, 1, 1, 1, false, \"\", 0LL, 2, \"\", 0LL, 2, \"\", 1000LL)"});
    // The registers mark the partial void 'P' with quantity and amount 200, then the item void 'S'
    // with zeros, both on item 1.
    EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE15Void"),
              (std::vector<std::string>{"vCTPSetRegisterE15Void('P', 200, 200LL, 1)",
                                        "vCTPSetRegisterE15Void('S', 0, 0LL, 1)"}));
    EXPECT_EQ(docgendouble::callsNamed("vPAFSetRegisterR05Void"),
              (std::vector<std::string>{"vPAFSetRegisterR05Void('P', 200, 200LL, 1)",
                                        "vPAFSetRegisterR05Void('S', 0, 0LL, 1)"}));
    // The TOTAL holds item 2's 500 alone.
    EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], "500LL");
    const MFDCORE_III& a = *third();
    // Cancelled: the partial 2.00, then the rest of the total and the discount.
    EXPECT_EQ(a.stDaily.llCancelIcms, 1000);
    EXPECT_EQ(a.stDaily.llDiscountIcms, 0);
    // Entry 0, Ta, is left with nothing for the day or the document once its only item is voided.
    EXPECT_EQ(a.astVat[0].llDayTotal, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 0);
    EXPECT_EQ(a.astVat[0].llDocDiscount, 0);
    // The item stays in the table, voided, with what it had.
    const STMFDITEM& item = a.astItems[1];
    EXPECT_TRUE(item.bVoided);
    // 700 = 1000 − 100 discount − 200 partial void, and the quantity is 1000 − 200 = 800 at three
    // decimals.
    EXPECT_EQ(item.llTotal, 700);
    EXPECT_EQ(item.llDiscount, 100);
    EXPECT_EQ(item.llVoidAdjust, 200);
    EXPECT_EQ(item.iQuantity, 800);
}

// Each case puts different records between the item's sale and its partial void. Those records
// decide whether the void shows the item's code and how much the day cancels.
TEST_F(CouponTest, APartialVoid) {
    struct Case {
        const char* name;
        ImageBuilder records;  // the sales and what follows them
        int item;
        const char* code;  // the code the void shows
        long long cancelled;
    };
    // The builders are copied into the cases, and each one is copied again before the void is
    // added, so no case sees another's records.
    ImageBuilder justSold, voidSince, operationSince, notLast;
    justSold.sale(sale(1000, "Ta", "A1"));
    voidSince.sale(sale(300, "Tb", "X")).sale(sale(1000, "Ta", "A1")).itemVoid(mfdimage::ITEM_VOID, 1);
    // Kind 7 cancels nothing, yet it still stands between the sale and the void, so the code is
    // shown.
    operationSince.sale(sale(300, "Tb", "X")).sale(sale(1000, "Ta", "A1")).itemOperation(7);
    notLast.sale(sale(1000, "Ta", "A1")).sale(sale(300, "Tb", "X"));
    // The code is empty only when the void follows the item's own sale directly.
    const Case cases[] = {
        {"right after its sale", justSold, 1, "", 50},
        {"after an item void", voidSince, 2, "A1", 350},
        {"after an item operation", operationSince, 2, "A1", 50},
        {"of an item before the last", notLast, 1, "A1", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record's decimals: 0.50 at 1.500, rounded; printed 0.75 from
        // the record's price, booked 0.50 from the item's 1000 at 3 decimals.
        ImageBuilder records = c.records;
        records.partialVoid(c.item, 50, 1, false, true, true, 1500, 4);
        EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
        const std::string n = std::to_string(c.item);
        // The void prints quantity 50 at 2 decimals and the item's price 1000 at 3 decimals. Its
        // value is 75 = 0.50 × 1.500, taken from the record's price.
        EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoidFiscalItem_III"),
                  std::vector<std::string>{"vESPPrintVoidFiscalItem_III(8420, 1, 1, " + n + ", true, \"" + c.code +
                                           "\", 50LL, 2, \"UN\", 1000LL, 3, \"Ta\", true, 75LL)"});
        EXPECT_EQ(argsOf("vXMLPrintVoidFiscalItem_III").size(), 1u);
        // The registers book 50, worked from the item's own price, not the printed 75.
        EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE15Void('P'"),
                  std::vector<std::string>{"vCTPSetRegisterE15Void('P', 50, 50LL, " + n + ")"});
        EXPECT_EQ(docgendouble::callsNamed("vPAFSetRegisterR05Void('P'"),
                  std::vector<std::string>{"vPAFSetRegisterR05Void('P', 50, 50LL, " + n + ")"});
        const STMFDITEM& item = third()->astItems[c.item];
        // The quantity is 1000 − 50 = 950. The printed 75 goes to llVoidAdjust and leaves the
        // total at 1000 − 75 = 925. The item is not marked voided.
        EXPECT_EQ(item.iQuantity, 950);
        EXPECT_EQ(item.llVoidAdjust, 75);
        EXPECT_EQ(item.llTotal, 925);
        EXPECT_FALSE(item.bVoided);
        // Only the item-void case holds more: item X's 300 plus this void's 50 = 350.
        EXPECT_EQ(third()->stDaily.llCancelIcms, c.cancelled);
        // Ta keeps 1000 − 50 = 950 in every case, because item X is on Tb.
        EXPECT_EQ(third()->astVat[0].llDayTotal, 950);
    }
    // Item numbers above 255 and 511 in the flags.
    ImageBuilder many;
    // 600 items make item numbers 257 and 513 exist. Each of them needs a bit above eight, 256 or
    // 512, which travels in the flags.
    for (int n = 1; n <= 600; ++n) many.sale(sale(static_cast<uint64_t>(n)));
    many.partialVoid(257, 1, 1, false, false, false, 257, 2).partialVoid(513, 1, 1, false, false, false, 1, 1);
    EXPECT_EQ(runThird(thirdCoupon(many)), 0);
    const auto partial = argsOf("vESPPrintVoidFiscalItem_III");
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[0][3], "257");
    EXPECT_EQ(partial[1][3], "513");
}

TEST_F(CouponTest, ItemVoidCodesAndNumbers) {
    ImageBuilder records;
    for (int n = 1; n <= 600; ++n) records.sale(sale(1));
    // Each code reads the number its own way. ITEM_VOID takes 200 as written. ITEM_VOID_HIGH adds
    // 255, so 45 names item 300. ITEM_VOID_WIDE takes 599 as written.
    records.itemVoid(mfdimage::ITEM_VOID, 200).itemVoid(mfdimage::ITEM_VOID_HIGH, 45).itemVoid(mfdimage::ITEM_VOID_WIDE,
                                                                                                 599);
    EXPECT_EQ(runThird(thirdCoupon(records)), 0);
    const auto voids = argsOf("vCTPSetRegisterE15Void");
    ASSERT_EQ(voids.size(), 3u);
    EXPECT_EQ(voids[0][3], "200");
    EXPECT_EQ(voids[1][3], "300");
    EXPECT_EQ(voids[2][3], "599");
    // The older generations: 1924 carries the 2-byte number, 1918 is unknown.
    ImageBuilder older;
    for (int n = 1; n <= 300; ++n) older.olderSale(sale(1));
    older.itemVoid(mfdimage::OLDER_ITEM_VOID_WIDE, 299);
    EXPECT_EQ(runOlder(olderCoupon(older)), 0);
    EXPECT_EQ(argsOf("vCTPSetRegisterE15Void").at(0)[3], "299");
    // The same builder now gets the third generation's wide code after its first void, and the
    // older run returns 2.
    older.itemVoid(mfdimage::ITEM_VOID_WIDE, 298);
    EXPECT_EQ(runOlder(olderCoupon(older)), 2);
}

TEST_F(CouponTest, ItemOperationsOnAnItemsDiscountAndIncrease) {
    // Item 1 (ICMS) with a discount of 1.00 and item 2 (ISS) with an
    // increase of 0.50; each adjustment voided by its item operation.
    ImageBuilder records;
    // itemDesignation(1) sends the discount to item 1 even though item 2 was sold last. The
    // increase has no designation, so it stays on item 2. Each void names its item with
    // operationItem and picks the adjustment with its designation.
    records.sale(sale(1000, "Ta", "A"))
        .sale(sale(2000, "Sa", "B"))
        .adjustment(false, false, false, 100)
        .itemDesignation(1)
        .adjustment(true, false, false, 50)
        .itemOperation(VOID_ITEM_DISCOUNT)
        .operationItem(1)
        .adjustmentDesignation(DESIGNATED_DISCOUNT)
        .itemOperation(VOID_ITEM_INCREASE)
        .operationItem(2, true, 6)
        .adjustmentDesignation(DESIGNATED_INCREASE, 6)
        .itemOperation(5)  // a kind that does nothing
        .payment(1, 5000);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoidDiscountFiscalItem"),
              std::vector<std::string>{"vESPPrintVoidDiscountFiscalItem(8420, 1, 1, 1, 100LL)"});
    EXPECT_EQ(docgendouble::callsNamed("vXMLPrintVoidIncreaseFiscalItem"),
              std::vector<std::string>{"vXMLPrintVoidIncreaseFiscalItem(1, 8420, 1, 1, 2, 50LL)"});
    // The prefix match takes the Discount and Increase registers in order: each one set, then each
    // one set back to 0 by its void.
    EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE15"),
              (std::vector<std::string>{"vCTPSetRegisterE15Discount(8420, 1, 100LL, 1)",
                                        "vCTPSetRegisterE15Increase(8420, 1, 50LL, 2)",
                                        "vCTPSetRegisterE15Discount(8420, 1, 0LL, 1)",
                                        "vCTPSetRegisterE15Increase(8420, 1, 0LL, 2)"}));
    EXPECT_EQ(argsOf("vPAFSetRegisterR05Increase").at(1)[2], "0LL");
    // Both adjustments are voided and both items stay, so the TOTAL is 1000 + 2000 = 3000.
    EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], "3000LL");
    const MFDCORE_III& a = *third();
    EXPECT_EQ(a.stDaily.llDiscountIcms, 0);
    EXPECT_EQ(a.stDaily.llIncreaseIss, 0);
    // The voided 50 increase on the ISS item is booked as cancelled ISS.
    EXPECT_EQ(a.stDaily.llCancelIss, 50);
    EXPECT_EQ(a.stDaily.llTotalIss, 2000);
    EXPECT_EQ(a.astVat[0].llDayTotal, 1000);
    EXPECT_EQ(a.astVat[0].llDocDiscount, 0);
    // Entry 2 holds the ISS rate Sa, and entry 0 holds Ta.
    EXPECT_EQ(a.astVat[2].llDayTotal, 2000);
    EXPECT_EQ(a.astVat[2].llDocIncrease, 0);
    EXPECT_EQ(a.astItems[1].llTotal, 1000);
    EXPECT_EQ(a.astItems[1].llDiscount, 0);
    EXPECT_EQ(a.astItems[2].llIncrease, 0);
    // The older generations void the last item's adjustment, with no designations.
    ImageBuilder older;
    // With no designation, the operation voids the last item's discount, here item 1's 100.
    older.olderSale(sale(1000, "Ta")).adjustment(false, false, false, 100).itemOperation(VOID_ITEM_DISCOUNT);
    EXPECT_EQ(runOlderWithSettings(olderCoupon(older)), 0);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoidDiscountFiscalItem"),
              std::vector<std::string>{"vESPPrintVoidDiscountFiscalItem(8420, 1, 1, 1, 100LL)"});
}

TEST_F(CouponTest, AnItemOperationVoidsAnItemAndItsAdjustments) {
    // The operation voids item 1 and its discount; the adjustment's
    // designation that follows it then does nothing more.
    ImageBuilder records;
    // The designation puts the discount on item 1. The VOID_ITEM operation on item 1 then voids
    // that discount first and the item after it.
    records.sale(sale(1000, "Ta", "A"))
        .sale(sale(500, "Ta", "B"))
        .adjustment(false, false, false, 100)
        .itemDesignation(1)
        .itemOperation(VOID_ITEM)
        .operationItem(1)
        .adjustmentDesignation(DESIGNATED_DISCOUNT)
        .payment(1, 500);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoid"),
              (std::vector<std::string>{
                  "vESPPrintVoidDiscountFiscalItem(8420, 1, 1, 1, 100LL)",
                  "vESPPrintVoidFiscalItem(8420, 1, 1, 1, false, \"\", 0LL, 2, \"\", 0LL, 2, \"\", 1000LL)"}));
    EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], "500LL");
    // All 1000 of item 1 is cancelled, and item 2 stays sold.
    EXPECT_EQ(third()->stDaily.llCancelIcms, 1000);
    EXPECT_TRUE(third()->astItems[1].bVoided);
    EXPECT_FALSE(third()->astItems[2].bVoided);
}

TEST_F(CouponTest, VoidsOfTheSubtotalAdjustments) {
    struct Case {
        const char* name;
        ImageBuilder records;
        const char* e14;  // subtotal, discount, kind, increase, kind, net, cancelled, voided increase, order
        long long total;
    };
    ImageBuilder increase, discountThenIncrease, increaseThenDiscount;
    // An increase of 250 on the subtotal, then voided. E14 carries it in the voided-increase
    // field, and the total stays 1000.
    increase.sale(sale(1000, "Ta")).adjustment(true, false, true, 250).itemOperation(VOID_SUBTOTAL_INCREASE);
    // Only the 100 discount is voided, so the net is 1000 + 250 = 1250 and the order field is 'A'.
    discountThenIncrease.sale(sale(1000, "Ta"))
        .adjustment(false, false, true, 100)
        .adjustment(true, false, true, 250)
        .itemOperation(VOID_SUBTOTAL_DISCOUNT);
    increaseThenDiscount.sale(sale(1000, "Ta"))
        .adjustment(true, true, true, 1000)
        .adjustment(false, false, true, 100)
        .itemOperation(VOID_SUBTOTAL_DISCOUNT)
        .itemOperation(VOID_SUBTOTAL_INCREASE);
    const Case cases[] = {
        {"a voided increase of 2.50", increase, "1000LL, 0LL, 'V', 0LL, 'V', 1000LL, 'N', 250LL, '\\0'", 1000},
        {"the discount voided, the increase left", discountThenIncrease,
         "1000LL, 0LL, 'V', 250LL, 'V', 1250LL, 'N', 0LL, 'A'", 1250},
        {"both voided", increaseThenDiscount, "1000LL, 0LL, 'V', 0LL, 'P', 1000LL, 'N', 100LL, '\\0'", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records = c.records;
        records.payment(1, 2000);
        EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
        // Only the tail of each call, from the subtotal on, is compared. E14 and R04 must both end
        // with it.
        const std::string tail = std::string(c.e14) + ", \"\", \"\")";
        for (const char* name : {"vCTPAddRegisterE14(", "vPAFAddRegisterR04("}) {
            const std::string call = docgendouble::callsNamed(name).at(0);
            EXPECT_EQ(call.substr(call.size() - tail.size()), tail) << call;
        }
        EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], std::to_string(c.total) + "LL");
        // The rate has its shares back: none left on it.
        EXPECT_EQ(third()->astVat[0].llDocDiscountShare, 0);
        EXPECT_EQ(third()->astVat[0].llDayTotal, c.total);
        EXPECT_EQ(third()->stDaily.llDiscountIcms, 0);
    }
    // A voided increase is booked as cancelled.
    ImageBuilder records = increase;
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoidIncreaseSubtotal"),
              std::vector<std::string>{"vESPPrintVoidIncreaseSubtotal(8420, 1, 1, true, 250LL)"});
    // The voided 250 leaves the day's increase and goes into cancelled ICMS.
    EXPECT_EQ(third()->stDaily.llCancelIcms, 250);
    EXPECT_EQ(third()->stDaily.llIncreaseIcms, 0);
}

TEST_F(CouponTest, AVoidedCoupon) {
    struct Case {
        const char* name;
        ImageBuilder payments;
        size_t totals;  // TOTAL lines
        size_t rateLists;
        long long dayChange;
    };
    // The payments before the void: none, one of 0, or 1000 + 1000 = 2000 against the 1500 sold.
    ImageBuilder none, zero, paid;
    zero.payment(1, 0);
    paid.payment(1, 1000).payment(3, 1000);
    const Case cases[] = {
        // With no payment the TOTAL line and the rates are printed by the void.
        {"with no payment", none, 1, 1, 0},
        {"with a payment of 0", zero, 2, 2, 0},
        // The sum and the change are printed, then the change leaves the day.
        {"paid", paid, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records;
        records.sale(sale(1000, "Ta", "A")).sale(sale(500, "Sa", "B")).raw(c.payments.str()).itemOperation(VOID_COUPON);
        // The next record's fields close the coupon, whatever its code.
        ImageBuilder coupon;
        // The closing record is built by hand: code 0x1234, a byte, the date in 2 bytes, the end
        // time in 4 bytes and a byte. A second coupon follows so that the voided items' Sintegra
        // lines get written.
        coupon.couponStart(COUPON_DATE, START_TIME).raw(records.str()).code(0x1234).byte(0).number(COUPON_DATE, 2);
        coupon.number(END_TIME, 4).byte(0).couponStart(COUPON_DATE, END_TIME).couponEnd(COUPON_DATE, END_TIME);
        EXPECT_EQ(runThirdWithSettings(thirdImage(coupon)), 0);
        // With a payment of 0, the payment and the void each print a TOTAL line and a rates list,
        // so there are two of each.
        EXPECT_EQ(argsOf("vESPPrintTotal").size(), c.totals);
        EXPECT_EQ(argsOf("vESPPrintVatList").size(), c.rateLists);
        EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoidTicket"),
                  std::vector<std::string>{"vESPPrintVoidTicket(8420, 1, 1)"});
        EXPECT_EQ(docgendouble::callsNamed("vXMLPrintVoidTicket"),
                  std::vector<std::string>{"vXMLPrintVoidTicket(1, 8420, 1, 1)"});
        EXPECT_EQ(argsOf("vCTPSetRegisterE21AllVoid").size(), 1u);
        EXPECT_EQ(argsOf("vPAFSetRegisterR07AllVoid").size(), 1u);
        EXPECT_EQ(argsOf("vCTPSetRegisterE14Void").size(), 1u);
        EXPECT_EQ(argsOf("vPAFSetRegisterR04Void").size(), 1u);
        // The footer takes its date from the closing record's date field.
        EXPECT_EQ(argsOf("vESPPrintFooter").at(0)[6], std::to_string(COUPON_DATE));
        const MFDCORE_III& a = *third();
        EXPECT_EQ(a.stCounters.iCFC, 1);
        // Ta's 1000 is cancelled as ICMS and Sa's 500 as ISS, while the gross sale below keeps
        // 1000 + 500 = 1500.
        EXPECT_EQ(a.stDaily.llCancelIcms, 1000);
        EXPECT_EQ(a.stDaily.llCancelIss, 500);
        EXPECT_EQ(a.stDaily.llTotalIss, 0);
        EXPECT_EQ(a.astVat[0].llDayTotal, 0);
        EXPECT_EQ(a.astVat[2].llDayTotal, 0);
        EXPECT_EQ(a.stDaily.llGrossSale, 1500);
        // Payment means n sits at index n − 1, so means 1 and 3 are emptied again.
        EXPECT_EQ(a.astPaymentMeans[0].llAmount, 0);
        EXPECT_EQ(a.astPaymentMeans[2].llAmount, 0);
        EXPECT_EQ(a.stDaily.llChange, c.dayChange);
        // Every item sold is voided: the next coupon sends them as CANC.
        const auto lines = argsOf("iSINAddItem");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0][10], "\"CANC\"");
        EXPECT_EQ(lines[1][10], "\"CANC\"");
    }
    // After the loop these are the paid case's calls: one SUM, and a change of 2000 − 1500 = 500.
    EXPECT_EQ(argsOf("vESPPrintSum").size(), 1u);
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintChange"),
              std::vector<std::string>{"vESPPrintChange(8420, 1, 1, true, 500LL)"});
}

TEST_F(CouponTest, VoidsWithoutTheirRecordsOrNamingNoItemAreUnrecognised) {
    struct Case {
        const char* name;
        ImageBuilder records;
        const char* code;  // the code the derail entry names
    };
    // Each case gets a fresh builder with items 1 and 2 sold.
    const auto twoSold = [] {
        ImageBuilder records;
        records.sale(sale(1000)).sale(sale(500));
        return records;
    };
    ImageBuilder discountNoItem = twoSold(), increaseNoAdjustment = twoSold(), voidNoItem = twoSold(),
                 partialNoSecond = twoSold(), voidUnsold = twoSold(), operationUnsold = twoSold(),
                 partialUnsold = twoSold(), standaloneAlone = twoSold();
    // The discount void has no operationItem record after it, so it names no item.
    discountNoItem.itemOperation(VOID_ITEM_DISCOUNT).payment(1, 100);
    increaseNoAdjustment.itemOperation(VOID_ITEM_INCREASE).operationItem(1).payment(1, 100);
    voidNoItem.itemOperation(VOID_ITEM).adjustmentDesignation(DESIGNATED_DISCOUNT);
    // The PARTIAL_VOID code with three bytes is followed straight by a payment, with no second
    // record.
    partialNoSecond.code(mfdimage::PARTIAL_VOID).byte(0).byte(1).byte(1).payment(1, 100);
    // Only items 1 and 2 exist, so item 3 here and item 0 below name nothing sold.
    voidUnsold.itemVoid(mfdimage::ITEM_VOID, 3);
    operationUnsold.itemOperation(VOID_ITEM).operationItem(0);
    partialUnsold.partialVoid(3, 1, 1, false, false, false, 1, 1);
    standaloneAlone.itemOperation(VOID_SUBTOTAL_DISCOUNT).adjustmentDesignation(DESIGNATED_DISCOUNT);
    const Case cases[] = {
        {"discount void without the item", discountNoItem, "0x06C9"},
        {"increase void without the adjustment", increaseNoAdjustment, "0x06C9"},
        {"item void without the item", voidNoItem, "0x0792"},
        {"partial void without its second record", partialNoSecond, "0x06C9"},
        {"void of an item not sold", voidUnsold, "0x0743"},
        {"operation on item 0", operationUnsold, "0x0786"},
        {"partial void of an item not sold", partialUnsold, "0x075C"},
        {"adjustment void with no item operation", standaloneAlone, "0x0792"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is removed for each case, so the search finds only this run's entry.
        std::remove(DERAIL_LOG);
        EXPECT_EQ(runThird(thirdCoupon(c.records)), 2);
        EXPECT_NE(derailLog().find(std::string("Template:") + c.code), std::string::npos) << derailLog();
        // No E14 is written when the coupon is not understood.
        EXPECT_TRUE(argsOf("vCTPAddRegisterE14").empty());
    }
    // The older generations know no adjustment designations.
    ImageBuilder older;
    older.olderSale(sale(1000)).adjustmentDesignation(DESIGNATED_DISCOUNT);
    EXPECT_EQ(runOlder(olderCoupon(older)), 2);
}

TEST_F(CouponTest, OlderPartialVoids) {
    struct Case {
        const char* name;
        uint16_t firstCode;
        int number;  // as written
        int item;    // as meant
        const char* after;  // "void" or "operation" after the last sale
        const char* code;
    };
    // Items 1 to 299 carry code C and item 300 carries L, so the printed code shows which item was
    // hit. PARTIAL_VOID_PRICE's 45 names 45 + 255 = 300, and its code is empty because item 300 is
    // the last sale.
    const Case cases[] = {
        {"1-byte item", mfdimage::PARTIAL_VOID, 44, 44, "", "C"},
        {"1-byte item plus 255, right after its sale", mfdimage::PARTIAL_VOID_PRICE, 45, 300, "", ""},
        {"2-byte item", mfdimage::OLDER_PARTIAL_VOID_WIDE, 299, 299, "", "C"},
        {"after an item void", mfdimage::OLDER_PARTIAL_VOID_WIDE, 300, 300, "void", "L"},
        // An item operation does not count for the older generations.
        {"after an item operation", mfdimage::OLDER_PARTIAL_VOID_WIDE, 300, 300, "operation", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records;
        for (int n = 1; n < 300; ++n) records.olderSale(sale(1000, "Ta", "C"));
        records.olderSale(sale(1000, "Ta", "L"));
        // Voiding item 1 after the last sale makes item 300's code L appear on its partial void.
        if (std::string(c.after) == "void") records.itemVoid(mfdimage::ITEM_VOID, 1);
        if (std::string(c.after) == "operation") records.itemOperation(7);
        records.olderPartialVoid(c.firstCode, c.number, 250, 2);
        EXPECT_EQ(runOlder(olderCoupon(records)), 0);
        // 0.250 at the item's 10.00, with the default decimals: 2.50
        // printed and booked.
        EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoidFiscalItem(8420, 1, 1, " + std::to_string(c.item) + ", true"),
                  std::vector<std::string>{"vESPPrintVoidFiscalItem(8420, 1, 1, " + std::to_string(c.item) +
                                           ", true, \"" + c.code + "\", 250LL, 3, \"UN\", 1000LL, 2, \"Ta\", 250LL)"});
        // The E15 void carries the meant item number, not the number as written.
        EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE15Void('P'"),
                  std::vector<std::string>{"vCTPSetRegisterE15Void('P', 250, 250LL, " + std::to_string(c.item) + ")"});
    }
}

}  // namespace
}  // namespace mfdcalls
