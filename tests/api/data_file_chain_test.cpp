// The data-file chain through its exports: from the caller's binary files
// (an MF record stream and an MFD image of one printer) the legal files of
// the base name, the COTEPE file and the mirror signed with the EAD line
// that the library's public key recovers to the file's MD5 digest; the
// refusals of files that do not go together; a caller's day-journal file
// left as it was.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "binary_files.h"
#include "crypto_helpers.h"
#include "mf_files.h"
#include "segmented_journal.h"
#include "ticket_dump.h"

namespace {

using namespace apitest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

// The outputs of a job: mirror and XML (all document types), the whole
// Ato COTEPE file with the PAF-ECF file, every Sintegra record.
constexpr int DOCUMENTS = 0x80FF;
constexpr int COTEPE_WITH_PAF = 3 + 8;
constexpr int SINTEGRA = 0x7F;

bool bSignedWithEAD(const std::string& file) { return cryptotest::bSignedWithEAD(file, BUILT_IN_PUBLIC); }

class DataFileChain : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        logAt(1);
        writeFile("mf.bin", binaryfiles::mfStream());
        writeFile("mfd.bin", binaryfiles::mfdImage());
    }
    int fromFiles(int rangeType, int documents, int cotepe, int sintegra, const char* mf, const char* mfd,
                  const char* start = "01012023", const char* end = "31012023") {
        return ZAVRO_Obter_Dados_Arquivos_MF_MFD(texts(start), texts(end), rangeType, documents, cotepe, sintegra,
                                                 texts("out"), texts(mf), texts(mfd));
    }
    Texts texts;
};

// The names of all five outputs of the base name "out".
constexpr const char* OUTPUT_FILES[] = {"out_CTP.txt", "out_PAF.txt", "out_SIN.txt", "out_ESP.txt", "out_.xml"};

TEST_F(DataFileChain, FromFilesEveryOutputIsWrittenAndTheCotepeFileAndMirrorAreSigned) {
    ASSERT_EQ(fromFiles(0, DOCUMENTS, COTEPE_WITH_PAF, SINTEGRA, "mf.bin", "mfd.bin"), 0) << statusRecord();
    for (const char* name : OUTPUT_FILES) EXPECT_TRUE(fileExists(name)) << name;
    EXPECT_TRUE(bSignedWithEAD("out_CTP.txt"));
    EXPECT_TRUE(bSignedWithEAD("out_ESP.txt"));
    EXPECT_FALSE(bSignedWithEAD("out_PAF.txt"));
    EXPECT_EQ(dayLogLines().back(), "HLO {\"0\"}");
}

// A range without documents: the mirror is the no-movement line, the COTEPE
// file's range dates and its Z-reduction placeholder's dates are zeros, and
// each signed file ends with a line end before its EAD line.
TEST_F(DataFileChain, AnEmptyRangeGivesLineEndedSignedFilesWithZeroDates) {
    ASSERT_EQ(fromFiles(0, 0x00FF, 3, 0, "mf.bin", "mfd.bin", "01012030", "31012030"), 0) << statusRecord();
    constexpr size_t EAD_LINE = 259;
    for (const char* name : {"out_CTP.txt", "out_ESP.txt"}) {
        const std::string bytes = readFile(name);
        ASSERT_GT(bytes.size(), EAD_LINE) << name;
        EXPECT_TRUE(bSignedWithEAD(name)) << name;
        EXPECT_EQ(bytes[bytes.size() - EAD_LINE - 1], '\n') << name;
    }
    EXPECT_EQ(readFile("out_ESP.txt").substr(0, 58),
              "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----\n");
    const std::string cotepe = readFile("out_CTP.txt");
    ASSERT_EQ(cotepe.compare(0, 3, "E01"), 0);
    EXPECT_EQ(cotepe.substr(127, 16), std::string(16, '0')) << "E01 first and last date";
    const size_t e12 = cotepe.find("\r\nE12");
    ASSERT_NE(e12, std::string::npos);
    EXPECT_EQ(cotepe.substr(e12 + 2 + 64, 22), std::string(22, '0')) << "E12 dates and time";
}

