// The register-writer fixture.
#include "register_file_fixture.h"

#include <sys/stat.h>

namespace regtest {

namespace {

// True when text ends with end; checking the sizes first keeps text.size() - end.size() from
// wrapping when end is the longer one.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Splits on CR LF without keeping it: "A\r\nB" gives {"A", "B"} and "A\r\n" gives {"A"}, since the
// loop ends once at reaches the size; text after the last CR LF becomes a last record.
std::vector<std::string> records(const std::string& file) {
    std::vector<std::string> out;
    for (size_t at = 0; at < file.size();) {
        const size_t end = file.find("\r\n", at);
        out.push_back(file.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return out;
}

std::vector<std::string> recordsOf(const std::string& file, const std::string& code) {
    std::vector<std::string> out;
    for (const std::string& r : records(file))
        if (r.compare(0, 3, code) == 0) out.push_back(r);
    return out;
}

std::vector<std::string> codesOf(const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& r : records(file)) out.push_back(r.substr(0, 3));
    return out;
}

// For 5 to 7 this is substr(4, 3); a start outside the record gives a marker text instead of a
// throw, and a to past the end gives the shorter tail.
std::string field(const std::string& record, int from, int to) {
    if (from < 1 || static_cast<size_t>(from) > record.size())
        return "<position " + std::to_string(from) + " past the end>";
    return record.substr(from - 1, to - from + 1);
}

std::string golden(const std::string& name) {
    return zavrotest::readFile(std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/" + name);
}

void RegisterFileTest::SetUp() {
    LibraryTest::SetUp();
    // mkdir fails on an existing folder and ASSERT_EQ then stops the test, so each test must start
    // without a Temp/ folder in its current directory.
    ASSERT_EQ(mkdir(TEMP_FOLDER, 0777), 0);
}

void expectOfficialLayout(const std::string& path) {
    const bool cotepe = endsWith(path, "_CTP.txt");
    if (!cotepe && !endsWith(path, "_PAF.txt")) return;
    const auto kind = cotepe ? layoutcheck::FileKind::Cotepe : layoutcheck::FileKind::PafEcf;
    const auto problems = layoutcheck::problemsOf(zavrotest::readFile(path), kind);
    EXPECT_TRUE(problems.empty()) << path << " breaks the official layout:\n" << layoutcheck::describe(problems);
}

void RegisterFileTest::TearDown() {
    // The layout check runs on every file left in the work directory, with names joined to
    // workDir() by plain concatenation, before LibraryTest::TearDown.
    for (const std::string& name : zavrotest::listDir(workDir())) expectOfficialLayout(workDir() + name);
    LibraryTest::TearDown();
}

std::unique_ptr<DOCCTP> RegisterFileTest::startCotepe(int ceiling) {
    auto writer = std::make_unique<DOCCTP>(ceiling);
    writer->vInitializeInterface(0, 0, 1);
    writer->vSetPrinterData(SERIAL, 0, MODEL);
    writer->vSetFile(CTP_FILE, TEMP_FOLDER);
    return writer;
}

std::string RegisterFileTest::endCotepe(DOCCTP& writer, char mode) {
    writer.vSaveRegisterE01();
    writer.vSaveRegisterE02();
    // Mode 'M' skips the E12 and E13 tables; E01 and E02 are always saved first.
    if (mode != 'M') {
        writer.vSaveAllRegisterE12();
        writer.vSaveAllRegisterE13();
    }
    writer.vCheckRegisterExistence(mode);
    writer.vCloseFile();
    return zavrotest::readFile(CTP_FILE);
}

std::unique_ptr<DOCPAF> RegisterFileTest::startPaf(int ceiling) {
    auto writer = std::make_unique<DOCPAF>(ceiling);
    writer->vInitializeInterface(0, 0, 1);
    writer->vSetPrinterData(SERIAL, 0, MODEL);
    writer->vSetFile(PAF_FILE, TEMP_FOLDER);
    return writer;
}

std::string RegisterFileTest::endPaf(DOCPAF& writer) {
    writer.vSaveRegisterR01();
    writer.vSaveAllRegisterR02();
    writer.vSaveAllRegisterR03();
    writer.vCheckRegisterExistence('F');
    writer.vCloseFile();
    // Runs after the close; a job without an RZ record ends with the notice as the whole file, as
    // the golden test without Z reduction shows.
    writer.vVerifyR06RZRegisterExist();
    return zavrotest::readFile(PAF_FILE);
}

std::vector<std::string> RegisterFileTest::temporaryFiles() const {
    return zavrotest::listDir(workDir() + TEMP_FOLDER);
}

}  // namespace regtest
