// The fiscal coupon exports: customer data, items, discounts and increases,
// voids, payments, promotional and application messages, the subtotal and
// the close. Each runs its operation of the interface object in the frame;
// the rows below state only their names, log formats and deviations.
#include <cstdio>
#include <cstring>

#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// The subtotal that older firmware gives in the coupon status: 13 digits
// after the document kind (2) and the coupon's COO (6).
constexpr size_t STATUS_SUBTOTAL_AT = 8;
constexpr int STATUS_SUBTOTAL_DIGITS = 13;
constexpr int LAST_BUILD_WITH_STATUS_SUBTOTAL = 243;

// A caller's bool as the byte it passed, for the exports that log it as a number.
int iByteOf(const bool& value) {
    unsigned char byte = 0;
    std::memcpy(&byte, &value, 1);
    return byte;
}

// A sale: the decimal places are made current after the preparation; when
// they cannot be read the call ends there, with vCheckLog and the closing
// query but without a result line.
template <typename Sale>
int iSaleExport(Sale sale) {
    bool noDecimals = false;
    const int result = iFramed([&] {
        if (dwMakeDecimalPlacesCurrent() == 0) return sale();
        noDecimals = true;
        clsZavroInterface.vCheckLog(1);
        return 1;
    });
    if (noDecimals) return 1;
    vLogLine("HLO {\"%d\"}", result);
    return iEndCall(result);
}

// The subtotal as the firmware gives it: from the coupon status up to build
// 243, from the gross amounts after it.
int dwSubtotalByBuild(char* out) {
    if (clsZavroInterface.iFirmwareBuild > LAST_BUILD_WITH_STATUS_SUBTOTAL)
        return clsZavroInterface.dwFiscalTicketSubTotalFromAmount(uchOf(out));
    unsigned char status[TICKET_STATUS_SIZE];
    const int result = clsZavroInterface.dwGetTicketStatus(status);
    const char* text = reinterpret_cast<const char*>(status);
    if (result == 0 && std::strlen(text) >= STATUS_SUBTOTAL_AT + STATUS_SUBTOTAL_DIGITS)
        std::snprintf(out, SUBTOTAL_FIELD_SIZE, "%.*s", STATUS_SUBTOTAL_DIGITS, text + STATUS_SUBTOTAL_AT);
    return result;
}

int iQuickCloseExport(const char* name, char* subtotalOut) {
    vClearOutputs({subtotalOut});
    vLogName(name);
    const int result = iFramed([&] { return clsZavroInterface.dwQuickCloseTicket(uchOf(subtotalOut)); });
    vLogLine("HLO {\"%d\", \"%s\"}", result, pszShown(subtotalOut));
    return iEndCall(result);
}

int iApplicationMessagesExport(const char* name, char* line1, char* line2) {
    vLogName(name);
    vLogLine("HLI {\"%s\", \"%s\"}", pszShown(line1), pszShown(line2));
    return iSimpleExport([&] { return clsZavroInterface.dwSendApplicationMessages(uchOf(line1), uchOf(line2)); });
}

}  // namespace

// ---- Opening and customer data ----

int ZAVRO_Fiscal_Abrir_Cupom(char* customerId, char* name, char* address1, char* address2, int position) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%s\",\"%s\",\"%d\"}", pszShown(customerId), pszShown(name), pszShown(address1),
             pszShown(address2), position);
    unsigned char none[] = "";
    return iSimpleExport([&] {
        return clsZavroInterface.dwOpenFiscalTicket(uchOf(customerId), uchOf(name), uchOf(address1), uchOf(address2),
                                                    position, none, none);
    });
}

int ZAVRO_Fiscal_Dados_Consumidor(char* customerId, char* name, char* address1, char* address2, int position) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%s\",\"%s\",\"%d\"}", pszShown(customerId), pszShown(name), pszShown(address1),
             pszShown(address2), position);
    return iSimpleExport([&] {
        return clsZavroInterface.dwSendCustomerData(uchOf(customerId), uchOf(name), uchOf(address1), uchOf(address2),
                                                    position);
    });
}

// The same export under a second name (its log lines name the first).
ZAVRO_ALIAS(ZAVRO_Fiscal_Dados_Usuario, ZAVRO_Fiscal_Dados_Consumidor);

// ---- Items ----

int ZAVRO_Fiscal_Vender_Item(char* code, char* description, char* quantity, int quantityDecimals, char* unit,
                             char* unitPrice, int priceDecimals, char* tax, int option) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%s\",\"%d\",\"%s\",\"%s\",\"%d\",\"%s\",\"%d\"}", pszShown(code),
             pszShown(description), pszShown(quantity), quantityDecimals, pszShown(unit), pszShown(unitPrice),
             priceDecimals, pszShown(tax), option);
    return iSaleExport([&] {
        return clsZavroInterface.dwSellItem(uchOf(code), uchOf(description), uchOf(quantity), quantityDecimals,
                                            uchOf(unit), uchOf(unitPrice), priceDecimals, uchOf(tax), option);
    });
}

