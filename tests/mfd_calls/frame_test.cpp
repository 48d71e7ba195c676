// The document frame: counters stepped per header type, the range key, the
// header and footer records, the coded grand total, the authentication
// text, the memory-exhaustion notice and the identification registers.
#include <gtest/gtest.h>

#include <cstring>

#include "calls_fixture.h"
#include "mfd/MFDAuthCode.h"

namespace mfdcalls {
namespace {

// Counters before each header of the table below.
template <class Analyser>
void setCounters(Analyser& a) {
    // Each counter starts at its own value so the expected strings of the table below show which
    // ones a header type steps; CRO 2 and CER 0 never change there, and the day's first COO of 1
    // prints as "first 1".
    auto& c = a.stCounters;
    c.iCOO = 10;
    c.iCRZ = 5;
    c.iCRO = 2;
    c.iGNF = 20;
    c.iCCF = 30;
    c.iGRG = 40;
    c.iCDC = 50;
    c.iNFC = 60;
    c.iCFC = 70;
    // riDayFirstCOO() hands back an assignable reference, so this sets the day's first COO on
    // either analyser type.
    a.riDayFirstCOO() = 1;
}

// Builds the counter block as the recording double prints it, with CRO, CER and first fixed at 2,
// 0 and 1 to match setCounters; counters(11, 5, 20, 30, 40, 50, 60, 70, 0) gives "{COO 11 CRZ 5
// CRO 2 GNF 20 CCF 30 GRG 40 CDC 50 NFC 60 CFC 70 CER 0 first 1 last 0}".
std::string counters(int coo, int crz, int gnf, int ccf, int grg, int cdc, int nfc, int cfc, int last) {
    return "{COO " + std::to_string(coo) + " CRZ " + std::to_string(crz) + " CRO 2 GNF " + std::to_string(gnf) +
           " CCF " + std::to_string(ccf) + " GRG " + std::to_string(grg) + " CDC " + std::to_string(cdc) + " NFC " +
           std::to_string(nfc) + " CFC " + std::to_string(cfc) + " CER 0 first 1 last " + std::to_string(last) + "}";
}

// The date, key, bit and type of a recorded header or footer, and the rest.
std::string head(const std::string& call) { return call.substr(0, call.find(", {")); }

// Every type steps COO from 10 to 11, which is the key each header carries. The rows then differ:
// type 1 steps CCF, 2 GNF, 3 GNF and GRG, 4 GNF and CDC, 6 CFC, 7 GNF and NFC, while 0, 8 and 9
// step nothing more. Types 1, 2, 7 and 8 also set last to the new COO, 11.
TEST_F(CallsTest, EachHeaderTypeStepsItsCounters) {
    struct Case {
        int type;
        int bit;
        std::string third;  // counters after the header, generation 3
        std::string older;  // generations 1 and 2, where they differ
    };
    // Type 5 is the one row with an older string: the third generation leaves CRZ at 5, while the
    // older analyser, built here with generation 2, steps it to 6.
    const Case cases[] = {
        {0, 8, counters(11, 5, 20, 30, 40, 50, 60, 70, 0), ""},
        {1, 1, counters(11, 5, 20, 31, 40, 50, 60, 70, 11), ""},
        {2, 64, counters(11, 5, 21, 30, 40, 50, 60, 70, 11), ""},
        {3, 16, counters(11, 5, 21, 30, 41, 50, 60, 70, 0), ""},
        {4, 32, counters(11, 5, 21, 30, 40, 51, 60, 70, 0), ""},
        {5, 2, counters(11, 5, 20, 30, 40, 50, 60, 70, 0), counters(11, 6, 20, 30, 40, 50, 60, 70, 0)},
        {6, 1, counters(11, 5, 20, 30, 40, 50, 60, 71, 0), ""},
        {7, 128, counters(11, 5, 21, 30, 40, 50, 61, 70, 11), ""},
        {8, 4, counters(11, 5, 20, 30, 40, 50, 60, 70, 11), ""},
        {9, 0, counters(11, 5, 20, 30, 40, 50, 60, 70, 0), ""},
    };
    // Fresh generators and analysers for each row keep one type's counters out of the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DOCGEN generator3(DOCGEN::THIRD_GENERATION);
        DOCGEN generator2(2);
        MFDCORE_III third(&generator3);
        MFDCORE older(&generator2);
        setCounters(third);
        setCounters(older);
        // Recording starts after setup, so calls() holds just the four header calls: the
        // third-generation ESP and XML pair, then the older pair.
        docgendouble::vStartRecording();
        third.vPrintHeader(c.type, 8421, 3600, "", 0);
        older.vPrintHeader(c.type, 8421, 3600, "", 0);
        ASSERT_EQ(calls().size(), 4u);
        // head() cuts at ", {", so the prefix is compared exactly: first argument 0, key 11 for
        // the stepped COO, the row's bit, then the type.
        EXPECT_EQ(head(calls()[0]), "vESPPrintHeader(0, 11, " + std::to_string(c.bit) + ", " + std::to_string(c.type));
        EXPECT_NE(calls()[0].find(c.third), std::string::npos) << calls()[0];
        // "vESPPrintHeader" is 15 characters long, so this demands that the XML twin carry exactly
        // the same arguments as the ESP call.
        EXPECT_EQ(calls()[1], "vXMLPrintHeader" + calls()[0].substr(15));
        // calls()[2] is the older analyser's ESP header; it must match the third generation's
        // counters unless the row gives its own.
        EXPECT_NE(calls()[2].find(c.older.empty() ? c.third : c.older), std::string::npos) << calls()[2];
    }
}

// COO and CCF wrap after 999999 and CDC after 9999, each back to 1, not to 0; the older analyser's
// CRZ of 3001 also steps to 1.
TEST_F(CallsTest, CountersWrapAtTheirWidth) {
    DOCGEN generator3(DOCGEN::THIRD_GENERATION);
    DOCGEN generator2(2);
    MFDCORE_III third(&generator3);
    MFDCORE older(&generator2);
    third.stCounters.iCOO = 999999;
    third.stCounters.iCDC = 9999;
    // Type 4 steps COO and CDC, so both wrap at once here.
    third.vIncrementCounters(4);
    EXPECT_EQ(third.stCounters.iCOO, 1);
    EXPECT_EQ(third.stCounters.iCDC, 1);
    third.stCounters.iCCF = 999999;
    // Type 1 steps CCF and COO: CCF wraps to 1 while COO, already wrapped, goes on from 1 to 2.
    third.vIncrementCounters(1);
    EXPECT_EQ(third.stCounters.iCCF, 1);
    EXPECT_EQ(third.stCounters.iCOO, 2);
    older.stCounters.iCRZ = 3001;
    older.vIncrementCounters(5);
    EXPECT_EQ(older.stCounters.iCRZ, 1);
    // vConvertSixDigitCounter splits off the millions: 2,500,001 returns 2 and leaves 500,001 in
    // the counter.
    int32_t counter = 2500001;
    EXPECT_EQ(MFDCORE_III::vConvertSixDigitCounter(&counter), 2);
    EXPECT_EQ(counter, 500001);
}

// With bRangeByCOO false the key is a CRZ: the type 5 header and footer carry 6, while the type 0
// pair carries the CRZ of 7 as set. With it true the key is the COO, 44 after three headers
// stepped it from 41; footers do not step it.
TEST_F(CallsTest, TheRangeKeyIsTheCooOrTheDaysCrzAndTheReductionsOwn) {
    DOCGEN generator(DOCGEN::THIRD_GENERATION);
    MFDCORE_III analyser(&generator);
    analyser.stCounters.iCOO = 41;
    analyser.stCounters.iCRZ = 7;
    analyser.bRangeByCOO = false;
    docgendouble::vStartRecording();
    analyser.vPrintHeader(5, 8421, 0, "", 0);
    analyser.vPrintFooter(5, 8421, 0, 8421, 60, false);
    analyser.vPrintHeader(0, 8421, 0, "", 0);
    analyser.vPrintFooter(0, 8421, 0, 8421, 60, false);
    analyser.bRangeByCOO = true;
    analyser.vPrintHeader(5, 8421, 0, "", 0);
    // Five prints, each an ESP call and its XML twin, so the ESP calls sit at the even indexes.
    ASSERT_EQ(calls().size(), 10u);
    EXPECT_EQ(head(calls()[0]), "vESPPrintHeader(0, 6, 2, 5");
    EXPECT_EQ(head(calls()[2]), "vESPPrintFooter(0, 6, 2, 5");
    EXPECT_EQ(head(calls()[4]), "vESPPrintHeader(0, 7, 8, 0");
    EXPECT_EQ(head(calls()[6]), "vESPPrintFooter(0, 7, 8, 0");
    EXPECT_EQ(head(calls()[8]), "vESPPrintHeader(0, 44, 2, 5");
}

TEST_F(CallsTest, TheHeaderCarriesTheEstablishmentTheRangeAndTheConsumer) {
    DOCGEN generator(DOCGEN::THIRD_GENERATION);
    // This range prints as "COO 100-200" in the establishment block; with no range the header
    // shows 1-999999.
    generator.iSetRange(100, 200, DOCGEN::RANGE_COO);
    MFDCORE_III analyser(&generator);
    // Some texts are cut in the header record: the ECF number 00123 prints as 0012 and the store
    // LOJA0001X as LOJA000, while fields left unset print as empty strings.
    std::strcpy(analyser.stTaxpayer.szCompanyName, "PADARIA EXEMPLO LTDA");
    std::strcpy(analyser.stTaxpayer.szTradeName, "PADARIA");
    std::strcpy(analyser.stTaxpayer.szAddress1, "RUA DAS FLORES 100");
    std::strcpy(analyser.stTaxpayer.szEcfNumber, "00123");
    std::strcpy(analyser.stTaxpayer.szStore, "LOJA0001X");
    std::strcpy(analyser.stEcf.szCnpj, "12345678000195");
    std::strcpy(analyser.stEcf.szIe, "110042490114");
    std::strcpy(analyser.stConsumer.szConsumerId, "123.456.789-09");
    // Longer than the name field of the header record: cut to it.
    std::strcpy(analyser.stConsumer.szConsumerName, "MARIA DA SILVA SAURO PEREIRA DOS SANTOS");
    // bSummerTime prints as the true that follows the date 8421 and time 3600.
    analyser.bSummerTime = true;
    docgendouble::vStartRecording();
    // Type 1 on zeroed counters steps COO and CCF to 1 and sets last to 1; the final argument 1
    // prints as "layout 1".
    analyser.vPrintHeader(1, 8421, 3600, "TITULO", 1);
    // With bConsumerData cleared the third-generation header prints an empty consumer block, and
    // the final argument 0 prints as layout 0.
    analyser.bConsumerData = 0;
    analyser.vPrintHeader(2, 8421, 3600, "", 0);
    ASSERT_EQ(calls().size(), 4u);
    EXPECT_EQ(calls()[0],
              "vESPPrintHeader(0, 1, 1, 1, {\"PADARIA EXEMPLO LTDA\" \"PADARIA\" \"RUA DAS FLORES 100\" \"\" CNPJ "
              "\"12345678000195\" IE \"110042490114\" IM \"\" ECF \"0012\" LJ \"LOJA000\" COO 100-200 layout 1}, "
              "{\"123.456.789-09\" \"MARIA DA SILVA SAURO PEREIRA D\" \"\" \"\"}, {COO 1 CRZ 0 CRO 0 GNF 0 CCF 1 "
              "GRG 0 CDC 0 NFC 0 CFC 0 CER 0 first 0 last 1}, 8421, 3600, true, \"TITULO\")");
    EXPECT_NE(calls()[2].find("layout 0}, {\"\" \"\" \"\" \"\"}"), std::string::npos) << calls()[2];

    // Without a COO range the header shows 1 to 999999; the older header
    // always carries the consumer.
    DOCGEN generator2(2);
    // The older analyser's generator has no range set, and its header keeps the consumer even with
    // bConsumerData at 0.
    MFDCORE older(&generator2);
    std::strcpy(older.stConsumer.szConsumerId, "12345678909");
    older.bConsumerData = 0;
    docgendouble::vStartRecording();
    older.vPrintHeader(0, 1, 2, "", 0);
    EXPECT_NE(calls()[0].find("COO 1-999999}, {\"12345678909\""), std::string::npos) << calls()[0];
}

// The footer's first block names the printer: model, brand, type, ECF number, store, serial and
// firmware as v1.7.3. After the operator come the authentication text and the grand total coded as
// 18 letters.
TEST_F(CallsTest, TheFooterCarriesThePrinterTheCodedGrandTotalAndTheAuthentication) {
    DOCGEN generator(DOCGEN::THIRD_GENERATION);
    MFDCORE_III analyser(&generator);
    std::strcpy(analyser.stEcf.szModel, "FS-700");
    std::strcpy(analyser.stEcf.szBrand, "ZAVRO");
    std::strcpy(analyser.stEcf.szEcfType, "ECF-IF");
    std::strcpy(analyser.stEcf.szSerial, "ZA010000000000012345");
    std::strcpy(analyser.stEcf.szCnpj, "12345678000195");
    // Each digit of the grand total is written as the code word's letter at that index, padded on
    // the left with the letter for 0: 1234 becomes fourteen Z followed by AVRO.
    std::strcpy(analyser.stEcf.szGTCodeWord, "ZAVROFISCL");
    analyser.stEcf.aiFirmwareVersion[0] = 1;
    analyser.stEcf.aiFirmwareVersion[1] = 7;
    analyser.stEcf.aiFirmwareVersion[2] = 0x103;  // only the low byte goes
    std::strcpy(analyser.stTaxpayer.szStore, "0001");
    std::strcpy(analyser.stTaxpayer.szOperator, "JOAO");
    // The COO enters the authentication input padded to six digits: six spaces, the CNPJ, 000123,
    // then day 8421 as 21/01/2023.
    analyser.stCounters.iCOO = 123;
    analyser.stEcf.llGrandTotal = 1234;
    // The ticket total feeds only the coupon's code (1599 below); the X report prints its
    // authentication input uncoded.
    analyser.stDocTotals.llTicketTotal = 1599;
    docgendouble::vStartRecording();
    // An X report: the plain authentication input and the coded GT.
    analyser.vPrintFooter(0, 8421, 3600, 8422, 7200, false);
    // A grand total of 0 codes as all 18 letters Z.
    analyser.stEcf.llGrandTotal = 0;
    analyser.vPrintFooter(1, 8421, 3600, 8421, 3700, false);
    ASSERT_EQ(calls().size(), 4u);
    // The X report's footer prints the second date and time pair, 8422 and 7200, and false from
    // the last argument.
    EXPECT_EQ(calls()[0],
              "vESPPrintFooter(0, 123, 8, 0, {\"FS-700\" \"ZAVRO\" \"ECF-IF\" ECF \"\" LJ \"0001\" FAB "
              "\"ZA010000000000012345\" v1.7.3}, {\"\" \"\" \"\" \"\"}, 8422, 7200, false, \"JOAO\", \"      "
              "12345678000195000123" "21/01/2023\", \"ZZZZZZZZZZZZZZAVRO\")");
    EXPECT_EQ(calls()[1], "vXMLPrintFooter" + calls()[0].substr(15));
    // A coupon: its code, and a GT of 0 as the code word's first letter.
    char expected[MFD_AUTH_TEXT_SIZE] = "      12345678000195000123" "21/01/2023";
    // vMFDAuthCodeThird codes the buffer in place from the ticket total 1599 and the serial,
    // giving the text that the coupon footer must carry.
    vMFDAuthCodeThird(expected, 1599, "ZA010000000000012345", false);
    EXPECT_NE(calls()[2].find(std::string("\"JOAO\", \"") + expected + "\", \"ZZZZZZZZZZZZZZZZZZ\")"),
              std::string::npos)
        << calls()[2];
}

// The older footer codes every document: CNPJ, COO 000123, day 21/01/2023 and 36000 s as 10:00:00
// run together and followed by V, coded with the early routine over the 20-letter alphabet.
TEST_F(CallsTest, OlderFootersAuthenticateEveryDocumentWithItsTime) {
    DOCGEN generator(2);
    MFDCORE older(&generator);
    std::strcpy(older.stEcf.szCnpj, "12345678000195");
    older.stCounters.iCOO = 123;
    older.bSummerTime = true;
    docgendouble::vStartRecording();
    older.vPrintFooter(0, 8421, 36000, 8421, 36000, true);
    char expected[MFD_AUTH_TEXT_SIZE] = "1234567800019500012321/01/202310:00:00V";
    vMFDAuthCodeEarly(expected, MFD_AUTH_CONSTANTS.pszAlphabet20);
    EXPECT_NE(calls()[0].find(std::string("\"") + expected + "\""), std::string::npos) << calls()[0];
}

// The first flag turns on at CRZ 3442 for the third generation and at 2941 for the older one; the
// second flag repeats bJournalMemoryLow.
TEST_F(CallsTest, TheMemoryNoticeAnnouncesEachMemoryRunningOut) {
    struct Case {
        bool third;
        int crz;
        bool journalLow;
        const char* call;
    };
    const Case cases[] = {
        {true, 3441, false, "vESPPrintMemoryFull(0, 1, 8, false, false)"},
        {true, 3442, true, "vESPPrintMemoryFull(0, 1, 8, true, true)"},
        {false, 2940, true, "vESPPrintMemoryFull(0, 1, 8, false, true)"},
        {false, 2941, false, "vESPPrintMemoryFull(0, 1, 8, true, false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        DOCGEN generator(c.third ? 3 : 2);
        MFDCORE_III third(&generator);
        // Both analysers share the generator, but only the chosen one prints, so a single ESP and
        // XML pair is recorded.
        MFDCORE older(&generator);
        third.stCounters.iCOO = older.stCounters.iCOO = 1;
        third.stCounters.iCRZ = older.stCounters.iCRZ = c.crz;
        third.bJournalMemoryLow = older.bJournalMemoryLow = c.journalLow;
        docgendouble::vStartRecording();
        if (c.third)
            third.vPrintMemoryFullMessage();
        else
            older.vPrintMemoryFullMessage();
        // c.call + 19 skips "vESPPrintMemoryFull", leaving the argument list that the XML twin
        // must repeat.
        EXPECT_EQ(calls(), (std::vector<std::string>{c.call, std::string("vXMLPrintMemoryFull") + (c.call + 19)}));
    }
}

TEST_F(CallsTest, NumberAndDateHelpers) {
    // iTenPow yields 0 for negative powers and for powers past 10^18, the largest power of ten a
    // signed 64-bit value holds.
    EXPECT_EQ(MFDCORE_III::iTenPow(-2), 0);
    EXPECT_EQ(MFDCORE_III::iTenPow(0), 1);
    EXPECT_EQ(MFDCORE_III::iTenPow(18), 1000000000000000000LL);
    EXPECT_EQ(MFDCORE_III::iTenPow(19), 0);
    struct DateCase {
        int day;
        const char* text;
        const char* cotepe;
    };
    // Day numbers count from 01/01/2000 as day 0; 2000 is a leap year, so day 59 is 29/02 (31 + 28
    // days before it) and day 60 is 01/03.
    for (const DateCase& c : {DateCase{0, "01/01/2000", "20000101"}, DateCase{59, "29/02/2000", "20000229"},
                              DateCase{60, "01/03/2000", "20000301"}, DateCase{8421, "21/01/2023", "20230121"}}) {
        char text[MFDCORE_III::DATE_TEXT_SIZE];
        char cotepe[MFDCORE_III::COTEPE_DATE_SIZE];
        MFDCORE_III::vDwordToStringDate(c.day, text);
        MFDCORE_III::vDwordToCotepeDate(c.day, cotepe);
        EXPECT_STREQ(text, c.text);
        EXPECT_STREQ(cotepe, c.cotepe);
    }
    char time[MFDCORE_III::TIME_TEXT_SIZE];
    char cotepeTime[MFDCORE_III::COTEPE_TIME_SIZE];
    // 45296 seconds is 12 h (43200) + 34 min (2040) + 56 s.
    MFDCORE_III::vDwordToStringTime(45296, time);
    MFDCORE_III::vDwordToCotepeTime(45296, cotepeTime);
    EXPECT_STREQ(time, "12:34:56");
    EXPECT_STREQ(cotepeTime, "123456");
    char flipped[] = "abcdef";
    // FlipString reverses just the first n characters in place.
    MFDCORE_III::FlipString(flipped, 4);
    EXPECT_STREQ(flipped, "dcbaef");
    // Status bits 4 and 8 are both cleared when both are set and kept when only one is: 12 and 15
    // lose both, giving 0 and 3, and 0x8C gives 0x80.
    for (const auto& c : {std::pair<int, int>{12, 0}, {13, 1}, {4, 4}, {8, 8}, {15, 3}, {0x8C, 0x80}}) {
        int status = c.first;
        MFDCORE::vCheckAndResetStatus(&status);
        EXPECT_EQ(status, c.second);
    }
}

// vCnpjDigits keeps only the digits, takes the last 14 and pads on the left with zeros: the
// 11-digit 123.456.789-09 becomes 00012345678909.
TEST_F(CallsTest, TheCnpjOfTheRegistersIsItsLast14Digits) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.345.678/0001-95", "12345678000195"},
        {"123.456.789-09", "00012345678909"},
        {"9912345678000195", "12345678000195"},
        {"", "00000000000000"},
    };
    DOCGEN generator(3);
    MFDCORE_III analyser(&generator);
    for (const auto& c : cases) {
        std::strcpy(analyser.stEcf.szCnpj, c.first);
        char digits[MFDCORE_III::CNPJ_TEXT_SIZE];
        analyser.vCnpjDigits(digits);
        EXPECT_STREQ(digits, c.second) << c.first;
    }
}

// A kind 3 reading writes E02 with the user CRO as six digits and the whole grand total as 18
// digits, not cut to 32 bits.
TEST_F(CallsTest, AKind3ReadingRegistersTheWholeGrandTotal) {
    DOCGEN generator(3);
    MFDCORE_III analyser(&generator);
    analyser.bKind3Reading = true;
    analyser.stEcf.llGrandTotal = 12345678901234LL;  // above 2^32
    analyser.stEcf.iUserCRO = 3;
    docgendouble::vStartRecording();
    analyser.vGenerateRegisterE02();
    // callsNamed picks out the recorded E02 calls; exactly one must be made.
    const std::vector<std::string> e02 = docgendouble::callsNamed("vCTPSetRegisterE02");
    ASSERT_EQ(e02.size(), 1u);
    EXPECT_NE(e02[0].find("\"000003\", \"000012345678901234\", \"\")"), std::string::npos) << e02[0];
}

}  // namespace
}  // namespace mfdcalls
