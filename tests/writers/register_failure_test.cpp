// What the register writers do with entries outside their tables and with
// files and folders that fail them: the entry is left out and the failure
// recorded; a file failure removes the temporary files and leaves nothing
// under the output name.
#include <algorithm>
#include <functional>
#include <sys/stat.h>

#include "file_size_limit.h"
#include "register_file_fixture.h"

using namespace regtest;

namespace {

// Tests feed DOCCTP and DOCPAF writers a fixed set of valid lines plus one entry outside a table,
// or point them at files and folders that fail, and then check that the bad entry is left out and
// bFailed reports it. They also check that the valid coupon and the CRZ 16 Z reduction still come
// out, and that no temporary files remain. feedValidLines supplies those valid lines for a Cotepe
// writer, and flushCoupon makes the E14, E15, E20 and E21 save calls, which every Cotepe test here
// makes before ending the file. File failures are produced with FileSizeLimit scopes, a folder
// blocking a temporary file's name, and paths near 1023 characters.
class RegisterFailureTest : public RegisterFileTest {
protected:
    // A coupon and a Z reduction that must come out whatever goes wrong beside them.
    void feedValidLines(DOCCTP& w) {
        w.vSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", "12345678000195",
                          "MF");
        // CRZ 16 with COO 131; the checks count this CRZ and expect it exactly once.
        w.vSetRegisterE12(SERIAL, 0, MODEL, "01", "000016", "000131", "000002", "20240302", "20240302", "220500",
                          "00000000004650", 'N');
        w.vSetRegisterE13("000016", "01T1800", "0000000003100");
        // The coupon of COO 125; its 000101000125 at positions 47-58 must survive every case.
        w.vAddRegisterE14(nullptr, 0, nullptr, 101, 125, "20240302", 1500, 0, 'V', 0, 'V', 1500, 'N', 0, 0, "", "");
        w.vAddRegisterE15(nullptr, 0, nullptr, "125", "101", "1", "7891000100101", "CAFE", 1000, "UN", 1500, 0, 0,
                          1500, "01T1800", 'N', nullptr, nullptr, nullptr, false, '3', '2');
        w.vAddRegisterE21(SERIAL, 0, MODEL, 125, 101, 0, "Dinheiro", 1500, 'N', 0);
    }
    void flushCoupon(DOCCTP& w) {
        w.vSaveRegisterE14();
        w.vSaveRegisterE15();
        w.vSaveRegisterE20();
        w.vSaveRegisterE21();
    }
    // Each case, failing or not, must leave the fixture's temporary folder empty.
    bool noTemporaryFiles() { return temporaryFiles().empty(); }
};

