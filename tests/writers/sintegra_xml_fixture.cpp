// The Sintegra and XML writer fixture.
#include "sintegra_xml_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace offlinetest {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    // The size check comes first so that the offset of compare cannot wrap below zero.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool wellFormed(const std::string& path, std::string* complaint) {
    const std::string report = path + ".xmllint";
    // Both the standard output and the standard error of xmllint go to a report file beside the
    // checked file.
    const std::string command = "xmllint --noout '" + path + "' > '" + report + "' 2>&1";
    // A non-zero status means xmllint's complaint, or the shell's if it cannot run xmllint, counts
    // as not well-formed.
    const int status = std::system(command.c_str());
    *complaint = zavrotest::readFile(report);
    // The report file is removed so it does not show up among the work directory's files.
    std::remove(report.c_str());
    return status == 0;
}

void expectSoundSintegraOrXml(const std::string& path) {
    // Files are chosen by name: only Sintegra files ending in "_SIN.txt" and ".xml" files are
    // checked; any other file passes.
    if (endsWith(path, "_SIN.txt")) {
        const auto problems = sintegracheck::problemsOf(zavrotest::readFile(path));
        EXPECT_TRUE(problems.empty()) << path << " breaks the official layout:\n" << layoutcheck::describe(problems);
    }
    if (endsWith(path, ".xml")) {
        std::string complaint;
        EXPECT_TRUE(wellFormed(path, &complaint)) << path << " is not well-formed:\n" << complaint;
    }
}

void OfflineFileTest::TearDown() {
    // Every file in the work directory is checked before the base fixture's TearDown runs.
    for (const std::string& name : files()) expectSoundSintegraOrXml(workDir() + name);
    LibraryTest::TearDown();
}

std::unique_ptr<DOCSIN> OfflineFileTest::startSintegra(const sintegra::Tables::Capacities& capacities) {
    auto writer = std::make_unique<DOCSIN>(capacities);
    // The true makes a framed job; the not-framed test opens its file without it.
    writer->vStartSINTEGRA(SIN_FILE, true);
    setEstablishment(*writer);
    writer->iSetECFid(regtest::SERIAL, "1", CNPJ, IE);
    return writer;
}

void OfflineFileTest::setEstablishment(DOCSIN& writer) {
    writer.vSaveSintegraData("PADARIA EXEMPLO LTDA", "RUA DAS FLORES", "100", "LOJA 2", "CENTRO", "SAO PAULO", "SP",
                             "01001000", "1133334444", "11999998888", "MARIA DA SILVA", "01032024", "31032024");
}

void OfflineFileTest::closeDay(DOCSIN& writer) {
    // 60D must come before the clear, which empties the day's tables before the next day's items.
    writer.vSave60D();
    writer.vSave60I();
    writer.vClear60DI();
}

std::string OfflineFileTest::endSintegra(DOCSIN& writer, bool monthly, bool products, bool totals) {
    // The flags choose whether 60R, 75 and 90 are written. The file read back is always SIN_FILE,
    // so the writer must have been opened on it.
    if (monthly) writer.vSave60R();
    if (products) writer.vSave75();
    if (totals) writer.vSave90();
    writer.vEndSINTEGRA();
    return zavrotest::readFile(SIN_FILE);
}

std::vector<std::string> OfflineFileTest::files() const { return zavrotest::listDir(workDir()); }

}  // namespace offlinetest
