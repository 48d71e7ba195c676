// The text mirror's X report and Z reduction bodies: counters, totalizers,
// the ICMS and ISSQN sections, non-fiscal totalizers, managerial reports,
// payment means and the closing figures; amounts a Z without movement does
// not show are printed as star masks.
#include "writers/DOCESP.h"

#include <cstdio>

#include "writers/MirrorNumbers.h"

using mirrortext::ShortText;
using mirrortext::stAmount;
using mirrortext::stCounter;
using mirrortext::stDate;
using mirrortext::stInteger;
using mirrortext::stMask;
using mirrortext::stPercentage;
using mirrortext::stTime;

namespace mirrorform {

// What differs between the base and the third-generation report body: the
// widths of the masks, two counter labels, the ISSQN lines printed without
// the ISSQN flag and the payment column line.
struct ReportStyle {
    // A mask width of 0 makes the grand total line print its value even in a Z without movement; a
    // non-zero width masks it only when the Z has no movement and the grand total is also 0.
    int grandTotalMask;  // 0: the grand total always shows its value
    int grossSaleMask;
    int issqnTotalMask;
    int netSaleMask;
    int otherTotalMask;  // the other amounts of the totalizer block
    // Every labelled line's value ends at column 56 because label length plus width is 56; for
    // example, "TOTALIZADOR GERAL:" has 18 characters and a width of 38.
    int entryMask;       // totalizer bases, F1 to NS1, non-fiscal lines, payments, change
    int sumMask;         // the sums of the bases and of the non-fiscal totalizers
    const char* restartLabel;
    const char* reductionLabel;
    // Pairs with reductionLabel so the counter still ends at column 56: the base label has 22
    // bytes and a width of 34, and the third-generation label has 23 bytes and a width of 33.
    int reductionWidth;
    bool issqnLinesAlways;  // "Total de ISSQN" and "ACRÉSCIMO ISSQN" without the ISSQN flag
    const char* paymentColumns;
};

// One tax section (ICMS or ISSQN): its totalizers and the three totals not
// taxed.
struct TaxSection {
    const char* title;
    char letter;
    // rates, bases and taxes are parallel arrays of REPORT_TOTALIZERS entries, and a rate of 0
    // marks a totalizer that is not in use.
    const int32_t* rates;
    const int64_t* bases;
    const int64_t* taxes;
    const char* totalLabel;
    // The label's length plus this width places the base sum at column 35, under the bases: "Total
    // ICMS:" has 11 characters and a width of 24.
    int totalWidth;
    const char* notTaxedLabels[3];
    int64_t notTaxed[3];
    // Label length plus this width is 56: "F1 =" has 4 characters and a width of 52, and "FS1 ="
    // has 5 characters and a width of 51.
    int notTaxedWidth;
};

}  // namespace mirrorform

using mirrorform::ReportStyle;
using mirrorform::TaxSection;

namespace {

constexpr ReportStyle BASE_STYLE = {
    0,  14, 14, 13, 13, 13, 13, "Contador de Reinicio de Opera\xE7\xE3o:", "Contador de Redu\xE7\xE3o Z:", 34, true,
    "N\xBA   Meio de Pagamento"};
constexpr ReportStyle THIRD_STYLE = {
    19, 15, 15, 15, 14, 14, 15, "Contador de Rein\xED" "cio de Opera\xE7\xE3o:", "Contador de Redu\xE7\xF5" "es Z:", 33, false,
    "N\xBA   Meio Pagamento"};

// The modulo limits cap how many digits a field can have: numbers keep at most 2 digits for the
// %2s column, and CON and CER counters keep at most 3 digits, which %.4d pads to 4.
constexpr int LIST_NUMBER_LIMIT = 100;
constexpr int LIST_COUNTER_LIMIT = 1000;
// Keeps the not-issued counter and the remaining Z count within 4 digits.
constexpr int NOT_ISSUED_LIMIT = 10000;
constexpr int REMAINING_LIMIT = 10000;
constexpr int RULE_BLANKS = 42;
constexpr int TAX_RULE_BLANKS = 18;
// Width of a tax section's first columns: rate and base.
constexpr int TAX_BASE_COLUMNS = 34;

// A running sum of amounts that wraps around as the 64-bit words do, so that
// amounts near the limits cannot overflow it.
void vAddAmount(long long& sum, int64_t amount) {
    // Adding as unsigned 64-bit words wraps modulo 2^64 rather than overflowing a signed value, so
    // a sum of extreme amounts stays defined.
    sum = static_cast<long long>(static_cast<uint64_t>(sum) + static_cast<uint64_t>(amount));
}

}  // namespace