TEST_F(RegisterFailureTest, EntriesOutsideTheCotepeTablesAreLeftOutAndRecorded) {
    // Adds count non-fiscal items numbered from first on; 200 items fit, and item 201 does not.
    auto addItems = [](DOCCTP& w, int count, int first) {
        for (int i = 0; i < count; ++i)
            w.vAddRegisterE20(nullptr, 0, nullptr, "126", "12", std::to_string(first + i).c_str(), "Recebimento",
                              100, 0, 0, 100, 'N', 0);
    };
    const struct {
        const char* what;
        std::function<void(DOCCTP&)> act;
        bool failed;
        const char* code;
        // Holds the count of every line of that code, including the valid lines from
        // feedValidLines.
        size_t lines;  // of that register
    } cases[] = {
        {"nothing outside", [](DOCCTP&) {}, false, "E15", 1},
        {"CRZ -1",
         [](DOCCTP& w) { w.vSetRegisterE12(SERIAL, 0, MODEL, "01", "-1", "000001", "", "", "", "", "", 'N'); }, true,
         "E12", 1},
        {"CRZ above the ceiling",
         [](DOCCTP& w) { w.vSetRegisterE12(SERIAL, 0, MODEL, "01", "3001", "000001", "", "", "", "", "", 'N'); }, true,
         "E12", 1},
        {"CRZ at the ceiling",
         [](DOCCTP& w) { w.vSetRegisterE12(SERIAL, 0, MODEL, "01", "3000", "000001", "", "", "", "", "", 'N'); }, false,
         "E12", 2},
        {"totalizer of CRZ 3001", [](DOCCTP& w) { w.vSetRegisterE13("3001", "F1", "0000000000100"); }, true, "E13", 1},
        {"41 totalizers of one CRZ",
         [](DOCCTP& w) {
             // Forty-one totalizers arrive before their E12: 40 are kept, and with CRZ 16's one
             // that makes 41 E13 lines.
             for (int i = 0; i < 41; ++i) w.vSetRegisterE13("000015", "F1", "0000000000100");
             w.vSetRegisterE12(SERIAL, 0, MODEL, "01", "000015", "000120", "", "", "", "", "", 'N');
         },
         true, "E13", 41},
        {"item 1000",
         [](DOCCTP& w) {
             // Items 1 to 999 are accepted, so 1000 and 0 are dropped and only CAFE's E15 remains.
             w.vAddRegisterE15(nullptr, 0, nullptr, "125", "101", "1000", "", "X", 1000, "UN", 1, 0, 0, 1, "F1", 'N',
                               nullptr, nullptr, nullptr, false, '3', '2');
         },
         true, "E15", 1},
        {"item 0",
         [](DOCCTP& w) {
             w.vAddRegisterE15(nullptr, 0, nullptr, "125", "101", "0", "", "X", 1000, "UN", 1, 0, 0, 1, "F1", 'N',
                               nullptr, nullptr, nullptr, false, '3', '2');
         },
         true, "E15", 1},
        {"item 999",
         [](DOCCTP& w) {
             w.vAddRegisterE15(nullptr, 0, nullptr, "125", "101", "999", "", "X", 1000, "UN", 1, 0, 0, 1, "F1", 'N',
                               nullptr, nullptr, nullptr, false, '3', '2');
         },
         false, "E15", 2},
        {"discount on item 1000", [](DOCCTP& w) { w.vSetRegisterE15Discount(10, 1000); }, true, "E15", 1},
        {"void of item -1", [](DOCCTP& w) { w.vSetRegisterE15Void('S', 0, 0, -1); }, true, "E15", 1},
        {"200 non-fiscal items", [addItems](DOCCTP& w) { addItems(w, 200, 1); }, false, "E20", 200},
        {"non-fiscal item 201", [addItems](DOCCTP& w) { addItems(w, 2, 200); }, true, "E20", 1},
        {"increase on non-fiscal item 201", [](DOCCTP& w) { w.vSetRegisterE20Increase(5, 201); }, true, "E20", 0},
        {"52 payments",
         [](DOCCTP& w) {
             // Together with feedValidLines' one payment this makes 52; 51 E21 lines come out.
             for (int i = 0; i < 51; ++i) w.vAddRegisterE21(SERIAL, 0, MODEL, 125, 101, 0, "Cartao", 10, 'N', 0);
         },
         true, "E21", 51},
    };
    for (const auto& c : cases) {
        // A fresh writer per case, so one case's failure cannot mark the next.
        auto writer = startCotepe();
        feedValidLines(*writer);
        c.act(*writer);
        flushCoupon(*writer);
        const std::string file = endCotepe(*writer, 'F');
        EXPECT_EQ(writer->bFailed(), c.failed) << c.what;
        EXPECT_EQ(recordsOf(file, c.code).size(), c.lines) << c.what;
        EXPECT_EQ(field(recordsOf(file, "E14").at(0), 47, 58), "000101000125") << c.what;
        std::vector<std::string> crzs;
        for (const std::string& e12 : recordsOf(file, "E12")) crzs.push_back(field(e12, 47, 52));
        // The CRZ-3000 case adds a second E12, but CRZ 16 must still appear only once.
        EXPECT_EQ(std::count(crzs.begin(), crzs.end(), "000016"), 1) << c.what;
        EXPECT_TRUE(noTemporaryFiles()) << c.what;
    }
}

