// The independent Sintegra checker finds the faults it is there to find, on
// records written here by hand from the official layout.
#include <gtest/gtest.h>

#include "record_lines.h"
#include "sintegra_layout_checker.h"

using sintegracheck::problemsOf;

using recordlines::file;
using recordlines::with;

namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }

const std::string SERIAL = "ZA010000000000012345";
// Record 10 runs CNPJ 3-16, IE 17-30, name 31-65, city 66-95, state 96-97, phone 98-107 and the
// dates 108-115 and 116-123; the three digits at 124-126 fall outside the checked fields.
const std::string R10 = "10" "99999999000100" "111222333444  " "PADARIA EXEMPLO LTDA" + blanks(15) + "SAO PAULO" +
                        blanks(21) + "SP" "1133334444" "20240301" "20240331" "331";
const std::string R11 = "11" "RUA DAS FLORES" + blanks(20) + "00100" "LOJA 2" + blanks(16) + "CENTRO" + blanks(9) +
                        "01001000" "MARIA DA SILVA" + blanks(14) + "011999998888";
// 60M has 2D at 35-36, after the three-digit number at 32-34, and ends in 37 blanks for 90-126.
const std::string R60M = "60M" "20240301" + SERIAL + "001" "2D" "000120" "000121" "000015" "002"
                         "0000000000005250" "0000000001000000" + blanks(37);
// 60A has the rate at 32-35 and the amount at 36-47, then 79 blanks for 48-126.
const std::string R60A = "60A" "20240301" + SERIAL + "1800" "000000002500" + blanks(79);
const std::string R60D = "60D" "20240301" + SERIAL + "7891000100101 " "0000000001000" "0000000000001500"
                         "0000000000001500" "1800" "0000000000270" + blanks(19);
// 60I has 2D at 32-33 and its product code at 43-56.
const std::string R60I = "60I" "20240301" + SERIAL + "2D" "000120" "001" "7891000100101 " "0000000001000"
                         "0000000001500" "000000001500" "1800" "000000000270" + blanks(16);
// 60R starts with the month 032024 at 4-9, as MMAAAA.
const std::string R60R = "60R" "032024" "7891000100101 " "0000000001000" "0000000000001500" "0000000000001500"
                         "1800" + blanks(54);
const std::string R75 = "75" "20240301" "20240301" "7891000100101 " + blanks(8) + "CAFE TORRADO 500G" + blanks(36) +
                        "UN    " "00000" "1800" "00000" "0000000000000";
// The sample 90 totals 60 as 5 (60M, 60A, 60D, 60I, 60R), 75 as 1 and 99 as 9, every record
// including itself, with 1 at 126 for one 90 line.
const std::string R90 = "90" "99999999000100" "111222333444  " "60" "00000005" "75" "00000001" "99" "00000009" +
                        blanks(65) + "1";

const std::vector<std::string> WHOLE = {R10, R11, R60M, R60A, R60D, R60I, R60R, R75, R90};

