// The printer query exports: the printer's status, tables, totals, counters
// and clock, each read by one operation of the interface object inside the
// frame. Result lines list the result and the outputs, separated by ", ".
#include "api/ExportFrame.h"
#include "link/codes.h"

using namespace zavroapi;

namespace {

// Widths the result lines show of outputs that the export does not clear
// (the caller's buffer may hold no terminator when the operation failed).
constexpr int JOURNAL_TOTAL_WIDTH = static_cast<int>(JOURNAL_TOTAL_SIZE - 1);
// Each width is its size minus the terminator's byte; for example, a size of 12 lets the result
// line show 11 characters.
constexpr int CHANGE_WIDTH = static_cast<int>(CHANGE_SIZE - 1);
// Used for the single-character outputs: the rounding and manufacture flags, the user number and
// the switch byte.
constexpr int ONE_CHARACTER = 1;
constexpr int DLL_VERSION_WIDTH = static_cast<int>(DLL_VERSION_SIZE - 1);
constexpr int TRANSACTION_VAT_TABLE_WIDTH = static_cast<int>(TRANSACTION_VAT_TABLE_SIZE - 1);
constexpr int TAX_SUM_WIDTH = static_cast<int>(TAX_SUM_SIZE - 1);

// The journal totals of both exports: no argument line, the output not
// cleared; the day or month asked for is sent as given.
int iJournalTotalExport(const char* name, char kind, char* when, char* out) {
    // The day text is not cut and appears only in the result line, beside the total.
    CCallerText day(when, UNCUT_TEXT_CHARS);
    vLogName(name);
    // kind goes to the operation as one char; the two journal exports differ only in how they
    // obtain it.
    const int result = iFramed([&] { return clsZavroInterface.dwGetJournalTotal(kind, day.uch(), uchOf(out)); });
    vLogLine("HLO {\"%d\", \"%.*s\", \"%.*s\"}", result, ZAVRO_TEXT(day), JOURNAL_TOTAL_WIDTH, pszShown(out));
    // iEndCall receives the frame's result unchanged.
    return iEndCall(result);
}

}  // namespace

// ---- Single queries: one output, cleared ----

int ZAVRO_Obter_Dados_Usuario(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetUserData); }

// Every query in this group except Obter_Estado_Impressora is iTextQueryExport with one operation
// pointer; changing that pointer is the only difference between them.
int ZAVRO_Obter_Tabela_Aliquotas(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetVatTable); }

int ZAVRO_Obter_Venda_Liquida_ICMS(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetICMSLiquidSale);
}

int ZAVRO_Obter_Venda_Liquida_ISSQN(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetISSQNLiquidSale);
}

int ZAVRO_Obter_Total_ICMS(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetICMSTotal); }

int ZAVRO_Obter_Total_ISSQN(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetISSQNTotal); }

int ZAVRO_Obter_Tabela_Pagamentos(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetPaymentTable);
}

int ZAVRO_Obter_Tabela_NaoFiscais(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetNonFiscalTable);
}

int ZAVRO_Obter_Tabela_Relatorios_Gerenciais(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetManagerReportTable);
}

int ZAVRO_Obter_Total_Cancelado(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetVoidTotal); }

int ZAVRO_Obter_Total_Aliquotas(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetVatTotal); }

int ZAVRO_Obter_Total_Bruto(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetGrossAmount); }

int ZAVRO_Obter_Total_Descontos(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetDiscountTotal);
}

int ZAVRO_Obter_Total_Acrescimos(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetIncreaseTotal);
}

int ZAVRO_Obter_Dados_Impressora(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetPrinterData);
}

int ZAVRO_Obter_Cliche_Usuario(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetUserCliche); }

int ZAVRO_Obter_Data_Hora_Jornada(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetJournalDateTime);
}

int ZAVRO_Obter_Numero_ECF_Loja(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetECFStoreNumber);
}

int ZAVRO_Obter_Hora_Relogio(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetRealTimeClock);
}

int ZAVRO_Obter_Simbolo_Moeda(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetCurrencySymbol);
}

int ZAVRO_Obter_Desconto_Iss(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetIssDiscount); }

int ZAVRO_Obter_Casas_Decimais(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetDecimalPlaces);
}

int ZAVRO_Obter_Contadores(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetCounters); }

