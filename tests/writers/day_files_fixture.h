// Fixture of the tests of the day's files: a bakery's fiscal day of
// 05/10/2009 (Z reduction 42) recorded through the day journal's own
// operations as the interface records it, the fiscal-memory record stream of
// that Z reduction, and readers of what a generation leaves: the output
// folder, the printer folder's log and archives, the work folder.
#pragma once

#include <string>
#include <vector>

#include "journal_fixture.h"

namespace dayfiles {

constexpr char SERIAL[] = "ZA010000000000012345";
constexpr char DATE[] = "20091005";
constexpr int DAY_NUMBER = 3565;  // 05/10/2009 counted from 01/01/2000
constexpr int CRZ = 42;
constexpr char MF_FILE[] = "mf.bin";
constexpr char LOG[] = "PRN0001/temp_ctp.log";
constexpr char ARCHIVE[] = "PRN0001/ZADAT123455A9.zip";
// The day's file names in the output folder "./".
constexpr char COTEPE[] = "ZA012345.5A9";
constexpr char COTEPE_DETAIL[] = "ZA012345.5A9.TXT";
constexpr char PAF_WITH_CODE[] = "1234560000000001234505102009.txt";
constexpr char PAF_WITHOUT_CODE[] = "ZA01000000000001234505102009.txt";
constexpr char SINTEGRA[] = "Sintegra_05102009.txt";

// What the day of the tests leaves out or changes.
struct DayOptions {
    int crz = CRZ;               // the day's Z reduction
    bool opened = true;          // the day was opened: journal date, identity, expected CRZ, "LX"
    int zCRZ = CRZ;              // CRZ of the day's "RZ" record (0: no Z reduction recorded)
    bool counted = true;         // the counters agree with the printer's
    const char* nationalCode = "123456";
    const char* serial = SERIAL;
};

// The fiscal-memory record stream (generations 1 and 2) of the printer up
// to the day's Z reduction: serialization, firmware, the user, GT, and the
// Z reduction with its rates and special totalizers.
std::string mfStream(int crz = CRZ);

// The day up to its Z reduction into the journal; the last coupon is left
// open (it is voided) as it is when the generation starts.
void recordDay(C_COTEPE_MFD_IND& j, const DayOptions& options = DayOptions());
// The day's settings kept in memory for the generation (E11 block, dates,
// PAF-ECF block, Sintegra block, national code).
void setDayData(C_COTEPE_MFD_IND& j, const DayOptions& options = DayOptions());

class DayFilesTest : public journaltest::DayJournalTest {
protected:
    void SetUp() override;

    void recordDay(const DayOptions& options = DayOptions()) { dayfiles::recordDay(journal, options); }
    void setDayData(C_COTEPE_MFD_IND& j, const DayOptions& options = DayOptions()) {
        dayfiles::setDayData(j, options);
    }

    // Files in the output folder other than the printer folder.
    static std::vector<std::string> outputFiles();
    static std::string logText() { return zavrotest::readFile(LOG); }
    // Names listed in a ZIP archive, by unzip; empty when it cannot run.
    static std::vector<std::string> archiveNames(const std::string& archive);
    // unzip's test of the archive: true when it exits 0.
    static bool archiveTestsSound(const std::string& archive);
    // The official layout checks of a day's files (COTEPE and PAF-ECF, and
    // Sintegra records without the frame records 10, 11 and 90).
    static void expectCotepeLayout(const std::string& path);
    static void expectPafLayout(const std::string& path);
    static void expectSintegraLayout(const std::string& path);
};

// The generation log's entries as they are written.
constexpr char ENTRY_DAMAGED[] = "Arquivo COTEPE n\xE3o gerado. Arquivo de dados corrompido";
constexpr char ENTRY_INCOMPLETE[] =
    "Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5"
    "es da Jornada Completa";
constexpr char ENTRY_MF_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha na leitura da mem\xF3ria fiscal";
constexpr char ENTRY_WRITING_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha na grava\xE7\xE3o dos arquivos";
constexpr char ENTRY_RENAME_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha ao renomear os arquivos";
constexpr char ENTRY_SIGNATURE_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha na assinatura do arquivo";
// The success entry of the day: serial and date, then the gross sale
// computed from the journal (the coupons' items with their increases: 4050,
// 2000 and 1500) and the printer's gross sale from the header.
std::string generatedEntry(const char* serial = SERIAL);

}  // namespace dayfiles
