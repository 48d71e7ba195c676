// The text mirror's lines inside a fiscal coupon, a non-fiscal receipt and a
// credit/debit slip: items and their voids, discounts and increases, totals,
// payments, messages, the tax-rate list, cancellation summaries, payment
// reversals and the slip body.
#include "writers/DOCESP.h"

#include <cstring>
#include <initializer_list>

#include "writers/MirrorNumbers.h"
#include "writers/RegisterText.h"

using mirrortext::ShortText;
using mirrortext::stAmount;
using mirrortext::stAmountWide;
using mirrortext::stInteger;
using mirrortext::stModulo;
using mirrortext::stPercentage;
using mirrortext::stQuantity;
using mirrortext::stUnitPrice;

namespace {

// Builds each line of the text mirror for items, voids, adjustments, totals, payments, messages,
// the tax-rate list, cancellations, reversals and slips, writing it into the shared `line` and
// emitting it with vPut. Every method pads between fields with a constant minus the lengths of the
// variable texts, so each line ends at a fixed column whatever those lengths are. The AmountLine
// and ClosingLine tables let one routine, vPrintAmountLine or vPrintClosing, serve all discount,
// increase and closing lines. The _III methods produce the third-generation layouts and add the
// rounding mark. Each method restarts `line` with vClear or vFormat before filling it; only
// vPrintVatEntries builds one line across several entries.
constexpr size_t DESCRIPTION_LIMIT = 233;
// Line mode of an item that always takes the long form.
constexpr int LONG_FORM = 2;
// The long form's first line holds code and description up to this width.
constexpr int FIRST_LINE_TEXT = 50;
// Characters of description per continuation line: 4 leading blanks, 51 characters and a closing
// blank give 56 columns.
constexpr int CONTINUATION = 51;
// Limit handed to stModulo for every item number shown on an item, void or adjustment line.
constexpr int ITEM_LIMIT = 1000;
// Limit handed to stModulo for the CON counter of a non-fiscal item.
constexpr int CON_LIMIT = 10000;
constexpr int PROMOTIONAL_LINES = 8;
constexpr int APPLICATION_LINES = 2;
// Room reserved for one tax-rate entry and its blank when deciding whether the current list line
// can take another entry.
constexpr int VAT_ENTRY_WIDTH = 10;

}  // namespace

namespace mirrorform {

// A line that ends with an amount: a label, an optional percentage after a
// blank, the amount (with its sign and mark) ending at column 56 less the
// end text. Item lines right-align the amount in its width ("%*s" of the
// amount); subtotal lines put a pad of blanks before it ("%*s%s").
struct AmountLine {
    const char* label;
    // The prefix and suffix are given to stAmount to wrap the amount's digits, so they count in
    // the amount's length and in its alignment.
    const char* amountPrefix;
    const char* amountSuffix;
    // The length of this text is taken from the width, so the amount stops just before it.
    const char* end;
    // When true the amount is placed like printf "%*s": blanks go before it, or after it when the
    // width is negative. When false it takes a plain pad of width less amount length.
    bool rightAlignedInWidth;
};

// Total, subtotal, change and sum: the label and the width its amount ends
// in, in a fiscal coupon (followed by a blank) and elsewhere.
struct ClosingLine {
    const char* fiscalLabel;
    int fiscalWidth;
    const char* otherLabel;
    int otherWidth;
};

}  // namespace mirrorform

