// The fiscal-memory exports: the fiscal-memory reading (printed, as text in
// the caller's buffer or in a file) and the whole fiscal memory downloaded
// into a binary record file.
#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// The reading's answer is logged whole up to this many bytes, a longer one
// by its first and its last bytes around a notice.
constexpr int ANSWER_LOGGED_WHOLE = 200;
constexpr int ANSWER_PIECE = 100;

// The result line of the reading: the answer only when the call succeeded
// and the buffer holds one within the capacity the caller gave (a printed
// reading returns none).
void vLogReadingResult(int result, int flags, const char* buffer, const int* size, int capacity) {
    const bool returned = (flags & CZavroInterface::MF_TO_BUFFER) != 0 && (flags & CZavroInterface::MF_PRINTED) == 0;
    const bool answered = result == 0 && returned && size != nullptr && *size > 0 && *size <= capacity;
    if (!answered) {
        vLogResult(result);
        return;
    }
    if (*size <= ANSWER_LOGGED_WHOLE) {
        vLogLine("HLO {\"%d\", \"%.*s\", \"%d\"}", result, *size, buffer, *size);
        return;
    }
    vLogLine("HLO {\"%d\", \"%.*s\n.. LOG TRUNCADO. GRAVADO SOMENTE OS 100 PRIMEIROS E OS 100 ULTIMOS BYTES DA "
             "RESPOSTA. ..\n%.*s\", \"%d\"}",
             result, ANSWER_PIECE, buffer, ANSWER_PIECE, buffer + *size - ANSWER_PIECE, *size);
}

// The download of the whole fiscal memory, with or without its argument line.
int iBinaryMFExport(const char* name, char* path, bool argumentLine) {
    CCallerText file(path, PATH_TEXT_CHARS);
    vLogName(name);
    if (argumentLine) vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(file));
    return iSimpleExport([&] { return clsZavroInterface.dwGetMFBinFile(file.uch()); });
}

}  // namespace

int ZAVRO_RelatorioFiscal_Leitura_MF(char* start, char* end, int flags, char* buffer, char* path, int* size,
                                     int capacity) {
    CCallerText first(start, UNCUT_TEXT_CHARS);
    CCallerText last(end, UNCUT_TEXT_CHARS);
    CCallerText file(path, PATH_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%.*s\", \"%d\"}", ZAVRO_TEXT(first), ZAVRO_TEXT(last), flags,
             ZAVRO_TEXT(file), capacity);
    const int result = iFramed([&] {
        return clsZavroInterface.dwPrintFiscalMemoryReport(first.uch(), last.uch(), flags, uchOf(buffer), file.uch(),
                                                           size, capacity);
    });
    vLogReadingResult(result, flags, buffer, size, capacity);
    return iEndCall(result);
}

int ZAVRO_Salvar_Binario_MF(char* path) { return iBinaryMFExport(__func__, path, true); }

int ZAVRO_Obter_Arquivo_Binario_MF(char* path) { return iBinaryMFExport(__func__, path, true); }

int ZAVRO_Obter_Binario_MF(char* path) { return iBinaryMFExport(__func__, path, false); }

ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_Leitura_MF, ZAVRO_RelatorioFiscal_Leitura_MF);
ZAVRO_ALIAS(CZAVRO_Salvar_Binario_MF, ZAVRO_Salvar_Binario_MF);
ZAVRO_ALIAS(CZAVRO_Obter_Arquivo_Binario_MF, ZAVRO_Obter_Arquivo_Binario_MF);
ZAVRO_ALIAS(CZAVRO_Obter_Binario_MF, ZAVRO_Obter_Binario_MF);
