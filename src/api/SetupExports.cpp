// The setup exports: the printer's tables, clock, operator, owner data,
// spacing, logo, paper cut, automatic Z report, daylight-saving time, serial
// speed and rounding, each in the frame or in its own order of the frame's
// steps; the library's own settings (EAD signing, the automatic file modes,
// the customer-programme message) and the Sintegra and PAF-ECF data, which
// need no printer; and the registry pair, which this platform keeps empty.
#include <cstdio>
#include <cstring>
#include <string>

#include "api/ExportFrame.h"
#include "interface/FirmwareBuilds.h"

using namespace zavroapi;

namespace {

// Widths to which the exports read their texts.
constexpr size_t SETUP_NAME_CHARS = 40;       // reports, payment means, totalizers
constexpr size_t LOGO_DATA_CHARS = 1441;      // the logo's hexadecimal text
constexpr size_t HEADER_LINE_CHARS = 56;      // an owner's header line
constexpr size_t OPERATOR_CHARS = 20;

// The Sintegra establishment data in the exports' order, and the PAF-ECF
// identification.
constexpr size_t SINTEGRA_WIDTHS[] = {35, 34, 5, 22, 15, 30, 8, 2, 10, 12, 28};
constexpr size_t PAF_WIDTHS[] = {14, 14, 14, 40, 40, 10, 32, 4};

// An int argument as its argument line shows it; a null pointer as nothing.
struct CShownNumber {
    char sz[16] = "";
    explicit CShownNumber(const int* value) {
        if (value != nullptr) std::snprintf(sz, sizeof sz, "%d", *value);
    }
};

// The end of a call that closes after its log: the result line, vCheckLog,
// then the closing status query.
int iEndThenClose(int result) {
    vLogResult(result);
    clsZavroInterface.vCheckLog(result);
    clsZavroInterface.dwCloseSerialPortAuto();
    return result;
}

// Exports that prepare before they log anything: a failed preparation returns
// its result with no log line at all. Then the name line, the argument line,
// the operation and the end of iEndThenClose.
template <typename ArgumentLine, typename Operation>
int iPreparedFirstExport(const char* name, ArgumentLine argumentLine, Operation operation) {
    const int prepared = clsZavroInterface.dwInitialProcess(true);
    if (prepared != 0) return prepared;
    vLogName(name);
    argumentLine();
    return iEndThenClose(operation());
}

// The deletions of a tax rate and of a managerial report: name and argument
// lines first, then the preparation, whose failure ends the call without a
// result line.
template <typename Operation>
int iLoggedFirstExport(const char* name, CCallerText& text, Operation operation) {
    vLogName(name);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(text));
    const int prepared = clsZavroInterface.dwInitialProcess(true);
    if (prepared != 0) return prepared;
    return iEndThenClose(operation(text.uch()));
}

// A library setting: no preparation and no closing query.
int iSwitchExport(const char* name, int on, NumberOperation operation) {
    return iNumberArgumentExport(name, on, operation, Frame::None);
}

// One bool, full frame.
int iFlagSettingExport(const char* name, const bool& on, int (CZavroInterface::*operation)(bool)) {
    vLogName(name);
    vLogLine("HLI {\"%s\"}", pszFlag(on));
    return iSimpleExport([&] { return (clsZavroInterface.*operation)(bFlag(on)); });
}

}  // namespace

// ---- Printer setup, full frame ----

int ZAVRO_Config_Aliquota(char* rate, bool flag) {
    CCallerText value(rate, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%s\"}", ZAVRO_TEXT(value), pszFlag(flag));
    return iSimpleExport([&] { return clsZavroInterface.dwAddVat(value.uch(), bFlag(flag)); });
}

int ZAVRO_Config_Relatorio_Gerencial(char* name) {
    return iTextArgumentExport(__func__, name, SETUP_NAME_CHARS, &CZavroInterface::dwAddManagerReport);
}

