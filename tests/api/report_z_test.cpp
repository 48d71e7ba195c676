// The Z report through its exports: the date and time sent (the caller's or
// the printer's clock brought into step with the host's, in a fixed time
// zone with and without daylight saving), the mode options, the new Z
// counter, the record kept in "LReductionData.dat" and read back, the day
// journal's records of the report, and the host-side work that the report
// completes when the counters cannot be read after it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "crypto_helpers.h"
#include "day_close_fixture.h"
#include "writers/JournalLayout.h"

using namespace dayclosetest;
using documenttest::Step;
using journaltest::LogEntry;

namespace {

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

std::string zeros(size_t n) { return std::string(n, '0'); }

// What a command writes to its standard output, bytes as they are.
std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// A number as n digits.
std::string digits(long long value, int n) {
    std::string text = std::to_string(value);
    return std::string(static_cast<size_t>(n) - text.size(), '0') + text;
}

// The record of the Z report that the fixture's printer makes, as the file
// keeps it: date and time of the report, journal number, the counters (COO
// and CRZ of the report), the grand total, voids, discounts and increases of
// the accumulators, the tax-rate rows (Ta 18%, Sa 5%, the six pseudo rates),
// the two non-fiscal totalizers, the rate count and the journal date; then
// the serial number.
std::string expectedFile() {
    std::string f = "15032024" "183000" "000007";
    f += "000123" "000123" "000002" "000030" "000004" "000005" "000006" "000070" "000008" "000009" "000011";
    f += digits(666, 18);
    for (int field : {8, 11, 17, 9, 12, 18, 14, 15, 19}) f += digits(field * 111LL, 17);
    f += "T1800" "S0500" "F    " "I    " "N    " "FS   " "IS   " "NS   " + repeat("     ", 16);
    f += std::string(6, ' ');
    f += digits(150000, 17) + digits(20000, 17);
    for (int field = 21; field <= 26; ++field) f += digits(field * 111LL, 17);
    f += repeat(zeros(17), 16);
    f += std::string(26, ' ');
    f += "0000000000500" "0003" "0000000001200" "0002" + repeat(zeros(13) + zeros(4), 18);
    f += "02" "15032024";
    f += apitest::SERIAL;
    return f;
}

// The journal totals (6/33) of the rebuilt data: count, COO, CRO, total,
// eighteen partial totals (partial total k is k x step), date, time, grand
// total, then the rate pairs.
std::vector<std::string> totalsAnswer(long long step, const std::vector<std::string>& pairs) {
    std::vector<std::string> fields = {"3", "122", "2", "123456"};
    for (int k = 1; k <= 18; ++k) fields.push_back(std::to_string(k * step));
    fields.insert(fields.end(), {"15032024", "183000", "666"});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    return fields;
}

// The rebuilt data of the current CRZ 123: the 'T' answer's date, time, COO,
// CRO, grand total and partial totals 7 to 15 (steps of 100); its two rate
// entries; of the 'S' answer (steps of 10) the entry that follows them and,
// as the last answer received, partial totals 1 to 6 for the pseudo rates.
std::string expectedRebuilt() {
    std::string r = "15032024" "183000" "??????" "000122" "000123" "000002" + std::string(48, '?');
    r += "0" + digits(666, 17);
    for (int k = 7; k <= 15; ++k) r += "0000" + digits(k * 100, 13);
    r += "T1800" "T0700" "S0100" "F    " "I    " "N    " "FS   " "IS   " "NS   " + repeat("     ", 15);
    r += std::string(6, ' ');
    r += "0000" + digits(150000, 13) + "0000" + digits(7000, 13) + "0000" + digits(1000, 13);
    for (int k = 1; k <= 6; ++k) r += "0000" + digits(k * 10, 13);
    r += repeat(zeros(17), 15);
    r += std::string(26, ' ');
    r += std::string(20 * 17, '?');
    r += "03" "????????";
    return r;
}

class ReportZ : public DayCloseTest {
protected:
    void SetUp() override {
        DayCloseTest::SetUp();
        logAt(1);
    }

