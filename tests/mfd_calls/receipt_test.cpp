// Non-fiscal receipts: when the header prints, the items and their
// totalizers, adjustments on items and on the subtotal, payments and
// change, voids, text lines, the registers and the records that make a
// receipt unrecognised.
#include <gtest/gtest.h>

#include "documents_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {
namespace {

// Operation codes for itemOperation: by the cases below, 0 voids an item's discount, 4 an item and
// 8 the whole receipt.
constexpr uint8_t VOID_ITEM_DISCOUNT = 0, VOID_ITEM = 4, VOID_RECEIPT = 8;

// Reduces each recorded call to its name, the text before its '('.
std::vector<std::string> names(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& call : calls) out.push_back(call.substr(0, call.find('(')));
    return out;
}

// The calls of the run whose names are among those given, in order.
std::vector<std::string> namesAmong(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    // Order follows the recorded calls, not the wanted list; a name listed twice in wanted is kept
    // twice.
    for (const std::string& name : names(calls))
        for (const std::string& w : wanted)
            if (name == w) out.push_back(name);
    return out;
}

// Every receipt prints its header, Total, footer and E16 register even when empty; only the kind 3
// reading adds no E19. A consumer record before the first item leaves the footer's consumer block
// empty, while one after the item fills it.
TEST_F(DocumentTest, TheReceiptsHeaderPrintsOnceBeforeItsFirstRecordOtherThanTheConsumer) {
    const std::vector<std::string> frame = {"vESPPrintHeader", "vESPPrintNonFiscalItem", "vESPPrintTotal",
                                            "vCTPSaveRegisterE16", "vESPPrintFooter", "vCTPAddRegisterE19"};
    struct Case {
        const char* name;
        ImageBuilder records;
        bool kind3;
        std::vector<std::string> expected;
        const char* footerConsumer;  // the consumer block of the footer
    };
    ImageBuilder empty, item, consumerFirst, consumerLater;
    item.nonFiscalItem(RECEIVING, 1500);
    consumerFirst.consumer("111", "ANA", "", "", 1).nonFiscalItem(RECEIVING, 1500);
    consumerLater.nonFiscalItem(RECEIVING, 1500).consumer("111", "ANA", "", "", 1);
    // Same as frame: the whole sequence of a receipt with one item.
    const std::vector<std::string> withItem = {"vESPPrintHeader", "vESPPrintNonFiscalItem", "vESPPrintTotal",
                                               "vCTPSaveRegisterE16", "vESPPrintFooter", "vCTPAddRegisterE19"};
    const Case cases[] = {
        {"empty", empty, false,
         {"vESPPrintHeader", "vESPPrintTotal", "vCTPSaveRegisterE16", "vESPPrintFooter", "vCTPAddRegisterE19"},
         "{\"\" \"\" \"\" \"\"}"},
        {"kind 3 reading", item, true,
         {"vESPPrintHeader", "vESPPrintNonFiscalItem", "vESPPrintTotal", "vCTPSaveRegisterE16", "vESPPrintFooter"},
         "{\"\" \"\" \"\" \"\"}"},
        {"consumer first", consumerFirst, false, withItem, "{\"\" \"\" \"\" \"\"}"},
        {"consumer after the header", consumerLater, false, withItem, "{\"111\" \"ANA\" \"\" \"\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder image;
        // The '3' in the reading header makes the kind 3 reading.
        image.readingHeader(c.kind3 ? '3' : '1')
            .serialization(mfdimage::Serialization())
            .fiscalization(mfdimage::Fiscalization())
            .receiptStart(COUPON_DATE, START_TIME)
            .raw(c.records.str())
            .receiptEnd(COUPON_DATE, END_TIME);
        // A kind 3 image gets its closing tables from endTables; the run must return 0 either way.
        EXPECT_EQ(runThirdWith(c.kind3 ? image.endTables({}, {}, true).str() : image.str()), 0);
        EXPECT_EQ(namesAmong(documentCalls(), frame), c.expected);
        // Argument 5 of the footer is its consumer block.
        EXPECT_EQ(argsOf("vESPPrintFooter").at(0)[5], c.footerConsumer);
    }
    // The empty receipt: a Total of 0, its registers "CN" and an E19 of zeros.
    ImageBuilder none;
    EXPECT_EQ(runThirdWith(thirdReceipt(none)), 0);
    // The Total of the empty receipt: date 8420, key 1, bit 64, false, and an amount of 0.
    EXPECT_EQ(argsOf("vESPPrintTotal").at(0), (std::vector<std::string>{"8420", "1", "64", "false", "0LL"}));
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(0)[10], "\"CN\"");
    EXPECT_EQ(argsOf("vPAFSaveRegisterR06").at(0)[9], "\"CN\"");
    const std::vector<std::string> e19 = argsOf("vCTPAddRegisterE19").at(0);
    // E19 fields 8 to 16 of an empty receipt: amounts of 0, the kinds V, V and N, and a final '\0'
    // in field 16, where a discounted receipt shows 'D'.
    EXPECT_EQ(std::vector<std::string>(e19.begin() + 8, e19.begin() + 17),
              (std::vector<std::string>{"0LL", "0LL", "'V'", "0LL", "'V'", "0LL", "'N'", "0LL", "'\\0'"}));
}

