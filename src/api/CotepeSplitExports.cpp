// The Ato COTEPE split exports: one Ato COTEPE file cut into one file per
// fiscal day by the library's splitter. None of them touches the port; each
// sets the splitter's file-name option first, so that no option is left
// over from an earlier call.
#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// The option 0 names the day files by their Z counter.
constexpr int NAMES_BY_CRZ = 0;

// The split with the option, after the export's log lines.
int iSplit(CCallerText& file, int option) {
    return iSimpleExport(
        [&] {
            clsCotepeBreaker.vSetFileNameOption(option);
            return clsCotepeBreaker.BreakCotepe(file.psz());
        },
        Frame::None);
}

// The split with names by Z counter; the path is the one argument logged.
int iSplitByCRZ(const char* name, char* path) {
    CCallerText file(path, PATH_TEXT_CHARS);
    vLogName(name);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(file));
    return iSplit(file, NAMES_BY_CRZ);
}

}  // namespace

int ZAVRO_Separar_AtoCOTEPE(char* path) { return iSplitByCRZ(__func__, path); }

int ZAVRO_Obter_AtoCOTEPE_Separado(char* path) { return iSplitByCRZ(__func__, path); }

// Its name line names the split export; the option is not logged.
int ZAVRO_Obter_AtoCOTEPE_Separado_EX(char* path, int option) {
    CCallerText file(path, PATH_TEXT_CHARS);
    vLogName("ZAVRO_Separar_AtoCOTEPE_EX");
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(file));
    return iSplit(file, option);
}

int ZAVRO_Obter_AtoCOTEPE_SeparadoEX(char* path, int option) {
    CCallerText file(path, PATH_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%d\"}", ZAVRO_TEXT(file), option);
    return iSplit(file, option);
}

ZAVRO_ALIAS(CZAVRO_Separar_AtoCOTEPE, ZAVRO_Separar_AtoCOTEPE);
ZAVRO_ALIAS(CZAVRO_Obter_AtoCOTEPE_Separado, ZAVRO_Obter_AtoCOTEPE_Separado);
ZAVRO_ALIAS(CZAVRO_Obter_AtoCOTEPE_SeparadoEX, ZAVRO_Obter_AtoCOTEPE_SeparadoEX);
// The alias of the "_EX" form calls the "EX" form.
ZAVRO_ALIAS(CZAVRO_Obter_AtoCOTEPE_Separado_EX, ZAVRO_Obter_AtoCOTEPE_SeparadoEX);
