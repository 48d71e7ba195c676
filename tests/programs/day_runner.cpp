// Makes the day file of a Z reduction the way the interface does with
// RJSSER16 on, so that a test can kill it at any write or rename, or make a
// rename fail: the bakery's day of the day-file tests recorded into a new
// day journal below "./PRN0001/", then its journal-only Ato COTEPE file,
// signed with the EAD line, placed under its day name in the current folder.
// Between the two it unlinks "day-recorded", a name that is never there, so
// that a trace shows where the day file's making begins. The exit code is
// the generation's result.
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "../writers/day_files_fixture.h"
#include "interface/ZavroInterface.h"

int main() {
    std::error_code ignored;
    std::filesystem::remove_all(journaltest::PRINTER_FOLDER, ignored);
    if (iCreatePath(journaltest::WORK_FOLDER) != 0) return 3;
    C_COTEPE_MFD_IND journal;
    journal.iSetPathsAndFile("./", journaltest::PRINTER_FOLDER, journaltest::WORK_FOLDER, journaltest::JOURNAL);
    dayfiles::recordDay(journal);
    ::unlink("day-recorded");
    journal.vSetCotepeSigner([](const char* path) { return clsZavroInterface.dwInsertDS(EAD_SIGN, path) == 0; });
    return journal.iGenerateCotepe(dayfiles::MF_FILE, 0, 0, false, 1, 0);
}