namespace {

using mirrorform::AmountLine;
using mirrorform::ClosingLine;

// Fiscal item forms end in a blank, except the increase, whose "#" is part of the amount.
// Non-fiscal forms end the amount at the last column. A voided discount has no sign, and a voided
// increase shows "-".
constexpr AmountLine DISCOUNT_ITEM = {"    desconto item ", "-", "", " ", true};
constexpr AmountLine INCREASE_ITEM = {"    acr\xE9scimo item ", "+", "#", "", true};
constexpr AmountLine VOID_DISCOUNT_ITEM = {"    canc desconto item ", "", "", " ", true};
constexpr AmountLine VOID_INCREASE_ITEM = {"    canc acr\xE9scimo item ", "-", "", " ", true};
constexpr AmountLine DISCOUNT_NON_FISCAL_ITEM = {"    desconto item ", "-", "", "", true};
constexpr AmountLine INCREASE_NON_FISCAL_ITEM = {"    acr\xE9scimo item ", "", "", "", true};
constexpr AmountLine VOID_DISCOUNT_NON_FISCAL_ITEM = {"    canc desconto item ", "", "", "", true};
constexpr AmountLine VOID_INCREASE_NON_FISCAL_ITEM = {"    canc acr\xE9scimo item ", "-", "", "", true};

// In subtotal forms the fiscal labels are upper case and end with a blank. The fiscal increase
// puts "#" in the end text, so the "#" sits outside the amount, unlike INCREASE_ITEM.
constexpr AmountLine DISCOUNT_SUBTOTAL = {"  desconto", "-", "", "", false};
constexpr AmountLine DISCOUNT_SUBTOTAL_FISCAL = {"  DESCONTO", "-", "", " ", false};
constexpr AmountLine DISCOUNT_SUBTOTAL_ICMS = {"  DESCONTO-ICMS", "-", "", " ", false};
constexpr AmountLine INCREASE_SUBTOTAL_FISCAL = {"  ACR\xC9SCIMO", "", "", "#", false};
constexpr AmountLine INCREASE_SUBTOTAL = {"  acr\xE9scimo", "", "", "", false};
constexpr AmountLine VOID_DISCOUNT_SUBTOTAL_FISCAL = {"  DESCONTO CANCELADO", "", "", " ", false};
constexpr AmountLine VOID_DISCOUNT_SUBTOTAL = {"  desconto cancelado", "", "", "", false};
constexpr AmountLine VOID_INCREASE_SUBTOTAL_FISCAL = {"  ACR\xC9SCIMO CANCELADO", "-", "", " ", false};
constexpr AmountLine VOID_INCREASE_SUBTOTAL = {"  acr\xE9scimo cancelado", "-", "", "", false};

// In each entry the label's length plus its fiscal width is 55, and plus its other width is 56.
// For example "SUBTOTAL R$" has 11 characters, and 11 + 44 = 55 and 11 + 45 = 56. This leaves room
// for the trailing blank that only fiscal documents print.
constexpr ClosingLine TOTAL = {"TOTAL R$", 47, "TOTAL R$", 48};
constexpr ClosingLine SUBTOTAL = {"SUBTOTAL R$", 44, "SUBTOTAL R$", 45};
constexpr ClosingLine CHANGE = {"TROCO R$", 47, "TROCO R$", 48};
constexpr ClosingLine SUM = {"SOMA", 51, "SOMA R$", 49};

// Blanks and dashes of the rule above a total: base and third generation.
constexpr int BASE_RULE_BLANKS = 42;
constexpr int THIRD_RULE_BLANKS = 28;

// The mark is printed only in third-generation item lines and in third-generation partial voids
// that carry a code.
char chRoundingMark(bool rounding) { return rounding ? 'A' : 'T'; }

}  // namespace

// ---- Items ----

void DOCESP::vPrintFiscalItem(int lineMode, int item, const char* code, const char* description, long long quantity,
                              int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                              const char* taxCode, long long total) {
    // Renders an item either as one short line or as the long form: vPrintLongItem's lines
    // followed by a line with quantity, unit, price, tax code and amount.
    const MirrorText c(code);
    const MirrorText u(unit);
    const MirrorText t(taxCode);
    char desc[DESCRIPTION_LIMIT + 1];
    regtext::bItemDescription(description, false, desc, DESCRIPTION_LIMIT);
    const int descLength = static_cast<int>(std::strlen(desc));
    const ShortText q = stQuantity(quantity, quantityDecimals);
    const ShortText p = stUnitPrice(unitPrice, priceDecimals, false);
    const ShortText amount = stAmountWide(total);
    const int s = c.iLen() + descLength + q.iLen + u.iLen() + p.iLen + t.iLen() + amount.iLen;
    // The short line has 11 fixed characters plus s plus the pad 45 - s, which is 56 columns. The
    // test requires s + 12 to fit the mirror's columns, so that pad stays at one blank or more.
    if (lineMode != LONG_FORM && s + 12 <= MIRROR_COLUMNS) {
        line.vFormat("%3d %s %s %s%s X", item, c.psz(), desc, q.psz(), u.psz());
        line.vAppend("%*s%s %s %s#", 45 - s, "", p.psz(), t.psz(), amount.psz());
        vPut();
        return;
    }
    vPrintLongItem(item, c, desc);
    line.vFormat("%4s%s %s X %s%*s%s%*s%s#", "", q.psz(), u.psz(), p.psz(), 31 - q.iLen - u.iLen() - p.iLen, "",
                 t.psz(), 16 - t.iLen() - amount.iLen, "", amount.psz());
    vPut();
}

