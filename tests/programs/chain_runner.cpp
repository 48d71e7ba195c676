// Runs one job that makes legal files for a caller, the way a point-of-sale
// program does, so that a test can kill it at any write or rename, or make a
// rename fail. The files are those of the current folder:
//   chain_runner          "mf.bin" and "mfd.bin" into the five outputs of the
//                         data-file chain with the base name "out"
//   chain_runner mirror   "mf.bin" into the reading mirror "lmfDOC_ESP.txt"
//                         of every Z reduction
//   chain_runner split    "in_CTP.txt" into its day files, named by CRZ
// The exit code is the export's result (2 for an unknown job).
#include <cstring>

#include "zavrofiscal.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "mirror") == 0) {
        char mf[] = "mf.bin";
        char base[] = "lmf";
        char mode[] = "0";
        char byCRZ[] = "1";
        char first[] = "1";
        char last[] = "9999";
        return ZAVRO_Obter_Espelho_LMF(mf, base, mode, byCRZ, first, last);
    }
    if (argc > 1 && std::strcmp(argv[1], "split") == 0) {
        char input[] = "in_CTP.txt";
        return ZAVRO_Obter_AtoCOTEPE_Separado_EX(input, 0);
    }
    if (argc > 1) return 2;
    char start[] = "01012023";
    char end[] = "31012023";
    char base[] = "out";
    char mf[] = "mf.bin";
    char mfd[] = "mfd.bin";
    // Mirror and XML of every document type, the whole Ato COTEPE file with
    // the PAF-ECF file, every Sintegra record.
    return ZAVRO_Obter_Dados_Arquivos_MF_MFD(start, end, 0, 0x80FF, 3 + 8, 0x7F, base, mf, mfd);
}