int ZAVRO_Config_Forma_Pagamento(bool flag, char* index, char* name) {
    CCallerText number(index, UNCUT_TEXT_CHARS);
    CCallerText payment(name, SETUP_NAME_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%.*s\", \"%.*s\"}", pszFlag(flag), ZAVRO_TEXT(number), ZAVRO_TEXT(payment));
    return iSimpleExport([&] { return clsZavroInterface.dwAddPayment(bFlag(flag), number.uch(), payment.uch()); });
}

int ZAVRO_Config_Forma_PagamentoEX(bool flag, char* name) {
    CCallerText payment(name, SETUP_NAME_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%s\", \"%.*s\"}", pszFlag(flag), ZAVRO_TEXT(payment));
    return iSimpleExport([&] { return clsZavroInterface.dwAddPaymentEX(bFlag(flag), payment.uch()); });
}

// The index points to the int that receives the new totalizer's number; the
// argument line shows what it held on entry.
int ZAVRO_Config_Totalizador_NaoFiscal(char* name, int* index) {
    CCallerText totalizer(name, SETUP_NAME_CHARS);
    const CShownNumber entry(index);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%s\"}", ZAVRO_TEXT(totalizer), entry.sz);
    return iSimpleExport([&] { return clsZavroInterface.dwAddNonFiscalTotalizer(totalizer.uch(), index); });
}

int ZAVRO_Config_Corte_Papel(bool on) { return iFlagSettingExport(__func__, on, &CZavroInterface::dwSetupPaperCut); }

// The toggle, then (when the printer took it) the journal-dump work-around
// flag is read again; that reading is the call's result.
int ZAVRO_Config_Horario_Verao() {
    vLogName(__func__);
    return iSimpleExport([] {
        const int result = clsZavroInterface.dwDayLightSavingMode();
        return result != 0 ? result : clsZavroInterface.dwSetLMFFirmwareBug();
    });
}

int ZAVRO_Config_Espaco_Entre_Documentos(char* lines) {
    return iTextArgumentExport(__func__, lines, UNCUT_TEXT_CHARS, &CZavroInterface::dwSetLinesBetweenTickets);
}

int ZAVRO_Config_Espaco_Entre_Linhas(char* spacing) {
    CCallerText value(spacing, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(value));
    return iSimpleExport([&] { return clsZavroInterface.dwSetSpacesBetweenLines(value.uch(), 0); });
}

int ZAVRO_Config_Logotipo(char* data, int value, char* text) {
    CCallerText logo(data, LOGO_DATA_CHARS);
    CCallerText caption(text, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%d\", \"%.*s\"}", ZAVRO_TEXT(logo), value, ZAVRO_TEXT(caption));
    return iSimpleExport([&] { return clsZavroInterface.dwSendBitmap(logo.uch(), value, caption.uch()); });
}

int ZAVRO_Config_Habilita_Logotipo(bool on) {
    return iFlagSettingExport(__func__, on, &CZavroInterface::dwPrintBitmap);
}

int ZAVRO_Config_ReducaoZ_Automatica(bool on) {
    return iFlagSettingExport(__func__, on, &CZavroInterface::dwSetReportZAuto);
}

int ZAVRO_Config_Operador(char* name) {
    CCallerText operatorName(name, OPERATOR_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(operatorName));
    return iSimpleExport([&] { return clsZavroInterface.dwSetOperator(operatorName.uch(), false); });
}

// The current operator is asked first only on the builds that can tell it;
// a build that cannot be read ends the call after the closing query, without
// a result line.
int ZAVRO_Config_OperadorEX(char* name, int checkFirst) {
    CCallerText operatorName(name, OPERATOR_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%d\"}", ZAVRO_TEXT(operatorName), checkFirst);
    return iSimpleExport(bReadBuild, EarlyEnd::AfterClosingQuery, [&] {
        const bool check = firmware::bCanSkipSameOperator(clsZavroInterface.iFirmwareBuild) && checkFirst != 0;
        return clsZavroInterface.dwSetOperator(operatorName.uch(), check);
    });
}

int ZAVRO_Config_Serial_Impressora(char* speed) {
    return iTextArgumentExport(__func__, speed, UNCUT_TEXT_CHARS, &CZavroInterface::dwConfigSerialPort);
}

