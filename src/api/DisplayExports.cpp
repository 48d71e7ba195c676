// The customer display exports: text, cursor, clearing, settings and start,
// each in the frame around its operation of the interface object. The
// display works on every model.
#include "api/ExportFrame.h"

using namespace zavroapi;

int ZAVRO_Display_Enviar_Texto(char* text) {
    return iTextArgumentExport(__func__, text, UNCUT_TEXT_CHARS, &CZavroInterface::dwDisplaySendText);
}

int ZAVRO_Display_Cursor(int mode, int row, int column) {
    vLogName(__func__);
    vLogLine("HLI {\"%d\", \"%d\", \"%d\"}", mode, row, column);
    return iSimpleExport([=] { return clsZavroInterface.dwDisplayCursor(mode, row, column); });
}

int ZAVRO_Display_Apagar_Texto(int mode) { return iNumberArgumentExport(__func__, mode, &CZavroInterface::dwDisplayClear); }

int ZAVRO_Display_Configurar(int first, int second, int third) {
    vLogName(__func__);
    vLogLine("HLI {\"%d\", \"%d\", \"%d\"}", first, second, third);
    return iSimpleExport([=] { return clsZavroInterface.dwDisplayConfig(first, second, third); });
}

int ZAVRO_Display_Inicializar(int mode) { return iNumberArgumentExport(__func__, mode, &CZavroInterface::dwDisplayStart); }

ZAVRO_ALIAS(CZAVRO_Display_Enviar_Texto, ZAVRO_Display_Enviar_Texto);
ZAVRO_ALIAS(CZAVRO_Display_Cursor, ZAVRO_Display_Cursor);
ZAVRO_ALIAS(CZAVRO_Display_Apagar_Texto, ZAVRO_Display_Apagar_Texto);
ZAVRO_ALIAS(CZAVRO_Display_Configurar, ZAVRO_Display_Configurar);
ZAVRO_ALIAS(CZAVRO_Display_Inicializar, ZAVRO_Display_Inicializar);
