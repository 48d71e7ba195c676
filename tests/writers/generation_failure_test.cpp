// Jobs that fail: a corrupt input, an entry a reader or a writer left out,
// work files or outputs that cannot be made, writes that fail in the middle
// of the job, a base name too long for the output names, a job never ended.
// Each time the failure query reports it, the end still returns 0, no new
// file of the job's names and no temporary file is left, and the files
// beside them (one of them named like a temporary file) and an earlier file
// of one of its names are as they were. A job that succeeds puts its files
// over earlier ones of the same names.
#include <algorithm>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "generation_day.h"
#include "generation_fixture.h"

using namespace gentest;

namespace {

// Files beside the job's: names that begin like its outputs, one shaped like
// its temporary names, and the Sintegra item file of the job's final name.
const std::map<std::string, std::string> NEIGHBOURS = {
    {"day_CTP.txt.bak", "an older COTEPE file"},
    {"day_CTP~000", "a file named like a temporary file"},
    {"day_SIN.txt60I_temp.txt", "a caller's file"},
    {"other.txt", "another file"},
};
// An earlier job's mirror under the final name.
constexpr char EARLIER_MIRROR[] = "an earlier mirror";

void putNeighbours(const std::string& folder) {
    for (const auto& n : NEIGHBOURS) zavrotest::writeFile(folder + n.first, n.second);
    zavrotest::writeFile(folder + OUTPUT_NAMES[GenerationFiles::MIRROR], EARLIER_MIRROR);
}

std::vector<std::string> neighbourNames() {
    std::vector<std::string> names;
    for (const auto& n : NEIGHBOURS) names.push_back(n.first);
    return names;
}

// The folder holds the neighbours and the earlier mirror as they were and
// nothing else.
void expectOnlyNeighbours(const JobFiles& files) {
    std::vector<std::string> expected = neighbourNames();
    expected.push_back(OUTPUT_NAMES[GenerationFiles::MIRROR]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files.names, expected);
    for (const auto& n : NEIGHBOURS) EXPECT_EQ(zavrotest::readFile(files.folder + n.first), n.second) << n.first;
    EXPECT_EQ(files.mirror(), EARLIER_MIRROR) << "an earlier file the failed job did not replace";
}

class GenerationFailureTest : public GenerationTest {};

struct FailureRow {
    const char* what;
    const char* workFolder;
    Feed feed;
};

TEST_F(GenerationFailureTest, FailedJobLeavesNoneOfItsFiles) {
    const FailureRow rows[] = {
        {"corrupt input", TEMP_FOLDER,
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vSetMFDasCorrupted();
         }},
        {"an entry a reader left out", TEMP_FOLDER,
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vSetEntryLeftOut();
         }},
        {"a Z reduction beyond the register writers' slots", TEMP_FOLDER,
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vCTPSetRegisterE12(DAY, CRZ, SERIAL, 0, MODEL, "01", "003001", "000900", "000002", "20240302",
                                  "20240302", "220000", "00000000004650", 'N');
         }},
        {"a work folder that does not exist", "missing/", [](DOCGEN& g) { feedDay(g, 2); }},
    };
    for (const FailureRow& row : rows) {
        JobSettings settings;
        settings.workFolder = row.workFolder;
        const JobFiles files = runJob(settings, row.feed, putNeighbours);
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(files.failed);
        expectOnlyNeighbours(files);
    }
}