// ---- Printer setup in an order of its own ----

// On the port as it is: no preparation and no closing query. The caller's
// date and time are rewritten as DDMMYYYY and HHMMSS where that form is not
// longer than what they hold.
int ZAVRO_Ajustar_Relogio(char* date, char* time, bool flag) {
    CCallerText day(date, CLOCK_DATE_CHARS);
    CCallerText hour(time, CLOCK_TIME_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%s\"}", ZAVRO_TEXT(day), ZAVRO_TEXT(hour), pszFlag(flag));
    const std::string dateGiven = day.pszShown();
    const std::string timeGiven = hour.pszShown();
    return iSimpleExport(
        [&] {
            const int result = clsZavroInterface.dwSetClock(day.uch(), hour.uch(), bFlag(flag));
            vGiveBack(date, day, dateGiven);
            vGiveBack(time, hour, timeGiven);
            return result;
        },
        Frame::None);
}

int ZAVRO_Config_Arredonda_Trunca_Fabricacao(char* roundTrunc, char* manufactured) {
    CCallerText rounding(roundTrunc, UNCUT_TEXT_CHARS);
    CCallerText manufacture(manufactured, UNCUT_TEXT_CHARS);
    return iPreparedFirstExport(
        "ZAVRO_Config_Round_Trunc_Manufact",
        [&] { vLogLine("HLI {\"%.*s\", \"%.*s\"}", ZAVRO_TEXT(rounding), ZAVRO_TEXT(manufacture)); },
        [&] { return clsZavroInterface.dwConfigRoundTruncManufact(rounding.uch(), manufacture.uch()); });
}

// The four header lines, an empty fifth text, then data5 and data6.
int ZAVRO_Configurar_Usuario(char* line1, char* line2, char* line3, char* line4, char* data5, char* data6) {
    CCallerText l1(line1, HEADER_LINE_CHARS), l2(line2, HEADER_LINE_CHARS), l3(line3, HEADER_LINE_CHARS),
        l4(line4, HEADER_LINE_CHARS), d5(data5, UNCUT_TEXT_CHARS), d6(data6, UNCUT_TEXT_CHARS);
    char empty[] = "";
    return iPreparedFirstExport(
        __func__,
        [&] {
            vLogLine("HLI {\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\"}", ZAVRO_TEXT(l1), ZAVRO_TEXT(l2),
                     ZAVRO_TEXT(l3), ZAVRO_TEXT(l4), ZAVRO_TEXT(d5), ZAVRO_TEXT(d6));
        },
        [&] {
            return clsZavroInterface.dwSetUserData(l1.uch(), l2.uch(), l3.uch(), l4.uch(), uchOf(empty), d5.uch(),
                                                   d6.uch());
        });
}

int ZAVRO_Excluir_Aliquota(char* rate) {
    CCallerText value(rate, UNCUT_TEXT_CHARS);
    return iLoggedFirstExport("ZAVRO_Delete_Vat", value,
                              [](unsigned char* text) { return clsZavroInterface.dwEraseVat(text); });
}

int ZAVRO_Excluir_Relatorio_Gerencial(char* report) {
    CCallerText value(report, UNCUT_TEXT_CHARS);
    return iLoggedFirstExport("ZAVRO_Delete_Manager_Report", value,
                              [](unsigned char* text) { return clsZavroInterface.dwEraseManagerReport(text); });
}

int ZAVRO_Excluir_Forma_Pagamento(char* payment) {
    CCallerText value(payment, UNCUT_TEXT_CHARS);
    return iPreparedFirstExport(
        "ZAVRO_Delete_Payment", [&] { vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(value)); },
        [&] { return clsZavroInterface.dwErasePayment(value.uch()); });
}

int ZAVRO_Excluir_NaoFiscal(char* totalizer) {
    CCallerText value(totalizer, UNCUT_TEXT_CHARS);
    return iPreparedFirstExport(
        "ZAVRO_Delete_Non_Fiscal", [&] { vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(value)); },
        [&] { return clsZavroInterface.dwEraseNonFiscalTotalizer(value.uch()); });
}