void DOCESP::vPrintFiscalItem_III(int lineMode, int item, const char* code, const char* description,
                                  long long quantity, int quantityDecimals, const char* unit, long long unitPrice,
                                  int priceDecimals, const char* taxCode, bool rounding, long long total) {
    const MirrorText c(code);
    const MirrorText u(unit);
    const MirrorText t(taxCode);
    char desc[DESCRIPTION_LIMIT + 1];
    regtext::bItemDescription(description, false, desc, DESCRIPTION_LIMIT);
    const int descLength = static_cast<int>(std::strlen(desc));
    const ShortText q = stQuantity(quantity, quantityDecimals);
    // The third-generation item uses the narrower stAmount and passes true to stUnitPrice, where
    // the base form uses stAmountWide and false.
    const ShortText p = stUnitPrice(unitPrice, priceDecimals, true);
    const ShortText amount = stAmount(total);
    const char mark = chRoundingMark(rounding);
    const int s = c.iLen() + descLength + q.iLen + u.iLen() + p.iLen + t.iLen() + amount.iLen;
    // The fixed characters here come to 13: number width 3, four blanks, " X", three blanks around
    // the mark, and "#". With the pad 43 - s the line is 56 columns. The test s + 14 <=
    // MIRROR_COLUMNS + 1 keeps that pad from going below 0.
    if (lineMode != LONG_FORM && s + 14 <= MIRROR_COLUMNS + 1) {
        // "%3d %s %s %s%s X%*s%s %s %c %s#"
        line.vClear();
        line.rPutNumber(item, 3).rPut(' ').rPut(c.psz()).rPut(' ').rPut(desc).rPut(' ').rPut(q.psz()).rPut(u.psz());
        line.rPut(" X").rPutPad(43 - s).rPut(p.psz()).rPut(' ').rPut(t.psz()).rPut(' ').rPut(mark).rPut(' ');
        line.rPut(amount.psz()).rPut('#');
        vPut();
        return;
    }
    vPrintLongItem(item, c, desc);
    // "%4s%s %s X %s%*s%s  %c%*s%s#"
    line.vClear();
    line.rPutPad(4).rPut(q.psz()).rPut(' ').rPut(u.psz()).rPut(" X ").rPut(p.psz());
    // Widths 4 + 1 + 3 + 27 + 2 + 1 + 17 + 1 sum to 56, so the amount and "#" end the line just
    // like the one-line form.
    line.rPutPad(27 - q.iLen - u.iLen() - p.iLen).rPut(t.psz()).rPut("  ").rPut(mark);
    line.rPutPad(17 - t.iLen() - amount.iLen).rPut(amount.psz()).rPut('#');
    vPut();
}

// The first lines of the long form: number, code and as much description as
// 50 columns take; the rest of the description on lines of 51 characters.
// A code of 50 characters or more leaves the whole description to the
// continuation lines.
void DOCESP::vPrintLongItem(int item, const MirrorText& code, const char* description) {
    const int descLength = static_cast<int>(std::strlen(description));
    // The description ends on the first line only when code plus description fit within 50
    // columns. Example: a 10-character code with a 30-character description fits; a 60-character
    // description does not.
    const bool fits = code.iLen() + descLength + 6 <= MIRROR_COLUMNS;
    // Up to 50 - code length characters of description go on the first line, never fewer than 0
    // and never more than the description holds. With a 10-character code and a 60-character
    // description, 40 go first and the other 20 go on one continuation line.
    int onFirstLine = FIRST_LINE_TEXT - code.iLen();
    if (onFirstLine < 0) onFirstLine = 0;
    if (onFirstLine > descLength) onFirstLine = descLength;
    // "%3d %s %.*s%*s "
    line.vClear();
    line.rPutNumber(item, 3).rPut(' ').rPut(code.psz()).rPut(' ').rPutUpTo(description, static_cast<size_t>(onFirstLine));
    // When the description fits, the pad fills up to column 55, so number (3), blanks and text
    // plus the closing blank make 56. A code longer than 50 characters gets no pad and makes a
    // longer line.
    line.rPutPad(fits ? FIRST_LINE_TEXT - code.iLen() - descLength : 0).rPut(' ');
    vPut();
    if (fits) return;
    // Each pass prints up to 51 characters, padded to 55 and closed by a blank. The loop ends when
    // the remaining text is empty, so an empty remainder prints no continuation line.
    for (const char* rest = description + onFirstLine; *rest != '\0';) {
        // "    %-*.*s "
        line.vClear();
        line.rPutPad(4).rPutUpTo(rest, CONTINUATION);
        line.vPadTo(4 + CONTINUATION);
        line.rPut(' ');
        vPut();
        // The step is the smaller of 51 and what remains, so the pointer stops exactly on the
        // terminating null.
        rest += std::strlen(rest) > static_cast<size_t>(CONTINUATION) ? CONTINUATION : std::strlen(rest);
    }
}

