// X reports, Z reductions and fiscal-memory readings of both generations:
// their frames, the report record they print, their registers, the day's
// closing with its Sintegra records, and what a body they cannot read does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "report_fixture.h"

using mfdimage::ImageBuilder;
using mfdimage::ReportCounters;
using mfdimage::ReportFrame;

namespace mfdcalls {
namespace {

// The record's text as the double shows it: counters first, fields after.
std::string recordOf(const std::vector<std::string>& call) { return call.at(3); }

TEST_F(ReportTest, AnXReportPrintsItsRecordAfterItsHeaderAndRegistersLX) {
    // The first seven counters appear in the record in the order COO, CRZ, CRO, GNF, CCF, GRG,
    // CDC, so here 8, 2, 1, 3, 4, 0, 0.
    ReportCounters c{8, 2, 1, 3, 4, 0, 0, 0, 0, 0};
    ImageBuilder body;
    // Of the eight daily totals, the first is the gross, and the values 30 and 60 take no part in
    // the net. Each tax is base times rate over 10000, truncated: 500 at 1800 gives 90, and 400 at
    // 500 gives 20.
    body.counters(c).dailyTotals({1000, 10, 20, 30, 400, 40, 50, 60}).vatTable("aA", {1800, 500}, {500, 400});
    ASSERT_EQ(readThird(ImageBuilder().xReport(reportFrame(), body)), 0);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"vESPPrintHeader", "vESPPrintLX", "vESPPrintMemoryFull",
                                                     "vESPPrintFooter", "vCTPSaveRegisterE16", "vPAFSaveRegisterR06",
                                                     "vCTPSetRegisterE01", "vCTPSetRegisterE02",
                                                     "vCTPFillRegisterE02User", "vCTPSaveRegisterE14",
                                                     "vCTPSaveRegisterE15", "vCTPSaveRegisterE19",
                                                     "vCTPSaveRegisterE20", "vCTPSaveRegisterE21",
                                                     "vPAFSetRegisterR01", "vPAFSaveRegisterR04",
                                                     "vPAFSaveRegisterR05", "vPAFSaveRegisterR07"}));
    // The header steps the COO of the body's counters (8 less one) back to 8.
    // The journal date is the fiscalization's.
    const std::vector<std::string> header = argsOf("vESPPrintHeader").at(0);
    EXPECT_EQ(header[0], "8420");
    EXPECT_EQ(header[1], "8");
    EXPECT_EQ(header[2], "8");
    EXPECT_EQ(header[3], "0");
    // Positions 7 and 8 carry the frame's start, date 8421 and time 28800.
    EXPECT_EQ(header[7], "8421");
    EXPECT_EQ(header[8], "28800");
    EXPECT_EQ(header[10], "\"\"");
    const std::vector<std::string> lx = argsOf("vESPPrintLX").at(0);
    // The LX call's third argument repeats the COO, 8.
    EXPECT_EQ(lx[2], "8");
    // Net sale: 1000 - 10 - 20 - 400 - 40 - 50; taxes truncated; the ISS
    // section shown for the IM the fiscalization left empty: not shown.
    EXPECT_EQ(recordOf(lx).substr(0, 42), "{COO 8 CRZ 2 CRO 1 GNF 3 CCF 4 GRG 0 CDC 0");
    EXPECT_NE(recordOf(lx).find(" net 480LL "), std::string::npos) << recordOf(lx);
    EXPECT_NE(recordOf(lx).find(" flags 10 ICMS 1800:500LL:90LL ISS 500:400LL:20LL "), std::string::npos);
    EXPECT_EQ(third().stDaily.llNetSale, 480);
    // The footer's position 7 takes the frame's end time, 28860, while the header took the start
    // time.
    EXPECT_EQ(argsOf("vESPPrintFooter").at(0)[7], "28860");
    // E16 ends with the report type and the frame's end written as END_DATE_TEXT and
    // END_TIME_TEXT; 28860 seconds is 08:01:00.
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(0),
              (std::vector<std::string>{"8420", "3", "\"ZA010000000000012345\"", "'\\0'", "\"ZAVRO FS-700\"", "8",
                                        "0", "0", "0", "0", "\"LX\"", "\"20230121\"", "\"080100\""}));
    // R06 carries the same identity and COO as E16 but one counter field fewer, 12 elements
    // against 13.
    EXPECT_EQ(argsOf("vPAFSaveRegisterR06").at(0),
              (std::vector<std::string>{"8420", "3", "\"ZA010000000000012345\"", "'\\0'", "\"ZAVRO FS-700\"", "8",
                                        "0", "0", "0", "\"LX\"", "\"20230121\"", "\"080100\""}));
}

