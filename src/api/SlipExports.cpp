// The slip station exports: the cheque's currency names and layouts,
// cheques (also with the bank's layout from "poscheque.dat"), the
// endorsement, the slip's text line, eject and cancel, the MICR line and the
// authentication. Each runs one operation of the interface object inside the
// frame; the cheques read the decimal places first.
#include <cstdio>

#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// The texts of a cheque: the bank and the amount as given, payee, city and
// date as the cheque prints them, and the two lines of its text.
struct CChequeTexts {
    CCallerText bank;
    CCallerText amount;
    CCallerText payee;
    CCallerText city;
    CCallerText date;
    CCallerText text;
    // Bank and amount get the uncut limit; payee, city, date and the text lines each get their own
    // print width, so a long payee is held to PAYEE_CHARS while a long amount is not.
    CChequeTexts(const char* bankCode, const char* value, const char* to, const char* place, const char* day,
                 const char* lines)
        : bank(bankCode, UNCUT_TEXT_CHARS),
          amount(value, UNCUT_TEXT_CHARS),
          payee(to, PAYEE_CHARS),
          city(place, CITY_CHARS),
          date(day, CHEQUE_DATE_CHARS),
          text(lines, CHEQUE_TEXT_CHARS) {}
};

using ChequeOperation = int (CZavroInterface::*)(unsigned char*, unsigned char*, int, unsigned char*,
                                                 unsigned char*, unsigned char*, unsigned char*);

// Shared by both cheque prints: the member pointer alone picks dwPrintCheck or dwPrintCheckEX, so
// texts, log line and frame stay the same for the two.
int iChequeExport(const char* name, ChequeOperation operation, char* bank, char* amount, int decimals,
                  char* payee, char* city, char* date, char* text) {
    // The six texts are taken before anything is logged, so the argument line below shows each
    // text within the same limit the operation then receives.
    CChequeTexts cheque(bank, amount, payee, city, date, text);
    vLogName(name);
    // Each ZAVRO_TEXT fills one "%.*s" pair; decimals is logged quoted like the texts, so 2
    // decimal places show as "2".
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\"}", ZAVRO_TEXT(cheque.bank),
             ZAVRO_TEXT(cheque.amount), decimals, ZAVRO_TEXT(cheque.payee), ZAVRO_TEXT(cheque.city),
             ZAVRO_TEXT(cheque.date), ZAVRO_TEXT(cheque.text));
    // Cheques pass bReadDecimalPlaces ahead of the operation; the lambda captures cheque by
    // reference, which holds because the frame runs it before this function returns.
    return iSimpleExport(bReadDecimalPlaces, EarlyEnd::AsTheFrame, [&] {
        // The parentheses around the member-pointer call are required: ".*" binds looser than the
        // call, so without them the call would be applied to the pointer itself.
        return (clsZavroInterface.*operation)(cheque.bank.uch(), cheque.amount.uch(), decimals, cheque.payee.uch(),
                                              cheque.city.uch(), cheque.date.uch(), cheque.text.uch());
    });
}

// The two texts that select the slip station, taken as given.
struct CStationTexts {
    CCallerText first;
    CCallerText second;
    CStationTexts(const char* text1, const char* text2)
        : first(text1, UNCUT_TEXT_CHARS), second(text2, UNCUT_TEXT_CHARS) {}
};

// The station alone; the endorsement lists have a blank before the comma
// after their second item.
int iStationExport(const char* name, char* text1, char* text2, int mode) {
    // The text is logged with the station's first and second texts in the caller's order, and the
    // same order reaches dwCheckPrintStation.
    CStationTexts station(text1, text2);
    vLogName(name);
    vLogLine("HLI {\"%.*s\", \"%.*s\" , \"%d\"}", ZAVRO_TEXT(station.first), ZAVRO_TEXT(station.second), mode);
    return iSimpleExport([&] {
        return clsZavroInterface.dwCheckPrintStation(station.first.uch(), station.second.uch(), mode);
    });
}

// The endorsement: the station, the wait for the slip, the line, the eject;
// with the upward flag (logged as the byte the caller passed) the eject is
// chosen by it.
int iEndorsementExport(const char* name, char* text1, char* text2, int mode, char* line, const bool* upward) {
    CStationTexts station(text1, text2);
    CCallerText printed(line, SLIP_LINE_CHARS);
    // Stays empty when no flag is given, so the EX exports log four items and only the CFG export
    // logs a fifth.
    char flagItem[16] = "";
    // With the byte 1 the item becomes `, "1"`; snprintf holds it within the 16 bytes of flagItem.
    if (upward != nullptr) std::snprintf(flagItem, sizeof flagItem, ", \"%d\"", iFlagByte(*upward));
    vLogName(name);
    vLogLine("HLI {\"%.*s\", \"%.*s\" , \"%d\", \"%.*s\"%s}", ZAVRO_TEXT(station.first),
             ZAVRO_TEXT(station.second), mode, ZAVRO_TEXT(printed), flagItem);
    return iSimpleExport([&] {
        unsigned char* first = station.first.uch();
        unsigned char* second = station.second.uch();
        // A null flag selects the EX operation, which takes no flag; any flag given goes through
        // bFlag to the CFG operation.
        if (upward == nullptr) return clsZavroInterface.dwCheckPrintStationEX(first, second, mode, printed.uch());
        return clsZavroInterface.dwCheckPrintStationCFG(first, second, mode, printed.uch(), bFlag(*upward));
    });
}

}  // namespace