void DOCESP::vPrintVoidFiscalItem(int item, bool partial, const char* code, long long quantity, int quantityDecimals,
                                  const char* unit, long long unitPrice, int priceDecimals, const char* taxCode,
                                  long long amount) {
    // The base form passes 'T' as the mark and third = false, so the mark never reaches the
    // mirror.
    vPrintItemVoid(item, partial, code, quantity, quantityDecimals, unit, unitPrice, priceDecimals, taxCode, 'T',
                   amount, false);
}

void DOCESP::vPrintVoidFiscalItem_III(int item, bool partial, const char* code, long long quantity,
                                      int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                                      const char* taxCode, bool rounding, long long amount) {
    vPrintItemVoid(item, partial, code, quantity, quantityDecimals, unit, unitPrice, priceDecimals, taxCode,
                   chRoundingMark(rounding), amount, true);
}

void DOCESP::vPrintItemVoid(int item, bool partial, const char* code, long long quantity, int quantityDecimals,
                            const char* unit, long long unitPrice, int priceDecimals, const char* taxCode, char mark,
                            long long amount, bool third) {
    // Every layout below sums to 56 columns. For example "    cancelamento de item: " is 26
    // characters, the item is it, the pad is 28 - it - a, then "-", the amount a and a blank: 26 +
    // 28 + 2 = 56.
    const ShortText it = stModulo(item, ITEM_LIMIT);
    const MirrorText c(code);
    const MirrorText u(unit);
    const MirrorText t(taxCode);
    const ShortText q = stQuantity(quantity, quantityDecimals);
    const ShortText p = stUnitPrice(unitPrice, priceDecimals, true);
    const ShortText a = stAmount(amount);
    // A full void prints one line when there is no code. With a code it prints a header line
    // padded to 56 and a detail line whose pads 30 - ... and 15 - ... also make 56.
    if (!partial) {
        if (c.bEmpty()) {
            line.vFormat("    cancelamento de item: %s%*s-%s ", it.psz(), 28 - it.iLen - a.iLen, "", a.psz());
            vPut();
            return;
        }
        line.vFormat("cancelamento de item: %s%*s", it.psz(), 34 - it.iLen, "");
        vPut();
        // The "-" is a literal before the amount here, and the mark is not printed in any full
        // void.
        line.vFormat("    %s %s %s X %s%*s%s%*s-%s ", c.psz(), q.psz(), u.psz(), p.psz(),
                     30 - c.iLen() - q.iLen - u.iLen() - p.iLen, "", t.psz(), 15 - t.iLen() - a.iLen, "", a.psz());
        vPut();
        return;
    }
    line.vFormat("canc parcial de item: %s%*s", it.psz(), 34 - it.iLen, "");
    vPut();
    if (c.bEmpty()) {
        // Here "-" is the text of the "%*s" field, so it is right-aligned and lands directly
        // before the amount. The third generation shifts 4 columns from the first pad to the
        // second: 30 + 20 against 34 + 16. Both come to 56.
        line.vFormat("    %s %s%*s%s%*s%s ", q.psz(), u.psz(), (third ? 30 : 34) - q.iLen - u.iLen(), "", t.psz(),
                     (third ? 20 : 16) - t.iLen() - a.iLen, "-", a.psz());
        vPut();
        return;
    }
    if (!third) {
        line.vFormat("    %s    %s %s X %s%*s%s%*s%s ", c.psz(), q.psz(), u.psz(), p.psz(),
                     27 - c.iLen() - q.iLen - u.iLen() - p.iLen, "", t.psz(), 16 - t.iLen() - a.iLen, "-", a.psz());
        vPut();
        return;
    }
    // Pad left between price and tax code in the third-generation partial void. If it is not
    // positive, the tax code, mark and amount move to a second line.
    const int pad = 23 - c.iLen() - q.iLen - u.iLen() - p.iLen;
    if (pad > 0) {
        line.vFormat("    %s    %s %s X %s%*s%s  %c%*s%s ", c.psz(), q.psz(), u.psz(), p.psz(), pad, "", t.psz(),
                     mark, 17 - t.iLen() - a.iLen, "-", a.psz());
        vPut();
        return;
    }
    // The pad + 21 ends this line at 56 (12 fixed + fields + 23 - fields + 21). The next line
    // starts the tax code at column 35 and again ends at 56.
    line.vFormat("    %s    %s %s X %s%*s", c.psz(), q.psz(), u.psz(), p.psz(), pad + 21, "");
    vPut();
    line.vFormat("%*s%s  %c%*s%s ", 35, "", t.psz(), mark, 17 - t.iLen() - a.iLen, "-", a.psz());
    vPut();
}

