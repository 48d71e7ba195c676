// A journal dump given as the MFD file of the data-file export that is cut
// inside a page: the export fails with the damaged-dump code in the
// return-code word (not the wrong-user code), whose message names the
// damage, writes no output and leaves the dump as it was; the whole dump
// still gives its files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "binary_files.h"
#include "journal/DumpInformation.h"
#include "journal_dump.h"
#include "reading_journal.h"

namespace {

using namespace apitest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

class DamagedDump : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The journal holds no initial documents: the reading starts without
        // them (with their rebuilders a journal lacking them is refused).
        cEJ_III.Rebuilders().pEjData = nullptr;
        cEJ_III.Rebuilders().pSerializationData = nullptr;
        ASSERT_EQ(journaltest::writeJournalImage(
                      "journal.img", journaltest::ReadingRecipe(3, 3, journaltest::ReadingTickets(120, 130, 9000))),
                  "");
        std::vector<journal_dump::Unit> units;
        ASSERT_TRUE(journal_dump::unitsOfFile(journal_dump::Generation::III, "journal.img", &units));
        std::remove("journal.img");
        journal_dump::ReadingHeader header;
        header.serial = binaryfiles::SERIAL;
        header.firstCoo = 120;
        header.lastCoo = 130;
        header.kindDigit = '4';
        const std::vector<uint8_t> dump = journal_dump::exportedDump(units, header);
        whole.assign(dump.begin(), dump.end());
    }
    int mirrorOf(const char* dump) {
        return ZAVRO_Obter_Dados_Arquivos_MF_MFD(texts("22082024"), texts("22082024"), 0, 0x80FF, 0, 0, texts("out"),
                                                 texts(""), texts(dump));
    }
    std::string whole;
    Texts texts;
};

TEST_F(DamagedDump, ADumpCutInsideAPageIsAnsweredAsDamaged) {
    // The closing block and half of the last page are missing.
    writeFile("cut.bin", whole.substr(0, whole.size() - journal_dump::END_BLOCK_BYTES - 2000));
    const std::string before = readFile("cut.bin");
    EXPECT_EQ(1, mirrorOf("cut.bin"));
    const std::string status = statusRecord();
    ASSERT_EQ(20u, status.size());
    EXPECT_EQ("0707", status.substr(16, 4)) << status;
    EXPECT_NE("0704", status.substr(16, 4));
    char code[] = "0707";
    char message[ZAVRO_MESSAGE_WIDTH + 1] = {};
    EXPECT_EQ(0, ZAVRO_Obter_Mensagem_Erro(code, message));
    EXPECT_STREQ("Arquivo de dump da MFD danificado, cortado ou ilegivel", message);
    EXPECT_FALSE(fileExists("out_ESP.txt"));
    EXPECT_EQ(before, readFile("cut.bin")) << "the dump is only read";
    EXPECT_FALSE(fileExists(std::string(binaryfiles::SERIAL) + "/Temp/temp_dmp.dat"));

    writeFile("whole.bin", whole);
    EXPECT_EQ(0, mirrorOf("whole.bin")) << statusRecord();
    EXPECT_TRUE(fileExists("out_ESP.txt"));
}

}  // namespace
