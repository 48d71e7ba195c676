// Fixture of the Sintegra and XML writer tests: the test's own directory,
// and after every test the independent layout check of every Sintegra file
// ("*_SIN.txt") and xmllint's well-formedness check of every XML file
// ("*.xml") the test left there. Also the identity, establishment and end of
// a Sintegra job as the fan-out runs them, and the day numbers the tests use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library_test.h"
#include "register_file_fixture.h"
#include "sintegra_layout_checker.h"
#include "writers/DOCSIN.h"
#include "writers/DOCXML.h"

namespace offlinetest {

constexpr char SIN_FILE[] = "job_SIN.txt";
constexpr char ITEM_FILE[] = "job_SIN.txt60I_temp.txt";
constexpr char XML_FILE[] = "job_.xml";
constexpr char CNPJ[] = "12345678000195";
constexpr char IE[] = "110042490114";

// Day numbers (days since 01/01/2000).
constexpr int DAY_2009_10_05 = 3565;
constexpr int DAY_2024_03_01 = 8826;
constexpr int DAY_2024_03_02 = 8827;
constexpr int DAY_2024_03_31 = 8856;
constexpr int DAY_2024_04_01 = 8857;

// Whether xmllint finds the file well-formed; its complaint otherwise.
bool wellFormed(const std::string& path, std::string* complaint);
// Checks a Sintegra file ("*_SIN.txt") against the official layout and an
// XML file ("*.xml") with xmllint; other files are not looked at.
void expectSoundSintegraOrXml(const std::string& path);

class OfflineFileTest : public zavrotest::LibraryTest {
protected:
    void TearDown() override;

    // A Sintegra job started as the fan-out starts one that asks for records
    // 10, 11 and 90 (framed), with the establishment and the printer's
    // identity set.
    std::unique_ptr<DOCSIN> startSintegra(
        const sintegra::Tables::Capacities& capacities = sintegra::Tables::STANDARD);
    void setEstablishment(DOCSIN& writer);
    // A fiscal day's end as the callers write it: 60D, 60I, then the clear.
    static void closeDay(DOCSIN& writer);
    // The job's end: 60R, 75 and 90 (each when wanted), the end; the file.
    std::string endSintegra(DOCSIN& writer, bool monthly = true, bool products = true, bool totals = true);

    // Names of the files in the test's directory.
    std::vector<std::string> files() const;
};

}  // namespace offlinetest
