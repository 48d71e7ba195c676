// A journal dump given as the MFD file of the data-file export that is cut
// inside a page: the export fails with the damaged-dump code in the
// return-code word (not the wrong-user code), whose message names the
// damage, writes no output and leaves the dump as it was; the whole dump
// still gives its files.
#include <cstdio>
#include <string>

#include "api_fixture.h"
#include "binary_files.h"
#include "journal_dump.h"
#include "ticket_dump.h"

namespace {

using namespace apitest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

class DamagedDump : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_EQ(writeTicketDump("whole.bin"), "");
        whole = readFile("whole.bin");
    }
    int mirrorOf(const char* dump) {
        return ZAVRO_Obter_Dados_Arquivos_MF_MFD(texts("22082024"), texts("22082024"), 0, 0x80FF, 0, 0, texts("out"),
                                                 texts(""), texts(dump));
    }
    std::string whole;
    Texts texts;
};

TEST_F(DamagedDump, ADumpCutInsideAPageIsAnsweredAsDamaged) {
    readWithoutInitialDocuments();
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

    EXPECT_EQ(0, mirrorOf("whole.bin")) << statusRecord();
    EXPECT_TRUE(fileExists("out_ESP.txt"));
}

// The same whole dump read with the rebuilders of the initial documents: the
// journal lacks them, so the reading is refused with the code of a journal
// without its initial documents, whose message the message export gives, as
// it gives that of a record too large for a reading's part.
TEST_F(DamagedDump, AJournalWithoutItsInitialDocumentsHasItsOwnCodeAndMessage) {
    EXPECT_EQ(1, mirrorOf("whole.bin"));
    const std::string status = statusRecord();
    ASSERT_EQ(20u, status.size());
    EXPECT_EQ("0706", status.substr(16, 4)) << status;
    EXPECT_FALSE(fileExists("out_ESP.txt"));
    const struct {
        const char* code;
        const char* message;
    } cases[] = {{"0706", "Documentos iniciais da MFD nao encontrados"},
                 {"0705", "Registro da MFD maior que o bloco de leitura"}};
    for (const auto& c : cases) {
        char code[5] = {};
        std::snprintf(code, sizeof code, "%s", c.code);
        char message[ZAVRO_MESSAGE_WIDTH + 1] = {};
        EXPECT_EQ(0, ZAVRO_Obter_Mensagem_Erro(code, message)) << c.code;
        EXPECT_STREQ(c.message, message) << c.code;
    }
}

}  // namespace
