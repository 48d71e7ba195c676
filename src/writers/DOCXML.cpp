// The XML writer: coupons collected through the job, one document at its end.
#include "writers/DOCXML.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "crypto/clock.h"
#include "link/utils.h"
#include "writers/RegisterText.h"

using regtext::vSetSlot;
using xmllist::llThousandths;

namespace {

constexpr int FISCAL_COUPON = 1;
constexpr size_t DESCRIPTION_WIDTH = 233;
constexpr long RETRY_PAUSE_MILLISECONDS = 100;
constexpr char DECLARATION[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// A record's text field into a slot, bounded by both arrays: the record's
// text need not be terminated.
template <size_t N, size_t M>
void vCopyField(char (&slot)[N], const char (&field)[M]) {
    // The bound keeps the copy inside both arrays: with a 20-byte field and a 5-byte slot at most
    // 4 bytes are read and slot[4] ends them; with a 14-byte field and a 20-byte slot all 14 may
    // be read and the terminator lands in slot[14].
    const size_t n = strnlen(field, M < N ? M : N - 1);
    std::memcpy(slot, field, n);
    slot[n] = '\0';
}

// A registration without its blanks, cut to the slot.
template <size_t N, size_t M>
void vRegistration(char (&slot)[N], const char (&field)[M]) {
    // One byte more than the field, so vCopyField reads the whole field (M < M + 1) and still has
    // room for the terminator.
    char text[M + 1];
    vCopyField(text, field);
    vFillData(reinterpret_cast<unsigned char*>(text), ' ', static_cast<int>(std::strlen(text)));
    vSetSlot(slot, text);
}

// A quantity with 2 decimals is scaled to thousandths; any other decimals count is taken as
// already in thousandths, which is what the 3-decimal attributes of the item expect.
long long llQuantityInThousandths(long long quantity, int decimals) {
    return decimals == 2 ? llThousandths(quantity) : quantity;
}

void vAdjustmentElement(XmlText& out, Markup elementStart, Markup valueName, Markup amountName,
                        const xmllist::Adjustment& adjustment) {
    // An adjustment with no kind was never given, so its element is left out rather than written
    // empty.
    if (adjustment.szKind[0] == '\0') return;
    out.vRaw(elementStart);
    out.vAttribute("tipo", adjustment.szKind);
    out.vDecimalAttribute(valueName, adjustment.llValue, 2);
    out.vDecimalAttribute(amountName, adjustment.llAmount, 2);
    out.vRaw("/>\n");
}

// Quantity, total and net are written with 3 decimals because vAddItem and the void path hand the
// list thousandths.
void vItemElement(XmlText& out, const xmllist::Item& item, const char* description) {
    out.vRaw("<item");
    out.vAttribute("cancelado", item.bCancelled ? "true" : "false");
    out.vAttribute("seq", item.iNumber);
    out.vAttribute("codigo", item.szCode);
    out.vAttribute("descricao", description);
    out.vDecimalAttribute("quantidade", item.llQuantity, 3);
    out.vAttribute("unidade", item.szUnit);
    out.vAttribute("valorUnitario", item.szUnitPrice);
    out.vAttribute("tributacao", item.szTaxCode);
    out.vDecimalAttribute("valorTotal", item.llTotal, 3);
    out.vDecimalAttribute("valorLiquido", item.llNet, 3);
    out.vRaw(">\n");
    vAdjustmentElement(out, "<acrescimo", "valorAcrescimo", "valorAcrescido", item.stIncrease);
    vAdjustmentElement(out, "<desconto", "valorDesconto", "valorDescontado", item.stDiscount);
    out.vRaw("</item>\n");
}

// Leaves cupomFiscal open for the items, subtotal and payments that vWriteCoupon adds; only the
// establishment element is closed here.
void vCouponStart(XmlText& out, const xmllist::Coupon& coupon) {
    out.vRaw("<cupomFiscal");
    out.vAttribute("cancelado", coupon.bCancelled ? "true" : "false");
    out.vAttribute("dataHoraEmissao", coupon.szIssue);
    out.vAttribute("ccf", coupon.iCCF);
    out.vAttribute("coo", coupon.iCOO);
    out.vRaw(" ");
    out.vAttribute("dataMovimento", coupon.szMovement);
    out.vAttribute("ecf", coupon.szECF);
    out.vAttribute("loja", coupon.szStore);
    out.vRaw(">\n<estabelecimento");
    out.vAttribute("razaoSocial", coupon.szName);
    out.vAttribute("endereco", coupon.szAddress);
    out.vAttribute("cnpj", coupon.szCNPJ);
    out.vAttribute("ie", coupon.szIE);
    out.vAttribute("im", coupon.szIM);
    out.vRaw("/>\n");
}

void vSubtotalElement(XmlText& out, const xmllist::Coupon& coupon) {
    out.vRaw("<subTotal");
    out.vDecimalAttribute("valorBruto", coupon.llGross, 2);
    out.vDecimalAttribute("valorLiquido", coupon.llNet, 2);
    out.vRaw(">\n");
    vAdjustmentElement(out, "<acrescimo", "valorAcrescimo", "valorAcrescido", coupon.stIncrease);
    vAdjustmentElement(out, "<desconto", "valorDesconto", "valorDescontado", coupon.stDiscount);
    out.vRaw("</subTotal>\n");
}

// The first pass only decides whether any line has text, so a coupon whose lines are all empty
// gets no element at all; the second pass skips the empty lines and escapes the others.
void vPromotionalElement(XmlText& out, const xmllist::Coupon& coupon) {
    bool any = false;
    for (const auto& line : coupon.aszPromotional) any = any || line[0] != '\0';
    if (!any) return;
    out.vRaw("<mensagemPromocional>\n");
    for (const auto& line : coupon.aszPromotional) {
        if (line[0] == '\0') continue;
        out.vEscaped(line);
        out.vRaw("\n");
    }
    out.vRaw("</mensagemPromocional>\n");
}

}  // namespace

// ---- Dates and times ----

void DOCXML::vConvertDate(int day, char* out) { vJulianDateToSlashedStr(day, out); }

// Widened to long long so negating the smallest int cannot overflow. For 45296 seconds: 45296 /
// 3600 = 12, 45296 % 3600 = 1696, 1696 / 60 = 28, 45296 % 60 = 16, giving "12:28:16". For -61: 0,
// -61 / 60 = -1 and -61 % 60 = -1, giving "00:01:01". 360000 seconds is 100 hours, so the hour
// part becomes "00".
void DOCXML::vConvertTime(int seconds, char* out) {
    const long long s = seconds;
    const auto part = [](long long value) { return static_cast<unsigned>((value < 0 ? -value : value) % 100); };
    // "%02d:%02d:%02d"
    char* end = pPutZeroFilled(out, part(s / 3600), 2);
    *end++ = ':';
    // The minutes come from the remainder within the hour, so whole hours do not leak into them.
    end = pPutZeroFilled(end, part(s % 3600 / 60), 2);
    *end++ = ':';
    *pPutZeroFilled(end, part(s % 60), 2) = '\0';
}

// ---- The file ----

int DOCXML::iCreateNewFile(const char* output) {
    // Cleared first so a failed call keeps no path, and vFlushBuffer then writes nothing.
    path[0] = '\0';
    failed = false;
    // The probe only shows that a file can be created beside the output; it is discarded at once,
    // so nothing stays on disk until the end of the job.
    ReplacingFile probe;
    if (!probe.bCreate(output)) {
        failed = true;
        return 1;
    }
    probe.vDiscard();
    vSetSlot(path, output);
    // A long job's coupons go to spill files beside the output; where they
    // cannot, the list keeps them in memory.
    list.bSpillBeside(output);
    return 0;
}

void DOCXML::vFlushBuffer() {
    // Without a path there is nothing to write; a failure from iCreateNewFile is already recorded
    // in failed.
    if (path[0] == '\0') return;
    ReplacingFile file;
    // A list that ran out of memory is missing entries, so no partial document is written.
    if (list.bOutOfMemory() || !bCreateOutput(file)) {
        failed = true;
        return;
    }
    XmlText out(file);
    vWriteDocument(out);
    // The output is the job's temporary file, which its placing syncs.
    if (!out.bFinish() || !file.bCommit(false)) failed = true;
}

bool DOCXML::bCreateOutput(ReplacingFile& file) const {
    // The create is tried again until retryMilliseconds have passed, pausing
    // RETRY_PAUSE_MILLISECONDS between tries.
    return CLK_Retry_For(retryMilliseconds, RETRY_PAUSE_MILLISECONDS, [&] { return file.bCreate(path); });
}

void DOCXML::vWriteDocument(XmlText& out) {
    out.vRaw(DECLARATION);
    out.vRaw("<mfd>\n");
    // The coupon cursor is reset before the loop, and the loop ends when GetNextCupomFiscal gives
    // null.
    list.SetFirstCupomFiscal();
    while (const xmllist::Coupon* coupon = list.GetNextCupomFiscal()) vWriteCoupon(out, *coupon);
    // The closing root tag has no newline after it.
    out.vRaw("</mfd>");
}

void DOCXML::vWriteCoupon(XmlText& out, const xmllist::Coupon& coupon) {
    vCouponStart(out, coupon);
    out.vRaw("<itens>\n");
    // The item and payment cursors are reset inside the loop for each coupon, so each coupon lists
    // its own entries.
    list.SetFirstItemCupom();
    while (const xmllist::Item* item = list.GetNextItemCupom()) vItemElement(out, *item, list.pszDescription(*item));
    out.vRaw("</itens>\n");
    vSubtotalElement(out, coupon);
    out.vRaw("<pagamentos");
    out.vDecimalAttribute("troco", coupon.llChange, 2);
    out.vRaw(">\n");
    list.SetFirstPagamento();
    while (const xmllist::Payment* payment = list.GetNextPagamento()) {
        out.vRaw("<pagamento");
        out.vAttribute("descricao", payment->szMeans);
        out.vDecimalAttribute("valor", payment->llAmount, 2);
        out.vRaw("/>\n");
    }
    out.vRaw("</pagamentos>\n");
    vPromotionalElement(out, coupon);
    out.vRaw("</cupomFiscal>\n");
}

// ---- Coupon header ----

template <class Header, class Counters>
void DOCXML::vAddCoupon(int docType, const Header* header, const Counters* counters, int day, int seconds,
                        bool summerTime) {
    // Reports, other documents and calls without header or counters add no coupon.
    if (docType != FISCAL_COUPON || header == nullptr || counters == nullptr) return;
    // The date needs 11 bytes (DD/MM/YYYY and the terminator) and the time 9; issue needs at most
    // 10 + 1 + 8 + 1 + 1 = 21 of its 32.
    char date[11];
    char time[9];
    char issue[32];
    vConvertDate(day, date);
    vConvertTime(seconds, time);
    // "%s %s%s": the date, the time and a V in summer time (21 bytes at most)
    const size_t dateLength = std::strlen(date);
    const size_t timeLength = std::strlen(time);
    std::memcpy(issue, date, dateLength);
    issue[dateLength] = ' ';
    std::memcpy(issue + dateLength + 1, time, timeLength);
    char* end = issue + dateLength + 1 + timeLength;
    if (summerTime) *end++ = 'V';
    *end = '\0';
    // Each buffer is the longest text kept for that field plus its terminator; vCopyField and
    // vRegistration cut longer fields to fit.
    char ecf[5];
    char store[8];
    char name[57];
    char address[57];
    char cnpj[20];
    char ie[20];
    char im[20];
    vCopyField(ecf, header->szECFNumber);
    vCopyField(store, header->szStoreNumber);
    vCopyField(name, header->szCompanyName);
    vCopyField(address, header->szAddress);
    vRegistration(cnpj, header->szCNPJ);
    vRegistration(ie, header->szIE);
    vRegistration(im, header->szIM);
    // The coupon is keyed by its COO; the establishment is attached only when the list reports the
    // coupon as added (1), so a coupon the list did not take gets no establishment.
    if (list.AddCupomFiscal(false, issue, counters->iCCF, counters->iCOO, date, store, ecf) == 1)
        list.AddEstabelecimento(counters->iCOO, name, address, cnpj, ie, im);
}

void DOCXML::vPrintHeader(int docType, const STHEADERDATA* header, const STCUSTOMERDATA*,
                          const STCOUNTERS* counters, int day, int seconds, bool summerTime, const char*) {
    vAddCoupon(docType, header, counters, day, seconds, summerTime);
}

void DOCXML::vPrintHeader_III(int docType, const STHEADERDATA_III* header, const STCUSTOMERDATA_III*,
                              const STCOUNTERS_III* counters, int day, int seconds, bool summerTime, const char*) {
    vAddCoupon(docType, header, counters, day, seconds, summerTime);
}

// ---- Items ----

void DOCXML::vAddItem(int key, int itemNo, const char* code, const char* description, long long quantity,
                      int quantityDecimals, const char* unit, const char* unitPriceText, const char* taxCode,
                      long long total) {
    // The description is cut to DESCRIPTION_WIDTH characters, one byte being left for the
    // terminator.
    char text[DESCRIPTION_WIDTH + 1];
    regtext::bItemDescription(description, false, text, DESCRIPTION_WIDTH);
    // The total in cents becomes thousandths and is given as both the total and the net value of
    // the new item.
    const long long thousandths = llThousandths(total);
    list.AddItemCupom(key, false, itemNo, code, text, llQuantityInThousandths(quantity, quantityDecimals), unit,
                      unitPriceText, taxCode, thousandths, thousandths);
}

void DOCXML::vPrintFiscalItem(int key, int itemNo, const char* code, const char* description, long long quantity,
                              int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                              const char* taxCode, long long total) {
    char price[DECIMAL_TEXT_SIZE];
    // The price text always has 3 decimals: a price with 2 decimals is scaled to thousandths
    // first, and any other price is taken as already in thousandths.
    vDecimalText(priceDecimals == 2 ? llThousandths(unitPrice) : unitPrice, 3, price);
    vAddItem(key, itemNo, code, description, quantity, quantityDecimals, unit, price, taxCode, total);
}

void DOCXML::vPrintFiscalItem_III(int key, int itemNo, const char* code, const char* description,
                                  long long quantity, int quantityDecimals, const char* unit, long long unitPrice,
                                  int priceDecimals, const char* taxCode, bool, long long total) {
    char price[DECIMAL_TEXT_SIZE];
    // Here the price text keeps its own scale: 3 decimals when priceDecimals is 3, else 2.
    vDecimalText(unitPrice, priceDecimals == 3 ? 3 : 2, price);
    vAddItem(key, itemNo, code, description, quantity, quantityDecimals, unit, price, taxCode, total);
}

void DOCXML::vVoidItem(int key, int itemNo, bool partial, long long quantity, int quantityDecimals,
                       long long amount) {
    // A partial void passes the voided quantity in thousandths and its amount; a whole void names
    // only the item.
    if (partial)
        list.CancelPartialItem(key, itemNo, llQuantityInThousandths(quantity, quantityDecimals), amount);
    else
        list.CancelItem(key, itemNo);
}

void DOCXML::vPrintVoidFiscalItem(int key, int itemNo, bool partial, const char*, long long quantity,
                                  int quantityDecimals, const char*, long long, int, const char*, long long amount) {
    vVoidItem(key, itemNo, partial, quantity, quantityDecimals, amount);
}

void DOCXML::vPrintVoidFiscalItem_III(int key, int itemNo, bool partial, const char*, long long quantity,
                                      int quantityDecimals, const char*, long long, int, const char*, bool,
                                      long long amount) {
    vVoidItem(key, itemNo, partial, quantity, quantityDecimals, amount);
}

void DOCXML::vPrintDiscountFiscalItem(int key, int itemNo, int percentage, long long amount) {
    // A non-zero percentage makes the kind "%" with the percentage as its value; otherwise the
    // kind is "$" and the amount is also the value. For example, percentage 1000 with amount 250
    // gives ("%", 1000, 250), and percentage 0 with amount 250 gives ("$", 250, 250).
    list.AddItemCupomDesconto(key, itemNo, percentage != 0 ? "%" : "$", percentage != 0 ? percentage : amount,
                              amount);
}

void DOCXML::vPrintIncreaseFiscalItem(int key, int itemNo, int percentage, long long amount) {
    list.AddItemCupomAcrescimo(key, itemNo, percentage != 0 ? "%" : "$", percentage != 0 ? percentage : amount,
                               amount);
}

void DOCXML::vPrintVoidDiscountFiscalItem(int key, int itemNo, long long amount) {
    list.CancelItemCupomDesconto(key, itemNo, amount);
}

void DOCXML::vPrintVoidIncreaseFiscalItem(int key, int itemNo, long long amount) {
    list.CancelItemCupomAcrescimo(key, itemNo, amount);
}

// ---- The coupon's end ----

void DOCXML::vPrintVoidTicket(int key) { list.CancelCupomFiscal(key); }

// Voiding a fiscal ticket marks the coupon cancelled just as vPrintVoidTicket does; the other
// arguments are not read.
void DOCXML::vPrintVoidFiscalTicket(int key, int, long long, long long, int) { list.CancelCupomFiscal(key); }

// The same value is passed as both the gross and the net subtotal; the flag is not read.
void DOCXML::vPrintTotal(int key, bool, long long value) { list.AddSubtotal(key, value, value); }

void DOCXML::vPrintTotal_III(int key, bool, long long value) { list.AddSubtotal(key, value, value); }

void DOCXML::vPrintSubTotal(int key, bool, long long value) { list.AddSubtotal(key, value, value); }

void DOCXML::vPrintSubTotal_III(int key, bool, long long value) { list.AddSubtotal(key, value, value); }

void DOCXML::vPrintChange(int key, bool, long long change) { list.AddTroco(key, change); }

void DOCXML::vPrintPayment(int key, bool, const char* means, const char*, const char*, long long amount) {
    list.AddPagamento(key, means, amount);
}

void DOCXML::vPrintPromotionalLines(int key, const char* line1, const char* line2, const char* line3,
                                    const char* line4, const char* line5, const char* line6, const char* line7,
                                    const char* line8) {
    list.AddMensagemPromocional(key, line1, line2, line3, line4, line5, line6, line7, line8);
}

void DOCXML::vPrintDiscountSubtotal(int key, bool, bool, int percentage, long long amount) {
    // The kind and value are chosen as for item discounts, but they apply to the coupon's
    // subtotal.
    list.AddSubtotalDesconto(key, percentage != 0 ? "%" : "$", percentage != 0 ? percentage : amount, amount);
}

void DOCXML::vPrintIncreaseSubtotal(int key, bool, int percentage, long long amount) {
    list.AddSubtotalAcrescimo(key, percentage != 0 ? "%" : "$", percentage != 0 ? percentage : amount, amount);
}

void DOCXML::vPrintVoidDiscountSubtotal(int key, bool, long long amount) { list.CancelSubtotalDesconto(key, amount); }

void DOCXML::vPrintVoidIncreaseSubtotal(int key, bool, long long amount) {
    list.CancelSubtotalAcrescimo(key, amount);
}
