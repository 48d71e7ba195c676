// The bakery's day through the fan-out.
#include "generation_day.h"

#include <cstdio>
#include <cstring>

#include "generation_fixture.h"
#include "mirror_fixture.h"

namespace gentest {

namespace {

// The YYYYMMDD text of DAY, and below it CRZ zero-padded to six digits, for fields that take the
// day and the Z count as text.
constexpr char DAY_TEXT[] = "20240302";
constexpr char CRZ_TEXT[] = "000016";
// Passed unchanged to the fiscal footers of every coupon, the receipt and the Z reduction; the X
// report's footer gets an empty string instead.
constexpr char AUTHENTICATION[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char CODED_GT[] = "BCDEFGHIJ";
// Seconds since midnight: 28800 is 08:00:00, which matches the "080000" time of the X report, and
// CLOSING_TIME, 79500, is 22:05:00, which matches the Z reduction's "220500".
constexpr int OPENING_TIME = 8 * 3600;
constexpr int CLOSING_TIME = 22 * 3600 + 5 * 60;
constexpr long long GRAND_TOTAL = 123456789;

constexpr int FISCAL = DOCGEN::DOC_FISCAL_COUPON;

// One coupon line, with each value in the units its writer takes, so every coupon repeats the same
// three items.
struct Item {
    const char* code;
    const char* description;
    long long quantity;  // thousandths
    const char* unit;
    long long price;  // cents
    const char* mirrorTax;
    const char* registerTax;
    const char* sintegraRate;
    // total is quantity times price in cents: 2000 thousandths times 525 gives 1050; tax is 18% of
    // net on T1 items (270 on 1500, 180 on 1000) and 0 on the F1 item.
    long long total;
    long long net;  // after the item's discount or void
    long long tax;
};

const Item ITEMS[] = {
    {"7891000100101", "CAFE TORRADO 500G", 1000, "UN", 1500, "T1", "01T1800", "1800", 1500, 1500, 270},
    {"7891000200202", "PAO DE FORMA INTEGRAL", 2000, "UN", 525, "T1", "01T1800", "1800", 1050, 1000, 180},
    {"2000000000017", "BOLO CASEIRO", 1500, "KG", 1000, "F1", "F1", "F", 1500, 1000, 0},
};
// Three items; vCoupon numbers them from 1, so DISCOUNTED_ITEM and VOIDED_ITEM are 1-based.
constexpr int ITEM_COUNT = sizeof ITEMS / sizeof ITEMS[0];
// Item 2 gets a discount, item 3 a partial void.
constexpr int DISCOUNTED_ITEM = 2;
// Takes item 2 from 1050 to its net of 1000.
constexpr long long ITEM_DISCOUNT = 50;
constexpr int VOIDED_ITEM = 3;
// 500 thousandths, that is 0.5 KG at 1000 cents, voids 500 cents, leaving item 3 a net of 1000.
constexpr long long VOIDED_QUANTITY = 500;
constexpr long long VOIDED_AMOUNT = 500;
// Sum of the item nets, 1500 + 1000 + 1000; minus SUBTOTAL_DISCOUNT of 100 this gives TOTAL of
// 3400.
constexpr long long SUBTOTAL = 3500;
constexpr long long SUBTOTAL_DISCOUNT = 100;
constexpr long long TOTAL = 3400;
constexpr long long CASH = 2000;
constexpr long long CARD = 1500;
// Cash 2000 plus card 1500 is 3500 paid against a total of 3400, so the change is 100.
constexpr long long CHANGE = 100;
// The cash put into the drawer by the non-fiscal receipt; it is also added to the day's "Dinheiro"
// total in the Z reduction.
constexpr long long SUPPLY = 10000;
constexpr int FIRST_CCF = 101;
// The receipt's GNF; coupons show 40 in their counters, one below it, since the receipt comes
// after them.
constexpr int RECEIPT_GNF = 41;

// Copies text into a fixed char array; snprintf cuts it to N-1 characters and always ends it with
// a terminator.
template <size_t N>
void set(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// Zero-pads to at least width digits: number(41, 6) gives "000041". A wider value keeps all its
// digits unless it passes the 15-character buffer.
std::string number(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// The same as number for long long amounts: amount(123456789, 18) gives "000000000123456789".
std::string amount(long long value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*lld", width, value);
    return text;
}

// Starts from the mirror fixture's counters and overrides the four counters that change through
// the day; CRZ is always the day's Z count.
STCOUNTERS countersAt(int coo, int ccf, int gnf) {
    STCOUNTERS c = mirrortest::counters();
    c.iCOO = coo;
    c.iCCF = ccf;
    c.iGNF = gnf;
    c.iCRZ = CRZ;
    return c;
}

// An X report (no movement) or the day's Z reduction of the given coupons.
STREPORTXZ report(int coo, int coupons) {
    STREPORTXZ r{};
    // CCF is the last coupon's: with 2 coupons 101 + 2 - 1 = 102; with 0 coupons, as in the X
    // report, it is 100.
    r.stCounters = countersAt(coo, FIRST_CCF + coupons - 1, RECEIPT_GNF);
    // Before the day's Z reduction the count is still 15, so the X report (coupons 0) shows CRZ -
    // 1 and the Z report shows 16.
    r.stCounters.iCRZ = coupons > 0 ? CRZ : CRZ - 1;
    r.uiMovementDay = DAY;
    r.llGrandTotal = GRAND_TOTAL;
    // Each total is per-coupon times coupons: for 2 coupons gross 7000, discounts 200 and net
    // 6800.
    r.llGrossSale = coupons * SUBTOTAL;
    r.llICMSDiscounts = coupons * SUBTOTAL_DISCOUNT;
    r.llNetSale = coupons * TOTAL;
    r.aiICMSRates[0] = 1800;
    // Per coupon the 18% base is the T1 nets 1500 + 1000 = 2500 and the tax is 270 + 180 = 450; F1
    // holds item 3's net of 1000.
    r.allICMSBase[0] = coupons * 2500;
    r.allICMSTax[0] = coupons * 450;
    r.llF1 = coupons * 1000;
    r.aiNonFiscalNumbers[0] = 1;
    set(r.aszNonFiscalNames[0], "SUPRIMENTO");
    r.aiNonFiscalCON[0] = coupons > 0 ? 1 : 0;
    r.allNonFiscalAmounts[0] = coupons > 0 ? SUPPLY : 0;
    r.aiPaymentNumbers[0] = 1;
    set(r.aszPaymentNames[0], "Dinheiro");
    // Cash is each coupon's 2000 plus the supply: 2 coupons give 14000. The X report takes 0 for
    // the cash, the supply and the supply's count, and coupons times CARD, also 0, for the card.
    r.allPaymentAmounts[0] = coupons > 0 ? coupons * CASH + SUPPLY : 0;
    r.aiPaymentNumbers[1] = 2;
    set(r.aszPaymentNames[1], "Cartao Debito");
    r.aiPaymentLinkedSlip[1] = 1;
    r.allPaymentAmounts[1] = coupons * CARD;
    r.llChange = coupons * CHANGE;
    // 3000 - 16 = 2984.
    r.iRemainingZ = 3000 - CRZ;
    set(r.aszMFDSerials[0], "ZM0100000000000001");
    return r;
}

// Drives one DOCGEN through the day in order. It holds the generator by reference, so the
// generator must outlive it.
class DayFeeder {
public:
    DayFeeder(DOCGEN& generator, int coupons) : g(generator), couponCount(coupons) {}

    // The fiscal-memory registers go first; the E01 range is cleared before the detail memory's
    // opening sets E01 again with "MFD".
    void vFeed() {
        vFiscalMemory();
        g.vCTPRangeofDateE01Clear();
        vOpening();
        vXReport();
        // COOs run 121, 122 and on, with CCFs 101, 102 and on; odd n, that is the second, fourth
        // and later coupons, carry the named consumer. The receipt and the Z reduction take the
        // next two COOs.
        for (int n = 0; n < couponCount; ++n) vCoupon(FIRST_COO + 1 + n, FIRST_CCF + n, n % 2 == 1);
        vReceipt(FIRST_COO + couponCount + 1);
        vZReduction(FIRST_COO + couponCount + 2);
    }

private:
    // ---- Fiscal memory ----

    void vFiscalMemory() {
        g.vCTPSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", CNPJ, "MF");
        g.vCTPSetRegisterE01Range(DAY, DAY_TEXT, CRZ);
        g.vCTPSetRegisterE02(SERIAL, 0, MODEL, CNPJ, "110.042.490.114", "PADARIA EXEMPLO LTDA",
                             "RUA DAS FLORES 100 CENTRO SAO PAULO SP", "20230120", "090000", "000002",
                             amount(GRAND_TOTAL, 18).c_str(), "01");
        g.vCTPSaveRegisterE04(SERIAL, 0, MODEL, "01", "20230120", "090000", CNPJ, IE, "000001",
                              "000000000000000000");
        g.vCTPSaveRegisterE05(SERIAL, 0, MODEL, CNPJ, "20230120", "090000", "ABCDEFGHIJ");
        g.vCTPSaveRegisterE06(SERIAL, 0, MODEL, CNPJ, "20230120", "090000", "R$");
        g.vCTPSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
        g.vCTPSaveRegisterE08(SERIAL, 0, MODEL, CNPJ, "ZM0100000000000001");
        g.vCTPSaveRegisterE09(SERIAL, 0, MODEL, "000002", "20230120", "083000", ' ');
        g.vCTPSaveRegisterE10(SERIAL, 0, MODEL, "000001", "20240301", "000100", "000119", CNPJ);
        // The Z reduction's COO: with 2 coupons it is 120 + 2 + 2 = 124, as "000124".
        const std::string lastCoo = number(FIRST_COO + couponCount + 2, 6);
        g.vCTPSaveRegisterE11(CRZ_TEXT, "000002", lastCoo.c_str(), number(RECEIPT_GNF, 6).c_str(),
                              number(FIRST_CCF + couponCount - 1, 6).c_str(), "000000", "000000", "000007",
                              "000002", "000000", amount(GRAND_TOTAL, 18).c_str(), DAY_TEXT, "220500");
        // For 2 coupons, 7000 as "00000000007000"; E12 and R02 get the same text.
        const std::string gross = amount(couponCount * SUBTOTAL, 14);
        g.vCTPSetRegisterE12(DAY, CRZ, SERIAL, 0, MODEL, "01", CRZ_TEXT, lastCoo.c_str(), "000002", DAY_TEXT,
                             DAY_TEXT, "220500", gross.c_str(), 'N');
        g.vPAFSetRegisterR01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", CNPJ,
                             "110.042.490.114", "", "", "", "", "", "", "", "", "", "");
        g.vPAFSetPAFECFDataR01("98765432000110", "ISENTO", "", "SOFTWARE HOUSE EXEMPLO LTDA", "CAIXA FACIL", "2.1.0",
                               "0123456789ABCDEF0123456789ABCDEF", "0109");
        g.vPAFSetRegisterR02(DAY, CRZ, SERIAL, 0, MODEL, "01", CRZ_TEXT, lastCoo.c_str(), "000002", DAY_TEXT,
                             DAY_TEXT, "220500", gross.c_str(), 'N');
        // Per coupon the T1 base of 2500 and the F1 value of 1000, written for both E13 and R03.
        const std::string taxed = amount(couponCount * 2500, 13);
        const std::string substituted = amount(couponCount * 1000, 13);
        g.vCTPSetRegisterE13(CRZ_TEXT, "01T1800", taxed.c_str());
        g.vCTPSetRegisterE13(CRZ_TEXT, "F1", substituted.c_str());
        g.vPAFSetRegisterR03(CRZ_TEXT, "01T1800", taxed.c_str());
        g.vPAFSetRegisterR03(CRZ_TEXT, "F1", substituted.c_str());
    }

    // ---- Detail memory ----

    void vOpening() {
        g.vCTPSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "", "", "", "1", CNPJ, "MFD");
        g.vSINSaveSintegraData("PADARIA EXEMPLO LTDA", "RUA DAS FLORES", "100", "LOJA 2", "CENTRO", "SAO PAULO",
                               "SP", "01001000", "1133334444", "11999998888", "MARIA DA SILVA", "02032024",
                               "02032024");
        g.iSINSetECFid(SERIAL, "1", "12.345.678/0001-95", "110.042.490.114");
        g.vSINSave10();
        g.vSINSave11();
    }

    // Each document part goes to the ESP writer and then the XML writer with the same arguments;
    // the coupons, the receipt and the reports all go through this pair.
    void vHeader(int coo, int bit, int type, const STCOUNTERS& c, const STCUSTOMERDATA& consumer, int time,
                 const char* title) {
        g.vESPPrintHeader(DAY, coo, bit, type, &header, &consumer, &c, DAY, time, false, title);
        g.vXMLPrintHeader(DAY, coo, bit, type, &header, &consumer, &c, DAY, time, false, title);
    }

    void vFooter(int coo, int bit, int type, const STCUSTOMERDATA& consumer, int time, const char* operatorName,
                 const char* authentication) {
        g.vESPPrintFooter(DAY, coo, bit, type, &footer, &consumer, DAY, time, false, operatorName, authentication,
                          CODED_GT);
        g.vXMLPrintFooter(DAY, coo, bit, type, &footer, &consumer, DAY, time, false, operatorName, authentication,
                          CODED_GT);
    }

    // Records a document that is not a coupon in both E16 and R06; kind and time are the
    // document's type code and its HHMMSS.
    void vOtherDocument(int coo, int gnf, const char* kind, const char* time) {
        g.vCTPSaveRegisterE16(DAY, coo, nullptr, 0, nullptr, coo, gnf, 0, 0, CRZ, kind, DAY_TEXT, time);
        g.vPAFSaveRegisterR06(DAY, CRZ, nullptr, 0, nullptr, coo, gnf, 0, 0, kind, DAY_TEXT, time);
    }

    // The X report uses FIRST_COO and no movement, and its footer gets no authentication.
    void vXReport() {
        const int bit = DOCGEN::DOC_X_REPORT;
        const STREPORTXZ x = report(FIRST_COO, 0);
        vHeader(FIRST_COO, bit, DOCESP::X_REPORT, x.stCounters, none, OPENING_TIME, "");
        g.vESPPrintLX(DAY, FIRST_COO, bit, &x);
        g.vXMLPrintLX(DAY, FIRST_COO, bit, &x);
        vFooter(FIRST_COO, bit, DOCESP::X_REPORT, none, OPENING_TIME, "", "");
        vOtherDocument(FIRST_COO, 0, "LX", "080000");
    }

    void vCoupon(int coo, int ccf, bool named) {
        const STCUSTOMERDATA consumer = named ? mirrortest::customer() : none;
        // One minute per COO after 09:00: COO 121 prints at 32460, that is 09:01:00, and its
        // footer 30 seconds later.
        const int time = OPENING_TIME + 3600 + (coo - FIRST_COO) * 60;
        vHeader(coo, FISCAL, DOCESP::FISCAL_COUPON, countersAt(coo, ccf, RECEIPT_GNF - 1), consumer, time, "");
        // E14 and R04 are opened before the items so that the item, discount, void and payment
        // records that follow join this coupon. They are saved only after the footer.
        g.vCTPAddRegisterE14(DAY, coo, nullptr, 0, nullptr, ccf, coo, DAY_TEXT, SUBTOTAL, SUBTOTAL_DISCOUNT, 'V', 0,
                             'V', TOTAL, 'N', 0, 'D', named ? consumer.szName : "", named ? consumer.szDocument : "");
        g.vPAFAddRegisterR04(DAY, CRZ, nullptr, 0, nullptr, ccf, coo, DAY_TEXT, SUBTOTAL, SUBTOTAL_DISCOUNT, 'V', 0,
                             'V', TOTAL, 'N', 0, 'D', named ? consumer.szName : "", named ? consumer.szDocument : "");
        // Items are numbered from 1, and DISCOUNTED_ITEM and VOIDED_ITEM match on that number.
        for (int i = 1; i <= ITEM_COUNT; ++i) vItem(coo, ccf, i);
        vCouponClosing(coo, ccf);
        vFooter(coo, FISCAL, DOCESP::FISCAL_COUPON, consumer, time + 30, "JOAO", AUTHENTICATION);
        // The saves come after all the adds and sets for the coupon: E14, E15 and E21, then R04,
        // R05 and R07.
        g.vCTPSaveRegisterE14();
        g.vCTPSaveRegisterE15();
        g.vCTPSaveRegisterE21();
        g.vPAFSaveRegisterR04();
        g.vPAFSaveRegisterR05();
        g.vPAFSaveRegisterR07();
    }

    // Each item is sent to the ESP, XML, COTEPE E15, PAF R05 and Sintegra writers. The quantity
    // has 3 decimals and the price 2.
    void vItem(int coo, int ccf, int n) {
        const Item& it = ITEMS[n - 1];
        const std::string cooText = number(coo, 6);
        const std::string ccfText = number(ccf, 6);
        const std::string itemText = number(n, 3);
        g.vESPPrintFiscalItem(DAY, coo, FISCAL, 1, n, it.code, it.description, it.quantity, 3, it.unit, it.price, 2,
                              it.mirrorTax, it.total);
        g.vXMLPrintFiscalItem(DAY, coo, coo, FISCAL, 1, n, it.code, it.description, it.quantity, 3, it.unit,
                              it.price, 2, it.mirrorTax, it.total);
        g.vCTPAddRegisterE15(DAY, coo, nullptr, 0, nullptr, cooText.c_str(), ccfText.c_str(), itemText.c_str(),
                             it.code, it.description, it.quantity, it.unit, it.price, 0, 0, it.total, it.registerTax,
                             'N', nullptr, nullptr, nullptr, false, '3', '2');
        g.vPAFAddRegisterR05(DAY, CRZ, nullptr, 0, nullptr, cooText.c_str(), ccfText.c_str(), itemText.c_str(),
                             it.code, it.description, it.quantity, it.unit, it.price, 0, 0, it.total, it.registerTax,
                             'N', nullptr, nullptr, 'T', nullptr, '3', '2');
        // Sintegra gets the net after the discount or void. Its base is the net only for taxed
        // items, so item 3 (F1) has base 0.
        g.iSINAddItem(DAY, coo, CRZ, n, it.code, it.quantity, it.description, it.unit, it.net,
                      it.tax > 0 ? it.net : 0, it.sintegraRate, it.tax);
        // The discount and the void are set right after their item is added, and they are
        // addressed by the item number.
        if (n == DISCOUNTED_ITEM) vItemDiscount(coo, n);
        if (n == VOIDED_ITEM) vItemVoid(coo, it);
    }

    void vItemDiscount(int coo, int n) {
        g.vESPPrintDiscountFiscalItem(DAY, coo, FISCAL, n, 0, ITEM_DISCOUNT);
        g.vXMLPrintDiscountFiscalItem(coo, DAY, coo, FISCAL, n, 0, ITEM_DISCOUNT);
        g.vCTPSetRegisterE15Discount(DAY, coo, ITEM_DISCOUNT, n);
        g.vPAFSetRegisterR05Discount(DAY, CRZ, ITEM_DISCOUNT, n);
    }

    // 'P' marks a partial void of VOIDED_QUANTITY; the E15 and R05 setters take it as an int.
    void vItemVoid(int coo, const Item& it) {
        g.vESPPrintVoidFiscalItem(DAY, coo, FISCAL, VOIDED_ITEM, true, it.code, VOIDED_QUANTITY, 3, it.unit, it.price,
                                  2, it.mirrorTax, VOIDED_AMOUNT);
        g.vXMLPrintVoidFiscalItem(coo, DAY, coo, FISCAL, VOIDED_ITEM, true, it.code, VOIDED_QUANTITY, 3, it.unit,
                                  it.price, 2, it.mirrorTax, VOIDED_AMOUNT);
        g.vCTPSetRegisterE15Void('P', static_cast<int>(VOIDED_QUANTITY), VOIDED_AMOUNT, VOIDED_ITEM);
        g.vPAFSetRegisterR05Void('P', static_cast<int>(VOIDED_QUANTITY), VOIDED_AMOUNT, VOIDED_ITEM);
    }

    // The closing follows the tape's order: subtotal, subtotal discount, total, the two payments,
    // change, the VAT list, then the promotional line.
    void vCouponClosing(int coo, int ccf) {
        g.vESPPrintSubTotal(DAY, coo, FISCAL, true, SUBTOTAL);
        g.vXMLPrintSubTotal(coo, DAY, coo, FISCAL, true, SUBTOTAL);
        g.vESPPrintDiscountSubtotal(DAY, coo, FISCAL, true, false, 0, SUBTOTAL_DISCOUNT);
        g.vXMLPrintDiscountSubtotal(coo, DAY, coo, FISCAL, true, false, 0, SUBTOTAL_DISCOUNT);
        g.vESPPrintTotal(DAY, coo, FISCAL, true, TOTAL);
        g.vXMLPrintTotal(coo, DAY, coo, FISCAL, true, TOTAL);
        vPayment(coo, ccf, 0, "Dinheiro", CASH);
        vPayment(coo, ccf, 0, "Cartao Debito", CARD);
        g.vESPPrintChange(DAY, coo, FISCAL, true, CHANGE);
        g.vXMLPrintChange(coo, DAY, coo, FISCAL, true, CHANGE);
        const STVATS vats = mirrortest::vats();
        g.vESPPrintVatList(DAY, coo, FISCAL, &vats);
        g.vXMLPrintVatList(DAY, coo, FISCAL, &vats);
        g.vESPPrintPromotionalLines(DAY, coo, FISCAL, "OBRIGADO PELA PREFERENCIA", "", "", "", "", "", "", "");
        g.vXMLPrintPromotionalLines(coo, DAY, coo, FISCAL, "OBRIGADO PELA PREFERENCIA", "", "", "", "", "", "", "");
    }

    // A ccf of 0 marks a non-fiscal receipt. It then uses the receipt's document bit and its gnf,
    // and it adds no R07.
    void vPayment(int coo, int ccf, int gnf, const char* means, long long value) {
        const int bit = ccf != 0 ? FISCAL : DOCGEN::DOC_NON_FISCAL_RECEIPT;
        g.vESPPrintPayment(DAY, coo, bit, ccf != 0, means, "", "", value);
        g.vXMLPrintPayment(coo, DAY, coo, bit, ccf != 0, means, "", "", value);
        g.vCTPAddRegisterE21(DAY, coo, SERIAL, 0, MODEL, coo, ccf, gnf, means, value, 'N', 0);
        if (ccf != 0) g.vPAFAddRegisterR07(DAY, CRZ, SERIAL, 0, MODEL, coo, ccf, gnf, means, value, 'N', 0);
    }

    void vReceipt(int coo) {
        const int bit = DOCGEN::DOC_NON_FISCAL_RECEIPT;
        // The receipt prints at 43200, that is 12:00:00, and its footer 20 seconds later, which
        // matches the "120020" time given to E16 and R06.
        const int time = OPENING_TIME + 4 * 3600;
        vHeader(coo, bit, DOCESP::NON_FISCAL_RECEIPT, countersAt(coo, FIRST_CCF + couponCount - 1, RECEIPT_GNF),
                none, time, "SUPRIMENTO");
        g.vESPPrintNonFiscalItem(DAY, coo, bit, 1, "SUPRIMENTO", 1, SUPPLY);
        g.vXMLPrintNonFiscalItem(DAY, coo, bit, 1, "SUPRIMENTO", 1, SUPPLY);
        g.vESPPrintTotal(DAY, coo, bit, false, SUPPLY);
        g.vXMLPrintTotal(coo, DAY, coo, bit, false, SUPPLY);
        const std::string cooText = number(coo, 6);
        const std::string gnfText = number(RECEIPT_GNF, 6);
        // E19 holds the receipt's totals and E20 its single "001" item. Both stay open until the
        // payment and the footer are written, then they are saved with E21.
        g.vCTPAddRegisterE19(DAY, coo, nullptr, 0, nullptr, RECEIPT_GNF, coo, DAY_TEXT, SUPPLY, 0, 'V', 0, 'V',
                             SUPPLY, 'N', 0, 0, "", "");
        g.vCTPAddRegisterE20(DAY, coo, nullptr, 0, nullptr, cooText.c_str(), gnfText.c_str(), "001", "SUPRIMENTO",
                             SUPPLY, 0, 0, SUPPLY, 'N', 0);
        vPayment(coo, 0, RECEIPT_GNF, "Dinheiro", SUPPLY);
        vFooter(coo, bit, DOCESP::NON_FISCAL_RECEIPT, none, time + 20, "JOAO", AUTHENTICATION);
        g.vCTPSaveRegisterE19();
        g.vCTPSaveRegisterE20();
        g.vCTPSaveRegisterE21();
        vOtherDocument(coo, RECEIPT_GNF, "CN", "120020");
    }

    // Closes the day: the report, then the E01 range and the E12 and R02 work dates, then the
    // totalizers (E17, E18) and the Sintegra 60 records.
    void vZReduction(int coo) {
        const int bit = DOCGEN::DOC_Z_REDUCTION;
        // The Z report covers all couponCount coupons, so its counters carry CRZ 16 and the last
        // CCF.
        const STREPORTXZ z = report(coo, couponCount);
        vHeader(coo, bit, DOCESP::Z_REDUCTION, z.stCounters, none, CLOSING_TIME, "");
        g.vESPPrintRZ(DAY, coo, bit, &z);
        g.vXMLPrintRZ(DAY, coo, bit, &z);
        vFooter(coo, bit, DOCESP::Z_REDUCTION, none, CLOSING_TIME, "", AUTHENTICATION);
        vOtherDocument(coo, 0, "RZ", "220500");
        // The E01 range is set again after the reduction, with the same day and Z count as in
        // vFiscalMemory.
        g.vCTPSetRegisterE01Range(DAY, DAY_TEXT, CRZ);
        g.vCTPSetRegisterE12_WorkDate(DAY, coo, CRZ_TEXT, DAY_TEXT);
        g.vPAFSetRegisterR02_WorkDate(DAY, CRZ, CRZ_TEXT, DAY_TEXT);
        g.vCTPSaveRegisterE17(DAY, coo, SERIAL, 0, MODEL, CRZ_TEXT, "SUPRIMENTO", amount(SUPPLY, 13).c_str());
        g.vCTPSaveRegisterE18(DAY, coo, SERIAL, 0, MODEL, CRZ_TEXT, "Dinheiro",
                              amount(couponCount * CASH + SUPPLY, 13).c_str());
        g.vCTPSaveRegisterE18(DAY, coo, SERIAL, 0, MODEL, CRZ_TEXT, "Cartao Debito",
                              amount(couponCount * CARD, 13).c_str());
        g.vCTPSaveRegisterE18(DAY, coo, SERIAL, 0, MODEL, CRZ_TEXT, "TROCO", amount(couponCount * CHANGE, 13).c_str());
        // Covers COOs from FIRST_COO to this Z reduction; the gross is 7000 for 2 coupons.
        g.vSINSave60M(DAY, FIRST_COO, coo, CRZ, 2, couponCount * SUBTOTAL, GRAND_TOTAL);
        g.vSINSave60A(DAY, CRZ, "1800", couponCount * 2500);
        g.vSINSave60A(DAY, CRZ, "F", couponCount * 1000);
        // The day's subtotal discounts: 2 coupons give 200.
        g.vSINSave60A(DAY, CRZ, "DESC", couponCount * SUBTOTAL_DISCOUNT);
        g.vSINSave60D();
        g.vSINSave60I();
        g.vSINClear60DI();
    }

    // Each printed part uses g, the feeder's counters and the header, footer and customer fields
    // below.
    DOCGEN& g;
    int couponCount;
    // Built once per feeder from the mirror fixture and used for every document header; footer is
    // handled the same way.
    const STHEADERDATA header = mirrortest::header();
    const STFOOTERDATA footer = mirrortest::footer();
    // An all-empty customer for documents and coupons that do not name one.
    const STCUSTOMERDATA none{};
};

}  // namespace

// The feeder is a temporary that lives for the one call.
void feedDay(DOCGEN& g, int coupons) { DayFeeder(g, coupons).vFeed(); }

}  // namespace gentest