// 20 receipts of 499 items and one of 18 make 9,998, then a receipt of two: its first item is the
// 9,999th and prints count 9999, and its second prints 1.
TEST_F(DocumentTest, AnItemCountsOnItsTotalizerUpTo9999ThenFrom1) {
    // 9,998 items in receipts of at most 499, then a receipt of two more.
    ImageBuilder image;
    // left drops by 499 per receipt: 9998, 9499 and so on down to 18, then to -481, which ends the
    // loop.
    for (int left = 9998; left > 0; left -= 499) {
        image.receiptStart(COUPON_DATE, START_TIME);
        for (int i = 0; i < left && i < 499; ++i) image.nonFiscalItem(RECEIVING, 1);
        image.receiptEnd(COUPON_DATE, END_TIME);
    }
    image.receiptStart(COUPON_DATE, START_TIME).nonFiscalItem(RECEIVING, 100).nonFiscalItem(RECEIVING, 200);
    image.receiptEnd(COUPON_DATE, END_TIME);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    const auto items = argsOf("vESPPrintNonFiscalItem");
    ASSERT_EQ(items.size(), 10000u);
    // The item call: date, COO 22 of the 22nd receipt, bit 64, item number 1, the totalizer's
    // name, its count and the amount.
    EXPECT_EQ(items[9998], (std::vector<std::string>{"8420", "22", "64", "1", "\"Recebimento\"", "9999", "100LL"}));
    EXPECT_EQ(items[9999][5], "1");
    // The last E20 is the two-item receipt's second item, 2.00 on the RECEIVING totalizer.
    const std::vector<std::string> e20 = argsOf("vCTPAddRegisterE20").back();
    EXPECT_EQ(std::vector<std::string>(e20.begin() + 5, e20.end()),
              (std::vector<std::string>{"\"000022\"", "\"000022\"", "\"2\"", "\"Recebimento\"", "200LL", "0LL",
                                        "0LL", "200LL", "'N'", "0LL"}));
}

