// The VAT accounting: booking per rate, item adjustments and their
// folding, the day reset and the list of rates used by a coupon.
#include <gtest/gtest.h>

#include <cstring>

#include "calls_fixture.h"

namespace mfdcalls {
namespace {

// Names entries 0, 1 and 20 as Ta, Sa and F1; the tests below read entry 0 as Ta and entry 1 as
// Sa.
template <class Analyser>
void setRates(Analyser& a) {
    std::strcpy(a.astVat[0].szCode, "Ta");
    a.astVat[0].iRate = 1800;
    std::strcpy(a.astVat[1].szCode, "Sa");
    a.astVat[1].iRate = 500;
    std::strcpy(a.astVat[20].szCode, "F1");
}

// The four amounts of one VAT entry that the tests check, in the order expectTotals takes them.
struct Totals {
    long long day, doc, discount, increase;
};

template <class Analyser>
Totals totals(const Analyser& a, int entry) {
    const STMFDVAT& v = a.astVat[entry];
    return {v.llDayTotal, v.llDocTotal, v.llDocDiscount, v.llDocIncrease};
}

void expectTotals(const Totals& t, long long day, long long doc, long long discount, long long increase) {
    EXPECT_EQ(t.day, day);
    EXPECT_EQ(t.doc, doc);
    EXPECT_EQ(t.discount, discount);
    EXPECT_EQ(t.increase, increase);
}

TEST(VatRule, IssCodes) {
    const std::pair<const char*, bool> cases[] = {{"Ta", false}, {"F1", false}, {"I1", false}, {"N1", false},
                                                  {"Sa", true},  {"FS1", true}, {"IS1", true}, {"NS1", true},
                                                  {"S", true},   {"X", true},   {"T", false},  {"T1", false}};
    for (const auto& c : cases) EXPECT_EQ(MFDCORE_III::bIsISS(c.first), c.second) << c.first;
}

TEST_F(CallsTest, BookingOnARate) {
    DOCGEN generator(3);
    MFDCORE_III a(&generator);
    setRates(a);
    a.vUpdateVatTable('*', "Ta", 1000, 1, 1);
    // A '-' booking adds its amount with its sign, so this -300 and the +300 below cancel and
    // leave the 1000 of the '*' booking.
    a.vUpdateVatTable('-', "Ta", -300, 0, 0);
    // 2.000 units at 1.50 with three quantity decimals: 300 cents.
    a.vUpdateVatTable('+', "Ta", 2000, 150, 1000);
    expectTotals(totals(a, 0), 1000, 1000, 0, 0);
    // Codes no entry has, other ops and a zero divisor change nothing.
    a.vUpdateVatTable('*', "Tz", 500, 1, 1);
    a.vUpdateVatTable('*', "", 500, 1, 1);
    a.vUpdateVatTable('x', "Ta", 500, 1, 1);
    a.vUpdateVatTable('+', "Ta", 500, 1, 0);
    // 2^62 times 2^62 overflows 64 bits, and the test expects it to book nothing.
    a.vUpdateVatTable('+', "Ta", 1LL << 62, 1LL << 62, 1);
    expectTotals(totals(a, 0), 1000, 1000, 0, 0);
    // Every other entry, Sa and F1 included, stays at zero.
    for (int i = 1; i < MFD_VAT_ENTRIES; ++i) expectTotals(totals(a, i), 0, 0, 0, 0);

    // The older generations book "+" and "-" only.
    DOCGEN generator2(2);
    MFDCORE older(&generator2);
    setRates(older);
    // Here '*' books nothing, while '-' of 250 on Sa books +250, keeping the amount's sign.
    older.vUpdateVatTable('*', "Ta", 1000, 1, 1);
    older.vUpdateVatTable('-', "Sa", 250, 1, 1);
    expectTotals(totals(older, 0), 0, 0, 0, 0);
    expectTotals(totals(older, 1), 250, 250, 0, 0);
}

TEST_F(CallsTest, ItemAdjustmentsWaitUntilFolded) {
    DOCGEN generator(3);
    MFDCORE_III a(&generator);
    setRates(a);
    a.vUpdateVatTable('*', "Ta", 1000, 1, 1);
    // Kind 0 is a discount and kind 1 an increase; both wait until vVatTransactionToDaily folds
    // them.
    a.vUpdateVatModifiers("Ta", 0, 100);
    a.vUpdateVatModifiers("Sa", 1, 40);
    expectTotals(totals(a, 0), 1000, 1000, 0, 0);
    a.vVatTransactionToDaily();
    expectTotals(totals(a, 0), 900, 900, 100, 0);
    expectTotals(totals(a, 1), 40, 40, 0, 40);
    // Folding again adds nothing: the pending amounts were emptied.
    a.vVatTransactionToDaily();
    expectTotals(totals(a, 0), 900, 900, 100, 0);
    // The item is voided after its discount: the discount's void restores
    // the day and the document and lowers the document's discount.
    a.vUpdateVatModifiers("Ta", 3, 100);
    expectTotals(totals(a, 0), 1000, 1000, 0, 0);
    // Kind 2 also acts at once: 10 lifts day and document to 1010 and takes the discount to -10.
    a.vUpdateVatModifiers("Ta", 2, 10);
    expectTotals(totals(a, 0), 1010, 1010, -10, 0);
    // Kind 4 takes back Sa's folded increase of 40 at once, emptying all four of its totals.
    a.vUpdateVatModifiers("Sa", 4, 40);
    expectTotals(totals(a, 1), 0, 0, 0, 0);
    // Neither kind 5 nor the unknown code Zz leaves anything on Sa for the fold below.
    a.vUpdateVatModifiers("Sa", 5, 40);
    a.vUpdateVatModifiers("Zz", 0, 40);
    a.vVatTransactionToDaily();
    expectTotals(totals(a, 1), 0, 0, 0, 0);
    // A new document keeps the day.
    a.astVat[0].llDocIncreaseShare = 5;
    a.astVat[0].llDocDiscountShare = 6;
    a.vEmptyTransactionTotalizers();
    expectTotals(totals(a, 0), 1010, 0, 0, 0);
    EXPECT_EQ(a.astVat[0].llDocIncreaseShare, 0);
    EXPECT_EQ(a.astVat[0].llDocDiscountShare, 0);
}

TEST_F(CallsTest, TheDayResetKeepsTheCountersAndRatesThatOutliveTheDay) {
    DOCGEN generator(3);
    MFDCORE_III a(&generator);
    DOCGEN generator2(2);
    MFDCORE older(&generator2);
    setRates(a);
    a.vUpdateVatTable('*', "Ta", 1000, 1, 1);
    a.stDaily.llGrossSale = 5;
    a.stDaily.llNetSale = 6;
    a.stCounters.iCOO = 9;
    a.stCounters.iCRZ = 4;
    a.stCounters.iCDC = a.stCounters.iNFC = a.stCounters.iCFC = 3;
    a.astPaymentMeans[19].llAmount = 7;
    a.astManagerReports[3].iCount = 2;
    a.astNonFiscalTotalizers[5].iCount = 2;
    a.astNonFiscalTotalizers[5].llAmount = 8;
    // The reset keeps COO, CRZ and each rate's code, rate and document total, and zeroes the daily
    // sales, the other counters, the day totals, the payment means and the report and totalizer
    // amounts.
    a.vReportZEraseData();
    EXPECT_EQ(a.stDaily.llGrossSale, 0);
    EXPECT_EQ(a.stDaily.llNetSale, 0);
    EXPECT_EQ(a.stCounters.iCOO, 9);
    EXPECT_EQ(a.stCounters.iCRZ, 4);
    EXPECT_EQ(a.stCounters.iCDC + a.stCounters.iNFC + a.stCounters.iCFC, 0);
    EXPECT_EQ(a.astVat[0].llDayTotal, 0);
    EXPECT_EQ(a.astVat[0].llDocTotal, 1000);
    EXPECT_STREQ(a.astVat[0].szCode, "Ta");
    EXPECT_EQ(a.astVat[0].iRate, 1800);
    EXPECT_EQ(a.astPaymentMeans[19].llAmount + a.astManagerReports[3].iCount + a.astNonFiscalTotalizers[5].iCount +
                  a.astNonFiscalTotalizers[5].llAmount,
              0);
    // The older counter block also loses its words 12 to 31.
    for (int32_t& word : older.stCounters.aiFurther) word = 1;
    older.vReportZEraseData();
    // aiFurther[0] is word 12, so indices 0 to 19 are words 12 to 31; index 20 onwards keeps its
    // 1.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(older.stCounters.aiFurther[i], 0) << i;
    EXPECT_EQ(older.stCounters.aiFurther[20], 1);
    EXPECT_EQ(older.stCounters.aiFurther[21], 1);
}

TEST_F(CallsTest, TheRatesUsedAreListedOnceEachUpTo18) {
    DOCGEN generator(3);
    MFDCORE_III a(&generator);
    for (int i = 0; i < MFD_VAT_ENTRIES; ++i) {
        a.astVat[i].szCode[0] = i < 18 ? 'T' : 'S';
        a.astVat[i].szCode[1] = static_cast<char>('a' + i);
        a.astVat[i].iRate = 100 * i + 5;
    }
    docgendouble::vStartRecording();
    a.vPrintVatsUsed();
    // With no rate listed, printing makes no call.
    EXPECT_TRUE(calls().empty());
    a.vAddVatUsed(3);
    a.vAddVatUsed(0);
    a.vAddVatUsed(3);
    a.vAddVatUsed(20);
    a.vAddVatUsed(-1);
    a.vPrintVatsUsed();
    // Only entries 3 and 0 appear, in the order they were added. The repeated 3, entry 20 (Su) and
    // -1 add nothing. The rate 305 of entry 3 prints as 03,05%, and each list goes to both the ESP
    // and the XML call.
    EXPECT_EQ(calls(), (std::vector<std::string>{"vESPPrintVatList(0, 0, 1, {Td=03,05% Ta=00,05%})",
                                                 "vXMLPrintVatList(0, 0, 1, {Td=03,05% Ta=00,05%})"}));
    for (int i = 0; i < 20; ++i) a.vAddVatUsed(i);
    // Slots 0 and 1 already hold entries 3 and 0, so entries 1, 2 and 4 to 17 fill slots 2 to 17
    // and put Tr=17,05% in slot 17; entry 18 is left unlisted.
    EXPECT_EQ(a.iVatsListed, VAT_LIST_SIZE);
    EXPECT_STREQ(a.szVatsUsed.aszVat[17], "Tr=17,05%");
    EXPECT_FALSE(a.abVatListed[18]);
    a.vClearVatsUsed();
    EXPECT_EQ(a.iVatsListed, 0);
    EXPECT_FALSE(a.abVatListed[3]);
    EXPECT_EQ(a.szVatsUsed.aszVat[0][0], '\0');
}

}  // namespace
}  // namespace mfdcalls
