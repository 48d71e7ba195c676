// The independent layout checker finds the faults it is there to find, on
// records written here by hand from the official layouts.
#include <gtest/gtest.h>

#include "record_lines.h"
#include "register_layout_checker.h"

using layoutcheck::FileKind;
using layoutcheck::problemsOf;
using layoutcheck::problemsOfRecord;

using recordlines::file;
using recordlines::with;

namespace {

// Positions 4-44 shared by E02, E12, E13 and E08: a 20-character serial at 4-23, one character at
// 24, and the 20-character model at 25-44, which the cases below shift by one blank.
const std::string PREFIX_TAIL = "ZA010000000000012345 ZAVRO FS-700        ";  // positions 4-44
// E01 runs the serial 4-23, a 7-character text 25-31, the brand 32-51, the model 52-71, and later
// two dates at 128-135 and 136-143, which the case of blank dates of the range blanks as one
// 16-character span; the parts add up to 166.
const std::string E01 = std::string("E01") + "ZA010000000000012345" + " " + "ECF-IF " + "ZAVRO" + std::string(15, ' ') +
                        "ZAVRO FS-700" + std::string(8, ' ') + "01.02.03  " + "20230115" + "101500" + "001" +
                        "12345678000195" + "TDM" + "000015" + "000016" + "20240301" + "20240302" + "03.01.00" +
                        "AC1704 01.00.00";
// E02 leaves its name at 73-112 all blank, which a text field allows; the date 233-240 and the
// time 241-246 come from the 14 digits after the blanks.
const std::string E02 = "E02" + PREFIX_TAIL + "12345678000195" + std::string(14, ' ') + std::string(40, ' ') +
                        std::string(120, ' ') + "20230120090000" "000001" "000000000000150000" "01";
// E12 ends with the time 81-86, the 14-digit amount 87-100 and one letter at 101.
const std::string E12 = "E12" + PREFIX_TAIL + "01" "000016" "000131" "000002" "20240302" "20240302" "220500"
                        "00000000004650" "N";
// E13 holds two digits at 45-46, a six-digit number at 47-52, the text 53-59 and the 13-digit
// amount 60-72.
const std::string E13 = "E13" + PREFIX_TAIL + "01" "000016" "01T1800" "0000000003100";
// E08: a CNPJ (45-58) and a text (59-78).
const std::string E08 = "E08" + PREFIX_TAIL + "12345678000195" "NOME DO USUARIO     ";

// The widths are asserted first, so a wrong hand-written record stops the test before the checker
// is judged on it.
TEST(RegisterLayoutCheckerTest, HandWrittenRecordsPass) {
    ASSERT_EQ(E01.size(), 166u);
    ASSERT_EQ(E02.size(), 272u);
    ASSERT_EQ(E12.size(), 101u);
    ASSERT_EQ(E13.size(), 72u);
    EXPECT_TRUE(problemsOf(file({E01, E02, E12, E13}), FileKind::Cotepe).empty())
        << layoutcheck::describe(problemsOf(file({E01, E02, E12, E13}), FileKind::Cotepe));
    // The notice passes as a PAF-ECF file only with no CR LF after it; the last fault case adds
    // one and must fail.
    EXPECT_TRUE(problemsOf(std::string("N\xE3") + "o existe jornada fiscal no intervalo solicitado.", FileKind::PafEcf)
                    .empty());
}

TEST(RegisterLayoutCheckerTest, FaultsAreFound) {
    const struct {
        const char* fault;
        std::string bytes;
    } cases[] = {
        {"a shifted column", file({E01, E02, E13 + " "})},
        {"a short record", file({E01, E02, E13.substr(0, 71)})},
        {"a line feed alone", file({E01, E02}) + E13 + "\n"},
        {"no line end on the last record", file({E01, E02}) + E13},
        {"a blank in a numeric field", file({E01, E02, with(E13, 60, " ")})},
        {"a letter in a numeric field", file({E01, E02, with(E13, 47, "00001A")})},
        {"a minus in an amount", file({E01, E02, with(E13, 60, "-000000003100")})},
        {"a date with a slash", file({E01, with(E02, 233, "20/01/23"), E13})},
        {"a half-blank time", file({E01, with(E02, 241, "09    "), E13})},
        {"a blank date", file({E01, with(E02, 233, "        "), E13})},
        {"a blank time", file({E01, E02, with(E12, 81, "      ")})},
        {"blank dates of the range", file({with(E01, 128, std::string(16, ' ')), E02})},
        {"a leading blank in a totalizer code", file({E01, E02, with(E13, 53, " 01T180")})},
        {"a leading blank in the model", file({E01, E02, with(E13, 25, " ZAVRO FS-700")})},
        {"a leading blank in the E02 name", file({E01, with(E02, 73, " LOJA"), E13})},
        {"a serial number after a blank", file({E01, E02, with(E13, 4, " ZA01000000000001234")})},
        {"a brand after a blank", file({with(E01, 32, " ZAVRO"), E02, E13})},
        {"an unknown register", file({E01, E02, "E99" + E13.substr(3)})},
        {"registers out of order", file({E01, E02, E13, E12})},
        {"no E01 first", file({E02, E13})},
        {"two E01", file({E01, E01, E02})},
        {"a PAF-ECF record in the Ato COTEPE file", file({E01, E02, "R03" + E13.substr(3)})},
        {"the notice with a line end", std::string("N\xE3") + "o existe jornada fiscal no intervalo solicitado.\r\n"},
    };
    // Only the notice case has the word notice in its name, so it alone is checked as PAF-ECF;
    // every other case goes to the Ato COTEPE rules.
    for (const auto& c : cases) {
        const FileKind kind = std::string(c.fault).find("notice") != std::string::npos ? FileKind::PafEcf
                                                                                         : FileKind::Cotepe;
        // Each case needs at least one problem; how many is not checked here, unlike the test
        // below.
        EXPECT_FALSE(problemsOf(c.bytes, kind).empty()) << c.fault;
    }
}

// A text (X) field that starts with a blank is one fault, named once by its
// register and its positions: in the common prefix, in E01's identification,
// in E02's name, in the fields of E13 and of E08.
TEST(RegisterLayoutCheckerTest, ALeadingBlankInATextFieldIsReportedOnce) {
    // E08 is checked as a lone record through problemsOfRecord, since no file case above uses it.
    ASSERT_EQ(E08.size(), 78u);
    // The base record must be sound, so the single problem each case expects comes from its
    // leading blank alone.
    ASSERT_TRUE(problemsOfRecord(E08).empty()) << layoutcheck::describe(problemsOfRecord(E08));
    const struct {
        std::string record;
        const char* field;
    } cases[] = {
        {with(E13, 25, " ZAVRO FS-700"), "E13 25-44 (X)"},
        {with(E13, 4, " ZA01000000000001234"), "E13 4-23 (X)"},
        {with(E13, 53, " 01T180"), "E13 53-59 (X)"},
        {with(E01, 32, " ZAVRO"), "E01 32-51 (X)"},
        {with(E02, 73, " LOJA"), "E02 73-112 (X)"},
        {with(E08, 59, " NOME"), "E08 59-78 (X)"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = problemsOfRecord(c.record);
        // Exactly one problem: the blank must not also be reported as a fault of a neighbouring
        // field.
        ASSERT_EQ(problems.size(), 1u) << c.field << "\n" << layoutcheck::describe(problems);
        // rfind from position 0 matches only at the start, so the text must begin with the
        // register and positions, e.g. E13 25-44 (X).
        EXPECT_EQ(problems[0].rfind(c.field, 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find("starts with a blank"), std::string::npos) << problems[0];
    }
}

}  // namespace
