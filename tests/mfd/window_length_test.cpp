// The results never depend on the window's length: every image of the
// builder that reads without a derail gives the same five files through a
// window of 1 KB as through the full one.
#include <gtest/gtest.h>

#include "mfd_image.h"
#include "mfd_job.h"

using mfdimage::ImageBuilder;

namespace mfdjob {
namespace {

constexpr int SMALL_WINDOW = 1024;

// Images whose templates and texts cross 1 KB windows many times over.
std::vector<std::pair<std::string, std::string>> longImages() {
    mfdimage::Serialization longTexts;
    longTexts.mfdText.assign(3000, 'M');
    longTexts.model.assign(1500, 'X');
    ImageBuilder image;
    image.readingHeader('3');
    for (int i = 0; i < 400; ++i) {
        image.powerFail(8400 + i, i).memoryRecover(static_cast<uint8_t>(i & 1));
        if (i % 50 == 7) image.serialization(longTexts).fiscalization(mfdimage::Fiscalization());
        if (i % 90 == 3) image.hardwareBlock(i & 0xFF, static_cast<uint32_t>(i) * 977u, "WXYZ", i);
    }
    image.endTables({{1, std::string(300, 'I')}, {2, "B"}}, {}, true);
    return {{"long", image.str()}};
}

TEST_F(MfdJobTest, ASmallWindowWritesTheSameFiles) {
    auto third = mfdimage::sampleImagesThird();
    const auto more = longImages();
    third.insert(third.end(), more.begin(), more.end());
    for (const auto& image : third) {
        SCOPED_TRACE(image.first);
        const gentest::JobFiles full = runImage<MFDCORE_III>(image.second);
        EXPECT_EQ(lastResult, 0);
        const gentest::JobFiles small = runImage<MFDCORE_III>(image.second, SMALL_WINDOW);
        EXPECT_EQ(lastResult, 0);
        for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) EXPECT_TRUE(full.bytes[o] == small.bytes[o]) << o;
        // The stress coupon's voids leave a negative voided increase, which the
        // register writers refuse: such a job fails the same way in both runs.
        EXPECT_EQ(full.failure, small.failure);
        if (full.failure == WRITER_NO_FAILURE) {
            EXPECT_FALSE(full.mirror().empty());
        }
    }
    for (const auto& image : mfdimage::sampleImagesOlder()) {
        SCOPED_TRACE(image.first);
        const gentest::JobFiles full = runImage<MFDCORE>(image.second);
        EXPECT_EQ(lastResult, 0);
        const gentest::JobFiles small = runImage<MFDCORE>(image.second, SMALL_WINDOW);
        EXPECT_EQ(lastResult, 0);
        for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) EXPECT_TRUE(full.bytes[o] == small.bytes[o]) << o;
    }
    EXPECT_FALSE(zavrotest::fileExists("dump_mfd.txt"));
}

}  // namespace
}  // namespace mfdjob
