// Makes the legal files of the data-file chain from the printer's memories
// the way a point-of-sale program does, so that a test can kill it at any
// write or rename, or make a rename fail. An emulated printer, started in
// this process on a pseudo-terminal, answers as the printer of the binary
// fixtures' serial number: its fiscal memory's records one by one and its
// journal memory's reading of January 2023. The port is opened by its device
// path, "port-open" (a name that is never there) is unlinked so that a trace
// shows where the job begins, and the data-file export downloads both
// memories into the printer folder's "Temp/" and makes the five outputs of
// the base name "out" in the current folder. The exit code is the export's
// result, 3 when the port does not open.
#include <unistd.h>

#include "binary_files.h"
#include "link/PrinterCommands.h"
#include "printer_scripts.h"
#include "segmented_journal.h"
#include "zavrofiscal.h"

int main() {
    zavrotest::PrinterEmulator printer;
    printer.script(zavrocmd::SERIALIZATION_TABLE.pszCode, "0000", zavrotest::serializationReply(binaryfiles::SERIAL));
    zavrotest::scriptDataFilePrinter(printer, 100000);
    zavrotest::scriptRecordStream(printer, binaryfiles::mfStream());
    // The speed test's first part (the third generation's form) names 9
    // COOs, no reason for the dump; the reading itself is the MFD image.
    printer.script(zavrocmd::MFD_READING_BY_DATE.pszCode, "0031",
                   zavrotest::readingPart(zavrotest::readingHeaderPart(1, 10), true));
    printer.script(zavrocmd::MFD_READING_BY_DATE.pszCode, "0011", zavrotest::readingPart(binaryfiles::mfdImage()));

    ZAVRO_Config_Habilita_CAT52_Auto(0);
    std::string device = printer.devicePath();
    if (ZAVRO_Serial_Abrir_Porta_Full_Add(115200, &device[0]) != 0) return 3;
    ::unlink("port-open");
    char start[] = "01012023";
    char end[] = "31012023";
    char base[] = "out";
    // Mirror and XML of every document type, the whole Ato COTEPE file with
    // the PAF-ECF file, every Sintegra record.
    const int result = ZAVRO_Obter_Dados_MF_MFD(start, end, 0, 0x80FF, 3 + 8, 0x7F, base);
    ZAVRO_Serial_Fechar_Porta();
    return result;
}