    // The Z report with the caller's date and time and no mode option.
    int reportZ(const char* date = "15032024", const char* time = "183000") {
        return ZAVRO_RelatorioFiscal_ReducaoZ(Arg(date), Arg(time), 'x', crz);
    }

    char crz[8] = "x";
};

// ---- Date and time ----

TEST_F(ReportZ, PrinterClockGoesOutInStepWithTheHost) {
    struct Case {
        const char* name;
        const char* zone;
        time_t host;
        const char* printerDate;
        const char* printerTime;
        std::vector<std::string> sent;
        std::string clockLine;
        bool waits;
    } const cases[] = {
        // 15/03/2024 10:15:00 in Brasília is 1710508500.
        {"printer behind the host", TZ_STANDARD, 1710508600, "15032024", "101500", {"15032024", "101505"},
         "PcT 1710508600\t\tRtcT 1710508500\t\tNewRtcT 1710508505", false},
        {"printer with the host", TZ_STANDARD, 1710508500, "15032024", "101500", {"15032024", "101505"},
         "PcT 1710508500\t\tRtcT 1710508500\t\tNewRtcT 1710508505", false},
        {"printer ahead of the host", TZ_STANDARD, 1710508400, "15032024", "101500", {"15032024", "101500"},
         "PcT 1710508400\t\tRtcT 1710508500\t\tNewRtcT 1710508500", true},
        {"the clock's seconds carry over", TZ_STANDARD, 1710511200, "15032024", "105958", {"15032024", "110003"},
         "PcT 1710511200\t\tRtcT 1710511198\t\tNewRtcT 1710511203", false},
        // 15/01/2024 10:15:00 under daylight saving (UTC-2) is 1705320900.
        {"daylight saving", TZ_SUMMER, 1705321000, "15012024", "101500", {"15012024", "101505"},
         "PcT 1705321000\t\tisdst_deactivated\t\tRtcT 1705320900\t\tNewRtcT 1705320905", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTimeZone(c.zone);
        pinHostClock(c.host);
        clock(c.printerDate, c.printerTime);
        const long long before = CLK_Monotonic_Ms();
        EXPECT_EQ(ZAVRO_RelatorioFiscal_RZEx(0), 0);
        const long long waited = CLK_Monotonic_Ms() - before;
        EXPECT_EQ(reportStep(), (Step{"0801", "0005", c.sent}));
        EXPECT_EQ(clockLine(), c.clockLine);
        if (c.waits)
            EXPECT_GE(waited, 5000);
        else
            EXPECT_LT(waited, 5000);
    }
}

TEST_F(ReportZ, PrinterAheadIsWaitedForInRealTime) {
    CLK_Set_Sleep_Skipped(false);
    pinHostClock(1710508400);
    clock("15032024", "101500");
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(ZAVRO_RelatorioFiscal_RZEx(2), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(reportStep(), (Step{"0801", "0001", {"15032024", "101500"}}));
}

TEST_F(ReportZ, CallersDateAndTimeGoOutInTheirFullForm) {
    struct Case {
        const char* date;
        const char* time;
        std::vector<std::string> sent;
        const char* dateAfter;  // the caller's text after the call
        const char* timeAfter;
    } const cases[] = {
        {"31122024", "235959", {"31122024", "235959"}, "31122024", "235959"},
        {"31/12/2024", "23:59:59", {"31122024", "235959"}, "31122024", "235959"},
        {"311224", "235959", {"31122024", "235959"}, "311224", "235959"},
        {"31/12/24", "000000", {"31122024", "000000"}, "31122024", "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        std::string date = c.date;
        std::string time = c.time;
        EXPECT_EQ(ZAVRO_RelatorioFiscal_ReducaoZ(&date[0], &time[0], 'x', crz), 0);
        EXPECT_EQ(reportStep(), (Step{"0801", "0001", c.sent}));
        EXPECT_EQ(clockLine(), "") << "no clock line but the empty one";
        EXPECT_STREQ(date.c_str(), c.dateAfter);
        EXPECT_STREQ(time.c_str(), c.timeAfter);
    }
}

TEST_F(ReportZ, NullOrEmptyDateAndTimeTakeThePrinterClock) {
    // Host and printer both at 15/03/2024 18:31:00: the printer is not ahead.
    const std::vector<std::string> sent = {"15032024", "183105"};
    EXPECT_EQ(ZAVRO_RelatorioFiscal_RZ(nullptr, nullptr, 2, crz), 0);
    EXPECT_EQ(reportStep(), (Step{"0801", "0001", sent}));
    EXPECT_EQ(ZAVRO_RelatorioFiscal_RZ(Arg(""), Arg(""), 2, crz), 0);
    EXPECT_EQ(reportStep(), (Step{"0801", "0001", sent}));
    EXPECT_EQ(ZAVRO_RelatorioFiscal_ReducaoZ(nullptr, Arg("101500"), 'x', crz), 0);
    EXPECT_EQ(reportStep(), (Step{"0801", "0001", sent}));
}

TEST_F(ReportZ, ModeLettersAndCodesAddTheirOptions) {
    struct Case {
        const char* name;
        std::function<int()> call;
        const char* extension;
    } const cases[] = {
        {"e", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("15032024"), Arg("183000"), 'e', crz); }, "0003"},
        {"E", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("15032024"), Arg("183000"), 'E', crz); }, "0003"},
        {"s", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("15032024"), Arg("183000"), 's', crz); }, "0005"},
        {"S", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("15032024"), Arg("183000"), 'S', crz); }, "0005"},
        {"x", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("15032024"), Arg("183000"), 'x', crz); }, "0001"},
        {"mode 0", [&] { return ZAVRO_RelatorioFiscal_RZ(Arg("15032024"), Arg("183000"), 0, crz); }, "0005"},
        {"mode 1", [&] { return ZAVRO_RelatorioFiscal_RZ(Arg("15032024"), Arg("183000"), 1, crz); }, "0003"},
        {"mode 2", [&] { return ZAVRO_RelatorioFiscal_RZ(Arg("15032024"), Arg("183000"), 2, crz); }, "0001"},
        {"mode 7", [&] { return ZAVRO_RelatorioFiscal_RZ(Arg("15032024"), Arg("183000"), 7, crz); }, "0001"},
        {"clock, mode 1", [] { return ZAVRO_RelatorioFiscal_RZEX(1); }, "0003"},
        {"clock, mode 2", [] { return CZAVRO_RelatorioFiscal_RZEX(2); }, "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(reportStep().extension, c.extension);
    }
}