// Percentages are in hundredths, so 1000 is 10 %: 10 % of 12345 is 1234.5 and 5 % is 617.25, both
// truncated. E19 keeps the percentage itself with 'P', or the value with 'V'.
TEST_F(DocumentTest, PercentagesOfAReceiptAreTruncatedAndItsE19ShowsTheirKind) {
    struct Case {
        const char* name;
        bool percent;
        uint64_t value;
        long long discount;    // the amount taken off
        const char* e19Field;  // E19's discount field and kind
        const char* e19Kind;
    };
    const Case cases[] = {
        {"10 % of 123.45", true, 1000, 1234, "1000LL", "'P'"},
        {"5 %", true, 500, 617, "500LL", "'P'"},
        {"a value of 3.00", false, 300, 300, "300LL", "'V'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records;
        records.nonFiscalItem(RECEIVING, 12345).adjustment(false, c.percent, true, c.value);
        EXPECT_EQ(runThirdWith(thirdReceipt(records)), 0);
        EXPECT_EQ(argsOf("vESPPrintDiscountSubtotal").at(0)[6], std::to_string(c.discount) + "LL");
        EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], std::to_string(12345 - c.discount) + "LL");
        const std::vector<std::string> e19 = argsOf("vCTPAddRegisterE19").at(0);
        EXPECT_EQ(e19[8], "12345LL");
        EXPECT_EQ(e19[9], c.e19Field);
        EXPECT_EQ(e19[10], c.e19Kind);
        EXPECT_EQ(e19[16], "'D'");
        EXPECT_EQ(third().stDaily.llDiscountNonFiscal, c.discount);
        // astNonFiscalTotalizers[2] holds the RECEIVING totalizer, which keeps the net amount
        // after the discount.
        EXPECT_EQ(third().astNonFiscalTotalizers[2].llAmount, 12345 - c.discount);
    }
}

TEST_F(DocumentTest, EveryItemOfAReceiptOf250ItemsCounts) {
    // 250 items of 1.00, 0.50 off item 240, 10.00 off the subtotal: the
    // receipt's discounts count item 240's, and its cancellation takes
    // every discount back out of the day.
    ImageBuilder records;
    for (int i = 0; i < 250; ++i) records.nonFiscalItem(RECEIVING, 100);
    // itemDesignation(240, true) points the 0.50 discount at item 240; the 10.00 subtotal discount
    // follows.
    records.adjustment(false, false, false, 50).itemDesignation(240, true).adjustment(false, false, true, 1000);
    records.payment(1, 23950);
    ImageBuilder image;
    image.receiptStart(COUPON_DATE, START_TIME)
        .raw(records.str())
        .receiptEnd(COUPON_DATE, END_TIME)
        .voidStart(COUPON_DATE, END_TIME + 10, mfdimage::CANCEL_RECEIPT)
        .voidEnd(COUPON_DATE, END_TIME + 20);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    EXPECT_EQ(argsOf("vESPPrintDiscountNonFiscalItem").at(0)[3], "240");
    // Total: 250 × 100 - 50 - 1000 = 23950.
    EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], "23950LL");
    const auto cancelled = argsOf("vESPPrintVoidNonFiscalTicket");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0][5], "23950LL");
    // The cancellation prints the net 23950 and the discounts 1050, while the day's cancellations
    // take the gross 25000.
    EXPECT_EQ(cancelled[0][6], "1050LL");
    const STMFDDAILY& day = third().stDaily;
    EXPECT_EQ(day.llDiscountNonFiscal, 0);
    EXPECT_EQ(day.llCancelNonFiscal, 25000);
    EXPECT_EQ(third().astNonFiscalTotalizers[2].llAmount, 0);

    // Voided inside the receipt: item 240's discount leaves the day too.
    ImageBuilder voided;
    for (int i = 0; i < 250; ++i) voided.nonFiscalItem(RECEIVING, 100);
    // VOID_RECEIPT right after the item discount voids the receipt before any payment.
    voided.adjustment(false, false, false, 50).itemDesignation(240, true).itemOperation(VOID_RECEIPT);
    EXPECT_EQ(runThirdWith(thirdReceipt(voided)), 0);
    EXPECT_EQ(third().stDaily.llDiscountNonFiscal, 0);
    EXPECT_EQ(third().stDaily.llCancelNonFiscal, 25000);
}

