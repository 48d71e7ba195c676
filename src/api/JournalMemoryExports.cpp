// The journal-memory export: the whole journal memory dumped into a binary
// file, with the transport's frame log off for the whole call.
#include "api/ExportFrame.h"
#include "interface/DownloadProgress.h"
#include "link/serial_l.h"

using namespace zavroapi;

int ZAVRO_Obter_Arquivo_Binario_MFD(char* path) {
    CCallerText file(path, PATH_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(file));
    _vSerial_Set_Log(nullptr, 0);
    char progress[PROGRESS_TEXT_SIZE] = "";
    const int result = iFramed(
        [&] {
            if (file.psz() != nullptr && clsZavroInterface.dwCheckPathFits(file.uch(), 1) != 0) return 1;
            return clsZavroInterface.dwGetDumpMFDFile(file.psz(), progress);
        },
        Frame::None);
    _vSerial_Set_Log(nullptr, chLoggerAction);
    vLogResult(result);
    return result;
}

ZAVRO_ALIAS(CZAVRO_Obter_Arquivo_Binario_MFD, ZAVRO_Obter_Arquivo_Binario_MFD);
