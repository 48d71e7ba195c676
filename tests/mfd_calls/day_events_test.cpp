// Day openings, technical interventions and the settings block of both
// generations: what they print and register, the counters their records
// show, the day they start and the state they load.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "report_fixture.h"

using mfdimage::ImageBuilder;
using mfdimage::ReportCounters;
using mfdimage::ReportFrame;

namespace mfdcalls {
namespace {

ReportFrame frameOn(int date) {
    ReportFrame f = reportFrame();
    f.startDate = f.endDate = date;
    return f;
}

TEST_F(ReportTest, ADayOpeningAdmitsTheOutputsAndStartsTheDay) {
    ImageBuilder records;
    // A segmented file: the outputs wait for the opening of the day.
    records.settingsBlock(ImageBuilder().counters({40, 6, 2, 7, 8, 9, 0, 5, 4, 3}).dailyTotals({900, 1}))
        .interventionEnd(reportFrame(), ImageBuilder())
        .openDay(frameOn(8430), ImageBuilder().mfLetter(0))
        .openDay(frameOn(8431), ImageBuilder());
    segmented = true;
    ASSERT_EQ(readThird(records), 0);
    const std::vector<std::string> all = calls();
    const auto unheld = std::find_if(all.begin(), all.end(),
                                     [](const std::string& c) { return c.find(" [held]") == std::string::npos; });
    ASSERT_NE(unheld, all.end());
    EXPECT_EQ(*unheld, "iSINSetECFid(\"ZA010000000000012345\", \"001\", \"12.345.678/0001-95\", \"110042490114\")");
    EXPECT_NE(std::prev(unheld)->find("vPAFSaveRegisterR06"), std::string::npos);  // the intervention was held
    // Records 10 and 11 once per image.
    EXPECT_EQ(named("vSINSave10").size(), 1u);
    EXPECT_EQ(named("vSINSave11").size(), 1u);
    // The record of the first opening: the day's counters cleared, before its header.
    const auto lx = argsOf("vESPPrintLX");
    ASSERT_EQ(lx.size(), 3u);
    EXPECT_EQ(lx[1][3].substr(0, 64), "{COO 41 CRZ 6 CRO 2 GNF 7 CCF 8 GRG 9 CDC 0 NFC 0 CFC 0 CER 0 fi");
    EXPECT_NE(lx[1][3].find(" gross 0LL "), std::string::npos);
    EXPECT_EQ(lx[1][0], "8430");
    const auto header = argsOf("vESPPrintHeader");
    EXPECT_EQ(header[1][1] + "/" + header[1][3] + "/" + header[1][10], "42/0/\"\"");
    std::vector<std::string> registers;
    for (const std::string& call : named("vCTPSetRegisterE01Range")) registers.push_back(call);
    EXPECT_EQ(registers, (std::vector<std::string>{"vCTPSetRegisterE01Range(8430, \"20230130\", 7)",
                                                   "vCTPSetRegisterE01Range(8431, \"20230131\", 7)"}));
    const std::vector<std::string> names = callNames();
    const auto range = std::find(names.begin(), names.end(), "vCTPSetRegisterE01Range");
    EXPECT_EQ(std::vector<std::string>(range, range + 3),
              (std::vector<std::string>{"vCTPSetRegisterE01Range", "vCTPSaveRegisterE16", "vPAFSaveRegisterR06"}));
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16")[1][10], "\"LX\"");
    EXPECT_EQ(third().iJournalDate, 8431);
}

TEST_F(ReportTest, ADayOpeningThatMeetsAnUnknownCodeHasStillStartedTheDay) {
    ImageBuilder records;
    records.settingsBlock(ImageBuilder().counters({40, 6, 2, 7, 8, 9, 0, 5, 4, 3}).dailyTotals({900}))
        .reportOpening(mfdimage::OPEN_DAY, reportFrame())
        .code(0x0777);
    segmented = true;
    EXPECT_EQ(readThird(records), 2);
    EXPECT_TRUE(named("vESPPrintHeader").empty());
    EXPECT_TRUE(named("vSINSave10").empty());
    EXPECT_TRUE(named("vSINSave11").empty());
    EXPECT_EQ(third().stDaily.llGrossSale, 0);
    EXPECT_EQ(third().stCounters.iCDC, 0);
    // The end registers are no longer held.
    EXPECT_EQ(named("vCTPSetRegisterE01").at(0).find(" [held]"), std::string::npos);
}

TEST_F(ReportTest, InterventionsPrintTheCountersFromBeforeTheirHeader) {
    struct Case {
        const char* name;
        bool kind3;
        uint16_t code;
        const char* title;
        const char* counters;  // of the record
    };
    const Case cases[] = {
        {"start", false, mfdimage::INTERVENTION_START, "\"ENTRADA DE INTERVEN\xC7\xC3O\"", "{COO 30 CRZ 2 CRO 4 "},
        {"end", false, mfdimage::INTERVENTION_END, "\"SA\xCD" "DA DE INTERVEN\xC7\xC3O\"", "{COO 30 CRZ 2 CRO 4 "},
        {"start of a reading of kind 3 steps the CRO", true, mfdimage::INTERVENTION_START,
         "\"ENTRADA DE INTERVEN\xC7\xC3O\"", "{COO 30 CRZ 2 CRO 5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records;
        records.settingsBlock(ImageBuilder().counters({30, 2, 4, 0, 0, 0, 0, 0, 0, 0}))
            .reportOpening(c.code, reportFrame())
            .reportClosing(reportFrame());
        ASSERT_EQ(readThird(records, c.kind3), 0);
        EXPECT_EQ(callNames().at(0), "vESPPrintHeader");
        EXPECT_EQ(argsOf("vESPPrintHeader").at(0)[10], c.title);
        EXPECT_NE(argsOf("vESPPrintHeader").at(0)[6].find("{COO 31 "), std::string::npos);
        EXPECT_EQ(argsOf("vESPPrintLX").at(0)[3].substr(0, 20), c.counters);
        EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(0)[5] + argsOf("vCTPSaveRegisterE16").at(0)[10], "31\"LX\"");
        EXPECT_EQ(argsOf("vPAFSaveRegisterR06").at(0)[9], "\"LX\"");
    }
    // Without a CRO in the image, a reading of kind 3 still steps it.
    ASSERT_EQ(readThird(ImageBuilder().interventionStart(reportFrame(), ImageBuilder()), true), 0);
    EXPECT_EQ(third().stCounters.iCRO, 1);
}

TEST_F(ReportTest, ASettingsBlockLeavesTheCOOItCarries) {
    ImageBuilder records;
    records.settingsBlock(ImageBuilder().counters({500, 3, 1, 0, 0, 0, 0, 0, 0, 0}).mfLetter(2))
        .xReport(reportFrame(), ImageBuilder());
    ASSERT_EQ(readThird(records), 0);
    EXPECT_EQ(argsOf("vESPPrintHeader").at(0)[1], "501");
    EXPECT_EQ(third().stEcf.cMfLetter, 2);
    // A block with a code it does not know: the walk goes on after that code.
    ASSERT_EQ(readThird(ImageBuilder()
                            .code(mfdimage::SETTINGS)
                            .mfLetter(3)
                            .code(0x0777)
                            .powerFail(8421, 60)
                            .code(mfdimage::SETTINGS_END)),
              2);
    EXPECT_EQ(third().stEcf.cMfLetter, 3);
    EXPECT_EQ(callNames().at(0), "vESPPrintPowerFail");
    EXPECT_NE(derailLog().find("Template:0x0784"), std::string::npos) << derailLog();
}

TEST_F(ReportTest, TheEndTablesAreLoadedAfterEverySettingsBlock) {
    // A reading of kind 1 loads no tables at its header; the settings block does.
    mfdimage::Sale rice = sale(1000);
    rice.textId = 7;
    std::string text = mfdimage::itemTextBlock(rice.text);
    text.pop_back();
    ImageBuilder records;
    records.settingsBlock(ImageBuilder()).couponStart(8421, 3600).sale(rice).payment(1, 1000);
    records.couponEnd(8421, 3660).endTables({{7, text}}, {}, false);
    ASSERT_EQ(readThird(records), 0);
    EXPECT_EQ(argsOf("vESPPrintFiscalItem_III").at(0)[6], "\"ARROZ\"");
}

// ---- Generations 1 and 2 ----

TEST_F(ReportTest, AnOlderDayOpeningRegistersE16BeforeTheRange) {
    ImageBuilder records;
    records.olderOpenDay(frameOn(8430), mfdimage::sampleBodyOlder({9, 4, 2, 0, 0, 0, 0}), true)
        .olderOpenDay(frameOn(8431), ImageBuilder(), false);
    ASSERT_EQ(readOlder(records), 0);
    const std::vector<std::string> names = callNames();
    const auto e16 = std::find(names.begin(), names.end(), "vCTPSaveRegisterE16");
    EXPECT_EQ(std::vector<std::string>(e16, e16 + 3),
              (std::vector<std::string>{"vCTPSaveRegisterE16", "vCTPSetRegisterE01Range", "vPAFSaveRegisterR06"}));
    EXPECT_EQ(named("vCTPSetRegisterE01Range").at(0), "vCTPSetRegisterE01Range(8430, \"20230130\", 5)");
    // Records 10 and 11 at the first opening alone.
    EXPECT_EQ(named("vSINSave10").size(), 1u);
    EXPECT_EQ(named("vSINSave11").size(), 1u);
    // The date of the opening is the journal date; the short end template
    // takes the end date from it.
    EXPECT_EQ(argsOf("vESPPrintLX").at(1)[0], "8431");
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(1)[11], "\"20230131\"");
    EXPECT_EQ(argsOf("vESPPrintLX").at(0)[3].substr(0, 13), "{COO 8 CRZ 4 ");
}