TEST_F(ReportZ, NewCounterAndResultLines) {
    EXPECT_EQ(ZAVRO_RelatorioFiscal_ReducaoZ(Arg("15032024"), Arg("183000"), 'x', crz), 0);
    EXPECT_STREQ(crz, "0123");
    EXPECT_EQ(dayLogLines().back(), "HLO {\"0\", \"0123\"}");
    countersAround(122, 122);
    EXPECT_EQ(ZAVRO_RelatorioFiscal_RZ(Arg("15032024"), Arg("183000"), 2, crz), 0);
    EXPECT_STREQ(crz, "0123");
    EXPECT_EQ(dayLogLines().back(), "HLO {\"0\", \"0123\"}");

    const size_t before = dayLogLines().size();
    EXPECT_EQ(CZAVRO_RelatorioFiscal_RZEX(0), 0);
    const std::vector<std::string> lines = dayLogLines();
    ASSERT_EQ(lines.size(), before + 3);
    EXPECT_EQ(lines[before], "HLI ZAVRO_RelatorioFiscal_RZEx");
    EXPECT_EQ(lines[before + 1], "HLI {\"0\"}");
    EXPECT_EQ(lines[before + 2], "HLO {\"0\"}");
}

TEST_F(ReportZ, RefusedArgumentsSendNothing) {
    struct Case {
        const char* name;
        std::function<int()> call;
        const char* validation;
    } const cases[] = {
        {"no such day", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("32122024"), Arg("120000"), 'x', crz); },
         "0201"},
        {"a date cut to its form", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("31/12/20245"), Arg("1200"), 'x', crz); },
         "0201"},
        {"no such time", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("31122024"), Arg("246000"), 'x', crz); },
         "0302"},
        {"no counter output", [] { return ZAVRO_RelatorioFiscal_ReducaoZ(Arg("31122024"), Arg("120000"), 'x', nullptr); },
         "0103"},
        {"a date longer than its field",
         [&] { return ZAVRO_RelatorioFiscal_RZ(Arg("31122024" + std::string(50, ' ')), Arg("120000"), 2, crz); },
         "0201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(crz, "x");
        EXPECT_EQ(c.call(), 1);
        EXPECT_EQ(statusRecord().substr(0, 4), c.validation);
    }
    EXPECT_STREQ(crz, "") << "cleared by the last call";
    EXPECT_EQ(sent("0801"), 0u);
    EXPECT_FALSE(zavrotest::fileExists(LAST_REDUCTION));
}

