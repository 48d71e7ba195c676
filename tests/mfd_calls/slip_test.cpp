// Credit/debit slips: the payment a slip stands for, issues, reversals and
// issues that repeat the kept lines, copies and reprints, the kept lines'
// limit, and the older generations' print gate.
#include <gtest/gtest.h>

#include "documents_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {
namespace {

constexpr uint8_t ISSUE = 0, REVERSAL = 1, ISSUE_KEEPING_LINES = 2;
constexpr uint8_t NEW_COPY = 3, REPRINT = 4;
constexpr int CARD = 3;  // "Cartao", which admits slips

// A coupon of 100.00 paid 30.00 in cash, 50.00 and 20.00 by card.
ImageBuilder paidCoupon() {
    ImageBuilder coupon;
    coupon.couponStart(COUPON_DATE, START_TIME)
        .sale(sale(10000))
        .payment(1, 3000)
        .payment(CARD, 5000)
        .payment(CARD, 2000)
        .couponEnd(COUPON_DATE, END_TIME);
    return coupon;
}

// The slip calls' arguments after the common three.
std::vector<std::vector<std::string>> slips() {
    std::vector<std::vector<std::string>> out;
    for (const auto& a : argsOf("vESPPrintCCD")) out.emplace_back(a.begin() + 3, a.end());
    return out;
}

std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& a : argsOf("vESPPrintText")) out.push_back(a[3]);
    return out;
}

TEST_F(DocumentTest, ASlipStandsForItsSlipEligiblePayment) {
    ImageBuilder image = paidCoupon();
    image.slipStart(COUPON_DATE, 37000, ISSUE, 2, 3).countedLine("VIA 1", 0).slipEnd(COUPON_DATE, 37060);
    image.slipStart(COUPON_DATE, 37100, REVERSAL, 2, 0, 7).countedLine("EST", 0).slipEnd(COUPON_DATE, 37160);
    image.slipStart(COUPON_DATE, 37200, ISSUE_KEEPING_LINES, 1, 1).countedLine("NOVA", 0).slipEnd(COUPON_DATE, 37260);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    // The second card payment: its means, its amount; the reversal shows
    // that amount; the order 1 the first card payment.
    EXPECT_EQ(slips(), (std::vector<std::vector<std::string>>{
                           {"false", "false", "1", "1", "10000LL", "2000LL", "3"},
                           {"true", "false", "1", "7", "0LL", "2000LL", "0"},
                           {"false", "false", "1", "1", "10000LL", "5000LL", "1"},
                       }));
    const auto headers = argsOf("vESPPrintHeader");
    EXPECT_EQ(headers.at(1)[10], "\"Cartao\"");
    EXPECT_EQ(headers.at(2)[10], "\"\"");
    EXPECT_EQ(headers.at(3)[10], "\"Cartao\"");
    // Kind 2 prints the lines kept from the slip before it, then its own.
    EXPECT_EQ(texts(), (std::vector<std::string>{"\"VIA 1\"", "\"EST\"", "\"EST\"", "\"NOVA\""}));
    EXPECT_EQ(third().stCcdWork.iCcdReversals, 1);
    EXPECT_EQ(third().stCcdWork.allCcdReversible[2], 5000);
    const auto e16 = argsOf("vCTPSaveRegisterE16");
    ASSERT_EQ(e16.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(e16[2].begin() + 5, e16[2].begin() + 11),
              (std::vector<std::string>{"4", "3", "0", "3", "0", "\"CC\""}));
}

TEST_F(DocumentTest, ASlipWithNoEligiblePaymentShowsNone) {
    // Order 0 and an order past the payments: no means, no amount.
    for (int order : {0, 3, 51}) {
        SCOPED_TRACE(order);
        ImageBuilder image = paidCoupon();
        image.slipStart(COUPON_DATE, 37000, ISSUE, order, 1).slipEnd(COUPON_DATE, 37060);
        EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
        EXPECT_EQ(argsOf("vESPPrintHeader").at(1)[10], "\"\"");
        EXPECT_EQ(slips().at(0)[5], "0LL");
        for (long long reversible : third().stCcdWork.allCcdReversible) EXPECT_EQ(reversible, 0);
    }
}

