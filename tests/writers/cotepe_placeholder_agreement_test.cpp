// The whole Ato COTEPE file and its day files carry the same placeholder
// lines: a whole file written by the register writer for each command the
// splitter splits, with E01, E02 and what defines its days as its only data,
// is split, and each day file's lines of every other register are the whole
// file's lines of that register, byte for byte (printer, additional-MF
// letter and user number taken from the same job). A fiscal-memory part
// ("MF ") is never split, so it has no day file to compare.
//
// The Z-reduction source ("RZ ") as the writer writes it has no E12 line:
// its days are those of its E16 lines of kind "RZ", as a detail-memory
// part's. A day with a coupon keeps the coupon's lines and its Z's details;
// a day with its Z alone gets the placeholders.
#include <cstdio>

#include "cotepe_absent_lines.h"
#include "register_file_fixture.h"
#include "writers/CotepeBreaker.h"

using namespace regtest;

namespace {

constexpr char USER[] = "03";
// The days: CRZ 27 closed at COO 10, CRZ 28 at COO 20.
const struct {
    int crz;
    int coo;
    const char* date;
} DAYS[] = {{27, 10, "20091005"}, {28, 20, "20091006"}};

class CotepePlaceholderAgreementTest : public RegisterFileTest {
protected:
    // A job of the command whose days are given as the command's file gives
    // them: E12 lines, or the E16 lines of kind "RZ" of a detail-memory file
    // or a Z-reduction source.
    std::string wholeFile(const char* command, char mode) {
        std::unique_ptr<DOCCTP> writer = startJob(command);
        for (const auto& day : DAYS) {
            char crz[8], coo[8];
            std::snprintf(crz, sizeof crz, "%06d", day.crz);
            std::snprintf(coo, sizeof coo, "%06d", day.coo);
            writer->vSetRegisterE01Range(day.date, day.crz);
            if (mode == 'M' || mode == 'Z')
                writer->vSaveRegisterE16(nullptr, 1, nullptr, day.coo, 0, 0, 0, day.crz, "RZ", day.date, "220000");
            else
                writer->vSetRegisterE12(SERIAL, 1, MODEL, USER, crz, coo, "000001", day.date, day.date, "220000",
                                        "00000000012345", 'N');
        }
        return endCotepe(*writer, mode);
    }

    // A job of the command with its E01 and E02 set.
    std::unique_ptr<DOCCTP> startJob(const char* command) {
        std::unique_ptr<DOCCTP> writer = startCotepe();
        writer->vSetUserNumber(USER);
        // Additional-MF number 1: the letter A in every line.
        writer->vSetRegisterE01(SERIAL, 1, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1",
                                "12345678000195", command);
        writer->vSetRegisterE02(SERIAL, 1, MODEL, "12345678000195", "110042490114", "PADARIA EXEMPLO LTDA",
                                "RUA DAS FLORES 100", "20230120", "090000", "000001", "000000000000150000", USER);
        return writer;
    }