// The same limits for the PAF registers; every case here must fail, and the coupon of COO 125 must
// still come out.
TEST_F(RegisterFailureTest, EntriesOutsideThePafTablesAreLeftOutAndRecorded) {
    const struct {
        const char* what;
        std::function<void(DOCPAF&)> act;
        const char* code;
        size_t lines;
    } cases[] = {
        {"CRZ above the ceiling",
         [](DOCPAF& w) { w.vSetRegisterR02(SERIAL, 0, MODEL, "01", "3501", "000001", "", "", "", "", "", 'N'); }, "R02",
         1},
        {"41 totalizers of one CRZ",
         [](DOCPAF& w) {
             // Forty-one totalizers of CRZ 16: 40 lines are kept.
             for (int i = 0; i < 41; ++i) w.vSetRegisterR03("000016", "F1", "0000000000100");
         },
         "R03", 40},
        {"item 1000",
         [](DOCPAF& w) {
             // Item 1 is kept, item 1000 is dropped, so one R05 line.
             for (const char* item : {"1", "1000"})
                 w.vAddRegisterR05(nullptr, 0, nullptr, "125", "101", item, "", "X", 1000, "UN", 1, 0, 0, 1, "F1",
                                   'N', nullptr, nullptr, 'T', nullptr, '3', '2');
             w.vSaveRegisterR05();
         },
         "R05", 1},
        {"52 payments",
         [](DOCPAF& w) {
             for (int i = 0; i < 52; ++i) w.vAddRegisterR07(SERIAL, 0, MODEL, 125, 101, 0, "Cartao", 10, 'N', 0);
             w.vSaveRegisterR07();
         },
         "R07", 51},
    };
    for (const auto& c : cases) {
        // The table's largest ceiling, with CRZ 3501 still above it.
        auto writer = startPaf(ZReductionTable::MAX_CEILING);
        writer->vSetRegisterR02(SERIAL, 0, MODEL, "01", "000016", "000131", "000002", "20240302", "20240302", "220500",
                                "00000000004650", 'N');
        writer->vAddRegisterR04(nullptr, 0, nullptr, 101, 125, "20240302", 1500, 0, 'V', 0, 'V', 1500, 'N', 0, 0, "",
                                "");
        writer->vSaveRegisterR04();
        // The "RZ" line keeps the file from turning into the no-reduction notice.
        writer->vSaveRegisterR06(nullptr, 0, nullptr, 131, 0, 0, 0, "RZ", "20240302", "220500", 8827);
        c.act(*writer);
        const std::string file = endPaf(*writer);
        EXPECT_TRUE(writer->bFailed()) << c.what;
        EXPECT_EQ(recordsOf(file, c.code).size(), c.lines) << c.what;
        EXPECT_EQ(field(recordsOf(file, "R04").at(0), 47, 58), "000101000125") << c.what;
    }
}

TEST_F(RegisterFailureTest, FoldersAndPathsThatDoNotWork) {
    zavrotest::writeFile("plain.txt", "not a folder");
    // 1010 characters plus the slash is 1011, and a file name after it passes 1023.
    const std::string longFolder = std::string(1010, 'f') + "/";  // with the file name past 1023 characters
    const std::string longOutput = std::string(1024, 'o');
    const struct {
        const char* what;
        std::string output;
        std::string folder;
    } cases[] = {
        {"a folder that is a file", CTP_FILE, "plain.txt/"},
        {"a folder that does not exist", CTP_FILE, "missing/"},
        {"a folder too long", CTP_FILE, longFolder},
        {"an output path too long", longOutput, TEMP_FOLDER},
        {"an output folder that does not exist", "missing/job_CTP.txt", TEMP_FOLDER},
        {"no output path", "", TEMP_FOLDER},
    };
    for (const auto& c : cases) {
        // Made directly rather than by startCotepe, so each case's output and folder go to
        // vSetFile.
        DOCCTP writer(CEILING);
        writer.vSetFile(c.output.c_str(), c.folder.c_str());
        feedValidLines(writer);
        flushCoupon(writer);
        writer.vSaveRegisterE01();
        writer.vCloseFile();
        EXPECT_TRUE(writer.bFailed()) << c.what;
        EXPECT_TRUE(noTemporaryFiles()) << c.what;
        // The working folder holds only what the fixture and the test made before the writer: no
        // output and no stray file.
        EXPECT_EQ(zavrotest::listDir(workDir()), (std::vector<std::string>{"Temp", "plain.txt"})) << c.what;
    }
    // The file used as a folder keeps its content.
    EXPECT_EQ(zavrotest::readFile("plain.txt"), "not a folder");
}

TEST_F(RegisterFailureTest, LongestPathsThatFit) {
    // Four folders of 200 characters and a name that brings the path to 1023.
    std::string folder;
    for (char name : {'a', 'b', 'c', 'd'}) {
        // Each level is 201 characters with its slash; mkdir makes one level at a time, so the
        // four calls follow one another.
        folder += std::string(200, name) + "/";
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    }
    // 804 characters of folders, 211 x's and the 8 of "_CTP.txt" make 1023.
    const std::string output = folder + std::string(1023 - folder.size() - 8, 'x') + "_CTP.txt";
    ASSERT_EQ(output.size(), 1023u);
    // 804 plus 204 t's and a slash is 1009; with a 14-character temporary name such as
    // ctp_tmp_05.tmp, 1023.
    const std::string tempFolder = folder + std::string(1023 - folder.size() - 14 - 1, 't') + "/";
    ASSERT_EQ(mkdir(tempFolder.c_str(), 0777), 0);
    ASSERT_EQ(tempFolder.size() + 14, 1023u);
    DOCCTP writer(CEILING);
    writer.vSetFile(output.c_str(), tempFolder.c_str());
    feedValidLines(writer);
    flushCoupon(writer);
    writer.vSaveRegisterE01();
    writer.vSaveRegisterE02();
    writer.vCloseFile();
    EXPECT_FALSE(writer.bFailed());
    EXPECT_EQ(codesOf(zavrotest::readFile(output)), (std::vector<std::string>{"E01", "E02", "E14", "E15", "E21"}));
    // The temporary files are removed once the file is joined.
    EXPECT_TRUE(zavrotest::listDir(tempFolder).empty());
}

