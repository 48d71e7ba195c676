// The reader controllers: the Sintegra 60A arming of one parse, the
// Z-reduction queries on the global reader, and the serial number of record
// streams and raw images.
#include <sstream>

#include "mf_reader_fixture.h"
#include "mfreaders/MFCORE_III.h"

using namespace mfreadertest;
using namespace MFMFDCoreControllers;

namespace {

// The 60A records of a Sintegra file as "date|rate|value".
std::vector<std::string> records60A(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream lines(file);
    // Each 60A line is cut at fixed columns: date from column 3 (8 characters), rate or summary
    // label from 31 (4), value from 35 (12). Anything between these fields is ignored.
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 3, "60A") == 0)
            out.push_back(line.substr(3, 8) + "|" + line.substr(31, 4) + "|" + line.substr(35, 12));
    return out;
}

// ---- Sintegra 60A ----

class ArmingTest : public MFReaderTest {};

// Armed for CRZ 1 and the day 15/04/2024: the reduction's ICMS rates (the one
// of value 0 too), then F, I, N, ISS, CANC and DESC summed over it alone.
TEST_F(ArmingTest, RecordsOfTheArmedReductionOnly) {
    prepare(Generation::I_II, bakery(Generation::I_II));
    // Arms CRZ 1 and runs one parse over the freshly prepared work files.
    const gentest::JobFiles job = registers(Generation::I_II, sintegraJob(), DAY_2024_04_15, 1);
    EXPECT_EQ(result, 0);
    // First the rates of the armed reduction, including the 0700 rate with value 0, then the six
    // summary records.
    const std::vector<std::string> expected = {
        "20240415|1800|000000100000", "20240415|1200|000000030000", "20240415|0700|000000000000",
        "20240415|F   |000000002300", "20240415|I   |000000001200", "20240415|N   |000000000600",
        "20240415|ISS |000000020000", "20240415|CANC|000000000750", "20240415|DESC|000000000656"};
    EXPECT_EQ(records60A(job.sintegra()), expected);
}

// A reduction without sales still gives its six summary records.
TEST_F(ArmingTest, ZeroSumsStillGiveTheSummaries) {
    prepare(Generation::I_II, bakery(Generation::I_II));
    // CRZ 4 has no sales, so only the six summaries come out, all zero.
    const gentest::JobFiles job = registers(Generation::I_II, sintegraJob(), DAY_2024_04_15, 4);
    const std::vector<std::string> expected = {
        "20240415|F   |000000000000", "20240415|I   |000000000000", "20240415|N   |000000000000",
        "20240415|ISS |000000000000", "20240415|CANC|000000000000", "20240415|DESC|000000000000"};
    EXPECT_EQ(records60A(job.sintegra()), expected);
}

// One arming serves one parse; a CRZ no reduction has gives no record and
// changes nothing else.
TEST_F(ArmingTest, OneArmingOneParse) {
    // One controller runs both parses below, but it is armed only before the first.
    CMFCoreController controller;
    const gentest::JobSettings settings = forGeneration(Generation::I_II, sintegraJob());
    prepare(Generation::I_II, bakery(Generation::I_II));
    const gentest::JobFiles armed = runJob(settings, [&](DOCGEN& docgen) {
        vSintegraIdentity(docgen);
        controller.iSetMFDIND(&docgen, DAY_2024_04_15, 3);
        controller.vParseData(&docgen, WORK_FOLDER);
    });
    // Every parse gets a new set of prepared work files.
    prepare(Generation::I_II, bakery(Generation::I_II));
    const gentest::JobFiles again =
        runJob(settings, [&](DOCGEN& docgen) {
            vSintegraIdentity(docgen);
            result = controller.vParseData(&docgen, WORK_FOLDER);
        });
    EXPECT_EQ(result, 0);
    // CRZ 3 gives two rate records and six summaries, 8 in all. The unarmed second parse gives
    // none, so each arming serves a single parse.
    EXPECT_EQ(records60A(armed.sintegra()).size(), 8u);
    EXPECT_TRUE(records60A(again.sintegra()).empty());

    prepare(Generation::I_II, bakery(Generation::I_II));
    // Arming a CRZ that no reduction has yields the same Sintegra file as a parse that was never
    // armed.
    const gentest::JobFiles unknown = registers(Generation::I_II, sintegraJob(), DAY_2024_04_15, 99);
    EXPECT_EQ(unknown.sintegra(), again.sintegra());
}

// The arming of a reader lasts for its life: every parse emits the records.
TEST_F(ArmingTest, ReaderStaysArmed) {
    const gentest::JobSettings settings = forGeneration(Generation::I_II, sintegraJob());
    const gentest::JobFiles job = runJob(settings, [&](DOCGEN& docgen) {
        vSintegraIdentity(docgen);
        // Unlike the controller, an MFCORE armed once emits the records on each of its parses,
        // here 8 each time.
        MFCORE armed(&docgen);
        armed.iSetMFDIND(DAY_2024_04_15, 3);
        for (int parse = 0; parse < 2; ++parse) {
            prepare(Generation::I_II, bakery(Generation::I_II));
            EXPECT_EQ(armed.vParseData(WORK_FOLDER), 0);
        }
    });
    // CRZ 3: two ICMS rates and the six summaries, twice.
    EXPECT_EQ(records60A(job.sintegra()).size(), 16u);
}