int ZAVRO_Fiscal_Vender_Item_AD(char* code, char* description, char* quantity, int quantityDecimals, char* unit,
                                char* unitPrice, int priceDecimals, char* tax, int option, int flag1, int flag2) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%s\",\"%d\",\"%s\",\"%s\",\"%d\",\"%s\",\"%d\",\"%d\",\"%d\"}", pszShown(code),
             pszShown(description), pszShown(quantity), quantityDecimals, pszShown(unit), pszShown(unitPrice),
             priceDecimals, pszShown(tax), option, flag1, flag2);
    return iSimpleExport([&] {
        return clsZavroInterface.dwSellItemAD(uchOf(code), uchOf(description), uchOf(quantity), quantityDecimals,
                                              uchOf(unit), uchOf(unitPrice), priceDecimals, uchOf(tax), option, flag1,
                                              flag2);
    });
}

int ZAVRO_Fiscal_Vender_ItemEX(char* code, char* description, char* quantity, int quantityDecimals, char* unit,
                               char* unitPrice, int priceDecimals, char* tax, int option, bool markDescription) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%s\",\"%d\",\"%s\",\"%s\",\"%d\",\"%s\",\"%d\",\"%d\"}", pszShown(code),
             pszShown(description), pszShown(quantity), quantityDecimals, pszShown(unit), pszShown(unitPrice),
             priceDecimals, pszShown(tax), option, iByteOf(markDescription));
    return iSaleExport([&] {
        return clsZavroInterface.dwSellItemEX(uchOf(code), uchOf(description), uchOf(quantity), quantityDecimals,
                                              uchOf(unit), uchOf(unitPrice), priceDecimals, uchOf(tax), option,
                                              bFlag(markDescription));
    });
}

// ---- Subtotal ----

// The build is read first when it is not known; when that fails the call
// ends after the closing query, without a result line and without vCheckLog.
int ZAVRO_Fiscal_Obter_SubTotal(char* out) {
    vClearOutputs({out});
    vLogName(__func__);
    bool noBuild = false;
    const int result = iFramed([&] {
        if (clsZavroInterface.dwCheckBuild() != 0) {
            noBuild = true;
            return 1;
        }
        return iWithOutputs({out}, [&] { return dwSubtotalByBuild(out); });
    });
    if (noBuild) return 1;
    vLogLine("HLO {\"%d\", \"%s\"}", result, pszShown(out));
    return iEndCall(result);
}

// ---- Payment ----

int ZAVRO_Fiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%d\",\"%s\",\"%s\"}", pszShown(payment), pszShown(amount), decimals,
             pszShown(line1), pszShown(line2));
    return iSimpleExport([&] {
        return clsZavroInterface.dwPaymentProccess(uchOf(payment), uchOf(amount), decimals, uchOf(line1),
                                                   uchOf(line2));
    });
}

// ---- Discounts and increases ----

int ZAVRO_Fiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%d\",\"%s\",\"%s\"}", pszShown(value), decimals, pszFlag(discount), pszFlag(percent));
    return iDecimalsFirstExport([&] {
        return clsZavroInterface.dwItemDiscountIncrease(uchOf(value), decimals, bFlag(discount), bFlag(percent));
    });
}

int ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount, bool percent) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%d\",\"%s\",\"%s\"}", pszShown(item), pszShown(value), decimals, pszFlag(discount),
             pszFlag(percent));
    return iDecimalsFirstExport([&] {
        return clsZavroInterface.dwItemDistantDiscountIncrease(uchOf(item), uchOf(value), decimals, bFlag(discount),
                                                               bFlag(percent));
    });
}

int ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%d\",\"%s\",\"%s\"}", pszShown(value), decimals, pszFlag(discount), pszFlag(percent));
    return iDecimalsFirstExport([&] {
        return clsZavroInterface.dwTicketDiscountIncrease(uchOf(value), decimals, bFlag(discount), bFlag(percent));
    });
}

// ---- Voids ----

int ZAVRO_Fiscal_Cancelar_Cupom() {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwVoidTicket(); });
}

int ZAVRO_Fiscal_Cancelar_CupomEX() {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwVoidTicketEX(); });
}

int ZAVRO_Fiscal_Cancelar_Item(char* item) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszShown(item));
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItem(uchOf(item)); });
}

int ZAVRO_Fiscal_Cancelar_Ultimo_Item() {
    vLogName(__func__);
    // The void names the last item "000".
    char lastItem[] = "000";
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItem(uchOf(lastItem)); });
}

int ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item(bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItemDiscountIncrease(bFlag(discount)); });
}

int ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\"}", pszShown(item), pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItemDiscountIncreaseEX(uchOf(item), bFlag(discount)); });
}

int ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwVoidTicketDiscountIncrease(bFlag(discount)); });
}

int ZAVRO_Fiscal_Cancelar_Item_Parcial(char* item, char* quantity, int decimals) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%d\"}", pszShown(item), pszShown(quantity), decimals);
    return iSimpleExport([&] { return clsZavroInterface.dwVoidItemPartial(uchOf(item), uchOf(quantity), decimals); });
}

// ---- Messages ----

int ZAVRO_Fiscal_Imprimir_Mensagem(char* line1, char* line2, char* line3, char* line4, char* line5, char* line6,
                                   char* line7, char* line8) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\"}", pszShown(line1), pszShown(line2),
             pszShown(line3), pszShown(line4), pszShown(line5), pszShown(line6), pszShown(line7), pszShown(line8));
    return iSimpleExport([&] {
        return clsZavroInterface.dwPrintSaleMessage(uchOf(line1), uchOf(line2), uchOf(line3), uchOf(line4),
                                                    uchOf(line5), uchOf(line6), uchOf(line7), uchOf(line8));
    });
}

int ZAVRO_Fiscal_Imprimir_MensagemEX(char* text) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszShown(text));
    return iSimpleExport([&] { return clsZavroInterface.dwPrintSaleMessageEX(uchOf(text)); });
}

// The full frame, although the operation sends nothing.
int ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(int line, int type, int p2, int p3, int p4, int p5) {
    vLogName(__func__);
    vLogLine("HLI {\"%d\", \"%d\", \"%d\", \"%d\", \"%d\", \"%d\"}", line, type, p2, p3, p4, p5);
    return iSimpleExport([&] { return clsZavroInterface.dwSetSaleMessageBarcode(line, type, p2, p3, p4, p5); });
}

int ZAVRO_Fiscal_Mensagem_Aplicacao(char* line1, char* line2) {
    return iApplicationMessagesExport(__func__, line1, line2);
}

int ZAVRO_Config_Mensagem_Aplicacao(char* line1, char* line2) {
    return iApplicationMessagesExport(__func__, line1, line2);
}

// Stores the lines for every later close; no port is used.
int ZAVRO_Config_Mensagem_Aplicacao_Auto(char* line1, char* line2) {
    vLogName("ZAVRO_Configura_Mensagem_Aplicacao");
    vLogLine("HLI {\"%s\", \"%s\"}", pszShown(line1), pszShown(line2));
    return iSimpleExport([&] { return clsZavroInterface.dwConfigApplicationMessages(uchOf(line1), uchOf(line2)); },
                         Frame::None);
}

// ---- Closing ----

int ZAVRO_Fiscal_Fechar_CupomEx(char* subtotalOut) { return iQuickCloseExport(__func__, subtotalOut); }

int ZAVRO_Fiscal_Fechar_CupomEX(char* subtotalOut) { return iQuickCloseExport(__func__, subtotalOut); }

int ZAVRO_Fiscal_Fechar_Cupom(bool optionBit, bool secondForm) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\"}", pszFlag(optionBit), pszFlag(secondForm));
    return iSimpleExport([&] { return clsZavroInterface.dwCloseTicket(bFlag(optionBit), bFlag(secondForm)); });
}

// CZAVRO_Fiscal_Dados_Usuario and CZAVRO_Fiscal_Fechar_CupomEX stand for
// their siblings.
ZAVRO_ALIAS(CZAVRO_Fiscal_Abrir_Cupom, ZAVRO_Fiscal_Abrir_Cupom);
ZAVRO_ALIAS(CZAVRO_Fiscal_Dados_Usuario, ZAVRO_Fiscal_Dados_Consumidor);
ZAVRO_ALIAS(CZAVRO_Fiscal_Dados_Consumidor, ZAVRO_Fiscal_Dados_Consumidor);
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
ZAVRO_ALIAS(CZAVRO_Config_Mensagem_Aplicacao_Auto, ZAVRO_Config_Mensagem_Aplicacao_Auto);
ZAVRO_ALIAS(CZAVRO_Fiscal_Fechar_CupomEx, ZAVRO_Fiscal_Fechar_CupomEx);
ZAVRO_ALIAS(CZAVRO_Fiscal_Fechar_CupomEX, ZAVRO_Fiscal_Fechar_CupomEx);
ZAVRO_ALIAS(CZAVRO_Fiscal_Fechar_Cupom, ZAVRO_Fiscal_Fechar_Cupom);