TEST_F(DataFileChain, WithSigningOffNothingIsSigned) {
    clsZavroInterface.dwEnableEAD(false);
    ASSERT_EQ(fromFiles(0, DOCUMENTS, COTEPE_WITH_PAF, 0, "mf.bin", "mfd.bin"), 0);
    EXPECT_FALSE(bSignedWithEAD("out_CTP.txt"));
    EXPECT_FALSE(bSignedWithEAD("out_ESP.txt"));
    clsZavroInterface.dwEnableEAD(true);
}

// Files of the base name from an earlier job.
constexpr char EARLIER[] = "an earlier file\r\n";

// No name in the folder is of the temporary form ("<stem>~<pid>-<tag>").
void expectNoTemporaryFiles(const std::string& folder) {
    for (const std::string& name : zavrotest::listDir(folder))
        EXPECT_EQ(name.find('~'), std::string::npos) << "a temporary file left: " << name;
}

// A signing key that cannot sign (ZAVRO_EAD_KEY set to a text that is not a
// key, or to a file that is missing) fails the job before any output is
// placed: no output unsigned or otherwise, the earlier COTEPE file and mirror
// as they were; with the mirror alone asked for, the same.
TEST_F(DataFileChain, AKeyThatCannotSignLeavesNoUnsignedFile) {
    struct Row {
        const char* setting;
        int documents;
        int cotepe;
    };
    const Row rows[] = {{"not a key", DOCUMENTS, COTEPE_WITH_PAF}, {"./missing_key.txt", DOCUMENTS, COTEPE_WITH_PAF},
                        {"not a key", DOCUMENTS, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.setting) + (row.cotepe == 0 ? ", mirror alone" : ""));
        writeFile("out_CTP.txt", EARLIER);
        writeFile("out_ESP.txt", EARLIER);
        ASSERT_EQ(setenv("ZAVRO_EAD_KEY", row.setting, 1), 0);
        EXPECT_EQ(fromFiles(0, row.documents, row.cotepe, SINTEGRA, "mf.bin", "mfd.bin"), 1);
        unsetenv("ZAVRO_EAD_KEY");
        EXPECT_EQ(readFile("out_CTP.txt"), EARLIER);
        EXPECT_EQ(readFile("out_ESP.txt"), EARLIER);
        for (const char* name : {"out_PAF.txt", "out_SIN.txt", "out_.xml"}) EXPECT_FALSE(fileExists(name)) << name;
        expectNoTemporaryFiles(workDir());
    }
}

// A job first clears what killed jobs left beside its outputs: a gone
// process's temporary outputs, the writers' work files named after them, and
// the earlier files it kept aside, one of which is the only copy of the
// caller's PAF-ECF file (this job makes none) and goes back under its name.
// A living process's files, and the caller's files that only look like the
// library's, stay as they were.
TEST_F(DataFileChain, AJobClearsOnlyWhatKilledJobsLeft) {
    const std::string gone = std::to_string(zavrotest::endedProcess());
    const std::string living = std::to_string(static_cast<long>(getppid()));
    const std::vector<std::string> left = {
        "out_CTP~" + gone + "-123",
        "out_~" + gone + "-007.coupons.tmp",
        "out_~" + gone + "-007.payments.tmp",
        "out_SIN~" + gone + "-999" + "60I_temp.txt",
        "out_~" + gone + "-042." + gone + "-3.tmp",
        "out_ESP.txt." + gone + "-0.tmp",
        "out_CTP.txt." + gone + "-5.kept",
    };
    const std::vector<std::string> kept = {
        "out_CTP~2024-backup.txt",
        "out_~4000001-notes.xml",
        "out_CTP~" + gone + "-backup.txt",
        "out_~" + gone + "-notes.xml",
        "out_ESP~" + gone + "-12a",
        "out_SIN~" + gone + "-999.bak",
        "out_~" + gone + "-007.spill.tmp",
        "out_.xml." + gone + "-1.kept.bak",
        "out_CTP~" + living + "-123",
        "out_ESP.txt." + living + "-0.tmp",
        "out_SIN.txt." + living + "-9.kept",
    };
    const std::string keptPaf = "out_PAF.txt." + gone + "-6.kept";
    writeFile("out_CTP.txt", EARLIER);
    writeFile(keptPaf, "the caller's PAF-ECF file\r\n");
    for (const std::string& name : left) writeFile(name, "left by a killed job");
    for (const std::string& name : kept) writeFile(name, "the caller's " + name);

    ASSERT_EQ(fromFiles(0, DOCUMENTS, 3, SINTEGRA, "mf.bin", "mfd.bin"), 0) << statusRecord();
    for (const std::string& name : left) EXPECT_FALSE(fileExists(name)) << name;
    for (const std::string& name : kept) EXPECT_EQ(readFile(name), "the caller's " + name);
    EXPECT_EQ(readFile("out_PAF.txt"), "the caller's PAF-ECF file\r\n");
    EXPECT_FALSE(fileExists(keptPaf));
    EXPECT_TRUE(bSignedWithEAD("out_CTP.txt"));
}