// ---- Cheques ----

int ZAVRO_Cheque_Configurar_Moeda(char* singular, char* plural) {
    // Both names are held to the same CURRENCY_NAME_CHARS limit.
    CCallerText one(singular, CURRENCY_NAME_CHARS);
    CCallerText many(plural, CURRENCY_NAME_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\"}", ZAVRO_TEXT(one), ZAVRO_TEXT(many));
    return iSimpleExport([&] { return clsZavroInterface.dwSetupCheckCurrency(one.uch(), many.uch()); });
}

// The bank and all six values are taken uncut and passed to dwSetupCheckParam01 in the order they
// were logged.
int ZAVRO_Cheque_Configurar_Parametros1(char* bank, char* value1, char* value2, char* value3, char* value4,
                                        char* value5, char* value6) {
    CCallerText b(bank, UNCUT_TEXT_CHARS);
    CCallerText v1(value1, UNCUT_TEXT_CHARS), v2(value2, UNCUT_TEXT_CHARS), v3(value3, UNCUT_TEXT_CHARS);
    CCallerText v4(value4, UNCUT_TEXT_CHARS), v5(value5, UNCUT_TEXT_CHARS), v6(value6, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\"}", ZAVRO_TEXT(b),
             ZAVRO_TEXT(v1), ZAVRO_TEXT(v2), ZAVRO_TEXT(v3), ZAVRO_TEXT(v4), ZAVRO_TEXT(v5), ZAVRO_TEXT(v6));
    return iSimpleExport([&] {
        return clsZavroInterface.dwSetupCheckParam01(b.uch(), v1.uch(), v2.uch(), v3.uch(), v4.uch(), v5.uch(),
                                                     v6.uch());
    });
}

int ZAVRO_Cheque_Configurar_Parametros2(char* bank, char* value1, char* value2, char* value3, char* value4,
                                        char* value5, char* value6, char* value7, char* value8, char* value9) {
    CCallerText b(bank, UNCUT_TEXT_CHARS);
    CCallerText v1(value1, UNCUT_TEXT_CHARS), v2(value2, UNCUT_TEXT_CHARS), v3(value3, UNCUT_TEXT_CHARS);
    CCallerText v4(value4, UNCUT_TEXT_CHARS), v5(value5, UNCUT_TEXT_CHARS), v6(value6, UNCUT_TEXT_CHARS);
    CCallerText v7(value7, UNCUT_TEXT_CHARS), v8(value8, UNCUT_TEXT_CHARS), v9(value9, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    // The two string literals join into one format with ten "%.*s" pairs, one for each ZAVRO_TEXT
    // below.
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", "
             "\"%.*s\"}",
             ZAVRO_TEXT(b), ZAVRO_TEXT(v1), ZAVRO_TEXT(v2), ZAVRO_TEXT(v3), ZAVRO_TEXT(v4), ZAVRO_TEXT(v5),
             ZAVRO_TEXT(v6), ZAVRO_TEXT(v7), ZAVRO_TEXT(v8), ZAVRO_TEXT(v9));
    return iSimpleExport([&] {
        return clsZavroInterface.dwSetupCheckParam02(b.uch(), v1.uch(), v2.uch(), v3.uch(), v4.uch(), v5.uch(),
                                                     v6.uch(), v7.uch(), v8.uch(), v9.uch());
    });
}

// __func__ is the only thing that tells this call from the EX print in the log.
int ZAVRO_Cheque_Imprimir(char* bank, char* amount, int decimals, char* payee, char* city, char* date, char* text) {
    return iChequeExport(__func__, &CZavroInterface::dwPrintCheck, bank, amount, decimals, payee, city, date, text);
}

int ZAVRO_Cheque_ImprimirEX(char* bank, char* amount, int decimals, char* payee, char* city, char* date,
                            char* text) {
    return iChequeExport(__func__, &CZavroInterface::dwPrintCheckEX, bank, amount, decimals, payee, city, date,
                         text);
}

// ---- Endorsement and the slip ----

int ZAVRO_Cheque_Preparar_Endosso() {
    vLogName(__func__);
    // No arguments, so only the name is logged and the lambda captures nothing.
    return iSimpleExport([] { return clsZavroInterface.dwCheckPreparePaper(); });
}