TEST_F(ReportTest, TheReportRecordsClosingFigures) {
    struct Case {
        const char* name;
        uint32_t operational;
        uint32_t fiscal;
        const char* times;  // slips not issued / fiscal time / operational time / reductions left
    };
    // 359999 seconds is 99 × 3600 + 59 × 60 + 59, the largest operational time the record shows.
    // Greater values, the top-bit one included, print as 359999, while the fiscal time passes
    // unchanged.
    const Case cases[] = {
        {"within 99:59:59", 359999, 10, " times 2/10/359999/3400 "},
        {"400,000 seconds show as 99:59:59; the fiscal time is not clamped", 400000, 400000,
         " times 2/400000/359999/3400 "},
        {"a time with the top bit set", 0x80000000u, 5, " times 2/5/359999/3400 "},
    };
    // The serial is 3 + 30 + 1 = 34 characters; the record keeps 31 of them, so the last two zeros
    // and the 'X' are dropped.
    const std::string serial = "MFD" + std::string(30, '0') + "X";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFrame f = reportFrame();
        f.operationalTime = c.operational;
        f.fiscalDocTime = c.fiscal;
        // The count of slips not issued becomes the first figure of the times row.
        f.slipsNotIssued = 2;
        ASSERT_EQ(readThird(ImageBuilder().xReport(f, ImageBuilder().mfdSerial(serial))), 0);
        const std::string record = recordOf(argsOf("vESPPrintLX").at(0));
        EXPECT_NE(record.find(c.times), std::string::npos) << record;
        // The serial row holds 31 characters.
        EXPECT_NE(record.find(" MFD \"" + serial.substr(0, 31) + "\"}"), std::string::npos) << record;
    }
}

TEST_F(ReportTest, TheRecordListsTheNamedEntriesAndTheRatesInUse) {
    ImageBuilder body;
    const uint8_t slips[3] = {0x40, 0, 0};
    const uint8_t kinds[5] = {};
    // Twenty totalizer names, most of them empty. Entries are numbered from 1 in the record, so
    // indices 1 and 4 show as 2 and 5.
    std::vector<std::string> totalizers(20);
    totalizers[1] = "SANGRIA";
    totalizers[4] = "RECARGA DE CELULAR PRE-PAGO";
    // Empty names are left out of the record. Of the means only 2 "Cheque" and 3 "Cartao" appear,
    // and of the manager reports only 3 "CAIXA", with its count 12. A totalizer name is cut to its
    // first 15 characters.
    body.paymentMeans(slips, {"", "Cheque", "Cartao"})
        .nonFiscalTotalizers(kinds, totalizers)
        .managerReports({"", "", "CAIXA"})
        .meansAmounts({0, 100, 200})
        .totalizerAmounts({0, 3, 0, 0, 9}, {0, 300, 0, 0, 900})
        .reportCounts({0, 0, 12})
        .vatTable(std::string("aA") + '\0' + "b", {1800, 500, 0, 700}, {1000, 2000, 0, 3000})
        .municipalRegistration("123");
    // The rate codes are read one character at a time. 'a' and 'A' are listed; the third code,
    // '\0', stops the walk, so 'b' with rate 700 and base 3000 never shows. The ISS tax is 2000 ×
    // 500 / 10000 = 100.
    ASSERT_EQ(readThird(ImageBuilder().xReport(reportFrame(), body)), 0);
    const std::string record = recordOf(argsOf("vESPPrintLX").at(0));
    // An empty code ends the walk of the rates; the ISS section shows for an IM.
    EXPECT_NE(record.find(" flags 11 ICMS 1800:1000LL:180LL ISS 500:2000LL:100LL fixed "), std::string::npos)
        << record;
    EXPECT_NE(record.find(" NF 2:\"SANGRIA\":3:300LL 5:\"RECARGA DE CELU\":9:900LL NF "), std::string::npos);
    EXPECT_NE(record.find(" RG 3:\"CAIXA\":12 means 2:\"Cheque\":0:100LL 3:\"Cartao\":1:200LL change"),
              std::string::npos);
}

