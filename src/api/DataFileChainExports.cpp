// The data-file exports: the legal files of a range from the printer's
// memories or from binary files of them, and the binary files alone.
#include "api/ExportFrame.h"

using namespace zavroapi;

namespace {

// The range texts as the exports read them: a date DDMMYYYY or a counter,
// one character past the longest so that a longer text stays refused.
constexpr size_t RANGE_CHARS = 9;

}  // namespace

// Reads the legal files of the range from the printer's memories into files named from outBase.
// Each text is copied up to its width, and a null pointer stays null. Unlike the two exports
// below, it runs in iSimpleExport's default frame and passes nullptr as the operation's last
// argument.
int ZAVRO_Obter_Dados_MF_MFD(char* start, char* end, int rangeType, int documentMask, int cotepeMode,
                             int sintegraMask, char* outBase) {
    CCallerText first(start, RANGE_CHARS);
    CCallerText last(end, RANGE_CHARS);
    CCallerText base(outBase, PATH_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%d\", \"%d\", \"%d\", \"%.*s\"}", ZAVRO_TEXT(first),
             ZAVRO_TEXT(last), rangeType, documentMask, cotepeMode, sintegraMask, ZAVRO_TEXT(base));
    return iSimpleExport([&] {
        return clsZavroInterface.dwGetMFMFDData(first.psz(), last.psz(), rangeType, documentMask, cotepeMode,
                                                sintegraMask, base.psz(), nullptr);
    });
}

int ZAVRO_Obter_Dados_Arquivos_MF_MFD(char* start, char* end, int rangeType, int documentMask, int cotepeMode,
                                      int sintegraMask, char* outBase, char* mfFile, char* mfdFile) {
    CCallerText first(start, RANGE_CHARS);
    CCallerText last(end, RANGE_CHARS);
    CCallerText base(outBase, PATH_TEXT_CHARS);
    CCallerText mf(mfFile, PATH_TEXT_CHARS);
    CCallerText mfd(mfdFile, PATH_TEXT_CHARS);
    vLogName(__func__);
    // The line logs the range, the four numbers and the base path, seven fields in all. The two
    // binary file paths given as mfFile and mfdFile are not logged.
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%d\", \"%d\", \"%d\", \"%.*s\"}", ZAVRO_TEXT(first),
             ZAVRO_TEXT(last), rangeType, documentMask, cotepeMode, sintegraMask, ZAVRO_TEXT(base));
    // Runs with Frame::None and reads the range from the two binary files named by mf and mfd, not
    // from the printer's memories.
    return iSimpleExport(
        [&] {
            return clsZavroInterface.dwGetMFMFDDataFile(first.psz(), last.psz(), rangeType, documentMask,
                                                        cotepeMode, sintegraMask, base.psz(), mf.psz(),
                                                        mfd.psz());
        },
        Frame::None);
}

// Writes only the two binary files for the range. It takes no output base or mask, and both paths
// are logged.
int ZAVRO_Obter_Arquivos_Binarios(char* start, char* end, int rangeType, char* mfFile, char* mfdFile) {
    CCallerText first(start, RANGE_CHARS);
    CCallerText last(end, RANGE_CHARS);
    CCallerText mf(mfFile, PATH_TEXT_CHARS);
    CCallerText mfd(mfdFile, PATH_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%.*s\", \"%.*s\", \"%d\", \"%.*s\", \"%.*s\"}", ZAVRO_TEXT(first), ZAVRO_TEXT(last), rangeType,
             ZAVRO_TEXT(mf), ZAVRO_TEXT(mfd));
    return iSimpleExport(
        [&] { return clsZavroInterface.dwGetDataFiles(first.psz(), last.psz(), rangeType, mf.psz(), mfd.psz()); },
        Frame::None);
}

// Each alias names the export it calls and shares that export's argument list.
ZAVRO_ALIAS(CZAVRO_Obter_Dados_MF_MFD, ZAVRO_Obter_Dados_MF_MFD);
ZAVRO_ALIAS(CZAVRO_Obter_Dados_Arquivos_MF_MFD, ZAVRO_Obter_Dados_Arquivos_MF_MFD);
ZAVRO_ALIAS(CZAVRO_Obter_Arquivos_Binarios, ZAVRO_Obter_Arquivos_Binarios);
