// The day's files generated from the day journal: golden Ato COTEPE (whole,
// and detail-only ".TXT"), PAF-ECF (named with and without a national code)
// and Sintegra files under their day names, the generation log byte for
// byte, the journal's archive; the refusals of a damaged or incomplete
// journal, the failures of a step (no file under a day name, the failed step
// in the log), names that would take unfit parts, a journal whose archive
// cannot be made, a caller's journal file, the check for an earlier day
// waiting, and the Z-reduction slots of a third-generation printer. The
// golden files were checked by eye against the official layouts and the
// day as recorded; the layout checkers run on every file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "day_files_fixture.h"
#include "register_file_fixture.h"

using namespace dayfiles;

namespace {

constexpr char WORK_JOURNAL[] = "PRN0001/Temp/temp_ctp.dat";

class DayGenerationTest : public DayFilesTest {
protected:
    void expectNoDayFile() const {
        for (const char* name : {COTEPE, COTEPE_DETAIL, PAF_WITH_CODE, PAF_WITHOUT_CODE, SINTEGRA})
            EXPECT_FALSE(zavrotest::fileExists(name)) << name;
    }
    // The work folder holds the journal's files and nothing the generation left.
    void expectCleanWorkFolder(const std::vector<std::string>& besides = {}) const {
        std::vector<std::string> expected = {"temp_jornal_info.dat"};
        if (zavrotest::fileExists(WORK_JOURNAL)) expected.push_back("temp_ctp.dat");
        expected.insert(expected.end(), besides.begin(), besides.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(zavrotest::listDir(journaltest::WORK_FOLDER), expected);
    }
};

// ---- Generated days ----

TEST_F(DayGenerationTest, WholeDayGivesTheGoldenFilesUnderTheirDayNamesAndArchivesTheJournal) {
    bind();
    recordDay();
    ASSERT_EQ(journal.iGenerateCotepe(MF_FILE, 1, 1, true, 0, 1), 0);

    EXPECT_EQ(outputFiles(), (std::vector<std::string>{PAF_WITH_CODE, SINTEGRA, COTEPE}));
    const std::string cotepe = zavrotest::readFile(COTEPE);
    EXPECT_EQ(cotepe, regtest::golden("day_whole_CTP.txt"));
    EXPECT_EQ(zavrotest::readFile(PAF_WITH_CODE), regtest::golden("day_PAF.txt"));
    EXPECT_EQ(zavrotest::readFile(SINTEGRA), regtest::golden("day_SIN.txt"));
    expectCotepeLayout(COTEPE);
    expectPafLayout(PAF_WITH_CODE);
    expectSintegraLayout(SINTEGRA);
    // The whole file of the day's Z reduction, with the open coupon 205 replayed.
    const auto records = regtest::records(cotepe);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(regtest::field(records[0], 113, 143), "TDM0000420000422009100520091005");
    const auto coupons = regtest::recordsOf(cotepe, "E14");
    ASSERT_EQ(coupons.size(), 3u);
    EXPECT_EQ(regtest::field(coupons.back(), 53, 58), "000205");

    EXPECT_EQ(logText(), generatedEntry());
    EXPECT_EQ(journal.szLastCotepeFile(), std::string("./") + COTEPE);
    EXPECT_EQ(journal.szLastPAFFile(), std::string("./") + PAF_WITH_CODE);
    EXPECT_TRUE(journal.bJournalIntact());
    // The journal went into its archive and left the work folder.
    EXPECT_TRUE(archiveTestsSound(ARCHIVE));
    EXPECT_EQ(archiveNames(ARCHIVE), std::vector<std::string>{WORK_JOURNAL});
    EXPECT_FALSE(zavrotest::fileExists(WORK_JOURNAL));
    expectCleanWorkFolder();
}

TEST_F(DayGenerationTest, DetailOnlyFileThenPafAndSintegraWithoutNationalCode) {
    DayOptions options;
    options.nationalCode = nullptr;
    bind();
    recordDay(options);
    // As the interface runs the day with RJSSER16 and PAF-ECF on.
    ASSERT_EQ(journal.iGenerateCotepe(MF_FILE, 0, 0, false, 1, 0), 0);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{COTEPE_DETAIL});
    EXPECT_TRUE(zavrotest::fileExists(WORK_JOURNAL)) << "kept for the second generation";
    ASSERT_EQ(journal.iGenerateCotepe(MF_FILE, 0, 1, true, 0, 1), 0);

