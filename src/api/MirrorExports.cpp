// The fiscal-memory reading mirror export: the mirror written from a
// fiscal-memory file with no printer, so the port is neither opened nor
// queried.
#include "api/ExportFrame.h"

using namespace zavroapi;

int ZAVRO_Obter_Espelho_LMF(char* mfFile, char* outBase, char* option, char* rangeKind, char* start, char* end) {
    CCallerText file(mfFile, PATH_TEXT_CHARS);
    CCallerText base(outBase, PATH_TEXT_CHARS);
    CCallerText mode(option, UNCUT_TEXT_CHARS);
    CCallerText kind(rangeKind, UNCUT_TEXT_CHARS);
    CCallerText first(start, UNCUT_TEXT_CHARS);
    CCallerText last(end, UNCUT_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\", \"%.*s\"}", ZAVRO_TEXT(file), ZAVRO_TEXT(base),
             ZAVRO_TEXT(mode), ZAVRO_TEXT(kind), ZAVRO_TEXT(first), ZAVRO_TEXT(last));
    return iSimpleExport(
        [&] {
            return clsZavroInterface.dwGetLMFMirror(file.psz(), base.psz(), mode.psz(), kind.psz(), first.psz(),
                                                    last.psz());
        },
        Frame::None);
}

ZAVRO_ALIAS(CZAVRO_Obter_Espelho_LMF, ZAVRO_Obter_Espelho_LMF);
