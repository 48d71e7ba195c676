// The printer facts of the day's files as exports: the basic software's
// version, date and time, the national ECF code with the PAF-ECF file name,
// and the gross sales of the day and of the last Z report. No output is
// cleared; the result lines show each output up to its width.
#include "api/ExportFrame.h"
#include "interface/FirmwareBuilds.h"

using namespace zavroapi;

namespace {

constexpr int VERSION_WIDTH = ZAVRO_SB_VERSION_WIDTH;
constexpr int DATE_WIDTH = ZAVRO_SB_DATE_WIDTH;
constexpr int TIME_WIDTH = ZAVRO_SB_TIME_WIDTH;
constexpr int CODE_WIDTH = ZAVRO_NATIONAL_CODE_WIDTH;
constexpr int FILE_NAME_WIDTH = ZAVRO_PAF_FILE_NAME_WIDTH;
constexpr int GROSS_WIDTH = ZAVRO_GROSS_SALE_WIDTH;
constexpr int PREVIOUS_GROSS_WIDTH = ZAVRO_PREVIOUS_GROSS_WIDTH;

// The day's gross sale and the last Z report's: both from the gross amounts
// query, or on older builds the accumulated gross and the fiscal-memory
// reading; 1 when either failed.
int dwGrossSales(char* gross, char* previousGross) {
    CZavroInterface& z = clsZavroInterface;
    if (firmware::bHasGrossAmountsQuery(z.iFirmwareBuild)) {
        unsigned char subtotal[SUBTOTAL_FIELD_SIZE];
        return z.dwGetBrutAmountFromPrinter(uchOf(gross), uchOf(previousGross), subtotal);
    }
    const int day = z.dwGetBrutAmount(uchOf(gross));
    const int previous = z.dwGetLastBrutAmount(uchOf(previousGross));
    return day != 0 || previous != 0 ? 1 : 0;
}

}  // namespace

int ZAVRO_Obter_Versao_SWBasico(char* version, char* date) {
    unsigned char time[SB_TIME_SIZE];
    vLogName(__func__);
    const int result = iFramed(
        [&] { return clsZavroInterface.dwGetBasicSWVesionAndDateFromMem(uchOf(version), uchOf(date), time); });
    vLogLine("HLO {\"%d\", \"%.*s\", \"%.*s\"}", result, VERSION_WIDTH, pszShown(version), DATE_WIDTH,
             pszShown(date));
    return iEndCall(result);
}

int ZAVRO_Obter_Versao_SWBasicoEX(char* version, char* date, char* time) {
    vLogName(__func__);
    const int result = iFramed(
        [&] { return clsZavroInterface.dwGetBasicSWVesionAndDateFromMem(uchOf(version), uchOf(date), uchOf(time)); });
    vLogLine("HLO {\"%d\", \"%.*s\", \"%.*s\", \"%.*s\"}", result, VERSION_WIDTH, pszShown(version), DATE_WIDTH,
             pszShown(date), TIME_WIDTH, pszShown(time));
    return iEndCall(result);
}

int ZAVRO_Obter_Codigo_Nacional_ECF(char* code, char* fileName) {
    vLogName(__func__);
    const int result = iFramed([&] { return clsZavroInterface.dwGetNationalECFCode(uchOf(code), uchOf(fileName)); });
    vLogLine("HLO {\"%d\", \"%.*s\", \"%.*s\"}", result, CODE_WIDTH, pszShown(code), FILE_NAME_WIDTH,
             pszShown(fileName));
    return iEndCall(result);
}

// The build is read first when it is not known; when that fails the call ends
// after the closing query, without its result line.
int ZAVRO_Obter_Venda_Bruta(char* gross, char* previousGross) {
    vLogName(__func__);
    const STFRAMED call = stFramed(Frame::Full, bReadBuild, EarlyEnd::AfterClosingQuery, [&] {
        return iWithOutputs({gross, previousGross}, [&] { return dwGrossSales(gross, previousGross); });
    });
    return iEndExport(call, [&](int result) {
        vLogLine("HLO {\"%d\", \"%.*s\", \"%.*s\"}", result, GROSS_WIDTH, pszShown(gross), PREVIOUS_GROSS_WIDTH,
                 pszShown(previousGross));
    });
}

ZAVRO_ALIAS(CZAVRO_Obter_Versao_SWBasico, ZAVRO_Obter_Versao_SWBasico);
ZAVRO_ALIAS(CZAVRO_Obter_Versao_SWBasicoEX, ZAVRO_Obter_Versao_SWBasicoEX);
ZAVRO_ALIAS(CZAVRO_Obter_Codigo_Nacional_ECF, ZAVRO_Obter_Codigo_Nacional_ECF);
ZAVRO_ALIAS(CZAVRO_Obter_Venda_Bruta, ZAVRO_Obter_Venda_Bruta);
