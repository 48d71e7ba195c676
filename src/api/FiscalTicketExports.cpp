// The fiscal coupon exports: customer data, items, discounts and increases,
// voids, payments, promotional and application messages, the subtotal and
// the close. Each runs its operation of the interface object in the frame;
// the rows below state only their names, log formats and deviations.
#include <cstring>

#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// A caller's bool as the byte it passed, for the exports that log it as a number.
int iByteOf(const bool& value) {
    // Copies the bool's stored byte instead of converting it, so a caller who passed the byte 2
    // sees "2" in the argument line rather than "1".
    unsigned char byte = 0;
    std::memcpy(&byte, &value, 1);
    return byte;
}

// The texts of a sale; the code and the description are cut to widths of
// their own by each kind of sale.
struct CSaleTexts {
    // Its width is chosen by the sale that builds these texts: ITEM_CODE_CHARS for the plain and
    // EX sales, UNCUT_TEXT_CHARS for the AD sale.
    CCallerText code;
    CCallerText description;
    CCallerText quantity;
    CCallerText unit;
    CCallerText price;
    CCallerText tax;
    // Each text is copied once, here, before the name line is written, so the argument line and
    // the operation see the same bounded copy.
    CSaleTexts(const char* itemCode, size_t codeWidth, const char* text, size_t descriptionWidth,
               const char* itemQuantity, const char* itemUnit, const char* unitPrice, const char* itemTax)
        : code(itemCode, codeWidth),
          description(text, descriptionWidth),
          quantity(itemQuantity, UNCUT_TEXT_CHARS),
          unit(itemUnit, UNCUT_TEXT_CHARS),
          price(unitPrice, UNCUT_TEXT_CHARS),
          tax(itemTax, UNCUT_TEXT_CHARS) {}
};

// The two application lines, cut to the width of a printed line.
struct CApplicationLines {
    // Both lines use the same width, so a longer line is cut at APPLICATION_LINE_CHARS in the log
    // and in the operation alike.
    CCallerText line1;
    CCallerText line2;
    CApplicationLines(const char* first, const char* second)
        : line1(first, APPLICATION_LINE_CHARS), line2(second, APPLICATION_LINE_CHARS) {}
};

// Shared by the two application-message exports, which differ only in the name they pass. It takes
// the full frame and the plain result line.
int iApplicationMessagesExport(const char* name, char* line1, char* line2) {
    CApplicationLines lines(line1, line2);
    vLogName(name);
    // Unlike the customer line, this format separates fields with a comma and a space.
    vLogLine("HLI {\"%.*s\", \"%.*s\"}", ZAVRO_TEXT(lines.line1), ZAVRO_TEXT(lines.line2));
    // The lambda holds the copies by reference. It runs only after a successful preparation, while
    // they are still alive in this frame.
    return iSimpleExport(
        [&] { return clsZavroInterface.dwSendApplicationMessages(lines.line1.uch(), lines.line2.uch()); });
}

}  // namespace

// ---- Opening and customer data ----

namespace {

// The position is the only number in the line and is logged last, as "%d" inside quotes.
void vLogCustomer(const char* name, const CCustomerTexts& customer, int position) {
    vLogName(name);
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%d\"}", ZAVRO_TEXT(customer.id), ZAVRO_TEXT(customer.name),
             ZAVRO_TEXT(customer.address1), ZAVRO_TEXT(customer.address2), position);
}

}  // namespace

// Opens the coupon with the customer's four texts, then the position, then two trailing texts that
// this export always passes as empty.
int ZAVRO_Fiscal_Abrir_Cupom(char* customerId, char* name, char* address1, char* address2, int position) {
    CCustomerTexts customer(customerId, name, address1, address2);
    vLogCustomer(__func__, customer, position);
    // A writable empty array is used because the operation takes unsigned char*. The same array
    // serves as both trailing arguments.
    unsigned char none[] = "";
    return iSimpleExport([&] {
        return clsZavroInterface.dwOpenFiscalTicket(customer.id.uch(), customer.name.uch(), customer.address1.uch(),
                                                    customer.address2.uch(), position, none, none);
    });
}

