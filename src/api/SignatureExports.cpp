// The signing of a caller's file with the caller's own key. The export keeps
// its old name and shape (three int arguments it does not read) and writes no
// call-log line, so nothing of the key reaches the log.
#include "api/ExportFrame.h"

// The key texts are handed on as the caller gave them: the operation reads
// at most one character past the 256 digits of each, and no copy of them is
// made. The path is the caller's, read as a path.
int ZAVRO_Display_Antiga(char* path, int, int, char* modulusHex, char* privateExponentHex, int) {
    const int prepared = clsZavroInterface.dwInitialProcess(true);
    if (prepared != 0) return prepared;
    const int result = clsZavroInterface.dwInsertDSEX(path, modulusHex, privateExponentHex);
    clsZavroInterface.dwCloseSerialPortAuto();
    return result;
}

ZAVRO_ALIAS(CZAVRO_Display_Antiga, ZAVRO_Display_Antiga);