void DOCESP::vPrintLX(const STREPORTXZ* report) { vPrintLXandRZ(report, false); }

// Unlike the X report, a Z reduction starts with the movement-day line before the shared body, and
// a null report prints nothing at all.
void DOCESP::vPrintRZ(const STREPORTXZ* report) {
    if (report == nullptr) return;
    vPrintMovementDay(report->uiMovementDay);
    vPrintLXandRZ(report, true);
}

void DOCESP::vPrintLXandRZ(const STREPORTXZ* report, bool z) {
    if (report != nullptr) vReportBody(*report, z, BASE_STYLE);
}

void DOCESP::vPrintLX_III(const STREPORTXZ_III* report) { vPrintLXandRZ_III(report, false); }

void DOCESP::vPrintRZ_III(const STREPORTXZ_III* report) {
    if (report == nullptr) return;
    vPrintMovementDay(report->uiMovementDay);
    vPrintLXandRZ_III(report, true);
}

void DOCESP::vPrintLXandRZ_III(const STREPORTXZ_III* report, bool z) {
    if (report != nullptr) vReportBody(*report, z, THIRD_STYLE);
}

void DOCESP::vPrintMovementDay(uint32_t day) {
    const ShortText date = stDate(static_cast<int32_t>(day));
    line.vFormat("MOVIMENTO DO DIA: %s%*s", date.psz(), 38 - date.iLen, "");
    vPut();
}

void DOCESP::vPutLabelled(const char* label, int width, const ShortText& value, bool blankAfter) {
    line.vClear();
    // The value is right-aligned by padding width minus its length after the label; blankAfter
    // adds one trailing space past the value.
    line.rPut(label).rPutPad(width - value.iLen).vAppendText(value.sz, static_cast<size_t>(value.iLen));
    if (blankAfter) line.rPut(' ');
    vPut();
}

void DOCESP::vPutRule(int blanks) {
    line.vClear();
    line.vRepeat(' ', blanks);
    // A rule is blank up to the given column and dashed from there to MIRROR_COLUMNS, which lines
    // it up under the values it separates.
    line.vRepeat('-', MIRROR_COLUMNS - blanks);
    vPut();
}