// Same argument line and texts as the opening, but the operation only sends the customer data,
// with no trailing texts.
int ZAVRO_Fiscal_Dados_Consumidor(char* customerId, char* name, char* address1, char* address2, int position) {
    CCustomerTexts customer(customerId, name, address1, address2);
    vLogCustomer(__func__, customer, position);
    return iSimpleExport([&] {
        return clsZavroInterface.dwSendCustomerData(customer.id.uch(), customer.name.uch(), customer.address1.uch(),
                                                    customer.address2.uch(), position);
    });
}

// The same export under a second name (its log lines name the first).
ZAVRO_ALIAS(ZAVRO_Fiscal_Dados_Usuario, ZAVRO_Fiscal_Dados_Consumidor);

// ---- Items ----

// The sale cuts the code to 20 characters; the extended sale sends it as
// given. A sale makes the decimal places current first; when they cannot be
// read the call ends there, with vCheckLog and the closing query but without
// a result line.
int ZAVRO_Fiscal_Vender_Item(char* code, char* description, char* quantity, int quantityDecimals, char* unit,
                             char* unitPrice, int priceDecimals, char* tax, int option) {
    // The description uses DESCRIPTION_CHARS here and in the AD sale; only the EX sale uses the
    // marked width.
    CSaleTexts sale(code, ITEM_CODE_CHARS, description, DESCRIPTION_CHARS, quantity, unit, unitPrice, tax);
    vLogName(__func__);
    // Nine fields in argument order. The two decimal counts and the option are numbers; the rest
    // are the bounded copies.
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%.*s\",\"%d\",\"%.*s\",\"%.*s\",\"%d\",\"%.*s\",\"%d\"}",
             ZAVRO_TEXT(sale.code), ZAVRO_TEXT(sale.description), ZAVRO_TEXT(sale.quantity), quantityDecimals,
             ZAVRO_TEXT(sale.unit), ZAVRO_TEXT(sale.price), priceDecimals, ZAVRO_TEXT(sale.tax), option);
    // Trace of a failed read: preparation returns 0, bReadDecimalPlaces returns false, so the call
    // is {1, ended}. Then vCheckLog(1) and the closing query run, and iEndExport returns 1 without
    // calling vLogResult.
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::CheckedAndClosed, [&] {
        return clsZavroInterface.dwSellItem(sale.code.uch(), sale.description.uch(), sale.quantity.uch(),
                                            quantityDecimals, sale.unit.uch(), sale.price.uch(), priceDecimals,
                                            sale.tax.uch(), option);
    });
}

// flag1 and flag2 reach the operation and the log unchanged as ints.
int ZAVRO_Fiscal_Vender_Item_AD(char* code, char* description, char* quantity, int quantityDecimals, char* unit,
                                char* unitPrice, int priceDecimals, char* tax, int option, int flag1, int flag2) {
    // The code is copied up to UNCUT_TEXT_CHARS, so this sale's code is bounded only by that
    // width.
    CSaleTexts sale(code, UNCUT_TEXT_CHARS, description, DESCRIPTION_CHARS, quantity, unit, unitPrice, tax);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%.*s\",\"%d\",\"%.*s\",\"%.*s\",\"%d\",\"%.*s\",\"%d\",\"%d\",\"%d\"}",
             ZAVRO_TEXT(sale.code), ZAVRO_TEXT(sale.description), ZAVRO_TEXT(sale.quantity), quantityDecimals,
             ZAVRO_TEXT(sale.unit), ZAVRO_TEXT(sale.price), priceDecimals, ZAVRO_TEXT(sale.tax), option, flag1,
             flag2);
    // No decimal-places read comes before this sale: a failed preparation or the operation alone
    // decides the result.
    return iSimpleExport([&] {
        return clsZavroInterface.dwSellItemAD(sale.code.uch(), sale.description.uch(), sale.quantity.uch(),
                                              quantityDecimals, sale.unit.uch(), sale.price.uch(), priceDecimals,
                                              sale.tax.uch(), option, flag1, flag2);
    });
}

