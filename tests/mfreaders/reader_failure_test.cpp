// Failures of the register reader and the reading mirror: work files that
// cannot be opened (nothing handed on, nothing deleted), and fiscal memories
// with more records than a record or section holds (nothing written past it,
// the result 1 and the job failed).
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "mf_reader_fixture.h"
#include "mirror_fixture.h"
#include "register_file_fixture.h"

using namespace mfreadertest;
using mftest::ZReduction;

namespace {

enum class Operation { Registers, Mirror };

struct MissingCase {
    const char* name;
    Generation generation;
    const char* removed;
    int result;
};

class MissingWorkFileTest : public MFReaderTest,
                            public ::testing::WithParamInterface<std::tuple<MissingCase, Operation>> {
protected:
    gentest::JobFiles run(Generation generation, Operation operation) {
        return operation == Operation::Registers ? registers(generation, registerJob())
                                                 : mirror(generation, mirrorJob(), 0);
    }
};

// A work file that must open and does not: result 1, the job's files as a
// job without the reader makes them, the other work files still there. The
// third generation needs "mf01.tmp" only.
TEST_P(MissingWorkFileTest, NothingHandedOnNothingDeleted) {
    const MissingCase& c = std::get<0>(GetParam());
    const Operation operation = std::get<1>(GetParam());
    prepare(c.generation, bakery(c.generation));
    ASSERT_EQ(std::remove((std::string(WORK_FOLDER) + c.removed).c_str()), 0);
    const std::vector<std::string> left = workFiles();
    const gentest::JobFiles job = run(c.generation, operation);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
        EXPECT_TRUE(workFiles().empty());
        return;
    }
    EXPECT_EQ(workFiles(), left);
    const gentest::JobSettings settings =
        forGeneration(c.generation, operation == Operation::Registers ? registerJob() : mirrorJob());
    const gentest::JobFiles none = runJob(settings, [&](DOCGEN& docgen) {
        if (settings.paf != 0) vDetailZ(docgen);
    });
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) EXPECT_EQ(job.bytes[o], none.bytes[o]) << o;
    EXPECT_FALSE(job.failed);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingWorkFileTest,
    ::testing::Combine(::testing::Values(MissingCase{"SerializationIII", Generation::III, "mf01.tmp", 1},
                                         MissingCase{"SerializationI_II", Generation::I_II, "mf01.tmp", 1},
                                         MissingCase{"GtI_II", Generation::I_II, "mf07.tmp", 1},
                                         MissingCase{"CfdCountI_II", Generation::I_II, "mf11.tmp", 1},
                                         MissingCase{"GtIII", Generation::III, "mf07.tmp", 0},
                                         MissingCase{"MunicipalIII", Generation::III, "mf13.tmp", 0}),
                       ::testing::Values(Operation::Registers, Operation::Mirror)),
    [](const ::testing::TestParamInfo<std::tuple<MissingCase, Operation>>& param) {
        return std::string(std::get<0>(param.param).name) +
               (std::get<1>(param.param) == Operation::Registers ? "Registers" : "Mirror");
    });

TEST_F(MFReaderTest, FolderWithoutWorkFiles) {
    for (const char* folder : {"mf/", "nowhere/", "mf", ""}) {
        mkdir(WORK_FOLDER, 0777);
        runJob(registerJob(), [&](DOCGEN& docgen) {
            result = MFMFDCoreControllers::CMFCore_IIIController().vParseData(&docgen, folder);
        });
        EXPECT_EQ(result, 1) << folder;
        runJob(mirrorJob(), [&](DOCGEN& docgen) {
            result = MFMFDCoreControllers::CMFCoreController().vParseDataMirror(&docgen, folder, 0);
        });
        EXPECT_EQ(result, 1) << folder;
    }
}

// ---- Over-full fiscal memories ----

