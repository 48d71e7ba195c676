// The fiscal-memory reader fixture and the bakery's fiscal memory.
#include "mf_reader_fixture.h"

#include <sys/stat.h>

#include "register_file_fixture.h"

namespace mfreadertest {

using namespace mftest;

// The two filler fields are fixed runs of 88 'a' and 31 'b'; only the serial and the letter vary,
// and the model is always MODEL.
Record serialization(uint32_t day, uint32_t time, const std::string& serial, uint8_t letter) {
    return {SERIALIZATION, day, time,
            serializationPayload(std::string(88, 'a'), std::string(31, 'b'), serial, letter, MODEL, "ECF-IF", "ZAVRO")};
}

// firmwarePayload takes summer first, so the arguments are reordered here.
Record firmware(uint32_t day, uint32_t time, uint8_t major, uint8_t minor, uint8_t build, uint8_t summer) {
    return {FIRMWARE_VERSION, day, time, firmwarePayload(summer, major, minor, build)};
}

Record user(uint32_t day, uint32_t time, const std::string& cnpj, const std::string& ie, const std::string& im,
            const std::string& gtCoding, uint8_t decimals, uint8_t summer) {
    return {FISCALIZATION, day, time, fiscalizationPayload(cnpj, ie, im, gtCoding, decimals, summer)};
}

Record gt(uint32_t day, uint32_t time, uint64_t value) { return {GT, day, time, gtPayload(value)}; }

Record currency(uint32_t day, uint32_t time, const std::string& symbol) {
    return {CURRENCY_SYMBOL, day, time, currencyPayload(symbol)};
}

Record mfdSerial(uint32_t day, uint32_t time, const std::string& serial, uint8_t state) {
    return {MFD_SERIAL, day, time, mfdSerialPayload(serial, state)};
}

// The payload puts summer between cfd and the COO range, unlike the parameter order.
Record mfdReading(uint32_t day, uint32_t time, uint32_t cfd, uint32_t firstCoo, uint32_t lastCoo,
                  const std::string& cnpj, uint8_t summer) {
    return {MFD_READING, day, time, mfdReadingPayload(cfd, summer, firstCoo, lastCoo, cnpj)};
}

// Builds an INTERVENTION_EXIT record; the payload order is summer, mark, cro.
Record restart(uint32_t day, uint32_t time, uint16_t cro, uint8_t mark, uint8_t summer) {
    return {INTERVENTION_EXIT, day, time, interventionPayload(summer, mark, cro)};
}

Record reduction(uint32_t day, uint32_t time, const ZReduction& z) { return {Z_REDUCTION, day, time, zPayload(z)}; }

// The payload is the single flags byte.
Record configuration(uint32_t day, uint32_t time, uint8_t flags) {
    return {CONFIGURATION, day, time, std::string(1, static_cast<char>(flags))};
}

// Day and time are both 0, so this record carries no date of its own.
Record municipal(const std::string& im) { return {MUNICIPAL, 0, 0, text0(im)}; }

// The gross equals the sum of the rates, 100000+30000+0+15000+5000 = 150000. The specials list
// every bit of the Special enum.
ZReduction firstReduction() {
    ZReduction z;
    z.crz = 1;
    z.coo = 100;
    z.cro = 1;
    z.gross = 150000;
    z.rates = {{ICMS_1800, 100000}, {ICMS_1200, 30000}, {ICMS_0700, 0}, {ISS_0500, 15000}, {ISS_0200, 5000}};
    z.specials = {{F1, 2000},      {I1, 1000},        {N1, 500},        {FS1, 300},      {IS1, 200},
                  {NS1, 100},      {ICMS_CANC, 700},  {ISS_CANC, 50},   {ICMS_DISC, 400}, {ISS_DISC, 256},
                  {ICMS_INCR, 90}, {ISS_INCR, 10},    {NON_FISCAL, 1550}};
    return z;
}

namespace {

// COO 180 matches the last COO of the bakery's MFD reading. CRO stays 1 because no restart comes
// before this reduction.
ZReduction secondReduction() {
    ZReduction z;
    z.crz = 2;
    z.coo = 180;
    z.cro = 1;
    z.gross = 90000;
    z.rates = {{ICMS_1800, 90000}};
    z.specials = {{ISS_DISC, 1}, {NON_FISCAL, 300}};
    return z;
}

// CRO 2 follows the bakery's restart with cro 2. The rates are listed out of code order, and the
// gross is 8000+12000+30000 = 50000.
ZReduction thirdReduction() {
    ZReduction z;
    z.crz = 3;
    z.coo = 250;
    z.cro = 2;
    z.gross = 50000;
    z.summer = true;
    z.rates = {{ISS_0500, 8000}, {ICMS_1200, 12000}, {ICMS_1800, 30000}};
    z.specials = {{F1, 100}};
    return z;
}

// COO 251 is one past the third reduction. No rates or specials are set, so the reduction has no
// sales.
ZReduction emptyReduction() {
    ZReduction z;
    z.crz = 4;
    z.coo = 251;
    z.cro = 2;
    return z;
}

}  // namespace

// Records are in nondecreasing date order. The first MFD serial appears twice with different state
// bytes, and a second serial follows a day later.
std::vector<Record> bakery(Generation generation) {
    std::vector<Record> records = {
        serialization(DAY_2023_01_01, 28800),
        firmware(DAY_2023_01_01, 29000, 1, 2, 3),
        currency(DAY_2023_01_01, 30000, "R$"),
        user(DAY_2023_01_02, 32400, "12.345.678/0001-95", "110.042.490.114", "ISS-5555"),
        gt(DAY_2023_01_02, 32500, 0),
        mfdSerial(DAY_2023_01_02, 32600, "ZM0100000000000001", 0x80),
        reduction(DAY_2024_03_01, 79200, firstReduction()),
        reduction(DAY_2024_04_01, 79300, secondReduction()),
        mfdReading(DAY_2024_04_02, 36000, 1, 1, 180, "12.345.678/0001-95"),
        restart(DAY_2024_04_04, 36100, 2, 1),
        firmware(DAY_2024_04_04, 36200, 1, 3, 0, 1),
        user(DAY_2024_04_04, 36300, "98.765.432/0001-10", "123.456.789.012", "ISS-7777", "KLMNOPQRST", 0x33, 1),
        gt(DAY_2024_04_04, 36400, 987654321),
        mfdSerial(DAY_2024_04_04, 36500, "ZM0100000000000001", 0x40),
        mfdSerial(DAY_2024_04_05, 36000, "ZM0100000000000002", 0x40),
        reduction(DAY_2024_04_14, 79200, thirdReduction()),
        reduction(DAY_2024_04_15, 79200, emptyReduction()),
        gt(DAY_2024_04_15, 80000, 1000),
    };
    // The municipal and configuration records are added only for generation 3, and they come after
    // the last GT.
    if (isThird(generation)) {
        records.push_back(municipal("IM-PRIMEIRA"));
        records.push_back(municipal("IM-SEGUNDA"));
        records.push_back(configuration(DAY_2024_04_15, 80100, 0x01));
    }
    return records;
}

// The base settings: mirrorJob and sintegraJob copy this one and change only cotepeMode, paf and
// either documentWord or sintegraMask.
gentest::JobSettings registerJob() {
    gentest::JobSettings settings;
    settings.cotepeMode = DOCGEN::COTEPE_MF;
    settings.paf = 1;
    settings.documentWord = 0;
    settings.xmlWord = 0xFFFF;
    settings.sintegraMask = 0;
    settings.identity = false;
    return settings;
}

gentest::JobSettings mirrorJob() {
    gentest::JobSettings settings = registerJob();
    settings.cotepeMode = DOCGEN::COTEPE_NONE;
    settings.paf = 0;
    settings.documentWord = 0xFFFF;
    return settings;
}

gentest::JobSettings sintegraJob() {
    gentest::JobSettings settings = registerJob();
    settings.cotepeMode = DOCGEN::COTEPE_NONE;
    settings.paf = 0;
    settings.sintegraMask = DOCGEN::SIN_60A | DOCGEN::SIN_10_11_90;
    return settings;
}

// The fiscal memory is always written as a stream, never as an image. The mkdir result is not
// checked, so a folder left by an earlier prepare is reused. ASSERT_EQ returns only from prepare,
// so the caller still goes on to its job.
void MFReaderTest::prepare(Generation generation, const std::vector<Record>& records) {
    zavrotest::writeFile(MF_FILE, mfFile(Source::Stream, generation, records));
    mkdir(WORK_FOLDER, 0777);
    const int generated =
        isThird(generation)
            ? MFMFDCoreControllers::CGenMFtemps_IIIController().iGenerateTempFiles(MF_FILE, WORK_FOLDER)
            : MFMFDCoreControllers::CGenMFtempsController().iGenerateTempFiles(MF_FILE, WORK_FOLDER);
    ASSERT_EQ(generated, 0) << "work files of the fixture";
}

// settings is taken by value, so the caller's copy keeps its model. Generations 1 and 2 both map
// to model 2.
gentest::JobSettings MFReaderTest::forGeneration(Generation generation, gentest::JobSettings settings) {
    settings.model = isThird(generation) ? DOCGEN::THIRD_GENERATION : 2;
    return settings;
}

// The feed writes the Sintegra identity and the detail Z before the reader runs, and only when the
// settings ask for them. Generation 3 ignores armDay and armCRZ. The reader's return code is
// stored in result for the test to check.
gentest::JobFiles MFReaderTest::registers(Generation generation, const gentest::JobSettings& settings, int armDay,
                                          int armCRZ) {
    return runJob(forGeneration(generation, settings), [&](DOCGEN& docgen) {
        if (settings.sintegraMask != 0) vSintegraIdentity(docgen);
        if (settings.paf != 0) vDetailZ(docgen);
        if (isThird(generation)) {
            result = MFMFDCoreControllers::CMFCore_IIIController().vParseData(&docgen, WORK_FOLDER);
            return;
        }
        MFMFDCoreControllers::CMFCoreController controller;
        if (armDay >= 0) controller.iSetMFDIND(&docgen, armDay, armCRZ);
        result = controller.vParseData(&docgen, WORK_FOLDER);
    });
}

// The establishment data and the ECF identity are set before records 10 and 11 are saved from
// them.
void MFReaderTest::vSintegraIdentity(DOCGEN& docgen) {
    docgen.vSINSaveSintegraData("PADARIA EXEMPLO LTDA", "RUA DAS FLORES", "100", "", "CENTRO", "SAO PAULO", "SP",
                                "01001000", "", "1133334444", "MARIA DA SILVA", "01032024", "30042024");
    docgen.iSINSetECFid(SERIAL, "1", "12345678000195", "110042490114");
    docgen.vSINSave10();
    docgen.vSINSave11();
}

void MFReaderTest::vDetailZ(DOCGEN& docgen) {
    // The detail memory's Z reduction, without which a PAF-ECF file holds only its notice.
    docgen.vPAFSaveRegisterR06(DAY_2024_04_15, 4, SERIAL, 0, MODEL, 252, 0, 0, 0, "RZ", "20240415", "220000");
}

// option is passed straight to vParseDataMirror of the generation's controller, and its return
// code goes to result.
gentest::JobFiles MFReaderTest::mirror(Generation generation, const gentest::JobSettings& settings, int option) {
    return runJob(forGeneration(generation, settings), [&](DOCGEN& docgen) {
        result = isThird(generation)
                     ? MFMFDCoreControllers::CMFCore_IIIController().vParseDataMirror(&docgen, WORK_FOLDER, option)
                     : MFMFDCoreControllers::CMFCoreController().vParseDataMirror(&docgen, WORK_FOLDER, option);
    });
}

std::vector<std::string> MFReaderTest::workFiles() const { return zavrotest::listDir(WORK_FOLDER); }

// Uses regtest::recordsOf, which selects records by code, not mftest::recordsOf, which splits by
// size. A file without that code gives an empty vector.
std::vector<std::string> fieldOf(const std::string& file, const std::string& code, int from, int to) {
    std::vector<std::string> fields;
    for (const std::string& record : regtest::recordsOf(file, code)) fields.push_back(regtest::field(record, from, to));
    return fields;
}

}  // namespace mfreadertest
