// X report and Z reduction bodies and the fiscal-memory reading: values and
// masks of a Z without movement, the ISSQN lines, full lists, restarts two to
// a line, the slot order of month and period totals, and the exhaustion
// warning.
#include "mirror_fixture.h"

#include <cstring>

using namespace mirrortest;

namespace {

// The first line that begins with the label, or a note that there is none.
std::string lineOf(const std::vector<std::string>& lines, const std::string& label) {
    // Only the label's length is compared at the start of each line, so the label may be a prefix
    // of the line.
    for (const std::string& line : lines)
        if (line.compare(0, label.size(), label) == 0) return line;
    return "<no line " + label + ">";
}

bool hasLine(const std::vector<std::string>& lines, const std::string& label) {
    // A found line never starts with the nine-character "<no line " note.
    return lineOf(lines, label).compare(0, 9, "<no line ") != 0;
}

size_t countOf(const std::vector<std::string>& lines, const std::string& label) {
    size_t n = 0;
    for (const std::string& line : lines)
        if (line.compare(0, label.size(), label) == 0) ++n;
    return n;
}

// Gives n characters: n - 3 asterisks, then ",**", so mask(13) is ten asterisks plus ",**". n must
// be at least 3.
std::string mask(size_t n) { return std::string(n - 3, '*') + ",**"; }

class MirrorReportTest : public MirrorTest {};

// A Z whose gross sale is zero masks the fiscal amounts and any amount without movement, but keeps
// the amounts that did move.
TEST_F(MirrorReportTest, ZWithoutMovementMasksItsAmountsButShowsOtherMovement) {
    STREPORTXZ z = report();
    z.llGrossSale = 0;
    z.allNonFiscalAmounts[1] = 0;  // SUPRIMENTO: no movement
    z.llChange = 0;
    mirror->vPrintRZ(&z);
    const auto lines = finishLines();
    // The day line and the no-movement line open the Z body.
    EXPECT_EQ(lines.at(0), padded("MOVIMENTO DO DIA: 01/03/2024"));
    EXPECT_EQ(lines.at(1), padded("SEM MOVIMENTO FISCAL"));
    // Each row pairs a label with the text that ends its line. Labels with accents go through
    // latin1 to match the file's bytes.
    const std::pair<std::string, std::string> expected[] = {
        {"TOTALIZADOR GERAL:", "1234567,89"},
        {latin1("VENDA BRUTA DIÁRIA:"), mask(14)},
        {"CANCELAMENTO ICMS:", mask(13)},
        {"DESCONTO ICMS:", mask(13)},
        {"Total de ISSQN:", mask(14)},
        {latin1("VENDA LÍQUIDA:"), mask(13)},
        {latin1("ACRÉSCIMO ICMS:"), mask(13)},
        {latin1("ACRÉSCIMO ISSQN:"), mask(13)},
        {"T18,00%", mask(13)},
        {"Total ICMS:", mask(13)},
        {"F1 =", mask(13)},
        {" 1   SANGRIA                   0002", "50,00"},
        {" 2   SUPRIMENTO                0001", mask(13)},
        {latin1("Total Oper Não-Fiscais"), "50,00"},
        {latin1("ACRE NÃO-FISC"), mask(13)},
        {" 1   Dinheiro", "300,00"},
        {" 2   Cartao Debito (V)", "165,00"},
        {"TROCO", mask(13)},
    };
    for (const auto& row : expected) {
        // The tax lines carry two amounts: the masked base, ending at column 35, and then the tax.
        if (row.first == "T18,00%") {
            // The tax amounts always show.
            EXPECT_EQ(lineOf(lines, row.first), endingAt(endingAt(row.first, row.second, 35), "54,00"));
            continue;
        }
        if (row.first == "Total ICMS:") {
            EXPECT_EQ(lineOf(lines, row.first), endingAt(endingAt(row.first, row.second, 35), "61,00"));
            continue;
        }
        // Every other row has a single text at the end of its line.
        EXPECT_EQ(lineOf(lines, row.first), endingAt(row.first, row.second)) << row.first;
    }
}

// The X report masks nothing even with a gross sale of zero, and prints no day line.
TEST_F(MirrorReportTest, XReportShowsEveryValue) {
    STREPORTXZ x = report();
    x.llGrossSale = 0;
    mirror->vPrintLX(&x);
    const auto lines = finishLines();
    EXPECT_FALSE(hasLine(lines, "SEM MOVIMENTO FISCAL"));
    EXPECT_FALSE(hasLine(lines, "MOVIMENTO DO DIA"));
    for (const std::string& line : lines) EXPECT_EQ(line.find("*"), std::string::npos) << line;
    EXPECT_EQ(lineOf(lines, latin1("VENDA BRUTA DIÁRIA:")), endingAt(latin1("VENDA BRUTA DIÁRIA:"), "0,00"));
}

// The third generation masks one column wider than the base, and masks the grand total as well
// when it is zero, where the base Z still showed 1234567,89.
TEST_F(MirrorReportTest, ThirdGenerationMasksAndTheGrandTotal) {
    STREPORTXZ_III z = reportIII();
    z.llGrossSale = 0;
    z.llGrandTotal = 0;
    mirror->vPrintLXandRZ_III(&z, true);
    const auto lines = finishLines();
    EXPECT_EQ(lineOf(lines, "TOTALIZADOR GERAL:"), endingAt("TOTALIZADOR GERAL:", mask(19)));
    EXPECT_EQ(lineOf(lines, latin1("VENDA BRUTA DIÁRIA:")), endingAt(latin1("VENDA BRUTA DIÁRIA:"), mask(15)));
    EXPECT_EQ(lineOf(lines, "CANCELAMENTO ICMS:"), endingAt("CANCELAMENTO ICMS:", mask(14)));
    EXPECT_EQ(lineOf(lines, latin1("VENDA LÍQUIDA:")), endingAt(latin1("VENDA LÍQUIDA:"), mask(15)));
    EXPECT_EQ(lineOf(lines, "F1 ="), endingAt("F1 =", mask(14)));
    EXPECT_EQ(lineOf(lines, latin1("Nº   Meio")), endingAt(latin1("Nº   Meio Pagamento"), "Valor Acumulado(R$)"));
    // The Z counter shows in four digits and the restart counter in three.
    EXPECT_EQ(lineOf(lines, latin1("Contador de Reduções Z:")), endingAt(latin1("Contador de Reduções Z:"), "0015"));
    EXPECT_EQ(lineOf(lines, latin1("Contador de Reinício")),
              endingAt(latin1("Contador de Reinício de Operação:"), "002"));
}

TEST_F(MirrorReportTest, ISSQNLinesFollowTheFlags) {
    // Each row gives the generation, the two ISSQN flags and which ISSQN lines should appear.
    struct Row {
        bool third;
        uint8_t issqn;
        uint8_t issqnDiscount;
        bool totalAndIncrease;  // "Total de ISSQN" and "ACRÉSCIMO ISSQN"
        bool cancellation;
        bool discount;
        bool section;
    } rows[] = {
        // An X report of an establishment without IM.
        {false, 0, 1, true, false, false, false},
        {true, 0, 1, false, false, false, false},
        {false, 1, 0, true, true, false, true},
        {true, 1, 1, true, true, true, true},
    };
    for (const Row& row : rows) {
        // restart() begins a fresh job, so each row's lines are checked on their own.
        restart();
        STREPORTXZ x = report();
        x.uchISSQNFlag = row.issqn;
        x.uchISSQNDiscountFlag = row.issqnDiscount;
        STREPORTXZ_III x3 = reportIII();
        x3.uchISSQNFlag = row.issqn;
        x3.uchISSQNDiscountFlag = row.issqnDiscount;
        if (row.third)
            mirror->vPrintLX_III(&x3);
        else
            mirror->vPrintLX(&x);
        const auto lines = finishLines();
        const std::string what = std::string(row.third ? "third" : "base") + " ISSQN flag " +
                                 std::to_string(row.issqn);
        // In these rows, with the ISSQN flag off, the base X still shows the total and increase
        // lines while the third generation hides them. Cancellation follows the ISSQN flag, and
        // the discount line appears only with both flags set.
        EXPECT_EQ(hasLine(lines, "Total de ISSQN:"), row.totalAndIncrease) << what;
        EXPECT_EQ(hasLine(lines, latin1("ACRÉSCIMO ISSQN:")), row.totalAndIncrease) << what;
        EXPECT_EQ(hasLine(lines, "CANCELAMENTO ISSQN:"), row.cancellation) << what;
        EXPECT_EQ(hasLine(lines, "DESCONTO ISSQN:"), row.discount) << what;
        EXPECT_EQ(hasLine(lines, padded("                         ISSQN")), row.section) << what;
        EXPECT_EQ(hasLine(lines, "Total ISSQN:"), row.section) << what;
        EXPECT_EQ(hasLine(lines, "FS1 ="), row.section) << what;
    }
}

// Fills every list to its size so the printing has to stop at the last entry.
TEST_F(MirrorReportTest, FullListsStopAtTheirCapacity) {
    STREPORTXZ x = report();
    for (int i = 0; i < REPORT_LIST_SIZE; ++i) {
        x.aiNonFiscalNumbers[i] = i + 1;
        std::memset(x.aszNonFiscalNames[i], 'N', REPORT_NAME_SIZE);  // no terminator either
        x.aiNonFiscalCON[i] = 0;
        x.aiReportNumbers[i] = i + 1;
        std::snprintf(x.aszReportNames[i], REPORT_NAME_SIZE, "RELATORIO %02d", i + 1);
        x.aiPaymentNumbers[i] = i + 1;
        std::snprintf(x.aszPaymentNames[i], REPORT_NAME_SIZE, "MEIO %02d", i + 1);
        x.allPaymentAmounts[i] = 100;
    }
    // Rates run from 100 to 100 + REPORT_TOTALIZERS - 1, each with a base of 10,00 and a tax of
    // 0,10.
    for (int i = 0; i < REPORT_TOTALIZERS; ++i) {
        x.aiICMSRates[i] = 100 + i;
        x.allICMSBase[i] = 1000;
        x.allICMSTax[i] = 10;
    }
    for (int i = 0; i < REPORT_MFD_SERIALS; ++i) std::snprintf(x.aszMFDSerials[i], 32, "ZM%016d", i + 1);
    mirror->vPrintLX(&x);
    const auto lines = finishLines();
    // 18 rate lines begin with "T0".
    EXPECT_EQ(countOf(lines, "T0"), 18u);
    // 18 × 10,00 gives the 180,00 base, and 18 × 0,10 gives the 1,80 tax.
    EXPECT_EQ(lineOf(lines, "Total ICMS:"), endingAt(endingAt("Total ICMS:", "180,00", 35), "1,80"));
    // The non-fiscal name is taken up to its 15 characters.
    size_t nonFiscal = 0;
    for (const std::string& line : lines)
        if (line.find(std::string(15, 'N') + std::string(11, ' ') + "0000") != std::string::npos) ++nonFiscal;
    EXPECT_EQ(nonFiscal, 20u);
    size_t reports = 0;
    size_t payments = 0;
    for (const std::string& line : lines) {
        if (line.find("RELATORIO ") != std::string::npos) ++reports;
        if (line.find("MEIO ") != std::string::npos && line.find("1,00") != std::string::npos) ++payments;
    }
    EXPECT_EQ(reports, 20u);
    EXPECT_EQ(payments, 20u);
    EXPECT_EQ(lineOf(lines, "20   RELATORIO 20"), endingAt("20   RELATORIO 20", "0000"));
    // Fifteen detail-memory serial lines.
    EXPECT_EQ(countOf(lines, latin1("Número série MFD:")), 15u);
}

// ---- Fiscal-memory reading ----

TEST_F(MirrorReportTest, ReadingOpeningBlockByRangeType) {
    struct Row {
        int option;
        int rangeType;
        std::vector<std::string> expected;  // the lines before the four counters
    } rows[] = {
        {0, 0, {latin1("                 LEITURA MEMÓRIA FISCAL                 "),
                padded("             DATA: 01/03/2024 a 02/03/2024")}},
        {1, 1, {latin1("                 LEITURA MEMÓRIA FISCAL                 "),
                padded("                      SIMPLIFICADA"), latin1("                  REDUÇÃO: 8826 a 8827                  ")}},
        {0, 2, {latin1("                 LEITURA MEMÓRIA FISCAL                 "), std::string(56, ' ')}},
    };
    for (const Row& row : rows) {
        restart();
        mirror->vPrintLMFinit(8826, 8827, 0, 16, 2, 5, row.option, row.rangeType);
        auto lines = finishLines();
        // Four counter lines always follow the opening lines.
        ASSERT_EQ(lines.size(), row.expected.size() + 4);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 4), row.expected);
        EXPECT_EQ(lines.at(lines.size() - 4), latin1("Contador Geral de Operação Não-Fiscal:            000000"));
        EXPECT_EQ(lines.back(), "Contador de Fita-detalhe:                         000005");
    }
}

