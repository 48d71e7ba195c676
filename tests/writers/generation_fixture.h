// Fixture of the fan-out tests: jobs run through a DOCGEN with the real
// writers, each in a folder of its own below the test's directory, the
// five files read back afterwards with every name the job left in its
// folder; after every test the official layout check of each Ato COTEPE,
// PAF-ECF and Sintegra file and xmllint's check of each XML file left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "library_test.h"
#include "writers/DOCGEN.h"

namespace gentest {

constexpr char TEMP_FOLDER[] = "Temp/";
constexpr char SERIAL[] = "ZA010000000000012345";  // 20 characters
constexpr char MODEL[] = "ZAVRO FS-700";
constexpr char CNPJ[] = "12345678000195";
constexpr char IE[] = "110042490114";
// The job's base name inside its folder, and the five names made of it.
constexpr char BASE_NAME[] = "day";
constexpr const char* OUTPUT_NAMES[GenerationFiles::OUTPUTS] = {"day_CTP.txt", "day_PAF.txt", "day_ESP.txt",
                                                                "day_.xml", "day_SIN.txt"};

// What a job asks for; by default every output on, every document type in
// the mirror and the XML, every Sintegra record, a date range.
struct JobSettings {
    int model = 2;
    int first = 0;
    int last = 13880;
    int type = DOCGEN::RANGE_DATE;
    int cotepeMode = DOCGEN::COTEPE_WHOLE;
    int paf = 1;
    int documentWord = 0x00FF;
    int xmlWord = 0xFF00;
    int sintegraMask = 0x7F;
    // The printer's identity and the establishment given before the feed.
    bool identity = true;
    const char* workFolder = TEMP_FOLDER;
};

// A job's outcome: the fan-out's failure query, and the files it left.
struct JobFiles {
    bool failed = false;
    int failure = WRITER_NO_FAILURE;  // the job's writers' failure code
    std::string folder;
    bool present[GenerationFiles::OUTPUTS] = {};
    std::string bytes[GenerationFiles::OUTPUTS];
    // Every name in the job's folder after the end.
    std::vector<std::string> names;

    const std::string& cotepe() const { return bytes[GenerationFiles::COTEPE]; }
    const std::string& paf() const { return bytes[GenerationFiles::PAF_ECF]; }
    const std::string& mirror() const { return bytes[GenerationFiles::MIRROR]; }
    const std::string& xml() const { return bytes[GenerationFiles::XML]; }
    const std::string& sintegra() const { return bytes[GenerationFiles::SINTEGRA]; }
    // The five outputs that are present, by name.
    std::vector<std::string> outputNames() const;
};

using Feed = std::function<void(DOCGEN&)>;

class GenerationTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a job in a new folder ("job1/", "job2/", ...): the settings, the
    // start with "<folder>day" and the work folder "Temp/", the identity,
    // the feed, the end. Files already in the folder may be put there by
    // `before`, which gets the folder.
    JobFiles runJob(const JobSettings& settings, const Feed& feed,
                    const std::function<void(const std::string&)>& before = nullptr);
    // The files of a job's folder read back after the job.
    static JobFiles readBack(const std::string& folder, bool failed);

private:
    int jobs = 0;
};

}  // namespace gentest
