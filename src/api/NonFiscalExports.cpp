// The non-fiscal document exports: the non-fiscal receipt with its
// totalizers, the credit/debit slip, the managerial report with its free
// lines, the cash withdrawal and the change float, and the bar-code line.
// Each runs one operation of the interface object inside the frame; a few
// read the decimal places or the firmware build first.
#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// A long text is printed whole up to this many characters; its argument
// line shows the first 1500 of them.
constexpr size_t LONG_TEXT_CHARS = 64 * 1024;
// Kept as an int because the precision of "%.*s" takes an int; a 3000-character text is sent
// whole, but its argument line stops at character 1500.
constexpr int LONG_TEXT_LOGGED_CHARS = 1500;

}  // namespace

// ---- The non-fiscal receipt ----

int ZAVRO_NaoFiscal_Abrir_Comprovante(char* customerId, char* name, char* address1, char* address2, int position) {
    // The four customer texts sit in one holder, whose members feed both the argument line and, as
    // unsigned bytes, the operation.
    CCustomerTexts customer(customerId, name, address1, address2);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%d\"}", ZAVRO_TEXT(customer.id),
             ZAVRO_TEXT(customer.name), ZAVRO_TEXT(customer.address1), ZAVRO_TEXT(customer.address2), position);
    // One writable buffer fills both of the operation's last two text arguments; it lives in this
    // function's frame, so it stays valid while the lambda that captures it by reference runs.
    unsigned char none[] = "";
    // With no preparation and no frame argument, the operation runs in iSimpleExport's default
    // frame; the position is passed through exactly as it was logged.
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalOpenTicket(customer.id.uch(), customer.name.uch(),
                                                       customer.address1.uch(), customer.address2.uch(), position,
                                                       none, none);
    });
}

// The amount stays a text; the decimals count travels beside it and is never used here to turn the
// text into a number.
int ZAVRO_NaoFiscal_Vender_Item(char* totalizer, char* amount, int decimals) {
    CCallerText index(totalizer, UNCUT_TEXT_CHARS);
    CCallerText value(amount, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\"}", ZAVRO_TEXT(index), ZAVRO_TEXT(value), decimals);
    // The decimal places are read before the sale; if that read fails, EarlyEnd::AsTheFrame
    // decides how the call ends, not the AfterClosingQuery path that Obter_SubTotal uses.
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame,
                         [&] { return clsZavroInterface.dwNonFiscalSellItem(index.uch(), value.uch(), decimals); });
}

// The build is read first when it is not known; when that fails the call
// ends after the closing query, without a result line and without vCheckLog.
int ZAVRO_NaoFiscal_Obter_SubTotal(char* out) {
    // The named operation depends on the firmware build, so bReadBuild runs as its preparation;
    // iTextQueryExport handles the output buffer and the log lines.
    return iTextQueryExport(__func__, out, &CZavroInterface::dwNonFiscalSubTotalByBuild, bReadBuild,
                            EarlyEnd::AfterClosingQuery);
}

// discount and percent reach the log as flag text through pszFlag and reach the operation as plain
// bools; as with a sale, the decimal places are read first.
int ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent) {
    CCallerText amount(value, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%d\", \"%s\", \"%s\"}", ZAVRO_TEXT(amount), decimals, pszFlag(discount),
             pszFlag(percent));
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        return clsZavroInterface.dwNonFiscalItemDiscountIncrease(amount.uch(), decimals, discount, percent);
    });
}

// Unlike the variant above, this one names the item by its number text; its argument line also has
// no space after the commas, and anything parsing the log sees both forms.
int ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount, bool percent) {
    CCallerText number(item, UNCUT_TEXT_CHARS);
    CCallerText amount(value, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%d\",\"%s\",\"%s\"}", ZAVRO_TEXT(number), ZAVRO_TEXT(amount), decimals,
             pszFlag(discount), pszFlag(percent));
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        return clsZavroInterface.dwNonFiscalItemDistantDiscountIncrease(number.uch(), amount.uch(), decimals, discount,
                                                                        percent);
    });
}

// Same shape as the item variant, but it applies to the receipt's subtotal; it also reads the
// decimal places before the operation.
int ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent) {
    CCallerText amount(value, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%d\", \"%s\", \"%s\"}", ZAVRO_TEXT(amount), decimals, pszFlag(discount),
             pszFlag(percent));
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        return clsZavroInterface.dwNonFiscalTicketDiscountIncrease(amount.uch(), decimals, discount, percent);
    });
}