// A whole day of the printer in a day journal of its own in "made/" (its
// opening, one coupon, the Z reduction of CRZ 1 on 31/01/2024), and the
// fiscal memory that holds that Z reduction.
std::string wholeDayJournal() {
    iCreatePath("made/Temp/");
    {
        C_COTEPE_MFD_IND j;
        j.iSetPathsAndFile("./", "made/", "made/Temp/", "made/Temp/temp_ctp.dat");
        j.iSetJournalDate("20240131");
        j.iSetInitialData(binaryfiles::SERIAL.c_str(), 0, "ECF-IF", "ZAVRO", "QR-P31 GXII", "01.02.03", "        ",
                          "000000", "001", "12345678000195", "110042490114", "LOJA", "RUA A", "20240101", "000000",
                          "000000", "01");
        j.iSetCRZHeader(1);
        j.iSaveOtherDoc(10, 0, 0, 0, 0, "LX", "20240131", "080000");
        j.iSetTicketHeaderData(11, 1, 0, "20240131");
        j.iSetItemData(1, "789", "ITEM A", 1000, "UN", 1500, "01T1800", 'A', '3', '2');
        j.iSetTicketSubtotal(1500);
        j.iSetPayment("Dinheiro", 1500);
        j.iSetTicketLiquidTotal(1500);
        j.iCheckCounters(11, 1, 0);
        j.iSavePayTotalizer(1, "Dinheiro       ", 1500);
        j.iSetCounterToRegisterE11("000001", "000001", "000012", "000000", "000001", "000000", "000000", "000000",
                                   "000000", "000000", "000000000000001500", "20240131", "220000");
        j.iSaveOtherDoc(12, 0, 0, 0, 1, "RZ", "20240131", "220000");
        j.iSetFinalData("000000000000001500", "000001", "000000000000001500", "000001");
    }
    return zavrotest::readFile("made/Temp/temp_ctp.dat");
}

std::string mfOfTheDay() {
    mftest::ZReduction z;
    z.crz = 1;
    z.coo = 12;
    z.cro = 1;
    z.gross = 1500;
    return mftest::MFStream(false)
        .record(mftest::SERIALIZATION, 8766, 28800, binaryfiles::serialization(binaryfiles::SERIAL, "QR-P31 GXII"))
        .record(mftest::GT, 8766, 32500, mftest::gtPayload(0))
        .record(mftest::Z_REDUCTION, 8796, 79200, mftest::zPayload(z))
        .endTag()
        .bytes();
}

