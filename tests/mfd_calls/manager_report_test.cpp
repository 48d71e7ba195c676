// Manager reports: the body's text lines with their blank lines and the
// notice, the title's count, the header records that program the tables,
// the resynchronisation after an unknown body code and the older forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "documents_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {
namespace {

constexpr char NOTICE[] = "N\xC3O \xC9 DOCUMENTO FISCAL";

std::string thirdReport(const ImageBuilder& records, int number = 1, uint8_t status = 0) {
    ImageBuilder report;
    report.managerReportStart(COUPON_DATE, START_TIME, number, status)
        .raw(records.str())
        .managerReportEnd(COUPON_DATE, END_TIME);
    return thirdImage(report);
}

// A label left in its columns and a value right-aligned in the rest.
std::string columns(const std::string& label, size_t width, const std::string& value, size_t valueWidth) {
    return label + std::string(width - label.size(), ' ') + std::string(valueWidth - value.size(), ' ') + value;
}

// The texts of the report's mirror text calls, "[c]" before a centred one.
std::vector<std::string> printedTexts() {
    std::vector<std::string> texts;
    for (const auto& a : argsOf("vESPPrintText"))
        texts.push_back((a[4] == "true" ? "[c]" : "") + a[3].substr(1, a[3].size() - 2));
    return texts;
}

TEST_F(DocumentTest, TheNoticePrecedesTheNinthAndEveryTenthLineAfter) {
    ImageBuilder records;
    for (int line = 1; line <= 25; ++line) records.countedLine("L" + std::to_string(line), 1);
    EXPECT_EQ(runThirdWith(thirdReport(records)), 0);
    std::vector<std::string> expected;
    for (int line = 1; line <= 25; ++line) {
        if (line == 9 || line == 19) expected.push_back(std::string("[c]") + NOTICE);
        expected.push_back("L" + std::to_string(line));
    }
    EXPECT_EQ(printedTexts(), expected);
    // Every text goes to the XML twin as well.
    EXPECT_EQ(argsOf("vXMLPrintText").size(), expected.size());
}

TEST_F(DocumentTest, ABodyLinesCountGivesItsBlankLines) {
    const struct {
        uint8_t count;
        size_t blanks;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}, {0x80, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ImageBuilder records;
        records.countedLine("TEXTO", c.count);
        EXPECT_EQ(runThirdWith(thirdReport(records)), 0);
        std::vector<std::string> expected(c.blanks, " ");
        expected.push_back("TEXTO");
        EXPECT_EQ(printedTexts(), expected);
    }
}

TEST_F(DocumentTest, ABodyLineLosesItsCarriageReturnAndShowsBlocksAsStars) {
    ImageBuilder records;
    records.countedLine("A\xDB\xDB" "B\r", 1);
    EXPECT_EQ(runThirdWith(thirdReport(records)), 0);
    EXPECT_EQ(printedTexts(), std::vector<std::string>{"A**B"});
    // The older generations keep the carriage return.
    ImageBuilder older;
    older.olderManagerReportStart(START_TIME, 1, 0, COUPON_DATE)
        .countedLine("A\xDB" "B\r", 1, mfdimage::OLDER_TEXT_LINE)
        .olderManagerReportEnd(END_TIME, 0, COUPON_DATE);
    EXPECT_EQ(runOlderWith(olderImage(older)), 0);
    EXPECT_EQ(printedTexts(), std::vector<std::string>{"A*B\r"});
}

TEST_F(DocumentTest, ATitlesCountRunsTo9999ThenStartsAt1) {
    ImageBuilder image;
    for (int i = 0; i < 10000; ++i)
        image.managerReportStart(COUPON_DATE, START_TIME, 2).managerReportEnd(COUPON_DATE, END_TIME);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    const auto headers = argsOf("vESPPrintHeader");
    ASSERT_EQ(headers.size(), 10000u);
    EXPECT_NE(headers[9998][6].find("CER 9999"), std::string::npos);
    EXPECT_NE(headers[9999][6].find("CER 1 "), std::string::npos);
    // The registers name the report "RG" with its GRG.
    const auto e16 = argsOf("vCTPSaveRegisterE16").back();
    EXPECT_EQ(std::vector<std::string>(e16.begin() + 5, e16.begin() + 11),
              (std::vector<std::string>{"10000", "10000", "10000", "0", "0", "\"RG\""}));
}

TEST_F(DocumentTest, HeaderRecordsProgramTheTables) {
    ImageBuilder records;
    records.vatInclusion(1, 1800)
        .vatInclusion(1, 1200)
        .vatInclusion(0, 500)
        .meansInclusion(2, 4, "Vale")
        .meansInclusion(1, 5, "Debito")
        .totalizerInclusion(7, 6, "Recarga")
        .titleInclusion(3, "Caixa")
        .summerTime(1)
        .userLogo(0)
        .operatorName("JOAO");
    // The settings' rates are set aside: the VAT table starts empty.
    EXPECT_EQ(runThirdWith(thirdReport(records, 1, 0x01),
                           [](MFDCORE_III& a) {
                               for (STMFDVAT& vat : a.astVat) vat = STMFDVAT{};
                           }),
              0);
    const MFDCORE_III& a = third();
    EXPECT_STREQ(a.astVat[0].szCode, "Ta");
    EXPECT_EQ(a.astVat[0].iRate, 1800);
    EXPECT_STREQ(a.astVat[1].szCode, "Tb");
    EXPECT_STREQ(a.astVat[2].szCode, "Sa");
    EXPECT_EQ(a.astVat[2].iRate, 500);
    EXPECT_STREQ(a.astPaymentMeans[3].szName, "Vale");
    EXPECT_TRUE(a.astPaymentMeans[3].bSlip);
    EXPECT_TRUE(a.astPaymentMeans[4].bSlip);
    EXPECT_STREQ(a.astNonFiscalTotalizers[5].szName, "Recarga");
    EXPECT_EQ(a.astNonFiscalTotalizers[5].iKind, 7);
    EXPECT_STREQ(a.astManagerReports[2].szName, "Caixa");
    EXPECT_TRUE(a.bSummerTime);
    EXPECT_FALSE(a.bPrintUserLogo);
    EXPECT_STREQ(a.stTaxpayer.szOperator, "JOAO");
    const std::vector<std::string> texts = printedTexts();
    const auto has = [&texts](const std::string& line) {
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    };
    // A slip flag of 2 admits slips but reads "NÃO".
    EXPECT_TRUE(has(columns("Vinculado a CCD:", 36, "N\xC3O", 20)));
    EXPECT_TRUE(has(columns("Vinculado a CCD:", 36, "SIM", 20)));
    EXPECT_TRUE(has(columns("S\xEDmbolo da Al\xEDquota:", 54, "Tb", 2)));
    EXPECT_TRUE(has(columns("S\xEDmbolo da Al\xEDquota:", 54, "Sa", 2)));
    EXPECT_TRUE(has(columns("Valor da Al\xEDquota (%):", 36, "5,00", 20)));
    EXPECT_TRUE(has(columns("Situa\xE7\xE3o Tribut\xE1ria:", 36, "ISSQN", 20)));
    EXPECT_TRUE(has("Hor\xE1rio de Ver\xE3o - Entrada"));
    EXPECT_TRUE(has("Logotipo do Usu\xE1rio - N\xE3o Imprimir"));
    EXPECT_TRUE(has(columns("Operador:", 36, "JOAO", 20)));
}

TEST_F(DocumentTest, NumbersOutOfRangeLeaveTheTablesAlone) {
    ImageBuilder records;
    records.meansInclusion(1, 0, "ZERO").meansInclusion(1, 21, "VINTE E UM").titleInclusion(0, "T").totalizerInclusion(
        0, 21, "N");
    EXPECT_EQ(runThirdWith(thirdReport(records, 21)), 0);
    const MFDCORE_III& a = third();
    for (const STMFDPAYMENTMEANS& means : a.astPaymentMeans) {
        EXPECT_STRNE(means.szName, "ZERO");
        EXPECT_STRNE(means.szName, "VINTE E UM");
    }
    // A report number outside 1 to 20 shows no title and counts no use.
    EXPECT_EQ(argsOf("vESPPrintHeader").at(0)[10], "\"\"");
    EXPECT_EQ(a.stCounters.iCER, 0);
    // Its lines still print.
    EXPECT_EQ(printedTexts().at(1), "MEIOS DE PAGAMENTO - INCLUS\xC3O");
}

TEST_F(DocumentTest, AnUnknownBodyCodeIsSkippedToAnEndCodeWithin14Bytes) {
    struct Case {
        const char* name;
        size_t gap;  // bytes between the unknown code and the end code
        int result;
        int entries;
    };
    const Case cases[] = {
        {"5 bytes on", 5, MFDCORE_III::RUN_READ, 1},
        {"12 bytes on", 12, MFDCORE_III::RUN_READ, 1},
        {"beyond", 20, MFDCORE_III::RUN_DERAILED, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(DERAIL_LOG);
        ImageBuilder records;
        records.countedLine("ANTES", 1).code(0x3456).fill(c.gap, 0x11);
        const std::string image = thirdReport(records);
        EXPECT_EQ(runThirdWith(image), c.result);
        EXPECT_EQ(derailEntries(), c.entries);
        const bool closed = c.result == MFDCORE_III::RUN_READ;
        EXPECT_EQ(argsOf("vESPPrintFooter").size(), closed ? 1u : 0u);
        EXPECT_EQ(argsOf("vCTPSaveRegisterE16").size(), closed ? 1u : 0u);
        if (closed) {
            // The entry stands at the end code.
            char address[32];
            std::snprintf(address, sizeof address, "Address:0x%08zX",
                          image.size() - ImageBuilder().managerReportEnd(0, 0).size());
            EXPECT_NE(derailLog().find(address), std::string::npos) << derailLog();
        }
    }
}

TEST_F(DocumentTest, AnOlderReportCountsItsTitleInTheCounterBlock) {
    // At most one header record; the operator's line prints whatever the
    // status says; the title's use count goes into CER from words 12 on.
    ImageBuilder image;
    image.olderManagerReportStart(START_TIME, 3, 0, COUPON_DATE)
        .operatorName("ANA")
        .olderManagerReportEnd(END_TIME, 0, COUPON_DATE);
    image.olderManagerReportStart(START_TIME, 3, 0, COUPON_DATE)
        .titleInclusion(3, "Caixa")
        .summerTime(1)
        .olderManagerReportEnd(END_TIME, 0, COUPON_DATE);
    EXPECT_EQ(runOlderWith(olderImage(image)), MFDCORE::RUN_READ);
    EXPECT_EQ(derailEntries(), 1);
    const MFDCORE& a = older();
    EXPECT_EQ(a.stCounters.aiFurther[2], 2);
    EXPECT_EQ(a.stCounters.iCER, 2);
    EXPECT_STREQ(a.astManagerReports[2].szName, "Caixa");
    // The second record is no header record: a body code skipped to the end.
    EXPECT_FALSE(a.bSummerTime);
    EXPECT_EQ(printedTexts().at(0), columns("Operador:", 36, "ANA", 20));
}

}  // namespace
}  // namespace mfdcalls