TEST_F(ReportTest, AReportWhoseBodyHoldsAnUnknownCodeIsNotPrintedAndDerails) {
    ImageBuilder records;
    records.reportOpening(mfdimage::X_REPORT, reportFrame()).mfLetter(1).code(0x0777);
    // The records so far end with the two-byte code, so taking 2 from the image size gives the
    // code's own offset. It must be taken before reportClosing lengthens records.
    const size_t unknownAt = 108 + ImageBuilder().serialization(mfdimage::Serialization()).size() +
                             ImageBuilder().fiscalization(mfdimage::Fiscalization()).size() + records.size() - 2;
    records.reportClosing(reportFrame());
    // The run returns 2, and neither a header nor E16 is produced, yet the letter loaded before
    // the bad code stays in the analyser's state.
    EXPECT_EQ(readThird(records), 2);
    EXPECT_TRUE(named("vESPPrintHeader").empty());
    EXPECT_TRUE(named("vCTPSaveRegisterE16").empty());
    EXPECT_EQ(third().stEcf.cMfLetter, 1);
    char expected[64];
    // %08zX writes the size_t offset as eight upper-case hex digits, so an offset of 300 would
    // read Address:0x0000012C.
    std::snprintf(expected, sizeof expected, "Address:0x%08zX\nTemplate:0x0777", unknownAt);
    EXPECT_NE(derailLog().find(expected), std::string::npos) << derailLog();
}

// A day: a coupon of 10.00 on Ta paid 15.00 in cash, then a Z reduction
// whose body carries the day's date, the counters given and the rates,
// without daily totals.
ImageBuilder dayWithZ(int date, uint32_t couponCOO, uint32_t zCrz, const ImageBuilder& zBody) {
    ImageBuilder records;
    // Paying 1500 for a sale of 1000 leaves 500 of change, which later shows as the TROCO entry of
    // E18.
    records.couponStart(date, 36000).sale(sale(1000)).payment(1, 1500).couponEnd(date, 36060);
    ReportFrame f = reportFrame();
    f.startDate = f.endDate = date;
    // The reduction's COO is one after the coupon's: couponCOO 2 gives COO 3, the figure that
    // opens the RZ record.
    return records.zReduction(f, ImageBuilder()
                                     .journalDate(date, 0)
                                     .counters({couponCOO + 1, zCrz, 1, 0, 0, 0, 0, 0, 0, 0})
                                     .vatTable("aA", {1800, 500}, {})
                                     .append(zBody));
}

