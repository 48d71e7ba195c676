// The whole Ato COTEPE file and its day files carry the same placeholder
// lines: a whole file written by the register writer for each command the
// splitter splits, with E01, E02 and what defines its days as its only data,
// is split, and each day file's lines of every other register are the whole
// file's lines of that register, byte for byte (printer, additional-MF
// letter and user number taken from the same job). A fiscal-memory part
// ("MF ") is never split, so it has no day file to compare.
#include <cstdio>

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
    // them: E12 lines, or the E16 lines of kind "RZ" of a detail-memory file.
    std::string wholeFile(const char* command, char mode) {
        std::unique_ptr<DOCCTP> writer = startCotepe();
        writer->vSetUserNumber(USER);
        // Additional-MF number 1: the letter A in every line.
        writer->vSetRegisterE01(SERIAL, 1, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1",
                                "12345678000195", command);
        writer->vSetRegisterE02(SERIAL, 1, MODEL, "12345678000195", "110042490114", "PADARIA EXEMPLO LTDA",
                                "RUA DAS FLORES 100", "20230120", "090000", "000001", "000000000000150000", USER);
        for (const auto& day : DAYS) {
            char crz[8], coo[8];
            std::snprintf(crz, sizeof crz, "%06d", day.crz);
            std::snprintf(coo, sizeof coo, "%06d", day.coo);
            writer->vSetRegisterE01Range(day.date, day.crz);
            if (mode == 'M')
                writer->vSaveRegisterE16(nullptr, 1, nullptr, day.coo, 0, 0, 0, day.crz, "RZ", day.date, "220000");
            else if (mode == 'Z')  // no E12 of the job's tables: the lines themselves
                writer->vSaveRegisterE12(SERIAL, 1, MODEL, USER, crz, coo, "000001", day.date, day.date, "220000",
                                         "00000000012345", 'N');
            else
                writer->vSetRegisterE12(SERIAL, 1, MODEL, USER, crz, coo, "000001", day.date, day.date, "220000",
                                        "00000000012345", 'N');
        }
        return endCotepe(*writer, mode);
    }
};

TEST_F(CotepePlaceholderAgreementTest, DayFilesCarryTheWholeFilesPlaceholders) {
    const struct {
        const char* command;
        char mode;
        int dayRegister;  // the register that gives the days
    } cases[] = {{"TDM", 'T', 12}, {"MFD", 'M', 16}, {"RZ ", 'Z', 12}};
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