int ZAVRO_Endosso_Estacao_Cheque(char* text1, char* text2, int mode) {
    // This export and the next share one helper; each logs under its own name.
    return iStationExport(__func__, text1, text2, mode);
}

int ZAVRO_Cheque_Endosso_Estacao(char* text1, char* text2, int mode) {
    return iStationExport(__func__, text1, text2, mode);
}

int ZAVRO_Endosso_Estacao_ChequeEX(char* text1, char* text2, int mode, char* line) {
    // Passing no flag makes this an EX endorsement with no flag item in its log line.
    return iEndorsementExport(__func__, text1, text2, mode, line, nullptr);
}

int ZAVRO_Cheque_Endosso_EstacaoEX(char* text1, char* text2, int mode, char* line) {
    return iEndorsementExport(__func__, text1, text2, mode, line, nullptr);
}

int ZAVRO_Cheque_Endosso_EstacaoCFG(char* text1, char* text2, int mode, char* line, bool upward) {
    // The flag's address points at this by-value parameter, which lives until the helper returns.
    return iEndorsementExport(__func__, text1, text2, mode, line, &upward);
}

int ZAVRO_Cheque_Imprimir_Endosso(char* text) {
    // The slip's text line is held to SLIP_LINE_CHARS, the same limit the endorsement exports use
    // for their line.
    return iTextArgumentExport(__func__, text, SLIP_LINE_CHARS, &CZavroInterface::dwCheckPrintTextLine);
}

int ZAVRO_Cheque_Ejetar_Endosso() {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwCheckEjectPaper(); });
}

int ZAVRO_Cheque_Cancelar_Impressao() {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwCheckCancel(); });
}

// The output is cleared; the result line shows it.
int ZAVRO_Cheque_Ler_MICR(char* out) { return iTextQueryExport(__func__, out, &CZavroInterface::dwCheckReadMICR); }

// ---- Authentication ----

int ZAVRO_Autenticar_Imprimir(char* text) {
    // The authentication text has its own AUTHENTICATION_CHARS limit rather than the slip line's.
    return iTextArgumentExport(__func__, text, AUTHENTICATION_CHARS, &CZavroInterface::dwAuthenticate);
}

int ZAVRO_Autenticar_Reimprimir() {
    vLogName(__func__);
    // Reprinting takes no text; only the name is logged.
    return iSimpleExport([] { return clsZavroInterface.dwReAuthenticate(); });
}

// Each of the seventeen exports in this file gets a CZAVRO_ name bound to it, one line per export.
ZAVRO_ALIAS(CZAVRO_Cheque_Configurar_Moeda, ZAVRO_Cheque_Configurar_Moeda);
ZAVRO_ALIAS(CZAVRO_Cheque_Configurar_Parametros1, ZAVRO_Cheque_Configurar_Parametros1);
ZAVRO_ALIAS(CZAVRO_Cheque_Configurar_Parametros2, ZAVRO_Cheque_Configurar_Parametros2);
ZAVRO_ALIAS(CZAVRO_Cheque_Imprimir, ZAVRO_Cheque_Imprimir);
ZAVRO_ALIAS(CZAVRO_Cheque_ImprimirEX, ZAVRO_Cheque_ImprimirEX);
ZAVRO_ALIAS(CZAVRO_Cheque_Preparar_Endosso, ZAVRO_Cheque_Preparar_Endosso);
ZAVRO_ALIAS(CZAVRO_Endosso_Estacao_Cheque, ZAVRO_Endosso_Estacao_Cheque);
ZAVRO_ALIAS(CZAVRO_Cheque_Endosso_Estacao, ZAVRO_Cheque_Endosso_Estacao);
ZAVRO_ALIAS(CZAVRO_Endosso_Estacao_ChequeEX, ZAVRO_Endosso_Estacao_ChequeEX);
ZAVRO_ALIAS(CZAVRO_Cheque_Endosso_EstacaoEX, ZAVRO_Cheque_Endosso_EstacaoEX);
ZAVRO_ALIAS(CZAVRO_Cheque_Endosso_EstacaoCFG, ZAVRO_Cheque_Endosso_EstacaoCFG);
ZAVRO_ALIAS(CZAVRO_Cheque_Imprimir_Endosso, ZAVRO_Cheque_Imprimir_Endosso);
ZAVRO_ALIAS(CZAVRO_Cheque_Ejetar_Endosso, ZAVRO_Cheque_Ejetar_Endosso);
ZAVRO_ALIAS(CZAVRO_Cheque_Cancelar_Impressao, ZAVRO_Cheque_Cancelar_Impressao);
ZAVRO_ALIAS(CZAVRO_Cheque_Ler_MICR, ZAVRO_Cheque_Ler_MICR);
ZAVRO_ALIAS(CZAVRO_Autenticar_Imprimir, ZAVRO_Autenticar_Imprimir);
ZAVRO_ALIAS(CZAVRO_Autenticar_Reimprimir, ZAVRO_Autenticar_Reimprimir);
