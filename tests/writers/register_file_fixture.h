// Fixture of the register-writer tests: a job's writer with its temporary
// folder in the test's own directory, the end of a job as the fan-out runs
// it, readers of records and fields, and, after every test, the independent
// layout check of every Ato COTEPE and PAF-ECF file the test left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library_test.h"
#include "register_layout_checker.h"
#include "writers/DOCCTP.h"
#include "writers/DOCPAF.h"

namespace regtest {

constexpr int CEILING = 3000;
constexpr char SERIAL[] = "ZA010000000000012345";  // 20 characters
constexpr char MODEL[] = "ZAVRO FS-700";
constexpr char TEMP_FOLDER[] = "Temp/";
constexpr char CTP_FILE[] = "job_CTP.txt";
constexpr char PAF_FILE[] = "job_PAF.txt";

// The records of a file (CR LF removed).
std::vector<std::string> records(const std::string& file);
// The records of one register.
std::vector<std::string> recordsOf(const std::string& file, const std::string& code);
// The register codes of a file, in order.
std::vector<std::string> codesOf(const std::string& file);
// Positions from to to (1-based, inclusive) of a record.
std::string field(const std::string& record, int from, int to);
// The bytes of a golden file of tests/writers/golden.
std::string golden(const std::string& name);
// Checks the file against the official layout when its name ends in
// "_CTP.txt" or "_PAF.txt" (a test failure names each problem).
void expectOfficialLayout(const std::string& path);

class RegisterFileTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A Ato COTEPE job started as the fan-out starts one: records started,
    // printer identity set, files opened.
    std::unique_ptr<DOCCTP> startCotepe(int ceiling = CEILING);
    // Its end for a mode letter ('F', 'M', 'T', 'Z'): E01, E02, the CRZ tables
    // unless the mode is 'M', the placeholders, the join. Returns the file.
    std::string endCotepe(DOCCTP& writer, char mode);

    std::unique_ptr<DOCPAF> startPaf(int ceiling = CEILING);
    // R01, the CRZ tables, the placeholders, the join and the no-reduction
    // check. Returns the file.
    std::string endPaf(DOCPAF& writer);

    // Names of the files left in the temporary folder.
    std::vector<std::string> temporaryFiles() const;
};

}  // namespace regtest