// ---- The last Z report's data ----

TEST_F(ReportZ, LastReductionFileKeepsTheReport) {
    ASSERT_EQ(reportZ(), 0);
    const std::string file = expectedFile();
    ASSERT_EQ(file.size(), 1187u);
    EXPECT_EQ(zavrotest::readFile(LAST_REDUCTION), file);
    // Beside the day journal's log and archive, made by the day's files.
    std::vector<std::string> names = zavrotest::listDir(apitest::PRINTER_FOLDER);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n == "temp_ctp.log" || n.rfind("ZADAT_", 0) == 0; }),
                names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LReductionData.dat", "Temp"})) << "no temporary file is left";

    char data[1168 + 8];
    std::memset(data, '#', sizeof data);
    EXPECT_EQ(ZAVRO_Obter_Dados_Ultima_RZ(data), 0);
    EXPECT_EQ(std::string(data), file.substr(0, 1167));
    EXPECT_EQ(dayLogLines().back(), "HLO {\"0\", \"" + file.substr(0, 1167) + "\"}");
}

TEST_F(ReportZ, OtherFilesAreRebuiltFromTheJournalTotals) {
    printer.script(zavrocmd::COUNTERS.pszCode, "*", counterReply(123, 123));
    journalTotals(totalsAnswer(100, {"1800", "150000", "0700", "7000"}),
                  totalsAnswer(10, {"0500", "20000", "0200", "3000", "0100", "1000"}));
    const std::string current = expectedFile();
    std::string otherPrinter = current;
    otherPrinter.replace(1167, 20, "ZA0109BR000000009999");
    std::string otherCRZ = current;
    otherCRZ.replace(26, 6, "000122");
    const std::string rebuilt = expectedRebuilt();
    ASSERT_EQ(rebuilt.size(), 1167u);
    const struct {
        const char* name;
        std::string file;
        std::string data;
    } cases[] = {
        {"another printer's file", otherPrinter, rebuilt},
        {"an earlier Z report's file", otherCRZ, rebuilt},
        {"a file shorter than its CRZ", current.substr(0, 30), rebuilt},
        {"a file whose CRZ is not a number", current.substr(0, 26) + "0001 3" + current.substr(32), rebuilt},
        {"a file whose first line ends before another serial number",
         current.substr(0, 1167) + "\nZA0109BR000000009999", current.substr(0, 1167)},
        {"this printer's file of the current CRZ", current, current.substr(0, 1167)},
    };
    ASSERT_EQ(iCreatePath(apitest::PRINTER_FOLDER.c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zavrotest::writeFile(LAST_REDUCTION, c.file);
        char data[1168] = "";
        EXPECT_EQ(ZAVRO_Obter_Dados_Ultima_RZ(data), 0);
        EXPECT_EQ(std::string(data), c.data);
    }
    EXPECT_EQ(lastStepOf("090D").texts, std::vector<std::string>{"0123"}) << "the current CRZ's last four digits";
    std::remove(LAST_REDUCTION.c_str());
    char data[1168] = "";
    EXPECT_EQ(ZAVRO_Obter_Dados_Ultima_RZ(data), 0);
    EXPECT_EQ(std::string(data), rebuilt) << "no file";
    EXPECT_EQ(framesOf("090D", "0000"), 5u);
    EXPECT_EQ(framesOf("090D", "0001"), 5u);
}

TEST_F(ReportZ, RebuiltWithoutTheSecondTotals) {
    printer.script(zavrocmd::COUNTERS.pszCode, "*", counterReply(123, 123));
    journalTotals(totalsAnswer(100, {"1800", "150000"}), {});
    printer.script(zavrocmd::JOURNAL_TOTAL.pszCode, "0001", reply({}, 0x0200));
    std::string expected = "15032024" "183000" "??????" "000122" "000123" "000002" + std::string(48, '?');
    expected += "0" + digits(666, 17);
    for (int k = 7; k <= 15; ++k) expected += "0000" + digits(k * 100, 13);
    expected += "T1800" "F    " "I    " "N    " "FS   " "IS   " "NS   " + repeat("     ", 17) + std::string(6, ' ');
    expected += "0000" + digits(150000, 13);
    for (int k = 1; k <= 6; ++k) expected += "0000" + digits(k * 100, 13);
    expected += repeat(zeros(17), 17) + std::string(26, ' ') + std::string(340, '?') + "01" "????????";
    char data[1168] = "";
    EXPECT_EQ(ZAVRO_Obter_Dados_Ultima_RZ(data), 1) << "the second query's result";
    EXPECT_EQ(std::string(data), expected);

    printer.script(zavrocmd::JOURNAL_TOTAL.pszCode, "0000", reply({}, 0x0200));
    std::strcpy(data, "kept");
    EXPECT_EQ(ZAVRO_Obter_Dados_Ultima_RZ(data), 1);
    EXPECT_STREQ(data, "kept") << "nothing written without the first totals";
}

// ---- The day journal ----

TEST_F(ReportZ, DayJournalGetsTheReportsRecords) {
    // The fiscal memory cannot be read: the day's files are not made and the
    // journal stays as the report left it.
    ReplySpec naks;
    naks.fault = zavrotest::Fault::Nak;
    printer.script(zavrocmd::MF_READING_BINARY.pszCode, "*", naks);
    ASSERT_EQ(reportZ(), 0);
    const std::string b = journalBytes();
    ASSERT_GT(b.size(), journal::LOG_BASE);

    // Totalizers: the non-fiscal ones, the payment means and the change,
    // under the report's CRZ.
    struct Totalizer {
        size_t at;
        char tag;
        std::string name;
        int64_t value;
    } const totalizers[] = {
        {193600, 'E', "Sangria        ", 500},       {193600 + 29, 'E', "Suprimento     ", 1200},
        {194209, 'U', "Dinheiro       ", 15000},     {194209 + 29, 'U', "Cartao         ", 5000},
        {194209 + 58, 'U', "TROCO          ", 20 * 111},
    };
    for (const Totalizer& t : totalizers) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(b.at(t.at), t.tag);
        EXPECT_EQ(journaltest::u32At(b, t.at + 1), 123u);
        EXPECT_EQ(b.substr(t.at + 5, 15), t.name);
        EXPECT_EQ(journaltest::i64At(b, t.at + 21), t.value);
    }
    EXPECT_EQ(b.at(193600 + 58), '\0');
    EXPECT_EQ(b.at(194209 + 87), '\0');

    // One "RZ" record: the report's own COO, CRZ, date and time.
    const std::vector<LogEntry> log = journalLog();
    ASSERT_EQ(journaltest::tagsOf(log), "T");
    const journal::OtherDocRecord rz = documenttest::otherDocOf(log[0]);
    EXPECT_EQ(rz.coo, 123);
    EXPECT_EQ(rz.crz, 123);
    EXPECT_EQ(log[0].record.substr(20, 16), "RZ20240315183000");

    // Register E11's counters and the day's final data in the header.
    const struct {
        size_t at;
        std::string text;
    } fields[] = {
        {297, digits(666, 18)},                      // grand total
        {316, "000002"},                             // CRO
        {335, std::string(19, ' ') + "90000"},       // the last Z report's gross sale
        {360, "000123"},                             // CRZ
        {367, "000123"}, {374, "000030"}, {381, "000070"}, {388, "000000"}, {395, "000000"},
        {402, "000006"}, {409, "000000"}, {416, "000009"},  // COO, GNF, CCF, -, -, GRG, -, counter 10
        {423, "20240315"}, {432, "183100"},          // the printer's clock after the report
    };
    for (const auto& field : fields) EXPECT_EQ(b.substr(field.at, field.text.size()), field.text) << field.at;
}

