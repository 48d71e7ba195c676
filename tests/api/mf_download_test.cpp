// The fiscal-memory download through its exports over the emulated printer:
// the record-stream file compared byte for byte with one built here from the
// records the printer was scripted with (u32 type, u32 date, u32 time, u16
// length and the data, little-endian; the 108-character reading header first
// on a third-generation printer; the signature block last on a signed
// reading), and what a failure leaves on disk.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api_fixture.h"

namespace {

using namespace apitest;
using namespace zavrocmd;
using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::ReplySpec;
using zavrotest::writeFile;

struct Record {
    int type;
    int date;
    int time;
    std::string data;
};

ReplySpec recordReply(const Record& r) { return zavrotest::mfRecordReply(r.type, r.date, r.time, r.data); }

void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The record-stream bytes of records, as the file layout lays them out.
std::string streamOf(const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& r : records) {
        if (r.type == 255) continue;
        const int type = r.type > 32767 ? r.type - 65536 : r.type;
        putLittleEndian(bytes, static_cast<uint32_t>(type), 4);
        putLittleEndian(bytes, static_cast<uint32_t>(r.date), 4);
        putLittleEndian(bytes, static_cast<uint32_t>(r.time), 4);
        putLittleEndian(bytes, static_cast<uint32_t>(r.data.size()), 2);
        bytes += r.data;
    }
    return bytes;
}

// A reading header: magic, date, time, serial number, journal serial,
// version, build, COO range, CRZ range, date range, kind digit.
const std::string HEADER = std::string("HIIIB") + "05032012" + "102030" + "ZA0109BR000000001234" +
                           std::string(19, '0') + "01.00.05" + "310" + "0000001" + "0001234" + "0001" + "0012" +
                           "01032012" + "05032012" + "1";

const std::vector<Record> RECORDS = {
    {23, 4000, 36000, "ZA0109BR000000001234"},
    {28, 4001, 36100, std::string("\x00\x01\x02\xff", 4)},
    {255, 4002, 0, "skip me"},
    {29, 4400, 86399, "reduction"},
    {65534, 4401, 7, ""},  // a 16-bit type the file holds widened with its sign
};

class MFDownload : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        clsZavroInterface.dwZavroEnableCAT52(0);
        ASSERT_EQ(openByPath(), 0);
    }

    void useBuild(const std::string& build, bool signatureKey) {
        std::vector<std::string> data(17, "0");
        data.push_back(build);
        printer.script(INTERNAL_DATA.pszCode, "*", reply(data));
        printer.script(DS_KEY.pszCode, "*", reply({"K", "key"}, signatureKey ? 0 : 0x0200));
    }
    void useModel(const std::string& model) {
        printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                       reply({SERIAL, "ECF-IF", "ZAVRO", model, "MFD", "01.00.05", "0", "0", "0"}));
    }
    // Records 1 on as the printer answers them, then the end of the memory.
    void scriptRecords(std::vector<ReplySpec> replies, bool withEnd = true) {
        if (withEnd) replies.push_back(zavrotest::mfEndOfMemory());
        printer.scriptSequence(MF_READING_BINARY.pszCode, "0000", replies);
    }
    std::vector<ReplySpec> repliesOf(const std::vector<Record>& records) {
        std::vector<ReplySpec> replies;
        for (const Record& r : records) replies.push_back(recordReply(r));
        return replies;
    }
    char* text(const std::string& s) {
        kept_.push_back(s);
        return &kept_.back()[0];
    }

private:
    std::vector<std::string> kept_;
};