TEST_F(ReportTest, AZReductionClosesTheDay) {
    const uint8_t slips[3] = {};
    const uint8_t kinds[5] = {};
    ImageBuilder records;
    // The settings: counters with the CRZ 11 that the reduction will close as 12.
    records.settingsBlock(ImageBuilder()
                              .counters({1, 11, 1, 0, 0, 0, 0, 0, 0, 0})
                              .paymentMeans(slips, {"Dinheiro", "Cheque"})
                              .nonFiscalTotalizers(kinds, {"Sangria"})
                              .vatTable("aA", {1800, 500}, {}));
    records.append(dayWithZ(8421, 2, 12, ImageBuilder().dailyTotals({7000})));
    // With rangeByCOO off, header position 1 carries the CRZ 12 where the earlier tests saw a COO.
    rangeByCOO = false;
    ASSERT_EQ(readThird(records), 0);
    std::vector<std::string> names = callNames();
    const auto z = std::find(names.begin(), names.end(), "vCTPSaveRegisterE17");
    ASSERT_NE(z, names.end());
    // From the first E17, the 27 names fix the order: the closing's E17 and E18, the printed
    // reduction, E16 and R06, the work dates, then Sintegra's 60M, seven 60A, the item, 60D and
    // 60I, and last E01 and E02.
    EXPECT_EQ(std::vector<std::string>(z, z + 27),
              (std::vector<std::string>{
                  "vCTPSaveRegisterE17", "vCTPSaveRegisterE18", "vCTPSaveRegisterE18", "vCTPSaveRegisterE18",
                  "vESPPrintHeader", "vESPPrintRZ", "vESPPrintMemoryFull", "vESPPrintFooter", "vCTPSaveRegisterE16",
                  "vPAFSaveRegisterR06", "vCTPSetRegisterE12_WorkDate", "vPAFSetRegisterR02_WorkDate", "vSINSave60M",
                  "vSINSave60A", "vSINSave60A", "vSINSave60A", "vSINSave60A", "vSINSave60A", "vSINSave60A",
                  "vSINSave60A", "iSINAddItem", "vSINSave60D", "vSINSave60I", "vSINClear60DI", "vCTPSetRegisterE01",
                  "vCTPSetRegisterE02", "vCTPFillRegisterE02User"}));
    // E17 and E18 of the amounts before the reduction's body, change as "TROCO".
    EXPECT_EQ(named("vCTPSaveRegisterE17"),
              (std::vector<std::string>{"vCTPSaveRegisterE17(8420, 12, \"ZA010000000000012345\", '\\0', "
                                        "\"ZAVRO FS-700\", \"000012\", \"Sangria\", \"0000000000000\")"}));
    const auto e18 = argsOf("vCTPSaveRegisterE18");
    ASSERT_EQ(e18.size(), 3u);
    // Dinheiro holds the 1500 paid, Cheque nothing, and TROCO the 500 of change, each written as
    // 13 digits.
    EXPECT_EQ(e18[0][6] + e18[0][7], "\"Dinheiro\"\"0000000001500\"");
    EXPECT_EQ(e18[1][6] + e18[1][7], "\"Cheque\"\"0000000000000\"");
    EXPECT_EQ(e18[2][6] + e18[2][7], "\"TROCO\"\"0000000000500\"");
    // Number 12 everywhere, the key of the range by CRZ too.
    const auto header = argsOf("vESPPrintHeader").back();
    EXPECT_EQ(header[1] + "/" + header[2] + "/" + header[3], "12/2/5");
    const std::string rz = recordOf(argsOf("vESPPrintRZ").at(0));
    EXPECT_EQ(rz.substr(0, 18), "{COO 3 CRZ 12 CRO ");
    EXPECT_NE(rz.find(" day 8421 GT "), std::string::npos);
    // The RZ call's second argument is the closed CRZ 12, the same number that follows COO 3 in
    // its record.
    EXPECT_EQ(argsOf("vESPPrintRZ").at(0)[1], "12");
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(0),
              (std::vector<std::string>{"8421", "12", "\"ZA010000000000012345\"", "'\\0'", "\"ZAVRO FS-700\"", "3",
                                        "0", "0", "0", "12", "\"RZ\"", "\"20230121\"", "\"080100\""}));
    EXPECT_EQ(argsOf("vPAFSaveRegisterR06").at(0)[9], "\"RZ\"");
    EXPECT_EQ(named("vCTPSetRegisterE12_WorkDate"),
              (std::vector<std::string>{"vCTPSetRegisterE12_WorkDate(8421, 12, \"000012\", \"20230121\")"}));
    EXPECT_EQ(named("vPAFSetRegisterR02_WorkDate"),
              (std::vector<std::string>{"vPAFSetRegisterR02_WorkDate(8421, 12, \"000012\", \"20230121\")"}));
    // 60M from the first COO of the day, 60A of the rates and the totals.
    EXPECT_EQ(named("vSINSave60M"),
              (std::vector<std::string>{"vSINSave60M(8421, 1, 3, 12, 1, 7000LL, 1000LL)"}));
    // In the 60M above, 1 and 3 are the day's first COO and the reduction's COO, 12 is the CRZ,
    // and 7000 is the daily total given in the body. One 60A follows per label: the rate in use,
    // 1800, then the six fixed labels.
    std::vector<std::string> labels;
    for (const auto& a : argsOf("vSINSave60A")) labels.push_back(a[2]);
    EXPECT_EQ(labels, (std::vector<std::string>{"\"1800\"", "\"F\"", "\"I\"", "\"N\"", "\"ISS\"", "\"CANC\"",
                                                "\"DESC\""}));
    EXPECT_EQ(named("iSINAddItem"),
              (std::vector<std::string>{"iSINAddItem(8421, 2, 12, 1, \"0001\", 1000LL, \"ARROZ\", \"UN\", 1000LL, "
                                        "1000LL, \"1800\", 180LL)"}));
    // The next day starts after the reduction's COO, with nothing of this one.
    EXPECT_EQ(third().riDayFirstCOO(), 4);
    EXPECT_EQ(third().stDaily.llGrossSale, 0);
    EXPECT_EQ(third().astPaymentMeans[0].llAmount, 0);
    EXPECT_EQ(third().astVat[0].llDayTotal, 0);
    EXPECT_FALSE(third().bItemSold(1));
}

