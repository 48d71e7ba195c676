// The fiscal-memory registers case by case: small fiscal memories, each
// showing one rule of a register, read back field by field from the job's
// Ato COTEPE or PAF-ECF file, for both generations.
#include <sys/stat.h>

#include "mf_reader_fixture.h"
#include "register_file_fixture.h"

using namespace mfreadertest;
using mftest::ZReduction;

namespace {

// Written with its punctuation as a user's CNPJ. The registers carry only its digits, as the
// expected E08, E06 and E04 fields show with 12345678000195.
const char* const CNPJ_1 = "12.345.678/0001-95";
const char* const CNPJ_2 = "98.765.432/0001-10";

// Builds a Z reduction whose COO is ten times its CRZ, so CRZ 3 gives COO 30, and whose only
// special totalizer is the ISS discount. The E12 case feeds it 256, 1, 0 and 257 to show that only
// the low byte decides: 256 and 0 give N, while 1 and 257 give S.
ZReduction zWithIssDiscount(uint32_t crz, uint64_t issDiscount) {
    ZReduction z;
    z.crz = crz;
    z.coo = 10 * crz;
    z.specials = {{ISS_DISC, issDiscount}};
    return z;
}

// One register check. The records follow the serialization that every test memory starts with. The
// field from column from to column to, both included, is read from each line of the register code,
// so 53 to 59 yields seven characters such as 01T1800.
struct RegisterCase {
    const char* name;
    std::vector<Record> records;
    const char* code;
    int from;
    int to;
    // One string per line of the register, in the order the lines stand in the file. A register
    // with more or fewer lines than listed fails the case.
    std::vector<std::string> expected;
};

// E13 and R03 read the same totalizers: the COTEPE file numbers the first five 01, 02, 03, 21 and
// 22, and the PAF file gives them all 00. In E04, three GT records meet two users, so the third
// line repeats the last user; each line shows its user's date and time, 32400 as 090000, not the
// GT record's own. In E09, day 0 with time 86399 comes out as 20000101235959, and day 59 with time
// 3661 as 20000229010101. A currency before any user borrows the first user's CNPJ but keeps its
// own date and time.
std::vector<RegisterCase> registerCases() {
    return {
        {"IcmsThenIssCodesThenTheThirteenSpecials",
         {reduction(DAY_2024_03_01, 79200, firstReduction())},
         "E13",
         53,
         59,
         {"01T1800", "02T1200", "03T0700", "21S0500", "22S0200", "AS     ", "AT     ", "Can-S  ", "Can-T  ",
          "DS     ", "DT     ", "F1     ", "FS1    ", "I1     ", "IS1    ", "N1     ", "NS1    ", "OPNF   "}},
        {"PafCodesOfTheSameTotalizers",
         {reduction(DAY_2024_03_01, 79200, firstReduction())},
         "R03",
         53,
         59,
         {"00T1800", "00T1200", "00T0700", "00S0500", "00S0200", "AS     ", "AT     ", "Can-S  ", "Can-T  ",
          "DS     ", "DT     ", "F1     ", "FS1    ", "I1     ", "IS1    ", "N1     ", "NS1    ", "OPNF   "}},
        {"TotalizerValues",
         {reduction(DAY_2024_03_01, 79200, firstReduction())},
         "E13",
         60,
         72,
         {"0000000100000", "0000000030000", "0000000000000", "0000000015000", "0000000005000", "0000000000010",
          "0000000000090", "0000000000050", "0000000000700", "0000000000256", "0000000000400", "0000000002000",
          "0000000000300", "0000000001000", "0000000000200", "0000000000500", "0000000000100", "0000000001550"}},
        {"OneLinePerFirmwareVersion",
         {firmware(DAY_2023_01_01, 29000, 1, 2, 3), firmware(DAY_2024_04_04, 36200, 1, 3, 0)},
         "E07",
         45,
         62,
         {"010203    20230101", "010300    20240404"}},
        {"EachMfdSerialOnceWithTheUserAtOrAfterIt",
         {mfdSerial(DAY_2023_01_01, 100, "ZM0100000000000001", 0), user(DAY_2023_01_02, 32400, CNPJ_1, "1", ""),
          mfdSerial(DAY_2024_03_01, 100, "ZM0100000000000001", 0x40),
          mfdSerial(DAY_2024_04_01, 100, "ZM0100000000000002", 0x40), user(DAY_2024_04_04, 36300, CNPJ_2, "2", "")},
         "E08",
         45,
         78,
         {"12345678000195ZM0100000000000001  ", "98765432000110ZM0100000000000002  "}},
        {"LastUserForAnMfdAfterEveryUser",
         {user(DAY_2023_01_02, 32400, CNPJ_1, "1", ""), user(DAY_2024_03_01, 100, CNPJ_2, "2", ""),
          mfdSerial(DAY_2024_03_01, 101, "ZM0100000000000003", 0)},
         "E08",
         45,
         58,
         {"98765432000110"}},
        {"CurrencyBeforeTheFirstUserTakesTheFirstUser",
         {currency(DAY_2023_01_01, 30000, "R$"), user(DAY_2023_01_02, 32400, CNPJ_1, "1", ""),
          user(DAY_2024_04_04, 36300, CNPJ_2, "2", ""), currency(DAY_2024_04_04, 36300, "US$"),
          currency(DAY_2024_04_05, 0, "EUR")},
         "E06",
         45,
         76,
         {"1234567800019520230101082000R$  ", "9876543200011020240404100500US$ ",
          "9876543200011020240405000000EUR "}},
        {"GtRecordsPairedWithUsersAndTheLastUserForTheRest",
         {user(DAY_2023_01_02, 32400, CNPJ_1, "110.042.490.114", ""), gt(DAY_2023_01_02, 32500, 0),
          restart(DAY_2024_04_04, 36100, 2), user(DAY_2024_04_04, 36300, CNPJ_2, "123.456.789.012", ""),
          gt(DAY_2024_04_04, 36400, 987654321), gt(DAY_2024_04_15, 80000, 1000)},
         "E04",
         45,
         112,
         {"012023010209000012345678000195110042490114  000001000000000000000000",
          "022024040410050098765432000110123456789012  000002000000000987654321",
          "032024040410050098765432000110123456789012  000002000000000000001000"}},
        {"DiscountIncidenceTellsOnlyTheLowByte",
         {reduction(DAY_2024_03_01, 1, zWithIssDiscount(1, 256)), reduction(DAY_2024_03_01, 2, zWithIssDiscount(2, 1)),
          reduction(DAY_2024_03_01, 3, zWithIssDiscount(3, 0)), reduction(DAY_2024_03_01, 4, zWithIssDiscount(4, 257))},
         "E12",
         101,
         101,
         {"N", "S", "N", "S"}},
        {"DatesAndTimesOfTheDay",
         {restart(0, 86399, 1, 0), restart(59, 3661, 2, 1), restart(DAY_2024_03_01, 0, 3, 1)},
         "E09",
         45,
         65,
         {"00000120000101235959N", "00000220000229010101S", "00000320240301000000S"}},
        {"MfdReadingWithItsCnpjDigits",
         {mfdReading(DAY_2024_04_02, 36000, 7, 1, 180, "12.345.678/0001-95")},
         "E10",
         45,
         84,
         {"0000072024040200000100018012345678000195"}},
    };
}

// Pairs a case with the generation it runs under, so the test name and the reader both come from
// one parameter.
struct RegisterCaseParam {
    Generation generation;
    RegisterCase c;
};

// Every case once per generation, third generation first: the eleven cases give twenty-two
// instances. registerCases builds a fresh list on each pass of the outer loop.
std::vector<RegisterCaseParam> registerParams() {
    std::vector<RegisterCaseParam> params;
    for (Generation g : {Generation::III, Generation::I_II})
        for (const RegisterCase& c : registerCases()) params.push_back({g, c});
    return params;
}

class RegisterCaseTest : public MFReaderTest, public ::testing::WithParamInterface<RegisterCaseParam> {};

TEST_P(RegisterCaseTest, Fields) {
    const RegisterCaseParam& p = GetParam();
    // The serialization on DAY_2023_01_01 at 28800 goes first, so each case's records follow an
    // identified memory. The case's records are then appended unchanged and in their order.
    std::vector<Record> records = {serialization(DAY_2023_01_01, 28800)};
    records.insert(records.end(), p.c.records.begin(), p.c.records.end());
    const gentest::JobFiles job = registers(p.generation, records);
    EXPECT_EQ(result, 0);
    // R registers are read from the PAF-ECF file and every other code from the COTEPE file. So R03
    // is looked up in job.paf(), while E04 to E13 are looked up in job.cotepe().
    const std::string& file = p.c.code[0] == 'R' ? job.paf() : job.cotepe();
    EXPECT_EQ(fieldOf(file, p.c.code, p.c.from, p.c.to), p.c.expected);
}

// Names each instance by its case followed by III or I_II, for example TotalizerValuesIII. This
// keeps the two runs of a case distinct and valid as test names.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterCaseTest, ::testing::ValuesIn(registerParams()),
                         [](const ::testing::TestParamInfo<RegisterCaseParam>& param) {
                             return std::string(param.param.c.name) +
                                    (mftest::isThird(param.param.generation) ? "III" : "I_II");
                         });

