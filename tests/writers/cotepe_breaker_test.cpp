// The Ato COTEPE splitter: golden day files of a whole input (split by its
// E12 lines) and of a detail-memory input (split by its E16 "RZ" lines and
// dated by its coupons and X reports), where the day files go and how they
// are named, CR LF and LF inputs with a signature line, 1,600 Z reductions
// under an open-file limit of 100, the lines of no day, and the failures (a
// CRZ that names no day of the table among them), each leaving no day file
// and no work file (the Z-reduction source, as the writer writes it, is
// split in cotepe_placeholder_agreement_test). The golden files were composed from the register layouts and
// the splitting rules, not by the splitter.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cotepe_absent_lines.h"
#include "file_size_limit.h"
#include "library_test.h"
#include "register_file_fixture.h"
#include "register_layout_checker.h"
#include "writers/CotepeBreaker.h"

namespace {

constexpr char SERIAL[] = "ZA010000000000012345";
constexpr char MODEL[] = "ZAVRO FS-700";

// ---- Lines at their official positions ----

std::string text(const std::string& t, size_t width) { return (t + std::string(width, ' ')).substr(0, width); }

std::string digits(long long value, size_t width) {
    std::string d = std::to_string(value);
    return std::string(width > d.size() ? width - d.size() : 0, '0') + d;
}

// Register code, fabrication number, MF-additional letter, model, user number.
std::string prefix(const std::string& code, const std::string& serial = SERIAL) {
    return code + text(serial, 20) + " " + text(MODEL, 20) + "01";
}

std::string e01(const std::string& code) {
    return "E01" + std::string(SERIAL) + " " + text("ECF-IF", 7) + text("ZAVRO", 20) + text(MODEL, 20) +
           text("01.02.03", 10) + "20230115101500001" + "12345678000195" + text(code, 3) + "000001000002" +
           "2009100520091006" + "03.01.00AC1704 01.00.00";
}

std::string e12(int crz, int coo, const std::string& date, const std::string& serial = SERIAL) {
    return prefix("E12", serial) + digits(crz, 6) + digits(coo, 6) + "000001" + text(date, 8) + text(date, 8) +
           "220000" + digits(12345, 14) + "N";
}

// E13, E17 and E18: the CRZ at 47 to 52.
std::string byCRZText(const std::string& code, const std::string& crz) {
    return prefix(code) + crz + text("F1", 15) + digits(5, 13);
}
std::string byCRZ(const std::string& code, int crz) { return byCRZText(code, digits(crz, 6)); }

std::string e14(int coo) { return prefix("E14") + digits(71, 6) + digits(coo, 6) + "20091005" + digits(1000, 14); }

// E15, E19, E20, E21: the COO at 47 to 52.
std::string byCOO(const std::string& code, int coo) { return prefix(code) + digits(coo, 6) + digits(71, 6) + "001"; }

std::string e16(int coo, int crz, const std::string& kind) {
    return prefix("E16") + digits(coo, 6) + std::string(16, '0') + digits(crz, 6) + kind + "20091005220000";
}

std::string padded(std::string line, size_t length) {
    line.resize(length, ' ');
    return line;
}

// A day file passes the independent checker of the official layouts.
void expectOfficialLayout(const std::string& bytes, const std::string& name) {
    EXPECT_EQ(layoutcheck::describe(layoutcheck::problemsOf(bytes, layoutcheck::FileKind::Cotepe)), "") << name;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    return bytes;
}

// ---- Placeholders ----

// The user number an E02 line names (271-272), "00" when it names none.
std::string userOf(const std::string& e02Line) {
    const std::string user = e02Line.size() >= 272 ? e02Line.substr(270, 2) : "00";
    return std::isdigit(static_cast<unsigned char>(user[0])) && std::isdigit(static_cast<unsigned char>(user[1]))
               ? user
               : "00";
}

// The line of a register without data, naming the printer of the E01 line
// (serial 4-23, letter 24, model 52-71).
std::string absent(int reg, const std::string& e01Line, const std::string& user = "00") {
    return absentlines::absentLine(reg, e01Line.substr(3, 20), e01Line[23], e01Line.substr(51, 20), user);
}

// The day file the layout asks for: the E01 line narrowed to the day, then
// the shared lines and the day's lines (given in register order), each
// register the command requires and that has none its placeholder (E14 to
// E21 with the user number of the E02 line); CR LF after each.
std::string dayFile(const std::string& e01Line, int crz, const std::string& date,
                    const std::vector<std::string>& lines) {
    const std::string d = text(date, 8);
    std::vector<std::string> expected = {e01Line.substr(0, 115) + digits(crz, 6) + digits(crz, 6) + d + d +
                                         e01Line.substr(143)};
    const std::string command = e01Line.substr(112, 3);
    std::string user = "00";
    for (const std::string& line : lines)
        if (line.compare(0, 3, "E02") == 0) {
            user = userOf(line);
            break;
        }
    for (int reg = 2; reg <= 21; ++reg) {
        bool any = false;
        for (const std::string& line : lines)
            if (std::stoi(line.substr(1, 2)) == reg) {
                expected.push_back(line);
                any = true;
            }
        if (!any && absentlines::requiredBy(command, reg)) expected.push_back(absent(reg, e01Line, user));
    }
    return crlf(expected);
}

class CotepeBreakerTest : public zavrotest::LibraryTest {
protected:
    static int split(const std::string& path, int option) {
        CotepeBreaker breaker;
        EXPECT_EQ(breaker.vSetFileNameOption(option), option);
        return breaker.BreakCotepe(path.c_str());
    }
    static void put(const std::string& path, const std::string& bytes) {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) mkdir(path.substr(0, slash).c_str(), 0777);
        zavrotest::writeFile(path, bytes);
    }
    static std::vector<std::string> names(const std::string& folder) { return zavrotest::listDir(folder); }
};