// A number that its field cannot hold, negative where the layout has no sign
// or with more digits than the field, fails the job with its code, in every
// register file and in the Sintegra file: nothing is written with zeros or
// cut digits in its place.
TEST_F(GenerationFailureTest, NumberThatItsFieldCannotHoldFailsTheJob) {
    const struct {
        const char* what;
        Feed feed;
        int failure;
    } rows[] = {
        {"a negative coupon total",
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vCTPAddRegisterE14(DAY, 900, nullptr, 0, nullptr, 90, 900, "20240302", 1500, 0, 'V', 0, 'V', -1500,
                                  'N', 0, ' ', "", "");
             g.vCTPSaveRegisterE14();
         },
         WRITER_NEGATIVE_NUMBER},
        {"an item price of nine digits in an eight-digit field",
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vCTPAddRegisterE15(DAY, 900, nullptr, 0, nullptr, "000900", "000090", "001", "7891000100101", "CAFE",
                                  1000, "UN", 123456789, 0, 0, 123456789, "01T1800", 'N', nullptr, nullptr, nullptr,
                                  false, '3', '2');
             g.vCTPSaveRegisterE15();
         },
         WRITER_NUMBER_TOO_WIDE},
        {"a Z reduction's gross sale of fifteen digits",
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vCTPSetRegisterE12(DAY, CRZ, SERIAL, 0, MODEL, "01", "000017", "000900", "000002", "20240302",
                                  "20240302", "220000", "123456789012345", 'N');
         },
         WRITER_NUMBER_TOO_WIDE},
        {"a totalizer value of fourteen digits",
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vPAFSetRegisterR03("000016", "F1", "12345678901234");
         },
         WRITER_NUMBER_TOO_WIDE},
        {"a negative PAF-ECF payment",
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vPAFAddRegisterR07(DAY, CRZ, nullptr, 0, nullptr, 900, 90, 0, "Dinheiro", -100, 'N', 0);
             g.vPAFSaveRegisterR07();
         },
         WRITER_NEGATIVE_NUMBER},
        {"a Sintegra gross sale of seventeen digits",
         [](DOCGEN& g) {
             feedDay(g, 2);
             g.vSINSave60M(DAY, 900, 901, CRZ, 2, 12345678901234567LL, 0);
         },
         WRITER_NUMBER_TOO_WIDE},
    };
    for (const auto& row : rows) {
        const JobFiles files = runJob(JobSettings{}, row.feed, putNeighbours);
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(files.failed);
        EXPECT_EQ(files.failure, row.failure);
        expectOnlyNeighbours(files);
    }
}

TEST_F(GenerationFailureTest, SucceedingJobReplacesEarlierFilesAndLeavesTheNeighbours) {
    const JobFiles files = runJob(JobSettings{}, [](DOCGEN& g) { feedDay(g, 2); }, putNeighbours);
    EXPECT_FALSE(files.failed);
    std::vector<std::string> expected = neighbourNames();
    expected.insert(expected.end(), std::begin(OUTPUT_NAMES), std::end(OUTPUT_NAMES));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files.names, expected);
    EXPECT_NE(files.mirror(), EARLIER_MIRROR);
    EXPECT_EQ(files.mirror().substr(0, 56), std::string(56, ' ')) << "the day's mirror begins with a blank line";
    for (const auto& n : NEIGHBOURS) EXPECT_EQ(zavrotest::readFile(files.folder + n.first), n.second) << n.first;
}

// The job's folder is missing, or is a file: nothing can be created there.
TEST_F(GenerationFailureTest, OutputFolderThatCannotTakeFiles) {
    struct Row {
        const char* what;
        bool asFile;
    };
    for (const Row& row : {Row{"missing", false}, Row{"a file", true}}) {
        const JobFiles files = runJob(JobSettings{}, [](DOCGEN& g) { feedDay(g, 2); },
                                      [&](const std::string& folder) {
                                          const std::string path = folder.substr(0, folder.size() - 1);
                                          ASSERT_EQ(rmdir(path.c_str()), 0);
                                          if (row.asFile) zavrotest::writeFile(path, "not a folder");
                                      });
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(files.failed);
        EXPECT_TRUE(files.outputNames().empty());
        EXPECT_TRUE(files.names.empty());
    }
}

TEST_F(GenerationFailureTest, FolderWithoutWritePermission) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const JobFiles files = runJob(JobSettings{}, [](DOCGEN& g) { feedDay(g, 2); },
                                  [](const std::string& folder) {
                                      putNeighbours(folder);
                                      ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
                                  });
    EXPECT_TRUE(files.failed);
    std::vector<std::string> expected = neighbourNames();
    expected.push_back(OUTPUT_NAMES[GenerationFiles::MIRROR]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files.names, expected) << "the earlier file stays";
    chmod(files.folder.c_str(), 0777);
}