TEST_F(ReportTest, OlderInterventions) {
    ReportFrame f = reportFrame();
    f.status = 0x20;  // one day after the journal date
    ImageBuilder records;
    records.olderInterventionStart(f, "TECNICO", 0x02, false)
        .olderInterventionStart(f, "", -1, true)
        .olderInterventionEnd(frameOn(8440), mfdimage::sampleBodyOlder({20, 1, 7}), true);
    ASSERT_EQ(readOlder(records), 0);
    const auto header = argsOf("vESPPrintHeader");
    ASSERT_EQ(header.size(), 3u);
    // Code 10: the journal date plus the status days, which becomes the journal date.
    EXPECT_EQ(header[0][0] + "/" + header[0][7], "8421/8421");
    EXPECT_EQ(header[0][10], "\"ENTRADA DE INTERVEN\xC7\xC3O\"");
    EXPECT_EQ(argsOf("vESPPrintFooter").at(0)[9], "\"TECNICO\"");
    EXPECT_EQ(argsOf("vESPPrintMemoryFull").at(0)[4], "true");
    // Code 30: the date in the frame.
    EXPECT_EQ(header[1][0] + "/" + header[1][7], "8421/8421");
    EXPECT_NE(argsOf("vESPPrintLX").at(1)[3].find("CRO 0 "), std::string::npos);  // no CRO step
    // The end: its date, then its body's counters before its header.
    EXPECT_EQ(header[2][0] + "/" + header[2][10], "8440/\"SA\xCD" "DA DE INTERVEN\xC7\xC3O\"");
    EXPECT_EQ(argsOf("vESPPrintLX").at(2)[3].substr(0, 20), "{COO 19 CRZ 1 CRO 7 ");
    for (const auto& e16 : argsOf("vCTPSaveRegisterE16")) EXPECT_EQ(e16[10], "\"LX\"");
}

TEST_F(ReportTest, TheOlderGenerationsHaveNoSettingsBlock) {
    EXPECT_EQ(readOlder(ImageBuilder().olderXReport(reportFrame(), ImageBuilder(), true).settingsBlock(ImageBuilder())),
              2);
    EXPECT_NE(derailLog().find("Template:0x0783"), std::string::npos) << derailLog();
}

}  // namespace
}  // namespace mfdcalls
