// The last Z report's record taken from the printer's texts: the tax-rate
// rows found in the rate text (rows at T, S, F, I and N; any other
// character blanks the next row; the rows after those found blanked) and the
// non-fiscal totalizers that are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/LastReduction.h"

using lastreduction::ST_LAST_REDUCTION;

namespace {

const std::string BLANK_NAME = "     ";
const std::string ZERO_AMOUNT(17, '0');

// A row of the rate text: code, rate (4 digits), total (17 digits).
std::string row(const std::string& code, const std::string& rate, const std::string& total) {
    return code + rate + std::string(17 - total.size(), '0') + total;
}

struct RateRow {
    std::string name;
    std::string amount;
};

std::vector<RateRow> ratesOf(const ST_LAST_REDUCTION& record) {
    std::vector<RateRow> rows;
    for (const auto& r : record.astRates) rows.push_back({r.szName, r.szAmount});
    return rows;
}

TEST(LastReductionRecord, RateRowsOfTheRateText) {
    const std::string pseudo = row("F ", "    ", "7");
    struct Case {
        const char* name;
        std::string text;
        std::vector<RateRow> first;  // the rows expected first; every later one blank
        int count;
    } const cases[] = {
        {"no text: every row blank", "", {}, -6},
        {"T and S by letter and rate, F by its first five characters",
         row("Ta", "1800", "150") + row("Sb", "0500", "20") + pseudo,
         {{"T1800", "00000000000000150"}, {"S0500", "00000000000000020"}, {"F    ", "00000000000000007"}},
         -3},
        {"a stray character blanks the next row, which the next rate row takes",
         row("Ta", "1800", "150") + "x" + pseudo,
         {{"T1800", "00000000000000150"}, {"F    ", "00000000000000007"}},
         -4},
        {"a row cut short at the text's end", "Ta18", {{"T18", ""}}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ST_LAST_REDUCTION record = {};
        lastreduction::vSetRates(record, c.text.c_str());
        const std::vector<RateRow> rows = ratesOf(record);
        for (size_t i = 0; i < rows.size(); ++i) {
            const RateRow expected = i < c.first.size() ? c.first[i] : RateRow{BLANK_NAME, ZERO_AMOUNT};
            EXPECT_EQ(rows[i].name, expected.name) << i;
            EXPECT_EQ(rows[i].amount, expected.amount) << i;
        }
        EXPECT_EQ(record.iRateCount, c.count);
    }
}

TEST(LastReductionRecord, AtMostTwentyFourRateRows) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += row("Tb", "0100", std::to_string(i));
    ST_LAST_REDUCTION record = {};
    lastreduction::vSetRates(record, text.c_str());
    EXPECT_EQ(record.iRateCount, 18);
    EXPECT_EQ(std::string(record.astRates[23].szName), "T0100");
    EXPECT_EQ(std::string(record.astRates[23].szAmount), "00000000000000023");
}

TEST(LastReductionRecord, NonFiscalTotalizersWithANameAreKept) {
    // Entries of 34: index, name (15), amount (13), counter (4); the fourth
    // is cut short.
    const std::string table = "01Sangria        00000000005000003"
                              "02               00000000000000000"
                              "03Suprimento     00000000012000002"
                              "04Recarga        0000";
    ST_LAST_REDUCTION record = {};
    lastreduction::vSetNonFiscalTotalizers(record, table.c_str());
    const struct {
        int entry;
        int used;
        std::string name;
        std::string amount;
        std::string counter;
    } expected[] = {
        {0, 1, "Sangria        ", "0000000000500", "0003"},
        {1, 0, "               ", "0000000000000", "0000"},
        {2, 1, "Suprimento     ", "0000000001200", "0002"},
        {3, 0, "               ", "0000000000000", "0000"},
        {19, 0, "               ", "0000000000000", "0000"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.entry);
        const auto& row = record.astNonFiscal[e.entry];
        EXPECT_EQ(row.uchUsed, e.used);
        EXPECT_EQ(std::string(row.szName), e.name);
        EXPECT_EQ(std::string(row.szAmount), e.amount);
        EXPECT_EQ(std::string(row.szCounter), e.counter);
    }
}

}  // namespace