// A size limit on every file of the process, as a full disk: none at all,
// a few blocks, and half of the largest output, which every other output
// would have fitted.
TEST_F(GenerationFailureTest, WritesFailingInTheMiddleOfTheJob) {
    const JobFiles whole = runJob(JobSettings{}, [](DOCGEN& g) { feedDay(g, 150); });
    ASSERT_FALSE(whole.failed);
    size_t largest = 0;
    size_t second = 0;
    for (const std::string& bytes : whole.bytes) {
        second = std::max(second, std::min(largest, bytes.size()));
        largest = std::max(largest, bytes.size());
    }
    ASSERT_LT(second, largest / 2) << "half the largest output must hold every other";
    for (rlim_t limit : {rlim_t(0), rlim_t(8192), static_cast<rlim_t>(largest / 2)}) {
        std::unique_ptr<FileSizeLimit> full;
        const JobFiles files = runJob(JobSettings{}, [](DOCGEN& g) { feedDay(g, 150); },
                                      [&](const std::string& folder) {
                                          putNeighbours(folder);
                                          full = std::make_unique<FileSizeLimit>(limit);
                                      });
        full.reset();
        SCOPED_TRACE(testing::Message() << "limit " << limit);
        EXPECT_TRUE(files.failed);
        expectOnlyNeighbours(files);
    }
}

// Names made from the base must leave room for their temporary names within
// 1023 characters (a process id of up to ten digits): a COTEPE name of 1012
// characters fits, a base one character longer fails before anything is
// created, unless only outputs with shorter suffixes are on. Each file name
// must also leave room for the longest name made beside it within 255
// bytes: its stem (base + 4 for "_CTP.txt", base + 1 for "_.xml") and 41
// characters, so a base file name of 210 fits and 211 does not; with the
// XML file alone 213 and 214.
TEST_F(GenerationFailureTest, BaseNameWhoseOutputNamesDoNotFit) {
    std::string deep = "deep/";
    ASSERT_EQ(mkdir(deep.c_str(), 0777), 0);
    for (int level = 0; level < 4; ++level) {
        deep += std::string(200, 'd') + "/";
        ASSERT_EQ(mkdir(deep.c_str(), 0777), 0);
    }
    const std::string plain = "plain/";
    ASSERT_EQ(mkdir(plain.c_str(), 0777), 0);
    struct Row {
        const std::string& folder;
        size_t nameLength;
        bool xmlOnly;
        bool fits;
    };
    // The base file name of a COTEPE name of 1012 characters in the deep folder.
    const size_t deepest = 1012 - deep.size() - 8;
    const Row rows[] = {{deep, deepest, false, true},   {deep, deepest + 1, false, false},
                        {deep, deepest + 1, true, true}, {plain, 210, false, true},
                        {plain, 211, false, false},     {plain, 213, true, true},
                        {plain, 214, true, false}};
    for (const Row& row : rows) {
        const std::string base = row.folder + std::string(row.nameLength, 'b');
        DOCGEN g(2);
        g.iSetRange(0, 13880, 0);
        g.iSetCotepeGenerator(row.xmlOnly ? 0 : 3);
        g.iSetPAFGenerator(row.xmlOnly ? 0 : 1);
        g.iSetDocumentGenerator(row.xmlOnly ? 0 : 0xFF);
        g.iSetXMLGenerator(0xFF00);
        g.iSetSintegraGenerator(row.xmlOnly ? 0 : 0x7F);
        EXPECT_EQ(g.iStartGeneration(base.c_str(), TEMP_FOLDER), 0);
        const std::vector<std::string> afterStart = zavrotest::listDir(row.folder);
        feedDay(g, 1);
        EXPECT_EQ(g.iEndGeneration(base.c_str()), 0);
        SCOPED_TRACE(testing::Message() << base.size() << " characters, a file name of " << row.nameLength
                                        << (row.xmlOnly ? ", XML only" : ""));
        EXPECT_EQ(g.bFailed(), !row.fits);
        if (!row.fits) {
            EXPECT_TRUE(afterStart.empty()) << "created at the start: " << afterStart.front();
        }
        const size_t outputs = row.xmlOnly ? 1 : 5;
        EXPECT_EQ(zavrotest::listDir(row.folder).size(), row.fits ? outputs : 0);
        for (const std::string& name : zavrotest::listDir(row.folder)) std::remove((row.folder + name).c_str());
    }
}

