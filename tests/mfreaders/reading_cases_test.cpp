// The fiscal-memory reading case by case: the user headers and totals of the
// daily list under a job's range, the month total of a user without
// reductions, months of different years, the options, the configuration
// record without a user, and the slots of the month and period records.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mf_reader_fixture.h"
#include "mfreaders/MFReadingMirror.h"
#include "mirror_fixture.h"

using namespace mfreadertest;
using mirrortest::latin1;

namespace {

size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// The lines of the daily list: from its title or first user header to the
// general data.
std::vector<std::string> dailyList(const std::vector<std::string>& lines) {
    const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(latin1("Número de Reduções Restantes")) == 0;
    });
    auto begin = std::find_if(lines.begin(), end, [](const std::string& l) {
        return l.find(latin1("Usuário:")) != std::string::npos && l.find("CRO:") == std::string::npos &&
               l[0] == ' ';
    });
    if (begin != lines.begin() && begin != end && (begin - 1)->find(latin1("REDUÇÕES DIÁRIAS")) != std::string::npos)
        --begin;
    return std::vector<std::string>(begin, end);
}

const std::string TITLE = mirrortest::padded(std::string(20, ' ') + latin1("REDUÇÕES DIÁRIAS"));
std::string userHeader(int user) {
    return mirrortest::padded(std::string(22, ' ') + latin1("Usuário:00") + std::to_string(user));
}
const std::string PERIOD = latin1("Total do período:");
const std::string NO_SALE = mirrortest::endingAt("Venda Bruta(R$)", "0,00");

struct RangeCase {
    const char* name;
    int first;
    int last;
    // The daily list: title, user headers, month and period totals.
    std::vector<std::string> expected;
};

class ReadingRangeTest : public MFReaderTest, public ::testing::WithParamInterface<RangeCase> {};

// The daily list keeps only its headers and totals (option 1) under a CRZ range.
TEST_P(ReadingRangeTest, HeadersAndTotals) {
    const RangeCase& c = GetParam();
    prepare(Generation::III, bakery(Generation::III));
    gentest::JobSettings settings = mirrorJob();
    settings.type = DOCGEN::RANGE_CRZ;
    settings.first = c.first;
    settings.last = c.last;
    const gentest::JobFiles job = mirror(Generation::III, settings, MFReadingMirror::SIMPLIFIED);
    EXPECT_EQ(result, 0);
    std::vector<std::string> kept;
    for (const std::string& line : dailyList(mirrortest::linesOf(job.mirror())))
        if (line == TITLE || line.find(latin1("Usuário:")) != std::string::npos ||
            line.find("Total do") == 0 || line == NO_SALE)
            kept.push_back(line);
    EXPECT_EQ(kept, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ReadingRangeTest,
    ::testing::Values(
        // The first user's reductions lie outside: no header for it; the
        // second user's header is the reading's first (with the title).
        RangeCase{"FirstUserOutside", 3, 4,
                  {TITLE, userHeader(2), latin1("Total do mês ABRIL de 2024:"), PERIOD}},
        // Once a header is out, the next user gets one at its first
        // reduction though none is in range, and its empty period total.
        RangeCase{"SecondUserOutside", 1, 2,
                  {TITLE, userHeader(1), latin1("Total do mês ABRIL de 2024:"),
                   latin1("Total do mês MARÇO de 2024:"), PERIOD, userHeader(2), PERIOD, NO_SALE}},
        // Nothing in range: one header of the last user and an empty total.
        RangeCase{"NothingInRange", 10, 20, {TITLE, userHeader(2), PERIOD, NO_SALE}}),
    [](const ::testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.name); });

// A user registered after the last reduction still hands on its empty month,
// admitted by the range on the file's last reduction; it gets no header.
TEST_F(MFReaderTest, UserWithoutReductionsGivesAnEmptyMonth) {
    std::vector<Record> records = bakery(Generation::I_II);
    records.push_back(user(DAY_2024_04_15, 80200, "11.222.333/0001-81", "1", "2"));
    const std::vector<std::string> lines = mirrortest::linesOf(mirror(Generation::I_II, records, 0).mirror());
    const std::vector<std::string> list = dailyList(lines);
    ASSERT_GE(list.size(), 3u);
    const std::vector<std::string> end(list.end() - 3, list.end());
    EXPECT_EQ(end, (std::vector<std::string>{latin1("Total do mês  de 0:"), NO_SALE, ""}));
    EXPECT_EQ(count(lines, userHeader(3)), 0u);
}

