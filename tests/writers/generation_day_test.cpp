// A whole fiscal day through the fan-out with every output on: the five
// files byte for byte against golden files (checked by eye against the
// official layouts and the tape's formats); the fixture runs the official
// layout checkers and xmllint on them after the test.
#include <algorithm>

#include "generation_day.h"
#include "generation_fixture.h"
#include "mirror_fixture.h"
#include "register_file_fixture.h"

using namespace gentest;

namespace {

constexpr const char* GOLDEN_NAMES[GenerationFiles::OUTPUTS] = {"generation_day_CTP.txt", "generation_day_PAF.txt",
                                                                "generation_day_ESP.txt", "generation_day_.xml",
                                                                "generation_day_SIN.txt"};

// The first line where two files differ, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    const auto e = mirrortest::linesOf(expected);
    const auto a = mirrortest::linesOf(actual);
    for (size_t i = 0; i < e.size() || i < a.size(); ++i) {
        const std::string el = i < e.size() ? e[i] : "<none>";
        const std::string al = i < a.size() ? a[i] : "<none>";
        if (el != al) return "line " + std::to_string(i + 1) + "\nexpected: [" + el + "]\nactual:   [" + al + "]";
    }
    return "the same lines, other bytes";
}

class GenerationDayTest : public GenerationTest {};

TEST_F(GenerationDayTest, WholeDayGivesTheFiveGoldenFiles) {
    JobSettings settings;
    settings.first = DAY;
    settings.last = DAY;
    settings.identity = false;
    const JobFiles files = runJob(settings, [](DOCGEN& g) { feedDay(g, 2); });
    EXPECT_FALSE(files.failed);
    std::vector<std::string> fiveNames(std::begin(OUTPUT_NAMES), std::end(OUTPUT_NAMES));
    std::sort(fiveNames.begin(), fiveNames.end());
    EXPECT_EQ(files.names, fiveNames);
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) {
        const std::string expected = regtest::golden(GOLDEN_NAMES[o]);
        ASSERT_FALSE(expected.empty()) << "golden file " << GOLDEN_NAMES[o] << " missing";
        EXPECT_TRUE(files.bytes[o] == expected) << GOLDEN_NAMES[o] << ": " << firstDifference(expected, files.bytes[o]);
    }
    EXPECT_EQ(regtest::codesOf(files.cotepe()),
              (std::vector<std::string>{"E01", "E02", "E03", "E04", "E05", "E06", "E07", "E08", "E09", "E10", "E11",
                                        "E12", "E13", "E13", "E14", "E14", "E15", "E15", "E15", "E15", "E15",
                                        "E15", "E16", "E16", "E16", "E17", "E18", "E18", "E18", "E19", "E20",
                                        "E21", "E21", "E21", "E21", "E21"}));
}

}  // namespace