TEST_F(MFDownload, AFirstOrSecondGenerationFileBeginsWithTheFirstRecordsType) {
    useBuild("287", true);
    useModel("QR-P31 GX");
    scriptRecords(repliesOf(RECORDS));
    ASSERT_EQ(ZAVRO_Salvar_Binario_MF(text("first.bin")), 0);
    EXPECT_EQ(readFile("first.bin"), streamOf(RECORDS));

    clsZavroInterface.szModel[0] = CACHE_UNREAD;
    useModel("QR-P31 GXII");
    printer.clearLog();
    scriptRecords(repliesOf(RECORDS));
    ASSERT_EQ(ZAVRO_Salvar_Binario_MF(text("mf.bin")), 0);
    EXPECT_EQ(readFile("mf.bin"), streamOf(RECORDS));
    EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0000"), RECORDS.size() + 1);
    EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0001"), 0u);
    // The records were asked for by index, 1 on.
    std::vector<std::string> indexes;
    for (const zavrotest::ReceivedFrame& frame : printer.frames())
        if (frame.commandCode() == MF_READING_BINARY.pszCode) indexes.push_back(frame.fields.back());
    EXPECT_EQ(indexes, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(MFDownload, AThirdGenerationFileBeginsWithTheReadingHeader) {
    useModel("QR-P38 GXIII");
    useBuild("310", false);
    std::vector<ReplySpec> replies = {reply({"0", "0", "0", std::to_string(HEADER.size() + 3), HEADER + std::string(3, '\0')})};
    for (const ReplySpec& r : repliesOf(RECORDS)) replies.push_back(r);
    scriptRecords(replies);
    ASSERT_EQ(ZAVRO_Obter_Arquivo_Binario_MF(text("mf.bin")), 0);
    ASSERT_EQ(HEADER.size(), 108u);
    EXPECT_EQ(readFile("mf.bin"), HEADER + streamOf(RECORDS));
}

// From build 288 a printer with the signature key signs its reading: the
// reading is started (option 1), the records read on it, and its signature
// block (option 2) follows the last record.
TEST_F(MFDownload, ASignedReadingEndsWithTheSignatureBlock) {
    useBuild("288", true);
    const std::string block = "SIGNATURE" + std::string("\x00\x10\x20", 3) + std::string(116, 'S');
    printer.script(MF_READING_BINARY.pszCode, "0001", reply({}));
    printer.script(MF_READING_BINARY.pszCode, "0002", reply({std::to_string(block.size()), block}));
    scriptRecords(repliesOf(RECORDS));
    ASSERT_EQ(ZAVRO_Obter_Binario_MF(text("mf.bin")), 0);
    EXPECT_EQ(readFile("mf.bin"), streamOf(RECORDS) + block);
    EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0001"), 1u);
    EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0002"), 1u);
    // The signature is asked with the index of the last record request.
    for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
        if (frame.commandCode() == MF_READING_BINARY.pszCode && frame.extension() == "0002") {
            EXPECT_EQ(frame.fields.back(), "6");
        }
    }
}

TEST_F(MFDownload, FourThousandRecordsWithoutAnEndAreTheWholeMemory) {
    useBuild("250", false);
    logAt(1);
    std::vector<Record> records;
    for (int i = 1; i <= 4000; ++i) records.push_back({1 + i % 40, i, i * 3, std::string(i % 5, static_cast<char>('a' + i % 26))});
    scriptRecords(repliesOf(records), false);
    ASSERT_EQ(ZAVRO_Salvar_Binario_MF(text("mf.bin")), 0);
    EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0000"), 4000u);
    EXPECT_EQ(readFile("mf.bin"), streamOf(records));
    // The progress in the call log: every 500 records and the total.
    std::vector<std::string> progress;
    for (const std::string& line : dayFileLines())
        if (line.rfind("MF:", 0) == 0) progress.push_back(line);
    std::vector<std::string> expected;
    for (int n = 500; n <= 4000; n += 500) expected.push_back("MF: " + std::to_string(n) + " registros lidos");
    expected.push_back("MF: 4000 registros gravados");
    EXPECT_EQ(progress, expected);
}

// A reading that fails part of the way leaves no file of its own, and the
// file that was under the name stays as it was; plain and signed alike.
TEST_F(MFDownload, AFailureOnTheWayLeavesNoFileAndTheOldOneAsItWas) {
    ReplySpec naks;
    naks.fault = zavrotest::Fault::Nak;
    for (bool signedReading : {false, true}) {
        SCOPED_TRACE(signedReading ? "signed" : "plain");
        useBuild(signedReading ? "300" : "250", signedReading);
        printer.script(MF_READING_BINARY.pszCode, "0001", reply({}));
        printer.script(MF_READING_BINARY.pszCode, "0002", reply({"3", "SIG"}));
        std::vector<ReplySpec> replies = repliesOf(RECORDS);
        replies[2] = naks;
        writeFile("old.bin", "old content");
        scriptRecords(replies);
        EXPECT_EQ(ZAVRO_Salvar_Binario_MF(text("old.bin")), 1);
        EXPECT_EQ(readFile("old.bin"), "old content");
        scriptRecords(replies);
        EXPECT_EQ(ZAVRO_Salvar_Binario_MF(text("new.bin")), 1);
        EXPECT_FALSE(fileExists("new.bin"));
        for (const std::string& name : listDir(workDir())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        printer.clearLog();
        clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
        clsZavroInterface.iFirmwareBuild = -1;
    }
}

TEST_F(MFDownload, ASignatureThatCannotBeFetchedFailsTheSignedDownload) {
    useBuild("300", true);
    printer.script(MF_READING_BINARY.pszCode, "0001", reply({}));
    ReplySpec naks;
    naks.fault = zavrotest::Fault::Nak;
    printer.script(MF_READING_BINARY.pszCode, "0002", naks);
    scriptRecords(repliesOf(RECORDS));
    EXPECT_EQ(ZAVRO_Salvar_Binario_MF(text("mf.bin")), 1);
    EXPECT_FALSE(fileExists("mf.bin"));
}

TEST_F(MFDownload, NamesAreCheckedAndARelativeOneIsTakenBelowTheWorkingFolder) {
    useBuild("250", false);
    EXPECT_EQ(ZAVRO_Salvar_Binario_MF(nullptr), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0901");
    EXPECT_EQ(ZAVRO_Obter_Arquivo_Binario_MF(text("missing/mf.bin")), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0801");
    EXPECT_EQ(ZAVRO_Obter_Binario_MF(text("")), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0801");
    // A name longer than a path the library holds is refused, not cut.
    EXPECT_EQ(ZAVRO_Salvar_Binario_MF(text(std::string(1100, 'n'))), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0801");
    EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0000"), 0u);

    ASSERT_EQ(mkdir("sub", 0755), 0);
    scriptRecords(repliesOf(RECORDS));
    ASSERT_EQ(ZAVRO_Salvar_Binario_MF(text("sub/mf.bin")), 0);
    EXPECT_EQ(readFile(workDir() + "sub/mf.bin"), streamOf(RECORDS));
}

// ---- The increment of a record-stream file ----

// The indexes the binary readings asked for.
std::vector<std::string> askedIndexes(const zavrotest::PrinterEmulator& printer) {
    std::vector<std::string> indexes;
    for (const zavrotest::ReceivedFrame& frame : printer.frames())
        if (frame.commandCode() == MF_READING_BINARY.pszCode && frame.extension() == "0000")
            indexes.push_back(frame.fields.back());
    return indexes;
}

const std::vector<Record> HELD = {{7, 100, 200, "ab"}, {8, 101, 300, ""}};

// The records the file holds whole are counted and the reading goes on from
// the next index; a record cut short at its end is dropped; a missing file
// is created and read from index 1; plain and signed readings alike.
TEST_F(MFDownload, TheIncrementAppendsFromTheCountOfWholeRecordsPlusOne) {
    const std::string cutShort = streamOf({{9, 102, 400, "xyz"}}).substr(0, 16);
    const struct {
        const char* name;
        bool exists;
        std::string before;
        std::vector<std::string> indexes;
        std::string kept;
    } rows[] = {
        {"missing file", false, "", {"1", "2", "3", "4", "5", "6"}, ""},
        {"empty file", true, "", {"1", "2", "3", "4", "5", "6"}, ""},
        {"two records", true, streamOf(HELD), {"3", "4", "5", "6", "7", "8"}, streamOf(HELD)},
        {"two records and one cut short", true, streamOf(HELD) + cutShort, {"3", "4", "5", "6", "7", "8"},
         streamOf(HELD)},
    };
    for (bool signedReading : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (signedReading ? ", signed" : ", plain"));
            printer.clearLog();
            clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
            clsZavroInterface.iFirmwareBuild = -1;
            useBuild(signedReading ? "300" : "250", signedReading);
            printer.script(MF_READING_BINARY.pszCode, "0001", reply({}));
            std::remove("inc.bin");
            if (row.exists) writeFile("inc.bin", row.before);
            scriptRecords(repliesOf(RECORDS));
            EXPECT_EQ(clsZavroInterface.dwGenerateMFbinFileInc("inc.bin"), 0);
            EXPECT_EQ(readFile("inc.bin"), row.kept + streamOf(RECORDS));
            EXPECT_EQ(askedIndexes(printer), row.indexes);
            EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0001"), signedReading ? 1u : 0u);
            EXPECT_EQ(framesOf(MF_READING_BINARY.pszCode, "0002"), 0u) << "no signature block";
        }
    }
}

// A reading that fails keeps the records read whole before it and nothing of
// the failed one.
TEST_F(MFDownload, AFailedIncrementKeepsTheWholeRecordsOnly) {
    useBuild("250", false);
    ReplySpec naks;
    naks.fault = zavrotest::Fault::Nak;
    writeFile("inc.bin", streamOf(HELD));
    scriptRecords({recordReply(RECORDS[0]), recordReply(RECORDS[1]), naks}, false);
    EXPECT_EQ(clsZavroInterface.dwGenerateMFbinFileInc("inc.bin"), 1);
    EXPECT_EQ(readFile("inc.bin"), streamOf(HELD) + streamOf({RECORDS[0], RECORDS[1]}));
}

TEST_F(MFDownload, TheArgumentLineShowsThePathExceptForTheShortExport) {
    useBuild("250", false);
    logAt(1);
    scriptRecords(repliesOf(RECORDS));
    ZAVRO_Salvar_Binario_MF(text("mf.bin"));
    scriptRecords(repliesOf(RECORDS));
    ZAVRO_Obter_Binario_MF(text("mf.bin"));
    EXPECT_EQ(dayLogLines(), (std::vector<std::string>{"HLI ZAVRO_Salvar_Binario_MF", "HLI {\"mf.bin\"}",
                                                       "HLO {\"0\"}", "HLI ZAVRO_Obter_Binario_MF", "HLO {\"0\"}"}));
}

}  // namespace