// The description is cut to 233 characters, before its end mark.
int ZAVRO_Fiscal_Vender_ItemEX(char* code, char* description, char* quantity, int quantityDecimals, char* unit,
                               char* unitPrice, int priceDecimals, char* tax, int option, bool markDescription) {
    // The description uses MARKED_DESCRIPTION_CHARS, leaving room for the end mark the existing
    // comment describes.
    CSaleTexts sale(code, ITEM_CODE_CHARS, description, MARKED_DESCRIPTION_CHARS, quantity, unit, unitPrice, tax);
    vLogName(__func__);
    // markDescription is logged as its raw byte through iByteOf. The operation gets bFlag, where
    // any nonzero byte is true.
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%.*s\",\"%d\",\"%.*s\",\"%.*s\",\"%d\",\"%.*s\",\"%d\",\"%d\"}",
             ZAVRO_TEXT(sale.code), ZAVRO_TEXT(sale.description), ZAVRO_TEXT(sale.quantity), quantityDecimals,
             ZAVRO_TEXT(sale.unit), ZAVRO_TEXT(sale.price), priceDecimals, ZAVRO_TEXT(sale.tax), option,
             iByteOf(markDescription));
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::CheckedAndClosed, [&] {
        return clsZavroInterface.dwSellItemEX(sale.code.uch(), sale.description.uch(), sale.quantity.uch(),
                                              quantityDecimals, sale.unit.uch(), sale.price.uch(), priceDecimals,
                                              sale.tax.uch(), option, bFlag(markDescription));
    });
}

// ---- Subtotal ----

// The build is read first when it is not known; when that fails the call
// ends after the closing query, without a result line and without vCheckLog.
int ZAVRO_Fiscal_Obter_SubTotal(char* out) {
    // The output is cleared before anything else, so on an early end the caller still holds an
    // empty string. When the build read fails, the call returns 1 after the closing query only.
    return iTextQueryExport(__func__, out, &CZavroInterface::dwFiscalTicketSubTotalByBuild, bReadBuild,
                            EarlyEnd::AfterClosingQuery);
}

// ---- Payment ----

int ZAVRO_Fiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2) {
    // Only the means is cut, to PAYMENT_NAME_CHARS, and the two printed lines to
    // PAYMENT_LINE_CHARS; the amount is read up to UNCUT_TEXT_CHARS.
    CPaymentTexts texts(payment, amount, line1, line2);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%d\",\"%.*s\",\"%.*s\"}", ZAVRO_TEXT(texts.means), ZAVRO_TEXT(texts.amount),
             decimals, ZAVRO_TEXT(texts.line1), ZAVRO_TEXT(texts.line2));
    return iSimpleExport([&] {
        return clsZavroInterface.dwPaymentProccess(texts.means.uch(), texts.amount.uch(), decimals, texts.line1.uch(),
                                                   texts.line2.uch());
    });
}

// ---- Discounts and increases ----

int ZAVRO_Fiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent) {
    CCallerText amount(value, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    // The two bools appear as "T" or "F", unlike the EX sale, which logs its flag as a number.
    vLogLine("HLI {\"%.*s\",\"%d\",\"%s\",\"%s\"}", ZAVRO_TEXT(amount), decimals, pszFlag(discount),
             pszFlag(percent));
    // AsTheFrame means a failed read still ends as the frame does: preparation 0, read false, so
    // {1, not ended}. The closing query runs, then the plain result line with 1, then
    // vCheckLog(1).
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        return clsZavroInterface.dwItemDiscountIncrease(amount.uch(), decimals, bFlag(discount), bFlag(percent));
    });
}

int ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount, bool percent) {
    // The item number is a text the operation takes as given, so it gets the uncut width, like the
    // amount.
    CCallerText number(item, UNCUT_TEXT_CHARS);
    CCallerText amount(value, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%d\",\"%s\",\"%s\"}", ZAVRO_TEXT(number), ZAVRO_TEXT(amount), decimals,
             pszFlag(discount), pszFlag(percent));
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        return clsZavroInterface.dwItemDistantDiscountIncrease(number.uch(), amount.uch(), decimals, bFlag(discount),
                                                               bFlag(percent));
    });
}

int ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent) {
    CCallerText amount(value, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%d\",\"%s\",\"%s\"}", ZAVRO_TEXT(amount), decimals, pszFlag(discount),
             pszFlag(percent));
    // Same read and early-end rule as the item discount, but applied to the coupon's subtotal.
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        return clsZavroInterface.dwTicketDiscountIncrease(amount.uch(), decimals, bFlag(discount), bFlag(percent));
    });
}

// ---- Voids ----

int ZAVRO_Fiscal_Cancelar_Cupom() {
    // No inputs, so only the name line precedes the frame.
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwVoidTicket(); });
}

int ZAVRO_Fiscal_Cancelar_CupomEX() {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwVoidTicketEX(); });
}

// iTextArgumentExport writes the argument line from the bounded copy and runs the full frame with
// the plain result line.
int ZAVRO_Fiscal_Cancelar_Item(char* item) {
    return iTextArgumentExport(__func__, item, UNCUT_TEXT_CHARS, &CZavroInterface::dwVoidItem);
}

int ZAVRO_Fiscal_Cancelar_Ultimo_Item() {
    // No argument line is written, although the operation receives an item number.
    vLogName(__func__);
    // The void names the last item "000".
    char lastItem[] = "000";
    // lastItem is a writable array because dwVoidItem takes unsigned char*. It lives until the
    // export returns, which outlasts the lambda.
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItem(uchOf(lastItem)); });
}

int ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item(bool discount) {
    vLogName(__func__);
    // Only which kind is voided is passed; no item number, so it applies to the item without
    // naming one.
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItemDiscountIncrease(bFlag(discount)); });
}

int ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount) {
    CCallerText number(item, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    // The item number comes first, then the kind as "T" or "F".
    vLogLine("HLI {\"%.*s\",\"%s\"}", ZAVRO_TEXT(number), pszFlag(discount));
    return iSimpleExport(
        [&] { return clsZavroInterface.dwVoidItemDiscountIncreaseEX(number.uch(), bFlag(discount)); });
}

int ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwVoidTicketDiscountIncrease(bFlag(discount)); });
}

int ZAVRO_Fiscal_Cancelar_Item_Parcial(char* item, char* quantity, int decimals) {
    CCallerText number(item, UNCUT_TEXT_CHARS);
    CCallerText voided(quantity, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    // Both texts are uncut, and decimals follows them as a number.
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\"}", ZAVRO_TEXT(number), ZAVRO_TEXT(voided), decimals);
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItemPartial(number.uch(), voided.uch(), decimals); });
}

// ---- Messages ----

int ZAVRO_Fiscal_Imprimir_Mensagem(char* line1, char* line2, char* line3, char* line4, char* line5, char* line6,
                                   char* line7, char* line8) {
    // Each element is built by the two-argument constructor from its braced pair. All eight lines
    // are copied up to SALE_MESSAGE_CHARS before the name line.
    CCallerText l[] = {{line1, SALE_MESSAGE_CHARS}, {line2, SALE_MESSAGE_CHARS}, {line3, SALE_MESSAGE_CHARS},
                       {line4, SALE_MESSAGE_CHARS}, {line5, SALE_MESSAGE_CHARS}, {line6, SALE_MESSAGE_CHARS},
                       {line7, SALE_MESSAGE_CHARS}, {line8, SALE_MESSAGE_CHARS}};
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\"}",
             ZAVRO_TEXT(l[0]), ZAVRO_TEXT(l[1]), ZAVRO_TEXT(l[2]), ZAVRO_TEXT(l[3]), ZAVRO_TEXT(l[4]),
             ZAVRO_TEXT(l[5]), ZAVRO_TEXT(l[6]), ZAVRO_TEXT(l[7]));
    // The eight copies are passed in order; a null line stays null for the operation and shows as
    // an empty field in the log.
    return iSimpleExport([&] {
        return clsZavroInterface.dwPrintSaleMessage(l[0].uch(), l[1].uch(), l[2].uch(), l[3].uch(), l[4].uch(),
                                                    l[5].uch(), l[6].uch(), l[7].uch());
    });
}