// ---- Whole files ----

TEST_F(CotepeBreakerTest, WholeInputGivesItsDaysBesideItOrInTheWorkingFolder) {
    const std::string input = regtest::golden("split_whole_CTP.txt");
    const std::string day27 = regtest::golden("split_whole_0027.txt");
    const std::string day28 = regtest::golden("split_whole_0028.txt");
    ASSERT_FALSE(input.empty() || day27.empty() || day28.empty());
    expectOfficialLayout(day27, "split_whole_0027.txt");
    expectOfficialLayout(day28, "split_whole_0028.txt");
    const struct {
        std::string path;
        std::string folder;  // where the day files go
        std::string base;    // their names' beginning
    } rows[] = {
        {"ECFCTP", "./", "ECFCTP"},  // no extension: the whole name
        {"out/ECF_CTP.txt", "out/", "ECF_CTP"},
        {workDir() + "abs/ECF_CTP.txt", workDir() + "abs/", "ECF_CTP"},
        {"dir.v2/ECF_CTP.txt", "dir.v2/", "ECF_CTP"},  // a dot in the folder is no extension
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        put(row.path, input);
        ASSERT_EQ(split(row.path, 0), 0);
        std::vector<std::string> expected = {row.path.substr(row.path.rfind('/') + 1), row.base + "_0027.txt",
                                             row.base + "_0028.txt"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names(row.folder), expected);
        EXPECT_EQ(zavrotest::readFile(row.folder + row.base + "_0027.txt"), day27);
        EXPECT_EQ(zavrotest::readFile(row.folder + row.base + "_0028.txt"), day28);
        EXPECT_EQ(zavrotest::readFile(row.path), input) << "the input is only read";
        for (const auto& name : expected) std::remove((row.folder + name).c_str());
    }
}

TEST_F(CotepeBreakerTest, LineOfTheLongestLengthIsKept) {
    std::string longest = byCOO("E21", 5);
    longest.resize(1023, ' ');
    put("in.txt", crlf({e01("TDM"), e12(1, 10, "20091005"), longest}));
    ASSERT_EQ(split("in.txt", 0), 0);
    EXPECT_EQ(zavrotest::readFile("in_0001.txt"), dayFile(e01("TDM"), 1, "20091005", {e12(1, 10, "20091005"), longest}));
}

TEST_F(CotepeBreakerTest, LineEndsOfTheInputAndItsSignatureLine) {
    const std::string crlfInput = regtest::golden("split_whole_CTP.txt");
    std::string lfInput;
    for (char c : crlfInput)
        if (c != '\r') lfInput += c;
    const std::string noSignature = crlfInput.substr(0, crlfInput.rfind("EAD"));
    for (const std::string& input : {crlfInput, lfInput, noSignature}) {
        put("ECF_CTP.txt", input);
        ASSERT_EQ(split("ECF_CTP.txt", 0), 0);
        EXPECT_EQ(zavrotest::readFile("ECF_CTP_0027.txt"), regtest::golden("split_whole_0027.txt"));
        EXPECT_EQ(zavrotest::readFile("ECF_CTP_0028.txt"), regtest::golden("split_whole_0028.txt"));
    }
}