// No decimal-places read comes before the payment, even though a decimals count is passed; the two
// free lines come from the same holder as the means and the amount.
int ZAVRO_NaoFiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2) {
    CPaymentTexts texts(payment, amount, line1, line2);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%.*s\", \"%.*s\"}", ZAVRO_TEXT(texts.means),
             ZAVRO_TEXT(texts.amount), decimals, ZAVRO_TEXT(texts.line1), ZAVRO_TEXT(texts.line2));
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalPaymentProcess(texts.means.uch(), texts.amount.uch(), decimals,
                                                           texts.line1.uch(), texts.line2.uch());
    });
}

// Each payment means is a code, or a name of which 15 characters count.
int ZAVRO_NaoFiscal_Cancelar_Pagamento(char* fromPayment, char* toPayment, char* amount, int decimals) {
    CCallerText from(fromPayment, PAYMENT_NAME_CHARS);
    CCallerText to(toPayment, PAYMENT_NAME_CHARS);
    // Only the two payment means are limited; the amount is passed uncut.
    CCallerText value(amount, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%.*s\", \"%d\"}", ZAVRO_TEXT(from), ZAVRO_TEXT(to), ZAVRO_TEXT(value),
             decimals);
    return iSimpleExport(
        [&] { return clsZavroInterface.dwNonFiscalVoidPayment(from.uch(), to.uch(), value.uch(), decimals); });
}

// ---- Voids ----

int ZAVRO_NaoFiscal_Cancelar_Item(char* item) {
    // The shared helper runs the same dwNonFiscalVoidItem that Cancelar_Ultimo_Item calls with
    // "0".
    return iTextArgumentExport(__func__, item, UNCUT_TEXT_CHARS, &CZavroInterface::dwNonFiscalVoidItem);
}

int ZAVRO_NaoFiscal_Cancelar_Ultimo_Item(void) {
    vLogName(__func__);
    // The last item is voided through dwNonFiscalVoidItem with the item text "0", so both void
    // exports share one operation; with no arguments there is no argument line.
    char lastItem[] = "0";
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalVoidItem(uchOf(lastItem)); });
}

// Acts on the item without naming it, unlike the EX variant below, which takes the item number.
int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalVoidItemDiscountIncrease(discount); });
}

int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount) {
    CCallerText number(item, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%s\"}", ZAVRO_TEXT(number), pszFlag(discount));
    return iSimpleExport(
        [&] { return clsZavroInterface.dwNonFiscalVoidItemDiscountIncreaseEX(number.uch(), discount); });
}

int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalVoidTicketDiscountIncrease(discount); });
}

int ZAVRO_NaoFiscal_Cancelar_Comprovante(void) {
    vLogName(__func__);
    // The lambda captures nothing because the operation takes no arguments; only the name is
    // logged.
    return iSimpleExport([] { return clsZavroInterface.dwNonFiscalVoidOpenTicket(); });
}

int ZAVRO_NaoFiscal_Cancelar_ComprovanteEX(void) {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwNonFiscalVoidOpenTicketEX(); });
}

// ---- Closing: the receipt, the credit/debit slip, the managerial report ----

namespace {

// All three close exports come here and reach the same dwNonFiscalCloseTicket with their flag, so
// they differ only in the name logged; a change here changes all three.
int iCloseExport(const char* name, bool flag) {
    vLogName(name);
    vLogLine("HLI {\"%s\"}", pszFlag(flag));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalCloseTicket(flag); });
}

}  // namespace

int ZAVRO_NaoFiscal_Fechar_Comprovante(bool flag) { return iCloseExport(__func__, flag); }

int ZAVRO_NaoFiscal_Fechar_CCD(bool flag) { return iCloseExport(__func__, flag); }

int ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial(bool flag) { return iCloseExport(__func__, flag); }

// ---- The credit/debit slip ----

// The reference is printed as given.
int ZAVRO_NaoFiscal_Abrir_CCD(char* payment, char* amount, int decimals, char* reference) {
    // The payment means is limited like the other payment names; the amount is not cut.
    CCallerText means(payment, PAYMENT_NAME_CHARS);
    CCallerText value(amount, UNCUT_TEXT_CHARS);
    CCallerText text(reference, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%.*s\"}", ZAVRO_TEXT(means), ZAVRO_TEXT(value), decimals,
             ZAVRO_TEXT(text));
    // The open's fifth text argument is fixed at "0" here and never comes from the caller.
    char fifth[] = "0";
    // Like a sale, opening the slip reads the decimal places first; cancelling it, below, does
    // not.
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        return clsZavroInterface.dwNonFiscalOpenCreditDebitTicket(means.uch(), value.uch(), decimals, text.uch(),
                                                                  uchOf(fifth));
    });
}