// The same through a day-journal file given as the journal memory: its day
// files are made in the printer's work folder, never beside the caller's
// files, signed there, and with a key that cannot sign none reaches the
// base name.
TEST_F(DataFileChain, ADayJournalFileGivesSignedFilesAndNoneUnsigned) {
    writeFile("day.dat", wholeDayJournal());
    writeFile("mf_day.bin", mfOfTheDay());
    // Names in the caller's folder other than the library's working folders.
    const auto namesBesideTheInputs = [this] {
        std::vector<std::string> names = zavrotest::listDir(workDir());
        for (const std::string& folder : {binaryfiles::SERIAL, std::string("Temp")})
            names.erase(std::remove(names.begin(), names.end(), folder), names.end());
        return names;
    };
    const std::vector<std::string> before = namesBesideTheInputs();
    ASSERT_EQ(setenv("ZAVRO_EAD_KEY", "not a key", 1), 0);
    EXPECT_EQ(fromFiles(0, 0, 3 + 8, 0, "mf_day.bin", "day.dat"), 1);
    unsetenv("ZAVRO_EAD_KEY");
    EXPECT_EQ(namesBesideTheInputs(), before) << "nothing new beside the caller's files";
    ASSERT_EQ(fromFiles(0, 0, 3 + 8, 0, "mf_day.bin", "day.dat"), 0) << statusRecord();
    EXPECT_TRUE(bSignedWithEAD("out_CTP.txt"));
    EXPECT_FALSE(bSignedWithEAD("out_PAF.txt"));
    std::vector<std::string> expected = before;
    expected.push_back("out_CTP.txt");
    expected.push_back("out_PAF.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesBesideTheInputs(), expected) << "no day file beside the caller's files";
}

TEST_F(DataFileChain, FilesThatDoNotGoTogetherAreRefused) {
    writeFile("other.bin", binaryfiles::mfStream("ZA010000000000099999"));
    struct Case {
        const char* name;
        const char* mf;
        const char* mfd;
        int cotepe;
    };
    const Case cases[] = {
        {"serial numbers differ", "other.bin", "mfd.bin", 3},
        {"no MF file", "missing.bin", "mfd.bin", 3},
        {"an MF file as the journal", "mf.bin", "mf.bin", 3},
        {"no MFD file", "mf.bin", "missing.bin", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromFiles(0, 0, c.cotepe, 0, c.mf, c.mfd), 1);
        EXPECT_EQ(statusRecord(), "0b080000000000000000") << "2824";
        EXPECT_FALSE(fileExists("out_CTP.txt"));
    }
}

// With no printer the status export cannot query one; it still answers the
// record, so that the caller reads why the file call failed (validation word
// 2824, files that do not go together), the same each time it asks.
TEST_F(DataFileChain, WithoutAPrinterTheStatusExportTellsWhyAFileCallFailed) {
    ASSERT_EQ(fromFiles(0, 0, 3, 0, "missing.bin", "mfd.bin"), 1);
    for (int asked = 1; asked <= 2; ++asked) {
        char status[32] = "x";
        EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 1) << "no printer answered";
        ASSERT_EQ(std::string(status).size(), 20u) << asked;
        EXPECT_EQ(std::string(status).substr(0, 4), "0b08") << asked;
        EXPECT_EQ(std::string(status).substr(16, 4), "0000") << asked;
        EXPECT_NE(std::string(status).substr(4, 4), "0000") << "the line failed";
        EXPECT_EQ(std::string(status), statusRecord());
    }
    EXPECT_EQ(dayLogLines().back().rfind("HLO {\"1\", \"0b08", 0), 0u) << dayLogLines().back();
}

TEST_F(DataFileChain, ACallersDayJournalIsOnlyRead) {
    writeFile("day.dat", binaryfiles::dayJournal(binaryfiles::SERIAL));
    const std::string before = readFile("day.dat");
    fromFiles(0, 0, 3, 0, "mf.bin", "day.dat");
    EXPECT_EQ(readFile("day.dat"), before);
}

