// Fixture of the fiscal-memory reader tests: fiscal-memory records written
// as a record stream of a generation, turned into work files by the
// generator's controller, then read by the reader controllers inside a
// generation job whose files are read back (and checked against the
// official layouts after every test). Also the fiscal memory of a bakery
// that the golden files show: two users across March and April 2024.
#pragma once

#include <string>
#include <vector>

#include "generation_fixture.h"
#include "mf_fixture.h"
#include "mfreaders/MFMFDCoreControllers.h"

namespace mfreadertest {

using mftest::Generation;
using mftest::Record;

constexpr char MF_FILE[] = "mf.bin";
constexpr char WORK_FOLDER[] = "mf/";
constexpr char SERIAL[] = "ZA0102030405060708AB";
constexpr char MODEL[] = "ZAVRO FS-700";

// Day numbers (days since 01/01/2000) of the fixtures.
constexpr uint32_t DAY_2023_01_01 = 8401;
constexpr uint32_t DAY_2023_01_02 = 8402;
constexpr uint32_t DAY_2024_03_01 = 8826;
constexpr uint32_t DAY_2024_03_15 = 8840;
constexpr uint32_t DAY_2024_04_01 = 8857;
constexpr uint32_t DAY_2024_04_02 = 8858;
constexpr uint32_t DAY_2024_04_04 = 8860;
constexpr uint32_t DAY_2024_04_05 = 8861;
constexpr uint32_t DAY_2024_04_14 = 8870;
constexpr uint32_t DAY_2024_04_15 = 8871;

// Rate codes: bit 7 of the first byte marks an ISS rate.
constexpr uint16_t ICMS_1800 = 0x0708;
constexpr uint16_t ICMS_1200 = 0x04B0;
constexpr uint16_t ICMS_0700 = 0x02BC;
constexpr uint16_t ISS_0500 = 0x81F4;
constexpr uint16_t ISS_0200 = 0x80C8;

// Presence bits of the special totalizers.
enum Special { F1 = 0, I1 = 1, N1 = 2, FS1 = 3, IS1 = 4, NS1 = 5, ICMS_CANC = 6, ISS_CANC = 7, ICMS_DISC = 9,
               ISS_DISC = 10, ICMS_INCR = 12, ISS_INCR = 13, NON_FISCAL = 15 };

// Records of the fixtures.
Record serialization(uint32_t day, uint32_t time, const std::string& serial = SERIAL, uint8_t letter = 1);
Record firmware(uint32_t day, uint32_t time, uint8_t major, uint8_t minor, uint8_t build, uint8_t summer = 0);
Record user(uint32_t day, uint32_t time, const std::string& cnpj, const std::string& ie, const std::string& im,
            const std::string& gtCoding = "ABCDEFGHIJ", uint8_t decimals = 0x32, uint8_t summer = 0);
Record gt(uint32_t day, uint32_t time, uint64_t value);
Record currency(uint32_t day, uint32_t time, const std::string& symbol);
Record mfdSerial(uint32_t day, uint32_t time, const std::string& serial, uint8_t state);
Record mfdReading(uint32_t day, uint32_t time, uint32_t cfd, uint32_t firstCoo, uint32_t lastCoo,
                  const std::string& cnpj, uint8_t summer = 0);
Record restart(uint32_t day, uint32_t time, uint16_t cro, uint8_t mark = 1, uint8_t summer = 0);
Record reduction(uint32_t day, uint32_t time, const mftest::ZReduction& z);
Record configuration(uint32_t day, uint32_t time, uint8_t flags);
Record municipal(const std::string& im);

// The bakery's fiscal memory: one serialization, two firmware versions, a
// currency symbol before the first user, two users with their GT records,
// MFD serials (one of them twice), an MFD reading, a restart and four Z
// reductions (CRZ 1 and 2 of the first user in March and April, CRZ 3 and 4
// of the second in April, the last without sales). Generation 3 also gets
// two municipal registrations and a configuration record.
std::vector<Record> bakery(Generation generation);
// The bakery's first reduction: three ICMS rates (the third of value 0),
// two ISS rates and every special totalizer.
mftest::ZReduction firstReduction();

// COTEPE mode 1 with PAF-ECF, nothing else, the date range of everything.
gentest::JobSettings registerJob();
// The reading mirror alone (every document type), the date range of everything.
gentest::JobSettings mirrorJob();
// Sintegra 60A and the records 10, 11 and 90.
gentest::JobSettings sintegraJob();

class MFReaderTest : public gentest::GenerationTest {
protected:
    // The records as a record stream of the generation in "mf.bin" and its
    // work files in "mf/" (made by the generator controller).
    void prepare(Generation generation, const std::vector<Record>& records);
    // The settings with the printer model of the generation (3 for the third).
    static gentest::JobSettings forGeneration(Generation generation, gentest::JobSettings settings);
    // A job of the settings whose feed runs the register reader controller
    // of the generation on "mf/" (armed first when armDay is not negative).
    gentest::JobFiles registers(Generation generation, const gentest::JobSettings& settings, int armDay = -1,
                                int armCRZ = 0);
    // A job of the settings whose feed runs the reading mirror controller.
    gentest::JobFiles mirror(Generation generation, const gentest::JobSettings& settings, int option);
    // Both after prepare.
    gentest::JobFiles registers(Generation generation, const std::vector<Record>& records) {
        prepare(generation, records);
        return registers(generation, registerJob());
    }
    gentest::JobFiles mirror(Generation generation, const std::vector<Record>& records, int option) {
        prepare(generation, records);
        return mirror(generation, mirrorJob(), option);
    }
    // The establishment and the printer of a Sintegra file, records 10 and 11.
    static void vSintegraIdentity(DOCGEN& docgen);
    // A Z reduction of the detail memory (an R06 "RZ" line of 15/04/2024).
    static void vDetailZ(DOCGEN& docgen);
    // The names in "mf/".
    std::vector<std::string> workFiles() const;

    // The reader's result in the last job.
    int result = -1;
};

// The records of one register in a file, and the field (1-based positions,
// inclusive) of each.
std::vector<std::string> fieldOf(const std::string& file, const std::string& code, int from, int to);

}  // namespace mfreadertest
