// The X report exports: the report printed, or its text saved into a file.
#include "api/ExportFrame.h"

using namespace zavroapi;

int ZAVRO_RelatorioFiscal_LeituraX() {
    vLogName(__func__);
    return iSimpleExport([] { return clsZavroInterface.dwPrintReportX(); });
}

int ZAVRO_RelatorioFiscal_Salvar_LeituraX(char* path) {
    return iTextArgumentExport(__func__, path, PATH_TEXT_CHARS, &CZavroInterface::dwSaveReportX);
}

ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_LeituraX, ZAVRO_RelatorioFiscal_LeituraX);
ZAVRO_ALIAS(CZAVRO_RelatorioFiscal_Salvar_LeituraX, ZAVRO_RelatorioFiscal_Salvar_LeituraX);