// ---- The registry this platform does not have ----

// Stores nothing; 0. The closing status query runs even with no port open.
int ZAVRO_Config_Valor_Registro(unsigned char* key, unsigned char* value) {
    CCallerText name(reinterpret_cast<const char*>(key), UNCUT_TEXT_CHARS);
    CCallerText setting(reinterpret_cast<const char*>(value), UNCUT_TEXT_CHARS);
    const int prepared = clsZavroInterface.dwInitialProcess(false);
    if (prepared != 0) return prepared;
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\"}", ZAVRO_TEXT(name), ZAVRO_TEXT(setting));
    return iEndThenClose(clsZavroInterface.dwConfigRegisterValue(name.uch(), setting.uch()));
}

// Writes nothing; 1. The result line shows the value buffer as it came.
int ZAVRO_Obter_Valor_Registro(unsigned char* key, unsigned char* value) {
    CCallerText name(reinterpret_cast<const char*>(key), UNCUT_TEXT_CHARS);
    const int prepared = clsZavroInterface.dwInitialProcess(false);
    if (prepared != 0) return prepared;
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(name));
    const int result = clsZavroInterface.dwGetRegisterValue(name.uch(), value);
    CCallerText shown(reinterpret_cast<const char*>(value), UNCUT_TEXT_CHARS);
    vLogLine("HLO {\"%d\", \"%.*s\"}", result, ZAVRO_TEXT(shown));
    clsZavroInterface.vCheckLog(result);
    clsZavroInterface.dwCloseSerialPortAuto();
    return result;
}

// ---- The library's own settings: no printer ----

// Only the bool's low byte counts.
int ZAVRO_Config_Habilita_EAD(bool on) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(on));
    return iSimpleExport(
        [&] {
            clsZavroInterface.dwInitialProcess(false);
            return clsZavroInterface.dwEnableEAD(bFlag(on));
        },
        Frame::None);
}

int ZAVRO_Config_Habilita_CAT52_Auto(int on) {
    return iSwitchExport(__func__, on, &CZavroInterface::dwZavroEnableCAT52);
}

int ZAVRO_Config_Habilita_RJSSER16_Auto(int on) {
    return iSwitchExport(__func__, on, &CZavroInterface::dwZavroEnableRJSSER16);
}

int ZAVRO_Config_Habilita_Mensagem_Cupom_Mania(int on) {
    return iSwitchExport(__func__, on, &CZavroInterface::dwZavroEnableCupomManiaMessage);
}

int ZAVRO_Config_Habilita_PAFECF_Auto(int on) {
    return iSwitchExport(__func__, on, &CZavroInterface::dwZavroEnablePAFECF);
}

int ZAVRO_Config_Habilita_Sintegra_Auto(int on) {
    return iSwitchExport(__func__, on, &CZavroInterface::dwZavroEnableSintegra);
}

// ---- The segmented journal download ----

namespace {

// A library setting in the whole frame: the port opened, the closing status
// query sent. The argument line shows the bool's byte.
int iSpreadDownloadExport(const char* name, const bool& on) {
    vLogName(name);
    vLogLine("HLI {\"%d\"}", iFlagByte(on));
    return iSimpleExport([&] { return clsZavroInterface.dwZavroActiveMFDSpreadDownload(bFlag(on)); });
}

}  // namespace

int ZAVRO_Download_Segmentado_MFD(bool on) { return iSpreadDownloadExport(__func__, on); }

int ZAVRO_Config_Download_Segmentado_MFD(bool on) { return iSpreadDownloadExport(__func__, on); }

// ---- Data of the generated files ----

