// The system exports: the call log's folder and level, waiting for a file,
// the input block this platform accepts without effect, and agent mode. None
// of them needs a framed call: no preparation and no closing query.
#include <climits>
#include <cstdio>

#include "api/ExportFrame.h"
#include "link/Versions.h"
#include "link/serial_l.h"

using namespace zavroapi;

namespace {

// The levels ZAVRO_Sys_Log takes; 1000 and 2000 are 1 and 2 without the opening line.
struct LogLevel {
    int iGiven;
    char chLevel;
    bool bOpeningLine;
};
constexpr LogLevel LOG_LEVELS[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {1000, 1, false}, {2000, 2, false}};

// The opening line always goes to the day file, whatever the level.
constexpr char DAY_FILE_LEVEL = 1;
constexpr size_t LOG_FOLDER_SIZE = 1024;

// A path waited for is read up to the longest path the system takes: a
// longer one names no file, and neither does what is read of it, whereas a
// path cut shorter could name another file.
constexpr size_t WAITED_PATH_CHARS = PATH_MAX;

const LogLevel* pFindLevel(int given) {
    for (const LogLevel& level : LOG_LEVELS)
        if (level.iGiven == given) return &level;
    return nullptr;
}

}  // namespace

// A relative folder is taken as "./". A level outside the list, or no folder
// at all, changes nothing and gives 1.
int ZAVRO_Sys_Log(char* folder, int level) {
    const LogLevel* chosen = pFindLevel(level);
    if (folder == nullptr || chosen == nullptr) return 1;
    char path[LOG_FOLDER_SIZE] = {};
    std::snprintf(path, sizeof path, "%.*s", static_cast<int>(sizeof path - 1), folder);
    clsZavroInterface.dwZavroLogPath(path, sizeof path);

    chLoggerAction = chosen->chLevel;
    clsLog.SetPath(path);
    if (chosen->bOpeningLine) {
        std::snprintf(szLogMessage, sizeof szLogMessage, "Log Ativado (%d) - Biblioteca libzavrofiscal ver %s", level,
                      LIBRARY_VERSION_TEXT);
        clsLog.LogLine(szLogMessage, DAY_FILE_LEVEL);
    }
    _vSerial_Set_Log(path, chLoggerAction);
    return 0;
}

int ZAVRO_Sys_Aguardar_Arquivo(char* path, int seconds, bool flag, bool noWait) {
    CCallerText file(path, WAITED_PATH_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%d\", \"%s\", \"%s\"}", ZAVRO_TEXT(file), seconds, pszFlag(flag), pszFlag(noWait));
    return iSimpleExport([&] { return clsZavroInterface.dwWaitFile(file.uch(), seconds, bFlag(flag), bFlag(noWait)); },
                         Frame::None);
}

int ZAVRO_Sys_Bloquear_Entradas(bool on) {
    vLogName(__func__);
    vLogLine("HLI {\"%s\"}", pszFlag(on));
    return iSimpleExport([&] { return clsZavroInterface.dwBlockInput(bFlag(on)); }, Frame::None);
}

// Agent mode: no log lines and no frame. Mode 1 only switches it on; any
// other mode also refreshes "za_linux.dat". No alias.
int ZAVRO_ZAAgente_Linux(int mode) { return clsZavroInterface.dwSetZAAgeteLinux(mode); }

ZAVRO_ALIAS(CZAVRO_Sys_Log, ZAVRO_Sys_Log);
ZAVRO_ALIAS(CZAVRO_Sys_Aguardar_Arquivo, ZAVRO_Sys_Aguardar_Arquivo);
ZAVRO_ALIAS(CZAVRO_Sys_Bloquear_Entradas, ZAVRO_Sys_Bloquear_Entradas);