// When no printer answers (no port open, as after the file-only exports, or
// the port cannot be opened), the answer is the status record as the failed
// attempt left it, with the validation and return-code words of the call
// before it unless the attempt set words of its own: a caller still reads why
// that call failed. The result stays 1 and the record keeps what is answered.
int ZAVRO_Obter_Estado_Impressora(char* out) {
    CZavroInterface& z = clsZavroInterface;
    // The two words are saved before the frame runs, because the failed attempt may overwrite
    // them; they are the only state carried over from the previous call.
    const int lastValidation = z.iValidationError;
    const int lastReturnCode = z.iReturnCode;
    // The output is cleared before the log and the frame, so nothing an earlier call left in the
    // buffer is shown or returned.
    vClearOutputs({out});
    vLogName(__func__);
    // bNoRead means there is no preparation read; the status query itself is the operation and
    // runs in the full frame.
    const STFRAMED call = stFramed(Frame::Full, bNoRead, EarlyEnd::AsTheFrame,
                                   [&] { return z.dwGetPrinterStatus(uchOf(out)); });
    // Only a failed call with a real output buffer is patched; on success, the answer stays as
    // dwGetPrinterStatus wrote it.
    if (call.iResult != 0 && out != nullptr) {
        // A word is restored only where the attempt left 0: if the previous call set a return code
        // and the attempt set none, the saved code comes back, but a nonzero code from the attempt
        // wins.
        if (z.iValidationError == 0) z.iValidationError = lastValidation;
        if (z.iReturnCode == 0) z.iReturnCode = lastReturnCode;
        // The record, including any restored words, is formatted into the caller's buffer, up to
        // STATUS_TEXT_SIZE bytes.
        z.vFormatStatusRecord(out, STATUS_TEXT_SIZE);
    }
    // The lambda captures out by value, since the result line needs only the pointer.
    return iEndExport(call, [out](int result) { vLogLine("HLO {\"%d\", \"%s\"}", result, pszShown(out)); });
}

int ZAVRO_Obter_GT(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetGrandTotal); }

int ZAVRO_Obter_Linhas_Impressas(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetLinesPrinted);
}

int ZAVRO_Obter_Linhas_Impressas_RG(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetMRLinesPrinted);
}

int ZAVRO_Obter_Linhas_Impressas_CCD(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetCCDLinesPrinted);
}

int ZAVRO_Obter_Linhas_Impressas_Vendas(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetSaleMessagesPrinted);
}

int ZAVRO_Obter_Linhas_Impressas_Pagamentos(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetPaymentMessagesPrinted);
}

int ZAVRO_Obter_Total_Itens_Vendidos(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetTotalItemsSold);
}

int ZAVRO_Obter_Estado_Memoria_Fiscal(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetFiscalMemoryStats);
}

int ZAVRO_Obter_Estado_MFD(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetEJStats); }

int ZAVRO_Obter_Total_Leituras_X_Impressas(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetReportXPrinted);
}

int ZAVRO_Obter_Dados_Jornada(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetJournalData); }

int ZAVRO_Obter_Caracteres_Linha(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetCharsPerLine);
}

int ZAVRO_Obter_Operador(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetOperator); }

int ZAVRO_Obter_Numero_Ultimo_Item(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetLastItemNumber);
}

int ZAVRO_Obter_Estado_Cupom(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwGetTicketStatus); }

int ZAVRO_Obter_Informacao_Ultimo_Documento(char* out) {
    return iTextQueryExport(__func__, out, &CZavroInterface::dwGetLastDocInfo);
}

// ---- Outputs not cleared ----

int ZAVRO_Obter_Total_Troco(char* out) {
    // iKeptTextQueryExport leaves the output as it is and limits the result line to the given
    // width.
    return iKeptTextQueryExport(__func__, out, &CZavroInterface::dwGetChange, CHANGE_WIDTH);
}

int ZAVRO_Obter_Versao_DLL(char* out) {
    // Runs with Frame::NoPort instead of this helper's default frame.
    return iKeptTextQueryExport(__func__, out, &CZavroInterface::dwGetDLLVersion, DLL_VERSION_WIDTH, Frame::NoPort);
}

int ZAVRO_Obter_Estado_Corte_Papel(bool* out) {
    // The flag queries write a bool through the pointer by way of iFlagQueryExport.
    return iFlagQueryExport(__func__, out, &CZavroInterface::dwGetPaperCutStatus);
}

int ZAVRO_Obter_Estado_ReducaoZ_Automatica(bool* out) {
    return iFlagQueryExport(__func__, out, &CZavroInterface::dwGetReportZAutoStatus);
}

