// The non-fiscal document exports: the non-fiscal receipt with its
// totalizers, the credit/debit slip, the managerial report with its free
// lines, the cash withdrawal and the change float, and the bar-code line.
// Each runs one operation of the interface object inside the frame; a few
// read the decimal places or the firmware build first.
#include "api/ExportFrame.h"

#include <cstdio>

#include "interface/ReplyNumbers.h"
#include "link/ValidateField.h"

using namespace zavroapi;

namespace {

// The return code of the month-end refusal: "Comando invalido para o estado atual".
constexpr int RETURN_CODE_INVALID_FOR_STATE = 257;
// Firmware builds up to this one cannot open a managerial report in the
// last minutes of a month, and have the subtotal computed by the library.
constexpr int LAST_OLD_BUILD = 243;
// From 23:57:00 on the last day of a month.
constexpr int MONTH_END_TIME = 235700;

// The frame of the exports that read the firmware build (the managerial
// report also the clock) before their operation. The step gives false when
// such a read failed: the call then ends with the closing query alone,
// result 1, no result line and no vCheckLog. Otherwise it leaves the call's
// result in result, as does a failed preparation.
template <typename Step>
bool bBuildFramed(Step step, int& result) {
    result = clsZavroInterface.dwInitialProcess(true);
    if (result != 0) return true;
    const bool stepped = step(result);
    clsZavroInterface.dwCloseSerialPortAuto();
    if (!stepped) result = 1;
    return stepped;
}

// The last minutes of a month (23:57:00 to 23:59:59 of its last day) by
// the printer's clock, DDMMYYYY and HHMMSS; false when the clock cannot be
// read.
bool bReadMonthEnd(bool& monthEnd) {
    unsigned char clock[CLOCK_TEXT_SIZE] = {};
    if (clsZavroInterface.dwGetRealTimeClock(clock) != 0) return false;
    // Each part from its place in the text; a short text leaves parts empty.
    char text[CLOCK_TEXT_SIZE] = {};
    std::snprintf(text, sizeof text, "%s", reinterpret_cast<const char*>(clock));
    char day[3];
    char month[3];
    char year[5];
    char time[7];
    std::snprintf(day, sizeof day, "%.2s", text);
    std::snprintf(month, sizeof month, "%.2s", text + 2);
    std::snprintf(year, sizeof year, "%.4s", text + 4);
    std::snprintf(time, sizeof time, "%.6s", text + 8);
    monthEnd = iReplyNumber32(day) == iMonthDays(uchOf(month), uchOf(year)) && iReplyNumber32(time) >= MONTH_END_TIME;
    return true;
}

}  // namespace

// ---- The non-fiscal receipt ----

int ZAVRO_NaoFiscal_Abrir_Comprovante(char* customerId, char* name, char* address1, char* address2, int position) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%s\", \"%s\", \"%d\"}", pszShown(customerId), pszShown(name), pszShown(address1),
             pszShown(address2), position);
    unsigned char none[] = "";
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalOpenTicket(uchOf(customerId), uchOf(name), uchOf(address1), uchOf(address2),
                                                       position, none, none);
    });
}

int ZAVRO_NaoFiscal_Vender_Item(char* totalizer, char* amount, int decimals) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%d\"}", pszShown(totalizer), pszShown(amount), decimals);
    return iDecimalsFirstExport(
        [&] { return clsZavroInterface.dwNonFiscalSellItem(uchOf(totalizer), uchOf(amount), decimals); });
}

// The printer's subtotal from build 244 on, the library's before.
int ZAVRO_NaoFiscal_Obter_SubTotal(char* out) {
    vClearOutputs({out});
    vLogName(__func__);
    int result = 0;
    const bool logged = bBuildFramed(
        [&](int& operationResult) {
            if (clsZavroInterface.dwCheckBuild() != 0) return false;
            operationResult = clsZavroInterface.iFirmwareBuild > LAST_OLD_BUILD
                                  ? clsZavroInterface.dwNonFiscalTicketSubTotal(uchOf(out))
                                  : clsZavroInterface.dwNonFiscalSubtotal(uchOf(out));
            return true;
        },
        result);
    if (!logged) return result;
    vLogLine("HLO {\"%d\", \"%s\"}", result, pszShown(out));
    return iEndCall(result);
}

int ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%d\", \"%s\", \"%s\"}", pszShown(value), decimals, pszFlag(discount), pszFlag(percent));
    return iDecimalsFirstExport([&] {
        return clsZavroInterface.dwNonFiscalItemDiscountIncrease(uchOf(value), decimals, discount, percent);
    });
}

int ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount, bool percent) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\",\"%d\",\"%s\",\"%s\"}", pszShown(item), pszShown(value), decimals, pszFlag(discount),
             pszFlag(percent));
    return iDecimalsFirstExport([&] {
        return clsZavroInterface.dwNonFiscalItemDistantDiscountIncrease(uchOf(item), uchOf(value), decimals, discount,
                                                                        percent);
    });
}

int ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%d\", \"%s\", \"%s\"}", pszShown(value), decimals, pszFlag(discount), pszFlag(percent));
    return iDecimalsFirstExport([&] {
        return clsZavroInterface.dwNonFiscalTicketDiscountIncrease(uchOf(value), decimals, discount, percent);
    });
}

int ZAVRO_NaoFiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%d\", \"%s\", \"%s\"}", pszShown(payment), pszShown(amount), decimals,
             pszShown(line1), pszShown(line2));
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalPaymentProcess(uchOf(payment), uchOf(amount), decimals, uchOf(line1),
                                                           uchOf(line2));
    });
}

int ZAVRO_NaoFiscal_Cancelar_Pagamento(char* fromPayment, char* toPayment, char* amount, int decimals) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%s\", \"%d\"}", pszShown(fromPayment), pszShown(toPayment), pszShown(amount),
             decimals);
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalVoidPayment(uchOf(fromPayment), uchOf(toPayment), uchOf(amount), decimals);
    });
}

// ---- Voids ----

int ZAVRO_NaoFiscal_Cancelar_Item(char* item) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszShown(item));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalVoidItem(uchOf(item)); });
}

int ZAVRO_NaoFiscal_Cancelar_Ultimo_Item(void) {
    vLogName(__func__);
    char lastItem[] = "0";
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalVoidItem(uchOf(lastItem)); });
}

int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalVoidItemDiscountIncrease(discount); });
}

int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\",\"%s\"}", pszShown(item), pszFlag(discount));
    return iSimpleExport(
        [&] { return clsZavroInterface.dwNonFiscalVoidItemDiscountIncreaseEX(uchOf(item), discount); });
}

int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(bool discount) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(discount));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalVoidTicketDiscountIncrease(discount); });
}

int ZAVRO_NaoFiscal_Cancelar_Comprovante(void) {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwNonFiscalVoidOpenTicket(); });
}

int ZAVRO_NaoFiscal_Cancelar_ComprovanteEX(void) {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwNonFiscalVoidOpenTicketEX(); });
}

// ---- Closing: the receipt, the credit/debit slip, the managerial report ----

namespace {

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

int ZAVRO_NaoFiscal_Abrir_CCD(char* payment, char* amount, int decimals, char* reference) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%d\", \"%s\"}", pszShown(payment), pszShown(amount), decimals,
             pszShown(reference));
    char fifth[] = "0";
    return iDecimalsFirstExport([&] {
        return clsZavroInterface.dwNonFiscalOpenCreditDebitTicket(uchOf(payment), uchOf(amount), decimals,
                                                                  uchOf(reference), uchOf(fifth));
    });
}