// After the report of a day opened by the library the fiscal-memory
// increment is read into the printer's "Temp/" folder and the day's files are
// generated from the journal, which goes into its archive.
TEST_F(ReportZ, TheReportReadsTheIncrementAndGeneratesTheDayFiles) {
    const std::string record = std::string("\x17\0\0\0", 4) + std::string("\x10\0\0\0", 4) +
                               std::string("\x20\0\0\0", 4) + std::string("\x02\0", 2) + "ab";
    printer.scriptSequence(zavrocmd::MF_READING_BINARY.pszCode, "0000",
                           {reply({"23", "16", "32", "2", "ab"}), reply({"0", "0", "0", "0", ""})});
    ASSERT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
    countersAround(122, 122);
    ASSERT_EQ(reportZ(), 0);
    EXPECT_EQ(zavrotest::readFile(apitest::PRINTER_FOLDER + "Temp/temp_mf_inc.bin"), record);
    const std::string log = zavrotest::readFile(apitest::PRINTER_FOLDER + "temp_ctp.log");
    EXPECT_EQ(log.rfind("ARQUIVO COTEPE GERADO COM SUCESSO", 0), 0u) << log;
    const std::string cotepe = clsZavroInterface.clsDayJournal.szLastCotepeFile();
    ASSERT_FALSE(cotepe.empty());
    EXPECT_TRUE(zavrotest::fileExists(cotepe));
    EXPECT_FALSE(zavrotest::fileExists(JOURNAL)) << "the journal was archived";
    EXPECT_EQ(zavrotest::readFile(LAST_REDUCTION), expectedFile());
}