// A dump in the printer's export form of a journal of tickets 120 to 130 on
// 22/08/2024: the chain cuts the day out of it into the printer's
// "Temp/temp_serial.bin" (kept on generation 3), makes the mirror and the XML
// file from the cut, and leaves the dump as it was and no expansion behind.
// The journal's documents are not rebuilt on this branch yet: the cut is
// checked by its reading header, the outputs only for being written.
TEST_F(DataFileChain, FromAJournalDumpTheRangeIsCutAndTheDumpIsOnlyRead) {
    readWithoutInitialDocuments();
    ASSERT_EQ(writeTicketDump("dump.bin"), "");
    const std::string before = cryptotest::sha256sumOf("dump.bin");
    ASSERT_EQ(64u, before.size());
    ASSERT_EQ(fromFiles(0, DOCUMENTS, 0, 0, "", "dump.bin", "22082024", "22082024"), 0) << statusRecord();
    const std::string temp = std::string(binaryfiles::SERIAL) + "/Temp/";
    const std::string cut = readFile(temp + "temp_serial.bin");
    ASSERT_GE(cut.size(), 108u);
    EXPECT_EQ("HIIIB", cut.substr(0, 5));
    EXPECT_EQ("00001200000130", cut.substr(69, 14)) << "the day's COOs";
    EXPECT_EQ('2', cut[107]) << "a reading";
    for (const char* name : {"out_ESP.txt", "out_.xml"}) EXPECT_TRUE(fileExists(name)) << name;
    EXPECT_EQ(before, cryptotest::sha256sumOf("dump.bin")) << "the dump is only read";
    EXPECT_FALSE(fileExists(temp + "temp_dmp.dat"));
}

// ---- The user of E02 ----

// The Sintegra settings' establishment: another user than the journals'.
const char* const SETTINGS[] = {"PADARIA BOM PAO LTDA", "RUA DAS FLORES", "123", "", "CENTRO", "CUIABA",
                                "78005000",             "MT",             "",    "", ""};
// Its address as E02 takes it: street, number, district, city and state
// joined by ", " (the complement is not set).
constexpr char SETTINGS_ADDRESS[] = "RUA DAS FLORES, 123, CENTRO, CUIABA, MT";

