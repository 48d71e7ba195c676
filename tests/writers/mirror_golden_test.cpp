// Whole mirror files byte for byte: one document of each of the nine types,
// for base and for third-generation printers, from small records with the
// issue-line clock fixed. The golden files under golden/ were checked by eye
// line by line against the tape's formats.
#include "mirror_fixture.h"

using namespace mirrortest;

namespace {

// Day numbers count from 01/01/2000 as day 0, as stDate in the limits tests shows. The
// fiscal-memory reading below uses 8826, the day before, as the start of its range.
constexpr int DAY = 8827;                       // 02/03/2024
// This is 34872 seconds since midnight. The documents add small offsets (+5, +60, +120 and so on)
// so each one's issue and closing times stay in order through the morning.
constexpr int TIME = 9 * 3600 + 41 * 60 + 12;  // 09:41:12
// 36 characters passed as the authentication text in the footers of the coupon, the non-fiscal
// receipt and the Z reduction. The other footers get an empty text.
constexpr char AUTHENTICATION[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Nine characters passed as the last argument of every footer, for base and third-generation
// printers alike.
constexpr char CODED_GT[] = "BCDEFGHIJ";

// The first line where two files differ, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    // Both texts are split with linesOf and walked together up to the end of the longer list.
    const auto e = linesOf(expected);
    const auto a = linesOf(actual);
    for (size_t i = 0; i < e.size() || i < a.size(); ++i) {
        const std::string el = i < e.size() ? e[i] : "<none>";
        const std::string al = i < a.size() ? a[i] : "<none>";
        if (el != al) return "line " + std::to_string(i + 1) + "\nexpected: [" + el + "]\nactual:   [" + al + "]";
    }
    // Reached only when linesOf gives equal lists for both texts, so the texts differ in bytes the
    // split does not carry.
    return "the same lines, other bytes";
}

// Builds each record once per test from the fixture's factories. The const members are set in
// declaration order before any test body runs.
class MirrorGoldenTest : public MirrorTest {
protected:
    // finish() ends the job and returns the whole mirror file. The file is compared with == rather
    // than EXPECT_EQ, so a failure prints only the first differing line and not both files.
    void expectGolden(const char* name) {
        const std::string file = finish();
        const std::string expected = golden(name);
        // An empty golden stops the test here, so a missing file is reported as missing and not as
        // a mismatch on its first line.
        ASSERT_FALSE(expected.empty()) << "golden file " << name << " missing";
        EXPECT_TRUE(file == expected) << name << ": " << firstDifference(expected, file);
    }