// ---- Lines ending in an amount ----

void DOCESP::vPrintAmountLine(const AmountLine& form, const char* labelText, const char* percentage,
                              long long amount) {
    const ShortText a = stAmount(amount, form.amountPrefix, form.amountSuffix);
    // "%s%s", " %s" with a percentage, then the amount in the width left
    // before the end: "%*s%s" (a negative width puts the blanks after it) or
    // "%*s%s%s" with an empty text.
    line.vClear();
    line.rPut(form.label).rPut(labelText);
    if (percentage != nullptr) line.rPut(' ').rPut(percentage);
    // Columns left for the amount once the label, item or percentage text and the end text are
    // counted. Example: with end " " and 30 characters already in the line, width is 56 - 1 - 30 =
    // 25. An 8-character amount then gets 17 blanks before it.
    const int width = MIRROR_COLUMNS - static_cast<int>(std::strlen(form.end)) - line.iLen();
    if (form.rightAlignedInWidth) {
        // A negative width behaves like printf's left-justifying "%*s": the amount comes first and
        // is followed by blanks, and the line grows past its usual end.
        const int field = width < 0 ? -width : width;
        const int blanks = field > a.iLen ? field - a.iLen : 0;
        if (width >= 0) line.rPutPad(blanks);
        line.vAppendText(a.sz, static_cast<size_t>(a.iLen));
        if (width < 0) line.rPutPad(blanks);
    } else {
        // Subtotal forms place blanks only before the amount. The pad is computed as width less
        // the amount's length, so no field width is involved.
        line.rPutPad(width - a.iLen).vAppendText(a.sz, static_cast<size_t>(a.iLen));
    }
    line.rPut(form.end);
    vPut();
}

// An item adjustment: the item number and, when not 0, the percentage.
void DOCESP::vPrintItemAmount(const AmountLine& form, int item, int percentage, long long amount) {
    const ShortText pct = stPercentage(percentage);
    // A percentage of 0 prints no percentage and no blank after the item number. Void forms always
    // pass 0.
    vPrintAmountLine(form, stModulo(item, ITEM_LIMIT).psz(), percentage != 0 ? pct.psz() : nullptr, amount);
}

void DOCESP::vPrintDiscountFiscalItem(int item, int percentage, long long amount) {
    vPrintItemAmount(DISCOUNT_ITEM, item, percentage, amount);
}

void DOCESP::vPrintIncreaseFiscalItem(int item, int percentage, long long amount) {
    vPrintItemAmount(INCREASE_ITEM, item, percentage, amount);
}

void DOCESP::vPrintVoidDiscountFiscalItem(int item, long long amount) {
    vPrintItemAmount(VOID_DISCOUNT_ITEM, item, 0, amount);
}

void DOCESP::vPrintVoidIncreaseFiscalItem(int item, long long amount) {
    vPrintItemAmount(VOID_INCREASE_ITEM, item, 0, amount);
}

void DOCESP::vPrintDiscountNonFiscalItem(int item, int percentage, long long amount) {
    vPrintItemAmount(DISCOUNT_NON_FISCAL_ITEM, item, percentage, amount);
}

void DOCESP::vPrintIncreaseNonFiscalItem(int item, int percentage, long long amount) {
    vPrintItemAmount(INCREASE_NON_FISCAL_ITEM, item, percentage, amount);
}

void DOCESP::vPrintVoidDiscountNonFiscalItem(int item, long long amount) {
    vPrintItemAmount(VOID_DISCOUNT_NON_FISCAL_ITEM, item, 0, amount);
}

void DOCESP::vPrintVoidIncreaseNonFiscalItem(int item, long long amount) {
    vPrintItemAmount(VOID_INCREASE_NON_FISCAL_ITEM, item, 0, amount);
}