// Until the first day opening writes records 10 and 11, the Sintegra writer
// is told the identity known so far: by the serialization, by the
// fiscalization and, with the ECF number of its body (the establishment's
// "007"), by the Z reduction of a day whose opening the image does not
// hold, before that day's 60M. The opening gives it once more and asks for
// records 10 and 11; the next day's reduction gives nothing.
TEST_F(ReportTest, TheSintegraIdentityIsGivenUntilTheFirstDayOpening) {
    // The establishment in the body supplies the ECF number "007" that the later identity calls
    // carry.
    const ImageBuilder body = ImageBuilder().establishment(mfdimage::Establishment());
    ImageBuilder records;
    records.append(dayWithZ(8421, 1, 1, body));
    ReportFrame opening = reportFrame();
    opening.startDate = opening.endDate = 8422;
    records.openDay(opening, ImageBuilder());
    records.append(dayWithZ(8422, 3, 2, body));
    ASSERT_EQ(readThird(records), 0);
    const std::string user = "\"12.345.678/0001-95\", \"110042490114\")";
    // The first call, from the serialization, has only the serial. The second, from the
    // fiscalization, adds the user's two registrations. The last two add "007": one from the first
    // reduction and one from the day opening.
    EXPECT_EQ(named("iSINSetECFid"), (std::vector<std::string>{
                                         "iSINSetECFid(\"ZA010000000000012345\", \"\", \"\", \"\")",
                                         "iSINSetECFid(\"ZA010000000000012345\", \"\", " + user,
                                         "iSINSetECFid(\"ZA010000000000012345\", \"007\", " + user,
                                         "iSINSetECFid(\"ZA010000000000012345\", \"007\", " + user,
                                     }));
    std::vector<std::string> sintegra;
    for (const std::string& name : callNames())
        if (name == "vSINSave60M" || name == "vSINSave10" || name == "vSINSave11") sintegra.push_back(name);
    // Records 10 and 11 are written once, between the two days' 60M.
    EXPECT_EQ(sintegra, (std::vector<std::string>{"vSINSave60M", "vSINSave10", "vSINSave11", "vSINSave60M"}));
    std::vector<std::string> order;
    for (const std::string& call : calls()) {
        const std::string name = call.substr(0, call.find('('));
        if (name == "iSINSetECFid" || name == "vSINSave60M") order.push_back(name);
    }
    // The identity comes before the first 60M, and before the second day's 60M only because of the
    // opening; the second reduction adds none.
    EXPECT_EQ(order, (std::vector<std::string>{"iSINSetECFid", "iSINSetECFid", "iSINSetECFid", "vSINSave60M",
                                               "iSINSetECFid", "vSINSave60M"}));
}

TEST_F(ReportTest, TheSecondZReductionOfAnImageStartsFromTheFirstOnesCOO) {
    ImageBuilder records;
    records.append(dayWithZ(8421, 1, 1, ImageBuilder()));
    records.append(dayWithZ(8422, 3, 2, ImageBuilder()));
    // Each day's 60M has its own first and closing COO, 1–2 and 3–4, and its own gross of 1000,
    // while the last figure goes from 1000 to 2000.
    ASSERT_EQ(readThird(records), 0);
    // The gross sale of each day is its own coupon's; each day's items once.
    EXPECT_EQ(named("vSINSave60M"), (std::vector<std::string>{"vSINSave60M(8421, 1, 2, 1, 1, 1000LL, 1000LL)",
                                                              "vSINSave60M(8422, 3, 4, 2, 1, 1000LL, 2000LL)"}));
    const auto items = argsOf("iSINAddItem");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0][1] + "/" + items[0][2], "1/1");
    EXPECT_EQ(items[1][1] + "/" + items[1][2], "3/2");
    const auto e18 = argsOf("vCTPSaveRegisterE18");
    // Position 5 is the CRZ 2 in six digits, and the change is 500, not the 1000 that both days
    // would sum to.
    EXPECT_EQ(e18.back()[5] + e18.back()[7], "\"000002\"\"0000000000500\"");  // the second day's change alone
}