TEST_F(RegisterFailureTest, TemporaryFileThatCannotBeMadeUndoesTheOthersAndKeepsThePreviousOutput) {
    // An empty output from an earlier job must stay unchanged when this job fails.
    zavrotest::writeFile(CTP_FILE, "");  // the output of an earlier job, checked below
    // A folder under a temporary file's name keeps the writer from making that file.
    ASSERT_EQ(mkdir("Temp/ctp_tmp_05.tmp", 0777), 0);
    auto writer = startCotepe();
    feedValidLines(*writer);
    flushCoupon(*writer);
    writer->vSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
    writer->vSaveRegisterE01();
    writer->vCloseFile();
    EXPECT_TRUE(writer->bFailed());
    EXPECT_EQ(temporaryFiles(), (std::vector<std::string>{"ctp_tmp_05.tmp"})) << "only the folder in the way is left";
    EXPECT_EQ(zavrotest::readFile(CTP_FILE), "");
    // Removing the folder and the earlier output lets the test leave the working folder as it
    // found it.
    ASSERT_EQ(rmdir("Temp/ctp_tmp_05.tmp"), 0);
    std::remove(CTP_FILE);
}

TEST_F(RegisterFailureTest, WriteThatDoesNotGoThroughEndsTheWriter) {
    auto writer = startCotepe();
    feedValidLines(*writer);
    {
        // 2000 E07 lines are written while this limit is in scope, and the test expects a write to
        // fail there.
        FileSizeLimit limit(50000);
        for (int i = 0; i < 2000; ++i) writer->vSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
    }
    EXPECT_TRUE(writer->bFailed());
    EXPECT_TRUE(noTemporaryFiles()) << "removed as soon as a write failed";
    // The calls after the failure still run; the ended file is empty and nothing appears under the
    // output name.
    flushCoupon(*writer);
    const std::string file = endCotepe(*writer, 'T');
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(zavrotest::fileExists(CTP_FILE));
    EXPECT_TRUE(noTemporaryFiles());
}

TEST_F(RegisterFailureTest, JoinThatDoesNotGoThroughLeavesNoOutput) {
    auto writer = startCotepe();
    feedValidLines(*writer);
    flushCoupon(*writer);
    // 500 E07 lines, written with no limit in place, so all temporary files are complete.
    for (int i = 0; i < 500; ++i) writer->vSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
    writer->vSaveRegisterE01();
    {
        // The temporary files are complete; the joined file would pass the limit.
        FileSizeLimit limit(20000);
        // Only the join happens under the limit.
        writer->vCloseFile();
    }
    EXPECT_TRUE(writer->bFailed());
    EXPECT_EQ(zavrotest::listDir(workDir()), (std::vector<std::string>{"Temp"}));
    EXPECT_TRUE(noTemporaryFiles());
}

TEST_F(RegisterFailureTest, NoticeThatCannotBeWrittenRemovesTheOutput) {
    auto writer = startPaf();
    // No RZ line is saved, so vVerifyR06RZRegisterExist has to replace the closed file with the
    // 50-byte notice.
    writer->vSaveRegisterR01();
    writer->vCheckRegisterExistence('F');
    writer->vCloseFile();
    ASSERT_TRUE(zavrotest::fileExists(PAF_FILE));
    {
        // Ten bytes is less than the notice, so its write fails and the output written before it
        // is removed as well.
        FileSizeLimit limit(10);
        writer->vVerifyR06RZRegisterExist();
    }
    EXPECT_TRUE(writer->bFailed());
    EXPECT_EQ(zavrotest::listDir(workDir()), (std::vector<std::string>{"Temp"}));
}

TEST_F(RegisterFailureTest, WriterDestroyedBeforeTheEndLeavesNoFiles) {
    {
        auto cotepe = startCotepe();
        auto paf = startPaf();
        feedValidLines(*cotepe);
        flushCoupon(*cotepe);
        // While open, the two writers hold 28 temporary files between them; leaving the scope
        // destroys both without ending them.
        ASSERT_EQ(temporaryFiles().size(), 28u);
    }
    EXPECT_TRUE(noTemporaryFiles());
    EXPECT_EQ(zavrotest::listDir(workDir()), (std::vector<std::string>{"Temp"}));
}

}  // namespace
