// The fiscal-memory registers of the bakery's fiscal memory, whole files byte
// for byte: the Ato COTEPE file of a job of the fiscal-memory part (E01,
// E02, E04 to E10, E12, E13 and the placeholder lines) and its PAF-ECF file
// (R01 to R03), for each generation. The golden files under golden/ were
// checked by eye against the register layouts and the bakery's records.
#include "mf_reader_fixture.h"
#include "register_file_fixture.h"

using namespace mfreadertest;

namespace {

class RegisterGoldenTest : public MFReaderTest, public ::testing::WithParamInterface<Generation> {};

// The registers do not differ between the generations: one pair of files
// serves both.
TEST_P(RegisterGoldenTest, BakeryFiles) {
    const gentest::JobFiles job = registers(GetParam(), bakery(GetParam()));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(job.failed);
    const std::string cotepe = regtest::golden("bakery_CTP.txt");
    const std::string paf = regtest::golden("bakery_PAF.txt");
    ASSERT_FALSE(cotepe.empty() || paf.empty()) << "golden files missing";
    EXPECT_EQ(job.cotepe(), cotepe);
    EXPECT_EQ(job.paf(), paf);
    // The reader deleted its work files.
    EXPECT_TRUE(workFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Generations, RegisterGoldenTest,
                         ::testing::Values(Generation::III, Generation::I_II),
                         [](const ::testing::TestParamInfo<Generation>& param) {
                             return std::string(mftest::isThird(param.param) ? "III" : "I_II");
                         });

}  // namespace
