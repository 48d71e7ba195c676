// The report body read on its own: each sub-template of both generations
// and the state it loads, the readings of kind 3 that keep the day's
// amounts, the end templates, and the records that do not fit the tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "calls_fixture.h"

using mfdimage::Establishment;
using mfdimage::ImageBuilder;
using mfdimage::ReportCounters;

namespace mfdcalls {
namespace {

// The body and an end template after it, read from the body's first code
// with the run's code-page conversion.
template <class Analyser>
int readBody(Analyser& a, const ImageBuilder& body, long long* cursor, uint16_t endCode = mfdimage::REPORT_END) {
    // The conversion tables must be set before reading, because the third generation's text
    // sub-templates are checked in their converted form and the older ones in their unconverted
    // form.
    a.clsConversion.vSetTables(CCodeConversion::CODE_PRINTER, CCodeConversion::CODE_HOST);
    // The image holds only the body's bytes followed by one two-byte code, so reading stops either
    // at that code or at an earlier code the analyser rejects.
    zavrotest::writeFile(IMAGE, ImageBuilder().append(body).code(endCode).str());
    FILE* file = std::fopen(IMAGE, "rb");
    cMFDWindow window(file);
    // The read returns 0 when it stops at a known end template and 1 when it meets a code it does
    // not take, as the last test's table shows.
    const int result = a.GetGeneralReportXData(window);
    *cursor = window.llOffset();
    // The file is closed only after the window's offset has been copied out, since the window
    // reads through this handle.
    std::fclose(file);
    return result;
}

// One sub-template case: a trace name, the body's bytes, an optional setup that seeds state the
// read must overwrite or keep, and the checks run after the read.
template <class Analyser>
struct BodyCase {
    const char* name;
    ImageBuilder body;
    // This may be null, and expectBodies then skips it; setups are used to prove that a field is
    // cleared, kept or replaced.
    std::function<void(Analyser&)> before;
    std::function<void(const Analyser&)> check;
};

// Each case ends at the end template, the cursor back on it.
template <class Analyser>
void expectBodies(const std::vector<BodyCase<Analyser>>& cases, int generation) {
    // Each case builds its own generator and analyser, so state one case loads can never satisfy
    // another case's checks.
    for (const BodyCase<Analyser>& c : cases) {
        SCOPED_TRACE(c.name);
        // The analyser is given the generator's address and is declared after it, so it is
        // destroyed first and never outlives the generator.
        DOCGEN generator(generation);
        auto a = std::make_unique<Analyser>(&generator);
        if (c.before) c.before(*a);
        // The -1 is always overwritten by readBody, which stores the window's offset on every
        // path.
        long long cursor = -1;
        EXPECT_EQ(readBody(*a, c.body, &cursor), 0);
        // On success the offset equals the body's length: the end template's code is left unread,
        // with the cursor on its first byte.
        EXPECT_EQ(cursor, static_cast<long long>(c.body.size()));
        c.check(*a);
    }
}

// These are twenty totalizer names; the 1726 case checks that the last one, "M20", lands in entry
// 19.
const std::vector<std::string> TWENTY = {"M1",  "M2",  "M3",  "M4",  "M5",  "M6",  "M7",  "M8",  "M9",  "M10",
                                         "M11", "M12", "M13", "M14", "M15", "M16", "M17", "M18", "M19", "M20"};

// Each third-generation sub-template is read on a fresh analyser, and the test checks which fields
// it sets, which it clears and which survive from the setup.
TEST_F(CallsTest, EachSubTemplateOfTheThirdGenerationLoadsItsState) {
    using A = MFDCORE_III;
    std::vector<uint64_t> daily;
    // The daily amounts are 100, 200, ..., 1800, one for each of the eighteen fields of the 1919
    // case, in order.
    for (uint64_t i = 1; i <= 18; ++i) daily.push_back(i * 100);
    // COO 1000001 keeps its last six digits, 000001, and less one gives 0; CRZ 12 becomes 13; the
    // remaining eight values 3 to 10 are read as they stand.
    ReportCounters counters{1000001, 12, 3, 4, 5, 6, 7, 8, 9, 10};
    Establishment e;
    e.companyName = "SAPATARIA JOS\x90";  // E with acute accent in code page 850
    e.ecfNumber = "012";
    e.store = "ABCD";
    // The 20 labels: b, B, an empty entry, a, 14 x c, and two that are skipped.
    const std::string labels = std::string("bB") + '\0' + "a" + std::string(14, 'c') + "zz";
    std::vector<int> rates;
    std::vector<uint64_t> totals;
    for (int i = 0; i < 20; ++i) {
        // Rates run 100 to 2000 and totals 1000 to 20000, but only the first eighteen of each are
        // expected in the table.
        rates.push_back(100 * (i + 1));
        totals.push_back(static_cast<uint64_t>(1000 * (i + 1)));
    }
    // The slip bits are read from the top bit down, starting at means 2: 0xFF sets entries 1 to 8,
    // 0x00 sets none of 9 to 16, and 0xE0's top three bits set entries 17 to 19.
    const uint8_t slips[3] = {0xFF, 0x00, 0xE0};
    // There are two bits per totalizer, from the top: 0x1B gives kinds 0, 1, 2, 3 for entries 0 to
    // 3, 0xC0 gives 3, 0, 0, 0 for entries 4 to 7, and the last byte's low bits, 0x03, give entry
    // 19 kind 3.
    const uint8_t kinds[5] = {0x1B, 0xC0, 0, 0, 0x03};
    const std::vector<BodyCase<A>> cases = {
        {"1722: the list is cleared, means 1 never admits slips, bits give means 2 to 20",
         ImageBuilder().meansAmounts({100, 200}).paymentMeans(slips, {"Dinheiro", "Cart\xC6o"}), nullptr,
         [](const A& a) {
             // Entry 0 has no slip whatever the bits say, because the bits start at means 2.
             for (int i = 0; i < 20; ++i) EXPECT_EQ(a.astPaymentMeans[i].bSlip, (i >= 1 && i <= 8) || i >= 17) << i;
             // The expected name differs from the byte in the image, which shows that the name
             // passed through the code-page conversion.
             EXPECT_STREQ(a.astPaymentMeans[1].szName, "Cart\xE3o");
             // Only two names were given, and the list was cleared, so the third entry is empty.
             EXPECT_STREQ(a.astPaymentMeans[2].szName, "");
             // The amounts read by 1920 just before are wiped, because 1722 clears the whole list.
             EXPECT_EQ(a.astPaymentMeans[1].llAmount, 0);
         }},
        {"1725: summer time when the byte is 1", ImageBuilder().summerTime(1), nullptr,
         [](const A& a) { EXPECT_TRUE(a.bSummerTime); }},
        {"1725: no summer time for another byte", ImageBuilder().summerTime(2), [](A& a) { a.bSummerTime = true; },
         [](const A& a) { EXPECT_FALSE(a.bSummerTime); }},
        {"1726: names and the kinds two bits each from the top",
         ImageBuilder().totalizerAmounts({7}, {700}).nonFiscalTotalizers(kinds, TWENTY), nullptr,
         [](const A& a) {
             const int expected[] = {0, 1, 2, 3, 3, 0, 0, 0};
             for (int i = 0; i < 8; ++i) EXPECT_EQ(a.astNonFiscalTotalizers[i].iKind, expected[i]) << i;
             EXPECT_EQ(a.astNonFiscalTotalizers[19].iKind, 3);
             EXPECT_STREQ(a.astNonFiscalTotalizers[19].szName, "M20");
             // The count and amount read by 1921 before 1726 are cleared along with the list.
             EXPECT_EQ(a.astNonFiscalTotalizers[0].iCount, 0);
             EXPECT_EQ(a.astNonFiscalTotalizers[0].llAmount, 0);
         }},
        {"1728: names, the counts cleared", ImageBuilder().reportCounts({5}).managerReports({"CAIXA"}), nullptr,
         [](const A& a) {
             EXPECT_STREQ(a.astManagerReports[0].szName, "CAIXA");
             // The count of 5 read first is cleared when 1728 reloads the names.
             EXPECT_EQ(a.astManagerReports[0].iCount, 0);
         }},
        {"1861: high 1 and low 5", ImageBuilder().grandTotal(1, 5), nullptr,
         [](const A& a) { EXPECT_EQ(a.stEcf.llGrandTotal, 100000000000005LL); }},
        {"1862: COO less one in six digits, the CRZ that closes the day, the first COO of the day kept",
         ImageBuilder().counters(counters),
         [](A& a) {
             // This is seeded to show that the counters are cleared before they are read: iCER
             // ends at 0.
             a.stCounters.iCER = 99;
             // The day's first COO is expected to survive in further word 20, while further word
             // 21 ends at 0.
             a.riDayFirstCOO() = 77;
             a.riLastDocCOO() = 55;
         },
         [](const A& a) {
             const STCOUNTERS_III& c = a.stCounters;
             EXPECT_EQ(c.iCOO, 0);
             EXPECT_EQ(c.iCRZ, 13);
             const int32_t rest[] = {c.iCRO, c.iGNF, c.iCCF, c.iGRG, c.iCFD, c.iCDC, c.iNFC, c.iCFC};
             // The eight counters after CRZ are read in this order and hold 3 to 10.
             for (int i = 0; i < 8; ++i) EXPECT_EQ(rest[i], i + 3);
             EXPECT_EQ(c.iCER, 0);
             EXPECT_EQ(c.aiFurther[20], 77);
             EXPECT_EQ(c.aiFurther[21], 0);
         }},
        {"1863: codes, rates and day totals of 18 entries, the fixed totalizers from the staged amounts",
         ImageBuilder().vatTable(labels, rates, totals),
         [](A& a) {
             // The staged amounts 11 to 16 stand in stDaily's F1 to NS1 fields before the table is
             // read.
             const long long staged[] = {11, 12, 13, 14, 15, 16};
             long long* fields[] = {&a.stDaily.llTotalF1,  &a.stDaily.llTotalI1,  &a.stDaily.llTotalN1,
                                    &a.stDaily.llTotalFS1, &a.stDaily.llTotalIS1, &a.stDaily.llTotalNS1};
             for (int i = 0; i < 6; ++i) *fields[i] = staged[i];
             // A day total of 5 is seeded in entry 18 to show that the table is cleared before it
             // is filled.
             a.astVat[18].llDayTotal = 5;
         },
         [](const A& a) {
             const char* codes[] = {"Tb", "Sb", "", "Ta"};
             for (int i = 0; i < 4; ++i) EXPECT_STREQ(a.astVat[i].szCode, codes[i]);
             // Entries 4 to 17 all carry label c, so they share the code "Tc".
             for (int i = 4; i < 18; ++i) EXPECT_STREQ(a.astVat[i].szCode, "Tc");
             for (int i = 0; i < 18; ++i) {
                 EXPECT_EQ(a.astVat[i].iRate, 100 * (i + 1));
                 EXPECT_EQ(a.astVat[i].llDayTotal, 1000 * (i + 1));
             }
             // Labels 19 and 20 (zz) are skipped, so entries 18 and 19 stay empty after the clear.
             EXPECT_STREQ(a.astVat[18].szCode, "");
             EXPECT_EQ(a.astVat[18].llDayTotal, 0);
             EXPECT_STREQ(a.astVat[19].szCode, "");
             const char* fixed[] = {"F1", "I1", "N1", "FS1", "IS1", "NS1"};
             for (int i = 0; i < 6; ++i) {
                 // Entries 20 to 25 are the fixed totalizers F1 to NS1, whose day totals are
                 // copied from stDaily's staged 11 to 16 rather than read from the image.
                 EXPECT_STREQ(a.astVat[20 + i].szCode, fixed[i]);
                 EXPECT_EQ(a.astVat[20 + i].llDayTotal, 11 + i);
             }
         }},
        {"1877: firmware version, date and time", ImageBuilder().firmware({2, 3, 4}, 8100, 3600), nullptr,
         [](const A& a) {
             EXPECT_EQ(a.stEcf.aiFirmwareVersion[0], 2);
             EXPECT_EQ(a.stEcf.aiFirmwareVersion[2], 4);
             EXPECT_EQ(a.stEcf.iFirmwareDate, 8100);
             EXPECT_EQ(a.stEcf.iFirmwareTime, 3600);
         }},
        {"1878 and 1897 are passed over", ImageBuilder().fixedText("WXYZ").unusedByte(9).mfLetter(2), nullptr,
         [](const A& a) { EXPECT_EQ(a.stEcf.cMfLetter, 2); }},
        {"1880: the detail memory's serial", ImageBuilder().mfdSerial("MFD0009999Z"), nullptr,
         [](const A& a) { EXPECT_STREQ(a.stEcf.szMfdSerial, "MFD0009999Z"); }},
        {"1882: establishment, the operator kept, the discount flag 1",
         ImageBuilder().establishment(e).headerLayout(1),
         [](A& a) { std::strcpy(a.stTaxpayer.szOperator, "JOAO"); a.bDiscountAllItems = false; },
         [](const A& a) {
             // The company name comes out converted, while the operator seeded in setup is kept,
             // because 1882 does not carry it.
             EXPECT_STREQ(a.stTaxpayer.szCompanyName, "SAPATARIA JOS\xC9");
             EXPECT_STREQ(a.stTaxpayer.szAddress2, "CENTRO - SAO PAULO - SP");
             EXPECT_STREQ(a.stTaxpayer.szEcfNumber, "012");
             EXPECT_STREQ(a.stTaxpayer.szStore, "ABCD");
             EXPECT_STREQ(a.stTaxpayer.szOperator, "JOAO");
             // The flag was false in setup and a discount byte of 1 turns it on.
             EXPECT_TRUE(a.bDiscountAllItems);
             EXPECT_EQ(a.iHeaderLayout, 1);
         }},
        {"1882: a discount flag of 2 is not 1",
         ImageBuilder().establishment([] {
             // Only the discount byte changes here, to 2, and the flag is set only when the byte
             // is exactly 1.
             Establishment two;
             two.discountAllItems = 2;
             return two;
         }()),
         nullptr, [](const A& a) { EXPECT_FALSE(a.bDiscountAllItems); }},
        {"1883: the operator's first 21 characters, converted",
         ImageBuilder().operatorName("JOS\x90 DA SILVA SAURO PEREIRA"), nullptr,
         [](const A& a) { EXPECT_STREQ(a.stTaxpayer.szOperator, "JOS\xC9 DA SILVA SAURO P"); }},
        {"1894: the number of additional fiscal memories", ImageBuilder().mfLetter(1), nullptr,
         [](const A& a) { EXPECT_EQ(a.stEcf.cMfLetter, 1); }},
        {"1900: bit 0x02 sets the journal memory flag and nothing clears it",
         ImageBuilder().memoryFlags(0x02).memoryFlags(0x00), nullptr,
         [](const A& a) { EXPECT_TRUE(a.bJournalMemoryLow); }},
        {"1900: other bits do not", ImageBuilder().memoryFlags(0xFD), nullptr,
         [](const A& a) { EXPECT_FALSE(a.bJournalMemoryLow); }},
        {"1919: the eighteen amounts, the net sale cleared", ImageBuilder().dailyTotals(daily),
         [](A& a) { a.stDaily.llNetSale = 99; },
         [](const A& a) {
             const STMFDDAILY& d = a.stDaily;
             // The eighteen amounts fill these fields in this order, 100 up to 1800.
             const long long read[] = {d.llGrossSale, d.llCancelIcms, d.llDiscountIcms, d.llIncreaseIcms,
                                       d.llTotalIss, d.llCancelIss, d.llDiscountIss, d.llIncreaseIss,
                                       d.llCancelNonFiscal, d.llDiscountNonFiscal, d.llIncreaseNonFiscal,
                                       d.llTotalF1, d.llTotalI1, d.llTotalN1, d.llTotalFS1, d.llTotalIS1,
                                       d.llTotalNS1, d.llChange};
             for (int i = 0; i < 18; ++i) EXPECT_EQ(read[i], 100 * (i + 1)) << i;
             // Net sale is not among the eighteen and is cleared from its seeded 99.
             EXPECT_EQ(d.llNetSale, 0);
         }},
        {"1920, 1921, 1922: the amounts and counts of the three lists",
         ImageBuilder().meansAmounts({0, 0, 300}).totalizerAmounts({0, 4}, {0, 400}).reportCounts({0, 0, 0, 9}),
         nullptr,
         [](const A& a) {
             // Each list takes the value at its own position, so the zeros before it land in the
             // earlier entries.
             EXPECT_EQ(a.astPaymentMeans[2].llAmount, 300);
             EXPECT_EQ(a.astNonFiscalTotalizers[1].iCount, 4);
             EXPECT_EQ(a.astNonFiscalTotalizers[1].llAmount, 400);
             EXPECT_EQ(a.astManagerReports[3].iCount, 9);
         }},
        {"1947: decimals and rounding", ImageBuilder().itemDecimals(true, false, true), nullptr,
         [](const A& a) {
             // Quantity decimals read true and give 3, price decimals read false and give 2, and
             // rounding reads true.
             EXPECT_EQ(a.stEcf.iQuantityDecimals, 3);
             EXPECT_EQ(a.stEcf.iPriceDecimals, 2);
             EXPECT_TRUE(a.stEcf.bRounding);
         }},
        {"1947: price decimals", ImageBuilder().itemDecimals(false, true, false), nullptr,
         [](const A& a) {
             EXPECT_EQ(a.stEcf.iQuantityDecimals, 2);
             EXPECT_EQ(a.stEcf.iPriceDecimals, 3);
             EXPECT_FALSE(a.stEcf.bRounding);
         }},
        {"1948: the municipal registration, converted, makes discounts fall on all rates",
         ImageBuilder().municipalRegistration("12.345-\x90"), [](A& a) { a.bDiscountAllItems = false; },
         [](const A& a) {
             // The registration is converted like the other texts, and reading it also sets the
             // discount flag that setup cleared.
             EXPECT_STREQ(a.stEcf.szIm, "12.345-\xC9");
             EXPECT_TRUE(a.bDiscountAllItems);
         }},
        {"1949: the journal date", ImageBuilder().journalDate(9000, 4000), nullptr,
         [](const A& a) { EXPECT_EQ(a.iJournalDate, 9000); }},
        {"2147: a signed byte", ImageBuilder().keysId(-1), nullptr, [](const A& a) { EXPECT_EQ(a.iKeysId, -1); }},
        {"sub-templates in any order, each replacing what it carries",
         ImageBuilder().mfLetter(1).grandTotal(0, 7).mfLetter(3), nullptr,
         [](const A& a) {
             // When a sub-template repeats, the later one wins: letter 1 and then 3 leave 3, and a
             // grand total of high 0, low 7 is 7.
             EXPECT_EQ(a.stEcf.cMfLetter, 3);
             EXPECT_EQ(a.stEcf.llGrandTotal, 7);
         }},
    };
    // All of these cases run on third-generation analysers.
    expectBodies(cases, DOCGEN::THIRD_GENERATION);
}

// The fixed totalizers copy stDaily at the moment 1863 is read, so the order of 1919 and 1863 in
// the body decides which amounts they hold.
TEST_F(CallsTest, TheFixedTotalizersTakeTheDailyTotalsReadBeforeTheVatTable) {
    // F1 .. NS1 are daily totals 11 to 16; the previous report left 1 to 6.
    std::vector<uint64_t> daily(18, 0);
    // Daily slots 11 to 16 receive 100 to 105, and every other daily amount is zero.
    for (int i = 0; i < 6; ++i) daily[11 + i] = static_cast<uint64_t>(100 + i);
    struct Case {
        const char* name;
        bool dailyFirst;
        long long f1;
    };
    const Case cases[] = {{"1919 then 1863: the new amounts", true, 100}, {"1863 then 1919: the previous", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOCGEN generator(DOCGEN::THIRD_GENERATION);
        auto a = std::make_unique<MFDCORE_III>(&generator);
        long long* staged[] = {&a->stDaily.llTotalF1,  &a->stDaily.llTotalI1,  &a->stDaily.llTotalN1,
                               &a->stDaily.llTotalFS1, &a->stDaily.llTotalIS1, &a->stDaily.llTotalNS1};
        // These values, 1 to 6, stand for what an earlier report left in the F1 to NS1 fields.
        for (int i = 0; i < 6; ++i) *staged[i] = 1 + i;
        ImageBuilder body;
        if (c.dailyFirst) body.dailyTotals(daily);
        // One rate with no totals is enough to trigger the copy into entries 20 to 25.
        body.vatTable("a", {1800}, {});
        if (!c.dailyFirst) body.dailyTotals(daily);
        long long cursor = 0;
        EXPECT_EQ(readBody(*a, body, &cursor), 0);
        // With 1919 first the copy gives 100 to 105, and with 1863 first it gives the staged 1 to
        // 6.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(a->astVat[20 + i].llDayTotal, c.f1 + i) << i;
    }
}

// For a reading of kind 3, the VAT day totals, payment amounts, totalizer counts and report counts
// are not taken from the image, while the grand total and daily totals are.
TEST_F(CallsTest, AReadingOfKind3KeepsTheDaysAmountsButTheDailyTotals) {
    DOCGEN generator(DOCGEN::THIRD_GENERATION);
    auto a = std::make_unique<MFDCORE_III>(&generator);
    // This flag must be set before the read, because it changes how 1863, 1920, 1921 and 1922 are
    // handled.
    a->bKind3Reading = true;
    // F1 is 11 here, yet entry 20 is expected to be 0, so in this mode the fixed totalizers are
    // not copied from stDaily.
    a->stDaily.llTotalF1 = 11;
    a->astVat[20].llDayTotal = 20;
    a->astPaymentMeans[0].llAmount = 1;
    a->astNonFiscalTotalizers[0].iCount = 2;
    a->astNonFiscalTotalizers[0].llAmount = 3;
    a->astManagerReports[0].iCount = 4;
    ImageBuilder body;
    // Every list amount in the body is 9, so a seeded value that survives proves that the image's
    // amount was skipped.
    body.vatTable("a", {1800}, {500})
        .meansAmounts({9})
        .totalizerAmounts({9}, {9})
        .reportCounts({9})
        .grandTotal(0, 123)
        .dailyTotals({700});
    long long cursor = 0;
    // The skipped amounts are still passed over by width, because the cursor ends exactly at the
    // end template.
    EXPECT_EQ(readBody(*a, body, &cursor), 0);
    EXPECT_EQ(cursor, static_cast<long long>(body.size()));
    EXPECT_STREQ(a->astVat[0].szCode, "Ta");
    EXPECT_EQ(a->astVat[0].iRate, 1800);
    EXPECT_EQ(a->astVat[0].llDayTotal, 0);  // the table is cleared and its amounts skipped
    EXPECT_EQ(a->astVat[20].llDayTotal, 0);
    EXPECT_EQ(a->astPaymentMeans[0].llAmount, 1);
    EXPECT_EQ(a->astNonFiscalTotalizers[0].iCount, 2);
    EXPECT_EQ(a->astNonFiscalTotalizers[0].llAmount, 3);
    EXPECT_EQ(a->astManagerReports[0].iCount, 4);
    EXPECT_EQ(a->stEcf.llGrandTotal, 123);
    EXPECT_EQ(a->stDaily.llGrossSale, 700);
}

// The older generations lay out the same codes differently: they carry counts, slip characters and
// width bits, they do not convert text, and they often keep amounts the third generation clears.
TEST_F(CallsTest, EachSubTemplateOfTheOlderGenerationsLoadsItsState) {
    using A = MFDCORE;
    // 0xE4 splits into 3, 2, 1, 0 from the top, but only the two counted totalizers take a kind,
    // so entry 2 reads 0.
    const uint8_t kinds[5] = {0xE4, 0, 0, 0, 0};
    std::vector<int> counts;
    for (int i = 1; i <= 20; ++i) counts.push_back(i * 10);
    // The last count is 9999 to show that four digits are read in full.
    counts[19] = 9999;
    Establishment e;
    e.companyName = "SAPATARIA JOS\x90";
    // In these generations any discount byte other than 0 sets the flag, so 2 gives true here,
    // unlike 1882 of the third generation.
    e.discountAllItems = 2;
    const std::vector<BodyCase<A>> cases = {
        {"1722: a count, the slip characters of the counted means, their names; the amounts stay",
         ImageBuilder().olderPaymentMeans("0120", {"Dinheiro", "Cheque", "Cart\xC6o"}),
         [](A& a) {
             // The amount is seeded to be kept and the name to be cleared: the names are reloaded
             // while the amounts are left alone.
             a.astPaymentMeans[0].llAmount = 500;
             std::strcpy(a.astPaymentMeans[5].szName, "OLD");
         },
         [](const A& a) {
             // For "0120", the '1' and the '2' both mark a slip, while a '0' does not.
             const bool slips[] = {false, true, true, false};
             for (int i = 0; i < 4; ++i) EXPECT_EQ(a.astPaymentMeans[i].bSlip, slips[i]) << i;
             EXPECT_STREQ(a.astPaymentMeans[2].szName, "Cart\xE3o");
             // Only three names are given, so the old name in entry 5 is cleared.
             EXPECT_STREQ(a.astPaymentMeans[5].szName, "");
             EXPECT_EQ(a.astPaymentMeans[0].llAmount, 500);
         }},
        {"1726: a count, the kinds, the names of the counted totalizers; counts and amounts stay",
         ImageBuilder().olderNonFiscalTotalizers(kinds, {"Sangria", "Fundo de Troco"}),
         [](A& a) {
             a.astNonFiscalTotalizers[0].iCount = 2;
             a.astNonFiscalTotalizers[0].llAmount = 300;
             std::strcpy(a.astNonFiscalTotalizers[3].szName, "OLD");
         },
         [](const A& a) {
             // Kinds follow the two-bit order of 0xE4: entry 0 gets 3 and entry 1 gets 2.
             EXPECT_EQ(a.astNonFiscalTotalizers[0].iKind, 3);
             EXPECT_EQ(a.astNonFiscalTotalizers[1].iKind, 2);
             EXPECT_EQ(a.astNonFiscalTotalizers[2].iKind, 0);
             EXPECT_STREQ(a.astNonFiscalTotalizers[1].szName, "Fundo de Troco");
             EXPECT_STREQ(a.astNonFiscalTotalizers[3].szName, "");
             EXPECT_EQ(a.astNonFiscalTotalizers[0].iCount, 2);
             EXPECT_EQ(a.astNonFiscalTotalizers[0].llAmount, 300);
         }},
        {"1728 and 1994: the counts as four digits, also in counter words 12 to 31",
         ImageBuilder().olderManagerReports({"CAIXA", "SANGRIA"}, counts), nullptr,
         [](const A& a) {
             EXPECT_STREQ(a.astManagerReports[1].szName, "SANGRIA");
             for (int i = 0; i < 19; ++i) {
                 EXPECT_EQ(a.astManagerReports[i].iCount, (i + 1) * 10);
                 // The same counts, 10 up to 190, are also written into further words 0 to 18.
                 EXPECT_EQ(a.stCounters.aiFurther[i], (i + 1) * 10);
             }
             EXPECT_EQ(a.astManagerReports[19].iCount, 9999);
         }},
        {"1728 without 1994: the counts survive and the next code is read as a sub-template",
         ImageBuilder().olderManagerReports({"CAIXA"}).summerTime(2),
         [](A& a) {
             // The count is seeded to survive, because without 1994 no counts are read.
             a.astManagerReports[0].iCount = 6;
             std::strcpy(a.astManagerReports[1].szName, "OLD");
         },
         [](const A& a) {
             EXPECT_EQ(a.astManagerReports[0].iCount, 6);
             EXPECT_STREQ(a.astManagerReports[1].szName, "");
             // The third generation sets summer time only for byte 1, but here byte 2 sets it too.
             EXPECT_TRUE(a.bSummerTime);  // any byte but 0
         }},
        {"1862: the version digit, seven counters with width bits; COO in six digits less one, CRZ + 1",
         ImageBuilder().olderCounters(2, {1000001, 12, 300, 70000, 5, 6, 7}),
         [](A& a) {
             // Format version 2 has a digit byte before the counters, and that byte lands in
             // iReserved.
             a.iMFDVersion = 2;
             a.stCounters.iCDC = 8;
         },
         [](const A& a) {
             const STCOUNTERS& c = a.stCounters;
             EXPECT_EQ(c.iReserved, 2);
             EXPECT_EQ(c.iCOO, 0);
             EXPECT_EQ(c.iCRZ, 13);
             EXPECT_EQ(c.iCRO, 300);
             // A GNF of 70000 is read whole, because the width bits allow wider counters.
             EXPECT_EQ(c.iGNF, 70000);
             EXPECT_EQ(c.iCCF, 5);
             EXPECT_EQ(c.iGRG, 6);
             EXPECT_EQ(c.iCFD, 7);
             // CDC is not among the seven counters, and its seeded 8 remains, because the counters
             // are not cleared first.
             EXPECT_EQ(c.iCDC, 8);  // nothing is cleared first
         }},
        {"1862 of format version 1: no digit byte, digit 1",
         ImageBuilder().olderCounters(-1, {10, 1, 1, 1, 1, 1, 1}), [](A& a) { a.iMFDVersion = 1; },
         [](const A& a) {
             // Format version 1 has no digit byte, so the digit is taken as 1; COO 10 becomes 9
             // and CRZ 1 becomes 2.
             EXPECT_EQ(a.stCounters.iReserved, 1);
             EXPECT_EQ(a.stCounters.iCOO, 9);
             EXPECT_EQ(a.stCounters.iCRZ, 2);
         }},
        {"1862 of version digit 0: a COO of three plain bytes",
         ImageBuilder().olderCounters(0, {0xC00010, 4, 1, 1, 1, 1, 1}), [](A& a) { a.iMFDVersion = 3; },
         [](const A& a) {
             EXPECT_EQ(a.stCounters.iReserved, 0);
             // Digit 0 reads COO as three plain bytes: 0xC00010 is 12582928, its last six digits
             // are 582928, and less one gives 582927.
             EXPECT_EQ(a.stCounters.iCOO, 0xC00010 % 1000000 - 1);
             EXPECT_EQ(a.stCounters.iCRZ, 5);
         }},
        {"1863: labels and rates until a 0 label; the day totals stay",
         ImageBuilder().olderVatTable({{'b', 1200}, {'B', 500}}),
         [](A& a) {
             // These are seeded to show that the table's codes are rewritten while every day total
             // is kept.
             a.astVat[0].llDayTotal = 77;
             a.astVat[20].llDayTotal = 88;
             std::strcpy(a.astVat[2].szCode, "Tz");
         },
         [](const A& a) {
             EXPECT_STREQ(a.astVat[0].szCode, "Tb");
             EXPECT_EQ(a.astVat[0].iRate, 1200);
             EXPECT_STREQ(a.astVat[1].szCode, "Sb");
             // The label list ends after two rates, so entry 2's old "Tz" is cleared.
             EXPECT_STREQ(a.astVat[2].szCode, "");
             EXPECT_EQ(a.astVat[0].llDayTotal, 77);
             // The fixed totalizer codes are present in entries 20 to 25 after an older read.
             EXPECT_STREQ(a.astVat[25].szCode, "NS1");
             EXPECT_EQ(a.astVat[20].llDayTotal, 88);
         }},
        {"1863: twenty rates fill entries 0 to 19",
         ImageBuilder().olderVatTable(std::vector<std::pair<char, int>>(20, {'c', 700})), nullptr,
         [](const A& a) {
             // Twenty rates fill entries 0 to 19 exactly, and the fixed entries from 20 onwards
             // keep their codes.
             EXPECT_STREQ(a.astVat[19].szCode, "Tc");
             EXPECT_STREQ(a.astVat[20].szCode, "F1");
         }},
        {"1877: the same version skips the date and time", ImageBuilder().firmware({1, 7, 3}, 9999, 9999),
         [](A& a) {
             // The image's version matches the one already loaded, so its date and time are passed
             // over and 8050 remains.
             const int v[] = {1, 7, 3};
             std::memcpy(a.stEcf.aiFirmwareVersion, v, sizeof v);
             a.stEcf.iFirmwareDate = 8050;
         },
         [](const A& a) { EXPECT_EQ(a.stEcf.iFirmwareDate, 8050); }},
        {"1877: another version reads them", ImageBuilder().firmware({1, 8, 0}, 9999, 60), nullptr,
         [](const A& a) {
             EXPECT_EQ(a.stEcf.aiFirmwareVersion[1], 8);
             // Version 1.8.0 differs from the loaded one, so both the date and the time are taken
             // from the image.
             EXPECT_EQ(a.stEcf.iFirmwareDate, 9999);
             EXPECT_EQ(a.stEcf.iFirmwareTime, 60);
         }},
        {"1882: texts not converted, a flag other than 0, two texts after it",
         ImageBuilder().olderEstablishment(e).mfLetter(2), nullptr,
         [](const A& a) {
             // The older generations leave text unconverted, so the code-page byte is kept.
             EXPECT_STREQ(a.stTaxpayer.szCompanyName, "SAPATARIA JOS\x90");
             EXPECT_TRUE(a.bDiscountAllItems);
             EXPECT_STREQ(a.stTaxpayer.szStore, "0001");
             // The letter read after the establishment shows that the two trailing texts were
             // passed over by their full width.
             EXPECT_EQ(a.stEcf.cMfLetter, 2);
         }},
        {"1883: the whole operator's name, not converted",
         ImageBuilder().operatorName("JOS\x90 DA SILVA SAURO PEREIRA"), nullptr,
         [](const A& a) { EXPECT_STREQ(a.stTaxpayer.szOperator, "JOS\x90 DA SILVA SAURO PEREIRA"); }},
    };
    // The cases run on generation 2, and the end code stays the default REPORT_END.
    expectBodies(cases, 2);
    // The end templates run to 1181.
    DOCGEN generator(2);
    auto a = std::make_unique<A>(&generator);
    long long cursor = 0;
    // An older body may also end at code 1181.
    EXPECT_EQ(readBody(*a, ImageBuilder().mfLetter(1), &cursor, 1181), 0);
    // The cursor is 3, which is the mfLetter body's length, so it stops on the 1181 code.
    EXPECT_EQ(cursor, 3);
}

// These cases check which codes end a body for each generation, and how an unknown code or an
// oversized list stops the read with result 1.
TEST_F(CallsTest, TheBodyEndsAtItsEndTemplatesAndStopsAtWhatItDoesNotKnow) {
    struct Case {
        const char* name;
        bool third;
        ImageBuilder body;
        uint16_t next;
        int result;
        long long cursor;  // after the body's bytes
    };
    const Case cases[] = {
        {"1162 ends the body", true, ImageBuilder(), 1162, 0, 0},
        {"1924 ends it too", true, ImageBuilder(), 1924, 0, 0},
        {"1163 is unknown: the cursor just after it", true, ImageBuilder(), 1163, 1, 2},
        {"older: 1924 is unknown", false, ImageBuilder(), 1924, 1, 2},
        {"older: the third generation's sub-templates are unknown", false, ImageBuilder().headerLayout(1), 1149, 1,
         2},
        {"older: a list of 21 entries does not fit", false,
         ImageBuilder().olderPaymentMeans("", std::vector<std::string>(21, "X")), 1149, 1, 2},
        {"older: 21 non-fiscal totalizers", false,
         ImageBuilder().olderNonFiscalTotalizers({0, 0, 0, 0, 0}, {}, 21), 1149, 1, 2},
        {"older: 21 manager reports", false, ImageBuilder().olderManagerReports({}, {}, 21), 1149, 1, 2},
        {"older: 21 rates", false, ImageBuilder().olderVatTable(std::vector<std::pair<char, int>>(21, {'a', 1})),
         1149, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOCGEN generator(c.third ? DOCGEN::THIRD_GENERATION : 2);
        long long cursor = 0;
        int result = 0;
        if (c.third) {
            auto a = std::make_unique<MFDCORE_III>(&generator);
            result = readBody(*a, c.body, &cursor, c.next);
        } else {
            auto a = std::make_unique<MFDCORE>(&generator);
            // This name is seeded to show that a rejected list leaves the payment means untouched.
            std::strcpy(a->astPaymentMeans[0].szName, "KEPT");
            result = readBody(*a, c.body, &cursor, c.next);
            EXPECT_STREQ(a->astPaymentMeans[0].szName, "KEPT");  // a record that does not fit changes nothing
        }
        EXPECT_EQ(result, c.result);
        // A failed read leaves the cursor at 2, just past the first code it rejects: the end code
        // itself when the body is empty, or the body's first sub-template code otherwise.
        EXPECT_EQ(cursor, c.result == 0 ? static_cast<long long>(c.body.size()) : c.cursor);
    }
}

}  // namespace
}  // namespace mfdcalls
