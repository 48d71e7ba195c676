// Fixture of the analyser's call tests: an image is written into the test's
// folder and read by an analyser of either generation over the recording
// DOCGEN double; the calls it made, its result and the derail log are kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "docgen_double.h"
#include "library_test.h"
#include "mfd/MFDCORE.h"
#include "mfd_image.h"
#include "writers/DOCGEN.h"

namespace mfdcalls {

constexpr char IMAGE[] = "image.bin";
constexpr char DERAIL_LOG[] = "dump_mfd.txt";
// The calls with which every run ends, in order, for an image that carries
// no identification: E01, E02 and the texts of a user not defined (the
// journal names none), the pending records, R01.
std::vector<std::string> endRegisters(bool third, bool kind3 = false);

class CallsTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the image with a fresh analyser of the generation; the calls
    // are those of the run alone.
    template <class Analyser>
    int run(const std::string& image, Analyser& analyser) {
        zavrotest::writeFile(IMAGE, image);
        docgendouble::vStartRecording();
        const int result = analyser.vStartMFDAnalyzer((workDir() + IMAGE).c_str(), rangeByCOO);
        docgendouble::vStopRecording();
        return result;
    }
    // The same with a fresh analyser and a fresh DOCGEN of the generation.
    int runThird(const std::string& image);
    int runOlder(const std::string& image);
    const std::vector<std::string>& calls() const { return docgendouble::calls(); }
    // The calls before the end registers.
    std::vector<std::string> documentCalls() const;
    std::string derailLog() const { return zavrotest::readFile(DERAIL_LOG); }

    bool rangeByCOO = true;
    // The DOCGEN of the last runThird or runOlder.
    std::unique_ptr<DOCGEN> lastGenerator;
};

}  // namespace mfdcalls