// The Sintegra file, placed last, finds a folder under its name: the
// rename fails after the other outputs were placed. They are taken back:
// the earlier mirror is back, no other output stays.
TEST_F(GenerationFailureTest, PlacingThatFailsTakesTheSetBack) {
    std::string sintegraFolder;
    const JobFiles files = runJob(JobSettings{}, [](DOCGEN& g) { feedDay(g, 2); }, [&](const std::string& folder) {
        putNeighbours(folder);
        sintegraFolder = folder + OUTPUT_NAMES[GenerationFiles::SINTEGRA];
        ASSERT_EQ(mkdir(sintegraFolder.c_str(), 0777), 0);
        zavrotest::writeFile(sintegraFolder + "/inside", "a caller's file");
    });
    EXPECT_TRUE(files.failed);
    std::vector<std::string> expected = neighbourNames();
    expected.push_back(OUTPUT_NAMES[GenerationFiles::MIRROR]);
    expected.push_back(OUTPUT_NAMES[GenerationFiles::SINTEGRA]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files.names, expected);
    EXPECT_EQ(files.mirror(), EARLIER_MIRROR);
    EXPECT_EQ(zavrotest::readFile(sintegraFolder + "/inside"), "a caller's file");
    EXPECT_EQ(std::remove((sintegraFolder + "/inside").c_str()), 0);
    EXPECT_EQ(rmdir(sintegraFolder.c_str()), 0);
}

// Temporary files that a killed run left beside the outputs (its temporary
// outputs and the work files named after them) go when the next job starts;
// those of a living process, and names only like them, stay.
TEST_F(GenerationFailureTest, TemporaryFilesOfEndedRunsAreRemovedAtTheNextStart) {
    const std::string ended = std::to_string(zavrotest::endedProcess());
    const std::string living = std::to_string(getppid());
    const std::vector<std::string> leftByKilledRun = {
        "day_CTP~" + ended + "-029",
        "day_~" + ended + "-001",
        "day_~" + ended + "-001.coupons.tmp",
        "day_SIN~" + ended + "-100" + "60I_temp.txt",
        "day_PAF~" + ended + "-071." + ended + "-3.tmp",
    };
    const std::vector<std::string> kept = {
        "day_CTP~" + living + "-029", "day_ESP~" + ended, "day_ESP~" + ended + "-0A9", "day_ESP~x" + ended + "-029",
        "day_CTP~" + ended + "-0a9", "day_.xml~" + ended + "-100", "other~" + ended + "-029",
    };
    const JobFiles files = runJob(JobSettings{}, [](DOCGEN& g) { feedDay(g, 2); }, [&](const std::string& folder) {
        for (const std::string& name : leftByKilledRun) zavrotest::writeFile(folder + name, "left");
        for (const std::string& name : kept) zavrotest::writeFile(folder + name, "kept");
    });
    EXPECT_FALSE(files.failed);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), std::begin(OUTPUT_NAMES), std::end(OUTPUT_NAMES));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files.names, expected);
}

// A job destroyed before its end leaves no temporary file and writes
// nothing under its final names.
TEST_F(GenerationFailureTest, JobNeverEndedLeavesNothing) {
    ASSERT_EQ(mkdir("job/", 0777), 0);
    putNeighbours("job/");
    {
        DOCGEN g(2);
        g.iSetRange(0, 13880, 0);
        g.iSetCotepeGenerator(3);
        g.iSetPAFGenerator(1);
        g.iSetDocumentGenerator(0xFF);
        g.iSetXMLGenerator(0xFF00);
        g.iSetSintegraGenerator(0x7F);
        g.iStartGeneration("job/day", TEMP_FOLDER);
        feedDay(g, 2);
    }
    std::vector<std::string> expected = neighbourNames();
    expected.push_back(OUTPUT_NAMES[GenerationFiles::MIRROR]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(zavrotest::listDir("job/"), expected);
    EXPECT_EQ(zavrotest::readFile(std::string("job/") + OUTPUT_NAMES[GenerationFiles::MIRROR]), EARLIER_MIRROR);
    EXPECT_TRUE(zavrotest::listDir(TEMP_FOLDER).empty());
}

}  // namespace