// A subtotal adjustment: the percentage when not 0.
void DOCESP::vPrintSubtotalAmount(const AmountLine& form, int percentage, long long amount) {
    const ShortText pct = stPercentage(percentage);
    vPrintAmountLine(form, "", percentage != 0 ? pct.psz() : nullptr, amount);
}

void DOCESP::vPrintDiscountSubtotal(bool fiscal, bool icms, int percentage, long long amount) {
    // A non-fiscal discount ignores icms. A fiscal one picks the ICMS label when icms is set.
    const AmountLine& form = !fiscal ? DISCOUNT_SUBTOTAL : (icms ? DISCOUNT_SUBTOTAL_ICMS : DISCOUNT_SUBTOTAL_FISCAL);
    vPrintSubtotalAmount(form, percentage, amount);
}

void DOCESP::vPrintIncreaseSubtotal(bool fiscal, int percentage, long long amount) {
    vPrintSubtotalAmount(fiscal ? INCREASE_SUBTOTAL_FISCAL : INCREASE_SUBTOTAL, percentage, amount);
}

void DOCESP::vPrintVoidDiscountSubtotal(bool fiscal, long long amount) {
    vPrintSubtotalAmount(fiscal ? VOID_DISCOUNT_SUBTOTAL_FISCAL : VOID_DISCOUNT_SUBTOTAL, 0, amount);
}

void DOCESP::vPrintVoidIncreaseSubtotal(bool fiscal, long long amount) {
    vPrintSubtotalAmount(fiscal ? VOID_INCREASE_SUBTOTAL_FISCAL : VOID_INCREASE_SUBTOTAL, 0, amount);
}

// ---- Non-fiscal items ----

void DOCESP::vPrintNonFiscalItem(int item, const char* totalizer, int con, long long amount) {
    const ShortText it = stModulo(item, ITEM_LIMIT);
    const MirrorText name(totalizer);
    const ShortText counter = stModulo(con, CON_LIMIT);
    const ShortText a = stAmount(amount);
    line.vFormat("%3s %s CON:%s%*s%s", it.psz(), name.psz(), counter.psz(),
                 47 - name.iLen() - counter.iLen - a.iLen, "", a.psz());
    vPut();
}

void DOCESP::vPrintVoidNonFiscalItem(int item, const char* totalizer, long long amount) {
    const ShortText it = stModulo(item, ITEM_LIMIT);
    const MirrorText name(totalizer);
    const ShortText a = stAmount(amount, "-");
    // Without a totalizer name the void fits in one line of 22 + 34 = 56 columns. With a name it
    // uses a header of 18 + 38 = 56 and a second line where the name and the "-"-prefixed amount
    // also fill 56.
    if (name.bEmpty()) {
        line.vFormat("    cancelamento item %s%*s%s", it.psz(), 34 - it.iLen - a.iLen, "", a.psz());
        vPut();
        return;
    }
    line.vFormat("cancelamento item %s%*s", it.psz(), 38 - it.iLen, "");
    vPut();
    line.vFormat("    %s%*s%s", name.psz(), 52 - name.iLen() - a.iLen, "", a.psz());
    vPut();
}

// ---- Totals and payments ----

void DOCESP::vPrintClosing(const ClosingLine& form, bool fiscal, long long amount) {
    // "%s%*s%s ", without the last blank outside fiscal documents.
    vPutLabelled(fiscal ? form.fiscalLabel : form.otherLabel, fiscal ? form.fiscalWidth : form.otherWidth,
                 stAmount(amount), fiscal);
}

void DOCESP::vPrintTotal(bool fiscal, long long amount) {
    vPutRule(BASE_RULE_BLANKS);
    vPrintClosing(TOTAL, fiscal, amount);
}

void DOCESP::vPrintTotal_III(bool fiscal, long long amount) {
    vPutRule(THIRD_RULE_BLANKS);
    vPrintClosing(TOTAL, fiscal, amount);
}

void DOCESP::vPrintSubTotal(bool fiscal, long long amount) {
    vPutRule(BASE_RULE_BLANKS);
    vPrintClosing(SUBTOTAL, fiscal, amount);
}

void DOCESP::vPrintSubTotal_III(bool fiscal, long long amount) {
    vPutRule(THIRD_RULE_BLANKS);
    vPrintClosing(SUBTOTAL, fiscal, amount);
}

void DOCESP::vPrintChange(bool fiscal, long long amount) { vPrintClosing(CHANGE, fiscal, amount); }