// ---- Queries ----

struct QueryCase {
    const char* name;
    // Selects the query: 0 asks for the last reduction before a date, 1 for the last on or before
    // it, 2 for the COO of a given CRZ.
    int which;  // 0 before a date, 1 on or before a date, 2 COO of a CRZ
    int argument;
    int coo;
    int crz;
};

class QueryTest : public MFReaderTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryTest, Answer) {
    const QueryCase& c = GetParam();
    prepare(Generation::I_II, bakery(Generation::I_II));
    CMFCoreController controller;
    controller.vSetMFPath(WORK_FOLDER);
    // Both outputs start at -7, so any output the query leaves alone stays visible.
    int coo = -7;
    int crz = -7;
    const int answer = c.which == 0   ? controller.vGetRZbeforeDate(c.argument, &coo, &crz)
                       : c.which == 1 ? controller.vGetLastRZforaDate(c.argument, &coo, &crz)
                                      : controller.vGetRZCOO(c.argument, &coo);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(coo, c.coo);
    // vGetRZCOO has no CRZ output, so crz must still be -7 in that case.
    EXPECT_EQ(crz, c.which == 2 ? -7 : c.crz);
    // The queries leave the work files for the next one.
    EXPECT_EQ(workFiles().size(), 11u);
    EXPECT_EQ(controller.iRemoveTempFiles(), 0);
    EXPECT_TRUE(workFiles().empty());
}

// For example, before the day of the first reduction the answer is COO 1 with CRZ 0, while on or
// before that day it is COO 100 with CRZ 1. An unknown CRZ still answers 0, with COO 999999.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryTest,
    ::testing::Values(QueryCase{"BeforeTheFirstReduction", 0, DAY_2024_03_01, 1, 0},
                      QueryCase{"BeforeADayAfterTheFirst", 0, DAY_2024_03_01 + 1, 100, 1},
                      QueryCase{"BeforeADayAfterTheLast", 0, 13880, 251, 4},
                      QueryCase{"BeforeTheDayOfTheThird", 0, DAY_2024_04_14, 180, 2},
                      QueryCase{"OnOrBeforeTheDayOfTheFirst", 1, DAY_2024_03_01, 100, 1},
                      QueryCase{"OnOrBeforeADayBeforeEvery", 1, DAY_2024_03_01 - 1, 1, 0},
                      QueryCase{"OnOrBeforeTheDayOfTheThird", 1, DAY_2024_04_14, 250, 3},
                      QueryCase{"CooOfAKnownCrz", 2, 3, 250, 0},
                      QueryCase{"CooOfAnUnknownCrz", 2, 99, 999999, 0}),
    [](const ::testing::TestParamInfo<QueryCase>& param) { return std::string(param.param.name); });

// With no work files each query returns 1 and writes neither output, so 42 and 43 survive.
TEST_F(MFReaderTest, QueriesWithoutWorkFilesLeaveTheOutputs) {
    CMFCoreController controller;
    controller.vSetMFPath(WORK_FOLDER);
    int coo = 42;
    int crz = 43;
    EXPECT_EQ(controller.vGetRZbeforeDate(DAY_2024_03_01, &coo, &crz), 1);
    EXPECT_EQ(controller.vGetLastRZforaDate(DAY_2024_03_01, &coo, &crz), 1);
    EXPECT_EQ(controller.vGetRZCOO(1, &coo), 1);
    EXPECT_EQ(coo, 42);
    EXPECT_EQ(crz, 43);
}

// ---- Serial numbers ----

struct SerialCase {
    const char* name;
    std::string file;
    int result;
    std::string serial;
    std::string model;
};

// Builds a raw image under the given four-byte mark: a firmware-version entry first, then a
// serialization entry, optionally escaped.
std::string imageWithSerialization(uint32_t mark, bool escaped, const std::string& serial) {
    mftest::RawEntry entry = mftest::rawEntry(mftest::SERIALIZATION, 4096,
                                              serialization(DAY_2023_01_01, 0, serial).payload, 28800, 8401);
    entry.escaped = escaped;
    mftest::MFImage image(mark);
    image.add(mftest::rawEntry(mftest::FIRMWARE_VERSION, 6000, mftest::firmwarePayload(0, 1, 2, 3), 1, 8401));
    return image.add(entry).end().bytes();
}

