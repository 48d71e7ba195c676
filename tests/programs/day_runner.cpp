// Makes the day files of a Z reduction the way the interface does with
// RJSSER16 on, so that a test can kill it at any write or rename, or make a
// rename fail: the bakery's day of the day-file tests recorded into a new
// day journal below "./PRN0001/", then its files placed under their day
// names in the current folder:
//   day_runner         the journal-only Ato COTEPE file, signed with the
//                      EAD line
//   day_runner whole   the whole Ato COTEPE file, the PAF-ECF file and the
//                      Sintegra file, from the day's fiscal memory that it
//                      writes to "./mf.bin" first
// Between the two it unlinks "day-recorded", a name that is never there, so
// that a trace shows where the day files' making begins. The exit code is
// the generation's result (2 for an unknown job). After the whole day's
// files are placed, the journal is archived into "./PRN0001/" and removed,
// as the interface does at a Z reduction.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "../writers/day_files_fixture.h"
#include "interface/ZavroInterface.h"

int main(int argc, char** argv) {
    const bool whole = argc > 1 && std::strcmp(argv[1], "whole") == 0;
    if (argc > 1 && !whole) return 2;
    std::error_code ignored;
    std::filesystem::remove_all(journaltest::PRINTER_FOLDER, ignored);
    if (iCreatePath(journaltest::WORK_FOLDER) != 0) return 3;
    if (whole) zavrotest::writeFile(dayfiles::MF_FILE, dayfiles::mfStream());
    C_COTEPE_MFD_IND journal;
    journal.iSetPathsAndFile("./", journaltest::PRINTER_FOLDER, journaltest::WORK_FOLDER, journaltest::JOURNAL);
    dayfiles::recordDay(journal);
    ::unlink("day-recorded");
    if (whole) return journal.iGenerateCotepe(dayfiles::MF_FILE, 1, 1, true, 0, 1);
    journal.vSetCotepeSigner([](const char* path) { return clsZavroInterface.dwInsertDS(EAD_SIGN, path) == 0; });
    return journal.iGenerateCotepe(dayfiles::MF_FILE, 0, 0, false, 1, 0);
}