// A Z reduction whose record says 21 rate totalizers (the generator never
// writes one; the work file is changed after it): the registers and the
// reading take the first 20 (18 ICMS and 2 ISS rates, which the day's slots
// hold) and fail the job.
TEST_F(MFReaderTest, ReductionWithMoreRateTotalizersThanItsRecord) {
    ZReduction z;
    z.crz = 1;
    for (uint16_t k = 0; k < 20; ++k) z.rates.push_back({static_cast<uint16_t>((k < 18 ? 100 : 0x8100) + k), 1000u + k});
    for (Generation generation : {Generation::III, Generation::I_II}) {
        for (Operation operation : {Operation::Registers, Operation::Mirror}) {
            prepare(generation, {serialization(DAY_2023_01_01, 1), user(DAY_2023_01_02, 1, "1", "2", "3"),
                                 reduction(DAY_2024_03_01, 2, z)});
            std::fstream file("mf/mf06.tmp", std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(26);
            file.put(21);
            file.close();
            const gentest::JobFiles job = operation == Operation::Registers ? registers(generation, registerJob())
                                                                            : mirror(generation, mirrorJob(), 0);
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(job.failed);
            EXPECT_TRUE(job.outputNames().empty()) << "a failed job leaves no file";
        }
    }
}

struct OverfullCase {
    const char* name;
    std::vector<Record> records;
};

std::vector<Record> many(size_t n, const std::function<Record(uint32_t)>& make) {
    std::vector<Record> records;
    for (uint32_t i = 0; i < n; ++i) records.push_back(make(i));
    return records;
}

std::vector<Record> joined(std::vector<Record> a, const std::vector<Record>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A reduction of the given ICMS rates, each of value 100.
ZReduction icmsRates(uint32_t crz, uint16_t firstRate, int count) {
    ZReduction z;
    z.crz = crz;
    z.gross = 100u * static_cast<uint64_t>(count);
    for (int k = 0; k < count; ++k) z.rates.push_back({static_cast<uint16_t>(firstRate + k), 100});
    return z;
}

const Record FIRST_USER = user(DAY_2023_01_02, 1, "12.345.678/0001-95", "1", "1");

std::vector<OverfullCase> overfullCases() {
    return {
        {"ThousandRestarts", many(1000, [](uint32_t i) { return restart(DAY_2023_01_01, i, uint16_t(i + 1)); })},
        {"TwoHundredAndOneReadings",
         many(201, [](uint32_t i) { return mfdReading(DAY_2023_01_01, i, i + 1, 1, 2, "1"); })},
        {"ElevenUsers", many(11, [](uint32_t i) { return user(DAY_2023_01_01, i, "1", "2", "3"); })},
        {"ElevenFirmwareVersions", many(11, [](uint32_t i) { return firmware(DAY_2023_01_01, i, 1, 0, uint8_t(i)); })},
        {"ElevenCurrencies", many(11, [](uint32_t i) { return currency(DAY_2023_01_01, i, "R$"); })},
        {"ElevenQuantityDecimalChanges",
         many(11, [](uint32_t i) { return user(DAY_2023_01_01, i, "1", "2", "3", "ABCDEFGHIJ", uint8_t((i % 2) << 4)); })},
        {"NineteenIcmsRatesInOneReduction",
         {FIRST_USER, reduction(DAY_2024_03_01, 1, icmsRates(1, 100, 19))}},
        {"NineteenIcmsRatesInOneMonth",
         {FIRST_USER, reduction(DAY_2024_03_01, 1, icmsRates(1, 100, 10)),
          reduction(DAY_2024_03_15, 1, icmsRates(2, 200, 9))}},
    };
}

class OverfullTest : public MFReaderTest,
                     public ::testing::WithParamInterface<std::tuple<OverfullCase, Generation>> {};

// The reading leaves out what its section cannot hold: result 1, the job
// failed and no file left; the registers of the same memory are whole.
TEST_P(OverfullTest, ReadingFailsTheJob) {
    const OverfullCase& c = std::get<0>(GetParam());
    const Generation generation = std::get<1>(GetParam());
    const std::vector<Record> records = joined({serialization(DAY_2023_01_01, 0)}, c.records);
    const gentest::JobFiles job = mirror(generation, records, 0);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(job.failed);
    EXPECT_TRUE(job.outputNames().empty());
    EXPECT_TRUE(workFiles().empty());
    const gentest::JobFiles whole = registers(generation, records);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(whole.failed);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverfullTest,
                         ::testing::Combine(::testing::ValuesIn(overfullCases()),
                                            ::testing::Values(Generation::III, Generation::I_II)),
                         [](const ::testing::TestParamInfo<std::tuple<OverfullCase, Generation>>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (mftest::isThird(std::get<1>(param.param)) ? "III" : "I_II");
                         });

// Eleven MFD serials: the general data lists ten, and the job is sound.
TEST_F(MFReaderTest, MfdSerialListKeepsTen) {
    std::vector<Record> records = {serialization(DAY_2023_01_01, 0)};
    for (uint32_t i = 0; i < 11; ++i) {
        char serial[21];
        std::snprintf(serial, sizeof serial, "ZM01000000000000%04u", i + 1);
        records.push_back(mfdSerial(DAY_2023_01_01, i, serial, 0x40));
    }
    const gentest::JobFiles job = mirror(Generation::III, records, 0);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(job.failed);
    const std::string text = job.mirror();
    EXPECT_NE(text.find("ZM010000000000000010E"), std::string::npos);
    EXPECT_EQ(text.find("ZM010000000000000011"), std::string::npos);
}

}  // namespace
