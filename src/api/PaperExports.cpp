// The paper exports: cut the paper and feed it, each in the frame around its
// operation of the interface object.
#include "api/ExportFrame.h"

using namespace zavroapi;

int ZAVRO_Impressora_Cortar_Papel() {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwCutPaper(); });
}

// Feeds lines modulo 100; the count is not logged.
int ZAVRO_Impressora_Avancar_Papel(int lines) {
    vLogName(__func__);
    return iSimpleExport([lines] { return clsZavroInterface.dwFeedPaper(lines); });
}

ZAVRO_ALIAS(CZAVRO_Impressora_Cortar_Papel, ZAVRO_Impressora_Cortar_Papel);
ZAVRO_ALIAS(CZAVRO_Impressora_Avancar_Papel, ZAVRO_Impressora_Avancar_Papel);