template <class Report>
void DOCESP::vReportBody(const Report& report, bool z, const ReportStyle& style) {
    // A Z without movement shows masks where an X shows values; the
    // non-fiscal, payment and change amounts still show when not 0.
    const bool shown = !z || report.llGrossSale != 0;
    // value masks every amount in a Z without movement, while valueUnlessZero masks only the
    // amounts that are 0 there, so a non-zero amount still prints.
    const auto value = [shown](long long amount, int mask) { return shown ? stAmount(amount) : stMask(mask); };
    const auto valueUnlessZero = [shown](long long amount, int mask) {
        return shown || amount != 0 ? stAmount(amount) : stMask(mask);
    };
    if (!shown) {
        // Twenty characters plus 36 blanks pad the line to the report's full width of 56.
        line.vFormat("SEM MOVIMENTO FISCAL%*s", 36, "");
        vPut();
    }

    const auto& counters = report.stCounters;
    vPutCentred("CONTADORES");
    vPutLabelled("Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", 27, stCounter(counters.iGNF, 6));
    vPutLabelled(style.restartLabel, 23, stCounter(counters.iCRO, 3));
    vPutLabelled(style.reductionLabel, style.reductionWidth, stCounter(counters.iCRZ, 4));
    vPutLabelled("Contador de Cupom Fiscal:", 31, stCounter(counters.iCCF, 6));
    vPutLabelled("Contador de Fita-Detalhe:", 31, stCounter(counters.iCFD, 6));
    vPutLabelled("Comprovante de Cr\xE9" "dito ou D\xE9" "bito:", 23, stCounter(counters.iCDC, 4));
    vPutLabelled("Geral de Relat\xF3rio Gerencial:", 27, stCounter(counters.iGRG, 6));
    vPutLabelled("Geral Oper. N\xE3o-Fiscal Canc.:", 27, stCounter(counters.iNFC, 4));
    vPutLabelled("Cupom Fiscal Cancelado:", 33, stCounter(counters.iCFC, 4));

    vPutCentred("TOTALIZADORES");
    // In BASE_STYLE the mask is 0, so the grand total always prints. In THIRD_STYLE it is masked
    // only in a Z without movement whose grand total is also 0.
    const bool grandTotalShown = style.grandTotalMask == 0 || shown || report.llGrandTotal != 0;
    vPutLabelled("TOTALIZADOR GERAL:", 38,
                 grandTotalShown ? stAmount(report.llGrandTotal) : stMask(style.grandTotalMask));
    vPutLabelled("VENDA BRUTA DI\xC1RIA:", 37, value(report.llGrossSale, style.grossSaleMask));
    vPutLabelled("CANCELAMENTO ICMS:", 38, value(report.llICMSCancellations, style.otherTotalMask));
    vPutLabelled("DESCONTO ICMS:", 42, value(report.llICMSDiscounts, style.otherTotalMask));
    const bool issqn = report.uchISSQNFlag != 0;
    // The ISSQN total and ISSQN increase lines need either the report's ISSQN flag or a style that
    // prints them always. Cancellations and discounts always need the flag, and discounts also
    // need the discount flag.
    if (issqn || style.issqnLinesAlways)
        vPutLabelled("Total de ISSQN:", 41, value(report.llISSQNTotal, style.issqnTotalMask));
    if (issqn) {
        vPutLabelled("CANCELAMENTO ISSQN:", 37, value(report.llISSQNCancellations, style.otherTotalMask));
        if (report.uchISSQNDiscountFlag != 0)
            vPutLabelled("DESCONTO ISSQN:", 41, value(report.llISSQNDiscounts, style.otherTotalMask));
    }
    vPutRule(RULE_BLANKS);
    vPutLabelled("VENDA L\xCDQUIDA:", 42, value(report.llNetSale, style.netSaleMask));
    vPutLabelled("ACR\xC9SCIMO ICMS:", 41, value(report.llICMSIncreases, style.otherTotalMask));
    if (issqn || style.issqnLinesAlways)
        vPutLabelled("ACR\xC9SCIMO ISSQN:", 40, value(report.llISSQNIncreases, style.otherTotalMask));

    vPrintTaxSection(TaxSection{"ICMS", 'T', report.aiICMSRates, report.allICMSBase, report.allICMSTax,
                                "Total ICMS:", 24, {"F1 =", "I1 =", "N1 ="},
                                {report.llF1, report.llI1, report.llN1}, 52},
                     shown, style);
    // The ISSQN section appears only when the report's ISSQN flag is set, whatever the style.
    if (issqn)
        vPrintTaxSection(TaxSection{"ISSQN", 'S', report.aiISSQNRates, report.allISSQNBase, report.allISSQNTax,
                                    "Total ISSQN:", 23, {"FS1 =", "IS1 =", "NS1 ="},
                                    {report.llFS1, report.llIS1, report.llNS1}, 51},
                         shown, style);

    vPutCentred("TOTALIZADORES N\xC3O FISCAIS");
    vPutIntheBuffer("N\xBA   Opera\xE7\xE3o                   CON  Valor Acumulado(R$)");
    // Only the amounts of the lines actually printed are summed, because the loop stops at the
    // first empty name and ignores any entries after a gap.
    long long nonFiscalSum = 0;
    for (int i = 0; i < REPORT_LIST_SIZE; ++i) {
        const MirrorText name = MirrorText::Field(report.aszNonFiscalNames[i]);
        if (name.bEmpty()) break;
        const ShortText number = stInteger(report.aiNonFiscalNumbers[i] % LIST_NUMBER_LIMIT);
        vAddAmount(nonFiscalSum, report.allNonFiscalAmounts[i]);
        // The widths 2+3+26+4+21 add up to 56. A CON of 7 prints as 0007.
        line.vFormat("%2s   %-26s%.4d%21s", number.psz(), name.psz(), report.aiNonFiscalCON[i] % LIST_COUNTER_LIMIT,
                     valueUnlessZero(report.allNonFiscalAmounts[i], style.entryMask).psz());
        vPut();
    }
    vPutRule(RULE_BLANKS);
    vPutLabelled("Total Oper N\xE3o-Fiscais", 34, valueUnlessZero(nonFiscalSum, style.sumMask));
    vPutLabelled("ACRE N\xC3O-FISC", 43, valueUnlessZero(report.llNonFiscalIncreases, style.entryMask));
    vPutLabelled("DESC N\xC3O-FISC", 43, valueUnlessZero(report.llNonFiscalDiscounts, style.entryMask));
    vPutLabelled("CANC N\xC3O-FISC", 43, valueUnlessZero(report.llNonFiscalCancellations, style.entryMask));

    vPutCentred("RELAT\xD3RIO GERENCIAL");
    // The header has 14 bytes, and 39 blanks plus "CER" bring it to column 56, over the counters.
    line.vFormat("N\xBA   Relat\xF3rio%*sCER", 53 - 14, "");
    vPut();
    for (int i = 0; i < REPORT_LIST_SIZE; ++i) {
        const MirrorText name = MirrorText::Field(report.aszReportNames[i]);
        if (name.bEmpty()) break;
        const ShortText number = stInteger(report.aiReportNumbers[i] % LIST_NUMBER_LIMIT);
        // The name is padded to column 52 so that the 4-digit CER ends at column 56. Names longer
        // than 47 characters get no padding.
        line.vFormat("%2s   %s%*s%.4d", number.psz(), name.psz(), 51 - name.iLen() - 4, "",
                     report.aiReportCER[i] % LIST_COUNTER_LIMIT);
        vPut();
    }

    vPutCentred("MEIOS DE PAGAMENTO");
    line.vFormat("%s", style.paymentColumns);
    // The payment header is padded to column 37, and the 19-character "Valor Acumulado(R$)" then
    // ends at column 56.
    line.vAppend("%*sValor Acumulado(R$)", 37 - line.iLen(), "");
    vPut();
    for (int i = 0; i < REPORT_LIST_SIZE; ++i) {
        const MirrorText name = MirrorText::Field(report.aszPaymentNames[i]);
        if (name.bEmpty()) break;
        const ShortText number = stInteger(report.aiPaymentNumbers[i] % LIST_NUMBER_LIMIT);
        const ShortText amount = valueUnlessZero(report.allPaymentAmounts[i], style.entryMask);
        // A non-zero linked-slip value adds " (V)" after the name, and the padding shrinks from 51
        // to 47 so that the amount still ends at column 56.
        if (report.aiPaymentLinkedSlip[i] != 0)
            line.vFormat("%2s   %s (V)%*s%s", number.psz(), name.psz(), 47 - name.iLen() - amount.iLen, "",
                         amount.psz());
        else
            line.vFormat("%2s   %s%*s%s", number.psz(), name.psz(), 51 - name.iLen() - amount.iLen, "",
                         amount.psz());
        vPut();
    }
    vPutLabelled("TROCO", 51, valueUnlessZero(report.llChange, style.entryMask));

    vPutLabelled("Comprovante N\xE3o Emitido:", 32, stCounter(report.iNotIssued % NOT_ISSUED_LIMIT, 4));
    vPutLabelled("Tempo Emitindo Doc. Fiscal:", 29, stTime(report.iIssuingSeconds));
    vPutLabelled("Tempo Operacional:", 38, stTime(report.iOperationalSeconds));
    vPutLabelled("Qtd. Redu\xE7\xF5" "es Restantes:", 32, stInteger(report.iRemainingZ % REMAINING_LIMIT));
    for (int i = 0; i < REPORT_MFD_SERIALS; ++i) {
        const MirrorText serial = MirrorText::Field(report.aszMFDSerials[i]);
        if (serial.bEmpty()) break;
        // The label has 17 bytes, so padding by 39 minus the serial's length puts the serial's end
        // at column 56. The loop stops at the first empty serial.
        line.vFormat("N\xFAmero s\xE9rie MFD:%*s%s", 39 - serial.iLen(), "", serial.psz());
        vPut();
    }
}