int ZAVRO_Obter_Estado_Horario_Verao(bool* out) {
    return iFlagQueryExport(__func__, out, &CZavroInterface::dwGetDayLightSavingMode);
}

int ZAVRO_Obter_Total_Jornada(char kind, char* when, char* out) {
    // kind arrives as a plain char; the EX variant takes it as the first character of a text.
    return iJournalTotalExport(__func__, kind, when, out);
}

// The kind is the first character of its text; a null text sends kind 0.
int ZAVRO_Obter_Total_JornadaEX(char* kind, char* when, char* out) {
    return iJournalTotalExport(__func__, kind != nullptr ? kind[0] : '\0', when, out);
}

int ZAVRO_Obter_Arredonda_Trunca_Fabricacao(char* roundTrunc, char* manufactured) {
    vLogName(__func__);
    // Both outputs are one character each and are not cleared; the result line shows one character
    // of each.
    const int result =
        iFramed([&] { return clsZavroInterface.dwGetRoundTruncManufact(uchOf(roundTrunc), uchOf(manufactured)); });
    vLogLine("HLO {\"%d\", \"%.*s\", \"%.*s\"}", result, ONE_CHARACTER, pszShown(roundTrunc), ONE_CHARACTER,
             pszShown(manufactured));
    return iEndCall(result);
}

// ---- Queries with logic of their own ----

// No output is cleared; each may be null and is then skipped.
int ZAVRO_Obter_Tabela_Aliquotas_Cupom(char* table, char* icmsTax, char* issqnTax) {
    vLogName(__func__);
    // All three outputs go to one operation; the result line shows each only to its width, and the
    // two tax sums share TAX_SUM_WIDTH.
    const int result = iFramed(
        [&] { return clsZavroInterface.dwGetTransactionVatTable(uchOf(table), uchOf(icmsTax), uchOf(issqnTax)); });
    vLogLine("HLO {\"%d\", \"%.*s\", \"%.*s\", \"%.*s\"}", result, TRANSACTION_VAT_TABLE_WIDTH, pszShown(table),
             TAX_SUM_WIDTH, pszShown(icmsTax), TAX_SUM_WIDTH, pszShown(issqnTax));
    return iEndCall(result);
}

int ZAVRO_Obter_Informacao_Item(char* item, char* out) {
    // The item number text is not cut; unlike the journal totals, this export writes an argument
    // line before the query.
    CCallerText number(item, UNCUT_TEXT_CHARS);
    vClearOutputs({out});
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(number));
    const int result = iFramed([&] { return clsZavroInterface.dwGetItemInformation(number.uch(), uchOf(out)); });
    // Since out was cleared first, it is shown whole with %s rather than to a fixed width.
    vLogLine("HLO {\"%d\", \"%s\"}", result, pszShown(out));
    return iEndCall(result);
}

// The status words as bits and the return code with its message. The message
// is looked up also when the call failed (the empty code then has none).
int ZAVRO_Obter_Estado_ImpressoraEX(char* printerBits, char* fiscalBits, char* returnCode, char* message) {
    vClearOutputs({printerBits, fiscalBits, returnCode, message});
    vLogName(__func__);
    // The status query runs inside iWithOutputs, which runs inside the frame; the message output
    // is left for the lookup below.
    const int result = iFramed([&] {
        return iWithOutputs({printerBits, fiscalBits, returnCode, message}, [&] {
            return clsZavroInterface.dwGetPrinterStatusEX(uchOf(printerBits), uchOf(fiscalBits), uchOf(returnCode));
        });
    });
    // The lookup runs after iFramed has returned, outside the frame, and reads returnCode whatever
    // the result was; a null message skips it.
    if (message != nullptr) dwObtemMensagemErro(pszShown(returnCode), message);
    vLogLine("HLO {\"%d\", \"%s\", \"%s\", \"%s\", \"%s\"}", result, pszShown(printerBits), pszShown(fiscalBits),
             pszShown(returnCode), pszShown(message));
    // The lookup's own result is ignored; the export returns the frame's result.
    return iEndCall(result);
}

// No log lines, no port: the message of a return code.
int ZAVRO_Obter_Mensagem_Erro(char* code, char* message) {
    // The message buffer, argument 2, must be present; otherwise 1 is returned before any lookup,
    // and code is not checked here.
    if (clsZavroInterface.dwCheckArguments({{2, message, RULE_PRESENT}}) != 0) return 1;
    // Returns the lookup's own result directly, without a frame or iEndCall.
    return dwObtemMensagemErro(code, message);
}