int ZAVRO_NaoFiscal_Cancelar_CCD(char* payment, char* amount, int decimals, char* reference, char* coo) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%d\", \"%s\", \"%s\"}", pszShown(payment), pszShown(amount), decimals,
             pszShown(reference), pszShown(coo));
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalVoidCreditDebitTicket(uchOf(payment), uchOf(amount), decimals,
                                                                  uchOf(reference), uchOf(coo));
    });
}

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

// Firmware up to build 243 cannot open a report in the last three minutes
// of a month: the library refuses it with return code 257.
int ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(char* report) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszShown(report));
    int result = 0;
    const bool logged = bBuildFramed(
        [&](int& operationResult) {
            if (clsZavroInterface.dwCheckBuild() != 0) return false;
            bool monthEnd = false;
            if (clsZavroInterface.iFirmwareBuild <= LAST_OLD_BUILD && !bReadMonthEnd(monthEnd)) return false;
            if (monthEnd) {
                clsZavroInterface.vSetInternalState(RETURN_CODE_INVALID_FOR_STATE);
                operationResult = 1;
            } else {
                operationResult = clsZavroInterface.dwNonFiscalOpenManagerReport(uchOf(report));
            }
            return true;
        },
        result);
    if (!logged) return result;
    vLogLine("HLO {\"%d\"}", result);
    return iEndCall(result);
}

int ZAVRO_NaoFiscal_Imprimir_Linha(char* text) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszShown(text));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalPrintLine(uchOf(text)); });
}

int ZAVRO_NaoFiscal_Imprimir_LinhaEX(char* text) {
    vLogName(__func__);
    vLogLine("HLI {\"%.1500s\"}", pszShown(text));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalPrintLineEX(uchOf(text)); });
}

int ZAVRO_NaoFiscal_Imprimir_15Linhas(char* line1, char* line2, char* line3, char* line4, char* line5, char* line6,
                                      char* line7, char* line8, char* line9, char* line10, char* line11,
                                      char* line12, char* line13, char* line14, char* line15) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%s\", \"%s\", \"%s\", \"%s\",\"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\", "
             "\"%s\", \"%s\", \"%s\" }",
             pszShown(line1), pszShown(line2), pszShown(line3), pszShown(line4), pszShown(line5), pszShown(line6),
             pszShown(line7), pszShown(line8), pszShown(line9), pszShown(line10), pszShown(line11),
             pszShown(line12), pszShown(line13), pszShown(line14), pszShown(line15));
    return iSimpleExport([&] {
        return clsZavroInterface.dwNonFiscalPrint15Lines(
            uchOf(line1), uchOf(line2), uchOf(line3), uchOf(line4), uchOf(line5), uchOf(line6), uchOf(line7),
            uchOf(line8), uchOf(line9), uchOf(line10), uchOf(line11), uchOf(line12), uchOf(line13), uchOf(line14),
            uchOf(line15));
    });
}

int ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(int type, int p2, int p3, int p4, int p5, char* data) {
    vLogName(__func__);
    vLogLine("HLI {\"%d\", \"%d\", \"%d\", \"%d\", \"%d\", \"%s\"}", type, p2, p3, p4, p5, pszShown(data));
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalPrintBarCode(type, p2, p3, p4, p5, uchOf(data)); });
}

// ---- Cash withdrawal and change float ----

int ZAVRO_NaoFiscal_Sangria(char* amount, int decimals) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%d\"}", pszShown(amount), decimals);
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalPickUp(uchOf(amount), decimals); });
}

int ZAVRO_NaoFiscal_Fundo_Troco(char* amount, int decimals) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%d\"}", pszShown(amount), decimals);
    return iSimpleExport([&] { return clsZavroInterface.dwNonFiscalLoan(uchOf(amount), decimals); });
}

// ---- Aliases ----

ZAVRO_ALIAS(CZAVRO_NaoFiscal_Abrir_Comprovante, ZAVRO_NaoFiscal_Abrir_Comprovante);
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
