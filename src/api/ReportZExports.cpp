// The Z report exports (with the caller's date and time or the printer's
// clock, with a mode letter or a mode code), the last Z report's data and the
// opening of the fiscal day.
#include <string>

#include "api/ExportFrame.h"
#include "link/utils.h"

using namespace zavroapi;

namespace {

// The date and time fields of the export that takes a mode code: 44 and 36
// bytes, their last one a terminator.
constexpr size_t RZ_DATE_CHARS = 43;
constexpr size_t RZ_TIME_CHARS = 35;
// The exports that take a mode code pause after the call, in clock ticks.
constexpr long PAUSE_TICKS = 500;
// The name line of the opening of the day under either name.
constexpr char OPEN_DAY_NAME[] = "ZAVRO_RelatorioFiscal_Abrir_Jornada";

// A mode code as the Z report's mode letter: 0 's', 1 'e', any other no mode.
char chModeLetter(int mode) { return mode == 0 ? 's' : mode == 1 ? 'e' : 'x'; }

// The Z report in the frame: the operation, then its clock line as one log
// line (empty when the caller gave date and time), then the closing query.
int iFramedReportZ(unsigned char* date, unsigned char* time, char mode, unsigned char* crzOut) {
    return iFramed([&] {
        char clockLine[CLOCK_LINE_SIZE] = "";
        const int result = clsZavroInterface.dwPrintReportZ(date, time, mode, crzOut, clockLine, sizeof clockLine);
        clsLog.LogLine(clockLine, chLoggerAction);
        return result;
    });
}

// The end of the exports that take a mode code: vCheckLog, then the pause.
int iEndAndPause(int result) {
    iEndCall(result);
    vSleep(PAUSE_TICKS);
    return result;
}

// The Z report with the caller's date, time and counter output (cleared
// first), as far as its result line: the argument line shows the mode as the
// caller gave it.
int iReportZWithCounter(const char* name, CCallerText& day, CCallerText& hour, const std::string& modeShown,
                        char mode, char* crzOut) {
    vClearOutputs({crzOut});
    vLogName(name);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%s\"}", ZAVRO_TEXT(day), ZAVRO_TEXT(hour), modeShown.c_str());
    const int result = iFramedReportZ(day.uch(), hour.uch(), mode, uchOf(crzOut));
    vLogLine("HLO {\"%d\", \"%s\"}", result, pszShown(crzOut));
    return result;
}

// The Z report without date, time or counter output.
int iReportZByMode(const char* name, int mode) {
    vLogName(name);
    vLogLine("HLI {\"%d\"}", mode);
    char date[DATE_OUTPUT_SIZE] = "";
    char time[DATE_OUTPUT_SIZE] = "";
    unsigned char counter[REDUCTION_COUNTER_SIZE] = {};
    const int result = iFramedReportZ(uchOf(date), uchOf(time), chModeLetter(mode), counter);
    vLogResult(result);
    return iEndAndPause(result);
}

int iOpenDay() {
    vLogName(OPEN_DAY_NAME);
    return iSimpleExport([] { return clsZavroInterface.dwOpenDay(); });
}

}  // namespace

// The caller's date and time, rewritten in place as DDMMYYYY and HHMMSS
// where that form is not longer than what they hold.
int ZAVRO_RelatorioFiscal_ReducaoZ(char* date, char* time, char mode, char* crzOut) {
    CCallerText day(date, CLOCK_DATE_CHARS);
    CCallerText hour(time, CLOCK_TIME_CHARS);
    const std::string dateGiven = day.pszShown();
    const std::string timeGiven = hour.pszShown();
    const int result = iReportZWithCounter(__func__, day, hour, std::string(1, mode), mode, crzOut);
    vGiveBack(date, day, dateGiven);
    vGiveBack(time, hour, timeGiven);
    return iEndCall(result);
}

// Copies of the caller's date and time; a null text counts as empty.
int ZAVRO_RelatorioFiscal_RZ(char* date, char* time, int mode, char* crzOut) {
    CCallerText day(date, RZ_DATE_CHARS);
    CCallerText hour(time, RZ_TIME_CHARS);
    return iEndAndPause(iReportZWithCounter(__func__, day, hour, std::to_string(mode), chModeLetter(mode), crzOut));
}

int ZAVRO_RelatorioFiscal_RZEx(int mode) { return iReportZByMode(__func__, mode); }

int ZAVRO_RelatorioFiscal_RZEX(int mode) { return iReportZByMode(__func__, mode); }

int ZAVRO_RelatorioFiscal_Abrir_Dia() { return iOpenDay(); }

int ZAVRO_RelatorioFiscal_Abrir_Jornada() { return iOpenDay(); }

int ZAVRO_Obter_Dados_Ultima_RZ(char* out) {
    return iKeptTextQueryExport(__func__, out, &CZavroInterface::dwGetDataLastReportZ, ZAVRO_LAST_REDUCTION_WIDTH);
}

ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_ReducaoZ, ZAVRO_RelatorioFiscal_ReducaoZ);
ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_RZ, ZAVRO_RelatorioFiscal_RZ);
ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_RZEx, ZAVRO_RelatorioFiscal_RZEx);
ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_RZEX, ZAVRO_RelatorioFiscal_RZEx);
ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_Abrir_Dia, ZAVRO_RelatorioFiscal_Abrir_Jornada);
ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_Abrir_Jornada, ZAVRO_RelatorioFiscal_Abrir_Jornada);
ZAVRO_ALIAS(CZAVRO_Obter_Dados_Ultima_RZ, ZAVRO_Obter_Dados_Ultima_RZ);