// Entry lines per restart count are one per pair plus one for an odd restart left alone.
TEST_F(MirrorReportTest, RestartsTwoToALine) {
    struct Row {
        int count;
        size_t entryLines;
    } rows[] = {{999, 500}, {4, 2}, {3, 2}, {0, 0}};
    for (const Row& row : rows) {
        restart();
        const STRESTARTS r = restarts(row.count);
        mirror->vPrintLMFrestart(&r);
        const auto lines = finishLines();
        // Two heading lines come before the entries.
        ASSERT_EQ(lines.size(), 2 + row.entryLines) << row.count << " restarts";
        if (row.count == 0) continue;
        // The first two restarts make up the first entry line.
        EXPECT_EQ(lines.at(2), "001# 31/12/2022  08:00:00      002  01/01/2023  08:00:01V");
        // Every full line 57 columns; an odd last restart alone.
        for (size_t i = 2; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 57u);
        EXPECT_EQ(lines.back().size(), row.count % 2 == 1 ? 26u : 57u);
    }
    restart();
    // A CRO of 0 ends the third-generation list, so of five restarts only the first pair prints.
    STRESTARTS gap = restarts(5);
    gap.aiCRO[2] = 0;
    mirror->vPrintLMFrestart_III(&gap);
    const auto lines = finishLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "001# 31/12/2022  08:00:00      002  01/01/2023  08:00:01V");
}