// Every receipt prints the change of 500 (2000 paid on 1500), but only the RECEIVING totalizer
// adds it to the day's and the document's change; totalizers 1 and 2 leave both at 0.
TEST_F(DocumentTest, ChangeCountsOutsideTheCashWithdrawalAndTheCashFloat) {
    const struct {
        int totalizer;
        long long change;
    } cases[] = {{1, 0}, {2, 0}, {RECEIVING, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totalizer);
        ImageBuilder records;
        // One item of 15.00 paid with 20.00 on means 1.
        records.nonFiscalItem(c.totalizer, 1500).payment(1, 2000);
        EXPECT_EQ(runThirdWith(thirdReceipt(records)), 0);
        EXPECT_EQ(argsOf("vESPPrintChange").at(0)[4], "500LL");
        EXPECT_EQ(third().stDaily.llChange, c.change);
        EXPECT_EQ(third().stDocPayments.llDocChange, c.change);
    }
    // Receipts without payment, or paid short: their Total, no change (the
    // day's change never takes a negative one).
    for (const int totalizer : {1, RECEIVING}) {
        SCOPED_TRACE(totalizer);
        for (const bool paid : {false, true}) {
            ImageBuilder unpaid;
            unpaid.nonFiscalItem(totalizer, 5000);
            if (paid) unpaid.payment(1, 3000);
            EXPECT_EQ(runThirdWith(thirdReceipt(unpaid)), 0);
            EXPECT_EQ(argsOf("vESPPrintTotal").size(), 1u);
            EXPECT_TRUE(argsOf("vESPPrintChange").empty());
            EXPECT_EQ(third().stDaily.llChange, 0);
            EXPECT_EQ(third().stDocPayments.llDocChange, 0);
        }
    }
}

TEST_F(DocumentTest, VoidsInAReceipt) {
    // Items 1 and 2 on totalizers 3 and 2; 1.00 off item 1; the void kinds.
    ImageBuilder base;
    // Base: 10.00 on RECEIVING, 5.00 on totalizer 2 and 1.00 off item 1, a subtotal of 14.00.
    base.nonFiscalItem(RECEIVING, 1000).nonFiscalItem(2, 500).adjustment(false, false, false, 100).itemDesignation(1);
    struct Case {
        const char* name;
        ImageBuilder voids;
        std::vector<std::string> lines;  // the void prints, mirror side
        long long total;
        long long cancelled;
        long long discounts;  // the day's discounts left
    };
    ImageBuilder lastItem, earlierItem, byNumber, discountOnly, standalone;
    lastItem.itemOperation(VOID_ITEM).operationItem(2);
    earlierItem.itemOperation(VOID_ITEM).operationItem(1);
    // itemVoid names the item by number instead of through an operation block.
    byNumber.itemVoid(mfdimage::ITEM_VOID, 1);
    discountOnly.itemOperation(VOID_ITEM_DISCOUNT).operationItem(1).adjustmentDesignation(1);
    // After a void block's references a lone adjustment reference does nothing.
    standalone.itemOperation(VOID_ITEM_DISCOUNT).operationItem(1).adjustmentDesignation(1).adjustmentDesignation(1);
    // Voiding item 2 takes 500, leaving 900 and item 1's discount. Voiding item 1 first voids its
    // discount, then cancels its gross 1000, leaving 500. The void by number prints the item net,
    // 900, but cancels the same 1000. Voiding just the discount restores 1500.
    const Case cases[] = {
        {"the last item", lastItem, {"vESPPrintVoidNonFiscalItem(8420, 1, 64, 2, \"\", 500LL)"}, 900, 500, 100},
        {"an earlier item",
         earlierItem,
         {"vESPPrintVoidDiscountNonFiscalItem(8420, 1, 64, 1, 100LL)",
          "vESPPrintVoidNonFiscalItem(8420, 1, 64, 1, \"Recebimento\", 1000LL)"},
         500,
         1000,
         0},
        {"by number",
         byNumber,
         {"vESPPrintVoidDiscountNonFiscalItem(8420, 1, 64, 1, 100LL)",
          "vESPPrintVoidNonFiscalItem(8420, 1, 64, 1, \"Recebimento\", 900LL)"},
         500,
         1000,
         0},
        {"a discount", discountOnly, {"vESPPrintVoidDiscountNonFiscalItem(8420, 1, 64, 1, 100LL)"}, 1500, 0, 0},
        {"a discount, then a lone reference",
         standalone,
         {"vESPPrintVoidDiscountNonFiscalItem(8420, 1, 64, 1, 100LL)"},
         1500,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records;
        records.raw(base.str()).raw(c.voids.str());
        EXPECT_EQ(runThirdWith(thirdReceipt(records)), 0);
        // callsNamed matches by prefix here, so every mirror-side void print is listed in order.
        EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoid"), c.lines);
        EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], std::to_string(c.total) + "LL");
        EXPECT_EQ(third().stDaily.llCancelNonFiscal, c.cancelled);
        EXPECT_EQ(third().stDaily.llDiscountNonFiscal, c.discounts);
    }
}