TEST_F(ReportTest, AZReductionOfAKind3ReadingIsItsOpeningAlone) {
    ImageBuilder records;
    // The settings' COO 10 and CRZ 4 come out in E16 as 11 and 5, each stepped once.
    records.settingsBlock(ImageBuilder().counters({10, 4, 1, 0, 0, 0, 0, 0, 0, 0}))
        .kind3ZReduction(reportFrame())
        .powerFail(8421, 100);
    ASSERT_EQ(readThird(records, true), 0);
    EXPECT_EQ(callNames().at(0), "vCTPSaveRegisterE16");
    // The kind-3 reduction gives E16 no frame dates: its date and time texts are 8 and 6 spaces.
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(0),
              (std::vector<std::string>{"8420", "5", "\"ZA010000000000012345\"", "'\\0'", "\"ZAVRO FS-700\"", "11", "0",
                                        "0", "0", "5", "\"RZ\"", "\"        \"", "\"      \""}));
    // The 7 bytes consumed, the next code is read where it stands.
    EXPECT_EQ(callNames().at(1), "vESPPrintPowerFail");
    EXPECT_TRUE(named("vCTPSaveRegisterE17").empty());
    EXPECT_TRUE(named("vCTPSaveRegisterE18").empty());
    EXPECT_TRUE(named("vSINSave60M").empty());
    EXPECT_TRUE(named("vSINSave60A").empty());
    EXPECT_TRUE(named("vESPPrintHeader").empty());
}

TEST_F(ReportTest, AFiscalMemoryReadingPrintsItsFrameAndRegistersMF) {
    ImageBuilder records;
    // Two readings in a row; the second is given no operator name.
    records.settingsBlock(ImageBuilder().counters({20, 1, 1, 0, 0, 0, 0, 0, 0, 0}))
        .memoryReading(reportFrame(), "JOS\x90 DA SILVA SAURO PEREIRA")
        .memoryReading(reportFrame());
    ASSERT_EQ(readThird(records), 0);
    const std::vector<std::string> names = callNames();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"vESPPrintHeader", "vESPPrintFooter", "vCTPSaveRegisterE16",
                                        "vPAFSaveRegisterR06", "vESPPrintHeader", "vESPPrintFooter"}));
    // COO 21 is the settings' 20 stepped once by the reading.
    const auto header = argsOf("vESPPrintHeader").at(0);
    // The settings leave the COO they carry; the reading's header steps it.
    EXPECT_EQ(header[1] + "/" + header[2] + "/" + header[3], "21/4/8");
    // The operator's name whole and not converted, in the footer.
    EXPECT_EQ(argsOf("vESPPrintFooter").at(0)[9], "\"JOS\x90 DA SILVA SAURO PEREIRA\"");
    EXPECT_NE(argsOf("vESPPrintHeader").at(0)[6].find("last 21}"), std::string::npos);
    // The second reading's E16 has COO 22, one past the first reading's 21, and the type "MF".
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(1),
              (std::vector<std::string>{"8420", "2", "\"ZA010000000000012345\"", "'\\0'", "\"ZAVRO FS-700\"", "22", "0",
                                        "0", "0", "0", "\"MF\"", "\"20230121\"", "\"080100\""}));
    EXPECT_EQ(argsOf("vPAFSaveRegisterR06").at(1)[9], "\"MF\"");
}

// ---- Generations 1 and 2 ----