// A missing argument ends the call at once (1, no result line). The result
// line shows 1 when the company name, the city or the state is empty (the
// object's record then stays as it was; the day journal takes the values
// all the same); the result is 0.
int ZAVRO_Config_Dados_Sintegra(char* companyName, char* street, char* number, char* complement, char* district,
                                char* city, char* zipCode, char* state, char* fax, char* telephone, char* contact) {
    char* given[] = {companyName, street, number, complement, district, city, zipCode, state, fax, telephone, contact};
    static_assert(sizeof given / sizeof given[0] == sizeof SINTEGRA_WIDTHS / sizeof SINTEGRA_WIDTHS[0],
                  "a width for every text");
    CCallerText t[] = {{given[0], SINTEGRA_WIDTHS[0]}, {given[1], SINTEGRA_WIDTHS[1]}, {given[2], SINTEGRA_WIDTHS[2]},
                       {given[3], SINTEGRA_WIDTHS[3]}, {given[4], SINTEGRA_WIDTHS[4]}, {given[5], SINTEGRA_WIDTHS[5]},
                       {given[6], SINTEGRA_WIDTHS[6]}, {given[7], SINTEGRA_WIDTHS[7]}, {given[8], SINTEGRA_WIDTHS[8]},
                       {given[9], SINTEGRA_WIDTHS[9]}, {given[10], SINTEGRA_WIDTHS[10]}};
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\"}",
             ZAVRO_TEXT(t[0]), ZAVRO_TEXT(t[1]), ZAVRO_TEXT(t[2]), ZAVRO_TEXT(t[3]), ZAVRO_TEXT(t[4]),
             ZAVRO_TEXT(t[5]), ZAVRO_TEXT(t[6]), ZAVRO_TEXT(t[7]), ZAVRO_TEXT(t[8]), ZAVRO_TEXT(t[9]),
             ZAVRO_TEXT(t[10]));
    for (char* text : given)
        if (text == nullptr) return 1;
    const int refused = clsZavroInterface.dwConfigSintegraData(t[0].psz(), t[1].psz(), t[2].psz(), t[3].psz(),
                                                               t[4].psz(), t[5].psz(), t[6].psz(), t[7].psz(),
                                                               t[8].psz(), t[9].psz(), t[10].psz());
    vLogResult(refused);
    clsZavroInterface.vCheckLog(refused);
    return 0;
}

// The result line shows the operation's result; the call's is 0.
int ZAVRO_Config_Dados_PAFECF(char* cnpj, char* stateRegistration, char* cityRegistration, char* companyName,
                              char* applicationName, char* version, char* md5, char* erVersion) {
    CCallerText t[] = {{cnpj, PAF_WIDTHS[0]},           {stateRegistration, PAF_WIDTHS[1]},
                       {cityRegistration, PAF_WIDTHS[2]}, {companyName, PAF_WIDTHS[3]},
                       {applicationName, PAF_WIDTHS[4]},  {version, PAF_WIDTHS[5]},
                       {md5, PAF_WIDTHS[6]},              {erVersion, PAF_WIDTHS[7]}};
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\",\"%.*s\"}", ZAVRO_TEXT(t[0]),
             ZAVRO_TEXT(t[1]), ZAVRO_TEXT(t[2]), ZAVRO_TEXT(t[3]), ZAVRO_TEXT(t[4]), ZAVRO_TEXT(t[5]),
             ZAVRO_TEXT(t[6]), ZAVRO_TEXT(t[7]));
    const int result = clsZavroInterface.dwConfigPAFECFData(t[0].uch(), t[1].uch(), t[2].uch(), t[3].uch(), t[4].uch(),
                                                            t[5].uch(), t[6].uch(), t[7].uch());
    vLogResult(result);
    clsZavroInterface.vCheckLog(result);
    return 0;
}