int ZAVRO_NaoFiscal_Cancelar_CCD(char* payment, char* amount, int decimals, char* reference, char* coo) {
    CCallerText means(payment, PAYMENT_NAME_CHARS);
    CCallerText value(amount, UNCUT_TEXT_CHARS);
    CCallerText text(reference, UNCUT_TEXT_CHARS);
    // The coo text is passed uncut and appears on the argument line after the reference.
    CCallerText slip(coo, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%.*s\", \"%.*s\"}", ZAVRO_TEXT(means), ZAVRO_TEXT(value),
             decimals, ZAVRO_TEXT(text), ZAVRO_TEXT(slip));
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalVoidCreditDebitTicket(means.uch(), value.uch(), decimals, text.uch(),
                                                                  slip.uch());
    });
}

// Installment, new copy and reprint take no arguments, log only their name, and each runs one
// operation in the default frame.
int ZAVRO_NaoFiscal_Nova_Parcela_CCD(void) {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwNonFiscalNewCCDInstallment(); });
}

int ZAVRO_NaoFiscal_Nova_Via_CCD(void) {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwNonFiscalNewCCDWay(); });
}

int ZAVRO_NaoFiscal_Reimprimir_CCD(void) {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwNonFiscalReprintCCD(); });
}

// ---- The managerial report and the printed lines ----

// The month-end rule of older firmware first: when its reads (the build,
// the clock) fail the call ends after the closing query, without a result
// line and without vCheckLog.
int ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(char* report) {
    CCallerText index(report, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(index));
    // Starts false and is set by dwReadMonthEndRule; the open gets whatever value the read left,
    // so the read must run before the open lambda.
    bool refused = false;
    // The preparation succeeds only when the rule read returns 0; any other result takes the
    // AfterClosingQuery end described above, so the open lambda does not run.
    return iSimpleExport([&] { return clsZavroInterface.dwReadMonthEndRule(&refused) == 0; },
                         EarlyEnd::AfterClosingQuery,
                         [&] { return clsZavroInterface.dwNonFiscalOpenManagerReport(index.uch(), refused); });
}

int ZAVRO_NaoFiscal_Imprimir_Linha(char* text) {
    // PRINT_LINE_CHARS cuts the text before it is sent, unlike the EX variant, which passes up to
    // LONG_TEXT_CHARS.
    return iTextArgumentExport(__func__, text, PRINT_LINE_CHARS, &CZavroInterface::dwNonFiscalPrintLine);
}

int ZAVRO_NaoFiscal_Imprimir_LinhaEX(char* text) {
    CCallerText lines(text, LONG_TEXT_CHARS);
    vLogName(__func__);
    // Here pszShown with an explicit precision replaces ZAVRO_TEXT, so the logged width is
    // separate from the much larger text limit.
    vLogLine("HLI {\"%.*s\"}", LONG_TEXT_LOGGED_CHARS, lines.pszShown());
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalPrintLineEX(lines.uch()); });
}

int ZAVRO_NaoFiscal_Imprimir_15Linhas(char* line1, char* line2, char* line3, char* line4, char* line5, char* line6,
                                      char* line7, char* line8, char* line9, char* line10, char* line11,
                                      char* line12, char* line13, char* line14, char* line15) {
    // l[i] holds line i+1, each cut to FIFTEEN_LINE_CHARS; this array order fixes both the logged
    // order and the order of the operation's arguments.
    CCallerText l[] = {{line1, FIFTEEN_LINE_CHARS},  {line2, FIFTEEN_LINE_CHARS},  {line3, FIFTEEN_LINE_CHARS},
                       {line4, FIFTEEN_LINE_CHARS},  {line5, FIFTEEN_LINE_CHARS},  {line6, FIFTEEN_LINE_CHARS},
                       {line7, FIFTEEN_LINE_CHARS},  {line8, FIFTEEN_LINE_CHARS},  {line9, FIFTEEN_LINE_CHARS},
                       {line10, FIFTEEN_LINE_CHARS}, {line11, FIFTEEN_LINE_CHARS}, {line12, FIFTEEN_LINE_CHARS},
                       {line13, FIFTEEN_LINE_CHARS}, {line14, FIFTEEN_LINE_CHARS}, {line15, FIFTEEN_LINE_CHARS}};
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\",\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", "
             "\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\" }",
             ZAVRO_TEXT(l[0]), ZAVRO_TEXT(l[1]), ZAVRO_TEXT(l[2]), ZAVRO_TEXT(l[3]), ZAVRO_TEXT(l[4]),
             ZAVRO_TEXT(l[5]), ZAVRO_TEXT(l[6]), ZAVRO_TEXT(l[7]), ZAVRO_TEXT(l[8]), ZAVRO_TEXT(l[9]),
             ZAVRO_TEXT(l[10]), ZAVRO_TEXT(l[11]), ZAVRO_TEXT(l[12]), ZAVRO_TEXT(l[13]), ZAVRO_TEXT(l[14]));
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalPrint15Lines(l[0].uch(), l[1].uch(), l[2].uch(), l[3].uch(), l[4].uch(),
                                                         l[5].uch(), l[6].uch(), l[7].uch(), l[8].uch(), l[9].uch(),
                                                         l[10].uch(), l[11].uch(), l[12].uch(), l[13].uch(),
                                                         l[14].uch());
    });
}