    const STHEADERDATA h = header();
    const STCOUNTERS c = counters();
    const STCUSTOMERDATA consumer = customer();
    // A value-initialized customer record, passed for every document that carries no consumer
    // data.
    const STCUSTOMERDATA none{};
    const STFOOTERDATA f = footer();
    const STHEADERDATA_III h3 = headerIII();
    const STCOUNTERS_III c3 = countersIII();
};

// ---- Base printers ----

void baseCoupon(DOCESP& w, const STHEADERDATA& h, const STCOUNTERS& c, const STCUSTOMERDATA& consumer,
                const STFOOTERDATA& f) {
    // One complete base fiscal coupon with the consumer's data. The items, the void, the discount
    // and the increase add up so that the subtotal, total, payments and change below agree.
    w.vPrintHeader(DOCESP::FISCAL_COUPON, &h, &consumer, &c, DAY, TIME, false, "");
    // Quantity 1000 with 3 decimals is 1, and unit price 1500 with 2 decimals is 15,00, so the
    // item total is 1500, that is 15,00.
    w.vPrintFiscalItem(1, 1, "7891000100101", "CAFE TORRADO 500G", 1000, 3, "UN", 1500, 2, "T1", 1500);
    // A description longer than a line that ends in byte 0x7F, so the golden file fixes how the
    // writer renders both.
    w.vPrintFiscalItem(1, 2, "7891000200202", "PAO DE FORMA INTEGRAL COM GRAOS E SEMENTES 500G\x7F", 2000, 3, "UN",
                       525, 3, "T1", 1050);
    // The increase on item 2 here and the discount on item 1 on the next line change the running
    // sum by +50 and -150.
    w.vPrintIncreaseFiscalItem(2, 0, 50);
    w.vPrintDiscountFiscalItem(1, 1000, 150);
    w.vPrintFiscalItem(1, 3, "2000000000017", "BOLO CASEIRO", 1500, 3, "KG", 1000, 2, "F1", 1500);
    // 0,5 kg at 12,90 gives the 645 total.
    w.vPrintFiscalItem(1, 4, "123", "PAO FRANCES", 500, 3, "KG", 1290, 2, "T1", 645);
    // A partial void of item 3: 0,5 kg of its 1,5 kg at 10,00, which takes 500 off.
    w.vPrintVoidFiscalItem(3, true, "2000000000017", 500, 3, "KG", 1000, 2, "F1", 500);
    // 1500 + 1050 + 50 - 150 + 1500 + 645 - 500 = 4095.
    w.vPrintSubTotal(true, 4095);
    w.vPrintDiscountSubtotal(true, false, 0, 100);
    // The subtotal discount of 100 leaves 3995.
    w.vPrintTotal(true, 3995);
    w.vPrintPayment(true, "Dinheiro", "", "", 2645);
    w.vPrintPayment(true, "Cartao Debito", "AUTORIZACAO 123456", "", 1800);
    // The two payments, 2645 + 1800 = 4445, exceed the 3995 total by the 450 change.
    w.vPrintChange(true, 450);
    const STVATS v = vats();
    w.vPrintVatList(&v);
    w.vPrintPromotionalLines("OBRIGADO PELA PREFERENCIA", "", "", "", "", "", "", "");
    w.vPrintApplicationLines("MD5: 0123456789ABCDEF0123456789ABCDEF", "");
    // The coupon closes five seconds after its header, with the operator name and the
    // authentication text.
    w.vPrintFooter(DOCESP::FISCAL_COUPON, &f, &consumer, DAY, TIME + 5, false, "JOAO", AUTHENTICATION, CODED_GT);
}

// Writes the nine document types one after another into one mirror job and compares the whole file
// with mirror_base.txt.
TEST_F(MirrorGoldenTest, NineDocumentTypesOfBasePrinters) {
    STREPORTXZ x = report();
    // Setting the ISSQN flag, with one rate and its base and tax, makes the base X report print
    // its ISSQN section (see ISSQNLinesFollowTheFlags), so the golden file covers that section.
    x.uchISSQNFlag = 1;
    x.llISSQNTotal = 1000;
    x.llISSQNCancellations = 100;
    x.aiISSQNRates[0] = 500;
    x.allISSQNBase[0] = 1000;
    x.allISSQNTax[0] = 50;
    mirror->vPrintHeader(DOCESP::X_REPORT, &h, &none, &c, DAY, 8 * 3600, false, "");
    mirror->vPrintLX(&x);
    mirror->vPrintFooter(DOCESP::X_REPORT, &f, &none, DAY, 8 * 3600, false, "", "", CODED_GT);

    // The coupon is followed by its additional document, with the same header and counters, ten
    // seconds after the coupon's header time.
    baseCoupon(*mirror, h, c, consumer, f);
    mirror->vPrintAdditional(&h, &c, DAY, TIME + 10, false, &f);

    mirror->vPrintHeader(DOCESP::NON_FISCAL_RECEIPT, &h, &none, &c, DAY, TIME + 60, false, "RECEBIMENTO");
    // 10000 less the 500 discount gives the 9500 total and payment.
    mirror->vPrintNonFiscalItem(1, "SUPRIMENTO", 1, 10000);
    mirror->vPrintDiscountNonFiscalItem(1, 0, 500);
    mirror->vPrintTotal(false, 9500);
    mirror->vPrintPayment(false, "Dinheiro", "", "", 9500);
    mirror->vPrintFooter(DOCESP::NON_FISCAL_RECEIPT, &f, &none, DAY, TIME + 65, false, "JOAO", AUTHENTICATION,
                        CODED_GT);

    mirror->vPrintHeader(DOCESP::MANAGERIAL_REPORT, &h, &none, &c, DAY, TIME + 120, false, "CAIXA");
    // Line breaks inside the text, including an empty line, reach the golden file as written. The
    // second call passes true instead of false.
    mirror->vPrintText("FECHAMENTO DO CAIXA 1\nOPERADOR: JOAO\n\nCONFERIDO", false);
    mirror->vPrintText("ASSINATURA", true);
    mirror->vPrintFooter(DOCESP::MANAGERIAL_REPORT, &f, &none, DAY, TIME + 125, false, "JOAO", "", CODED_GT);

    mirror->vPrintHeader(DOCESP::CREDIT_DEBIT_SLIP, &h, &consumer, &c, DAY, TIME + 180, false, "");
    // 3995 and 1800 are the coupon's total and its debit payment.
    mirror->vPrintCCD(false, false, 1, 125, 3995, 1800, 1);
    mirror->vPrintFooter(DOCESP::CREDIT_DEBIT_SLIP, &f, &none, DAY, TIME + 185, false, "JOAO", "", CODED_GT);

    // The Z reduction takes the fixture's report unchanged, so its amounts show as movement,
    // unlike the third-generation Z below.
    STREPORTXZ z = report();
    mirror->vPrintHeader(DOCESP::Z_REDUCTION, &h, &none, &c, DAY, 22 * 3600, false, "");
    mirror->vPrintRZ(&z);
    mirror->vPrintFooter(DOCESP::Z_REDUCTION, &f, &none, DAY, 22 * 3600, false, "", AUTHENTICATION, CODED_GT);

    mirror->vPrintHeader(DOCESP::COUPON_CANCELLATION, &h, &none, &c, DAY, TIME + 240, false, "");
    // 3995 is the total of the coupon printed above.
    mirror->vPrintVoidFiscalTicket(124, 100, 3995, 100, 0);
    mirror->vPrintFooter(DOCESP::COUPON_CANCELLATION, &f, &none, DAY, TIME + 245, false, "JOAO", "", CODED_GT);

    mirror->vPrintHeader(DOCESP::NON_FISCAL_CANCELLATION, &h, &none, &c, DAY, TIME + 300, false, "");
    mirror->vPrintVoidNonFiscalTicket(126, 39, 9500, 500, 0);
    mirror->vPrintFooter(DOCESP::NON_FISCAL_CANCELLATION, &f, &none, DAY, TIME + 305, false, "JOAO", "", CODED_GT);

    mirror->vPrintHeader(DOCESP::FISCAL_MEMORY_READING, &h, &none, &c, DAY, 23 * 3600, false, "");
    // Option 0 with range type 0 reads days 8826 to 8827 and prints the line DATA: 01/03/2024 a
    // 02/03/2024 (see ReadingOpeningBlockByRangeType).
    mirror->vPrintLMFinit(8826, 8827, 0, 16, 2, 5, 0, 0);
    // Three restarts print one full pair line and one restart alone, which the width test counts
    // as exactly one 57-column line.
    const STRESTARTS r = restarts(3);
    mirror->vPrintLMFrestart(&r);
    const STEJREADING e = readings();
    mirror->vPrintLMFejreading(&e);
    const STUSERS u = users();
    mirror->vPrintLMFusers(&u);
    mirror->vPrintLMFjournalheader(2, false);
    const STJOURNALDAY d1 = journalDay(15, 8826);
    mirror->vPrintLMFjournalday(&d1);
    STJOURNALMONTH m = journalMonth();
    mirror->vPrintLMFjournalmonth(&m);
    STJOURNALTOTAL t = journalTotal();
    mirror->vPrintLMFjournaltotal(&t);
    // 2985 reductions remaining is not below 60, so no exhaustion warning is printed.
    const STGENERALDATA g = generalData(2985);
    mirror->vPrintLMFgeneralinfo(&g);
    mirror->vPrintFooter(DOCESP::FISCAL_MEMORY_READING, &f, &none, DAY, 23 * 3600, false, "", "", CODED_GT);
    expectGolden("mirror_base.txt");
}

// ---- Third-generation printers ----

TEST_F(MirrorGoldenTest, NineDocumentTypesOfThirdGenerationPrinters) {
    // The same nine types go through the _III calls into mirror_third.txt. The coupon's header,
    // footer and additional document pass true where the base coupon passed false.
    STREPORTXZ_III x = reportIII();
    mirror->vPrintHeader_III(DOCESP::X_REPORT, &h3, &none, &c3, DAY, 8 * 3600, false, "");
    mirror->vPrintLX_III(&x);
    mirror->vPrintFooter_III(DOCESP::X_REPORT, &f, &none, DAY, 8 * 3600, false, "", "", CODED_GT);

    mirror->vPrintHeader_III(DOCESP::FISCAL_COUPON, &h3, &consumer, &c3, DAY, TIME, true, "");
    // The _III item takes an extra flag before the total. Item 2 passes true, and so does its void
    // below.
    mirror->vPrintFiscalItem_III(1, 1, "7891000100101", "CAFE TORRADO 500G", 1000, 3, "UN", 1500, 2, "T1", false,
                                1500);
    mirror->vPrintFiscalItem_III(1, 2, "7891000200202", "PAO DE FORMA INTEGRAL COM GRAOS E SEMENTES 500G", 2000, 3,
                                "UN", 525, 3, "T1", true, 1050);
    // Unit price 12900 with 3 decimals matches the base coupon's 12,90, so 0,5 kg again comes to
    // 645.
    mirror->vPrintFiscalItem_III(1, 3, "123", "PAO FRANCES", 500, 3, "KG", 12900, 3, "T1", false, 645);
    // Voiding 1 of item 2's 2 units takes off 525, half of its 1050.
    mirror->vPrintVoidFiscalItem_III(2, true, "7891000200202", 1000, 3, "UN", 525, 3, "T1", true, 525);
    // 1500 + 1050 + 645 - 525 = 2670.
    mirror->vPrintSubTotal_III(true, 2670);
    // Adding the 133 increase to 2670 gives the 2803 total, which is paid exactly in cash, so no
    // change line follows.
    mirror->vPrintIncreaseSubtotal(true, 500, 133);
    mirror->vPrintTotal_III(true, 2803);
    mirror->vPrintPayment(true, "Dinheiro", "", "", 2803);
    const STVATS v = vats();
    mirror->vPrintVatList_III(&v);
    mirror->vPrintFooter_III(DOCESP::FISCAL_COUPON, &f, &consumer, DAY, TIME + 5, true, "JOAO", AUTHENTICATION,
                            CODED_GT);
    mirror->vPrintAdditional_III(&h3, &c3, DAY, TIME + 10, true, &f);

    mirror->vPrintHeader_III(DOCESP::NON_FISCAL_RECEIPT, &h3, &none, &c3, DAY, TIME + 60, false, "RECEBIMENTO");
    mirror->vPrintNonFiscalItem(1, "SUPRIMENTO", 1, 10000);
    // Item 1 is voided in full, so only item 2's 8000 reaches the total.
    mirror->vPrintVoidNonFiscalItem(1, "SUPRIMENTO", 10000);
    mirror->vPrintNonFiscalItem(2, "SUPRIMENTO", 2, 8000);
    mirror->vPrintTotal_III(false, 8000);
    mirror->vPrintPayment(false, "Dinheiro", "", "", 8000);
    mirror->vPrintFooter_III(DOCESP::NON_FISCAL_RECEIPT, &f, &none, DAY, TIME + 65, false, "JOAO", AUTHENTICATION,
                            CODED_GT);

    mirror->vPrintHeader_III(DOCESP::MANAGERIAL_REPORT, &h3, &none, &c3, DAY, TIME + 120, false, "CAIXA");
    mirror->vPrintText("FECHAMENTO DO CAIXA 1", false);
    mirror->vPrintFooter_III(DOCESP::MANAGERIAL_REPORT, &f, &none, DAY, TIME + 125, false, "JOAO", "", CODED_GT);

    mirror->vPrintHeader_III(DOCESP::CREDIT_DEBIT_SLIP, &h3, &none, &c3, DAY, TIME + 180, false, "");
    mirror->vPrintCCD(true, true, 2, 125, 3350, 1800, 1);
    mirror->vPrintFooter_III(DOCESP::CREDIT_DEBIT_SLIP, &f, &none, DAY, TIME + 185, false, "JOAO", "", CODED_GT);

    // With gross and net sale set to zero, this Z is one without movement, so its fiscal amounts
    // print masked (see the report tests).
    STREPORTXZ_III z = reportIII();
    z.llGrossSale = 0;
    z.llNetSale = 0;
    mirror->vPrintHeader_III(DOCESP::Z_REDUCTION, &h3, &none, &c3, DAY, 22 * 3600, false, "");
    mirror->vPrintRZ_III(&z);
    mirror->vPrintFooter_III(DOCESP::Z_REDUCTION, &f, &none, DAY, 22 * 3600, false, "", AUTHENTICATION, CODED_GT);

    mirror->vPrintHeader_III(DOCESP::COUPON_CANCELLATION, &h3, &consumer, &c3, DAY, TIME + 240, false, "");
    // 2803 is the total of this job's coupon. The consumer record goes to both the header and the
    // footer here.
    mirror->vPrintVoidFiscalTicket(124, 100, 2803, 0, 1);
    mirror->vPrintFooter_III(DOCESP::COUPON_CANCELLATION, &f, &consumer, DAY, TIME + 245, false, "JOAO", "",
                            CODED_GT);

    mirror->vPrintHeader_III(DOCESP::NON_FISCAL_CANCELLATION, &h3, &none, &c3, DAY, TIME + 300, false,
                            "ESTORNO");
    // Document 125 moves 1800 from "Cartao Debito" to "Dinheiro" under the header text ESTORNO.
    mirror->vPrintPaymentVoid(125, "Cartao Debito", 1800, "Dinheiro", 1800);
    mirror->vPrintFooter_III(DOCESP::NON_FISCAL_CANCELLATION, &f, &none, DAY, TIME + 305, false, "JOAO", "",
                            CODED_GT);

    mirror->vPrintHeader_III(DOCESP::FISCAL_MEMORY_READING, &h3, &none, &c3, DAY, 23 * 3600, false, "");
    // Option 1 with range type 1 gives the simplified reading by reductions, here 14 to 16.
    mirror->vPrintLMFinit(14, 16, 0, 16, 2, 5, 1, 1);
    // Two restarts fill exactly one pair line, the single 57-column line the width test allows.
    const STRESTARTS r = restarts(2);
    mirror->vPrintLMFrestart_III(&r);
    const STEJREADING e = readings();
    mirror->vPrintLMFejreading_III(&e);
    const STUSERS u = users();
    mirror->vPrintLMFusers_III(&u);
    mirror->vPrintLMFjournalheader(2, false);
    STJOURNALDAY d = journalDay(16, 8827);
    // A 'V' summer-time mark, which the third-generation day line prints after the time and the
    // base line leaves out (see DayLinesOfBothGenerations).
    d.chSummerTime = 'V';
    mirror->vPrintLMFjournalday_III(&d);
    STJOURNALMONTH m = journalMonth();
    mirror->vPrintLMFjournalmonth_III(&m);
    STJOURNALTOTAL t = journalTotal();
    mirror->vPrintLMFjournaltotal_III(&t);
    // 3485 remaining is also not below 60, so no warning is printed.
    const STGENERALDATA g = generalData(3485);
    mirror->vPrintLMFgeneralinfo_III(&g);
    mirror->vPrintFooter_III(DOCESP::FISCAL_MEMORY_READING, &f, &none, DAY, 23 * 3600, false, "", "", CODED_GT);
    expectGolden("mirror_third.txt");
}

// Every line fits the tape's 56 columns, except the restart lines of the
// reading (two restarts joined by five blanks, 57 columns).
TEST(MirrorGoldenWidthTest, GoldenLinesFit56ColumnsExceptRestartPairs) {
    // Each golden file must end in a newline and keep within 56 columns.
    for (const char* name : {"mirror_base.txt", "mirror_third.txt"}) {
        const std::string file = golden(name);
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_EQ(file.back(), '\n') << name;
        size_t restartPairs = 0;
        for (const std::string& line : linesOf(file)) {
            // A restart pair is recognised by a length of 57, five blanks in columns 26 to 30 and
            // date slashes at columns 7 and 38. In "001# 31/12/2022  08:00:00      002  01/01/2023
            // 08:00:01V", the first date starts at column 5 and the second at 36.
            const bool restartPair = line.size() == 57 && line.compare(26, 5, "     ") == 0 &&
                                     line[7] == '/' && line[38] == '/';
            if (restartPair) {
                ++restartPairs;
                continue;
            }
            EXPECT_LE(line.size(), 56u) << name << ": [" << line << "]";
        }
        // The base reading has three restarts and the third-generation reading two, so each file
        // has exactly one pair line.
        EXPECT_EQ(restartPairs, 1u) << name;
    }
}

}  // namespace