// A zero mark and a zero summer-time byte print as blanks, keeping the line at 26 columns.
TEST_F(MirrorReportTest, RestartMarkOfZeroIsABlank) {
    STRESTARTS r = restarts(1);
    r.achMark[0] = '\0';
    r.achSummerTime[0] = '\0';
    mirror->vPrintLMFrestart(&r);
    EXPECT_EQ(finishLines().back(), "001  31/12/2022  08:00:00 ");
}

TEST_F(MirrorReportTest, ReadingsAndUsersStopAtTheirCapacity) {
    STEJREADING e{};
    for (int i = 0; i < EJ_READINGS_SIZE; ++i) {
        e.aiCFD[i] = i + 1;
        // 21 '1' characters with no terminator; the matching lines start with 20 of them.
        std::memset(e.aszCNPJ[i], '1', 21);
    }
    STUSERS u{};
    for (int i = 0; i < USERS_SIZE; ++i) u.astUsers[i].iCRO = i + 1;
    mirror->vPrintLMFejreading(&e);
    mirror->vPrintLMFusers(&u);
    const auto lines = finishLines();
    // 200 readings; the last has CFD 000200 and zeroed date and counters.
    EXPECT_EQ(countOf(lines, std::string(20, '1')), 200u);
    EXPECT_EQ(lineOf(lines, "000200 "), "000200 01/01/2000 00:00:00  000000  000000");
    // Ten users, each followed by its IM line.
    EXPECT_EQ(countOf(lines, latin1("Usuário:")), 10u);
    EXPECT_EQ(lineOf(lines, latin1("Usuário:010")), latin1("Usuário:010 CRO:010                  01/01/2000 00:00:00"));
    EXPECT_EQ(countOf(lines, "IM  :"), 10u);
}