void DOCESP::vPrintSum(bool fiscal, long long amount) { vPrintClosing(SUM, fiscal, amount); }

void DOCESP::vPrintPayment(bool fiscal, const char* name, const char* text1, const char* text2, long long amount) {
    const MirrorText means(name);
    // As in ClosingLine, the name plus the width is 55 in fiscal documents and 56 otherwise. Each
    // of the two optional texts then gets its own indented line, and empty texts are skipped.
    vPutLabelled(means.psz(), (fiscal ? 55 : 56) - means.iLen(), stAmount(amount), fiscal);
    for (const char* text : {text1, text2}) {
        const MirrorText shown(text);
        if (shown.bEmpty()) continue;
        // At most 40 characters of the text are printed. For a text of up to 40 characters, 2 +
        // length + (54 - length) gives 56.
        line.vFormat("  %.40s%*s", shown.psz(), 54 - shown.iLen(), "");
        vPut();
    }
}

// ---- Messages ----

void DOCESP::vPrintPromotionalLines(const char* text1, const char* text2, const char* text3, const char* text4,
                                    const char* text5, const char* text6, const char* text7, const char* text8) {
    const char* const texts[PROMOTIONAL_LINES] = {text1, text2, text3, text4, text5, text6, text7, text8};
    for (const char* text : texts) {
        const MirrorText shown(text);
        if (shown.bEmpty()) continue;
        // Empty texts are skipped rather than printed as blank lines, so the non-empty ones close
        // up. Each printed text is cut at MIRROR_COLUMNS and padded to it.
        line.vFormat("%.*s%*s", MIRROR_COLUMNS, shown.psz(), MIRROR_COLUMNS - shown.iLen(), "");
        vPut();
    }
}

void DOCESP::vPrintApplicationLines(const char* text1, const char* text2) {
    const char* const texts[APPLICATION_LINES] = {text1, text2};
    for (const char* text : texts) {
        const MirrorText shown(text);
        if (shown.bEmpty()) continue;
        // At most 42 characters of each text are printed. The pad is taken from the full length,
        // so only texts of up to 42 characters come to exactly MIRROR_COLUMNS.
        line.vFormat("%.42s%*s", shown.psz(), MIRROR_COLUMNS - shown.iLen(), "");
        vPut();
    }
}

// ---- Tax-rate list ----

void DOCESP::vPrintVatList(const STVATS* vats) { vPrintVatEntries(vats); }

void DOCESP::vPrintVatList_III(const STVATS_III* vats) { vPrintVatEntries(vats); }

// The entries packed into lines, each followed by a blank; a line is closed
// (padded to 56) before an entry when it holds more than 45 characters.
void DOCESP::vPrintVatEntries(const STVATS* vats) {
    line.vClear();
    // A null list runs no iteration. The list stops at VAT_LIST_SIZE entries or at the first empty
    // one, whichever comes first.
    for (int i = 0; vats != nullptr && i < VAT_LIST_SIZE; ++i) {
        const MirrorText entry = MirrorText::Field(vats->aszVat[i]);
        if (entry.bEmpty()) break;
        // Entries that take 10 characters with their blank fill 40 columns after four. 40 + 10 =
        // 50 still fits, so a fifth entry is added. At 50, adding 10 passes 55, so the line is
        // closed and five such entries share each line.
        if (line.iLen() + VAT_ENTRY_WIDTH > MIRROR_COLUMNS - 1) {
            line.vPadTo(MIRROR_COLUMNS);
            vPut();
            line.vClear();
        }
        line.vAppend("%s ", entry.psz());
    }
    // The last line is always emitted, so a null or empty list still gives one line of blanks.
    line.vPadTo(MIRROR_COLUMNS);
    vPut();
}

// ---- Cancellations, reversals and slips ----

void DOCESP::vPrintVoidFiscalTicket(int coo, int ccf, long long total, long long discount, int cancelledCCD) {
    // Each label plus its pad and the six zero-padded digits makes 56 columns. Here that is 35 +
    // 15 + 6; below it is 30 + 20 + 6. Numbers of more than six digits widen the line.
    line.vFormat("Cancelamento de Cupom Fiscal (CCF):%*s%06d", 21 - 6, "", ccf);
    vPut();
    line.vFormat("COO do Cupom Fiscal cancelado:%*s%06d", 26 - 6, "", coo);
    vPut();
    vPrintVoidAmounts(total, discount);
    vPrintCancelledCCD(cancelledCCD);
}