TEST(SintegraLayoutCheckerTest, HandWrittenRecordsPass) {
    for (const std::string& r : WHOLE) ASSERT_EQ(r.size(), 126u) << r;
    // A file of only 10, 11 and one 90 totals 99 as 3.
    const std::string r90Alone = "90" "99999999000100" "111222333444  " "99" "00000003" + blanks(85) + "1";
    // The first of two 90 lines: blanks over its 99 pair at 51-60 and 2 at 126, keeping the 60 and
    // 75 pairs.
    const std::string r90First = with(with(R90, 51, "  " + blanks(8)), 126, "2");
    // The second 90 line carries only 99, now 10, since the file has ten records.
    const std::string r90Second = "90" "99999999000100" "111222333444  " "99" "00000010" + blanks(85) + "2";
    const std::vector<std::vector<std::string>> sound = {
        WHOLE,
        {R10, R11, r90Alone},
        {R10, R11, R60M, R60A, R60D, R60I, R60R, R75, r90First, r90Second},
    };
    for (const auto& lines : sound) {
        const auto problems = problemsOf(file(lines));
        // front() is read only when the expectation fails, that is when the list is not empty.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// The whole file with one record replaced.
std::vector<std::string> replaced(size_t index, const std::string& record) {
    std::vector<std::string> lines = WHOLE;
    lines[index] = record;
    return lines;
}

// Each case breaks one rule; everything else stays sound.
TEST(SintegraLayoutCheckerTest, FaultsAreFound) {
    const std::string header = "90" "99999999000100" "111222333444  ";
    // The 99 count sits at 53-60; cases with one record more use this line so only their own rule
    // breaks.
    const std::string r90Ten = with(R90, 53, "00000010");  // for one record more
    const std::string serialRight = "  " + SERIAL.substr(0, 18);
    std::string bareLineFeed = file(WHOLE);
    // Dropping the CR before 60A leaves a lone LF that joins 60M and 60A into one record.
    bareLineFeed.erase(bareLineFeed.find("\r\n60A"), 1);
    // Where a case changes the number of records, its 90 line is adjusted (the 60 count at 33-40,
    // the 75 count at 43-50, the 99 count at 53-60) so the totals stay right and only the named
    // rule breaks.
    const struct {
        const char* fault;
        std::string bytes;
    } cases[] = {
        {"a line feed alone", bareLineFeed},
        {"no line end after the last record", file(WHOLE).substr(0, file(WHOLE).size() - 2)},
        {"a carriage return inside a record", file(replaced(1, with(R11, 50, "\r")))},
        {"a record of 127 characters", file(replaced(2, R60M + " "))},
        {"a record of 125 characters", file(replaced(3, R60A.substr(0, 125)))},
        {"an unknown 60 sub-type", file(replaced(3, "60X" + R60A.substr(3)))},
        {"a blank in a number", file(replaced(4, with(R60D, 50, " ")))},
        {"a minus in an amount", file(replaced(3, with(R60A, 36, "-00000002500")))},
        {"a month 00 in a date", file(replaced(7, with(R75, 7, "00")))},
        {"a 60R month 13", file(replaced(6, with(R60R, 4, "13")))},
        {"a 60R month as YYYYMM", file(replaced(6, with(R60R, 4, "202403")))},
        {"a model other than 2D", file(replaced(5, with(R60I, 32, "2C")))},
        {"a text in the 60M blanks", file(replaced(2, with(R60M, 100, "X")))},
        {"a leading blank in the company name", file(replaced(0, with(R10, 31, " PADARIA")))},
        {"a leading blank in a 75 description", file(replaced(7, with(R75, 41, " ")))},
        {"right-aligned serials", file({R10, R11, with(R60M, 12, serialRight), with(R60A, 12, serialRight),
                                        with(R60D, 12, serialRight), with(R60I, 12, serialRight), R60R, R75, R90})},
        {"a 60I product code after a blank", file(replaced(5, with(R60I, 43, " 7891000100101")))},
        {"a 60D product code after a blank", file(replaced(4, with(R60D, 32, " 7891000100101")))},
        {"a 75 description after a blank", file(replaced(7, with(R75, 41, " CAFE TORRADO 500G")))},
        {"a name after a blank in record 10", file(replaced(0, with(R10, 31, " PADARIA EXEMPLO LTDA")))},
        {"a 60D serial other than its 60M's", file(replaced(4, with(R60D, 12, "ZA01000000000001234 ")))},
        {"75 before the 60 family", file({R10, R11, R75, R60M, R60A, R60D, R60I, R60R, R90})},
        {"75 codes descending", file({R10, R11, R60M, R60A, R60D, R60I, R60R, R75, with(R75, 19, "7891000000000 "),
                                      with(r90Ten, 43, "00000002")})},
        {"a 60M after the 60R records", file({R10, R11, R60R, R60M, R60A, R60D, R60I, R75, R90})},
        {"days out of order", file({R10, R11, with(R60M, 4, "20240302"), R60M, R60A, R60D, R60I, R60R, R75,
                                    with(r90Ten, 33, "00000006")})},
        {"a second record 10", file({R10, R10, R11, R60M, R60A, R60D, R60I, R60R, R75, r90Ten})},
        {"no records 10 and 11", file({R60M, R60A, R60D, R60I, R60R, R75, with(R90, 53, "00000007")})},
        {"record 10 without record 11", file({R10, R60M, R60A, R60D, R60I, R60R, R75, with(R90, 53, "00000008")})},
        {"record 11 without record 10", file({R11, R60M, R60A, R60D, R60I, R60R, R75, with(R90, 53, "00000008")})},
        {"records 10 and 11 after a day's records",
         file({R60M, R60A, R10, R11, R60D, R60I, R60R, R75, R90})},
        {"a type 60 count one short", file({R10, R11, R60M, R60A, R60D, R60I, R60R, R60R, R75, r90Ten})},
        {"99 not counting its 90", file(replaced(8, with(R90, 53, "00000008")))},
        {"75 present, not totalled", file(replaced(8, header + "60" "00000005" "99" "00000009" + blanks(75) + "1"))},
        {"record 10 totalled", file(replaced(8, header + "10" "00000001" "60" "00000005" "75" "00000001" "99"
                                                    "00000009" + blanks(55) + "1"))},
        {"99 on the first of two 90 lines", file({R10, R11, R60M, R60A, R60D, R60I, R60R, R75,
                                                 header + "99" "00000010" + blanks(85) + "2",
                                                 header + "60" "00000005" "75" "00000001" + blanks(75) + "2"})},
        {"a 90 before other records", file({R10, R11, R60M, R60A, R60D, R60I, R60R, R90, R75})},
        {"position 126 not the 90 count", file(replaced(8, with(R90, 126, "2")))},
        {"CNPJ of 90 other than 10's", file(replaced(8, with(R90, 3, "99999999000101")))},
    };
    // Each case needs at least one problem, checked as a whole file, the default frame.
    for (const auto& c : cases) EXPECT_FALSE(problemsOf(c.bytes).empty()) << c.fault;
}

// A text (X) field that starts with a blank is one fault, named once by its
// record kind and positions.
TEST(SintegraLayoutCheckerTest, ALeadingBlankInATextFieldIsReportedOnce) {
    const struct {
        size_t index;
        std::string record;
        const char* field;
    } cases[] = {
        {0, with(R10, 31, " PADARIA"), "10 positions 31-65"},
        {4, with(R60D, 12, " " + SERIAL.substr(0, 19)), "60D positions 12-31"},
        {5, with(R60I, 43, " 7891000100101"), "60I positions 43-56"},
        {7, with(R75, 41, " CAFE TORRADO 500G"), "75 positions 41-93"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = problemsOf(file(replaced(c.index, c.record)));
        // Exactly one: once a record fault is found the file-level checks are skipped, so the
        // shifted 60D serial is not also reported as differing from its 60M.
        ASSERT_EQ(problems.size(), 1u) << c.field;
        // find rather than a prefix match, since each message begins with record and its number.
        EXPECT_NE(problems[0].find(c.field), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("(X) starts with a blank"), std::string::npos) << problems[0];
    }
}

}  // namespace

namespace {

TEST(SintegraLayoutCheckerTest, DayFileOfTheSixtyRecordsAloneHasNoFrame) {
    // The four day records alone pass as a file without frame; as a whole file they lack 10, 11
    // and the 90 totals.
    const std::vector<std::string> day = {R60M, R60A, R60D, R60I};
    EXPECT_TRUE(problemsOf(file(day), sintegracheck::Frame::Without).empty());
    EXPECT_FALSE(problemsOf(file(day)).empty()) << "a whole file needs its 90 totals";
    const std::vector<std::vector<std::string>> framed = {
        {R10, R60M, R60A, R60D, R60I},
        {R11, R60M, R60A, R60D, R60I},
        {R60M, R60A, R60D, R60I, R90},
    };
    // A 10, an 11 or a 90 in a file without frame is a fault wherever it stands.
    for (const auto& lines : framed)
        EXPECT_FALSE(problemsOf(file(lines), sintegracheck::Frame::Without).empty()) << lines.front().substr(0, 3);
}

}  // namespace