TEST_F(CotepeBreakerTest, DetailOnlyInputIsSplitByItsZReductionsAndDatedByItsCouponsOrXReports) {
    put("MFD_CTP.txt", regtest::golden("split_detail_CTP.txt"));
    ASSERT_EQ(split("MFD_CTP.txt", 0), 0);
    EXPECT_EQ(names("./"), (std::vector<std::string>{"MFD_CTP.txt", "MFD_CTP_0005.txt", "MFD_CTP_0006.txt",
                                                     "MFD_CTP_0007.txt", "MFD_CTP_0008.txt"}));
    // 5: its first coupon's date; 6: its X report's; 7: a coupon of its
    // Z's own COO dates it (both ends count), though the line itself has no
    // day; 8: neither, eight blanks.
    for (const char* day : {"0005", "0006", "0007", "0008"}) {
        const std::string name = std::string("split_detail_") + day + ".txt";
        // Day 8's E01 dates are blank: no document of the day names its date.
        if (std::string(day) != "0008") expectOfficialLayout(regtest::golden(name), name);
        EXPECT_EQ(zavrotest::readFile(std::string("MFD_CTP_") + day + ".txt"), regtest::golden(name)) << day;
    }
}

// ---- Per-day names ----

TEST_F(CotepeBreakerTest, PerDayNamesInTheWorkingFolderAndTheirSameDaySuffixes) {
    const std::string e01Line = e01("TDM");
    const auto input = [&](std::vector<std::pair<int, std::string>> days) {
        std::vector<std::string> lines = {e01Line};
        for (const auto& d : days) lines.push_back(e12(d.first, d.first * 10, d.second));
        return crlf(lines);
    };
    // Two Z reductions of 5 October 2009, then a split whose first day is
    // the same date again, then another date.
    put("in/A_CTP.txt", input({{27, "20091005"}, {28, "20091005"}}));
    put("in/B_CTP.txt", input({{29, "20091005"}}));
    put("in/C_CTP.txt", input({{30, "20091006"}}));
    for (const char* path : {"in/A_CTP.txt", "in/B_CTP.txt", "in/C_CTP.txt"}) ASSERT_EQ(split(path, 1), 0) << path;
    EXPECT_EQ(names("./"), (std::vector<std::string>{"ZA012345.5A9", "ZA012345.5A9_01", "ZA012345.5A9_02",
                                                     "ZA012345.6A9", "in"}));
    EXPECT_EQ(zavrotest::readFile("ZA012345.5A9_01"),
              dayFile(e01Line, 28, "20091005", {e12(28, 280, "20091005")}));
    EXPECT_EQ(names("in/").size(), 3u) << "nothing beside the inputs";
}

TEST_F(CotepeBreakerTest, DateCharactersOfPerDayNames) {
    const struct {
        const char* date;
        const char* name;
    } rows[] = {
        {"20091005", "ZA012345.5A9"},  // day 5, month 10 as A, year 09 as 9
        {"20351231", "ZA012345.VCZ"},  // 31 as V, 12 as C, 35 as Z
        {"20360101", "ZA012345.11["},  // a year above 35 follows Z in code order
    };
    for (const auto& row : rows) {
        put("in.txt", crlf({e01("TDM"), e12(1, 10, row.date)}));
        ASSERT_EQ(split("in.txt", 1), 0) << row.date;
        EXPECT_TRUE(zavrotest::fileExists(row.name)) << row.date;
    }
}

// ---- Many days ----

