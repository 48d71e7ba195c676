// The pro-rata split of subtotal discounts and increases over the rates of
// a coupon and the items of a non-fiscal receipt: exact shares truncated to
// cents, the residue on the largest amount, the one-cent case, a zero base,
// and a property test against an exact rational reference.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "calls_fixture.h"

namespace mfdcalls {
namespace {

constexpr int DISCOUNT = 0;
constexpr int INCREASE = 1;

struct Rate {
    const char* code;
    long long docTotal;
};

template <class Analyser>
void setRates(Analyser& a, std::initializer_list<Rate> rates) {
    int entry = 0;
    for (const Rate& r : rates) {
        std::strcpy(a.astVat[entry].szCode, r.code);
        a.astVat[entry].llDocTotal = r.docTotal;
        a.astVat[entry].llDayTotal = r.docTotal;
        ++entry;
    }
}

// Item n sold at the rate for the amount.
template <class Analyser>
void sell(Analyser& a, int n, const char* vat, long long total) {
    std::strcpy(a.astItems[n].szCode, "1");
    std::strcpy(a.astItems[n].szVat, vat);
    a.astItems[n].llTotal = total;
    a.astItems[n].bInUse = true;
    a.iItemsHighWater = n;
}

class SplitTest : public CallsTest {
protected:
    DOCGEN generator{DOCGEN::THIRD_GENERATION};
    MFDCORE_III a{&generator};
};

TEST_F(SplitTest, TenReaisOverThreeRatesByValueAndByPercentage) {
    // 3333 x 1000/10000 truncates to 333 on each of the three rates; the
    // cent that truncation leaves goes to the largest, 33.34.
    const struct {
        const char* name;
        int kind;
        long long percent;
    } cases[] = {{"value discount", DISCOUNT, 0},
                 {"10.00 % discount", DISCOUNT, 1000},
                 {"value increase", INCREASE, 0},
                 {"10.00 % increase", INCREASE, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a.vReportZEraseData();
        a.vEmptyTransactionTotalizers();
        setRates(a, {{"Ta", 3333}, {"Tb", 3333}, {"Tc", 3334}});
        a.vRateAmount(1000, 10000, c.kind, c.percent);
        const long long shares[] = {333, 333, 334};
        for (int e = 0; e < 3; ++e) {
            const STMFDVAT& v = a.astVat[e];
            const long long sign = c.kind == DISCOUNT ? -1 : 1;
            EXPECT_EQ(c.kind == DISCOUNT ? v.llDocDiscountShare : v.llDocIncreaseShare, shares[e]) << e;
            EXPECT_EQ(c.kind == DISCOUNT ? v.llDocDiscount : v.llDocIncrease, shares[e]) << e;
            EXPECT_EQ(v.llDocTotal, (e == 2 ? 3334 : 3333) + sign * shares[e]) << e;
            EXPECT_EQ(v.llDayTotal, v.llDocTotal) << e;
        }
        EXPECT_EQ(c.kind == DISCOUNT ? a.stDaily.llDiscountIcms : a.stDaily.llIncreaseIcms, 1000);
        EXPECT_EQ(a.stDaily.llTotalIss, 0);
    }
}

TEST_F(SplitTest, ADiscountFallsOnTheIcmsRatesOnlyUnlessEveryItemSharesIt) {
    // ICMS 10.00 and ISS 5.00: with every item sharing, a discount of 1.00
    // is 66.67 and 33.33 cents, truncated to 66 and 33, and the residue cent
    // goes to Ta; with the ICMS rates only, it all falls on Ta against 10.00.
    for (bool allItems : {true, false}) {
        SCOPED_TRACE(allItems);
        a.vReportZEraseData();
        a.bDiscountAllItems = allItems;
        setRates(a, {{"Ta", 1000}, {"Sa", 500}});
        a.vRateAmount(100, 1500, DISCOUNT, 0);
        EXPECT_EQ(a.astVat[0].llDocTotal, allItems ? 933 : 900);
        EXPECT_EQ(a.astVat[1].llDocTotal, allItems ? 467 : 500);
        EXPECT_EQ(a.stDaily.llDiscountIcms, allItems ? 67 : 100);
        EXPECT_EQ(a.stDaily.llDiscountIss, allItems ? 33 : 0);
        EXPECT_EQ(a.stDaily.llTotalIss, allItems ? -33 : 0);
    }
    // An increase always falls on every rate; ISS increases move the ISS total.
    a.vReportZEraseData();
    a.bDiscountAllItems = false;
    setRates(a, {{"Ta", 1000}, {"Sa", 500}});
    a.vRateAmount(150, 1500, INCREASE, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 1100);
    EXPECT_EQ(a.astVat[1].llDocTotal, 550);
    EXPECT_EQ(a.stDaily.llIncreaseIss, 50);
    EXPECT_EQ(a.stDaily.llTotalIss, 50);
}

TEST_F(SplitTest, ADiscountOfAllButOneCent) {
    struct Case {
        const char* name;
        bool allItems;
        int kind;
        const char* second;     // the code of the second rate
        long long adjust, base;
        long long first, last;  // the two rates' document totals after
    };
    const Case cases[] = {
        // Every rate is emptied and one cent goes back to the first item's
        // rate, Ta (item 1), where the usual split would leave it on Tb
        // (5999.4 and 3999.6 truncated, the residue cent on Ta).
        {"discount on every rate", true, DISCOUNT, "Tb", 9999, 10000, 1, 0},
        {"ICMS-only discount of a coupon without ISS", false, DISCOUNT, "Tb", 9999, 10000, 1, 0},
        // An increase is split as usual: 5999.4 and 3999.6 truncated, the
        // residue cent on the larger rate.
        {"increase", true, INCREASE, "Tb", 9999, 10000, 12000, 7999},
        // The ISS rate is spared: the usual split of 5999 over Ta alone.
        {"ICMS-only discount of a coupon that sells ISS", false, DISCOUNT, "Sa", 5999, 6000, 1, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.vReportZEraseData();
        a.vEmptyTransactionTotalizers();
        a.bDiscountAllItems = c.allItems;
        setRates(a, {{"Ta", 6000}, {c.second, 4000}});
        a.vClearItems();
        sell(a, 1, "Ta", 6000);
        sell(a, 2, c.second, 4000);
        a.vRateAmount(c.adjust, c.base, c.kind, 0);
        EXPECT_EQ(a.astVat[0].llDocTotal, c.first);
        EXPECT_EQ(a.astVat[1].llDocTotal, c.last);
    }
    // The cent goes to the first item that is not voided and sold something:
    // item 1 is voided, item 2 sold nothing, item 3 is on Tb.
    a.vReportZEraseData();
    a.vEmptyTransactionTotalizers();
    a.bDiscountAllItems = true;
    setRates(a, {{"Ta", 4000}, {"Tb", 6000}});
    a.vClearItems();
    sell(a, 1, "Ta", 4000);
    a.astItems[1].bVoided = true;
    sell(a, 2, "Ta", 0);
    sell(a, 3, "Tb", 6000);
    sell(a, 4, "Ta", 4000);
    a.vRateAmount(9999, 10000, DISCOUNT, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 0);
    EXPECT_EQ(a.astVat[1].llDocTotal, 1);
    // The one-cent case's bookings: the whole totals discounted, one cent
    // back on the first item's rate, the ICMS rate Ta (the usual split
    // would give Ta 6000 and Sa 3999).
    a.vReportZEraseData();
    a.vEmptyTransactionTotalizers();
    a.bDiscountAllItems = true;
    setRates(a, {{"Ta", 6000}, {"Sa", 4000}});
    a.vClearItems();
    sell(a, 1, "Ta", 6000);
    sell(a, 2, "Sa", 4000);
    a.vRateAmount(9999, 10000, DISCOUNT, 0);
    EXPECT_EQ(a.astVat[0].llDocDiscountShare, 5999);
    EXPECT_EQ(a.astVat[0].llDocDiscount, 5999);
    EXPECT_EQ(a.astVat[0].llDayTotal, 1);
    EXPECT_EQ(a.astVat[1].llDocDiscountShare, 4000);
    EXPECT_EQ(a.astVat[1].llDayTotal, 0);
    EXPECT_EQ(a.stDaily.llDiscountIcms, 5999);
    EXPECT_EQ(a.stDaily.llDiscountIss, 4000);
    EXPECT_EQ(a.stDaily.llTotalIss, -4000);
}

// The residue goes to the first of the largest amounts: an equal amount
// further on does not take it over.
TEST_F(SplitTest, TheResidueGoesToTheFirstOfEqualLargestAmounts) {
    // 0.50 cent on each rate truncates to 0: the one cent is the residue.
    setRates(a, {{"Ta", 10}, {"Tb", 5000}, {"Tc", 5000}});
    a.vRateAmount(1, 10010, DISCOUNT, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 10);
    EXPECT_EQ(a.astVat[1].llDocTotal, 4999);
    EXPECT_EQ(a.astVat[2].llDocTotal, 5000);
    // The same over non-fiscal items of two totalizers.
    a.astNonFiscalItems[1] = {2, 500, 0, 0, 0, 0, true};
    a.astNonFiscalItems[2] = {4, 500, 0, 0, 0, 0, true};
    a.vRateNonFiscalAmount(1, 1000, INCREASE, 0);
    EXPECT_EQ(a.astNonFiscalItems[1].llAmount, 501);
    EXPECT_EQ(a.astNonFiscalItems[2].llAmount, 500);
    EXPECT_EQ(a.astNonFiscalTotalizers[2].llAmount, 1);
    EXPECT_EQ(a.astNonFiscalTotalizers[4].llAmount, 0);
}

// Each split of a receipt sets the items' shares of that adjustment: a
// second discount replaces the first one's shares, it does not add to them.
TEST_F(SplitTest, ASecondSubtotalAdjustmentOfAReceiptSetsTheSharesAnew) {
    a.astNonFiscalItems[1] = {5, 300, 0, 0, 0, 0, true};
    a.astNonFiscalItems[2] = {6, 200, 0, 0, 0, 0, true};
    a.vRateNonFiscalAmount(100, 500, DISCOUNT, 0);  // 60 and 40
    EXPECT_EQ(a.astNonFiscalItems[1].llSubtotalDiscountShare, 60);
    EXPECT_EQ(a.astNonFiscalItems[2].llSubtotalDiscountShare, 40);
    a.vRateNonFiscalAmount(50, 400, DISCOUNT, 0);  // 12.5 % of 240 and 160
    EXPECT_EQ(a.astNonFiscalItems[1].llSubtotalDiscountShare, 30);
    EXPECT_EQ(a.astNonFiscalItems[2].llSubtotalDiscountShare, 20);
    EXPECT_EQ(a.astNonFiscalItems[1].llAmount, 210);
    EXPECT_EQ(a.astNonFiscalItems[2].llAmount, 140);
    EXPECT_EQ(a.astNonFiscalTotalizers[5].llAmount, -90);
    EXPECT_EQ(a.astNonFiscalTotalizers[6].llAmount, -60);
    // Two increases the same way.
    a.vRateNonFiscalAmount(70, 350, INCREASE, 0);   // 20 % of 210 and 140: 42 and 28
    a.vRateNonFiscalAmount(105, 420, INCREASE, 0);  // 25 % of 252 and 168
    EXPECT_EQ(a.astNonFiscalItems[1].llSubtotalIncreaseShare, 63);
    EXPECT_EQ(a.astNonFiscalItems[2].llSubtotalIncreaseShare, 42);
    EXPECT_EQ(a.astNonFiscalItems[1].llAmount, 315);
    EXPECT_EQ(a.astNonFiscalItems[2].llAmount, 210);
}

TEST_F(SplitTest, AZeroBaseOrAZeroAdjustment) {
    // A base of 0 gives a ratio of 0: the whole adjustment is the residue,
    // on the largest amount, or on entry 0 when no amount is positive.
    setRates(a, {{"Ta", 200}, {"Tb", 300}});
    a.vRateAmount(500, 0, DISCOUNT, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 200);
    EXPECT_EQ(a.astVat[1].llDocTotal, -200);
    setRates(a, {{"Ta", 0}, {"Tb", 0}});
    a.vRateAmount(500, 0, INCREASE, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 500);
    EXPECT_EQ(a.astVat[1].llDocTotal, 0);
    // An adjustment of 0 changes nothing.
    a.vReportZEraseData();
    setRates(a, {{"Ta", 200}, {"Sa", 300}});
    a.vRateAmount(0, 500, DISCOUNT, 0);
    a.vRateAmount(0, 500, INCREASE, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 200);
    EXPECT_EQ(a.astVat[1].llDocTotal, 300);
    EXPECT_EQ(a.astVat[0].llDocDiscountShare + a.astVat[1].llDocIncreaseShare, 0);
    EXPECT_EQ(a.stDaily.llTotalIss, 0);
}

// ---- Property: exact shares ----

// Unsigned 128-bit numbers for the reference: floor(a x b / d) exactly.
struct U128 {
    uint64_t hi, lo;
};

U128 mul64(uint64_t a, uint64_t b) {
    const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

// The quotient, which the cases keep below 2^63.
uint64_t div128(U128 x, uint64_t d) {
    uint64_t quotient = 0;
    U128 remainder{0, 0};
    for (int bit = 127; bit >= 0; --bit) {
        remainder.hi = remainder.hi << 1 | remainder.lo >> 63;
        remainder.lo = remainder.lo << 1 | ((bit >= 64 ? x.hi >> (bit - 64) : x.lo >> bit) & 1);
        if (remainder.hi != 0 || remainder.lo >= d) {
            remainder.lo -= d;
            remainder.hi = 0;
            if (bit < 64) quotient |= 1ULL << bit;
        }
    }
    return quotient;
}

uint64_t mulDiv(uint64_t a, uint64_t b, uint64_t d) { return div128(mul64(a, b), d); }

TEST_F(SplitTest, SharesAlwaysSumToTheAdjustmentAndEqualTheExactRatio) {
    constexpr uint64_t SCALE = 1000000000000000ULL;  // 10^15
    std::mt19937_64 random(20240305);
    for (int round = 0; round < 2000; ++round) {
        a.vReportZEraseData();
        a.vEmptyTransactionTotalizers();
        a.vClearItems();
        a.bDiscountAllItems = random() % 2 == 0;
        const int kind = static_cast<int>(random() % 2);
        const int rates = 1 + static_cast<int>(random() % MFD_VAT_ENTRIES);
        const uint64_t magnitude = random() % 3 == 0 ? 1000000000000ULL : 100000ULL;
        long long base = 0;
        long long splitBase = 0;
        for (int e = 0; e < MFD_VAT_ENTRIES; ++e) {
            const bool iss = random() % 4 == 0;
            std::snprintf(a.astVat[e].szCode, sizeof a.astVat[e].szCode, "%c%c", iss ? 'S' : 'T', 'a' + e);
            a.astVat[e].llDocTotal = e < rates ? static_cast<long long>(random() % magnitude) : 0;
            base += a.astVat[e].llDocTotal;
            if (!iss || a.bDiscountAllItems || kind == INCREASE) splitBase += a.astVat[e].llDocTotal;
        }
        const bool byPercent = random() % 2 == 0;
        const long long percent = byPercent ? 1 + static_cast<long long>(random() % 10000) : 0;
        const long long adjust = byPercent ? static_cast<long long>(mulDiv(percent, splitBase, 10000))
                                           : static_cast<long long>(random() % (splitBase + 1));
        if (kind == DISCOUNT && adjust != 0 && splitBase - adjust == 1) continue;  // the one-cent case
        long long before[MFD_VAT_ENTRIES];
        for (int e = 0; e < MFD_VAT_ENTRIES; ++e) before[e] = a.astVat[e].llDocTotal;
        a.vRateAmount(adjust, base, kind, percent);

        const uint64_t ratio = splitBase == 0 ? 0
                               : byPercent    ? mulDiv(static_cast<uint64_t>(percent), SCALE, 10000)
                                              : mulDiv(static_cast<uint64_t>(adjust), SCALE, splitBase);
        // The exact shares, the first largest amount that takes the residue.
        long long reference[MFD_VAT_ENTRIES];
        long long referenceSum = 0;
        int largest = 0;
        long long largestAmount = 0;
        for (int e = 0; e < MFD_VAT_ENTRIES; ++e) {
            const bool spared = kind == DISCOUNT && !a.bDiscountAllItems && a.astVat[e].szCode[0] == 'S';
            reference[e] = spared ? 0 : static_cast<long long>(mulDiv(ratio, static_cast<uint64_t>(before[e]), SCALE));
            referenceSum += reference[e];
            if (!spared && before[e] > largestAmount) {
                largestAmount = before[e];
                largest = e;
            }
        }
        reference[largest] += adjust - referenceSum;
        long long sum = 0;
        for (int e = 0; e < MFD_VAT_ENTRIES; ++e) {
            const long long share =
                kind == DISCOUNT ? a.astVat[e].llDocDiscountShare : a.astVat[e].llDocIncreaseShare;
            sum += share;
            EXPECT_EQ(share, reference[e]) << "entry " << e << " round " << round;
            EXPECT_EQ(a.astVat[e].llDocTotal, before[e] + (kind == DISCOUNT ? -share : share)) << e;
        }
        EXPECT_EQ(sum, adjust) << "round " << round;
        if (HasFailure()) break;
    }
}

// ---- Non-fiscal receipts ----

TEST_F(SplitTest, NonFiscalItemsOfOneTotalizerAreMergedBeforeTheSplit) {
    // Sangria (totalizer 0) and totalizer 3, two items each, in turns.
    const struct {
        int totalizer;
        long long amount;
    } items[] = {{0, 100}, {3, 200}, {0, 50}, {3, 25}};
    int n = 1;
    for (const auto& item : items) {
        a.astNonFiscalItems[n].iTotalizer = item.totalizer;
        a.astNonFiscalItems[n].llAmount = item.amount;
        a.astNonFiscalItems[n].bInUse = true;
        ++n;
    }
    a.vCompressNonFiscalTable();
    EXPECT_EQ(a.astNonFiscalItems[1].iTotalizer, 0);
    EXPECT_EQ(a.astNonFiscalItems[1].llAmount, 150);
    EXPECT_EQ(a.astNonFiscalItems[2].iTotalizer, 3);
    EXPECT_EQ(a.astNonFiscalItems[2].llAmount, 225);
    EXPECT_FALSE(a.astNonFiscalItems[3].bInUse);
    EXPECT_EQ(a.astNonFiscalItems[3].llAmount, 0);
    // An increase of 1.00 over 3.75: 39.9 and 59.9 truncated, the residue
    // of 2 cents on the larger entry; each totalizer gets its entry's share.
    a.vRateNonFiscalAmount(100, 375, INCREASE, 0);
    EXPECT_EQ(a.astNonFiscalItems[1].llSubtotalIncreaseShare, 39);
    EXPECT_EQ(a.astNonFiscalItems[2].llSubtotalIncreaseShare, 61);
    EXPECT_EQ(a.astNonFiscalItems[1].llAmount, 189);
    EXPECT_EQ(a.astNonFiscalItems[2].llAmount, 286);
    EXPECT_EQ(a.astNonFiscalTotalizers[0].llAmount, 39);
    EXPECT_EQ(a.astNonFiscalTotalizers[3].llAmount, 61);
    // A discount of the whole of one item of one totalizer.
    MFDCORE_III b(&generator);
    b.astNonFiscalItems[1] = {5, 300, 0, 0, 0, 0, true};
    b.astNonFiscalItems[2] = {5, 200, 0, 0, 0, 0, true};
    b.vRateNonFiscalAmount(100, 500, DISCOUNT, 0);
    EXPECT_EQ(b.astNonFiscalItems[1].llAmount, 400);
    EXPECT_EQ(b.astNonFiscalItems[1].llSubtotalDiscountShare, 100);
    EXPECT_EQ(b.astNonFiscalTotalizers[5].llAmount, -100);
    EXPECT_FALSE(b.astNonFiscalItems[2].bInUse);
}

}  // namespace
}  // namespace mfdcalls
