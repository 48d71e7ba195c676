// Images of both generations through the real writers: the mirror, Ato
// COTEPE, PAF-ECF, XML and Sintegra files against golden files checked by
// eye (the fixture also runs the official layout checkers and xmllint).
#include <gtest/gtest.h>

#include <cstdlib>

#include "mfd_image.h"
#include "mfd_job.h"
#include "register_file_fixture.h"

using mfdimage::Fiscalization;
using mfdimage::ImageBuilder;
using mfdimage::Serialization;

namespace mfdjob {

void expectGolden(const std::string& name, const std::string& bytes) {
    const std::string path = std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/" + name;
    if (std::getenv("ZAVRO_WRITE_GOLDEN") != nullptr) {
        zavrotest::writeFile(path, bytes);
        return;
    }
    const std::string expected = regtest::golden(name);
    ASSERT_FALSE(expected.empty()) << "golden file " << name << " missing";
    EXPECT_TRUE(bytes == expected) << name << " differs from its golden file";
}

namespace {

// The outputs' golden names: the prefix and the output's own ending.
void expectGoldenFiles(const std::string& prefix, const gentest::JobFiles& files) {
    const char* endings[GenerationFiles::OUTPUTS] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt"};
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) {
        SCOPED_TRACE(endings[o]);
        ASSERT_TRUE(files.present[o]);
        expectGolden(prefix + endings[o], files.bytes[o]);
    }
}

TEST_F(MfdJobTest, AThirdGenerationImageWithItsIdentificationAndEvents) {
    Fiscalization f;
    f.im = "1234567";
    ImageBuilder image;
    image.readingHeader('1')
        .serialization(Serialization())
        .fiscalization(f)
        .powerFail(8421, 43200)
        .hardwareBlock(11, 3, "ABCD", 77)
        .memoryRecover(0)
        .memoryRecover(1)
        .endMark();
    // A coupon's frame and an X report's, with the identification read.
    const gentest::JobFiles files = runImage<MFDCORE_III>(image.str(), cMFDWindow::WINDOW_SIZE, [](MFDCORE_III& a) {
        a.iJournalDate = 8421;
        a.stEcf.llGrandTotal = 123456;
        a.stDocTotals.llTicketTotal = 1599;
        a.vPrintHeader(1, 8421, 36000, "", 0);
        a.vPrintFooter(1, 8421, 36000, 8421, 36060, false);
        a.vPrintHeader(0, 8421, 36100, "", 1);
        a.vPrintMemoryFullMessage();
        a.vPrintFooter(0, 8421, 36100, 8421, 36160, false);
    });
    EXPECT_EQ(lastResult, 0);
    EXPECT_FALSE(files.failed);
    expectGoldenFiles("third", files);
}

TEST_F(MfdJobTest, AnOlderImageWithItsIdentification) {
    ImageBuilder image;
    image.textHeader("MF", 'C', "002").olderSerialization(Serialization()).olderFiscalization(Fiscalization(), true);
    const gentest::JobFiles files = runImage<MFDCORE>(image.str(), cMFDWindow::WINDOW_SIZE, [](MFDCORE& a) {
        a.vPrintHeader(2, 8421, 36000, "", 0);
        a.vPrintFooter(2, 8421, 36000, 8421, 36060, false);
    });
    EXPECT_EQ(lastResult, 0);
    EXPECT_FALSE(files.failed);
    expectGoldenFiles("older", files);
}

}  // namespace
}  // namespace mfdjob