// Within each group of slots, entries go by amount, higher first, and equal amounts by rate,
// higher first.
TEST_F(MirrorReportTest, MonthSlotsInDescendingOrderOfAmountThenRate) {
    STJOURNALMONTH m{};
    m.iYear = 2024;
    std::memcpy(m.szMonthName, "ABRIL", 6);
    m.llGrossSale = 2900;
    const struct {
        int slot;
        const char* label;
        int rate;
        long long amount;
    } slots[] = {{6, "T18,00%", 1800, 500}, {7, "T07,00%", 700, 900}, {8, "T04,00%", 400, 500},
                 {27, "S05,00%", 500, 200}, {28, "S02,00%", 200, 800}, {49, "ON", 0, 100}};
    for (const auto& s : slots) {
        std::memcpy(m.aszLabels[s.slot], s.label, std::strlen(s.label) + 1);
        m.aiRates[s.slot] = s.rate;
        m.allAmounts[s.slot] = s.amount;
    }
    mirror->vPrintLMFjournalmonth(&m);
    // T07 (900) leads. T18 and T04 tie at 500, so 18,00% goes first. S02 (800) comes before S05
    // (200), and ON stays last. A new line starts when the next entry would pass 56 columns.
    const std::vector<std::string> expected = {
        latin1("Total do mês ABRIL de 2024:"),
        endingAt("Venda Bruta(R$)", "29,00"),
        "T07,00%=9,00 T18,00%=5,00 T04,00%=5,00 S02,00%=8,00 ",
        "S05,00%=2,00 ON=1,00 ",
        "",
    };
    EXPECT_EQ(finishLines(), expected);
    // The record itself is put in order.
    EXPECT_STREQ(m.aszLabels[6], "T07,00%");
    EXPECT_EQ(m.aiRates[6], 700);
    EXPECT_EQ(m.allAmounts[6], 900);
    EXPECT_STREQ(m.aszLabels[27], "S02,00%");
}