// Data longer than the bar code takes are refused by the operation, not cut.
int ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(int type, int p2, int p3, int p4, int p5, char* data) {
    CCallerText code(data, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%d\", \"%d\", \"%d\", \"%d\", \"%d\", \"%.*s\"}", type, p2, p3, p4, p5, ZAVRO_TEXT(code));
    // type and p2 to p5 are logged and passed as plain ints; nothing here checks them.
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalPrintBarCode(type, p2, p3, p4, p5, code.uch()); });
}

// ---- Cash withdrawal and change float ----

namespace {

// An amount longer than the receipt takes is refused by the operation, not cut.
int iCashReceiptExport(const char* name, char* amount, int decimals,
                       int (CZavroInterface::*operation)(unsigned char*, int)) {
    // Shared by the withdrawal and the change float; the amount is passed uncut and the decimals
    // count passes through unchanged.
    CCallerText value(amount, UNCUT_TEXT_CHARS);
    vLogName(name);
    vLogLine("HLI {\"%.*s\", \"%d\"}", ZAVRO_TEXT(value), decimals);
    // Calls the chosen member function on the shared interface object through the pointer to
    // member.
    return iSimpleExport([&] { return (clsZavroInterface.*operation)(value.uch(), decimals); });
}

}  // namespace

// The withdrawal and the change float differ only in the operation pointer and in the name logged.
int ZAVRO_NaoFiscal_Sangria(char* amount, int decimals) {
    return iCashReceiptExport(__func__, amount, decimals, &CZavroInterface::dwNonFiscalPickUp);
}

int ZAVRO_NaoFiscal_Fundo_Troco(char* amount, int decimals) {
    return iCashReceiptExport(__func__, amount, decimals, &CZavroInterface::dwNonFiscalLoan);
}

// ---- Aliases ----

ZAVRO_ALIAS(CZAVRO_NaoFiscal_Abrir_Comprovante, ZAVRO_NaoFiscal_Abrir_Comprovante);
// Together with the one above, these aliases give each of this file's 30 exports a second, CZAVRO_
// name, bound to the ZAVRO_ function of the same name.
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Vender_Item, ZAVRO_NaoFiscal_Vender_Item);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Obter_SubTotal, ZAVRO_NaoFiscal_Obter_SubTotal);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Desconto_Acrescimo_Item, ZAVRO_NaoFiscal_Desconto_Acrescimo_Item);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX, ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal, ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Pagamento, ZAVRO_NaoFiscal_Pagamento);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_Pagamento, ZAVRO_NaoFiscal_Cancelar_Pagamento);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_Item, ZAVRO_NaoFiscal_Cancelar_Item);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_Ultimo_Item, ZAVRO_NaoFiscal_Cancelar_Ultimo_Item);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item, ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX, ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal,
            ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_Comprovante, ZAVRO_NaoFiscal_Cancelar_Comprovante);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_ComprovanteEX, ZAVRO_NaoFiscal_Cancelar_ComprovanteEX);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Fechar_Comprovante, ZAVRO_NaoFiscal_Fechar_Comprovante);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Fechar_CCD, ZAVRO_NaoFiscal_Fechar_CCD);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial, ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Abrir_CCD, ZAVRO_NaoFiscal_Abrir_CCD);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Cancelar_CCD, ZAVRO_NaoFiscal_Cancelar_CCD);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Nova_Parcela_CCD, ZAVRO_NaoFiscal_Nova_Parcela_CCD);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Nova_Via_CCD, ZAVRO_NaoFiscal_Nova_Via_CCD);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Reimprimir_CCD, ZAVRO_NaoFiscal_Reimprimir_CCD);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial, ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Imprimir_Linha, ZAVRO_NaoFiscal_Imprimir_Linha);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Imprimir_LinhaEX, ZAVRO_NaoFiscal_Imprimir_LinhaEX);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Imprimir_15Linhas, ZAVRO_NaoFiscal_Imprimir_15Linhas);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Imprimir_Codigo_Barras, ZAVRO_NaoFiscal_Imprimir_Codigo_Barras);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Sangria, ZAVRO_NaoFiscal_Sangria);
ZAVRO_ALIAS(CZAVRO_NaoFiscal_Fundo_Troco, ZAVRO_NaoFiscal_Fundo_Troco);