// ---- Queries on the port as it is: no preparation, no closing query ----

int ZAVRO_Obter_Numero_Usuario(char* out) {
    // Frame::None reads the user number from the port as it is, and the result line shows one
    // character.
    return iKeptTextQueryExport(__func__, out, &CZavroInterface::dwGetUserNumber, ONE_CHARACTER, Frame::None);
}

// One byte without a terminator; the result line shows that byte.
int ZAVRO_Obter_Estado_Microchaves(unsigned char* out) {
    // The cast lets the byte output use the char helper, and the width of one shows that byte even
    // with no terminator.
    return iKeptTextQueryExport(__func__, reinterpret_cast<char*>(out), &CZavroInterface::dwGetDipswitchState,
                                ONE_CHARACTER, Frame::None);
}

int ZAVRO_Obter_Log_Comandos(char* log, char* size) {
    vClearOutputs({log, size});
    vLogName(__func__);
    // There is no iFramed here at all: iWithOutputs runs the log query directly, followed by the
    // result line and iEndCall.
    const int result =
        iWithOutputs({log, size}, [&] { return clsZavroInterface.dwGetCommandLog(uchOf(log), uchOf(size)); });
    // Both outputs were cleared first, so the result line shows them whole with %s.
    vLogLine("HLO {\"%d\", \"%s\", \"%s\"}", result, pszShown(log), pszShown(size));
    return iEndCall(result);
}