// The text is split into at most eight lines; the operation reads no more
// of it than those take.
int ZAVRO_Fiscal_Imprimir_MensagemEX(char* text) {
    // The text is copied up to UNCUT_TEXT_CHARS once. The operation's splitting then works only
    // within that copy.
    return iTextArgumentExport(__func__, text, UNCUT_TEXT_CHARS, &CZavroInterface::dwPrintSaleMessageEX);
}

// The full frame, although the operation sends nothing.
int ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(int line, int type, int p2, int p3, int p4, int p5) {
    vLogName(__func__);
    // All six arguments are ints, so no copies are made and each is logged as "%d".
    vLogLine("HLI {\"%d\", \"%d\", \"%d\", \"%d\", \"%d\", \"%d\"}", line, type, p2, p3, p4, p5);
    return iSimpleExport([&] { return clsZavroInterface.dwSetSaleMessageBarcode(line, type, p2, p3, p4, p5); });
}

int ZAVRO_Fiscal_Mensagem_Aplicacao(char* line1, char* line2) {
    // Identical to the Config export below except for its name line.
    return iApplicationMessagesExport(__func__, line1, line2);
}

int ZAVRO_Config_Mensagem_Aplicacao(char* line1, char* line2) {
    return iApplicationMessagesExport(__func__, line1, line2);
}

// Stores the lines for every later close; no port is used.
int ZAVRO_Config_Mensagem_Aplicacao_Auto(char* line1, char* line2) {
    CApplicationLines lines(line1, line2);
    // The name line uses this fixed text instead of __func__, so calls to this export log under
    // that name.
    vLogName("ZAVRO_Configura_Mensagem_Aplicacao");
    vLogLine("HLI {\"%.*s\", \"%.*s\"}", ZAVRO_TEXT(lines.line1), ZAVRO_TEXT(lines.line2));
    // With Frame::None, stFramed returns the operation's result at once, with no preparation and
    // no closing query. The call is not marked ended, so the plain result line and vCheckLog still
    // follow.
    return iSimpleExport(
        [&] { return clsZavroInterface.dwConfigApplicationMessages(lines.line1.uch(), lines.line2.uch()); },
        Frame::None);
}

// ---- Closing ----

int ZAVRO_Fiscal_Fechar_CupomEx(char* subtotalOut) {
    // Both spellings run dwQuickCloseTicket on a cleared output, with the full frame and "HLO
    // {"rc", "out"}".
    return iTextQueryExport(__func__, subtotalOut, &CZavroInterface::dwQuickCloseTicket);
}

int ZAVRO_Fiscal_Fechar_CupomEX(char* subtotalOut) {
    return iTextQueryExport(__func__, subtotalOut, &CZavroInterface::dwQuickCloseTicket);
}

// Both bools are logged as "T" or "F"; the operation receives them through bFlag.
int ZAVRO_Fiscal_Fechar_Cupom(bool optionBit, bool secondForm) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\"}", pszFlag(optionBit), pszFlag(secondForm));
    return iSimpleExport([&] { return clsZavroInterface.dwCloseTicket(bFlag(optionBit), bFlag(secondForm)); });
}