    EXPECT_EQ(outputFiles(), (std::vector<std::string>{SINTEGRA, PAF_WITHOUT_CODE, COTEPE_DETAIL}));
    const std::string detail = zavrotest::readFile(COTEPE_DETAIL);
    EXPECT_EQ(detail, regtest::golden("day_detail_CTP.txt"));
    EXPECT_EQ(zavrotest::readFile(PAF_WITHOUT_CODE), regtest::golden("day_PAF.txt"));
    EXPECT_EQ(zavrotest::readFile(SINTEGRA), regtest::golden("day_SIN.txt"));
    expectCotepeLayout(COTEPE_DETAIL);
    expectPafLayout(PAF_WITHOUT_CODE);
    expectSintegraLayout(SINTEGRA);
    // The detail part alone: E01, E02, then E14 on; its range is the expected CRZ's.
    const auto codes = regtest::codesOf(detail);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 3),
              (std::vector<std::string>{"E01", "E02", "E14"}));
    EXPECT_EQ(regtest::field(regtest::records(detail)[0], 113, 143), "MFD0000420000422009100520091005");

    EXPECT_EQ(logText(), generatedEntry() + generatedEntry());
    EXPECT_EQ(journal.szLastPAFFile(), std::string("./") + PAF_WITHOUT_CODE);
    EXPECT_EQ(journal.szLastCotepeFile(), std::string()) << "the second generation made no COTEPE file";
    EXPECT_TRUE(archiveTestsSound(ARCHIVE));
    EXPECT_FALSE(zavrotest::fileExists(WORK_JOURNAL));
    expectCleanWorkFolder();
}

TEST_F(DayGenerationTest, DayWithoutZReductionWhoseExpectedCRZIsZeroIsGenerated) {
    DayOptions options;
    options.zCRZ = 0;
    bind();
    recordDay(options);
    journal.iSetCRZHeader(0);
    EXPECT_EQ(journal.iGenerateCotepe(MF_FILE, 1, 0, false, 0, 0), 0);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{COTEPE});
    EXPECT_EQ(logText(), generatedEntry());
}

// ---- Refusals ----

