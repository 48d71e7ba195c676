// The detail-memory controllers: one analyser of the generation per call on
// the caller's fan-out writes what the analyser writes itself, and the
// older controller reads the serial number on a fan-out of its own.
#include <gtest/gtest.h>

#include "mfd_image.h"
#include "mfd_job.h"
#include "mfreaders/MFMFDCoreControllers.h"

namespace mfdjob {
namespace {

// Each sample image is read twice: first by an analyser of its generation through runImage, which
// also writes IMAGE into the test's folder, then through the controller on that same file. Every
// output is then compared byte for byte.
TEST_F(MfdJobTest, TheControllersRunTheAnalyserOfTheirGeneration) {
    const struct {
        const char* name;
        std::string image;
        bool third;
    } cases[] = {{"third", mfdimage::sampleDocumentsThird(), true}, {"older", mfdimage::sampleDocumentsOlder(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const gentest::JobFiles direct =
            c.third ? runImage<MFDCORE_III>(c.image) : runImage<MFDCORE>(c.image);
        gentest::JobSettings settings;
        // The model has to match the analyser that runImage chose for the direct run: the third
        // generation for MFDCORE_III, 2 for MFDCORE.
        settings.model = c.third ? DOCGEN::THIRD_GENERATION : 2;
        settings.identity = false;
        // No new image is written for the controlled run, so it depends on the direct run having
        // left IMAGE in workDir().
        const std::string path = workDir() + IMAGE;
        int result = -1;
        const gentest::JobFiles controlled = runJob(settings, [&](DOCGEN& generator) {
            result = c.third ? MFMFDCoreControllers::CMFDCore_IIIController().vStartMFDAnalyzer(&generator,
                                                                                               path.c_str(), true)
                             : MFMFDCoreControllers::CMFDCoreController().vStartMFDAnalyzer(&generator,
                                                                                           path.c_str(), true);
        });
        EXPECT_EQ(result, 0);
        // A mirror that is not empty keeps the comparison below from passing on two empty outputs.
        EXPECT_FALSE(controlled.mirror().empty());
        for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) EXPECT_TRUE(direct.bytes[o] == controlled.bytes[o]) << o;
    }
    // A path that does not exist makes the controller return 1, where a read image returns 0.
    gentest::JobSettings settings;
    int result = -1;
    runJob(settings, [&](DOCGEN& generator) {
        result = MFMFDCoreControllers::CMFDCoreController().vStartMFDAnalyzer(&generator, "/nonexistent/image.bin",
                                                                              true);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(MfdJobTest, TheOlderControllerReadsTheSerialNumber) {
    zavrotest::writeFile(IMAGE, mfdimage::sampleDocumentsOlder());
    // The buffer is filled in advance, so a call that leaves it untouched fails the string check.
    char serial[MFDCORE::SERIAL_SIZE] = "unchanged";
    MFMFDCoreControllers::CMFDCoreController controller;
    EXPECT_EQ(controller.iGetECFSerialNumber((workDir() + IMAGE).c_str(), serial), 0);
    EXPECT_STREQ(serial, "ZA010000000000012345");
    EXPECT_EQ(controller.iGetECFSerialNumber("/nonexistent/image.bin", serial), 1);
}

}  // namespace
}  // namespace mfdjob