// The text left-aligned in a field of the width, cut to it.
std::string padded(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// A journal of the printer's serial number with the day opening of
// 21/01/2023, whose body names the user in an establishment record when one
// is given and names none otherwise: the older generations' MFD image, or
// the third's reading.
std::string journalNaming(int generation, const mfdimage::Establishment* user) {
    using mfdimage::ImageBuilder;
    const mfdimage::ReportFrame frame;  // 21/01/2023
    ImageBuilder image;
    ImageBuilder body;
    if (generation == 3) {
        if (user != nullptr) body.establishment(*user);
        image.raw(binaryfiles::readingHeader('2'))
            .serialization(mfdimage::Serialization())
            .fiscalization(mfdimage::Fiscalization())
            .openDay(frame, body);
    } else {
        if (user != nullptr) body.olderEstablishment(*user);
        image.textHeader("MF", 'D')
            .olderSerialization(mfdimage::Serialization())
            .olderFiscalization(mfdimage::Fiscalization(), true)
            .olderOpenDay(frame, body, true);
    }
    return image.str();
}

// E02 names the user the journal's establishment record names: its company
// name (73-112) and its two address lines (113-232; 40 characters each and
// 40 blanks on the older generations, 56 each and 8 blanks on the third), in
// place of the Sintegra settings' establishment. Each field on its own: a
// record without address lines leaves the settings' address, and a journal
// without the record, or whose record carries the printer's texts of a user
// not defined, takes the settings' name and address. Sintegra record 10
// names the settings' establishment in every case.
TEST_F(DataFileChain, E02NamesTheJournalsUserAndTheSettingsOnlyWhereTheJournalNamesNone) {
    ASSERT_EQ(ZAVRO_Config_Dados_Sintegra(texts(SETTINGS[0]), texts(SETTINGS[1]), texts(SETTINGS[2]),
                                          texts(SETTINGS[3]), texts(SETTINGS[4]), texts(SETTINGS[5]),
                                          texts(SETTINGS[6]), texts(SETTINGS[7]), texts(SETTINGS[8]),
                                          texts(SETTINGS[9]), texts(SETTINGS[10])),
              0);
    const mfdimage::Establishment named;  // "ZAVRO COMERCIO LTDA", two address lines
    mfdimage::Establishment withoutAddress;
    withoutAddress.address1 = withoutAddress.address2 = "";
    // The printer's texts of a user not defined, in its code page.
    mfdimage::Establishment notDefined;
    notDefined.companyName = "RAZ\xC7O SOCIAL N\xC7O DEFINIDA";
    notDefined.address1 = notDefined.address2 = "NAO DEFINIDO";
    const std::string olderAddress = padded(named.address1, 40) + padded(named.address2, 40) + std::string(40, ' ');
    const std::string thirdAddress = padded(named.address1, 56) + padded(named.address2, 56) + std::string(8, ' ');
    const struct {
        const char* name;
        int generation;
        const mfdimage::Establishment* user;
        std::string e02Name;
        std::string e02Address;
    } rows[] = {
        {"older, the journal names its user", 2, &named, named.companyName, olderAddress},
        {"older, the journal names no address", 2, &withoutAddress, named.companyName, SETTINGS_ADDRESS},
        {"older, the journal names no user", 2, nullptr, SETTINGS[0], SETTINGS_ADDRESS},
        {"third, the journal names its user", 3, &named, named.companyName, thirdAddress},
        {"third, the journal names no user", 3, nullptr, SETTINGS[0], SETTINGS_ADDRESS},
        {"third, the record names a user not defined", 3, &notDefined, SETTINGS[0], SETTINGS_ADDRESS},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile("journal.bin", journalNaming(row.generation, row.user));
        // The older journal with the fiscal memory (the whole COTEPE file), the
        // third's reading alone (its journal part).
        const bool third = row.generation == 3;
        ASSERT_EQ(fromFiles(0, 0, third ? 2 : 3, SINTEGRA, third ? "" : "mf.bin", "journal.bin"), 0)
            << statusRecord();
        const std::string cotepe = readFile("out_CTP.txt");
        const size_t e02 = cotepe.find("\r\nE02");
        ASSERT_NE(e02, std::string::npos);
        const std::string line = cotepe.substr(e02 + 2, cotepe.find("\r\n", e02 + 2) - e02 - 2);
        ASSERT_EQ(line.size(), 272u) << line;
        EXPECT_EQ(line.substr(72, 40), padded(row.e02Name, 40));
        EXPECT_EQ(line.substr(112, 120), padded(row.e02Address, 120));
        const std::string sintegra = readFile("out_SIN.txt");
        ASSERT_EQ(sintegra.compare(0, 2, "10"), 0);
        EXPECT_EQ(sintegra.substr(30, 35), padded(SETTINGS[0], 35)) << "record 10";
    }
}

// ---- Output names ----

// A base name of the length given that names a file of the working folder:
// "./" repeated, then "b" or "bb" (a long path, a short file name).
std::string baseOfLength(size_t length) {
    std::string base;
    while (length - base.size() > 2) base += "./";
    return base + std::string(length - base.size(), 'b');
}

// A base name of the length given that is one file name ("n" repeated).
std::string fileBaseOfLength(size_t length) { return std::string(length, 'n'); }

const std::vector<std::string> EVERY_SUFFIX = {"_CTP.txt", "_PAF.txt", "_SIN.txt", "_ESP.txt", "_.xml"};
const std::vector<std::string> SIGNED_SUFFIXES = {"_CTP.txt", "_ESP.txt"};
const std::string OUTPUT_REFUSED = "0807";

// A base whose outputs the job cannot take refuses it with validation word
// 0x0807 before any file is read or made, the status export telling why;
// an accepted base makes its files, again over them on a second run. Two
// limits: a final name (the base and its suffix) of at most 1012
// characters, so with suffixes of 8 characters a base of 1004 at the most,
// with the XML file alone ("_.xml") 1007; and the longest name made beside
// a final name, its stem (the name without ".txt" or ".xml") followed by
// "~<pid>-<tag>.<pid>-<n>.tmp" (1 + 10 + 1 + 3 + 1 + 10 + 1 + 10 + 4 = 41
// characters with a process id and a count of ten digits), within the 255
// bytes of a file name: "_CTP.txt" and every suffix of 8 leave a stem of
// base + 4, so base + 45 <= 255 and a base of 210 at the most; "_.xml"
// alone a stem of base + 1, so base + 42 <= 255 and 213.
TEST_F(DataFileChain, AnOutputNameTooLongIsRefusedWithItsValidationWord) {
    const struct {
        const char* name;
        int documents;
        int cotepe;
        int sintegra;
        std::string (*base)(size_t);
        size_t longest;
        std::vector<std::string> suffixes;
    } rows[] = {
        {"every output, a long path", DOCUMENTS, COTEPE_WITH_PAF, SINTEGRA, baseOfLength, 1004, EVERY_SUFFIX},
        {"the XML file alone, a long path", 0x8000, 0, 0, baseOfLength, 1007, {"_.xml"}},
        {"every output, a long file name", DOCUMENTS, COTEPE_WITH_PAF, SINTEGRA, fileBaseOfLength, 210,
         EVERY_SUFFIX},
        {"the XML file alone, a long file name", 0x8000, 0, 0, fileBaseOfLength, 213, {"_.xml"}},
    };
    for (const auto& row : rows) {
        const BaseNameJob job = {[&](const std::string& base) {
                                     return ZAVRO_Obter_Dados_Arquivos_MF_MFD(
                                         texts("01012023"), texts("31012023"), 0, row.documents, row.cotepe,
                                         row.sintegra, texts(base), texts("mf.bin"), texts("mfd.bin"));
                                 },
                                 row.suffixes, SIGNED_SUFFIXES, OUTPUT_REFUSED, true};
        ASSERT_EQ(job.run("out"), 0) << row.name << ": " << statusRecord();
        for (const size_t length : baseLengthsAround(row.longest, row.base == fileBaseOfLength)) {
            SCOPED_TRACE(std::string(row.name) + ", a base of " + std::to_string(length));
            expectTwoRuns(job, row.base(length), length <= row.longest);
        }
    }
}

TEST_F(DataFileChain, TheBinaryFilesAloneNeedAnOpenPort) {
    EXPECT_EQ(ZAVRO_Obter_Arquivos_Binarios(texts("1"), texts("10"), 2, texts("mf_out.bin"), texts("")), 1);
    EXPECT_FALSE(fileExists("mf_out.bin"));
    EXPECT_EQ(dayLogLines().back(), "HLO {\"1\"}");
}

// ---- From the printer ----

using zavrotest::readingHeaderPart;
using zavrotest::readingPart;

// The printer of the fixture's serial number, model "QR-P31 GXII", build
// 297 without the signature key, on its device path (not a numbered port).
class DataFileChainFromPrinter : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        logAt(1);
        clsZavroInterface.dwZavroEnableCAT52(0);
        ASSERT_EQ(openByPath(), 0);
        zavrotest::scriptDataFilePrinter(printer, 100000);
    }
    size_t dumpRequests() const { return framesOf(zavrocmd::DUMP_MFD.pszCode, "0002"); }
    Texts texts;
};