// A user's reductions of January 2023 and January 2024 are two months.
TEST_F(MFReaderTest, SameMonthOfTwoYears) {
    mftest::ZReduction z;
    z.gross = 100;
    std::vector<Record> records = {serialization(DAY_2023_01_01, 0), user(DAY_2023_01_01, 1, "1", "2", "3")};
    for (uint32_t crz : {1u, 2u}) {
        z.crz = crz;
        records.push_back(reduction(crz == 1 ? DAY_2023_01_02 : DAY_2023_01_01 + 366, 100, z));
    }
    const std::vector<std::string> lines =
        mirrortest::linesOf(mirror(Generation::I_II, records, MFReadingMirror::SIMPLIFIED).mirror());
    EXPECT_EQ(count(lines, latin1("Total do mês JANEIRO de 2024:")), 1u);
    EXPECT_EQ(count(lines, latin1("Total do mês JANEIRO de 2023:")), 1u);
}

// An option other than 0 and 1: the simplified reading without its label.
TEST_F(MFReaderTest, OtherOptionHasNoDayLinesAndNoLabel) {
    const gentest::JobFiles job = mirror(Generation::III, bakery(Generation::III), 2);
    std::vector<std::string> simplified = mirrortest::linesOf(mirrortest::golden("bakery_simplified_III_ESP.txt"));
    simplified.erase(std::find(simplified.begin(), simplified.end(),
                               mirrortest::padded(std::string(22, ' ') + "SIMPLIFICADA")));
    EXPECT_EQ(mirrortest::linesOf(job.mirror()), simplified);
}

// Without a user the configuration record has no entry to rewrite.
TEST_F(MFReaderTest, ConfigurationWithoutUserChangesNothing) {
    const std::vector<std::string> lines = mirrortest::linesOf(
        mirror(Generation::III, {serialization(DAY_2023_01_01, 0), configuration(DAY_2023_01_02, 5, 3)}, 0).mirror());
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("QUANTIDADE"), 0u);
        EXPECT_NE(line.find(latin1("VALOR UNITÁRIO")), 0u);
    }
}

// ---- Slots of the month and period records ----

class RateSlotTest : public MFReaderTest {
protected:
    DOCGEN docgen{2};
    MFWorkFileReader files{MF_GENERATION_I_II};
    MFReadingMirror reading{files, docgen};
    STJOURNALMONTH month{};
    STJOURNALTOTAL total{};

    std::string slot(int i) const {
        return std::string(month.aszLabels[i], strnlen(month.aszLabels[i], JOURNAL_LABEL_SIZE)) + "/" +
               std::to_string(month.aiRates[i]) + "/" + std::to_string(month.allAmounts[i]);
    }
};

// Each label has one slot per month in the order of first appearance, from
// slot 6 for ICMS and 27 for ISS; the period record gets the same.
TEST_F(RateSlotTest, OneSlotPerLabelInOrderOfAppearance) {
    reading.vVATUpdateValue(1200, "T12,00%", 500, &month, &total);
    reading.vVATUpdateValue(1800, "T18,00%", 1000, &month, &total);
    reading.vVATUpdateValue(1800, "T18,00%", 2000, &month, &total);
    reading.vVATUpdateValue(500, "S5,00%", 70, &month, &total);
    EXPECT_EQ(slot(6), "T12,00%/1200/500");
    EXPECT_EQ(slot(7), "T18,00%/1800/3000");
    EXPECT_EQ(slot(8), "/0/0");
    EXPECT_EQ(slot(27), "S5,00%/500/70");
    EXPECT_EQ(total.allAmounts[7], 3000);
    EXPECT_STREQ(total.aszLabels[27], "S5,00%");
    EXPECT_FALSE(reading.bLeftOut());
}

// The nineteenth ICMS rate of a month finds no slot: it is left out, and
// the fixed slots after the rates stay untouched.
TEST_F(RateSlotTest, NineteenthRateIsLeftOut) {
    for (int rate = 1; rate <= 19; ++rate) {
        char label[JOURNAL_LABEL_SIZE];
        std::snprintf(label, sizeof label, "T%d,00%%", rate);
        reading.vVATUpdateValue(rate * 100, label, 10, &month, &total);
    }
    EXPECT_TRUE(reading.bLeftOut());
    EXPECT_EQ(slot(23), "T18,00%/1800/10");
    EXPECT_EQ(slot(24), "/0/0");
}

}  // namespace