TEST_F(DayGenerationTest, DamagedOrIncompleteJournalsAreRefused) {
    // 05/10/2009 at noon for the archive of a journal without a date.
    CLK_Set_Now([]() -> time_t { return 1254744000; });
    const struct {
        const char* what;
        DayOptions options;
        const char* mfFile;
        int compact;
        const char* entry;
        const char* archive;  // null: the journal stays
    } rows[] = {
        {"a Z reduction of CRZ 41 where 42 is expected", [] { DayOptions o; o.zCRZ = 41; return o; }(), MF_FILE, 0,
         ENTRY_DAMAGED, ARCHIVE},
        {"counters that disagreed with the printer's", [] { DayOptions o; o.counted = false; return o; }(), MF_FILE,
         0, ENTRY_DAMAGED, ARCHIVE},
        {"no journal date, archived", [] { DayOptions o; o.opened = false; o.zCRZ = 0; return o; }(), MF_FILE, 1,
         ENTRY_INCOMPLETE, "PRN0001/ZADAT_ERRO_20091005.ZIP"},
        {"no journal date, kept", [] { DayOptions o; o.opened = false; o.zCRZ = 0; return o; }(), MF_FILE, 0,
         ENTRY_INCOMPLETE, nullptr},
        {"no fiscal-memory file", DayOptions(), "", 1, ENTRY_INCOMPLETE, ARCHIVE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::remove(WORK_JOURNAL);
        std::remove(LOG);
        bind();
        recordDay(row.options);
        const std::string before = zavrotest::readFile(WORK_JOURNAL);
        EXPECT_EQ(journal.iGenerateCotepe(row.mfFile, 1, 1, true, 0, row.compact), 1);
        expectNoDayFile();
        EXPECT_EQ(logText(), row.entry);
        if (row.archive != nullptr) {
            EXPECT_TRUE(archiveTestsSound(row.archive));
            EXPECT_FALSE(zavrotest::fileExists(WORK_JOURNAL));
            std::remove(row.archive);
        } else {
            EXPECT_EQ(zavrotest::readFile(WORK_JOURNAL), before);
        }
    }
    CLK_Reset();
}

TEST_F(DayGenerationTest, EarlierDayWaitingAtTheOpeningOfTheDay) {
    bind();
    recordDay();
    const struct {
        const char* today;
        bool force;
        bool due;
    } rows[] = {
        {"20091006", false, true},   // the journal holds the day before
        {"20091005", false, false},  // the same day
        {"20091006", true, false},   // forced: never due
    };
    for (const auto& row : rows) {
        bool due = !row.due;
        EXPECT_EQ(journal.iVerifyCotepe(row.today, row.force, &due), 0);
        EXPECT_EQ(due, row.due) << row.today << (row.force ? " forced" : "");
    }
    EXPECT_FALSE(zavrotest::fileExists(LOG));
    EXPECT_TRUE(zavrotest::fileExists(WORK_JOURNAL));
}

TEST_F(DayGenerationTest, JournalWithoutDateIsArchivedAtTheOpeningOnlyWhenItHoldsATicket) {
    CLK_Set_Now([]() -> time_t { return 1254744000; });
    bind();
    bool due = true;
    journal.iSetInitialData(SERIAL, 0, "ECF-IF", "ZAVRO", "ZAVRO FS-700", "01.02.03", "", "", "001", "", "", "", "",
                            "", "", "", "01");
    EXPECT_EQ(journal.iVerifyCotepe(DATE, false, &due), 0);
    EXPECT_FALSE(due);
    EXPECT_FALSE(zavrotest::fileExists(LOG)) << "no ticket: nothing to keep";
    journal.iSetTicketHeaderData(201, 101, 0, DATE);
    EXPECT_EQ(journal.iVerifyCotepe(DATE, false, &due), 0);
    EXPECT_FALSE(due);
    EXPECT_EQ(logText(), ENTRY_INCOMPLETE);
    EXPECT_TRUE(archiveTestsSound("PRN0001/ZADAT_ERRO_20091005.ZIP"));
    EXPECT_FALSE(zavrotest::fileExists(WORK_JOURNAL));
    CLK_Reset();
}

// ---- Failures of a step ----

// The journal-only file goes to its signer complete, before it has its day
// name: the day file holds what the signer appended; a signer that refuses
// leaves no day file (an earlier one of the name stays) and says why in the
// log. The journal is kept for the day's other files either way.
class DetailOnlySignatureTest : public DayGenerationTest {
protected:
    void generateSigned(bool refused) {
        zavrotest::writeFile(COTEPE_DETAIL, EARLIER_DETAIL);
        bind();
        recordDay();
        std::vector<std::string> signedPaths;
        journal.vSetCotepeSigner([&](const char* path) {
            signedPaths.push_back(path);
            if (refused) return false;
            FILE* file = std::fopen(path, "ab");
            const bool written = file != nullptr && std::fwrite(SIGNATURE, 1, sizeof SIGNATURE - 1, file) ==
                                                        sizeof SIGNATURE - 1;
            return file != nullptr && std::fclose(file) == 0 && written;
        });
        EXPECT_EQ(journal.iGenerateCotepe(MF_FILE, 0, 0, false, 1, 0), refused ? 1 : 0);
        journal.vSetCotepeSigner(nullptr);
        ASSERT_EQ(signedPaths.size(), 1u);
        EXPECT_EQ(signedPaths[0].find(COTEPE_DETAIL), std::string::npos) << "signed under its day name";
        EXPECT_TRUE(zavrotest::fileExists(WORK_JOURNAL)) << "kept for the second generation";
    }
    static constexpr char SIGNATURE[] = "EAD of the test\r\n";
    static constexpr char EARLIER_DETAIL[] = "an earlier detail file\r\n";
};

TEST_F(DetailOnlySignatureTest, SignedBeforeItHasItsDayName) {
    generateSigned(false);
    EXPECT_EQ(zavrotest::readFile(COTEPE_DETAIL), regtest::golden("day_detail_CTP.txt") + SIGNATURE);
    EXPECT_EQ(logText(), generatedEntry());
}

// An earlier day file that a killed placing kept aside beside its day name
// ("<day name>.<pid>-<n>.kept"), while the day name holds a file, is removed
// by the next placing of that name; one of a living process stays, and so
// does a caller's file named like an older temporary name.
TEST_F(DetailOnlySignatureTest, PlacingRemovesWhatAKilledPlacingKeptAside) {
    const std::string ended = std::to_string(zavrotest::endedProcess());
    const std::string gone = std::string(COTEPE_DETAIL) + "." + ended + "-4.kept";
    const std::string living = std::string(COTEPE_DETAIL) + "." + std::to_string(static_cast<long>(getppid())) + "-4.kept";
    const std::string callers = "ZA012345.5A9~" + ended + "-0a1";
    for (const std::string& name : {gone, living, callers}) zavrotest::writeFile(name, EARLIER_DETAIL);
    generateSigned(false);
    EXPECT_EQ(zavrotest::readFile(COTEPE_DETAIL), regtest::golden("day_detail_CTP.txt") + SIGNATURE);
    EXPECT_FALSE(zavrotest::fileExists(gone));
    EXPECT_TRUE(zavrotest::fileExists(living));
    EXPECT_EQ(zavrotest::readFile(callers), EARLIER_DETAIL);
}

TEST_F(DetailOnlySignatureTest, ARefusedSignatureLeavesNoDayFile) {
    generateSigned(true);
    EXPECT_EQ(zavrotest::readFile(COTEPE_DETAIL), EARLIER_DETAIL);
    EXPECT_EQ(logText(), ENTRY_SIGNATURE_FAILED);
    std::remove(COTEPE_DETAIL);
}

TEST_F(DayGenerationTest, FailedStepLeavesNoDayFileNamesItInTheLogAndStillArchives) {
    const struct {
        const char* what;
        const char* folderInTheWay;  // a folder where a file must go
        const char* mfFile;
        const char* entry;
    } rows[] = {
        {"a rename", SINTEGRA, MF_FILE, ENTRY_RENAME_FAILED},
        {"the writers", "PRN0001/Temp/temp_mfd_ind_docs_PAF.txt", MF_FILE, ENTRY_WRITING_FAILED},
        {"the fiscal-memory reader", nullptr, "missing.bin", ENTRY_MF_FAILED},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::remove(LOG);
        std::remove(ARCHIVE);
        bind();
        recordDay();
        if (row.folderInTheWay != nullptr) {
            ASSERT_EQ(mkdir(row.folderInTheWay, 0777), 0);
        }
        EXPECT_EQ(journal.iGenerateCotepe(row.mfFile, 1, 1, true, 0, 1), 1);
        EXPECT_EQ(outputFiles(), row.folderInTheWay == SINTEGRA ? std::vector<std::string>{SINTEGRA}
                                                                 : std::vector<std::string>{});
        EXPECT_EQ(logText(), row.entry);
        EXPECT_EQ(journal.szLastCotepeFile(), std::string());
        EXPECT_EQ(journal.szLastPAFFile(), std::string());
        // Archived all the same, so that the day can be made again from it.
        EXPECT_TRUE(archiveTestsSound(ARCHIVE));
        EXPECT_FALSE(zavrotest::fileExists(WORK_JOURNAL));
        const std::string inTheWay = row.folderInTheWay != nullptr ? row.folderInTheWay : "";
        const bool inWorkFolder = inTheWay.find("Temp/") != std::string::npos;
        expectCleanWorkFolder(inWorkFolder ? std::vector<std::string>{inTheWay.substr(inTheWay.rfind('/') + 1)}
                                           : std::vector<std::string>{});
        if (!inTheWay.empty()) rmdir(inTheWay.c_str());
    }
}

TEST_F(DayGenerationTest, NamesOfUnfitPartsRefuseTheDayWithNothingWritten) {
    const struct {
        const char* what;
        const char* serial;
        const char* nationalCode;
    } rows[] = {
        {"a serial ending in a hyphen", "ZA01000000000001234-", "123456"},
        {"a serial that climbs out of the folder", "ZA01000000000000/../", "123456"},
        {"a national code with a hyphen", SERIAL, "12-456"},
        {"a national code of two digits (padded with blanks)", SERIAL, "12"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::remove(WORK_JOURNAL);
        DayOptions options;
        options.serial = row.serial;
        options.nationalCode = row.nationalCode;
        bind();
        recordDay(options);
        const std::string before = zavrotest::readFile(WORK_JOURNAL);
        EXPECT_EQ(journal.iGenerateCotepe(MF_FILE, 1, 1, true, 0, 1), 1);
        expectNoDayFile();
        EXPECT_FALSE(zavrotest::fileExists(LOG));
        EXPECT_EQ(zavrotest::listDir(journaltest::PRINTER_FOLDER), std::vector<std::string>{"Temp"});
        EXPECT_EQ(zavrotest::readFile(WORK_JOURNAL), before);
    }
}

// ---- The archive ----

TEST_F(DayGenerationTest, JournalWhoseArchiveCannotBeMadeIsKeptAsideUnderAFreeNumber) {
    // A zip that always fails, first on PATH.
    ASSERT_EQ(mkdir("bin", 0777), 0);
    zavrotest::writeFile("bin/zip", "#!/bin/sh\nexit 1\n");
    ASSERT_EQ(chmod("bin/zip", 0755), 0);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (workDir() + "bin:" + path).c_str(), 1);
    for (const char* kept : {"PRN0001/ZADAT123455A9_1.dat", "PRN0001/ZADAT123455A9_2.dat"}) {
        SCOPED_TRACE(kept);
        bind();
        recordDay();
        EXPECT_EQ(journal.iGenerateCotepe(MF_FILE, 1, 1, true, 0, 1), 0);
        EXPECT_TRUE(zavrotest::fileExists(COTEPE));
        EXPECT_FALSE(zavrotest::fileExists(WORK_JOURNAL)) << "the next day starts a new journal";
        const std::string aside = zavrotest::readFile(kept);
        EXPECT_EQ(aside.substr(0, 8), std::string("MFD_IND\0", 8));
        EXPECT_GT(aside.size(), 194818u) << "the whole day's log";
    }
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(zavrotest::fileExists(ARCHIVE));
}

TEST_F(DayGenerationTest, ArchiverOptionsOfTheEnvironmentAreNotTaken) {
    setenv("ZIPOPT", "--no-such-option", 1);
    setenv("ZIP", "--no-such-option", 1);
    bind();
    recordDay();
    EXPECT_EQ(journal.iGenerateCotepe(MF_FILE, 1, 0, false, 0, 1), 0);
    unsetenv("ZIPOPT");
    unsetenv("ZIP");
    EXPECT_TRUE(archiveTestsSound(ARCHIVE));
    EXPECT_FALSE(zavrotest::fileExists(WORK_JOURNAL));
}

// ---- A caller's journal file ----

TEST_F(DayGenerationTest, CallersJournalFileIsOnlyReadAndItsOpenTicketReplayedFromMemory) {
    const struct {
        const char* what;
        bool changed;  // changed after its guard was written
    } rows[] = {{"as recorded", false}, {"changed since", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char* name : {COTEPE, PAF_WITH_CODE, SINTEGRA, LOG}) std::remove(name);
        std::remove(WORK_JOURNAL);
        bind();
        recordDay();
        std::string bytes = zavrotest::readFile(WORK_JOURNAL);
        if (row.changed) bytes[250] = 'x';  // in the header's unused bytes
        zavrotest::writeFile("caller.dat", bytes);

        C_COTEPE_MFD_IND reader;
        reader.iSetPathsAndFile("./", journaltest::PRINTER_FOLDER, journaltest::WORK_FOLDER, "caller.dat");
        setDayData(reader);
        reader.iSetHeaderToRegisterE11();
        EXPECT_EQ(reader.iGenerateCotepe(MF_FILE, 1, 1, true, 0, 1), 0);
        EXPECT_EQ(zavrotest::readFile(COTEPE), regtest::golden("day_whole_CTP.txt"));
        EXPECT_EQ(zavrotest::readFile("caller.dat"), bytes) << "never written";
        EXPECT_FALSE(zavrotest::fileExists(ARCHIVE)) << "never archived";
        EXPECT_EQ(reader.bJournalIntact(), !row.changed);
    }
}

TEST_F(DayGenerationTest, DamagedCallersJournalFileIsRefusedAndLeftAlone) {
    DayOptions options;
    options.counted = false;
    bind();
    recordDay(options);
    const std::string bytes = zavrotest::readFile(WORK_JOURNAL);
    zavrotest::writeFile("caller.dat", bytes);
    C_COTEPE_MFD_IND reader;
    reader.iSetPathsAndFile("./", journaltest::PRINTER_FOLDER, journaltest::WORK_FOLDER, "caller.dat");
    EXPECT_EQ(reader.iGenerateCotepe(MF_FILE, 1, 1, true, 0, 0), 1);
    EXPECT_EQ(logText(), ENTRY_DAMAGED);
    EXPECT_EQ(zavrotest::readFile("caller.dat"), bytes);
    EXPECT_FALSE(zavrotest::fileExists(ARCHIVE));
    expectNoDayFile();
}

// ---- Z-reduction slots ----

TEST_F(DayGenerationTest, ThirdGenerationCeilingKeepsReductionsAbove3000) {
    DayOptions options;
    options.crz = 3200;
    options.zCRZ = 3200;
    zavrotest::writeFile(MF_FILE, mfStream(3200));
    const struct {
        int ceiling;
        int result;
    } rows[] = {{3000, 1}, {3500, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ceiling);
        std::remove(WORK_JOURNAL);
        std::remove(LOG);
        bind();
        recordDay(options);
        journal.vSetZCeiling(row.ceiling);
        EXPECT_EQ(journal.iGenerateCotepe(MF_FILE, 1, 0, false, 0, 0), row.result);
        if (row.result != 0) {
            EXPECT_EQ(logText(), ENTRY_WRITING_FAILED) << "a reduction beyond the slots is not lost silently";
            continue;
        }
        const std::string cotepe = zavrotest::readFile(COTEPE);
        ASSERT_EQ(regtest::recordsOf(cotepe, "E12").size(), 1u);
        EXPECT_EQ(regtest::field(regtest::recordsOf(cotepe, "E12")[0], 47, 52), "003200");
        EXPECT_FALSE(regtest::recordsOf(cotepe, "E13").empty());
        expectCotepeLayout(COTEPE);
    }
}

}  // namespace