TEST_F(DataFileChainFromPrinter, TheRangeReadingBecomesTheMirrorAndTheXMLFile) {
    // The speed test's first part: a range of 9 COOs, no reason for the dump.
    printer.script(zavrocmd::MFD_READING.pszCode, "0011", readingPart(readingHeaderPart(1, 10), true));
    const std::string image = binaryfiles::mfdImage();
    printer.script(zavrocmd::MFD_READING.pszCode, "0001", readingPart(image, false));
    ASSERT_EQ(ZAVRO_Obter_Dados_MF_MFD(texts("1"), texts("10"), 2, DOCUMENTS, 0, 0, texts("out")), 0)
        << statusRecord();
    EXPECT_EQ(readFile(PRINTER_FOLDER + "Temp/temp_mfd.bin"), image);
    EXPECT_TRUE(fileExists("out_.xml"));
    EXPECT_TRUE(bSignedWithEAD("out_ESP.txt"));
    EXPECT_FALSE(fileExists("out_CTP.txt"));
    EXPECT_EQ(dumpRequests(), 0u);
    EXPECT_EQ(dayLogLines().back(), "HLO {\"0\"}");
}

// From the printer, a base whose mirror name the job cannot take is refused
// with validation word 0x0807 before anything is downloaded: a path longer
// than 1012 characters (a base of 1005), or a file name whose longest name
// beside it is over 255 bytes (the mirror "_ESP.txt" leaves a stem of
// base + 4, so base + 4 + 41 <= 255 and a base of 210 at the most). The
// longest bases accepted make the files, again on a second run.
TEST_F(DataFileChainFromPrinter, AnOutputNameTooLongIsRefusedBeforeTheDownload) {
    printer.script(zavrocmd::MFD_READING.pszCode, "0011", readingPart(readingHeaderPart(1, 10), true));
    printer.script(zavrocmd::MFD_READING.pszCode, "0001", readingPart(binaryfiles::mfdImage(), false));
    const auto downloads = [this] {
        return framesOf(zavrocmd::MFD_READING.pszCode, "0011") + framesOf(zavrocmd::MFD_READING.pszCode, "0001") +
               dumpRequests();
    };
    const BaseNameJob job = {
        [&](const std::string& base) {
            return ZAVRO_Obter_Dados_MF_MFD(texts("1"), texts("10"), 2, DOCUMENTS, 0, 0, texts(base));
        },
        {"_ESP.txt", "_.xml"}, {"_ESP.txt"}, "0807", false};
    ASSERT_EQ(job.run("out"), 0) << statusRecord();
    const struct {
        std::string (*base)(size_t);
        size_t longest;
    } rows[] = {{baseOfLength, 1004}, {fileBaseOfLength, 210}};
    for (const auto& row : rows) {
        for (const size_t length : baseLengthsAround(row.longest, row.base == fileBaseOfLength)) {
            SCOPED_TRACE("a base of " + std::to_string(length));
            const bool accepted = length <= row.longest;
            const size_t before = downloads();
            expectTwoRuns(job, row.base(length), accepted);
            if (!accepted) {
                EXPECT_EQ(downloads(), before) << "a download frame sent";
            }
        }
    }
}