// The totalizers in use with their sums, and the three totals not taxed.
void DOCESP::vPrintTaxSection(const TaxSection& section, bool shown, const ReportStyle& style) {
    vPutCentred(section.title);
    line.vFormat("Totalizador        Base C\xE1lculo(R$)");
    line.vAppend("%*sImposto(R$)", 45 - line.iLen(), "");
    vPut();
    long long baseSum = 0;
    long long taxSum = 0;
    for (int i = 0; i < REPORT_TOTALIZERS; ++i) {
        // Totalizers with rate 0 are skipped and left out of both sums. In a Z without movement,
        // only the bases are masked, and the tax column always prints its value.
        if (section.rates[i] == 0) continue;
        vAddAmount(baseSum, section.bases[i]);
        vAddAmount(taxSum, section.taxes[i]);
        const ShortText rate = stPercentage(section.rates[i], true);
        const ShortText base = shown ? stAmount(section.bases[i]) : stMask(style.entryMask);
        // The letter takes column 1, and the base is padded so that it ends at column 35, one past
        // TAX_BASE_COLUMNS, in line with the section's total.
        line.vFormat("%c%s%*s%s", section.letter, rate.psz(), TAX_BASE_COLUMNS - rate.iLen - base.iLen, "",
                     base.psz());
        vAppendEndingAt56(stAmount(section.taxes[i]));
    }
    vPutRule(TAX_RULE_BLANKS);
    const ShortText sum = shown ? stAmount(baseSum) : stMask(style.sumMask);
    line.vFormat("%s%*s%s", section.totalLabel, section.totalWidth - sum.iLen, "", sum.psz());
    vAppendEndingAt56(stAmount(taxSum));
    // The header has 14 bytes, and 23 blanks plus the 19-character heading bring it to 56 columns.
    line.vFormat("N\xE3o Tributados%*sValor Acumulado(R$)", 23, "");
    vPut();
    for (int i = 0; i < 3; ++i)
        vPutLabelled(section.notTaxedLabels[i], section.notTaxedWidth,
                     shown ? stAmount(section.notTaxed[i]) : stMask(style.entryMask));
}

// Appends the value so that it ends at column 56 and puts the line.
void DOCESP::vAppendEndingAt56(const ShortText& value) {
    // The padding is the columns left after the line and the value, so the value's last character
    // lands on column MIRROR_COLUMNS.
    line.vAppend("%*s%s", MIRROR_COLUMNS - line.iLen() - value.iLen, "", value.psz());
    vPut();
}