// The same day record goes through both generations; only the third prints the 'V' after the time.
TEST_F(MirrorReportTest, DayLinesOfBothGenerations) {
    STJOURNALDAY d = journalDay(15, 8826);
    d.chSummerTime = 'V';
    mirror->vPrintLMFjournalday(&d);
    mirror->vPrintLMFjournalday_III(&d);
    const std::vector<std::string> expected = {
        "0015 002 000115 01/03/2024 22:00:00               465,00",
        "DT=2,00 CT=15,00 T18,00%=300,00 T07,00%=100,00 F1=48,00 ",
        "ON=150,00 ",
        "",
        "0015 002 000115 01/03/2024 22:00:00V              465,00",
        "DT=2,00 CT=15,00 T18,00%=300,00 T07,00%=100,00 F1=48,00 ",
        "ON=150,00 ",
        "",
    };
    EXPECT_EQ(finishLines(), expected);
}

// Counts of 59 and 0 give the four-line warning block; 60 and 3000 do not.
TEST_F(MirrorReportTest, ExhaustionWarningBelow60Reductions) {
    for (int remaining : {59, 60, 0, 3000}) {
        restart();
        const STGENERALDATA g = generalData(remaining);
        mirror->vPrintLMFgeneralinfo(&g);
        const auto lines = finishLines();
        const bool warned = remaining < 60;
        EXPECT_EQ(lines.at(0), endingAt(latin1("Número de Reduções Restantes:"), std::to_string(remaining)));
        EXPECT_EQ(hasLine(lines, std::string(56, '_')), warned) << remaining;
        if (warned) {
            EXPECT_EQ(lines.at(1), std::string(56, '_'));
            EXPECT_EQ(lines.at(2), latin1("                MEMÓRIA EM ESGOTAMENTO -                "));
            EXPECT_EQ(lines.at(3), padded("                INFORMAR AO CREDENCIADO"));
            EXPECT_EQ(lines.at(4), std::string(56, '_'));
        }
        // The heading follows the warning block, or comes straight after the first line when there
        // is no warning.
        EXPECT_EQ(lines.at(warned ? 5 : 1), padded("                      DADOS GERAIS"));
    }
}

TEST_F(MirrorReportTest, GeneralDataListsAndDetailMemorySerials) {
    STGENERALDATA g = generalData(2985);
    // Serial 1 is emptied, serial 2 is filled with state 'B', and state 0 is cleared so the first
    // serial ends in a blank.
    std::memset(g.aszMFDSerials[1], 0, 21);
    std::memcpy(g.aszMFDSerials[2], "ZM0100000000000003", 19);
    g.achMFDStates[2] = 'B';
    g.achMFDStates[0] = '\0';
    mirror->vPrintLMFgeneralinfo(&g);
    mirror->vPrintLMFgeneralinfo_III(&g);
    const auto lines = finishLines();
    // Base printers skip an empty serial and go on; the third generation
    // stops at it.
    const std::string first = "MFD:" + std::string(32, ' ') + "ZM0100000000000001 ";
    const std::string third = std::string(36, ' ') + "ZM0100000000000003B";
    // Indices 2 to 12 hold the base block, after the remaining count and the heading.
    const std::vector<std::string> base(lines.begin() + 2, lines.begin() + 13);
    const std::vector<std::string> expected = {
        latin1("SOFTWARE BÁSICO"),
        "01.00.04 31/12/2022 08:00:00",
        "01.00.05 16/12/2023 12:00:00",
        "MOEDA: R$ 31/12/2022 08:00:00",
        "QUANTIDADE: 3 31/12/2022 08:00:00",
        latin1("VALOR UNITÁRIO: 2 31/12/2022 08:00:00"),
        first,
        third,
        latin1("CODIFICAÇÃO GT:"),
        "a partir de 31/12/2022 08:00:00",
        "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
    };
    EXPECT_EQ(base, expected);
    // From index 15 on comes the third-generation block, whose versions carry a summer-time mark
    // column.
    const std::vector<std::string> thirdGeneration(lines.begin() + 15, lines.end());
    const std::vector<std::string> expectedThird = {
        latin1("SOFTWARE BÁSICO"),
        "01.00.04 31/12/2022 08:00:00 ",
        "01.00.05 16/12/2023 12:00:00V",
        "MOEDA: R$ 31/12/2022 08:00:00",
        "QUANTIDADE: 3 31/12/2022 08:00:00",
        latin1("VALOR UNITÁRIO: 2 31/12/2022 08:00:00"),
        first,
        latin1("CODIFICAÇÃO GT:"),
        "a partir de 31/12/2022 08:00:00",
        "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
    };
    EXPECT_EQ(thirdGeneration, expectedThird);
}

}  // namespace