TEST_F(DocumentTest, AVoidOfTheReceiptConsumesTheNextCodeAndTakesEverythingBack) {
    ImageBuilder image;
    // After VOID_RECEIPT the next code, whatever it is, is read as the receipt's end, followed by
    // a byte, the date and the time.
    image.receiptStart(COUPON_DATE, START_TIME)
        .nonFiscalItem(RECEIVING, 2000)
        .adjustment(false, false, false, 500)
        .itemDesignation(1)
        .payment(3, 1000)
        .payment(1, 1000)
        .itemOperation(VOID_RECEIPT)
        .code(0x4242)  // whatever the code, the end fields follow it
        .byte(0)
        .number(COUPON_DATE, 2)
        .number(END_TIME, 4);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    const MFDCORE_III& a = third();
    // Everything the receipt put into the day, the totalizer and both means returns to 0; only the
    // cancellation of the gross 2000 stays, and NFC counts the one receipt.
    EXPECT_EQ(a.stDaily.llDiscountNonFiscal, 0);
    EXPECT_EQ(a.stDaily.llCancelNonFiscal, 2000);
    EXPECT_EQ(a.stDaily.llChange, 0);
    EXPECT_EQ(a.astNonFiscalTotalizers[2].llAmount, 0);
    EXPECT_EQ(a.astPaymentMeans[0].llAmount, 0);
    EXPECT_EQ(a.astPaymentMeans[2].llAmount, 0);
    EXPECT_EQ(a.stCounters.iNFC, 1);
    // E19 is added only after the discount and void registers, and then marked void.
    EXPECT_EQ(namesAmong(documentCalls(), {"vCTPSetRegisterE20Discount", "vCTPSetRegisterE21AllVoid",
                                           "vCTPSetRegisterE19Void", "vCTPAddRegisterE19"}),
              (std::vector<std::string>{"vCTPSetRegisterE20Discount", "vCTPSetRegisterE21AllVoid",
                                        "vCTPAddRegisterE19", "vCTPSetRegisterE19Void"}));
    EXPECT_EQ(argsOf("vESPPrintSum").at(0)[4], "2000LL");
    // Two payments of 1000 against the net 1500 print a change of 500, though the day's change
    // stays 0.
    EXPECT_EQ(argsOf("vESPPrintChange").at(0)[4], "500LL");
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoidNonFiscalTicket"),
              std::vector<std::string>{"vESPPrintVoidNonFiscalTicket(8420, 1, 64)"});
}

// The two texts before the payment become its lines, the first cut from 45 to 40 characters; the
// first text after it is the promotional line; the closing's application lines end with L8 and the
// 50-character line cut to 42.
TEST_F(DocumentTest, TextLinesOfAReceiptGoToItsPaymentsAndItsClosing) {
    ImageBuilder records;
    records.nonFiscalItem(RECEIVING, 1000)
        .textLine(std::string(45, 'A'))
        .textLine("SEGUNDA")
        .payment(1, 1000)
        .textLine("PROMO");
    for (int i = 1; i < 9; ++i) records.textLine("L" + std::to_string(i));
    records.textLine(std::string(50, 'Z'));
    EXPECT_EQ(runThirdWith(thirdReceipt(records)), 0);
    const auto payment = argsOf("vESPPrintPayment").at(0);
    EXPECT_EQ(payment[5], "\"" + std::string(40, 'A') + "\"");
    EXPECT_EQ(payment[6], "\"SEGUNDA\"");
    EXPECT_EQ(argsOf("vESPPrintPromotionalLines").at(0)[3], "\"PROMO\"");
    const auto application = argsOf("vESPPrintApplicationLines").at(0);
    EXPECT_EQ(application[3], "\"L8\"");
    EXPECT_EQ(application[4], "\"" + std::string(42, 'Z') + "\"");
}