TEST_F(DocumentTest, CopiesOfASlip) {
    ImageBuilder image = paidCoupon();
    image.slipStart(COUPON_DATE, 37000, ISSUE, 1, 1)
        .countedLine("LINHA", 1)
        .slipEnd(COUPON_DATE, 37060)
        .operatorName("ANA")
        .powerFail(COUPON_DATE, 37070)
        .slipCopy(COUPON_DATE + 1, 40000, COUPON_DATE + 1, 40060, NEW_COPY)
        .slipCopy(COUPON_DATE + 1, 41000, COUPON_DATE + 1, 41060, REPRINT);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    EXPECT_EQ(slips(), (std::vector<std::vector<std::string>>{
                           {"false", "false", "1", "1", "10000LL", "5000LL", "1"},
                           {"false", "false", "2", "1", "10000LL", "5000LL", "1"},
                           {"false", "true", "2", "1", "10000LL", "5000LL", "1"},
                       }));
    // A new copy takes its own dates; a reprint keeps them; both show the
    // slip's counters.
    const auto headers = argsOf("vESPPrintHeader");
    ASSERT_EQ(headers.size(), 4u);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(headers[i][6].find("COO 2 "), std::string::npos) << i;
    EXPECT_EQ(headers[2][7], std::to_string(COUPON_DATE + 1));
    EXPECT_EQ(headers[2][8], "40000");
    EXPECT_EQ(headers[3][8], "40000");
    const auto footers = argsOf("vESPPrintFooter");
    EXPECT_EQ(footers.back()[7], "40060");
    // The body's blank line (its count is 1) and text, then the copies'
    // kept lines (the kept blank prints nothing).
    const std::string keptBlank = "\"\n\"";
    EXPECT_EQ(texts(), (std::vector<std::string>{"\" \"", "\"LINHA\"", keptBlank, "\"LINHA\"", keptBlank,
                                                 "\"LINHA\""}));
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").size(), 1u);
    EXPECT_EQ(argsOf("vESPPrintPowerFail").size(), 1u);
}

TEST_F(DocumentTest, TheFourHundredAndFirstSlipLineIsDropped) {
    ImageBuilder image = paidCoupon();
    image.slipStart(COUPON_DATE, 37000, ISSUE, 1, 1);
    for (int line = 1; line <= 401; ++line) image.countedLine("L" + std::to_string(line), 0);
    image.slipEnd(COUPON_DATE, 37060);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    const std::vector<std::string> printed = texts();
    ASSERT_EQ(printed.size(), 400u);
    EXPECT_EQ(printed.back(), "\"L400\"");
    EXPECT_EQ(third().iCcdLines, 400);
}

TEST_F(DocumentTest, AnOlderSlipPrintsOnlyWhenItStartedAfterTheLastOne) {
    struct Case {
        const char* name;
        uint8_t status;
        int time;
        size_t slipsPrinted;
    };
    // After a slip printed at 37000.
    const Case cases[] = {
        {"later", 0x00, 37100, 2},
        {"same start, kind 1", 0x01, 37000, 2},
        {"same start, kind 0", 0x00, 37000, 1},
        {"older", 0x00, 36900, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder image;
        image.olderCouponStart(START_TIME, 0, COUPON_DATE)
            .olderSale(sale(10000))
            .payment(CARD, 10000)
            .olderCouponEnd(END_TIME, 0, COUPON_DATE);
        image.olderSlipStart(37000, 0, 1, 1, 0, COUPON_DATE).olderSlipEnd(37060, 0, COUPON_DATE);
        image.olderSlipStart(c.time, c.status, 1, 1, 0, COUPON_DATE)
            .countedLine("KEPT", 0, mfdimage::OLDER_TEXT_LINE)
            .olderSlipEnd(c.time + 60, 0, COUPON_DATE);
        EXPECT_EQ(runOlderWith(olderImage(image)), 0);
        EXPECT_EQ(slips().size(), c.slipsPrinted);
        EXPECT_EQ(argsOf("vCTPSaveRegisterE16").size(), c.slipsPrinted);
        // The lines are kept whatever the gate says.
        EXPECT_EQ(older().iCcdLines, 1);
        EXPECT_STREQ(older().astCcdLines[0], "KEPT");
    }
    // A second slip of kind 1 with the same start is not printed again.
    ImageBuilder twice;
    twice.olderSlipStart(37000, 0, 1, 1, 0, COUPON_DATE).olderSlipEnd(37060, 0, COUPON_DATE);
    for (int i = 0; i < 2; ++i)
        twice.olderSlipStart(37000, 0x01, 1, 1, 0, COUPON_DATE).olderSlipEnd(37060, 0, COUPON_DATE);
    EXPECT_EQ(runOlderWith(olderImage(twice)), 0);
    EXPECT_EQ(slips().size(), 2u);
}

TEST_F(DocumentTest, AnOlderReversalShowsTheCooBeforeItsOwnOrByItsDistance) {
    for (int distance : {0, 3}) {
        SCOPED_TRACE(distance);
        ImageBuilder image;
        image.olderCouponStart(START_TIME, 0, COUPON_DATE)
            .olderSale(sale(10000))
            .payment(CARD, 10000)
            .olderCouponEnd(END_TIME, 0, COUPON_DATE);
        image.olderSlipStart(37000, 0, 1, 1, 0, COUPON_DATE).olderSlipEnd(37060, 0, COUPON_DATE);
        image.olderSlipStart(37100, 0x04, 1, 1, distance, COUPON_DATE).olderSlipEnd(37160, 0, COUPON_DATE);
        EXPECT_EQ(runOlderWith(olderImage(image)), 0);
        // The reversal is COO 3: it shows 2, or 3 less its distance.
        const auto reversal = slips().at(1);
        EXPECT_EQ(reversal[0], "true");
        EXPECT_EQ(reversal[3], distance == 0 ? "2" : "0");
        EXPECT_EQ(reversal[5], "10000LL");
        EXPECT_EQ(older().stCcdWork.iCcdReversals, 1);
    }
}

}  // namespace
}  // namespace mfdcalls