TEST_F(DataFileChainFromPrinter, TheSpeedTestChoosesTheDumpWhenItIsFaster) {
    struct Case {
        int lastCOO;
        int used;
        bool dump;
    };
    // A dump takes (used - 10000) x 180 / 514288 + 20 seconds, a range
    // reading its COOs x 60 / 6000.
    const Case cases[] = {{20001, 300000, true}, {20001, 500000, true}, {1001, 300000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        printer.clearLog();
        zavrotest::scriptBuildAndUsage(printer, c.used);
        printer.script(zavrocmd::MFD_READING.pszCode, "0011", readingPart(readingHeaderPart(1, c.lastCOO), true));
        printer.script(zavrocmd::MFD_READING.pszCode, "0001", readingPart(binaryfiles::mfdImage(), false));
        printer.script(zavrocmd::DUMP_MFD.pszCode, "0000", reply({std::string(1056, 'd'), "N", "000000"}));
        printer.script(zavrocmd::DUMP_MFD.pszCode, "0003", reply({"x", std::string(404, 'c')}));
        ZAVRO_Obter_Arquivos_Binarios(texts("1"), texts(std::to_string(c.lastCOO)), 2, texts(""),
                                      texts("journal.bin"));
        EXPECT_EQ(dumpRequests(), c.dump ? 1u : 0u);
        EXPECT_EQ(framesOf(zavrocmd::MFD_READING.pszCode, "0001"), c.dump ? 0u : 1u);
    }
}

TEST_F(DataFileChainFromPrinter, ARangeOfZReductionsIsNeverServedByTheDump) {
    printer.script(zavrocmd::MFD_READING_BY_REDUCTION.pszCode, "0001", readingPart(binaryfiles::mfdImage(), false));
    zavrotest::scriptBuildAndUsage(printer, 10000);
    ASSERT_EQ(ZAVRO_Obter_Arquivos_Binarios(texts("1"), texts("9999"), 1, texts(""), texts("journal.bin")), 0);
    EXPECT_EQ(dumpRequests(), 0u);
    EXPECT_EQ(readFile("journal.bin"), binaryfiles::mfdImage());
}

}  // namespace
