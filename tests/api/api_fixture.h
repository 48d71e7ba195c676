// Helpers of the export tests: the emulated printer answering as a printer
// of a known serial number, the port opened through the exports, and the
// call log read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "interface/ZavroInterface.h"
#include "printer_scripts.h"
#include "transport_fixture.h"
#include "zavrofiscal.h"

namespace apitest {

// The serial number of the emulated printer: characters 3 and 4 ("01") make
// it a board of type 1.
constexpr char SERIAL[] = "ZA0109BR000000001234";
// Its printer folder.
const std::string PRINTER_FOLDER = std::string("./") + SERIAL + "/";

// The public key of the library's built-in EAD key.
const std::string BUILT_IN_PUBLIC = std::string(ZAVRO_TEST_SOURCE_DIR) + "/../interface/ead_keys/builtin_public.pem";

using zavrotest::reply;
using zavrotest::serializationReply;
using zavrotest::statusWords;

// Texts handed to the exports as the caller's writable buffers; each stays
// in place while more are made.
class Texts {
public:
    char* operator()(const std::string& text) {
        kept_.push_back(text);
        return &kept_.back()[0];
    }

private:
    std::deque<std::string> kept_;
};

// A job of an export that writes files named from a base name, as
// ApiTest::expectTwoRuns runs it.
struct BaseNameJob {
    // The export called for a base name; its result.
    std::function<int(const std::string& base)> run;
    // Its outputs: the base's file name (its last component) followed by
    // each suffix; those of signedSuffixes end in the EAD line.
    std::vector<std::string> suffixes;
    std::vector<std::string> signedSuffixes;
    // The validation word of a refused base, as the status record writes it.
    std::string refusal;
    // True where no printer answers the status export, which then gives the
    // job's status record back.
    bool statusExportGivesTheRecord;
};

// The lengths of a base tried against a limit: the longest accepted, the
// first refused and, for a file name, every length from 220 to 260.
std::vector<size_t> baseLengthsAround(size_t longest, bool fileName);

class ApiTest : public zavrotest::TransportTest {
protected:
    void SetUp() override;

    // ZAVRO_Serial_Abrir_Porta_Full_Add with the emulator's device.
    int openByPath();
    // Numbered ports "/dev/ttyS%d" and "/dev/usblp%d" become files of the
    // working folder; the printer answers on the ports listed.
    void pointNumberedPorts(const std::vector<int>& printerPorts);
    // ZAVRO_Sys_Log with the working folder.
    void logAt(int level);
    // The call-log lines of today's day file ("HLI" and "HLO" lines, without
    // their time), and those of the temporary file.
    std::vector<std::string> dayLogLines() const;
    std::vector<std::string> tempLogLines() const;
    // Every line of today's day file, without the time.
    std::vector<std::string> dayFileLines() const;
    // Today's day file as it stands (lines that hold line ends of their own
    // stay whole here).
    std::string dayFileText() const;
    // The status record as "%04x%04x%04x%04x%04x".
    std::string statusRecord() const;
    // Frames the printer received with this command code and extension.
    size_t framesOf(const std::string& code, const std::string& extension) const;
    // Runs the job twice in the working folder for the base, after the test
    // ran it for the base "out". Accepted: both runs give 0 and add exactly
    // the outputs to the working folder (no temporary or kept file left),
    // each as long as the same output of "out", signed where signed; the
    // outputs are removed after. Refused: both runs give 1 with the job's
    // validation word in the status record, and no name below the working
    // folder comes or goes.
    void expectTwoRuns(const BaseNameJob& job, const std::string& base, bool accepted);
};

}  // namespace apitest