    static std::string dayFileOf(int crz) {
        char name[32];
        std::snprintf(name, sizeof name, "job_CTP_%04d.txt", crz);
        return zavrotest::readFile(name);
    }
};

TEST_F(CotepePlaceholderAgreementTest, DayFilesCarryTheWholeFilesPlaceholders) {
    const struct {
        const char* command;
        char mode;
        int dayRegister;  // the register that gives the days
    } cases[] = {{"TDM", 'T', 12}, {"MFD", 'M', 16}, {"RZ ", 'Z', 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string whole = wholeFile(c.command, c.mode);
        CotepeBreaker breaker;
        breaker.vSetFileNameOption(0);
        ASSERT_EQ(breaker.BreakCotepe(CTP_FILE), 0);
        size_t placeholders = 0;
        for (const auto& day : DAYS) {
            char name[32];
            std::snprintf(name, sizeof name, "job_CTP_%04d.txt", day.crz);
            SCOPED_TRACE(name);
            const std::string dayFile = zavrotest::readFile(name);
            ASSERT_FALSE(dayFile.empty());
            EXPECT_EQ(recordsOf(dayFile, "E02"), recordsOf(whole, "E02"));
            for (int reg = 3; reg <= 21; ++reg) {
                if (reg == c.dayRegister) continue;
                char code[4];
                std::snprintf(code, sizeof code, "E%02d", reg);
                EXPECT_EQ(recordsOf(dayFile, code), recordsOf(whole, code)) << code;
                placeholders += recordsOf(whole, code).size();
            }
            std::remove(name);
        }
        EXPECT_GT(placeholders, 0u);
    }
}

}  // namespace

TEST_F(CotepePlaceholderAgreementTest, AZReductionSourceSplitsByItsZReductions) {
    std::unique_ptr<DOCCTP> writer = startJob("RZ ");
    // Day 27: a coupon of one item paid in cash at COO 5, the Z at COO 10
    // with a detail of each kind. Day 28: the Z at COO 20 alone.
    writer->vSetRegisterE01Range("20091005", 27);
    writer->vAddRegisterE14(nullptr, 1, nullptr, 3, 5, "20091005", 1000, 0, 'V', 0, 'V', 1000, 'N', 0, 'D', "", "");
    writer->vAddRegisterE15(nullptr, 1, nullptr, "000005", "000003", "1", "7891000100101", "ARROZ TIPO 1", 1000, "UN",
                            1000, 0, 0, 1000, "01T1800", 'N', nullptr, nullptr, nullptr, false, '3', '2');
    writer->vAddRegisterE21(nullptr, 1, nullptr, 5, 3, 0, "DINHEIRO", 1000, 'N', 0);
    writer->vSaveRegisterE14();
    writer->vSaveRegisterE15();
    writer->vSaveRegisterE21();
    writer->vSaveRegisterE16(nullptr, 1, nullptr, 10, 0, 0, 0, 27, "RZ", "20091005", "220000");
    writer->vSaveRegisterE17(nullptr, 1, nullptr, "000027", "Sangria", "0000000000500");
    writer->vSaveRegisterE18(nullptr, 1, nullptr, "000027", "01T1800", "0000000001000");
    writer->vSetRegisterE01Range("20091006", 28);
    writer->vSaveRegisterE16(nullptr, 1, nullptr, 20, 0, 0, 0, 28, "RZ", "20091006", "220000");
    const std::string whole = endCotepe(*writer, 'Z');
    ASSERT_TRUE(recordsOf(whole, "E12").empty()) << "the writer writes no E12 for a Z-reduction source";
    ASSERT_EQ(recordsOf(whole, "E14").size(), 1u);

    CotepeBreaker breaker;
    breaker.vSetFileNameOption(0);
    ASSERT_EQ(breaker.BreakCotepe(CTP_FILE), 0);
    const std::string e01 = recordsOf(whole, "E01").at(0);
    // E01 narrowed to the day: CRZ at 116-121 and 122-127, the day's date at
    // 128-135 and 136-143 (the coupon's; blank for a day without one).
    const auto narrowed = [&](const char* crz, const std::string& date) {
        return e01.substr(0, 115) + crz + crz + date + date + e01.substr(143);
    };
    const std::string first = dayFileOf(27);
    EXPECT_EQ(codesOf(first), (std::vector<std::string>{"E01", "E02", "E14", "E15", "E16", "E17", "E18", "E21"}));
    EXPECT_EQ(recordsOf(first, "E01"), std::vector<std::string>{narrowed("000027", "20091005")});
    for (const char* code : {"E02", "E14", "E15", "E17", "E18", "E21"})
        EXPECT_EQ(recordsOf(first, code), recordsOf(whole, code)) << code;
    EXPECT_EQ(recordsOf(first, "E16"), std::vector<std::string>{recordsOf(whole, "E16").at(0)});

    const std::string second = dayFileOf(28);
    EXPECT_EQ(codesOf(second), (std::vector<std::string>{"E01", "E02", "E14", "E15", "E16", "E17", "E18", "E21"}));
    EXPECT_EQ(recordsOf(second, "E01"), std::vector<std::string>{narrowed("000028", std::string(8, ' '))});
    EXPECT_EQ(recordsOf(second, "E16"), std::vector<std::string>{recordsOf(whole, "E16").at(1)});
    // A day without lines of its own gets the line of a register without
    // data, naming the printer (letter A) and the job's user.
    for (const int reg : {14, 15, 17, 18, 21}) {
        char code[4];
        std::snprintf(code, sizeof code, "E%02d", reg);
        EXPECT_EQ(recordsOf(second, code),
                  std::vector<std::string>{absentlines::absentLine(reg, SERIAL, 'A', MODEL, USER)})
            << code;
    }
}
