// The cash drawer exports: open the drawer and read its state, each in the
// frame around its operation of the interface object.
#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// The drawer the printer's own export opens; the character is only logged.
constexpr char PRINTER_DRAWER = '1';

int iOpenDrawer(char drawer) {
    return iSimpleExport([drawer] { return clsZavroInterface.dwOpenCashDrawer(drawer); });
}

}  // namespace

int ZAVRO_Gaveta_Abrir(char drawer) {
    vLogName(__func__);
    vLogLine("HLI {\"%c\"}", drawer);
    return iOpenDrawer(drawer);
}

int ZAVRO_Impressora_Abrir_Gaveta() {
    vLogName(__func__);
    return iOpenDrawer(PRINTER_DRAWER);
}

// The output is not cleared; the result line shows it as T or F.
int ZAVRO_Gaveta_Obter_Estado(bool* open) {
    return iFlagQueryExport(__func__, open, &CZavroInterface::dwGetCashDrawerState);
}

ZAVRO_ALIAS(CZAVRO_Gaveta_Abrir, ZAVRO_Gaveta_Abrir);
ZAVRO_ALIAS(CZAVRO_Impressora_Abrir_Gaveta, ZAVRO_Impressora_Abrir_Gaveta);
ZAVRO_ALIAS(CZAVRO_Gaveta_Obter_Estado, ZAVRO_Gaveta_Obter_Estado);