// The Z of a day with RJSSER16 and PAF-ECF on: the journal-only COTEPE file
// (the ECF's letters and the day's code) is made first, then the PAF-ECF
// file (national code, serial number, date).
class ReportZSplitPath : public ReportZ {
protected:
    static constexpr char DETAIL_FILE[] = "ZA001234.F3O.TXT";
    static constexpr char PAF_FILE[] = "000000BR00000000123415032024.txt";
    const std::string keys = std::string(ZAVRO_TEST_SOURCE_DIR) + "/../interface/ead_keys/builtin_public.pem";

    void closeTheDay() {
        clsZavroInterface.dwZavroEnableCAT52(0);
        clsZavroInterface.dwZavroEnableRJSSER16(1);
        clsZavroInterface.dwZavroEnablePAFECF(1);
        printer.scriptSequence(zavrocmd::MF_READING_BINARY.pszCode, "0000",
                               {reply({"23", "16", "32", "2", "ab"}), reply({"0", "0", "0", "0", ""})});
        ASSERT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
        countersAround(122, 122);
        ASSERT_EQ(reportZ(), 0);
    }
};

// The journal-only file is signed with the EAD line (the journal matched its
// guard); the journal is archived after the second generation.
TEST_F(ReportZSplitPath, TheJournalOnlyCotepeFileIsSigned) {
    closeTheDay();
    EXPECT_TRUE(cryptotest::bSignedWithEAD(DETAIL_FILE, keys));
    EXPECT_FALSE(cryptotest::bSignedWithEAD(PAF_FILE, keys));
    EXPECT_FALSE(zavrotest::fileExists(JOURNAL)) << "the journal was archived";
}

