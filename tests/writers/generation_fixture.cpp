// The fan-out fixture.
#include "generation_fixture.h"

#include <sys/stat.h>

#include "crypto/clock.h"
#include "mirror_fixture.h"
#include "register_file_fixture.h"
#include "sintegra_xml_fixture.h"

namespace gentest {

std::vector<std::string> JobFiles::outputNames() const {
    std::vector<std::string> out;
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o)
        if (present[o]) out.push_back(OUTPUT_NAMES[o]);
    return out;
}

// The mkdir must return 0, so a "Temp/" already present fails the test before any job runs; the
// fixed clock is installed here, before any job starts.
void GenerationTest::SetUp() {
    LibraryTest::SetUp();
    ASSERT_EQ(mkdir(TEMP_FOLDER, 0777), 0);
    CLK_Set_Now(mirrortest::fixedClock);
}

// Goes through folders job1 up to the count runJob reached. Every name left in each folder goes
// through both checks, and that includes files that `before` put there. All of this runs before
// LibraryTest's own teardown.
void GenerationTest::TearDown() {
    for (int job = 1; job <= jobs; ++job) {
        const std::string folder = workDir() + "job" + std::to_string(job) + "/";
        for (const std::string& name : zavrotest::listDir(folder)) {
            regtest::expectOfficialLayout(folder + name);
            offlinetest::expectSoundSintegraOrXml(folder + name);
        }
    }
    LibraryTest::TearDown();
}

// Fills present and bytes for each of the five slots on its own terms, so callers should look at
// present before bytes. names lists the whole folder, files other than the five outputs included.
JobFiles GenerationTest::readBack(const std::string& folder, bool failed) {
    JobFiles files;
    files.failed = failed;
    files.folder = folder;
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) {
        files.present[o] = zavrotest::fileExists(folder + OUTPUT_NAMES[o]);
        files.bytes[o] = zavrotest::readFile(folder + OUTPUT_NAMES[o]);
    }
    files.names = zavrotest::listDir(folder);
    return files;
}

JobFiles GenerationTest::runJob(const JobSettings& settings, const Feed& feed,
                                const std::function<void(const std::string&)>& before) {
    // The pre-increment makes the first folder "job1/", which keeps TearDown's loop from 1 to jobs
    // in step with the folders made. EXPECT rather than ASSERT lets the job go on even if mkdir
    // fails.
    const std::string folder = "job" + std::to_string(++jobs) + "/";
    EXPECT_EQ(mkdir(folder.c_str(), 0777), 0);
    // `before` runs once the folder exists but before the generator is built, so anything it puts
    // there is present when generation starts.
    if (before) before(folder);
    DOCGEN generator(settings.model);
    // The range and every output selection are set before iStartGeneration, and so is the printer
    // data for both the COTEPE and PAF writers.
    generator.iSetRange(settings.first, settings.last, settings.type);
    generator.iSetCotepeGenerator(settings.cotepeMode);
    generator.iSetDocumentGenerator(settings.documentWord);
    generator.iSetXMLGenerator(settings.xmlWord);
    generator.iSetSintegraGenerator(settings.sintegraMask);
    generator.iSetPAFGenerator(settings.paf);
    generator.vCTPSetPrinterData(SERIAL, 0, MODEL);
    generator.vPAFSetPrinterData(SERIAL, 0, MODEL);
    EXPECT_EQ(generator.iStartGeneration((folder + BASE_NAME).c_str(), settings.workFolder), 0);
    // The identity is given between the start and the feed, so any feed already sees the
    // establishment and printer records.
    if (settings.identity) {
        generator.vSINSaveSintegraData("PADARIA EXEMPLO LTDA", "RUA DAS FLORES", "100", "LOJA 2", "CENTRO",
                                       "SAO PAULO", "SP", "01001000", "1133334444", "11999998888",
                                       "MARIA DA SILVA", "01032024", "31032024");
        generator.iSINSetECFid(SERIAL, "1", CNPJ, IE);
        generator.vCTPSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", CNPJ,
                                     "MF");
        generator.vPAFSetRegisterR01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", CNPJ,
                                     IE, "", "", "", "", "", "", "", "", "", "");
    }
    if (feed) feed(generator);
    EXPECT_EQ(generator.iEndGeneration((folder + BASE_NAME).c_str()), 0);
    // After the end, the work folder must hold nothing.
    EXPECT_TRUE(zavrotest::listDir(workDir() + TEMP_FOLDER).empty()) << "register files left in the work folder";
    // The failure flag and code are read from the generator only after iEndGeneration has
    // returned.
    JobFiles files = readBack(folder, generator.bFailed());
    files.failure = generator.iFailure();
    return files;
}

}  // namespace gentest