// No alias: ZAVRO_Config_Valor_Registro, ZAVRO_Obter_Valor_Registro.
ZAVRO_ALIAS(CZAVRO_Config_Aliquota, ZAVRO_Config_Aliquota);
ZAVRO_ALIAS(CZAVRO_Config_Relatorio_Gerencial, ZAVRO_Config_Relatorio_Gerencial);
ZAVRO_ALIAS(CZAVRO_Config_Forma_Pagamento, ZAVRO_Config_Forma_Pagamento);
ZAVRO_ALIAS(CZAVRO_Config_Forma_PagamentoEX, ZAVRO_Config_Forma_PagamentoEX);
ZAVRO_ALIAS(CZAVRO_Config_Totalizador_NaoFiscal, ZAVRO_Config_Totalizador_NaoFiscal);
ZAVRO_ALIAS(CZAVRO_Config_Corte_Papel, ZAVRO_Config_Corte_Papel);
ZAVRO_ALIAS(CZAVRO_Config_Horario_Verao, ZAVRO_Config_Horario_Verao);
ZAVRO_ALIAS(CZAVRO_Config_Espaco_Entre_Documentos, ZAVRO_Config_Espaco_Entre_Documentos);
ZAVRO_ALIAS(CZAVRO_Config_Espaco_Entre_Linhas, ZAVRO_Config_Espaco_Entre_Linhas);
ZAVRO_ALIAS(CZAVRO_Config_Logotipo, ZAVRO_Config_Logotipo);
ZAVRO_ALIAS(CZAVRO_Config_Habilita_Logotipo, ZAVRO_Config_Habilita_Logotipo);
ZAVRO_ALIAS(CZAVRO_Config_ReducaoZ_Automatica, ZAVRO_Config_ReducaoZ_Automatica);
ZAVRO_ALIAS(CZAVRO_Config_Operador, ZAVRO_Config_Operador);
ZAVRO_ALIAS(CZAVRO_Config_OperadorEX, ZAVRO_Config_OperadorEX);
ZAVRO_ALIAS(CZAVRO_Config_Serial_Impressora, ZAVRO_Config_Serial_Impressora);
ZAVRO_ALIAS(CZAVRO_Ajustar_Relogio, ZAVRO_Ajustar_Relogio);
ZAVRO_ALIAS(CZAVRO_Config_Arredonda_Trunca_Fabricacao, ZAVRO_Config_Arredonda_Trunca_Fabricacao);
ZAVRO_ALIAS(CZAVRO_Configurar_Usuario, ZAVRO_Configurar_Usuario);
ZAVRO_ALIAS(CZAVRO_Excluir_Aliquota, ZAVRO_Excluir_Aliquota);
ZAVRO_ALIAS(CZAVRO_Excluir_Relatorio_Gerencial, ZAVRO_Excluir_Relatorio_Gerencial);
ZAVRO_ALIAS(CZAVRO_Excluir_Forma_Pagamento, ZAVRO_Excluir_Forma_Pagamento);
ZAVRO_ALIAS(CZAVRO_Excluir_NaoFiscal, ZAVRO_Excluir_NaoFiscal);
ZAVRO_ALIAS(CZAVRO_Config_Habilita_EAD, ZAVRO_Config_Habilita_EAD);
ZAVRO_ALIAS(CZAVRO_Config_Habilita_CAT52_Auto, ZAVRO_Config_Habilita_CAT52_Auto);
ZAVRO_ALIAS(CZAVRO_Config_Habilita_RJSSER16_Auto, ZAVRO_Config_Habilita_RJSSER16_Auto);
ZAVRO_ALIAS(CZAVRO_Config_Habilita_Mensagem_Cupom_Mania, ZAVRO_Config_Habilita_Mensagem_Cupom_Mania);
ZAVRO_ALIAS(CZAVRO_Config_Habilita_PAFECF_Auto, ZAVRO_Config_Habilita_PAFECF_Auto);
ZAVRO_ALIAS(CZAVRO_Config_Habilita_Sintegra_Auto, ZAVRO_Config_Habilita_Sintegra_Auto);
ZAVRO_ALIAS(CZAVRO_Download_Segmentado_MFD, ZAVRO_Download_Segmentado_MFD);
ZAVRO_ALIAS(CZAVRO_Config_Download_Segmentado_MFD, ZAVRO_Config_Download_Segmentado_MFD);
ZAVRO_ALIAS(CZAVRO_Config_Dados_Sintegra, ZAVRO_Config_Dados_Sintegra);
ZAVRO_ALIAS(CZAVRO_Config_Dados_PAFECF, ZAVRO_Config_Dados_PAFECF);