TEST_F(ReportTest, OlderReportFramesTakeTheirDatesFromTheLongFormsOrTheStatus) {
    struct Case {
        const char* name;
        bool longForm;
        uint8_t status;
        int startTime;
        const char* headerDateTime;  // date, time
        const char* e16DateTime;
    };
    // The E16 texts follow the header date. Since 8421 is 20230121, 8500 is 79 days later,
    // 20230410, and 8422 and 8420 are 20230122 and 20230120. The time is in every case the end
    // time 50960, which is 14:09:20.
    const Case cases[] = {
        {"long forms: the dates in the frame", true, 0x00, 50000, "8500/50000", "\"20230410\"/\"140920\""},
        {"short forms: the journal date plus the status days, the afternoon bit", false, 0x40, 50000,
         "8422/50000", "\"20230122\"/\"140920\""},
        {"short forms in the morning", false, 0x00, 3600, "8420/3600", "\"20230120\"/\"140920\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFrame f = reportFrame();
        // The frame date 8500 reaches the header only with long forms. Short forms give 8422 or
        // 8420 instead, from the status and the start time.
        f.startDate = f.endDate = 8500;
        f.status = f.endStatus = c.status;
        f.startTime = c.startTime;
        f.endTime = 50960;
        ASSERT_EQ(readOlder(ImageBuilder().olderXReport(f, ImageBuilder(), c.longForm)), 0);
        const auto header = argsOf("vESPPrintHeader").at(0);
        EXPECT_EQ(header[7] + "/" + header[8], c.headerDateTime);
        const auto e16 = argsOf("vCTPSaveRegisterE16").at(0);
        EXPECT_EQ(e16[11] + "/" + e16[12], c.e16DateTime);
        EXPECT_EQ(e16[10], "\"LX\"");
    }
}

TEST_F(ReportTest, TwentyOlderRatesFillTheRecordsEighteenSlots) {
    std::vector<std::pair<char, int>> rates;
    // Twenty rates of code 'c', from 100 to 119. Only the first 18, 100 to 117, fit the record,
    // each with a zero base and a zero tax.
    for (int i = 0; i < 20; ++i) rates.emplace_back('c', 100 + i);
    ASSERT_EQ(readOlder(ImageBuilder().olderXReport(reportFrame(), ImageBuilder().olderVatTable(rates), true)), 0);
    const std::string record = recordOf(argsOf("vESPPrintLX").at(0));
    const size_t from = record.find(" ICMS ", record.find(" flags "));
    const size_t to = record.find(" ISS ", from);
    ASSERT_NE(to, std::string::npos);
    std::string slots;
    for (int i = 0; i < 18; ++i) slots += " " + std::to_string(100 + i) + ":0LL:0LL";
    // from + 5 skips " ICMS" but keeps the space after it, which matches the leading space of each
    // expected slot.
    EXPECT_EQ(record.substr(from + 5, to - from - 5), slots);
}

TEST_F(ReportTest, AnOlderZReductionHasNoBodyAndStepsTheCRZ) {
    ImageBuilder records;
    records.olderCouponStart(36000, 0, 8421).olderSale(sale(1000)).payment(1, 1500).olderCouponEnd(36060, 0, 8421);
    records.olderZReduction(reportFrame(), "JOS\x90", 0x02, true);
    ASSERT_EQ(readOlder(records), 0);
    // E17 and E18 first; the reduction number is the day's CRZ, 1.
    EXPECT_EQ(callNames().front(), "vCTPSaveRegisterE14");
    const auto e18 = argsOf("vCTPSaveRegisterE18");
    ASSERT_EQ(e18.size(), 1u);  // the older image names no means
    // The only E18 entry is the change, 1500 paid less the 1000 sale, under CRZ 1.
    EXPECT_EQ(e18[0][5] + e18[0][6] + e18[0][7], "\"000001\"\"TROCO\"\"0000000000500\"");
    const auto header = argsOf("vESPPrintHeader").back();
    // The header shows the CRZ already stepped to 2, while the RZ record keeps the day's CRZ 1.
    EXPECT_NE(header[6].find("{COO 2 CRZ 2 "), std::string::npos) << header[6];
    EXPECT_EQ(recordOf(argsOf("vESPPrintRZ").at(0)).substr(0, 13), "{COO 2 CRZ 1 ");
    // The operator whole, not converted; the flag byte read.
    EXPECT_EQ(argsOf("vESPPrintFooter").back()[9], "\"JOS\x90\"");
    EXPECT_EQ(argsOf("vESPPrintMemoryFull").at(0)[4], "true");
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(0)[9], "1");
    // The older 60M is dated 8420, with COO 1 to 2, CRZ 1 and a gross of 1000.
    EXPECT_EQ(named("vSINSave60M"), (std::vector<std::string>{"vSINSave60M(8420, 1, 2, 1, 0, 1000LL, 1000LL)"}));
    EXPECT_EQ(argsOf("iSINAddItem").at(0)[2], "1");
    // After the reduction the analyser's CRZ is 2.
    EXPECT_EQ(older().stCounters.iCRZ, 2);
    EXPECT_EQ(older().stCounters.aiFurther[20], 3);
}

}  // namespace
}  // namespace mfdcalls