TEST_F(CotepeBreakerTest, SixteenHundredReductionsUnderAnOpenFileLimitOfOneHundred) {
    constexpr int DAYS = 1600;
    const std::string e01Line = e01("TDM");
    std::vector<std::string> lines = {e01Line, prefix("E02")};
    // Registers grouped as the writers write them: every E12, then every E13, ...
    for (int crz = 1; crz <= DAYS; ++crz) lines.push_back(e12(crz, crz * 10, "20091005"));
    for (int crz = 1; crz <= DAYS; ++crz) lines.push_back(byCRZ("E13", crz));
    for (int crz = 1; crz <= DAYS; ++crz) lines.push_back(e14(crz * 10 - 5));
    for (int crz = 1; crz <= DAYS; ++crz) lines.push_back(byCOO("E15", crz * 10 - 5));
    for (int crz = 1; crz <= DAYS; ++crz) lines.push_back(e16(crz * 10, crz, "RZ"));
    for (int crz = 1; crz <= DAYS; ++crz) lines.push_back(byCOO("E21", crz * 10 - 5));
    put("big_CTP.txt", crlf(lines));

    rlimit previous;
    getrlimit(RLIMIT_NOFILE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limited), 0);
    const int result = split("big_CTP.txt", 0);
    setrlimit(RLIMIT_NOFILE, &previous);
    ASSERT_EQ(result, 0);

    EXPECT_EQ(names("./").size(), static_cast<size_t>(DAYS) + 1);
    for (int crz : {1, 64, 65, 1500, 1501, 1600}) {
        const int coo = crz * 10 - 5;
        char name[32];
        std::snprintf(name, sizeof name, "big_CTP_%04d.txt", crz);
        EXPECT_EQ(zavrotest::readFile(name),
                  dayFile(e01Line, crz, "20091005",
                          {prefix("E02"), e12(crz, crz * 10, "20091005"), byCRZ("E13", crz), e14(coo),
                           byCOO("E15", coo), e16(crz * 10, crz, "RZ"), byCOO("E21", coo)}))
            << name;
    }
}

// ---- Lines of no day ----

// A line of a placeholder's CRZ (000000) or of a COO in no day belongs to no
// day file and is dropped; the split goes on.
TEST_F(CotepeBreakerTest, LinesOfNoDayAreDropped) {
    const std::string whole = e01("TDM");
    const std::string mfd = e01("MFD");
    const std::string day1 = e12(1, 10, "20091005");
    const std::string e17 = byCRZ("E17", 1);
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> dayLines;  // what day 1's file holds
    } rows[] = {
        {"E12 of CRZ 0", {whole, day1, e12(0, 30, "20091007")}, {day1}},
        {"placeholders of E12, E13, E17 and E18",
         {whole, day1, absent(12, whole), absent(13, whole), absent(17, whole), e17, absent(18, whole)},
         {day1, e17}},
        {"E21 of COO 0", {whole, day1, byCOO("E21", 0)}, {day1}},
        {"E13 of a CRZ without E12", {whole, day1, byCRZ("E13", 2)}, {day1}},
        {"E16 RZ of CRZ 0 in a detail-memory file", {mfd, prefix("E02"), e16(10, 1, "RZ"), e16(20, 0, "RZ")},
         {prefix("E02"), e16(10, 1, "RZ")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        put("in.txt", crlf(row.lines));
        ASSERT_EQ(split("in.txt", 0), 0);
        EXPECT_EQ(names("./"), (std::vector<std::string>{"in.txt", "in_0001.txt"}));
        const std::string date = row.lines[0] == mfd ? "" : "20091005";
        EXPECT_EQ(zavrotest::readFile("in_0001.txt"), dayFile(row.lines[0], 1, date, row.dayLines));
        std::remove("in_0001.txt");
    }
}

// ---- Failures ----

struct FailureRow {
    const char* what;
    std::vector<std::string> lines;
    int option;
};

TEST_F(CotepeBreakerTest, FailuresLeaveNoDayFileAndEarlierFilesAsTheyWere) {
    const std::string whole = e01("TDM");
    const std::string mfd = e01("MFD");
    const std::string day1 = e12(1, 10, "20091005");
    const std::string day2 = e12(2, 20, "20091006");
    const std::vector<FailureRow> rows = {
        {"fiscal-memory part", {e01("MF "), prefix("E02"), day1}, 0},
        {"fiscal-memory part, per-day names", {e01("MF "), prefix("E02"), day1}, 1},
        {"detail-memory part, per-day names", {mfd, prefix("E02"), e16(10, 1, "RZ")}, 1},
        {"a register after E21", {whole, day1, day2, prefix("E22")}, 0},
        {"register 0", {whole, day1, day2, prefix("E00")}, 0},
        {"a second E01", {whole, day1, whole, day2}, 0},
        {"E02 after the first E12", {whole, day1, day2, prefix("E02")}, 0},
        {"E11 after the first E14", {whole, prefix("E02"), e14(5), prefix("E11"), day1}, 0},
        {"E03 after the E02 of a detail-memory file", {mfd, prefix("E02"), prefix("E03"), e16(10, 1, "RZ")}, 0},
        {"a line of 1024 characters", {whole, day1, day2, padded(byCOO("E21", 5), 1024)}, 0},
        {"the same CRZ twice", {whole, day1, day2, e12(1, 30, "20091007")}, 0},
        {"E12 of CRZ 5000", {whole, day1, e12(5000, 30, "20091007")}, 0},
        {"E12 of CRZ 5000, per-day names", {whole, day1, e12(5000, 30, "20091007")}, 1},
        {"E13 of CRZ 5000", {whole, day1, byCRZ("E13", 5000)}, 0},
        {"E17 of CRZ 999999", {whole, day1, byCRZ("E17", 999999)}, 0},
        {"E18 of a CRZ that is no number", {whole, day1, byCRZText("E18", "00001A")}, 0},
        {"E13 of a blank CRZ", {whole, day1, byCRZText("E13", "      ")}, 0},
        {"E17 of a CRZ with a sign", {whole, day1, byCRZText("E17", "-00001")}, 0},
        {"E16 RZ of CRZ 5000 in a detail-memory file", {mfd, prefix("E02"), e16(10, 1, "RZ"), e16(20, 5000, "RZ")}, 0},
        // A file split by E12 lines that has none, one line naming a day.
        {"no E12, an E16 RZ of CRZ 1", {whole, prefix("E02"), e14(5), e16(10, 1, "RZ")}, 0},
        {"no E12, an E13 of CRZ 1", {whole, prefix("E02"), byCRZ("E13", 1)}, 0},
        {"no E12, an E17 of CRZ 1", {whole, prefix("E02"), byCRZ("E17", 1)}, 0},
        {"no E12, an E18 of CRZ 1", {whole, prefix("E02"), byCRZ("E18", 1)}, 0},
        {"per-day name without a date", {whole, day1, e12(2, 20, "")}, 1},
        {"per-day name of a date with a blank", {whole, day1, e12(2, 20, "2009 006")}, 1},
        {"per-day name of a fabrication number ending in '/'", {whole, day1, e12(2, 20, "20091006", "ZA01000000000001/../")}, 1},
        {"per-day name of a short fabrication number", {whole, day1, e12(2, 20, "20091006", "ZA0123")}, 1},
        {"two days of one per-day name", {whole, day1, day2, e12(3, 30, "20091005")}, 1},
    };
    // An earlier day file of the first final name stays as it was.
    const std::vector<std::string> earlier = {"in_0001.txt", "ZA012345.5A9"};
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& name : names("./")) std::remove(name.c_str());
        for (const auto& name : earlier) zavrotest::writeFile(name, "an earlier day file");
        put("in.txt", crlf(row.lines));
        EXPECT_EQ(split("in.txt", row.option), 1);
        std::vector<std::string> expected = earlier;
        expected.push_back("in.txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names("./"), expected);
        for (const auto& name : earlier) EXPECT_EQ(zavrotest::readFile(name), "an earlier day file") << name;
    }
}

