// Makes the legal files of a range from the caller's binary files the way a
// point-of-sale program does, so that a test can kill it at any write or
// rename, or make a rename fail:
//   chain_runner            "mf.bin" and "mfd.bin" of the current folder into
//                           the five outputs of the base name "out"
// The exit code is the export's result.
#include "zavrofiscal.h"

int main() {
    char start[] = "01012023";
    char end[] = "31012023";
    char base[] = "out";
    char mf[] = "mf.bin";
    char mfd[] = "mfd.bin";
    // Mirror and XML of every document type, the whole Ato COTEPE file with
    // the PAF-ECF file, every Sintegra record.
    return ZAVRO_Obter_Dados_Arquivos_MF_MFD(start, end, 0, 0x80FF, 3 + 8, 0x7F, base, mf, mfd);
}
