// The fiscal-memory reading of the bakery's fiscal memory, whole mirror files
// byte for byte: complete and simplified, third generation (summer-time
// marks, the municipal IM, the configuration's decimals) and first and
// second generations. The golden files under golden/ were checked by eye
// against the reading's sections and the bakery's records.
#include "mf_reader_fixture.h"
#include "mirror_fixture.h"

using namespace mfreadertest;

namespace {

struct ReadingCase {
    Generation generation;
    int option;
    const char* golden;
};

class ReadingGoldenTest : public MFReaderTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingGoldenTest, BakeryMirror) {
    const ReadingCase& c = GetParam();
    const gentest::JobFiles job = mirror(c.generation, bakery(c.generation), c.option);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(job.failed);
    const std::string expected = mirrortest::golden(c.golden);
    ASSERT_FALSE(expected.empty()) << "golden file " << c.golden << " missing";
    EXPECT_EQ(job.mirror(), expected) << c.golden;
    EXPECT_TRUE(workFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Readings, ReadingGoldenTest,
    ::testing::Values(ReadingCase{Generation::III, 0, "bakery_reading_III_ESP.txt"},
                      ReadingCase{Generation::III, 1, "bakery_simplified_III_ESP.txt"},
                      ReadingCase{Generation::I_II, 0, "bakery_reading_I_II_ESP.txt"}),
    [](const ::testing::TestParamInfo<ReadingCase>& param) {
        return std::string(param.param.option == 0 ? "Complete" : "Simplified") +
               (mftest::isThird(param.param.generation) ? "III" : "I_II");
    });

}  // namespace