TEST_F(CotepeBreakerTest, InputsThatCannotBeSplit) {
    mkdir("folder.txt", 0777);
    const std::string tooLong = std::string(1020, 'a') + ".txt";
    for (const std::string& path : {std::string("missing.txt"), std::string("folder.txt"), tooLong}) {
        EXPECT_EQ(split(path, 0), 1) << path.substr(0, 20);
    }
    EXPECT_EQ(names("./"), std::vector<std::string>{"folder.txt"});
}

TEST_F(CotepeBreakerTest, DayFilesThatCannotBeMadeOrWritten) {
    put("in.txt", crlf({e01("TDM"), prefix("E02"), e12(1, 10, "20091005"), e12(2, 20, "20091006")}));
    {
        // One descriptor is left: the input takes it, no day file can be made.
        rlimit previous;
        getrlimit(RLIMIT_NOFILE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = 256;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limited), 0);
        std::vector<int> taken;
        for (int fd = open("/dev/null", O_RDONLY); fd >= 0; fd = open("/dev/null", O_RDONLY)) taken.push_back(fd);
        ASSERT_FALSE(taken.empty());
        close(taken.back());
        taken.pop_back();
        const int result = split("in.txt", 0);
        for (int fd : taken) close(fd);
        setrlimit(RLIMIT_NOFILE, &previous);
        EXPECT_EQ(result, 1) << "day file cannot be created";
        EXPECT_EQ(names("./"), std::vector<std::string>{"in.txt"});
    }
    {
        const FileSizeLimit full(200);
        EXPECT_EQ(split("in.txt", 0), 1) << "day file cannot be written";
    }
    EXPECT_EQ(names("./"), std::vector<std::string>{"in.txt"});
}

}  // namespace