// No alias: ZAVRO_Obter_Estado_ImpressoraEX, ZAVRO_Obter_Estado_Microchaves.
ZAVRO_ALIAS(CZAVRO_Obter_Dados_Usuario, ZAVRO_Obter_Dados_Usuario);
// Each CZAVRO_ name here is bound to the ZAVRO_ function of the same name.
ZAVRO_ALIAS(CZAVRO_Obter_Tabela_Aliquotas, ZAVRO_Obter_Tabela_Aliquotas);
ZAVRO_ALIAS(CZAVRO_Obter_Tabela_Aliquotas_Cupom, ZAVRO_Obter_Tabela_Aliquotas_Cupom);
ZAVRO_ALIAS(CZAVRO_Obter_Venda_Liquida_ICMS, ZAVRO_Obter_Venda_Liquida_ICMS);
ZAVRO_ALIAS(CZAVRO_Obter_Venda_Liquida_ISSQN, ZAVRO_Obter_Venda_Liquida_ISSQN);
ZAVRO_ALIAS(CZAVRO_Obter_Total_ICMS, ZAVRO_Obter_Total_ICMS);
ZAVRO_ALIAS(CZAVRO_Obter_Total_ISSQN, ZAVRO_Obter_Total_ISSQN);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Jornada, ZAVRO_Obter_Total_Jornada);
ZAVRO_ALIAS(CZAVRO_Obter_Total_JornadaEX, ZAVRO_Obter_Total_JornadaEX);
ZAVRO_ALIAS(CZAVRO_Obter_Tabela_Pagamentos, ZAVRO_Obter_Tabela_Pagamentos);
ZAVRO_ALIAS(CZAVRO_Obter_Tabela_NaoFiscais, ZAVRO_Obter_Tabela_NaoFiscais);
ZAVRO_ALIAS(CZAVRO_Obter_Tabela_Relatorios_Gerenciais, ZAVRO_Obter_Tabela_Relatorios_Gerenciais);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Cancelado, ZAVRO_Obter_Total_Cancelado);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Aliquotas, ZAVRO_Obter_Total_Aliquotas);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Bruto, ZAVRO_Obter_Total_Bruto);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Descontos, ZAVRO_Obter_Total_Descontos);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Acrescimos, ZAVRO_Obter_Total_Acrescimos);
ZAVRO_ALIAS(CZAVRO_Obter_Dados_Impressora, ZAVRO_Obter_Dados_Impressora);
ZAVRO_ALIAS(CZAVRO_Obter_Cliche_Usuario, ZAVRO_Obter_Cliche_Usuario);
ZAVRO_ALIAS(CZAVRO_Obter_Data_Hora_Jornada, ZAVRO_Obter_Data_Hora_Jornada);
ZAVRO_ALIAS(CZAVRO_Obter_Numero_ECF_Loja, ZAVRO_Obter_Numero_ECF_Loja);
ZAVRO_ALIAS(CZAVRO_Obter_Hora_Relogio, ZAVRO_Obter_Hora_Relogio);
ZAVRO_ALIAS(CZAVRO_Obter_Simbolo_Moeda, ZAVRO_Obter_Simbolo_Moeda);
ZAVRO_ALIAS(CZAVRO_Obter_Desconto_Iss, ZAVRO_Obter_Desconto_Iss);
ZAVRO_ALIAS(CZAVRO_Obter_Casas_Decimais, ZAVRO_Obter_Casas_Decimais);
ZAVRO_ALIAS(CZAVRO_Obter_Contadores, ZAVRO_Obter_Contadores);
ZAVRO_ALIAS(CZAVRO_Obter_Estado_Impressora, ZAVRO_Obter_Estado_Impressora);
ZAVRO_ALIAS(CZAVRO_Obter_GT, ZAVRO_Obter_GT);
ZAVRO_ALIAS(CZAVRO_Obter_Linhas_Impressas, ZAVRO_Obter_Linhas_Impressas);
ZAVRO_ALIAS(CZAVRO_Obter_Linhas_Impressas_RG, ZAVRO_Obter_Linhas_Impressas_RG);
ZAVRO_ALIAS(CZAVRO_Obter_Linhas_Impressas_CCD, ZAVRO_Obter_Linhas_Impressas_CCD);
ZAVRO_ALIAS(CZAVRO_Obter_Linhas_Impressas_Vendas, ZAVRO_Obter_Linhas_Impressas_Vendas);
ZAVRO_ALIAS(CZAVRO_Obter_Linhas_Impressas_Pagamentos, ZAVRO_Obter_Linhas_Impressas_Pagamentos);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Itens_Vendidos, ZAVRO_Obter_Total_Itens_Vendidos);
ZAVRO_ALIAS(CZAVRO_Obter_Estado_Memoria_Fiscal, ZAVRO_Obter_Estado_Memoria_Fiscal);
ZAVRO_ALIAS(CZAVRO_Obter_Estado_MFD, ZAVRO_Obter_Estado_MFD);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Leituras_X_Impressas, ZAVRO_Obter_Total_Leituras_X_Impressas);
ZAVRO_ALIAS(CZAVRO_Obter_Dados_Jornada, ZAVRO_Obter_Dados_Jornada);
ZAVRO_ALIAS(CZAVRO_Obter_Caracteres_Linha, ZAVRO_Obter_Caracteres_Linha);
ZAVRO_ALIAS(CZAVRO_Obter_Operador, ZAVRO_Obter_Operador);
ZAVRO_ALIAS(CZAVRO_Obter_Numero_Ultimo_Item, ZAVRO_Obter_Numero_Ultimo_Item);
ZAVRO_ALIAS(CZAVRO_Obter_Informacao_Item, ZAVRO_Obter_Informacao_Item);
ZAVRO_ALIAS(CZAVRO_Obter_Estado_Cupom, ZAVRO_Obter_Estado_Cupom);
ZAVRO_ALIAS(CZAVRO_Obter_Informacao_Ultimo_Documento, ZAVRO_Obter_Informacao_Ultimo_Documento);
ZAVRO_ALIAS(CZAVRO_Obter_Estado_Corte_Papel, ZAVRO_Obter_Estado_Corte_Papel);
ZAVRO_ALIAS(CZAVRO_Obter_Estado_ReducaoZ_Automatica, ZAVRO_Obter_Estado_ReducaoZ_Automatica);
ZAVRO_ALIAS(CZAVRO_Obter_Estado_Horario_Verao, ZAVRO_Obter_Estado_Horario_Verao);
ZAVRO_ALIAS(CZAVRO_Obter_Total_Troco, ZAVRO_Obter_Total_Troco);
ZAVRO_ALIAS(CZAVRO_Obter_Numero_Usuario, ZAVRO_Obter_Numero_Usuario);
ZAVRO_ALIAS(CZAVRO_Obter_Log_Comandos, ZAVRO_Obter_Log_Comandos);
ZAVRO_ALIAS(CZAVRO_Obter_Arredonda_Trunca_Fabricacao, ZAVRO_Obter_Arredonda_Trunca_Fabricacao);
ZAVRO_ALIAS(CZAVRO_Obter_Versao_DLL, ZAVRO_Obter_Versao_DLL);
ZAVRO_ALIAS(CZAVRO_Obter_Mensagem_Erro, ZAVRO_Obter_Mensagem_Erro);