TEST_F(DocumentTest, ARecordOutOfRangeIsNotRecognised) {
    struct Case {
        const char* name;
        ImageBuilder records;
        size_t before;  // the bytes of the records before the unrecognised code
    };
    ImageBuilder item;
    item.nonFiscalItem(RECEIVING, 100);
    const size_t one = item.size();
    ImageBuilder totalizer0, totalizer21, means0, means21, reference0, reference600, voidBeyond, line2145;
    totalizer0.nonFiscalItem(0, 100);
    totalizer21.nonFiscalItem(21, 100);
    means0.raw(item.str()).payment(0, 100);
    means21.raw(item.str()).payment(21, 100);
    reference0.raw(item.str()).adjustment(false, false, false, 10).itemDesignation(0);
    reference600.raw(item.str()).itemOperation(VOID_ITEM).operationItem(600, true);
    voidBeyond.raw(item.str()).itemVoid(mfdimage::ITEM_VOID_HIGH, 250);
    // textLine's second argument sets the line's number; 2145 is out of range.
    line2145.raw(item.str()).textLine("X", 2145);
    // Byte sizes of one adjustment and one operation block, so the offsets step past them to the
    // reference that is out of range.
    const size_t adjustment = ImageBuilder().adjustment(false, false, false, 10).size();
    const size_t block = ImageBuilder().itemOperation(VOID_ITEM).size();
    const Case cases[] = {
        {"totalizer 0", totalizer0, 0},
        {"totalizer 21", totalizer21, 0},
        {"means 0", means0, one},
        {"means 21", means21, one},
        {"item reference 0", reference0, one + adjustment},
        {"item reference 600", reference600, one + block},
        {"void of item 505", voidBeyond, one},
        {"text line 2145", line2145, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = thirdReceipt(c.records);
        EXPECT_EQ(runThirdWith(image), MFDCORE_III::RUN_DERAILED);
        // The derail entry names the record's code, where it stands.
        const size_t at = image.size() - c.records.size() - ImageBuilder().receiptEnd(0, 0).size() + c.before;
        char address[32];
        std::snprintf(address, sizeof address, "Address:0x%08zX", at);
        EXPECT_NE(derailLog().find(address), std::string::npos) << derailLog();
        // A derailed receipt never reaches its E19.
        EXPECT_TRUE(argsOf("vCTPAddRegisterE19").empty());
    }
}

TEST_F(DocumentTest, AnOlderReceiptActsOnItsLastItem) {
    // No item references: the discount and the voids take the last item;
    // kind 4 prints the item as it stands, with an empty name.
    ImageBuilder records;
    records.nonFiscalItem(RECEIVING, 1000)
        .nonFiscalItem(RECEIVING, 500)
        .adjustment(false, false, false, 100)
        .itemOperation(VOID_ITEM)
        .payment(1, 1000);
    EXPECT_EQ(runOlderWith(olderReceipt(records)), 0);
    // The discount falls on item 2, the last one, and the void of it prints 500 - 100 = 400; the
    // day cancels the gross 500 and the totalizer keeps item 1's 1000.
    EXPECT_EQ(argsOf("vESPPrintDiscountNonFiscalItem").at(0)[3], "2");
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVoid"),
              std::vector<std::string>{"vESPPrintVoidNonFiscalItem(8420, 1, 64, 2, \"\", 400LL)"});
    EXPECT_EQ(older().stDaily.llCancelNonFiscal, 500);
    EXPECT_EQ(older().astNonFiscalTotalizers[2].llAmount, 1000);
    EXPECT_EQ(argsOf("vESPPrintTotal").at(0)[4], "1000LL");
    EXPECT_EQ(argsOf("vCTPAddRegisterE19").size(), 1u);
}

}  // namespace
}  // namespace mfdcalls