// The base form takes a cancelled-CCD count but prints no count line. Only the _III form prints
// one.
void DOCESP::vPrintVoidNonFiscalTicket(int coo, int gnf, long long total, long long discount, int) {
    vPrintVoidReceipt(coo, gnf, total, discount);
}

void DOCESP::vPrintVoidNonFiscalTicket_III(int coo, int gnf, long long total, long long discount,
                                           int cancelledCCD) {
    vPrintVoidReceipt(coo, gnf, total, discount);
    vPrintCancelledCCD(cancelledCCD);
}

void DOCESP::vPrintVoidReceipt(int coo, int gnf, long long total, long long discount) {
    line.vFormat("GNF do comprovante cancelado:%*s%06d", 27 - 6, "", gnf);
    vPut();
    line.vFormat("COO do comprovante cancelado:%*s%06d", 27 - 6, "", coo);
    vPut();
    vPrintVoidAmounts(total, discount);
}

void DOCESP::vPrintVoidAmounts(long long total, long long discount) {
    const ShortText t = stAmount(total);
    const ShortText d = stAmount(discount);
    // These labels are 26 and 30 characters long. The pads 30 - t and 26 - d bring both lines to
    // 56.
    line.vFormat("Valor total da opera\xE7\xE3o R$%*s%s", 30 - t.iLen, "", t.psz());
    vPut();
    line.vFormat("Valor do desconto cancelado R$%*s%s", 26 - d.iLen, "", d.psz());
    vPut();
}

void DOCESP::vPrintCancelledCCD(int count) {
    // The count is zero-padded to four digits: 29 + 23 + 4 = 56.
    line.vFormat("Quantidade de CCD cancelados:%*s%04d", 27 - 4, "", count);
    vPut();
}

void DOCESP::vPrintPaymentVoid(int coo, const char* reversedMeans, long long reversedAmount,
                               const char* effectiveMeans, long long effectiveAmount) {
    line.vFormat("COO do documento estornado:%*s%06d", 29 - 6, "", coo);
    vPut();
    const MirrorText reversed(reversedMeans);
    const ShortText r = stAmount(reversedAmount);
    // A means name plus " estornado R$:" (14 characters) and the pad 42 - name - amount gives 56.
    // The efetivado line is built the same way.
    line.vFormat("%s estornado R$:%*s%s", reversed.psz(), 42 - reversed.iLen() - r.iLen, "", r.psz());
    vPut();
    const MirrorText effective(effectiveMeans);
    const ShortText e = stAmount(effectiveAmount);
    line.vFormat("%s efetivado R$:%*s%s", effective.psz(), 42 - effective.iLen() - e.iLen, "", e.psz());
    vPut();
}

void DOCESP::vPrintCCD(bool reversal, bool reprint, int copy, int coo, long long purchase, long long payment,
                       int instalments) {
    if (reversal) vPutCentred("ESTORNO");
    // The copy line is formatted and then centred in place before it is emitted. A reprint adds
    // its prefix before the copy number.
    line.vFormat(reprint ? "REIMPRESS\xC3O %.1d\xAA VIA" : "%.1d\xAA VIA", copy);
    line.vCenterInPlace(' ');
    vPut();
    const ShortText paid = stAmount(payment);
    // A reversal prints only the COO and the reversed payment amount; purchase and instalments are
    // not used. Both paths end with a blank line.
    if (reversal) {
        line.vFormat("COO do Comprovante estornado:%*s%06d", 27 - 6, "", coo);
        vPut();
        line.vFormat("Valor estornado R$%*s%s", 38 - paid.iLen, "", paid.psz());
        vPut();
        vPutBlank();
        return;
    }
    // Labels of 27, 18, 21 and 19 characters are padded by 23 (+6 digits), 38, 35 and 37 less the
    // value length, so each line comes to 56.
    line.vFormat("COO do documento vinculado:%*s%06d", 29 - 6, "", coo);
    vPut();
    const ShortText bought = stAmount(purchase);
    line.vFormat("Valor da compra R$%*s%s", 38 - bought.iLen, "", bought.psz());
    vPut();
    line.vFormat("Valor do pagamento R$%*s%s", 35 - paid.iLen, "", paid.psz());
    vPut();
    const ShortText count = stInteger(instalments);
    line.vFormat("N\xFAmero de Parcelas:%*s%s", 37 - count.iLen, "", count.psz());
    vPut();
    vPutBlank();
}
