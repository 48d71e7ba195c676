// The golden legal files of the end-to-end readings pass the writers'
// independent layout checkers as they stand on disk, so that a golden file
// written with ZAVRO_WRITE_GOLDEN is checked before it is kept.
#include <gtest/gtest.h>

#include <string>

#include "register_layout_checker.h"
#include "sintegra_layout_checker.h"
#include "test_files.h"

namespace golden_layout {

const std::string GOLDEN = std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/";

TEST(GoldenLegalFiles, PassTheLayoutCheckers) {
    for (const char* files : {"third", "older"}) {
        SCOPED_TRACE(files);
        const std::string cotepe = zavrotest::readFile(GOLDEN + files + "_CTP.txt");
        const std::string paf = zavrotest::readFile(GOLDEN + files + "_PAF.txt");
        const std::string sintegra = zavrotest::readFile(GOLDEN + files + "_SIN.txt");
        ASSERT_FALSE(cotepe.empty() || paf.empty() || sintegra.empty());
        const auto cotepeProblems = layoutcheck::problemsOf(cotepe, layoutcheck::FileKind::Cotepe);
        EXPECT_TRUE(cotepeProblems.empty()) << layoutcheck::describe(cotepeProblems);
        const auto pafProblems = layoutcheck::problemsOf(paf, layoutcheck::FileKind::PafEcf);
        EXPECT_TRUE(pafProblems.empty()) << layoutcheck::describe(pafProblems);
        const auto sintegraProblems = sintegracheck::problemsOf(sintegra);
        EXPECT_TRUE(sintegraProblems.empty()) << layoutcheck::describe(sintegraProblems);
    }
}

}  // namespace golden_layout