// CZAVRO_Fiscal_Dados_Usuario and CZAVRO_Fiscal_Fechar_CupomEX stand for
// their siblings.
ZAVRO_ALIAS(CZAVRO_Fiscal_Abrir_Cupom, ZAVRO_Fiscal_Abrir_Cupom);
// Two CZAVRO names share this one target, so both log as ZAVRO_Fiscal_Dados_Consumidor.
ZAVRO_ALIAS(CZAVRO_Fiscal_Dados_Usuario, ZAVRO_Fiscal_Dados_Consumidor);
ZAVRO_ALIAS(CZAVRO_Fiscal_Dados_Consumidor, ZAVRO_Fiscal_Dados_Consumidor);
// An alias has the target's address, and __func__ is fixed in the target's body. A call through
// CZAVRO_Fiscal_Vender_Item therefore writes the name line "HLI ZAVRO_Fiscal_Vender_Item".
ZAVRO_ALIAS(CZAVRO_Fiscal_Vender_Item, ZAVRO_Fiscal_Vender_Item);
ZAVRO_ALIAS(CZAVRO_Fiscal_Vender_Item_AD, ZAVRO_Fiscal_Vender_Item_AD);
ZAVRO_ALIAS(CZAVRO_Fiscal_Vender_ItemEX, ZAVRO_Fiscal_Vender_ItemEX);
ZAVRO_ALIAS(CZAVRO_Fiscal_Obter_SubTotal, ZAVRO_Fiscal_Obter_SubTotal);
ZAVRO_ALIAS(CZAVRO_Fiscal_Pagamento, ZAVRO_Fiscal_Pagamento);
ZAVRO_ALIAS(CZAVRO_Fiscal_Desconto_Acrescimo_Item, ZAVRO_Fiscal_Desconto_Acrescimo_Item);
ZAVRO_ALIAS(CZAVRO_Fiscal_Desconto_Acrescimo_ItemEX, ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX);
ZAVRO_ALIAS(CZAVRO_Fiscal_Desconto_Acrescimo_Subtotal, ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_Cupom, ZAVRO_Fiscal_Cancelar_Cupom);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_CupomEX, ZAVRO_Fiscal_Cancelar_CupomEX);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_Item, ZAVRO_Fiscal_Cancelar_Item);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_Ultimo_Item, ZAVRO_Fiscal_Cancelar_Ultimo_Item);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item, ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX, ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal, ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal);
ZAVRO_ALIAS(CZAVRO_Fiscal_Cancelar_Item_Parcial, ZAVRO_Fiscal_Cancelar_Item_Parcial);
ZAVRO_ALIAS(CZAVRO_Fiscal_Imprimir_Mensagem, ZAVRO_Fiscal_Imprimir_Mensagem);
ZAVRO_ALIAS(CZAVRO_Fiscal_Imprimir_MensagemEX, ZAVRO_Fiscal_Imprimir_MensagemEX);
ZAVRO_ALIAS(CZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem, ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem);
ZAVRO_ALIAS(CZAVRO_Fiscal_Mensagem_Aplicacao, ZAVRO_Fiscal_Mensagem_Aplicacao);
ZAVRO_ALIAS(CZAVRO_Config_Mensagem_Aplicacao, ZAVRO_Config_Mensagem_Aplicacao);
// The alias also inherits the fixed name line, so it logs ZAVRO_Configura_Mensagem_Aplicacao as
// well.
ZAVRO_ALIAS(CZAVRO_Config_Mensagem_Aplicacao_Auto, ZAVRO_Config_Mensagem_Aplicacao_Auto);
ZAVRO_ALIAS(CZAVRO_Fiscal_Fechar_CupomEx, ZAVRO_Fiscal_Fechar_CupomEx);
// This one targets the lowercase-x spelling, not ZAVRO_Fiscal_Fechar_CupomEX, so its name line
// shows ZAVRO_Fiscal_Fechar_CupomEx.
ZAVRO_ALIAS(CZAVRO_Fiscal_Fechar_CupomEX, ZAVRO_Fiscal_Fechar_CupomEx);
ZAVRO_ALIAS(CZAVRO_Fiscal_Fechar_Cupom, ZAVRO_Fiscal_Fechar_Cupom);