// A stream takes its first serialization even though a later one holds another serial. A short
// serial comes back right-aligned in 20 characters. A stream opened by its end tag yields nothing.
// Only images fill in the model; streams leave it as it was.
std::vector<SerialCase> serialCases() {
    const std::vector<Record> withSerial = {firmware(DAY_2023_01_01, 1, 1, 0, 0), serialization(DAY_2023_01_01, 2),
                                            serialization(DAY_2023_01_02, 3, "ZA9999999999999999ZZ")};
    const std::vector<Record> withoutSerial = {firmware(DAY_2023_01_01, 1, 1, 0, 0), gt(DAY_2023_01_01, 2, 5)};
    const std::string untouched = "before";
    return {
        {"FirstSerializationOfAStream", mftest::mfFile(mftest::Source::Stream, Generation::I_II, withSerial), 0,
         SERIAL, untouched},
        {"ShortSerialRightAligned",
         mftest::mfFile(mftest::Source::Stream, Generation::I_II, {serialization(DAY_2023_01_01, 2, "ZA123")}), 0,
         "               ZA123", untouched},
        {"StreamWithoutSerialization", mftest::mfFile(mftest::Source::Stream, Generation::I_II, withoutSerial), 1,
         untouched, untouched},
        {"StreamEndedByItsTag",
         mftest::MFStream(false).endTag().bytes() +
             mftest::mfFile(mftest::Source::Stream, Generation::I_II, withSerial),
         1, untouched, untouched},
        {"ImageErased", imageWithSerialization(0xFFFFFFFF, false, SERIAL), 0, SERIAL, MODEL},
        {"ImageMarkedAndEscaped", imageWithSerialization(0x08040201, true, SERIAL), 0, SERIAL, MODEL},
        {"ImageWithoutSerialization", mftest::MFImage().end().bytes(), 1, untouched, untouched},
        {"EmptyFile", "", 1, untouched, untouched},
    };
}

class SerialTest : public MFReaderTest, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(SerialTest, SerialAndModel) {
    const SerialCase& c = GetParam();
    zavrotest::writeFile("input.bin", c.file);
    // The buffers hold 20 characters plus the terminator and start as "before" so that untouched
    // outputs can be seen.
    char serial[21] = "before";
    char model[21] = "before";
    EXPECT_EQ(CMFCoreController().iGetECFSerialNumber("input.bin", serial, model), c.result);
    EXPECT_EQ(std::string(serial), c.serial);
    EXPECT_EQ(std::string(model), c.model);
    EXPECT_EQ(zavrotest::readFile("input.bin"), c.file) << "the caller's file is never changed";
}

INSTANTIATE_TEST_SUITE_P(Files, SerialTest, ::testing::ValuesIn(serialCases()),
                         [](const ::testing::TestParamInfo<SerialCase>& param) { return std::string(param.param.name); });

TEST_F(MFReaderTest, SerialOfAMissingFile) {
    char serial[21] = "before";
    char model[21] = "before";
    EXPECT_EQ(CMFCoreController().iGetECFSerialNumber("missing.bin", serial, model), 1);
    EXPECT_STREQ(serial, "before");
}

// Both an erased mark and 01020408 count as a raw image, but the same bytes reversed, a shorter
// file or another value do not. Every file that exists returns 0.
TEST_F(MFReaderTest, RawImageTellsByItsFirstFourBytes) {
    const struct {
        std::string bytes;
        bool raw;
    } cases[] = {{mftest::hex("ffffffff 00"), true}, {mftest::hex("01020408"), true},
                 {mftest::hex("08040201"), false}, {mftest::hex("ffffff"), false},
                 {mftest::hex("17000000"), false}, {"", false}};
    MFCORE reader(nullptr);
    for (const auto& c : cases) {
        zavrotest::writeFile("input.bin", c.bytes);
        // The flag starts opposite to the expected answer, so the check passes only if the call
        // wrote it.
        bool raw = !c.raw;
        EXPECT_EQ(reader.iIsDumpMFfile("input.bin", &raw), 0) << mftest::toHex(c.bytes);
        EXPECT_EQ(raw, c.raw) << mftest::toHex(c.bytes);
    }
    bool untouched = true;
    // A missing file returns 1 and leaves the flag as it was.
    EXPECT_EQ(reader.iIsDumpMFfile("missing.bin", &untouched), 1);
    EXPECT_TRUE(untouched);
}

// The global query reader opens nothing at load and has no fan-out.
TEST_F(MFReaderTest, GlobalReaderIsIdleAtLoad) {
    // Before any call the work directory holds at most one entry.
    EXPECT_TRUE(zavrotest::listDir(workDir()).size() <= 1);
    int coo = 5;
    gclsMFCORE.vSetMFPath("nowhere/");
    // With nothing under the path, both the query and the parse return 1, and coo keeps its 5.
    EXPECT_EQ(gclsMFCORE.vGetRZCOO(1, &coo), 1);
    EXPECT_EQ(gclsMFCORE.vParseData("nowhere/"), 1);
    EXPECT_EQ(coo, 5);
}

}  // namespace