class RegisterReaderTest : public MFReaderTest, public ::testing::WithParamInterface<Generation> {};

// E01, E02 and R01 still come from a fiscal memory that has nothing but its
// serialization: zeros and empty texts, user number "00".
TEST_P(RegisterReaderTest, IdentityLinesOfAnAlmostEmptyMemory) {
    const gentest::JobFiles job = registers(GetParam(), {serialization(DAY_2023_01_01, 28800)});
    EXPECT_EQ(result, 0);
    const auto e01 = regtest::recordsOf(job.cotepe(), "E01");
    ASSERT_EQ(e01.size(), 1u);
    EXPECT_EQ(regtest::field(e01[0], 4, 23), SERIAL);
    // Columns 72 to 115 are 44 characters: the text 00.00.00 padded to ten, then 20000101 followed
    // by zeros, then fourteen more zeros, then MF and a space.
    EXPECT_EQ(regtest::field(e01[0], 72, 115), "00.00.00  20000101000000000" + std::string(14, '0') + "MF ");
    EXPECT_EQ(fieldOf(job.cotepe(), "E02", 271, 272), std::vector<std::string>{"00"});
    // Columns 4 to 24 of R01 hold the serial number with an A directly after it.
    EXPECT_EQ(fieldOf(job.paf(), "R01", 4, 24), std::vector<std::string>{std::string(SERIAL) + "A"});
}