// A signing key that cannot sign: the journal-only file is not made (it is
// signed before it gets its day name), the log says why, and the day's other
// files are made as before.
TEST_F(ReportZSplitPath, AKeyThatCannotSignLeavesNoUnsignedJournalOnlyFile) {
    ASSERT_EQ(setenv("ZAVRO_EAD_KEY", "not a key", 1), 0);
    closeTheDay();
    unsetenv("ZAVRO_EAD_KEY");
    EXPECT_FALSE(zavrotest::fileExists(DETAIL_FILE));
    EXPECT_TRUE(zavrotest::fileExists(PAF_FILE));
    const std::string log = zavrotest::readFile(apitest::PRINTER_FOLDER + "temp_ctp.log");
    EXPECT_EQ(log.rfind("Arquivo COTEPE n\xE3o gerado. Falha na assinatura do arquivo", 0), 0u) << log;
    EXPECT_FALSE(zavrotest::fileExists(JOURNAL)) << "the journal was archived";
}

TEST_F(ReportZ, WithoutFileModesOnlyTheLastReductionFileIsWritten) {
    const std::string journalBefore = journalWithFileModesOff();
    ASSERT_FALSE(journalBefore.empty());

    EXPECT_EQ(reportZ(), 0);
    EXPECT_EQ(journalBytes(), journalBefore);
    EXPECT_EQ(zavrotest::readFile(LAST_REDUCTION), expectedFile());
    EXPECT_EQ(framesOf(zavrocmd::TOTALIZER_VALUES.pszCode, "0000"), 0u) << "no payment table for the journal";
}

// ---- After the report ----

TEST_F(ReportZ, CountersFailureAfterTheReportStillCompletesTheHostWork) {
    countersFailingAfter(122, 122);
    segmentedFileHolding(120, 122);
    EXPECT_EQ(ZAVRO_RelatorioFiscal_RZ(Arg("15032024"), Arg("183000"), 2, crz), 1);
    EXPECT_STREQ(crz, "");
    EXPECT_EQ(returnCode(), 0x0200) << "the counters' refusal";
    EXPECT_EQ(dayLogLines().back(), "HLO {\"1\", \"\"}");

    EXPECT_EQ(zavrotest::readFile(LAST_REDUCTION), expectedFile());
    EXPECT_FALSE(zavrotest::fileExists(SEGMENTED));
    std::string closed = "SFD001COO000120000123DAYNEXT";
    closed += std::string(2, '\0');
    closed += "GT" + digits(666, 18) + "COUNTERS";
    closed += "000123000123000002000030000004000005000006000070000008000009000010000011000012000013";
    closed += "DATETIME" "15032024183100";
    EXPECT_EQ(zavrotest::readFile(SEGMENTED_CLOSED), closed);
    EXPECT_FALSE(zavrotest::fileExists(JOURNAL)) << "the day's files were generated from the journal";

    // The journal went into the day's archive in the printer folder, with the
    // report's "RZ" record: the report's COO and CRZ 123 and its type.
    std::vector<std::string> archives;
    for (const std::string& name : zavrotest::listDir(apitest::PRINTER_FOLDER))
        if (name.rfind("ZADAT", 0) == 0) archives.push_back(name);
    ASSERT_EQ(archives.size(), 1u);
    const std::string archive = apitest::PRINTER_FOLDER + archives[0];
    EXPECT_EQ(commandOutput("unzip -Z1 '" + archive + "'"), JOURNAL.substr(2) + "\n") << "the journal alone";
    const std::vector<LogEntry> log = journaltest::parseLog(commandOutput("unzip -p '" + archive + "'"));
    ASSERT_EQ(journaltest::tagsOf(log), "T");
    const journal::OtherDocRecord rz = documenttest::otherDocOf(log[0]);
    EXPECT_EQ(std::string(rz.type, 2), "RZ");
    EXPECT_EQ(rz.coo, 123);
    EXPECT_EQ(rz.crz, 123);
}

}  // namespace
