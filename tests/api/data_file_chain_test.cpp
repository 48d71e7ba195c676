// The data-file chain through its exports: from the caller's binary files
// (an MF record stream and an MFD image of one printer) the legal files of
// the base name, the COTEPE file and the mirror signed with the EAD line
// that the library's public key recovers to the file's MD5 digest; the
// refusals of files that do not go together; a caller's day-journal file
// left as it was.
#include <string>
#include <vector>

#include "api_fixture.h"
#include "binary_files.h"
#include "crypto_helpers.h"

namespace {

using namespace apitest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

const std::string BUILT_IN_PUBLIC = std::string(ZAVRO_TEST_SOURCE_DIR) + "/../interface/ead_keys/builtin_public.pem";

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

TEST_F(DataFileChain, FromFilesEveryOutputIsWrittenAndTheCotepeFileAndMirrorAreSigned) {
    ASSERT_EQ(fromFiles(0, DOCUMENTS, COTEPE_WITH_PAF, SINTEGRA, "mf.bin", "mfd.bin"), 0) << statusRecord();
    for (const char* name : {"out_CTP.txt", "out_PAF.txt", "out_SIN.txt", "out_ESP.txt", "out_.xml"})
        EXPECT_TRUE(fileExists(name)) << name;
    EXPECT_TRUE(bSignedWithEAD("out_CTP.txt"));
    EXPECT_TRUE(bSignedWithEAD("out_ESP.txt"));
    EXPECT_FALSE(bSignedWithEAD("out_PAF.txt"));
    EXPECT_EQ(dayLogLines().back(), "HLO {\"0\"}");
}

TEST_F(DataFileChain, WithSigningOffNothingIsSigned) {
    clsZavroInterface.dwEnableEAD(false);
    ASSERT_EQ(fromFiles(0, DOCUMENTS, COTEPE_WITH_PAF, 0, "mf.bin", "mfd.bin"), 0);
    EXPECT_FALSE(bSignedWithEAD("out_CTP.txt"));
    EXPECT_FALSE(bSignedWithEAD("out_ESP.txt"));
    clsZavroInterface.dwEnableEAD(true);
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

TEST_F(DataFileChain, ACallersDayJournalIsOnlyRead) {
    writeFile("day.dat", binaryfiles::dayJournal(binaryfiles::SERIAL));
    const std::string before = readFile("day.dat");
    fromFiles(0, 0, 3, 0, "mf.bin", "day.dat");
    EXPECT_EQ(readFile("day.dat"), before);
}

TEST_F(DataFileChain, TheBinaryFilesAloneNeedAnOpenPort) {
    EXPECT_EQ(ZAVRO_Obter_Arquivos_Binarios(texts("1"), texts("10"), 2, texts("mf_out.bin"), texts("")), 1);
    EXPECT_FALSE(fileExists("mf_out.bin"));
    EXPECT_EQ(dayLogLines().back(), "HLO {\"1\"}");
}

}  // namespace