// The third generation reads its registers without the configuration and
// municipal work files: the bakery's files are the same as with them.
TEST_F(MFReaderTest, ThirdGenerationWithoutItsOwnWorkFiles) {
    prepare(Generation::III, bakery(Generation::III));
    // Asserting on remove makes the test fail if prepare had not created these two files, so the
    // run below really goes without them.
    ASSERT_EQ(std::remove("mf/mf12.tmp"), 0);
    ASSERT_EQ(std::remove("mf/mf13.tmp"), 0);
    const gentest::JobFiles job = registers(Generation::III, registerJob());
    EXPECT_EQ(result, 0);
    // The same golden pair the whole-file test compares against, so the output without these work
    // files must match byte for byte.
    EXPECT_EQ(job.cotepe(), regtest::golden("bakery_CTP.txt"));
    EXPECT_EQ(job.paf(), regtest::golden("bakery_PAF.txt"));
}

// Generations 1 and 2 give the serial number of the last serialization to
// the fan-out for the detail-memory analyser; the third does not.
TEST_P(RegisterReaderTest, SerialNumberForTheDetailMemory) {
    prepare(GetParam(), {serialization(DAY_2023_01_01, 1, "ZA0000000000000000OLD"),
                         serialization(DAY_2023_01_02, 2, "ZA0102030405060708AB")});
    // Starts as unset, so a callback that never ran fails both expectations. One expects an empty
    // serial and the other the later serial.
    std::string seen = "unset";
    runJob(forGeneration(GetParam(), registerJob()), [&](DOCGEN& docgen) {
        // Each generation has its own controller. Both fill the DOCGEN they are handed and are
        // expected to return 0 here.
        if (mftest::isThird(GetParam()))
            result = MFMFDCoreControllers::CMFCore_IIIController().vParseData(&docgen, WORK_FOLDER);
        else
            result = MFMFDCoreControllers::CMFCoreController().vParseData(&docgen, WORK_FOLDER);
        // Read straight after vParseData. The expected serial is the second serialization's, not
        // the earlier one ending in OLD, so the last serialization wins.
        seen = docgen.szMFSerialNumber;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, mftest::isThird(GetParam()) ? "" : "ZA0102030405060708AB");
}

INSTANTIATE_TEST_SUITE_P(Generations, RegisterReaderTest, ::testing::Values(Generation::III, Generation::I_II),
                         [](const ::testing::TestParamInfo<Generation>& param) {
                             // Same III and I_II suffixes as the case suite, so runs of one test
                             // differ only by generation.
                             return std::string(mftest::isThird(param.param) ? "III" : "I_II");
                         });

}  // namespace
